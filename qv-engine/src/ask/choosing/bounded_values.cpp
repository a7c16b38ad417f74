#include "qv-engine/src/ask/choosing/bounded_values.hpp"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <string>
#include <string_view>

#include "qv-engine/src/text/json.hpp"

namespace qv {

namespace {

bool is_word(const std::vector<Token>& t, std::size_t k, std::string_view w) {
    return k < t.size() && t[k].kind == TokenKind::Word && t[k].lower == w;
}

bool is_symbol(const std::vector<Token>& t, std::size_t k, std::string_view s) {
    return k < t.size() && t[k].kind == TokenKind::Symbol && t[k].text == s;
}

bool ends_clause(const Token& t) {
    return t.kind == TokenKind::Symbol && one_of(t.text, {".", ";", "?", "!", ":", "\n"});
}

// A word in a comparative's place before "than": "more", "less", "fewer"
// or a comparative by its ending ("longer", "further", "higher"), never a
// word of choosing ("other than", "rather than").
bool is_comparative(std::string_view w) {
    if (one_of(w, {"more", "less", "fewer"})) return true;
    return w.size() > 4 && w.ends_with("er") && !one_of(w, {"other", "rather", "whether", "either", "neither"});
}

// The number at k starts a place, not a quantity: a pair ("over 0.5,
// -100.75") or a coordinate with its hemisphere or degree sign ("above 0° N").
bool starts_a_place(const std::vector<Token>& t, std::size_t k) {
    const std::size_t next = k + 1;
    if (next >= t.size()) return false;
    if (is_symbol(t, next, ",") && next + 1 < t.size() && t[next + 1].kind == TokenKind::Number) return true;
    // a degree sign with its minutes or hemisphere after it; "over 45°," alone is an angle
    if (t[next].kind == TokenKind::Symbol && one_of(t[next].text, {"\u00b0", "'", "\u2032"})) {
        const std::size_t after = next + 1;
        return t[next].text != "\u00b0" || after >= t.size() || t[after].kind == TokenKind::Number ||
               (t[after].kind == TokenKind::Word && one_of(t[after].lower, {"n", "s", "e", "w"}));
    }
    return t[next].kind == TokenKind::Word && one_of(t[next].lower, {"n", "s", "e", "w"});
}

// "over" is "more than" where a verb of being, "of" or a measure of degree
// leads it in ("is over", "a distance of over", "well over"), or where the
// quantity is said to lie away ("over 300 km away"); after a heading or a
// verb of going it is the way travelled ("at bearing 90 over 111 km").
bool over_compares(const std::vector<Token>& t, std::size_t over, std::size_t number) {
    if (over > 0 && t[over - 1].kind == TokenKind::Word &&
        one_of(t[over - 1].lower, {"is", "are", "was", "were", "be", "been", "being", "of", "just", "well", "slightly",
                                   "far", "way", "somewhat", "little", "it's", "that's"})) {
        return true;
    }
    // "azimuth over 45°": an angle named by a word is no way travelled
    if (over > 0 && t[over - 1].kind == TokenKind::Word && is_symbol(t, number + 1, "\u00b0")) return true;
    for (std::size_t k = number + 1; k < t.size() && k <= number + 2; ++k) {
        if (t[k].kind != TokenKind::Word) break;
        if (one_of(t[k].lower, {"away", "apart", "off", "distant", "long", "high", "tall", "deep", "wide"})) return true;
    }
    return false;
}

// "from 51°28'38"N up to 52°12'19"N": "up to" ends a range begun by "from"
// and one value, with no other value, comma or end of a range ("to",
// "until") between them.
bool ends_a_range(const std::vector<Token>& t, std::size_t up) {
    std::size_t numbers = 0;
    for (std::size_t k = up; k-- > 0;) {
        if (ends_clause(t[k]) || is_symbol(t, k, ",")) return false;
        if (t[k].kind == TokenKind::Word && one_of(t[k].lower, {"to", "till", "until", "and"})) return false;
        if (t[k].kind == TokenKind::Number && ++numbers > 3) return false;
        if (is_word(t, k, "from")) return numbers > 0;
    }
    return false;
}

bool is_hedge(std::string_view w) {
    return one_of(w, {"about", "approximately", "approx", "roughly", "around", "some", "circa", "ca", "nearly", "almost"});
}

}  // namespace

bool is_limit_input(const ProcedureInput& in) {
    if (in.type != "number" && in.type != "integer") return false;
    const auto lower = [](std::string text) {
        std::transform(text.begin(), text.end(), text.begin(), [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
        return text;
    };
    const std::string m = lower(in.meaning);
    for (std::string_view w : {"maximum", "threshold", "cutoff", "cut-off", "tolerance"}) {
        if (m.find(w) != std::string::npos) return true;
    }
    // "network distance <= coverage counts": what is compared stays at or below the input
    return m.find("<= " + lower(in.symbol)) != std::string::npos;
}

std::optional<std::size_t> bound_before(const std::vector<Token>& t, std::size_t number) {
    if (number == 0 || number >= t.size() || t[number].kind != TokenKind::Number) return std::nullopt;
    std::size_t k = number;  // the comparison ends just before k
    // a sign written on the number ("< -30.5")
    if (t[k - 1].kind == TokenKind::Symbol && one_of(t[k - 1].text, {"-", "+", "\u2212"}) && !t[k].space_before && k >= 2) --k;
    if (t[k - 1].kind == TokenKind::Word && is_hedge(t[k - 1].lower) && k >= 2) --k;
    const Token& last = t[k - 1];
    if (last.kind == TokenKind::Symbol) {
        if (one_of(last.text, {"\u2264", "\u2265", "\u2a7d", "\u2a7e"})) return k - 1;
        if (last.text == "=" && k >= 2 && (is_symbol(t, k - 2, "<") || is_symbol(t, k - 2, ">"))) return k - 2;
        // a lone "<" or ">" ("lat = < 30"), never the head of an arrow ("0 -> 280", "A => 3")
        if (last.text == "<") return k - 1;
        if (last.text == ">" && !(k >= 2 && (is_symbol(t, k - 2, "-") || is_symbol(t, k - 2, "=")))) return k - 1;
        return std::nullopt;
    }
    if (last.kind != TokenKind::Word) return std::nullopt;
    const std::string& w = last.lower;
    if (w == "than" && k >= 2 && t[k - 2].kind == TokenKind::Word && is_comparative(t[k - 2].lower)) {
        std::size_t begin = k - 2;
        if (begin > 0 && (is_word(t, begin - 1, "no") || is_word(t, begin - 1, "not"))) --begin;
        return begin;
    }
    if ((w == "least" || w == "most") && k >= 2 && is_word(t, k - 2, "at")) return k - 2;
    if (w == "to" && k >= 2 && is_word(t, k - 2, "up")) {
        if (ends_a_range(t, k - 2)) return std::nullopt;
        return k - 2;
    }
    if (w == "of" && k >= 2 && t[k - 2].kind == TokenKind::Word && one_of(t[k - 2].lower, {"maximum", "minimum", "excess"})) {
        // "a maximum of 5 km", "in excess of 300 m"
        return is_word(t, k - 3, "in") ? k - 3 : k - 2;
    }
    if (one_of(w, {"within", "beyond", "exceeding", "upwards"})) return k - 1;
    if (one_of(w, {"over", "under", "above", "below"})) {
        if (starts_a_place(t, number)) return std::nullopt;
        if (w == "over" && !over_compares(t, k - 1, number)) return std::nullopt;
        return k - 1;
    }
    return std::nullopt;
}

namespace {

// The comparison at k, just after a number or its unit: its end, if one is there.
std::optional<std::size_t> comparison_at(const std::vector<Token>& t, std::size_t k) {
    if (k >= t.size() || t[k].kind != TokenKind::Word) return std::nullopt;
    const std::string& w = t[k].lower;
    const std::string next = k + 1 < t.size() && t[k + 1].kind == TokenKind::Word ? t[k + 1].lower : std::string();
    // "or more", "or fewer", "or longer", "or above"; never "or 7"
    if (w == "or" && (is_comparative(next) || one_of(next, {"above", "below", "over", "under"}))) return k + 2;
    // "and above", "and more", "and up"
    if (w == "and" && one_of(next, {"above", "below", "over", "under", "more", "less", "fewer", "up", "upwards"})) return k + 2;
    if (w == "at" && one_of(next, {"least", "most"})) return k + 2;
    if (w == "at" && next == "the" && k + 2 < t.size() && one_of(t[k + 2].lower, {"least", "most"})) return k + 3;
    if (one_of(w, {"max", "maximum", "minimum", "upwards"}) && next != "of") return k + 1;
    return std::nullopt;
}

}  // namespace

std::optional<std::size_t> bound_after(const std::vector<Token>& t, std::size_t number) {
    if (number >= t.size() || t[number].kind != TokenKind::Number) return std::nullopt;
    if (std::optional<std::size_t> end = comparison_at(t, number + 1)) return end;
    // after the unit or the noun it counts ("340 km or more", "40 points at least")
    const std::size_t unit = number + 1;
    if (unit < t.size() && t[unit].kind == TokenKind::Word) return comparison_at(t, unit + 1);
    return std::nullopt;
}

namespace {

// The input's value as one number, where it is one ("340 km" is 340).
std::optional<double> number_of(const InputValue& v) {
    switch (v.kind()) {
        case InputValue::Kind::Float:
            return v.as_float();
        case InputValue::Kind::Integer:
            return static_cast<double>(v.as_integer());
        case InputValue::Kind::Text: {
            const std::string& text = v.as_text();
            double x = 0.0;
            const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), x);
            if (error != std::errc() || end == text.data()) return std::nullopt;
            // a number alone or with its unit ("340 km"), never the first of a list or network ("0-1 2; 1-2 3")
            const std::string_view rest(end, static_cast<std::size_t>(text.data() + text.size() - end));
            if (!rest.empty() && (rest[0] != ' ' || rest.find_first_of("0123456789;,[(") != std::string_view::npos)) {
                return std::nullopt;
            }
            return x;
        }
        case InputValue::Kind::Json:
            return json_number_f64(v.as_json());
    }
    return std::nullopt;
}

bool same_number(double a, double b) { return std::fabs(a - b) <= 1e-12 * std::max(1.0, std::fabs(a)); }

std::string phrase(const std::vector<Token>& t, std::size_t begin, std::size_t number, std::optional<std::size_t> after) {
    std::size_t end = number + 1;
    // the unit or noun after the number belongs to the phrase ("at least 340 km")
    if (after) end = *after;
    else if (end < t.size() && t[end].kind == TokenKind::Word && !t[end].space_before) ++end;
    else if (end < t.size() && t[end].kind == TokenKind::Word && t[end].text.size() <= 3) ++end;
    std::string out;
    for (std::size_t k = begin; k < end; ++k) {
        if (k > begin && t[k].space_before) out += ' ';
        out += t[k].text;
    }
    return out;
}

}  // namespace

std::optional<std::size_t> value_set_apart_before(const std::vector<Token>& t, std::size_t number) {
    if (number < 2 || number >= t.size() || t[number].kind != TokenKind::Number) return std::nullopt;
    std::size_t k = number;
    if (t[k - 1].kind == TokenKind::Symbol && one_of(t[k - 1].text, {"-", "+", "\u2212"}) && !t[k].space_before) --k;
    if (k >= 2 && is_word(t, k - 1, "than") && (is_word(t, k - 2, "other") || is_word(t, k - 2, "rather"))) return k - 2;
    if (k >= 2 && is_word(t, k - 1, "of") && is_word(t, k - 2, "instead")) return k - 2;
    return std::nullopt;
}

namespace {

// "4.5 cm on a 1:25,000 map, at least - how far": a comparison said as a
// clause of its own, after a comma and before the clause ends, bounds the
// number before it; the position of that number, when one is there.
std::optional<std::size_t> bounded_by_own_clause(const std::vector<Token>& t, const ValueReaderState& s,
                                                 std::optional<std::size_t>& word) {
    for (std::size_t k = 1; k + 1 < t.size(); ++k) {
        const bool at_least_or_most = is_word(t, k, "at") && (is_word(t, k + 1, "least") || is_word(t, k + 1, "most"));
        if (!is_symbol(t, k - 1, ",") || !at_least_or_most) continue;
        const std::size_t end = k + 2;
        if (end < t.size() && !ends_clause(t[end]) && !is_symbol(t, end, ",") && !is_symbol(t, end, "-") &&
            !is_symbol(t, end, "\u2013") && !is_symbol(t, end, "\u2014")) {
            continue;
        }
        for (std::size_t n = k - 1; n-- > 0;) {
            if (ends_clause(t[n])) break;
            if (t[n].kind == TokenKind::Number && n < s.used.size() && s.used[n].use == TokenUse::Input) {
                word = k;
                return n;
            }
        }
    }
    return std::nullopt;
}

}  // namespace

void check_bounded_values(ValueReaderState& s, const ReaderContext& c) {
    const std::vector<Token>& t = c.tokens;
    const std::vector<ProcedureInput>& declared = c.procedure.inputs;
    const bool has_limit = std::any_of(declared.begin(), declared.end(), is_limit_input);
    std::optional<std::size_t> own_clause_word;
    const std::optional<std::size_t> own_clause = bounded_by_own_clause(t, s, own_clause_word);
    for (std::size_t k = 0; k < t.size() && k < s.used.size(); ++k) {
        if (t[k].kind != TokenKind::Number || s.used[k].use != TokenUse::Input || s.pasted[k]) continue;
        // "other than 340 km", "instead of 12": the value it is not
        if (const std::optional<std::size_t> apart = value_set_apart_before(t, k)) {
            s.candidate.doubt.push_back("'" + phrase(t, *apart, k, std::nullopt) +
                                        "' says what a value is not: state the value itself");
            return;
        }
        const std::optional<std::size_t> before = bound_before(t, k);
        const std::optional<std::size_t> after = before ? std::nullopt : bound_after(t, k);
        const bool bounded_later = !before && !after && own_clause == k;
        if (!before && !after && !bounded_later) continue;
        // which input the number filled: one whose value is the number as written
        bool fills_limit = false, fills_other = false;
        std::string other;
        for (const NamedInput& in : s.candidate.inputs) {
            const auto d = std::find_if(declared.begin(), declared.end(),
                                        [&](const ProcedureInput& p) { return p.symbol == in.name; });
            const std::optional<double> x = number_of(in.value);
            if (d == declared.end() || !x || !same_number(*x, t[k].value)) continue;
            if (is_limit_input(*d)) {
                fills_limit = true;
            } else {
                fills_other = true;
                if (other.empty()) other = d->meaning;
            }
        }
        // a limit's value converted where it was read matches none as written
        if (fills_limit || (has_limit && !fills_other)) continue;
        std::string why = "'" + phrase(t, before ? *before : k, k, after) + "'";
        if (bounded_later) why += " with the '" + t[*own_clause_word].text + " " + t[*own_clause_word + 1].text + "' after it";
        why += " is a bound, not a value";
        why += other.empty() ? ": state the value itself" : " of the " + other + ": state the value itself";
        s.candidate.doubt.push_back(std::move(why));
        return;
    }
}

}  // namespace qv
