/*
 * Finds the number behind an elevation-angle input, gathers the words around it and adds a doubt
 * when they name the angle without telling its side. It reads the inputs already collected in the
 * candidate and the use marked on each token, so it has to run after values are placed. The inputs
 * themselves stay as they are; only the list of doubts grows.
 */
#include "qv-engine/src/ask/choosing/angle_labels.hpp"

#include <algorithm>
#include <string>

#include "qv-engine/src/ask/placement/value_context.hpp"
#include "qv-engine/src/ask/reader/reader_base.hpp"
#include "qv-engine/src/ask/reader/reader_words.hpp"

namespace qv {

namespace {

// The most words weighed on each side of the value.
constexpr std::size_t kNameWords = 4;

// Words that say an angle is measured up from the horizon.
bool says_horizon_side(std::string_view w) {
    return one_of(w, {"elevation", "elev", "altitude", "alt", "above", "horizon", "height", "elevated"});
}

// A number or any symbol ends a name too, so words belonging to a neighbouring value are not
// borrowed.
bool ends_name(const Token& t) {
    return t.kind != TokenKind::Word || t.text == "," || t.text == ";" || t.text == ":" || t.text == "(";
}

// The position of the number that gave the input's value, placed by a rule.
std::optional<std::size_t> placed_at(const ValueReaderState& s, const ReaderContext& c, const NamedInput& named) {
    // The token is found by exact equality with the stored value, the first match winning. A value
    // that was changed on its way into the input matches no token, and the caller then raises no
    // doubt.
    double v = 0.0;
    switch (named.value.kind()) {
    case InputValue::Kind::Float: v = named.value.as_float(); break;
    case InputValue::Kind::Integer: v = static_cast<double>(named.value.as_integer()); break;
    default: return std::nullopt;
    }
    for (std::size_t k = 0; k < c.tokens.size() && k < s.used.size(); ++k) {
        if (c.tokens[k].kind == TokenKind::Number && s.used[k].use == TokenUse::Input && c.tokens[k].value == v) return k;
    }
    return std::nullopt;
}

}  // namespace

void check_angle_labels(ValueReaderState& s, const ReaderContext& c) {
    for (const ProcedureInput& in : c.procedure.inputs) {
        // an angle of elevation itself ("sun elevation angle"), not a
        // latitude or a height that other words of the input mention
        const WordSet words = input_words(in);
        WordSet meaning;
        insert_content_words(meaning, in.meaning);
        // An input whose own words mention the zenith is passed over, since the doubt's text
        // presumes an angle counted from the horizon.
        if (words.count("zenith") || !(meaning.count("elevation") || meaning.count("altitude"))) continue;
        if (!meaning.count("angle") && !meaning.count("sun")) continue;
        if (meaning.count("latitude") || meaning.count("longitude")) continue;
        const auto named = std::find_if(s.candidate.inputs.begin(), s.candidate.inputs.end(),
                                        [&](const NamedInput& n) { return n.name == in.symbol; });
        if (named == s.candidate.inputs.end()) continue;
        const std::optional<std::size_t> at = placed_at(s, c, *named);
        if (!at || s.pasted[*at]) continue;
        const std::vector<Token>& t = c.tokens;
        std::vector<std::size_t> name;
        std::size_t k = *at;
        while (k > 0 && (t[k - 1].text == "=" || one_of(t[k - 1].lower, {"of", "is", "was", "at"}))) --k;
        for (; k > 0 && name.size() < kNameWords && !ends_name(t[k - 1]); --k) name.push_back(k - 1);
        std::size_t after = *at + 1;
        // One symbol after the number is stepped over, so in "58.3 (above the horizon)" the
        // bracket does not hide the words; a comma or semicolon is kept and ends the name at once.
        if (after < t.size() && t[after].kind == TokenKind::Symbol && t[after].text != "," && t[after].text != ";") ++after;
        for (std::size_t n = 0; after < t.size() && n < kNameWords && !ends_name(t[after]); ++after, ++n) name.push_back(after);
        bool said = false, named_other = false;
        std::string written;
        for (std::size_t w : name) {
            // "sun_elevation", "sun-altitude": the pieces of a written name
            std::string lower = t[w].lower;
            std::replace(lower.begin(), lower.end(), '_', '-');
            for (const std::string& piece : split_text(lower, '-')) {
                const std::string n = normalize_word(piece);
                if (n.empty()) continue;
                if (says_horizon_side(n)) said = true;
                if (!is_stop_word(n) && !one_of(n, {"deg", "degree", "degrees"})) named_other = true;
            }
        }
        // A value with no words around it, or only stop words and degree words, passes: the doubt
        // is for a name that leaves the side open.
        if (said || !named_other) continue;
        // Positions before the value were gathered backwards: for "sun angle 58.3" they are 1, 0,
        // and sorting restores "sun angle" for the quotation.
        std::sort(name.begin(), name.end());
        for (std::size_t w : name) written += (written.empty() ? "" : " ") + t[w].text;
        s.candidate.doubt.push_back("'" + written + "' does not say whether " + t[*at].text +
                                    " is above the horizon or from the zenith; " + in.symbol +
                                    " is the angle above the horizon");
        return;
    }
}

}  // namespace qv
