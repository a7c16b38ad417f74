#include "qv-engine/src/ask/choosing/height_references.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>

#include "qv-engine/src/ask/notation/text_values.hpp"
#include "qv-engine/src/ask/placement/value_context.hpp"
#include "qv-engine/src/ask/reader/reader_base.hpp"

namespace qv {

namespace {

enum class HeightReference : unsigned char { Ellipsoid, Ground, Sea, Geoid, Thing };

std::string_view reference_name(HeightReference r) {
    switch (r) {
        case HeightReference::Ellipsoid: return "an ellipsoidal height";
        case HeightReference::Ground: return "a height above the ground";
        case HeightReference::Sea: return "a height above sea level";
        case HeightReference::Geoid: return "an orthometric height (above a geoid)";
        case HeightReference::Thing: return "a height above another thing";
    }
    return "";
}

// The reference an input's height measures from, by its meaning.
std::optional<HeightReference> input_reference(const ProcedureInput& in) {
    if (in.kind != "length") return std::nullopt;
    if (in.meaning.find("ellipsoidal height") != std::string::npos) return HeightReference::Ellipsoid;
    if (in.meaning.find("above the ground") != std::string::npos) return HeightReference::Ground;
    return std::nullopt;
}

std::optional<HeightReference> abbreviation(std::string_view w) {
    if (w == "agl") return HeightReference::Ground;
    if (w == "msl" || w == "amsl" || w == "asl") return HeightReference::Sea;
    return std::nullopt;
}

// The words that make a height orthometric: "orthometric", a geoid model or
// a vertical datum ("EGM2008", "NAVD88"), "normal height". The geoid's
// undulation that would make it ellipsoidal is never given with it.
std::optional<HeightReference> geoid_word(const std::vector<Token>& tokens, std::size_t k) {
    const std::string& w = tokens[k].lower;
    if (w == "orthometric") return HeightReference::Geoid;
    if (w.starts_with("egm") || w.starts_with("navd") || w == "ngvd29" || w == "dhhn2016" || w == "ahd") {
        return HeightReference::Geoid;
    }
    if (w == "normal" && k + 1 < tokens.size() && tokens[k + 1].lower == "height") return HeightReference::Geoid;
    return std::nullopt;
}

// "above (the) ground (level)", "above (the) terrain", "above (mean) sea
// level", "above the geoid", "above the ellipsoid", read from the word after
// "above". Any other noun after an article ("120 m above a roof", "above
// the dam's crest") is a thing whose own height the question may not give.
std::optional<HeightReference> above_what(const std::vector<Token>& tokens, std::size_t k) {
    bool article = false;
    if (k < tokens.size() && one_of(tokens[k].lower, {"the", "a", "an", "its", "their", "our", "my", "his", "her"})) {
        ++k;
        article = true;
    }
    if (k < tokens.size() && tokens[k].lower == "mean") ++k;
    if (k >= tokens.size()) return std::nullopt;
    const std::string& w = tokens[k].lower;
    if (w == "ground" || w == "terrain") return HeightReference::Ground;
    // "12 m above the sea" over a sea of its own profile is above its ground
    const bool level = k + 1 < tokens.size() && tokens[k + 1].lower == "level";
    if ((w == "sea" && level) || w == "geoid") return HeightReference::Sea;
    if (one_of(w, {"ellipsoid", "wgs84", "grs80", "sea", "surface", "horizon", "datum", "level", "mean", "msl"})) {
        return std::nullopt;
    }
    if (article && tokens[k].kind == TokenKind::Word && !parse_unit(tokens[k].text)) return HeightReference::Thing;
    return std::nullopt;
}

bool comment_marker(const Token& t) { return t.text == "#" || t.text == "//"; }

// A comment after a pasted value ("altitude = 42.0 m  # above sea level",
// "# height, MSL"): its words name the reference as prose after the unit
// would. It ends at the next number or assignment.
std::optional<HeightReference> comment_reference(const std::vector<Token>& tokens, std::size_t k) {
    for (std::size_t end = std::min(tokens.size(), k + 8); k < end; ++k) {
        if (tokens[k].kind == TokenKind::Number || tokens[k].text == "=" || comment_marker(tokens[k])) break;
        if (tokens[k].kind != TokenKind::Word) continue;
        if (std::optional<HeightReference> r = abbreviation(tokens[k].lower)) return r;
        if (std::optional<HeightReference> r = geoid_word(tokens, k)) return r;
        if (tokens[k].lower == "above") {
            if (std::optional<HeightReference> r = above_what(tokens, k + 1)) return r;
        }
    }
    return std::nullopt;
}

// The reference written right after a height's unit ("3000 m AGL", "420 m
// above sea level"), in a comment after it, or right before its number
// ("altitude AMSL 420 m", "height above ground: 150 m").
std::optional<HeightReference> stated_reference(const std::vector<Token>& tokens, std::size_t number,
                                                std::size_t after) {
    if (after < tokens.size() && comment_marker(tokens[after])) {
        if (std::optional<HeightReference> r = comment_reference(tokens, after + 1)) return r;
    } else if (after < tokens.size()) {
        if (std::optional<HeightReference> r = abbreviation(tokens[after].lower)) return r;
        // "1.87 m below the base" measures from the base as "above" does
        if (tokens[after].lower == "above" || tokens[after].lower == "below") return above_what(tokens, after + 1);
        // "1500 m orthometric", "1500 m (EGM2008)"
        const std::size_t model = tokens[after].text == "(" ? after + 1 : after;
        if (model < tokens.size() && tokens[model].kind == TokenKind::Word) {
            if (std::optional<HeightReference> r = geoid_word(tokens, model)) return r;
        }
    }
    for (std::size_t k = number, words = 0; k > 0 && words < 5; --k, ++words) {
        const Token& t = tokens[k - 1];
        if (t.text == "=" || t.text == ":") continue;
        if (t.kind != TokenKind::Word) break;
        if (std::optional<HeightReference> r = abbreviation(t.lower)) return r;
        if (std::optional<HeightReference> r = geoid_word(tokens, k - 1)) return r;
        if (t.lower == "above") return above_what(tokens, k);
    }
    return std::nullopt;
}

// "the top of a 120 m tower", "a pylon (250 m high)", "a mast 45 m tall":
// the noun of the thing a length measures, no word of the input's own
// label. Its height stands on its foot; where that foot lies the question
// need not say.
std::optional<std::size_t> thing_measured(const std::vector<Token>& tokens, std::size_t number, std::size_t after,
                                          const WordSet& own) {
    auto is_noun = [&](std::size_t k) {
        if (k >= tokens.size() || tokens[k].kind != TokenKind::Word || tokens[k].text.size() < 2) return false;
        const std::string w = normalize_word(tokens[k].lower);
        return !is_stop_word(tokens[k].lower) && !own.count(w) && !parse_unit(tokens[k].text) &&
               !abbreviation(tokens[k].lower) && !geoid_word(tokens, k) &&
               !one_of(tokens[k].lower, {"above", "below", "up", "down", "over", "under", "high", "tall", "ellipsoidal",
                                         "ellipsoid", "wgs84", "grs80", "hae", "elevation", "altitude", "height",
                                         "asl", "amsl"});
    };
    if (after < tokens.size() && one_of(tokens[after].lower, {"high", "tall"})) {
        std::size_t k = number;
        if (k > 0 && tokens[k - 1].text == "(") --k;
        return k > 0 && is_noun(k - 1) ? std::optional<std::size_t>(k - 1) : std::nullopt;
    }
    // "mast height 12 m", "tower height: 45 m": the noun before "height"
    std::size_t label = number;
    while (label > 0 && (tokens[label - 1].text == ":" || tokens[label - 1].text == "=")) --label;
    if (label > 1 && tokens[label - 1].lower == "height" && is_noun(label - 2)) return label - 2;
    // the size before its noun after an article ("a 120 m tower"); after a
    // comma the word may be a verb ("a dish at ..., 10 m points at ...")
    const bool attributive = number > 0 && one_of(tokens[number - 1].lower, {"a", "an", "the", "its", "this", "that", "my",
                                                                           "our", "their", "his", "her", "your"});
    return attributive && is_noun(after) && tokens[after].space_before ? std::optional<std::size_t>(after) : std::nullopt;
}

// "ECEF of the top of a 120 m tower at ...": the thing's own height placed
// in an input that measures from the ellipsoid. The ground under it is not
// given, so the height of its top is unknown.
std::optional<std::string> thing_height_placed(const ValueReaderState& s, const ReaderContext& c, std::size_t k,
                                               const UnitReading& unit) {
    const std::vector<Token>& tokens = c.tokens;
    for (const ProcedureInput& in : c.procedure.inputs) {
        if (input_reference(in) != HeightReference::Ellipsoid) continue;
        const auto filled = std::find_if(s.candidate.inputs.begin(), s.candidate.inputs.end(),
                                         [&](const NamedInput& n) { return n.name == in.symbol; });
        if (filled == s.candidate.inputs.end()) continue;
        const std::optional<double> placed = placed_number(filled->value);
        if (!placed || std::fabs(*placed) != std::fabs(tokens[k].value)) continue;
        const std::optional<std::size_t> thing = thing_measured(tokens, k, k + 1 + unit.token_count, input_words(in));
        if (!thing) continue;
        return tokens[k].text + " " + unit.unit_text + " is the height of the " + tokens[*thing].text + ", and " +
               in.symbol + " is " + std::string(reference_name(HeightReference::Ellipsoid)) +
               ": the question gives nothing that ties one to the other";
    }
    return std::nullopt;
}

}  // namespace

void check_height_references(ValueReaderState& s, const ReaderContext& c) {
    const std::vector<Token>& tokens = c.tokens;
    for (std::size_t k = 0; k < tokens.size(); ++k) {
        if (tokens[k].kind != TokenKind::Number) continue;
        std::optional<UnitReading> unit = read_unit_tokens(tokens, k);
        // "altitude = 42.0  # above sea level, m": the unit may sit in the comment
        if (!unit && k + 1 < tokens.size() && comment_marker(tokens[k + 1])) unit = UnitReading{};
        if (!unit) continue;
        const std::optional<HeightReference> said = stated_reference(tokens, k, k + 1 + unit->token_count);
        if (!said) {
            if (std::optional<std::string> doubt = thing_height_placed(s, c, k, *unit)) {
                s.candidate.doubt.push_back(std::move(*doubt));
                return;
            }
            continue;
        }
        for (const ProcedureInput& in : c.procedure.inputs) {
            const std::optional<HeightReference> meant = input_reference(in);
            if (!meant || *meant == *said) continue;
            // a height above a roof or a canopy is a height above the surface
            // a camera or an eye looks over
            if (*said == HeightReference::Thing && *meant == HeightReference::Ground) continue;
            const auto filled = std::find_if(s.candidate.inputs.begin(), s.candidate.inputs.end(),
                                             [&](const NamedInput& n) { return n.name == in.symbol; });
            if (filled == s.candidate.inputs.end()) continue;
            const std::optional<double> placed = placed_number(filled->value);
            if (!placed || std::fabs(*placed) != std::fabs(tokens[k].value)) continue;
            const std::string written = unit->unit_text.empty() ? tokens[k].text : tokens[k].text + " " + unit->unit_text;
            std::string said_name(reference_name(*said));
            // name the thing: "a height above the roof"
            for (std::size_t a = k + 1 + unit->token_count; *said == HeightReference::Thing && a + 2 < tokens.size(); ++a) {
                if (tokens[a].lower != "above" && tokens[a].lower != "below") continue;
                said_name = "a height " + tokens[a].lower + " the " + tokens[a + 2].text;
                break;
            }
            s.candidate.doubt.push_back(written + " is " + said_name + ", and " + in.symbol +
                                        " is " + std::string(reference_name(*meant)) +
                                        ": the question gives nothing that ties one to the other");
            return;
        }
    }
}

}  // namespace qv
