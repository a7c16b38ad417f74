/*
 * Turns formula text into a syntax tree by the rules of Python expressions. tokenize_formula
 * decodes the UTF-8 text and cuts it into tokens closed by an End token; a recursive-descent
 * parser then reads them through a cursor that its methods share. Numbers, names, signs, the basic
 * arithmetic and plain calls keep their structure, while other accepted syntax shrinks to a
 * constant or to an opaque node that carries only a weight. node_weight adds these weights up, so
 * a tree's size can be judged even where its parts were dropped. Refusals carry no message: they
 * are an empty optional or a null tree, handed straight up.
 */
#include "qv-engine/src/sym/formula_grammar.hpp"

#include "qv-engine/src/text/unicode.hpp"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace qv {

namespace {

// ---------------------------------------------------------------------------
// Tokens
// ---------------------------------------------------------------------------

std::vector<char32_t> decode(std::string_view s) {
    std::vector<char32_t> out;
    for (std::size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        // The lead byte gives the length, and the continuation bytes each add six bits without
        // being checked. For C3 A9 the lead leaves 3 and the next byte 0x29, so the code point is
        // 3 * 64 + 0x29 = 0xE9. A byte that cannot lead a sequence stands as a code point of its
        // own value, and a sequence cut off by the end uses the bytes there are.
        int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
        char32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
        for (int k = 1; k < len && i + k < s.size(); ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        out.push_back(cp);
        i += static_cast<std::size_t>(len);
    }
    return out;
}

// The reverse of decode for one code point: 0xE9 gives 0xC0 | 3 and 0x80 | 0x29, which is C3 A9
// again.
void append_utf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

bool ascii_letter(char32_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool ascii_digit(char32_t c) { return c >= '0' && c <= '9'; }
// The range test comes before the Unicode lookup, so ASCII characters are decided without it.
bool identifier_start(char32_t c) { return ascii_letter(c) || c == '_' || (c >= 0xAA && uni_is_alphabetic(c)); }
// Digits count only after the first character, so x2 is one name, while 2x starts as a number.
bool identifier_part(char32_t c) {
    return ascii_letter(c) || ascii_digit(c) || c == '_' || (c >= 0xAA && uni_is_alphabetic(c)) ||
           (c >= 0xB2 && uni_is_numeric(c));
}
bool white(char32_t c) { return c == ' ' || c == '\t' || c == '\f' || c == '\v' || c == '\r' || c == '\n' || uni_is_white_space(c); }

// After a line break at depth 0: only blank lines and comments may follow.
bool only_blank_or_comments(const std::vector<char32_t>& cps, std::size_t from) {
    // The start may be the line break itself, which makes the first line empty. Carriage returns
    // are trimmed as white space. On the last line, end + 1 passes the size and ends the loop.
    std::size_t i = from;
    while (i <= cps.size()) {
        std::size_t end = i;
        while (end < cps.size() && cps[end] != '\n') ++end;
        std::size_t a = i, b = end;
        while (a < b && white(cps[a])) ++a;
        while (b > a && white(cps[b - 1])) --b;
        if (a < b && cps[a] != '#') return false;
        i = end + 1;
    }
    return true;
}

// The tokenizer tries the longer operators first, or "**=" would be read as "**" and "=".
// Operators that no parser rule uses still become tokens, and the parser stops at them.
constexpr std::array<std::string_view, 5> kOps3 = {"**=", "//=", ">>=", "<<=", "..."};
constexpr std::array<std::string_view, 18> kOps2 = {"**", "//", "<<", ">>", "<=", ">=", "==", "!=", "->",
                                                    ":=", "+=", "-=", "*=", "/=", "%=", "&=", "|=", "@="};
// A character that is missing here and starts no longer operator makes tokenizing fail, for
// example ^, [ or a lone exclamation mark.
constexpr std::string_view kOps1 = "+-*/%@&|~<>(),:.;=";

bool matches_at(const std::vector<char32_t>& cps, std::size_t i, std::string_view op) {
    if (i + op.size() > cps.size()) return false;
    for (std::size_t k = 0; k < op.size(); ++k) {
        if (cps[i + k] != static_cast<unsigned char>(op[k])) return false;
    }
    return true;
}

// Scans a string literal starting at the quote at i; the index after it, or
// nothing when it is not closed properly.
std::optional<std::size_t> scan_string(const std::vector<char32_t>& cps, std::size_t i) {
    char32_t q = cps[i];
    // Three quotes in a row must be tested first, because the first two alone would pass for an
    // empty string. Six characters are the least a triple-quoted literal can have, three to open
    // and three to close.
    if (i + 2 < cps.size() && cps[i + 1] == q && cps[i + 2] == q) {
        if (cps.size() - i < 6) return std::nullopt;
        std::size_t j = i + 3;
        while (j < cps.size()) {
            // A backslash takes the next character with it, so an escaped quote closes nothing.
            // This can carry j past the end, where the loop stops and the literal counts as
            // unclosed.
            if (cps[j] == '\\') {
                j += 2;
                continue;
            }
            if (j + 2 < cps.size() && cps[j] == q && cps[j + 1] == q && cps[j + 2] == q) return j + 3;
            ++j;
        }
        return std::nullopt;
    }
    std::size_t j = i + 1;
    while (j < cps.size()) {
        if (cps[j] == '\\') {
            j += 2;
            continue;
        }
        // A literal in single quote marks cannot run over a line break, except where a backslash
        // has just skipped the break.
        if (cps[j] == '\n') return std::nullopt;
        if (cps[j] == q) return j + 1;
        ++j;
    }
    return std::nullopt;
}

}  // namespace

// Fails on an unknown character, an unclosed string or unbalanced brackets. On success the list
// ends with exactly one End token, which the parser relies on to stay inside the list.
std::optional<std::vector<FormulaToken>> tokenize_formula(std::string_view text) {
    std::vector<char32_t> cps = decode(text);
    std::vector<FormulaToken> tokens;
    std::int32_t depth = 0;
    std::size_t i = 0;
    while (i < cps.size()) {
        char32_t c = cps[i];
        if (c == ' ' || c == '\t' || c == '\f') {
            ++i;
        } else if (c == '\n' || c == '\r') {
            // Inside brackets a line break is mere space. Outside them it ends the formula, and
            // only blank lines and comments may come after it.
            if (depth > 0) {
                ++i;
                continue;
            }
            if (!only_blank_or_comments(cps, i)) return std::nullopt;
            break;
        } else if (c == '#') {
            while (i < cps.size() && cps[i] != '\n') ++i;
        } else if (c == '\\') {
            if (i + 1 >= cps.size() || (cps[i + 1] != '\r' && cps[i + 1] != '\n')) return std::nullopt;
            i += 2;
        } else if (ascii_digit(c) || (c == '.' && i + 1 < cps.size() && ascii_digit(cps[i + 1]))) {
            FormulaToken t{TokenKind::Number, {}};
            append_utf8(t.text, c);
            ++i;
            while (i < cps.size()) {
                char32_t d = cps[i];
                // Takes more than a valid number on purpose of simplicity of scanning: 2x becomes
                // one Number token, which read_number_literal refuses later. A sign belongs to the
                // token only straight after an e, so 1e-3 is one token and 1-3 is three.
                bool take = ascii_letter(d) || ascii_digit(d) || d == '.' || d == '_' ||
                            ((d == '+' || d == '-') && (cps[i - 1] == 'e' || cps[i - 1] == 'E'));
                if (!take) break;
                append_utf8(t.text, d);
                ++i;
            }
            tokens.push_back(std::move(t));
        } else if (identifier_start(c)) {
            std::size_t start = i;
            ++i;
            while (i < cps.size() && identifier_part(cps[i])) ++i;
            std::string word;
            for (std::size_t k = start; k < i; ++k) append_utf8(word, cps[k]);
            // One or two of these letters directly before a quote are a string prefix, as in
            // rb"...". Any other word is a name, and the quote is scanned in the next round.
            bool prefix = i < cps.size() && (cps[i] == '\'' || cps[i] == '"') && i - start <= 2 &&
                          std::all_of(word.begin(), word.end(), [](char ch) {
                              return std::string_view("rRbBuUfF").find(ch) != std::string_view::npos;
                          });
            if (!prefix) {
                tokens.push_back({TokenKind::Name, std::move(word)});
                continue;
            }
            auto end = scan_string(cps, i);
            if (!end) return std::nullopt;
            // The contents of the string are dropped, since the parser only needs to know that a
            // literal stood here.
            tokens.push_back({TokenKind::String, {}});
            i = *end;
        } else if (c == '\'' || c == '"') {
            auto end = scan_string(cps, i);
            if (!end) return std::nullopt;
            tokens.push_back({TokenKind::String, {}});
            i = *end;
        } else {
            std::string_view found;
            for (std::string_view op : kOps3) {
                if (matches_at(cps, i, op)) found = op;
                if (!found.empty()) break;
            }
            if (found.empty()) {
                for (std::string_view op : kOps2) {
                    if (matches_at(cps, i, op)) {
                        found = op;
                        break;
                    }
                }
            }
            if (found.empty()) {
                // The range check has to come before the cast to char, which would cut U+012B down
                // to 0x2B, the plus sign.
                if (c >= 0x80 || kOps1.find(static_cast<char>(c)) == std::string_view::npos) return std::nullopt;
                found = kOps1.substr(kOps1.find(static_cast<char>(c)), 1);
                if (c == '(') ++depth;
                // A closing bracket without an opening one fails at once, so ")(" is refused
                // although its count would balance at the end.
                if (c == ')' && --depth < 0) return std::nullopt;
            }
            tokens.push_back({TokenKind::Operator, std::string(found)});
            i += found.size();
        }
    }
    if (depth != 0) return std::nullopt;
    tokens.push_back({TokenKind::End, {}});
    return tokens;
}

// ---------------------------------------------------------------------------
// Nodes
// ---------------------------------------------------------------------------

std::uint64_t node_weight(const FormulaNode& n) {
    // Weights are summed over the whole tree on each call. For x + 1 that is 2 for the name, 1 for
    // the integer and 2 for the operator, 5 in all.
    switch (n.kind) {
    case FormulaKind::Int:
    case FormulaKind::Float:
    case FormulaKind::Constant: return 1;
    case FormulaKind::Name: return 2;
    case FormulaKind::ArithOp: return node_weight(*n.kids[0]) + node_weight(*n.kids[1]) + 2;
    case FormulaKind::SignOp: return node_weight(*n.kids[0]) + 2;
    case FormulaKind::Call: {
        // The called name is kept as text and not as a child, so the 3 has to cover it: 2 for a
        // name, and the 1 that primary() adds for an opaque call. sin(x) weighs 3 + 2 = 5.
        std::uint64_t w = 3 + n.keyword_weight;
        for (const auto& k : n.kids) w += node_weight(*k);
        return w;
    }
    case FormulaKind::Opaque: return n.weight;
    }
    return 0;
}

// The weight passed in must already include the parts, because the node keeps no children from
// which it could be worked out later.
FormulaTree opaque_node(std::uint64_t weight) {
    auto n = std::make_unique<FormulaNode>();
    n->kind = FormulaKind::Opaque;
    n->weight = weight;
    return n;
}

namespace {

FormulaTree leaf(FormulaKind kind) {
    auto n = std::make_unique<FormulaNode>();
    n->kind = kind;
    return n;
}

// The left operand is always kids[0] and the right one kids[1]. The operator is a single
// character, so a power is stored as '^' although it is written "**".
FormulaTree binary(char op, FormulaTree l, FormulaTree r) {
    auto n = leaf(FormulaKind::ArithOp);
    n->op = op;
    n->kids.push_back(std::move(l));
    n->kids.push_back(std::move(r));
    return n;
}

// Lower-case letters are enough here, because read_number_literal lowers the text first.
bool hex_digit_or_digit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }

}  // namespace

// Sorts the generous Number token into Int, Float or a refusal. Only decimal forms pass: 0x1f, 3j
// and 2x all fail on a letter in the mantissa.
FormulaTree read_number_literal(std::string_view raw) {
    std::string s(raw);
    for (char& c : s) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    if (!s.empty() && s[0] == '_') return nullptr;
    // An underscore needs a neighbour on both sides that passes the digit test: 1_000 is read as
    // 1000, while 1_ and 1__0 are refused.
    for (std::size_t i = 1; i < s.size(); ++i) {
        if (s[i] != '_') continue;
        if (i + 1 >= s.size() || !hex_digit_or_digit(s[i - 1]) || !hex_digit_or_digit(s[i + 1])) return nullptr;
    }
    s.erase(std::remove(s.begin(), s.end(), '_'), s.end());
    if (s.empty()) return nullptr;
    if (std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        // Leading zeros are refused in an integer unless it is all zeros: 007 fails, 0 and 000
        // pass. 007.5 is not all digits, so it skips this rule and is read as 7.5.
        if (s.size() > 1 && s[0] == '0' && s.find_first_not_of('0') != std::string::npos) return nullptr;
        auto n = leaf(FormulaKind::Int);
        // Integers stay exact at any length, unlike the floats below.
        n->int_value = mpz_class(s, 10);
        return n;
    }
    std::size_t epos = s.find('e');
    std::string mant = epos == std::string::npos ? s : s.substr(0, epos);
    if (epos != std::string::npos) {
        std::string ex = s.substr(epos + 1);
        std::size_t k = (!ex.empty() && (ex[0] == '+' || ex[0] == '-')) ? 1 : 0;
        // There must be at least one digit after the optional sign, so 1e and 1e+ are refused.
        if (ex.size() <= k) return nullptr;
        for (std::size_t j = k; j < ex.size(); ++j) {
            if (ex[j] < '0' || ex[j] > '9') return nullptr;
        }
    }
    // One point at most, and not on its own: "1." and ".5" pass, "." and "1.2.3" do not.
    if (mant.empty() || mant == "." || std::count(mant.begin(), mant.end(), '.') > 1) return nullptr;
    for (char c : mant) {
        if (!((c >= '0' && c <= '9') || c == '.')) return nullptr;
    }
    if (mant.find('.') == std::string::npos && epos == std::string::npos) return nullptr;
    auto n = leaf(FormulaKind::Float);
    // A literal too large for a double, such as 1e999, becomes infinity here and is not refused.
    n->float_value = std::strtod(s.c_str(), nullptr);
    return n;
}

// ---------------------------------------------------------------------------
// Parser
// ---------------------------------------------------------------------------

namespace {

// The tokenizer hands these words over as ordinary Name tokens, so each rule that accepts a name
// has to check for them itself.
constexpr std::array<std::string_view, 35> kReserved = {
    "False", "None", "True", "and", "as", "assert", "async", "await", "break", "class", "continue", "def",
    "del", "elif", "else", "except", "finally", "for", "from", "global", "if", "import", "in", "is",
    "lambda", "nonlocal", "not", "or", "pass", "raise", "return", "try", "while", "with", "yield"};

bool reserved(std::string_view w) { return std::find(kReserved.begin(), kReserved.end(), w) != kReserved.end(); }

// One method for each binding strength, from expression() as the loosest to atom() as the
// tightest. There is no backtracking: a null result is final and leaves the cursor where reading
// stopped. The recursion goes as deep as the input nests.
struct Parser {
    TokenCursor& c;

