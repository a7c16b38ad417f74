#include "qv-engine/src/ask/choosing/sizes_of_things.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>

#include "qv-engine/src/ask/choosing/word_checks.hpp"
#include "qv-engine/src/ask/notation/text_values.hpp"
#include "qv-engine/src/ask/placement/claimed_results.hpp"
#include "qv-engine/src/ask/placement/value_context.hpp"
#include "qv-engine/src/ask/reader/reader_base.hpp"
#include "qv-engine/src/ask/reader/reader_words.hpp"

namespace qv {

namespace {

// Verbs that say how far their subject extends ("covers 90 m", "spans 2
// km"). "measures" is not one: "the path measures 4.3 cm" on a map is the
// distance measured.
bool is_extent_verb(std::string_view w) {
    return one_of(w, {"covers", "cover", "covered", "covering", "spans", "span", "spanned", "spanning", "extends",
                      "extend", "extending", "stretches", "stretching"});
}

// "the window covers (about) 90 m", "the DEM tile is 10 km wide": the noun
// whose extent the length at k gives, by a verb of extent, or by "is" with
// a word of breadth after the length ("long" says a length along the
// ground, which a distance input takes: "a river that is 12 km long").
struct Measured {
    std::size_t noun = 0;
    bool by_verb = false;  // a verb of extent, not "is ... across"
    bool bare = false;     // "the orthophoto is 5 m": "is" and the size alone, closing its clause
    bool upright = false;  // "the pond is 2 m deep", "the mast is 40 m tall": the thing's own height or depth
};

// "the pond at 55.9533, -3.1883 is", "the mast (47.1 N, 8.5 E) is": the
// position of the noun before a place written in numbers that ends just
// before `verb`, or none.
std::optional<std::size_t> before_its_place(const std::vector<Token>& t, std::size_t verb) {
    std::size_t i = verb;
    bool numbers = false;
    while (i > 0 && (t[i - 1].kind == TokenKind::Number || one_of(t[i - 1].text, {",", "\u00b0", "(", ")", "/", "N", "S", "E", "W"}))) {
        numbers = numbers || t[i - 1].kind == TokenKind::Number;
        --i;
    }
    if (!numbers || i == 0) return std::nullopt;
    if (one_of(t[i - 1].lower, {"at", "near", "on", "in"})) --i;
    if (i == 0 || t[i - 1].kind != TokenKind::Word) return std::nullopt;
    return i - 1;
}

std::optional<Measured> subject_measured(const std::vector<Token>& t, std::size_t k, std::size_t after) {
    std::size_t j = k;
    while (j > 0 && one_of(t[j - 1].lower, {"about", "around", "roughly", "approximately", "some", "nearly", "over",
                                            "across", "almost", "exactly", "just"})) {
        --j;
    }
    if (j < 2) return std::nullopt;
    const std::string& verb = t[j - 1].lower;
    const bool extent_after = extent_words_at(t, after) > 0 && t[after].lower != "long";
    // a height or depth of the thing from its own foot or surface, which no
    // height above the ellipsoid is unless the height of that foot is added
    const bool upright = after < t.size() && one_of(t[after].lower, {"deep", "tall", "high", "thick"});
    const bool extent = is_extent_verb(verb);
    const bool being = one_of(verb, {"is", "are", "was", "were"});
    const bool closes = after >= t.size() || is_sentence_mark(t[after]) || t[after].text == "," ||
                        one_of(t[after].lower, {"and", "but"});
    if (!extent && !(being && (extent_after || closes || upright))) return std::nullopt;
    std::size_t at = j - 2;
    // "the pond at 55.95, -3.19 is 2 m deep": the thing before where it is
    if (const std::optional<std::size_t> placed = before_its_place(t, j - 1)) at = *placed;
    const Token& noun = t[at];
    if (noun.kind != TokenKind::Word || is_stop_word(noun.lower) || noun.text.size() < 2) return std::nullopt;
    return Measured{at, extent, !extent && !extent_after && !upright, upright && !extent};
}

// A noun that is no word of this capability (its inputs, name, keywords or
// index) names a thing the question brings beside it ("the orthophoto",
// "the study area"); one counted off ("each square") is one of many alike,
// as cells are.
bool names_foreign_thing(const ReaderContext& c, std::size_t noun_at, const std::string& noun) {
    const std::vector<Token>& t = c.tokens;
    if (noun_at > 0 && one_of(t[noun_at - 1].lower, {"each", "every", "one", "a", "per"})) return false;
    // the subject of its own clause ("the study area is ..."), not the end
    // of another's ("the distance between two stones is ...")
    std::size_t det = noun_at;
    while (det > 0 && noun_at - det < 3 && !one_of(t[det - 1].lower, {"the", "my", "our", "its", "this", "that"})) {
        if (t[det - 1].kind != TokenKind::Word || is_stop_word(t[det - 1].lower)) return false;
        --det;
    }
    if (det == 0 || !one_of(t[det - 1].lower, {"the", "my", "our", "its", "this", "that"})) return false;
    if (det >= 2 && one_of(t[det - 2].lower, {"of", "from", "to", "between", "in", "on", "at", "for", "with", "by",
                                              "and", "across", "along", "near", "over"})) {
        return false;
    }
    if (std::any_of(c.procedure.inputs.begin(), c.procedure.inputs.end(),
                    [&](const ProcedureInput& in) { return input_words(in).count(noun) > 0; })) {
        return false;
    }
    WordSet own;
    insert_content_words(own, c.procedure.name);
    for (const std::string& k : c.procedure.keywords) insert_content_words(own, k);
    if (own.count(noun)) return false;
    const std::size_t position = capability_position(c.index, c.procedure.key);
    return position >= c.index.capabilities.size() || !capability_has_word(c.index, position, noun);
}

// "a 5 m resolution... no wait, the orthophoto is 5 m": an earlier equal
// value read as an input, and the person's correction between the two, which
// gives the value to the other thing.
bool corrected_to(const ValueReaderState& s, const std::vector<Token>& t, std::size_t k) {
    bool corrected = false;
    for (std::size_t j = k; j-- > 0;) {
        if (t[j].kind == TokenKind::Word && one_of(t[j].lower, {"wait", "sorry", "actually", "correction", "scratch"})) {
            corrected = true;
        }
        if (t[j].kind == TokenKind::Number && s.used[j].use == TokenUse::Input && t[j].value == t[k].value) return corrected;
    }
    return false;
}

}  // namespace

void check_sizes_of_things(ValueReaderState& s, const ReaderContext& c) {
    const std::vector<Token>& t = c.tokens;
    // a value said of the answer is compared with it, never an input of a
    // capability asked for another result ("says the answer is 1 km. How
    // far on the ground is 4 cm?" gives no scale)
    for (std::size_t k = 0; k < t.size(); ++k) {
        if (t[k].kind != TokenKind::Number || s.used[k].use != TokenUse::Input || !claims_the_answer(t, k)) continue;
        s.candidate.doubt.push_back(t[k].text + " is a value someone gives for the answer, not one the question " +
                                    "gives to compute it from");
        return;
    }
    for (std::size_t k = 0; k < t.size(); ++k) {
        if (t[k].kind != TokenKind::Number) continue;
        const std::optional<UnitReading> read_unit = read_unit_tokens(t, k);
        // "10 units wide": a size in the question's own units
        const bool own_units = !read_unit && k + 1 < t.size() && one_of(t[k + 1].lower, {"units", "unit"});
        if (!own_units && (!read_unit || is_dimensionless(read_unit->parsed.dim))) continue;
        const std::string unit_text = own_units ? t[k + 1].text : read_unit->unit_text;
        const std::optional<Measured> measured = subject_measured(t, k, k + 1 + (own_units ? 1 : read_unit->token_count));
        if (!measured) continue;
        const std::string noun = normalize_word(t[measured->noun].lower);
        const bool foreign = names_foreign_thing(c, measured->noun, noun);
        // a size said of another thing is no value of an input, whichever
        // number the input took ("5 m resolution ... no wait, the orthophoto is 5 m")
        if (s.used[k].use != TokenUse::Input && (!foreign || !corrected_to(s, t, k))) continue;
        if (measured->bare && !foreign) continue;
        // "each square is 25 m across" may name a cell by another word: "is
        // ... across" tells of another thing only where it is the thing of
        // another input ("the window is 90 m across" beside the window's values)
        const bool of_other_input = std::any_of(c.procedure.inputs.begin(), c.procedure.inputs.end(),
                                                [&](const ProcedureInput& in) {
                                                    return !kind_dimension(c.pack, in.kind) && input_words(in).count(noun);
                                                });
        if (!measured->by_verb && !of_other_input && !foreign && !measured->upright) continue;
        for (const NamedInput& named : s.candidate.inputs) {
            const ProcedureInput* in = input_with_symbol(c.procedure, named.name);
            const std::optional<double> placed = placed_number(named.value);
            if (!in || !placed || std::fabs(*placed) != std::fabs(t[k].value)) continue;
            const Dimension* d = kind_dimension(c.pack, in->kind);
            if (!own_units && (!d || !dimension_eq(*d, read_unit->parsed.dim))) continue;
            // "the cells cover 30 m": the input's own noun
            if (input_words(*in).count(noun)) continue;
            // "my mast is 40 ft": a thing's height may be the very height
            // asked (where the eye or antenna stands on it), and "the trail is
            // 5.8 cm" on a map the distance measured
            if (measured->bare && (input_words(*in).count("height") || input_words(*in).count("distance"))) continue;
            // a thing's own height is a height above its ground ("the target
            // is 11 m tall"), never one above the ellipsoid
            if (measured->upright && in->meaning.find("ellipsoid") == std::string::npos) continue;
            const std::size_t said_end = k + 1 + (own_units ? 1 : read_unit->token_count);
            const std::string size_said = measured->upright ? " " + t[said_end].text : std::string();
            // "2 m deep" as written, not the signed height it reads as
            const std::string number = measured->upright && t[k].text.starts_with("-") ? t[k].text.substr(1) : t[k].text;
            s.candidate.doubt.push_back(number + " " + unit_text + size_said + " is the size of the " + t[measured->noun].text +
                                        ", and " + in->symbol + " is the " + in->meaning +
                                        ": the question gives nothing that ties one to the other");
            return;
        }
    }
}

}  // namespace qv
