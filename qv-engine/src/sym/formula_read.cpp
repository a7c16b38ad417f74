/*
 * Turns a typed formula into a symbolic expression, or into a message for the user when it cannot.
 * parse_formula bounds the input, rewrites its text so that symbols, powers of functions and
 * implied products take the form the grammar knows, then tokenizes and parses it and hands the
 * tree to to_sym. The rewrites depend on their order, since each one matches text that an earlier
 * one has produced. Messages quote the input as it was typed, not the rewritten text.
 */
#include "qv-engine/src/sym/formula.hpp"

#include "qv-engine/src/platform/panic.hpp"
#include "qv-engine/src/py/pyfrac.hpp"
#include "qv-engine/src/py/pyre.hpp"
#include "qv-engine/src/py/text.hpp"
#include "qv-engine/src/sym/build.hpp"
#include "qv-engine/src/sym/formula_grammar.hpp"
#include "qv-engine/src/text/num.hpp"
#include "qv-engine/src/text/unicode.hpp"

#include <array>
#include <cmath>

namespace qv {

namespace {

// Measured on the untrimmed input, so white space around the formula counts too.
constexpr std::size_t kMaxFormulaCodePoints = 300;
constexpr std::uint64_t kMaxFormulaWeight = 159;
// A fifth sin**2(x) in one formula stays as it is. The product rules then make it sin**2*(x), and
// to_sym reports sin as an unknown name.
constexpr int kMaxFunctionPowerRewrites = 4;

// Longest first; names of one length in this order.
constexpr std::array<std::string_view, 19> kFunctionWords = {
    "arcsin", "arccos", "arctan", "sinh", "cosh", "tanh", "asin", "acos", "atan", "sqrt",
    "sin", "cos", "tan", "sec", "csc", "cot", "exp", "log", "ln"};

// When sqrt is true, to_sym calls sym_sqrt and does not read code.
struct FunctionEntry {
    std::string_view name;
    bool sqrt;
    SymFunction code;
};
// Holds the same names as kFunctionWords. A name found only there would keep its bracket as a call
// and then be refused by to_sym. Several names share one code, such as arcsin and asin, or log and
// ln.
constexpr std::array<FunctionEntry, 19> kFunctionTable = {{
    {"arcsin", false, SymFunction::Asin}, {"arccos", false, SymFunction::Acos}, {"arctan", false, SymFunction::Atan},
    {"sinh", false, SymFunction::Sinh},   {"cosh", false, SymFunction::Cosh},   {"tanh", false, SymFunction::Tanh},
    {"asin", false, SymFunction::Asin},   {"acos", false, SymFunction::Acos},   {"atan", false, SymFunction::Atan},
    {"sqrt", true, SymFunction::Sin},     {"sin", false, SymFunction::Sin},     {"cos", false, SymFunction::Cos},
    {"tan", false, SymFunction::Tan},     {"sec", false, SymFunction::Sec},     {"csc", false, SymFunction::Csc},
    {"cot", false, SymFunction::Cot},     {"exp", false, SymFunction::Exp},     {"log", false, SymFunction::Log},
    {"ln", false, SymFunction::Log},
}};

// Counts the bytes that do not have the UTF-8 continuation form 10xxxxxx, so "x²" is three bytes
// but counts as 2.
std::size_t code_points(std::string_view s) {
    std::size_t n = 0;
    for (char c : s) {
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
    }
    return n;
}

// The search resumes after the inserted text, so a replacement is not scanned again. An empty
// `from` would match at every position and must not be passed.
void replace_all(std::string& s, std::string_view from, std::string_view to) {
    std::size_t pos = 0;
    while ((pos = s.find(from, pos)) != std::string::npos) {
        s.replace(pos, from.size(), to);
        pos += to.size();
    }
}

// For patterns written in the code only: one that does not compile is a programming error and
// panics instead of giving the user a message.
PyValue fixed_pattern(std::string_view pattern) {
    PyResult compiled = compile_regex(pattern);
    if (!compiled.ok()) panic("a fixed pattern");
    return compiled.take();
}

// Group 1 is the function name and group 2 the digits of the power. The match ends on the opening
// bracket, which rewrite_function_powers relies on to find the argument.
std::string function_power_pattern() {
    std::string p = "\\b(";
    for (std::size_t i = 0; i < kFunctionWords.size(); ++i) {
        if (i) p += "|";
        p += kFunctionWords[i];
    }
    return p + ")\\s*\\*\\*\\s*(\\d+)\\s*\\(";
}

// sin**2(x) becomes (sin(x))**2, at most four times.
std::string rewrite_function_powers(std::string text) {
    static thread_local const std::string pattern = function_power_pattern();
    PyValue re = fixed_pattern(pattern);
    for (int round = 0; round < kMaxFunctionPowerRewrites; ++round) {
        PyValue subject = str_value_new(std::string_view(text));
        PyResult m = re_match_op(re, "search", subject, 0);
        if (!m.ok() || !m.value().is(PyTag::Match)) return text;
        const PyMatch& match = m.value().body<PyMatch>();
        const ReSpan& whole = match.groups[0];
        // The match ends just past the "(", so this is the bracket itself. The scan below counts
        // depth from it, which keeps nested calls such as sin**2(cos(x)) whole.
        std::size_t open = whole.end - 1;
        int depth = 0;
        std::size_t close = std::string::npos;
        for (std::size_t i = open; i < text.size(); ++i) {
            if (text[i] == '(') ++depth;
            if (text[i] == ')' && --depth == 0) {
                close = i;
                break;
            }
        }
        // The bracket is not closed: the text is left alone for the parser to judge.
        if (close == std::string::npos) return text;
        std::string name = text.substr(match.groups[1].start, match.groups[1].end - match.groups[1].start);
        std::string digits = text.substr(match.groups[2].start, match.groups[2].end - match.groups[2].start);
        // For sin**2(x)+1, open is 6 and close is 8, which gives (sin(x))**2+1. The name is now
        // followed by a bracket, so the next search does not find this place again.
        text = text.substr(0, whole.start) + "(" + name + text.substr(open, close - open + 1) + ")**" + digits +
               text.substr(close + 1);
    }
    return text;
}

bool is_variable_word(std::string_view w) {
    return w == "x" || w == "y" || w == "z" || w == "t" || w == "e" || w == "pi";
}
bool is_function_word(std::string_view w) {
    for (std::string_view f : kFunctionWords) {
        if (f == w) return true;
    }
    return false;
}

// Adds product signs after variable words and between the letters of words
// made of x, y, z, t and e only.
std::string rewrite_words(const std::string& text) {
    PyValue re = fixed_pattern("[A-Za-z_]+");
    auto found = re_collect_matches(re, text);
    if (!found.ok()) return text;
    std::string out;
    std::size_t last = 0;
    for (const ReGroups& g : found.value()) {
        std::size_t s = g[0].start, e = g[0].end;
        out += text.substr(last, s - last);
        std::string_view w(text.data() + s, e - s);
        // Without the sign, x(y+1) would read as a call of x; with it the text becomes x*(y+1).
        // Function words get no sign below, because their bracket is a real call.
        std::string sign = (e < text.size() && text[e] == '(') ? "*" : "";
        if (is_variable_word(w)) {
            out += std::string(w) + sign;
        } else if (is_function_word(w)) {
            out += w;
        } else if (w.find_first_not_of("xyzte") == std::string_view::npos) {
            // xyz becomes x*y*z. A word with any other letter, such as pix, is not split and ends
            // as an unknown name.
            for (std::size_t i = 0; i < w.size(); ++i) {
                if (i) out += "*";
                out += w[i];
            }
            out += sign;
        } else {
            out += w;
        }
        last = e;
    }
    out += text.substr(last);
    return out;
}

std::string unreadable(std::string_view input) { return "cannot read the expression " + str_repr(input); }
std::string unsupported_syntax(std::string_view input) { return "unsupported syntax in " + str_repr(input); }

// Gives nothing when the exponent has a free symbol or no real value, so the size limit does not
// apply to x**y.
std::optional<double> exponent_magnitude(const SymRef& e) {
    if (!free_symbol_names(*e).empty()) return std::nullopt;
    auto v = sym_eval_f64(*e);
    if (!v) return std::nullopt;
    return std::fabs(*v);
}

// Converts children first, left before right, and passes the first message straight up, so the
// leftmost problem is the one reported.
FormulaResult to_sym(const FormulaNode& n, std::string_view input) {
    switch (n.kind) {
    case FormulaKind::Int: return sym_number(mpq_class(n.int_value));
    case FormulaKind::Float: {
        // A literal too large for a double is infinite here and has no fraction.
        if (!std::isfinite(n.float_value)) return unsupported_syntax(input);
        // Goes through the decimal text, so 0.1 becomes 1/10 and not the binary fraction closest
        // to it.
        auto q = fraction_from_decimal_str(float_repr(n.float_value));
        if (!q.ok()) return unsupported_syntax(input);
        return sym_number(q.take());
    }
    case FormulaKind::Constant:
    case FormulaKind::Opaque: return unsupported_syntax(input);
    case FormulaKind::Name: {
        const std::string& t = n.text;
        if (t == "pi") return sym_pi();
        if (t == "x" || t == "y" || t == "z" || t == "t") return sym_symbol(t);
        if (t == "e") return sym_e();
        return "unknown name " + str_repr(t) + " (this capability uses x, y, z, t)";
    }
    case FormulaKind::ArithOp: {
        FormulaResult l = to_sym(*n.kids[0], input);
        if (std::holds_alternative<std::string>(l)) return l;
        FormulaResult r = to_sym(*n.kids[1], input);
        if (std::holds_alternative<std::string>(r)) return r;
        const SymRef& a = std::get<SymRef>(l);
        const SymRef& b = std::get<SymRef>(r);
        switch (n.op) {
        case '+': return sym_add(a, b);
        case '-': return sym_sub(a, b);
        case '*': return sym_mul(a, b);
        case '/':
            // Tested before the quotient is built, so sym_div does not receive a zero node as
            // divisor.
            if (is_zero_node(b)) return std::string("division by zero in the expression");
            return sym_div(a, b);
        default:
            // The remaining operator is the power. x**64 passes, while x**65 and x**(-65) are
            // refused.
            if (auto m = exponent_magnitude(b); m && *m > 64) return std::string("exponents are limited to 64 in size");
            return sym_pow(a, b);
        }
    }
    case FormulaKind::SignOp: {
        FormulaResult o = to_sym(*n.kids[0], input);
        if (std::holds_alternative<std::string>(o)) return o;
        if (n.op == '-') return sym_neg(std::get<SymRef>(o));
        return o;
    }
    case FormulaKind::Call: {
        const FunctionEntry* entry = nullptr;
        for (const FunctionEntry& f : kFunctionTable) {
            if (f.name == n.text) entry = &f;
        }
        // Exactly one positional argument and no keywords: log(x, 2) is refused here.
        if (!entry || n.kids.size() != 1 || n.keyword_weight != 0) return unsupported_syntax(input);
        FormulaResult a = to_sym(*n.kids[0], input);
        if (std::holds_alternative<std::string>(a)) return a;
        if (entry->sqrt) return sym_sqrt(std::get<SymRef>(a));
        return sym_func(entry->code, std::get<SymRef>(a));
    }
    }
    return unsupported_syntax(input);
}

}  // namespace

// A substitution that fails returns the subject unchanged; only a pattern that does not compile
// panics.
std::string fixed_pattern_sub(std::string_view pattern, std::string_view replacement, std::string_view subject) {
    PyValue re = fixed_pattern(pattern);
    PyResult r = re_sub(re, str_value_new(replacement), str_value_new(subject));
    if (!r.ok() || !r.value().is(PyTag::Str)) return std::string(subject);
    return std::string(r.value().as_str());
}

FormulaResult parse_formula(std::string_view input) {
    std::string_view trimmed = uni_trim_white_space(input);
    if (trimmed.empty() || code_points(input) > kMaxFormulaCodePoints)
        return std::string("the expression is missing or too long");

    std::string text(trimmed);
    // No replacement contains another entry's source text, so the order within the table is free.
    // Turning every bracket round lets the later steps match a single kind.
    static constexpr std::pair<std::string_view, std::string_view> kReplacements[] = {
        {"^", "**"},  {"\u2212", "-"}, {"\u00b7", "*"},   {"\u00d7", "*"},       {"\u03c0", "pi"}, {"\u00b2", "**2"},
        {"\u00b3", "**3"}, {"\u03b8", "theta"}, {"{", "("}, {"}", ")"}, {"[", "("}, {"]", ")"},
    };
    for (const auto& [from, to] : kReplacements) replace_all(text, from, to);
    // Has to follow the table, which turns sin^2(x) into sin**2(x), and to precede the digit rule,
    // which would put a product sign between the 2 and the bracket.
    text = rewrite_function_powers(std::move(text));
    text = rewrite_words(text);
    // 2x becomes 2*x and 3(x+1) becomes 3*(x+1). The lookahead keeps the exponent of 1e5 or 2E-3
    // attached to its number, while 2e with no digit after it becomes 2*e.
    text = fixed_pattern_sub("(\\d)\\s*(?![eE][-+]?\\d)([A-Za-z(])", "\\1*\\2", text);
    // (x+1)(x-1) becomes (x+1)*(x-1).
    text = fixed_pattern_sub("\\)\\s*([A-Za-z0-9(])", ")*\\1", text);

    auto tokens = tokenize_formula(text);
    if (!tokens) return unreadable(input);
    TokenCursor cursor{*tokens, 0};
    if ((*tokens)[0].kind == TokenKind::End) return unreadable(input);
    FormulaTree tree = parse_expression(cursor);
    if (!tree) return unreadable(input);
    auto at = [&](TokenKind k, std::string_view t = {}) {
        const FormulaToken& tok = (*tokens)[cursor.index];
        return tok.kind == k && (t.empty() || tok.text == t);
    };
    // A list at the top level, as in "x, y" or "x,", parses but has no symbolic meaning. As an
    // Opaque node it is reported as unsupported syntax instead of unreadable.
    if (at(TokenKind::Operator, ",")) {
        std::uint64_t w = node_weight(*tree);
        while (at(TokenKind::Operator, ",")) {
            ++cursor.index;
            if (at(TokenKind::End)) break;
            FormulaTree more = parse_expression(cursor);
            if (!more) return unreadable(input);
            w += node_weight(*more);
        }
        tree = opaque_node(w + 2);
    }
    // Tokens left over after a complete expression mean that the text as a whole did not parse.
    if (!at(TokenKind::End)) return unreadable(input);
    // Checked before to_sym, so no symbolic work is spent on an oversized tree.
    if (node_weight(*tree) > kMaxFormulaWeight) return std::string("the expression is too complex");
    FormulaResult r = to_sym(*tree, input);
    if (std::holds_alternative<SymRef>(r) && sym_has_undefined(*std::get<SymRef>(r)))
        return std::string("the expression is undefined");
    return r;
}

}  // namespace qv