    const FormulaToken& cur() const { return c.tokens[c.index]; }
    const FormulaToken& peek(std::size_t k) const {
        // Looking past the end gives the End token, so callers need no bounds check.
        std::size_t j = std::min(c.index + k, c.tokens.size() - 1);
        return c.tokens[j];
    }
    void next() {
        // The cursor never moves beyond End, which keeps cur() valid however often this is called.
        if (cur().kind != TokenKind::End) ++c.index;
    }
    bool is_op(std::string_view o) const { return cur().kind == TokenKind::Operator && cur().text == o; }
    bool is_name(std::string_view w) const { return cur().kind == TokenKind::Name && cur().text == w; }

    FormulaTree expression() {
        // A leading star and ":=" are accepted only at this level, which serves the whole formula
        // and the items in brackets. Call arguments start at test() and handle stars themselves.
        if (is_op("*")) {
            next();
            FormulaTree o = bit_or();
            if (!o) return nullptr;
            return opaque_node(node_weight(*o) + 2);
        }
        FormulaTree a = test();
        if (!a) return nullptr;
        if (is_op(":=")) {
            next();
            FormulaTree b = test();
            if (!b) return nullptr;
            return opaque_node(node_weight(*a) + node_weight(*b) + 1);
        }
        return a;
    }

