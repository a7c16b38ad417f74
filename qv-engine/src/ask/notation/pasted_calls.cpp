/*
 * Reads values written in the notation of a Python call, a PROJ definition or MATLAB.
 * read_call_arguments walks the tokens, finds a name and hands the place after it to value_at,
 * which tries the distinctive forms before the plain ones; the table of PROJ parameters decides
 * whether a plain value counts and whether a separator is needed. tuple_edges_text and
 * semicolon_matrix stand apart: they work on raw text, and return nothing unless the whole of it
 * fits their form.
 */
#include "qv-engine/src/ask/notation/pasted_calls.hpp"

#include <cmath>

#include "qv-engine/src/text/decimal_text.hpp"

namespace qv {

namespace {

struct ProjParameter {
    std::string_view name;     // PROJ's
    std::string_view symbol;   // the capabilities' input
    std::string_view meaning;  // in words, for a message
    std::optional<double> usual;  // PROJ's value when the definition leaves it out
};

// The rows without a usual value are those a definition has to state itself, so
// proj_parameter_usual gives nothing for them. Names are matched exactly, in lower case.
constexpr ProjParameter kProjParameters[] = {
    {"lat_0", "lat0", "latitude of origin", 0.0},  {"lon_0", "lon0", "central meridian", 0.0},
    {"lat_1", "lat1", "first standard parallel", std::nullopt},
    {"lat_2", "lat2", "second standard parallel", std::nullopt},
    {"x_0", "FE", "false easting", 0.0},           {"y_0", "FN", "false northing", 0.0},
    {"k_0", "k0", "scale factor", 1.0},            {"ellps", "ellipsoid", "ellipsoid", std::nullopt},
};

const ProjParameter* proj_parameter(std::string_view name) {
    for (const ProjParameter& p : kProjParameters) {
        if (name == p.name) return &p;
    }
    return nullptr;
}

// Takes an index past the end and answers false, so callers may probe ahead without a check of
// their own. It compares the text as written, not its lower case.
bool is_text(const std::vector<Token>& tokens, std::size_t k, std::string_view text) {
    return k < tokens.size() && tokens[k].text == text;
}

bool is_quote(const Token& t) { return t.kind == TokenKind::Symbol && (t.text == "'" || t.text == "\""); }

// Empty text is no digits, which keeps a lone "." from passing as a fraction in grouped_number.
bool is_digits(std::string_view s) { return !s.empty() && s.find_first_not_of("0123456789") == std::string_view::npos; }

// "_371_000": groups of three digits, each after "_".
bool is_digit_groups(std::string_view s) {
    // Each group takes four characters, so "_800_000" has 8 and is checked at 0 and 4; "_80" fails
    // on its size.
    if (s.empty() || s.size() % 4 != 0) return false;
    for (std::size_t k = 0; k < s.size(); k += 4) {
        if (s[k] != '_' || !is_digits(s.substr(k + 1, 3))) return false;
    }
    return true;
}

// A number written with "_" between digit groups, "1_800_000.0" (read as 1,
// "_800_000", ".0"): its digits and the position after it.
std::optional<std::pair<std::string, std::size_t>> grouped_number(const std::vector<Token>& tokens, std::size_t k) {
    if (k + 1 >= tokens.size() || tokens[k].kind != TokenKind::Number) return std::nullopt;
    std::string digits = tokens[k].text;
    const bool sign = !digits.empty() && (digits[0] == '-' || digits[0] == '+');
    // The first group has one to three digits besides its sign: "-12" may open a grouped number,
    // while "1800" and "1.5" may not.
    if (!is_digits(sign ? std::string_view(digits).substr(1) : std::string_view(digits)) ||
        digits.size() - (sign ? 1 : 0) > 3) {
        return std::nullopt;
    }
    const Token& groups = tokens[k + 1];
    // The groups have to touch the number: in "1 _800" the two tokens are separate things.
    if (groups.space_before || groups.kind != TokenKind::Word || !is_digit_groups(groups.text)) return std::nullopt;
    for (char ch : groups.text) {
        if (ch != '_') digits += ch;
    }
    std::size_t end = k + 2;
    // The fraction is taken when it touches the groups too. "1_800_000.0" becomes "1800000.0" and
    // ends three tokens after k; without a fraction the end is k + 2.
    if (end < tokens.size() && !tokens[end].space_before && tokens[end].kind == TokenKind::Number &&
        tokens[end].text[0] == '.' && is_digits(std::string_view(tokens[end].text).substr(1))) {
        digits += tokens[end].text;
        ++end;
    }
    return std::make_pair(digits, end);
}

// The value written from k: a grouped number, a quoted word, np.array(list)
// or, when `any` holds, a plain number.
std::optional<CallArgument> value_at(const std::vector<Token>& tokens, std::size_t k, bool any) {
    CallArgument a;
    if (k >= tokens.size()) return std::nullopt;
    // Has to come before the plain number below, which would read "1_800_000" as 1 and leave the
    // groups behind.
    if (auto g = grouped_number(tokens, k)) {
        std::optional<double> v = read_decimal(g->first);
        if (!v) return std::nullopt;
        a.kind = ArgumentKind::Number;
        a.number = *v;
        a.text = g->first;
        a.token_end = g->second;
        return a;
    }
    // Holds one word between two quotes of the same kind, 'GRS80' or "GRS80". A quoted text of
    // several tokens does not match.
    if (is_quote(tokens[k]) && k + 2 < tokens.size() && tokens[k + 1].kind == TokenKind::Word &&
        tokens[k + 2].text == tokens[k].text) {
        a.kind = ArgumentKind::Text;
        a.text = tokens[k + 1].text;
        a.token_end = k + 3;
        return a;
    }
    // np.array([[...]]) and numpy.array([...])
    if ((tokens[k].lower == "np" || tokens[k].lower == "numpy") && is_text(tokens, k + 1, ".") &&
        k + 4 < tokens.size() && tokens[k + 2].lower == "array" && is_text(tokens, k + 3, "(") &&
        tokens[k + 4].kind == TokenKind::List && is_text(tokens, k + 5, ")")) {
        // The list goes on as its written text. The value is six tokens long: the module's name,
        // ".", "array", "(", the list and ")".
        a.kind = ArgumentKind::List;
        a.text = tokens[k + 4].text;
        a.token_end = k + 6;
        return a;
    }
    // Without a PROJ name before it, a plain value is no sign of a call: "k=2" gives nothing here.
    if (!any) return std::nullopt;
    if (tokens[k].kind == TokenKind::Number && std::isfinite(tokens[k].value)) {
        a.kind = ArgumentKind::Number;
        a.number = tokens[k].value;
        a.text = tokens[k].text;
        a.token_end = k + 1;
        return a;
    }
    if (tokens[k].kind == TokenKind::Word) {
        a.kind = ArgumentKind::Text;
        a.text = tokens[k].text;
        a.token_end = k + 1;
        return a;
    }
    return std::nullopt;
}

}  // namespace

std::string_view proj_parameter_symbol(std::string_view name) {
    const ProjParameter* p = proj_parameter(name);
    return p ? p->symbol : std::string_view();
}

std::string_view proj_parameter_meaning(std::string_view name) {
    const ProjParameter* p = proj_parameter(name);
    return p ? p->meaning : std::string_view();
}

// Nothing has two meanings here: the name is no PROJ parameter, or it is one without a usual
// value, such as lat_1. proj_parameter_symbol tells them apart.
std::optional<double> proj_parameter_usual(std::string_view name) {
    const ProjParameter* p = proj_parameter(name);
    return p ? p->usual : std::nullopt;
}

// The word "units" anywhere decides for false, even after a parameter was seen, so the loop can't
// stop at the first parameter.
bool uses_proj_parameters(const std::vector<Token>& tokens) {
    bool proj = false;
    for (const Token& t : tokens) {
        if (t.kind != TokenKind::Word) continue;
        if (t.lower == "units") return false;
        if (!proj_parameter_symbol(t.lower).empty()) proj = true;
    }
    return proj;
}

// A name without a readable value is skipped by one token, so the word after it may still be a
// name.
std::vector<CallArgument> read_call_arguments(const std::vector<Token>& tokens) {
    std::vector<CallArgument> out;
    for (std::size_t i = 0; i + 1 < tokens.size(); ++i) {
        const Token& name = tokens[i];
        if (name.kind != TokenKind::Word) continue;
        const bool proj = !proj_parameter_symbol(name.lower).empty();
        std::size_t k = i + 1;
        // The separator may be missing after a PROJ name alone: "lat_0 45" is read, "depth 45" is
        // not.
        if (tokens[k].text == "=" || tokens[k].text == ":") {
            ++k;
        } else if (!proj) {
            continue;
        }
        std::optional<CallArgument> a = value_at(tokens, k, proj);
        if (!a) continue;
        a->name = name.text;
        a->token_begin = i;
        // The loop's own ++i then lands on the token after the value, so a word taken as a value
        // is not read again as a name.
        i = a->token_end - 1;
        out.push_back(std::move(*a));
    }
    return out;
}

// Goes through the text once, with p at the next unread character. An empty list, a comma after
// the last tuple or text after "]" gives nothing.
std::optional<std::string> tuple_edges_text(std::string_view text) {
    std::size_t p = 0;
    auto skip = [&] {
        while (p < text.size() && (text[p] == ' ' || text[p] == '\t' || text[p] == '\n')) ++p;
    };
    skip();
    if (p >= text.size() || text[p] != '[') return std::nullopt;
    ++p;
    std::string out;
    for (;;) {
        skip();
        if (p >= text.size() || text[p] != '(') return std::nullopt;
        const std::size_t close = text.find(')', p);
        if (close == std::string_view::npos) return std::nullopt;
        std::vector<std::string> parts;
        std::size_t start = p + 1;
        // Runs up to and including the closing bracket, so that the last part is cut off like
        // those before a comma.
        for (std::size_t q = start; q <= close; ++q) {
            if (q == close || text[q] == ',') {
                parts.emplace_back(trim_white_space(text.substr(start, q - start)));
                start = q + 1;
            }
        }
        // Digits alone are allowed for the nodes, which shuts out signs and fractions. Tuples with
        // and without a third number may stand in one list.
        if (parts.size() < 2 || parts.size() > 3 || !is_digits(parts[0]) || !is_digits(parts[1])) return std::nullopt;
        if (parts.size() == 3 && !read_decimal(parts[2])) return std::nullopt;
        if (!out.empty()) out += "; ";
        out += parts[0] + "-" + parts[1];
        if (parts.size() == 3) out += " " + parts[2];
        p = close + 1;
        skip();
        if (p < text.size() && text[p] == ',') {
            ++p;
            continue;
        }
        if (p < text.size() && text[p] == ']') {
            ++p;
            skip();
            return p == text.size() ? std::optional<std::string>(out) : std::nullopt;
        }
        return std::nullopt;
    }
}

// Cuts the inside of the brackets at each ";" and a row at blanks and commas. One unreadable or
// infinite number refuses the whole matrix.
std::optional<JsonValue> semicolon_matrix(std::string_view text) {
    std::string_view t = trim_white_space(text);
    if (t.size() < 2 || t.front() != '[' || t.back() != ']') return std::nullopt;
    t = t.substr(1, t.size() - 2);
    // Without a semicolon the text is an ordinary list and not this notation.
    if (t.find(';') == std::string_view::npos) return std::nullopt;
    JsonValue rows = json_array();
    std::size_t width = 0;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = t.find(';', start);
        std::string_view row = t.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        JsonValue values = json_array();
        std::size_t p = 0;
        while (p < row.size()) {
            while (p < row.size() && (row[p] == ' ' || row[p] == ',' || row[p] == '\t' || row[p] == '\n')) ++p;
            if (p >= row.size()) break;
            std::size_t q = p;
            while (q < row.size() && row[q] != ' ' && row[q] != ',' && row[q] != '\t' && row[q] != '\n') ++q;
            std::optional<double> v = read_decimal(row.substr(p, q - p));
            if (!v || !std::isfinite(*v)) return std::nullopt;
            json_push(values, json_from_f64(*v));
            p = q;
        }
        // The width is 0 until the first row has set it. An empty row fails the minimum of two, so
        // "[1 2; 3 4;]" gives nothing.
        if (values.items.size() < 2 || (width && values.items.size() != width)) return std::nullopt;
        width = values.items.size();
        json_push(rows, std::move(values));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    if (rows.items.size() < 2) return std::nullopt;
    return rows;
}

}  // namespace qv
