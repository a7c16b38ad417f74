/*
 * Compares the refraction coefficient or Earth radius a question states with the one the
 * capability's own correction uses, and either fills the matching choice input or records a doubt.
 * The correction is found first, among the procedure's inputs; without one nothing is read. One
 * pass over the unused tokens then gathers what is said, and the checks run on that in a fixed
 * order. A doubt ends the reading at once, so the order decides which doubt is reported. Tokens
 * that were understood are marked in the shared state, which keeps later scans from reading them
 * again.
 */
#include "qv-engine/src/ask/choosing/refraction_coefficient.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>

#include "qv-engine/src/ask/notation/notation_text.hpp"

namespace qv {

namespace {

// The pointers lead into the Procedure given to correction_of and own nothing, so a Correction
// must not outlive that procedure.
struct Correction {
    const ProcedureInput* input = nullptr;
    const std::string* with_refraction = nullptr;
    const std::string* none = nullptr;
    double k = 0.0;
    // Empty when the meaning gives no radius in a unit stated_radius reads; a radius in the
    // question is then not compared at all.
    std::optional<double> radius;  // metres
};

// The capability's coefficient as its meaning states it: the number after "k = ".
std::optional<double> stated_k(std::string_view meaning) {
    const std::size_t at = meaning.find("k = ");
    if (at == std::string_view::npos) return std::nullopt;
    // strtod needs a terminated string, which a string_view does not promise, hence the copy. It
    // stops at the first character that is no part of a number, so "0.13)" gives 0.13.
    const std::string rest(meaning.substr(at + 4));
    char* end = nullptr;
    const double k = std::strtod(rest.c_str(), &end);
    if (end == rest.c_str() || !std::isfinite(k)) return std::nullopt;
    return k;
}

// The Earth radius in metres the meaning states with its coefficient: "R = 6371 km".
std::optional<double> stated_radius(std::string_view meaning) {
    const std::size_t at = meaning.find("R = ");
    if (at == std::string_view::npos) return std::nullopt;
    const std::string rest(meaning.substr(at + 4));
    char* end = nullptr;
    const double r = std::strtod(rest.c_str(), &end);
    if (end == rest.c_str() || !std::isfinite(r)) return std::nullopt;
    // `end` points into `rest`, so the unit has to be read while that copy is alive. "6371 km"
    // leaves "km" and gives 6371000.
    const std::string_view unit = trim_white_space(std::string_view(end));
    if (unit.starts_with("km")) return r * 1000.0;
    if (unit.starts_with("m")) return r;
    return std::nullopt;
}

// Takes the first choice input that has all three: a choice containing "refraction", a choice that
// is exactly "none", and a coefficient in its meaning. Where several choices contain "refraction",
// the last one is kept.
std::optional<Correction> correction_of(const Procedure& p) {
    for (const ProcedureInput& in : p.inputs) {
        if (in.type != "choice") continue;
        Correction c{&in};
        for (const std::string& choice : in.choices) {
            if (choice.find("refraction") != std::string::npos) c.with_refraction = &choice;
            if (choice == "none") c.none = &choice;
        }
        const std::optional<double> k = stated_k(in.meaning);
        if (c.with_refraction && c.none && k) {
            c.k = *k;
            c.radius = stated_radius(in.meaning);
            return c;
        }
    }
    return std::nullopt;
}

// `w` has to be given in lower case, since it is compared with the token's lower-case form.
bool is_word(const Token& t, std::string_view w) { return t.kind == TokenKind::Word && t.lower == w; }

// Words and signs that may stand between a coefficient's name and its value:
// "refraction coefficient of 0.13", "coefficient of refraction (k) = 0.13".
bool joins_name_and_value(const Token& t) {
    static constexpr std::string_view kJoins[] = {"of", "=", ":", "k", "is", "(", ")", "coefficient", "refraction",
                                                  "factor", "a", "with", "taken", "as", "using"};
    // The token's kind is not asked for, so that signs such as "=" and "(" match as well as words.
    return std::find(std::begin(kJoins), std::end(kJoins), t.lower) != std::end(kJoins);
}

// A value from token `i`: a number, or a fraction written "4/3"; the tokens it covers.
struct Stated {
    double value = 0.0;
    std::size_t first = 0, last = 0;
    std::string text;
};

// "4/3" gives 1.333..., covers three tokens and keeps its written form for the doubt's text. A
// zero after the slash is not divided by: the first number then stands alone, with `last` equal to
// `first`.
std::optional<Stated> value_at(const std::vector<Token>& tokens, std::size_t i) {
    if (i >= tokens.size() || tokens[i].kind != TokenKind::Number) return std::nullopt;
    Stated v{tokens[i].value, i, i, tokens[i].text};
    if (i + 2 < tokens.size() && tokens[i + 1].text == "/" && tokens[i + 2].kind == TokenKind::Number &&
        tokens[i + 2].value != 0.0) {
        v.value /= tokens[i + 2].value;
        v.last = i + 2;
        v.text += "/" + tokens[i + 2].text;
    }
    return v;
}

// A length after a number ("refraction 2 m ...") makes it no coefficient.
bool is_length_word(const Token& t) {
    static constexpr std::string_view kLengths[] = {"m", "km", "ft", "feet", "foot", "metre", "metres", "meter",
                                                    "meters", "mi", "miles", "nm", "yd", "cm"};
    return t.kind == TokenKind::Word && std::find(std::begin(kLengths), std::end(kLengths), t.lower) != std::end(kLengths);
}

// The value after a name that ends at token `name_end`, past the joining words.
std::optional<Stated> value_after(const std::vector<Token>& tokens, std::size_t name_end) {
    // At most three joining tokens may stand before the number. In "coefficient of refraction (k)
    // = 0.13" the value is too far from "refraction", but the search that starts again from "k"
    // passes only ")" and "=" and finds it.
    for (std::size_t k = name_end + 1; k < tokens.size() && k <= name_end + 4; ++k) {
        if (tokens[k].kind == TokenKind::Number) {
            std::optional<Stated> v = value_at(tokens, k);
            if (v && v->last + 1 < tokens.size() && is_length_word(tokens[v->last + 1])) return std::nullopt;
            return v;
        }
        if (!joins_name_and_value(tokens[k])) return std::nullopt;
    }
    return std::nullopt;
}

// A second coefficient written just after the first ("0.13 by day and 0.2
// at night", "k = 0.13 / 0.20"): a number below 1, before the sentence ends,
// that no length follows. Its text, or nothing.
std::optional<std::string> second_coefficient(const std::vector<Token>& tokens, const Stated& first) {
    // In "0.13 by day and 0.2" the second number is the fourth token after the first. A number of
    // 1 or more is passed over and the search goes on, while one with a length after it, as in
    // "0.13, R = 6371 km", ends it.
    constexpr std::size_t kReach = 6;
    for (std::size_t k = first.last + 1; k < tokens.size() && k <= first.last + kReach; ++k) {
        const Token& t = tokens[k];
        if (t.text == "." || t.text == ";") return std::nullopt;
        if (t.kind != TokenKind::Number) continue;
        if (k + 1 < tokens.size() && is_length_word(tokens[k + 1])) return std::nullopt;
        if (t.value >= 0.0 && t.value < 1.0) return t.text;
    }
    return std::nullopt;
}

// What the question says of the correction.
struct Said {
    std::optional<Stated> coefficient;  // a refraction coefficient
    std::optional<Stated> radius_factor;  // an effective Earth radius factor (K-factor, "4/3 Earth")
    std::optional<std::size_t> standard;  // "standard refraction" said, at this token
    std::optional<std::size_t> flat;      // "flat earth" said, at this token
};

// The order of the branches matters: "k factor" is tested before a bare "k", or its value would be
// taken for a coefficient. The first coefficient found is kept, while a later named radius factor
// replaces an earlier one, as do later "standard" and "flat" phrases.
Said read_said(const std::vector<Token>& tokens, const TokenMarks& used) {
    Said said;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        if (used[i]) continue;
        const Token& t = tokens[i];
        const bool next_is = i + 1 < tokens.size();
        if ((is_word(t, "standard") || is_word(t, "normal")) && next_is &&
            (is_word(tokens[i + 1], "refraction") || is_word(tokens[i + 1], "atmosphere"))) {
            said.standard = i;
        } else if (is_word(t, "flat") && next_is && is_word(tokens[i + 1], "earth")) {
            said.flat = i;
        } else if ((is_word(t, "k-factor") || (is_word(t, "k") && next_is && is_word(tokens[i + 1], "factor")) ||
                    (is_word(t, "effective") && next_is &&
                     (is_word(tokens[i + 1], "radius") || is_word(tokens[i + 1], "earth"))))) {
            // "k-factor" is one token and the other names are two, so the search starts from the
            // name's last token.
            if (std::optional<Stated> v = value_after(tokens, i + (is_word(t, "k-factor") ? 0 : 1))) {
                said.radius_factor = v;
            } else if (std::optional<Stated> w = value_after(tokens, i + 2)) {
                said.radius_factor = w;  // "effective Earth radius 4/3"
            }
        } else if (t.kind == TokenKind::Number && !said.radius_factor) {
            // "4/3 Earth", "4/3 earth radius"
            std::optional<Stated> v = value_at(tokens, i);
            // Only a fraction counts here: a plain number before "earth" is not taken for a radius
            // factor.
            if (v && v->last > v->first && v->last + 1 < tokens.size() && is_word(tokens[v->last + 1], "earth")) {
                said.radius_factor = v;
                i = v->last;
            }
        } else if ((is_word(t, "refraction") || is_word(t, "refractive")) && !said.coefficient) {
            if (std::optional<Stated> v = value_after(tokens, i)) said.coefficient = v;
        } else if (is_word(t, "k") && !said.coefficient) {
            if (std::optional<Stated> v = value_after(tokens, i)) said.coefficient = v;
        }
    }
    return said;
}

// Both ends are included. The bound comes from `s.used` alone, so `s.formula` must be at least as
// long.
void mark_used(ValueReaderState& s, std::size_t from, std::size_t to) {
    // a fraction's sign ("4/3") is no word of the question either
    for (std::size_t k = from; k <= to && k < s.used.size(); ++k) { s.formula[k] = true; s.used[k] = TokenUse::Convention; }
}

// The Earth radius said beside the coefficient, "(k = 0.13, R = 6371 km)",
// "Earth radius 6371 km": its value in metres and the tokens it covers.
struct SaidRadius {
    double metres = 0.0;
    std::size_t first = 0, last = 0;
    std::string text;
};

// A bare symbol counts only as a capital "R" followed by "=". The number must have "km" or "m"
// right after it, and a candidate that fails this is skipped while the search goes on.
std::optional<SaidRadius> said_radius(const std::vector<Token>& tokens, const TokenMarks& used) {
    for (std::size_t i = 0; i + 2 < tokens.size(); ++i) {
        if (used[i]) continue;
        std::size_t k = i + 1;
        if (is_word(tokens[i], "r") && tokens[i].text == "R" && tokens[k].text == "=") {
            ++k;
        } else if (is_word(tokens[i], "earth") && is_word(tokens[k], "radius")) {
            ++k;
            if (k < tokens.size() && (tokens[k].text == "=" || is_word(tokens[k], "of"))) ++k;
        } else {
            continue;
        }
        if (k + 1 >= tokens.size() || used[k] || used[k + 1] || tokens[k].kind != TokenKind::Number) continue;
        const double scale = is_word(tokens[k + 1], "km") ? 1000.0 : is_word(tokens[k + 1], "m") ? 1.0 : 0.0;
        if (scale == 0.0) continue;
        return SaidRadius{tokens[k].value * scale, i, k + 1, tokens[k].text + " " + tokens[k + 1].text};
    }
    return std::nullopt;
}

}  // namespace