    FormulaTree test() {
        if (is_name("lambda")) {
            next();
            std::uint64_t names = 0;
            while (true) {
                const FormulaToken& t = cur();
                if (t.kind == TokenKind::Name && !reserved(t.text)) {
                    ++names;
                    next();
                } else if (t.kind == TokenKind::Operator &&
                           (t.text == "**" || t.text == "*" || t.text == "," || t.text == "/" || t.text == "=")) {
                    next();
                } else if (is_op(":")) {
                    next();
                    FormulaTree body = test();
                    if (!body) return nullptr;
                    // Each parameter name counts 2, so "lambda x, y: x" weighs 2 for the body, 4
                    // for the names and 2 more, 8 in all.
                    return opaque_node(node_weight(*body) + 2 * names + 2);
                } else {
                    return nullptr;
                }
            }
        }
        FormulaTree a = disjunction();
        if (!a) return nullptr;
        if (!is_name("if")) return a;
        next();
        // The condition is read one level lower, so a conditional inside it needs brackets. The
        // else part goes back to test(), so chained conditionals nest to the right.
        FormulaTree cond = disjunction();
        if (!cond || !is_name("else")) return nullptr;
        next();
        FormulaTree b = test();
        if (!b) return nullptr;
        return opaque_node(node_weight(*a) + node_weight(*cond) + node_weight(*b) + 1);
    }

