// A leftover quantity that measures a thing besides the inputs, or states a
// requirement, a limit or where a place lies: no value an input takes.
#include "qv-engine/src/ask/placement/leftover_checks.hpp"

#include <algorithm>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <unordered_map>

#include "qv-engine/src/ask/notation/field_names.hpp"
#include "qv-engine/src/ask/placement/claimed_results.hpp"
#include "qv-engine/src/ask/placement/coordinate_units.hpp"
#include "qv-engine/src/ask/placement/own_names.hpp"
#include "qv-engine/src/ask/placement/second_values.hpp"
#include "qv-engine/src/ask/placement/stated_rates.hpp"
#include "qv-engine/src/ask/placement/thing_sizes.hpp"
#include "qv-engine/src/ask/placement/value_context.hpp"
#include "qv-engine/src/ask/reader/input_kinds.hpp"
#include "qv-engine/src/coerce/coerce.hpp"
#include "qv-engine/src/units/units.hpp"

namespace qv {

// Words that may follow a quantity and say where or how far a thing lies or
// extends ("58 m above", "1.35 km away", "30 m long", "5 km north"): no
// noun the quantity measures.
bool says_where_or_how(std::string_view w) {
    return one_of(w, {"above", "below", "beneath", "under", "over", "up", "down", "away", "apart", "along", "across",
                      "ahead", "behind", "off", "out", "back", "long", "wide", "deep", "high", "tall", "thick", "across",
                      "north", "south", "east", "west", "northeast", "northwest", "southeast", "southwest", "left",
                      "right", "further", "farther", "more", "less", "per", "each", "ellipsoidal", "orthometric"});
}

namespace {

// An optional input left at its default of 0 because the question says it
// has none: "no false easting or northing" for the false northing. A word
// of its own, no other input's, among the few after "no" or "without" names it.
bool said_to_be_none(const ReaderContext& c, const ProcedureInput& in) {
    if (in.required || in.meaning.find("default 0") == std::string::npos) return false;
    // only the words that tell it from the other inputs: "false" is the
    // false easting's and the false northing's both
    WordSet own = own_label_words(in);
    own.erase("default");
    for (const ProcedureInput& other : c.procedure.inputs) {
        if (&other == &in) continue;
        for (const std::string& w : own_label_words(other)) own.erase(w);
    }
    const std::vector<Token>& tokens = c.tokens;
    for (std::size_t k = 0; k < tokens.size(); ++k) {
        if (tokens[k].lower != "no" && tokens[k].lower != "without") continue;
        for (std::size_t j = k + 1; j < tokens.size() && j <= k + 5; ++j) {
            if (tokens[j].kind != TokenKind::Word) break;
            if (own.count(normalize_word(tokens[j].lower))) return true;
        }
    }
    return false;
}

// "a 30 m window", "the 2 m DEM", "24 m LOA", "2 m composites": a quantity
// written before the noun of the thing it measures, one no input or result
// of the capability is about, while every input of its kind holds a value
// already. It tells of that thing; no input could take it. A list of
// values ("2, 4, 6 m lags"), a noun the capability uses ("10 m cells"), a
// word of where or how far ("30 m above") and an open input of its kind
// leave it to compete as before.
bool names_other_thing(const ValueReaderState& s, const ReaderContext& c, std::size_t position, const UnitReading& unit,
                       std::size_t noun);

// An input that holds a height ("ellipsoidal height", "height above the
// ground", "altitude") of the quantity's kind.
bool takes_a_height(const ReaderContext& c, const Dimension& dim) {
    return std::any_of(c.procedure.inputs.begin(), c.procedure.inputs.end(), [&](const ProcedureInput& in) {
        const Dimension* d = kind_dimension(c.pack, in.kind);
        if (!d || !dimension_eq(*d, dim)) return false;
        const WordSet words = input_words(in);
        return words.count("height") || words.count("altitude") || words.count("elevation");
    });
}

// Whether the size at `position` lies along the ground: a side of a size
// of two or three sides ("the 60 x 40 m paddock") or an extent said with
// its word ("78 m long", "60 m across"). A lone size ("a 120 m tower",
// "a 30-m mast") may be how high its thing stands.
bool lies_along_the_ground(const std::vector<Token>& tokens, std::size_t position, std::size_t width) {
    if (side_of_size(tokens, position)) return true;
    const std::size_t word = position + 1 + width;
    return extent_words_at(tokens, word) > 0;
}

// Whether the thing the size at `position` measures stands where a point
// of the question is: "the top of a 120 m tower", "on the platform of a
// 12 m mast", "mounted on a 30 m mast", "a 30 m mast whose foot is at ...",
// "a 12 m mast; its foot is at ...", "an 80 m building at 40.7 N". A "2 m
// simplex path" or a "62 km ride" is placed nowhere.
bool stands_at_a_point(const std::vector<Token>& tokens, std::size_t position) {
    for (std::size_t k = position, back = 0; k > 0 && back < 4; --k, ++back) {
        const Token& t = tokens[k - 1];
        if (t.lower == "of" && k >= 2 && one_of(tokens[k - 2].lower, {"top", "roof", "foot", "base", "summit", "tip"})) {
            return true;
        }
        // a part of the thing one is on or at, whatever its name ("on the
        // gallery of a 40 m tower")
        if (t.lower == "of" && k >= 4 && tokens[k - 2].kind == TokenKind::Word &&
            one_of(tokens[k - 3].lower, {"the", "its", "a"}) && one_of(tokens[k - 4].lower, {"on", "at", "atop", "upon", "from"})) {
            return true;
        }
        if (one_of(t.lower, {"on", "atop", "upon"})) return true;
        if (t.kind != TokenKind::Word) break;
    }
    for (std::size_t k = position + 1, words = 0; k < tokens.size() && words <= 8; ++k, ++words) {
        const Token& t = tokens[k];
        if (t.kind == TokenKind::Symbol && one_of(t.text, {".", ";", "?", "!", ":", ","})) {
            // the next clause goes on about the same thing ("; its foot is at")
            if (t.text != "?" && t.text != "!" && k + 1 < tokens.size() && one_of(tokens[k + 1].lower, {"its", "whose", "it"})) {
                continue;
            }
            if (t.text == ",") continue;
            break;
        }
        if (one_of(t.lower, {"at", "on", "whose", "standing", "stands", "stood", "located", "sited", "situated", "erected",
                             "built", "placed", "mounted"})) {
            return true;
        }
    }
    return false;
}

}  // namespace

bool measures_other_thing(const ValueReaderState& s, const ReaderContext& c, std::size_t position, const UnitReading& unit,
                          std::size_t noun) {
    if (!names_other_thing(s, c, position, unit, noun)) return false;
    // a thing's size may be its height: where the thing stands at a point
    // and the capability takes a height, filled or open, the size is the
    // input it needs, or added to another ("a 120 m tower on ground 2 m
    // above the ellipsoid"), never aside
    if (!lies_along_the_ground(c.tokens, position, unit.token_count) && takes_a_height(c, unit.parsed.dim) &&
        stands_at_a_point(c.tokens, position)) {
        return false;
    }
    // an input the question says has none ("no false easting") is as held
    return std::none_of(c.procedure.inputs.begin(), c.procedure.inputs.end(), [&](const ProcedureInput& in) {
        const Dimension* d = kind_dimension(c.pack, in.kind);
        return !s.filled.count(in.symbol) && !said_to_be_none(c, in) &&
               ((d && dimension_eq(*d, unit.parsed.dim)) || states_in_coordinate_units(in, unit.parsed.dim) ||
                takes_degrees(c.pack, in, unit.parsed.dim) || plain_limit_takes(s, c, in, unit.parsed.dim));
    });
}

namespace {

// Whether the few words after the noun at `noun` that say where its thing
// lies ("line on the map", "line on this sheet") hold one of `words`.
bool placed_by_input_words(const std::vector<Token>& tokens, std::size_t noun, const WordSet& words) {
    constexpr std::size_t kReach = 4;
    if (noun + 1 >= tokens.size() || !one_of(tokens[noun + 1].lower, {"on", "in"})) return false;
    for (std::size_t k = noun + 2; k < tokens.size() && k <= noun + 1 + kReach; ++k) {
        if (tokens[k].kind != TokenKind::Word) return false;
        if (is_stop_word(tokens[k].lower)) continue;
        return words.count(normalize_word(tokens[k].lower)) != 0;
    }
    return false;
}

// The words of "a 30 m window" apart from what the inputs hold: the noun
// after the quantity is no word of an input or result of its kind, nor of
// where or how far, and the quantity is no value of a run.
bool names_other_thing(const ValueReaderState& s, const ReaderContext& c, std::size_t position, const UnitReading& unit,
                       std::size_t noun) {
    const std::vector<Token>& tokens = c.tokens;
    if (noun >= tokens.size() || tokens[noun].kind != TokenKind::Word || !tokens[noun].space_before) return false;
    if ((noun < s.used.size() && s.used[noun]) || s.pasted[noun] || s.formula[noun]) return false;
    const std::string w = normalize_word(without_apostrophes(tokens[noun].lower));
    if (utf8_length(w) < 2 || is_stop_word(w) || says_where_or_how(w) || read_unit_tokens(tokens, noun)) {
        return false;
    }
    // a quantity the capability's name fixes ("(1 m)") is the answer's own:
    // "at 10 m precision" asks for another answer
    if (name_states_quantity(c.procedure, unit.parsed.dim)) return false;
    // a noun of an input or a result of the quantity's kind is that value's own
    for (const ProcedureInput& in : c.procedure.inputs) {
        const Dimension* d = kind_dimension(c.pack, in.kind);
        const bool of_kind = (d && dimension_eq(*d, unit.parsed.dim)) || states_in_coordinate_units(in, unit.parsed.dim) ||
                             plain_limit_takes(s, c, in, unit.parsed.dim);
        if (of_kind && input_words(in).count(w)) return false;
        // "a 3 cm line on the map": the words that place the thing say it is
        // what the input measures ("distance measured on the map")
        if (of_kind && placed_by_input_words(tokens, noun, input_words(in))) return false;
        // a plain input in the data's own unit ("distance threshold (coordinate
        // units)") is what the capability's name measures: "a 4 m band" of
        // distance-band weights is its threshold
        const bool plain_of_kind = !d && (states_in_coordinate_units(in, unit.parsed.dim) ||
                                          plain_limit_takes(s, c, in, unit.parsed.dim));
        if (plain_of_kind) {
            WordSet named;
            insert_content_words(named, c.procedure.name);
            if (named.count(w)) return false;
        }
    }
    for (const ProcedureOutput& out : c.procedure.outputs) {
        const Dimension* d = kind_dimension(c.pack, out.kind);
        WordSet words;
        insert_content_words(words, reader_text(out));
        if (d && dimension_eq(*d, unit.parsed.dim) && words.count(w)) return false;
    }
    // one of a run of values
    const std::size_t before = position;
    if (before > 0) {
        const Token& t = tokens[before - 1];
        const bool joined = t.text == "," || t.lower == "and" || t.lower == "to" || t.text == "-" || t.lower == "or";
        if (t.kind == TokenKind::Number || (joined && before > 1 && tokens[before - 2].kind == TokenKind::Number)) return false;
    }
    return true;
}

}  // namespace

bool lies_from_a_feature(const std::vector<Token>& tokens, std::size_t position) {
    constexpr std::size_t kReach = 3;  // the number, its unit, the word of where
    for (std::size_t k = position + 1; k < tokens.size() && k <= position + kReach; ++k) {
        if (tokens[k].kind == TokenKind::Number || is_sentence_mark(tokens[k])) return false;
        if (!one_of(tokens[k].lower, {"below", "beneath", "under", "above", "behind", "beside"})) continue;
        if (k + 2 >= tokens.size() || tokens[k + 1].lower != "the" || tokens[k + 2].kind != TokenKind::Word) return false;
        // a surface heights are measured from makes the length a height
        for (std::size_t w = k + 2; w < tokens.size() && w <= k + 4 && tokens[w].kind == TokenKind::Word; ++w) {
            if (one_of(tokens[w].lower, {"ground", "surface", "sea", "level", "geoid", "ellipsoid", "datum", "terrain",
                                         "msl", "water", "earth", "horizon", "station", "instrument", "origin",
                                         "antenna", "observer", "benchmark", "point", "reference"})) {
                return false;
            }
        }
        return true;
    }
    return false;
}

std::optional<std::string> stated_requirement(const std::vector<Token>& tokens, std::size_t position, const Procedure& p) {
    constexpr std::size_t kReach = 5;
    std::string word, kind;
    for (std::size_t k = position + 1; k < tokens.size() && k <= position + kReach && word.empty(); ++k) {
        if (tokens[k].kind == TokenKind::Number || is_sentence_mark(tokens[k])) break;
        if (tokens[k].lower == "or" && k + 1 < tokens.size() &&
            one_of(tokens[k + 1].lower, {"better", "finer", "less", "lower", "smaller", "below", "under"})) {
            word = tokens[k + 1].lower, kind = "target";
        }
    }
    for (std::size_t k = position, seen = 0; k > 0 && seen < 3 && word.empty(); --k, ++seen) {
        const Token& w = tokens[k - 1];
        if (w.kind == TokenKind::Number || is_sentence_mark(w)) break;
        if (one_of(w.lower, {"ceiling", "limit", "maximum", "max", "cap"})) word = w.lower, kind = "limit";
        if (one_of(w.lower, {"target", "wants", "want", "requires", "required", "requirement"})) {
            word = w.lower, kind = "target";
        }
    }
    // a word of the capability's own inputs names the input ("maximum network distance")
    if (word.empty() || capability_words(p, false).count(normalize_word(word))) return std::nullopt;
    return kind;
}

bool sizes_a_thing(const ValueReaderState& s, const ReaderContext& c, std::size_t position, const UnitReading& unit) {
    if (is_dimensionless(unit.parsed.dim)) return false;
    // the last side of "the 600 x 40 m field" sizes the field as a lone size would
    std::size_t first = position, noun = position + 1 + unit.token_count;
    if (const std::optional<SideOfSize> side = side_of_size(c.tokens, position)) {
        first = side->sides.front();
        noun = side->noun;
        if (noun < first) return false;
    }
    // "a 50 m tape", "Short 70 cm link": after a determiner, at a clause's
    // start, or after one word of description that no input, result or name
    // of the capability uses
    const WordSet& own = capability_words(c.procedure, true);
    auto describes = [&](std::size_t k) {
        const Token& t = c.tokens[k];
        return !is_stop_word(t.lower) && !read_unit_tokens(c.tokens, k) && !parse_unit(t.text) &&
               std::all_of(t.lower.begin(), t.lower.end(), [](char ch) { return ch >= 'a' && ch <= 'z'; }) &&
               !own.count(normalize_word(t.lower)) && !c.index.input_symbols.count(t.lower);
    };
    if (!opens_noun_phrase(c.tokens, first, describes)) return false;
    return names_other_thing(s, c, position, unit, noun);
}

bool in_rate_of_other_kind(const ReaderContext& c, std::size_t position) {
    const std::optional<StatedRate> rate = rate_at(c.tokens, position);
    if (!rate) return false;
    const Procedure& p = c.procedure;
    if (is_dimensionless(rate->dim)) return false;
    for (const ProcedureInput& in : p.inputs) {
        const Dimension* d = kind_dimension(c.pack, in.kind);
        if ((d && dimension_eq(*d, rate->dim)) || states_in_coordinate_units(in, rate->dim)) return false;
    }
    for (const ProcedureOutput& out : p.outputs) {
        const Dimension* d = kind_dimension(c.pack, out.kind);
        if (d && dimension_eq(*d, rate->dim)) return false;
    }
    return true;
}

}  // namespace qv