void read_refraction_coefficient(ValueReaderState& s, const ReaderContext& c) {
    const std::optional<Correction> own = correction_of(c.procedure);
    if (!own) return;
    const Said said = read_said(c.tokens, s.used);
    const std::string own_k = number_text(own->k);
    const std::string what_it_computes =
        ", which this capability does not (its correction uses the refraction coefficient k = " + own_k + ", or none)";
    std::optional<double> k;
    if (said.radius_factor) {
        const Stated& f = *said.radius_factor;
        // An effective radius factor f stands for k = 1 - 1/f, so 4/3 gives 1 - 0.75 = 0.25, which
        // agrees only with a capability that states 0.25. A factor of zero or less gives NaN.
        k = f.value > 0.0 ? 1.0 - 1.0 / f.value : std::nan("");
        mark_used(s, f.first, f.last);
        // Written as a negated "less than" so that NaN, for which every such comparison is false,
        // ends in the doubt too.
        if (!(std::fabs(*k - own->k) < 1e-9)) {
            s.candidate.doubt.push_back("the question reads its values with an Earth radius " + f.text +
                                        " times the true one" + what_it_computes);
            return;
        }
    }
    if (said.coefficient) {
        const Stated& v = *said.coefficient;
        mark_used(s, v.first, v.last);
        // Asked before the value is compared: with "0.13 by day and 0.2 at night" the first number
        // may equal the capability's own, yet the question is still ambiguous.
        if (const std::optional<std::string> other = second_coefficient(c.tokens, v)) {
            s.candidate.doubt.push_back("the question gives the refraction coefficients " + v.text + " and " + *other +
                                        ", and which one is meant is not read");
            return;
        }
        if (!(std::fabs(v.value - own->k) < 1e-9)) {
            s.candidate.doubt.push_back("the question reads its values with a refraction coefficient of " + v.text +
                                        what_it_computes);
            return;
        }
        k = v.value;
    }
    // the Earth radius of the correction said as well: the capability's own
    // radius is read with it, another one is refused naming it
    if (k && own->radius) {
        if (const std::optional<SaidRadius> r = said_radius(c.tokens, s.used)) {
            // Half a metre allows for rounding only: 6378 km against 6371 km is 7000 m apart and
            // is doubted.
            if (std::fabs(r->metres - *own->radius) > 0.5) {
                s.candidate.doubt.push_back("the question reads its values with an Earth radius of " + r->text +
                                            ", which this capability does not (its correction uses R = " +
                                            number_text(*own->radius / 1000.0) + " km)");
                return;
            }
            mark_used(s, r->first, r->last);
        }
    }
    // With an agreeing coefficient said as well, the phrase is harmless and its two tokens are
    // marked further down.
    if (said.standard && !k) {
        s.candidate.doubt.push_back(
            "the question reads its values with standard refraction, whose coefficient differs from one field to the "
            "next (0.13, 1/7, 0.25 for a 4/3 Earth); this capability's correction uses k = " + own_k + ", said as such");
        return;
    }
    const std::string& symbol = own->input->symbol;
    if (k) {
        if (said.flat) {
            s.candidate.doubt.push_back("the question says both a flat earth and a refraction coefficient");
            return;
        }
        // A different text value already placed for this input is a conflict to report, not one to
        // overwrite.
        const auto filled = s.filled.find(symbol);
        if (filled != s.filled.end() && filled->second.kind() == InputValue::Kind::Text &&
            filled->second.as_text() != *own->with_refraction) {
            s.candidate.doubt.push_back("several values of " + symbol + " are written");
            return;
        }
        s.filled.insert_or_assign(symbol, InputValue::text(*own->with_refraction));
        if (said.standard) mark_used(s, *said.standard, *said.standard + 1);
        return;
    }
    // Fills the input only when nothing else has; otherwise the earlier value stays and the words
    // "flat earth" remain unmarked.
    if (said.flat && !s.filled.count(symbol)) {
        s.filled.insert_or_assign(symbol, InputValue::text(*own->none));
        mark_used(s, *said.flat, *said.flat + 1);
    }
}

}  // namespace qv