    FormulaTree word_chain(std::string_view word, bool conjunction) {
        // The operands of "or" are whole "and" chains and those of "and" are comparisons, which
        // makes "and" bind tighter. A lone operand is returned untouched and keeps its structure.
        // A longer chain is one flat node: "a and b and c" weighs 3 * 2 + 2 = 8.
        FormulaTree first = conjunction ? comparison() : word_chain("and", true);
        if (!first) return nullptr;
        if (!is_name(word)) return first;
        std::uint64_t w = node_weight(*first);
        while (is_name(word)) {
            next();
            FormulaTree o = conjunction ? comparison() : word_chain("and", true);
            if (!o) return nullptr;
            w += node_weight(*o);
        }
        return opaque_node(w + 2);
    }
    FormulaTree disjunction() { return word_chain("or", false); }

    FormulaTree comparison() {
        // Since the operand is a comparison again, "not a == b" negates the whole of a == b.
        if (is_name("not")) {
            next();
            FormulaTree n = comparison();
            if (!n) return nullptr;
            return opaque_node(node_weight(*n) + 2);
        }
        FormulaTree first = bit_or();
        if (!first) return nullptr;
        // w adds up the operands and k counts the operators, so a < b < c weighs 2 + 6 + 1 = 9.
        // With no operator the first operand goes back unchanged, which lets plain arithmetic
        // through with its structure.
        std::uint64_t w = node_weight(*first), k = 0;
        while (true) {
            const FormulaToken& t = cur();
            if (t.kind == TokenKind::Operator &&
                (t.text == "==" || t.text == "!=" || t.text == "<" || t.text == ">" || t.text == "<=" || t.text == ">=")) {
                next();
            } else if (is_name("in")) {
                next();
            } else if (is_name("not")) {
                next();
                if (!is_name("in")) return nullptr;
                next();
            } else if (is_name("is")) {
                next();
                if (is_name("not")) next();
            } else {
                break;
            }
            FormulaTree o = bit_or();
            if (!o) return nullptr;
            w += node_weight(*o);
            ++k;
        }
        if (k == 0) return first;
        return opaque_node(k + w + 1);
    }

    // The operator levels from bitwise or down to the multiplicative one.
    FormulaTree level(int n) {
        // Rows run from the loosest operators to the tightest. Shorter rows are filled up with
        // empty views, which the search below must skip.
        static constexpr std::string_view kLevels[5][5] = {
            {"|"}, {"&"}, {"<<", ">>"}, {"+", "-"}, {"*", "/", "//", "%", "@"}};
        if (n == 5) return factor();
        FormulaTree left = level(n + 1);
        if (!left) return nullptr;
        // Looping here, with the right side read one level tighter, groups to the left: 8 - 3 - 2
        // is (8 - 3) - 2.
        while (cur().kind == TokenKind::Operator) {
            std::string_view op;
            for (std::string_view o : kLevels[n]) {
                if (!o.empty() && cur().text == o) op = o;
            }
            if (op.empty()) break;
            next();
            FormulaTree right = level(n + 1);
            if (!right) return nullptr;
            // Only these four operators keep their operands. The others turn opaque with the same
            // extra weight of 2 that node_weight gives an ArithOp.
            if (op == "+" || op == "-" || op == "*" || op == "/") {
                left = binary(op[0], std::move(left), std::move(right));
            } else {
                left = opaque_node(node_weight(*left) + node_weight(*right) + 2);
            }
        }
        return left;
    }
    FormulaTree bit_or() { return level(0); }

    FormulaTree factor() {
        if (is_op("+") || is_op("-")) {
            char sign = cur().text[0];
            next();
            // The sign applies to a whole factor, power included, so -x**2 is -(x**2).
            FormulaTree f = factor();
            if (!f) return nullptr;
            auto n = leaf(FormulaKind::SignOp);
            n->op = sign;
            n->kids.push_back(std::move(f));
            return n;
        }
        if (is_op("~")) {
            next();
            FormulaTree f = factor();
            if (!f) return nullptr;
            return opaque_node(node_weight(*f) + 2);
        }
        if (is_name("await")) return nullptr;
        FormulaTree p = primary();
        if (!p) return nullptr;
        if (!is_op("**")) return p;
        next();
        // The exponent is a factor and not a primary, which admits a sign as in 2**-1 and groups
        // to the right: 2**3**2 is 2**(3**2).
        FormulaTree f = factor();
        if (!f) return nullptr;
        return binary('^', std::move(p), std::move(f));
    }

    FormulaTree comprehension(FormulaTree e) {
        // Expects the element already read and the cursor on "for". In brackets, (x for x in y)
        // weighs 2 + 1 for the element and 2 + 2 + 1 for the clause, 8 in all.
        std::uint64_t w = node_weight(*e) + 1;
        while (is_name("for")) {
            next();
            // The target is read below the comparison level, which would otherwise take "in" as
            // its own operator.
            FormulaTree target = bit_or();
            if (!target || !is_name("in")) return nullptr;
            next();
            // Reading the source with disjunction() leaves a following "if" for the filter loop,
            // where test() would take it as a conditional.
            FormulaTree iter = disjunction();
            if (!iter) return nullptr;
            w += node_weight(*target) + node_weight(*iter) + 1;
            while (is_name("if")) {
                next();
                FormulaTree cond = disjunction();
                if (!cond) return nullptr;
                w += node_weight(*cond);
            }
        }
        return opaque_node(w);
    }

    FormulaTree atom() {
        const FormulaToken& t = cur();
        switch (t.kind) {
        case TokenKind::Number: {
            FormulaTree n = read_number_literal(t.text);
            if (!n) return nullptr;
            next();
            return n;
        }
        case TokenKind::Name: {
            // These three are in the reserved list too, so they must be accepted before that
            // check.
            if (t.text == "True" || t.text == "False" || t.text == "None") {
                next();
                return leaf(FormulaKind::Constant);
            }
            if (reserved(t.text)) return nullptr;
            auto n = leaf(FormulaKind::Name);
            n->text = t.text;
            next();
            return n;
        }
        case TokenKind::String:
            while (cur().kind == TokenKind::String) next();
            return leaf(FormulaKind::Constant);
        case TokenKind::Operator:
            if (t.text == "...") {
                next();
                return leaf(FormulaKind::Constant);
            }
            if (t.text == "(") {
                next();
                if (is_op(")")) {
                    next();
                    return opaque_node(2);
                }
                FormulaTree e = expression();
                if (!e) return nullptr;
                if (is_name("for")) {
                    FormulaTree comp = comprehension(std::move(e));
                    if (!comp || !is_op(")")) return nullptr;
                    next();
                    return comp;
                }
                if (is_op(")")) {
                    next();
                    // Brackets around one expression leave no trace: (x) gives the same node and
                    // weight as x.
                    return e;
                }
                // A comma makes a tuple, and one may also stand before the closing bracket: (x,)
                // weighs 4 and (x, y) weighs 6.
                std::uint64_t w = 2 + node_weight(*e);
                while (is_op(",")) {
                    next();
                    if (is_op(")")) break;
                    FormulaTree more = expression();
                    if (!more) return nullptr;
                    w += node_weight(*more);
                }
                if (!is_op(")")) return nullptr;
                next();
                return opaque_node(w);
            }
            return nullptr;
        case TokenKind::End: return nullptr;
        }
        return nullptr;
    }

    FormulaTree primary() {
        FormulaTree p = atom();
        if (!p) return nullptr;
        // Suffixes apply from left to right, each one wrapping what was read so far, as in
        // f(x)(y).
        while (is_op("(") || is_op(".")) {
            if (is_op(".")) {
                next();
                if (cur().kind != TokenKind::Name || reserved(cur().text)) return nullptr;
                next();
                // The attribute name is dropped, so a call on the result can only become opaque.
                p = opaque_node(node_weight(*p) + 2);
                continue;
            }
            next();
            std::uint64_t keyword_weight = 0, star_weight = 0;
            bool keyword_seen = false;
            std::vector<FormulaTree> args;
            while (!is_op(")")) {
                // The second token tells a keyword argument from an expression. "==" is a token of
                // its own, so f(a == b) stays positional.
                if (cur().kind == TokenKind::Name && peek(1).kind == TokenKind::Operator && peek(1).text == "=") {
                    next();
                    next();
                    FormulaTree v = test();
                    if (!v) return nullptr;
                    keyword_weight += node_weight(*v) + 1;
                    keyword_seen = true;
                } else if (is_op("*")) {
                    next();
                    FormulaTree v = test();
                    if (!v) return nullptr;
                    star_weight += node_weight(*v) + 2;
                } else if (is_op("**")) {
                    next();
                    FormulaTree v = test();
                    if (!v) return nullptr;
                    star_weight += node_weight(*v) + 1;
                    keyword_seen = true;
                } else {
                    FormulaTree v = test();
                    if (!v) return nullptr;
                    if (is_name("for")) {
                        FormulaTree comp = comprehension(std::move(v));
                        if (!comp) return nullptr;
                        star_weight += node_weight(*comp);
                    } else {
                        // A plain positional argument may not follow a keyword or "**" argument.
                        if (keyword_seen) return nullptr;
                        args.push_back(std::move(v));
                    }
                }
                if (is_op(")")) break;
                if (!is_op(",")) return nullptr;
                next();
            }
            next();
            // Each starred or comprehension argument adds at least 1, so a zero star_weight means
            // there was none. Keywords leave only their weight on a Call: f(x, a=1) has
            // keyword_weight 2 and weighs 3 + 2 + 2 = 7. Because brackets leave no node, (f)(x)
            // becomes a Call as well.
            if (star_weight == 0 && p->kind == FormulaKind::Name) {
                auto call = leaf(FormulaKind::Call);
                call->text = p->text;
                call->kids = std::move(args);
                call->keyword_weight = keyword_weight;
                p = std::move(call);
            } else {
                std::uint64_t w = keyword_weight + star_weight + node_weight(*p) + 1;
                for (const auto& a : args) w += node_weight(*a);
                p = opaque_node(w);
            }
        }
        return p;
    }
};

}  // namespace

// Reads one expression and leaves the cursor on the first token it did not use: for "x y" the
// result is x with the cursor on y. The caller has to check for End to refuse such leftovers.
FormulaTree parse_expression(TokenCursor& cursor) {
    Parser p{cursor};
    return p.expression();
}

}  // namespace qv
