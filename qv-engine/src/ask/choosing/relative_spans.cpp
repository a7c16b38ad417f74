#include "qv-engine/src/ask/choosing/relative_spans.hpp"

#include <algorithm>
#include <span>
#include <string>

#include "qv-engine/src/ask/notation/language_words.hpp"
#include "qv-engine/src/ask/placement/set_off_restatements.hpp"
#include "qv-engine/src/ask/placement/thing_sizes.hpp"
#include "qv-engine/src/ask/placement/value_context.hpp"

namespace qv {

namespace {

// Words after a span that say it runs on from another value.
bool runs_on(std::string_view w) { return one_of(w, {"further", "farther", "more", "beyond", "past", "onward", "onwards"}); }

// Words before a span that add it to another value ("a further 15 degrees").
bool adds_on(std::string_view w) { return one_of(w, {"further", "farther", "another", "additional", "extra"}); }

bool is_direction_word(std::string_view w) {
    return one_of(w, {"north", "south", "east", "west", "northward", "southward", "eastward", "westward",
                      "northwards", "southwards", "eastwards", "westwards", "up", "down", "left", "right"});
}

// "north of there", "east of it", "south of the start": a direction from a
// place the question has already given, not from the equator or a meridian.
bool from_a_place_given(const std::vector<Token>& t, std::size_t k) {
    if (k + 2 >= t.size() || t[k + 1].lower != "of") return false;
    if (!is_direction_word(t[k].lower) && !one_of(t[k].text, {"N", "S", "E", "W"})) return false;
    const std::string& w = t[k + 2].lower;
    if (one_of(w, {"it", "there", "that", "this", "here", "them"})) return true;
    if (!one_of(w, {"the", "its", "my", "our"}) || k + 3 >= t.size()) return false;
    return one_of(t[k + 3].lower, {"start", "starting", "first", "origin", "beginning", "departure", "former", "previous",
                                   "last", "same"});
}

// The first token after the number and its unit ("15 degrees", "15°",
// "15-degree", "20 km").
std::size_t after_unit(const std::vector<Token>& t, std::size_t k) {
    std::size_t i = k + 1;
    if (i < t.size() && t[i].text == "-" && !t[i].space_before) ++i;
    if (i < t.size() && one_of(t[i].lower, {"degree", "degrees", "deg", "\u00b0"})) return i + 1;
    // a reading that folds "degrees north" writes the hemisphere's letter
    if (i + 1 < t.size() && one_of(t[i].text, {"N", "S", "E", "W"}) && runs_on(t[i + 1].lower)) return i + 1;
    if (const std::optional<UnitReading> u = read_unit_tokens(std::span<const Token>(t), k)) return k + 1 + u->token_count;
    return i;
}

// Words before an amount of an axis that say how far it reaches ("through
// 15° of latitude", "for 12 degrees of latitude").
bool reaches_over(std::string_view w) { return one_of(w, {"over", "through", "across", "for", "spanning", "covering"}); }

// The value a span runs from: the nearest number placed as an input before
// it, else after it ("15° of latitude north of -4.5°"); empty where none is.
std::string start_of_span(const ValueReaderState& s, const std::vector<Token>& t, std::size_t k) {
    for (std::size_t j = k; j-- > 0;) {
        if (t[j].kind == TokenKind::Number && s.used[j].use == TokenUse::Input) return t[j].text;
    }
    for (std::size_t j = k + 1; j < t.size() && j < s.used.size(); ++j) {
        if (t[j].kind == TokenKind::Number && s.used[j].use == TokenUse::Input) return t[j].text;
    }
    return {};
}

std::string span_note(const std::string& said, const std::string& start) {
    const std::string from = start.empty() ? "another value of the question" : start;
    return "'" + said + "' is a span from " + from + ", not a value of its own; the end it reaches is " +
           (start.empty() ? "the start" : start) + " plus the span, which this capability does not take: say the end";
}

// "northward", "eastwards": a way of going, never a hemisphere.
bool is_way_of_going(std::string_view w) {
    return w.size() > 4 && is_direction_word(w) && (w.ends_with("ward") || w.ends_with("wards"));
}

bool is_degree_word(const Token& t) { return one_of(t.lower, {"degree", "degrees", "deg", "\u00b0"}); }

// Words that place a value where it is ("lies 12 degrees north", "at 12
// degrees north"), not how far something goes.
bool places_it(std::string_view w) {
    return one_of(w, {"lies", "lie", "lying", "located", "situated", "sits", "sit", "sitting", "stands", "standing",
                      "latitude", "longitude", "lat", "lon", "lng", "long", "parallel", "meridian"});
}

bool is_going_verb(std::string_view w) {
    return one_of(w, {"runs", "run", "running", "ran", "goes", "go", "going", "went", "extends", "extend", "extending",
                      "extended", "stretches", "stretch", "stretching", "stretched", "spans", "span", "spanning",
                      "spanned", "covers", "cover", "covering", "covered", "continues", "continue", "continuing",
                      "reaches", "reaching", "travels", "travel", "travelling", "traveling", "moves", "move", "moving",
                      "heads", "head", "heading", "sweeps", "sweeping", "climbs", "climbing", "drops", "descends"});
}

// The word at j says how far something goes ("runs", "stretches",
// "zorbles"): a verb of going, or a lower-case word shaped as a verb
// ("-s", "-ing", "-ed") that no capability here knows and that no input
// of this one is named by: a word never seen, not a noun of the field
// ("coordinates", "position").
bool says_going(const ReaderContext& c, std::size_t j) {
    const Token& w = c.tokens[j];
    // ("buddy's 40.68 N": a name's own, no verb)
    if (w.kind != TokenKind::Word || w.text != w.lower || w.lower.size() < 4 || is_stop_word(w.lower) ||
        w.lower.find_first_of("'\u2019") != std::string::npos ||
        places_it(w.lower) || is_direction_word(w.lower) || parse_unit(w.text)) {
        return false;
    }
    if (is_going_verb(w.lower)) return true;
    const bool verb_shaped = (w.lower.ends_with("s") && !w.lower.ends_with("ss") && !w.lower.ends_with("us") &&
                              !w.lower.ends_with("is")) ||
                             w.lower.ends_with("ing") || w.lower.ends_with("ed");
    if (!verb_shaped) return false;
    const std::string n = normalize_word(w.lower);
    for (const ProcedureInput& in : c.procedure.inputs) {
        if (input_words(in).count(n) || input_words(in).count(w.lower)) return false;
    }
    return !std::binary_search(c.index.vocabulary.begin(), c.index.vocabulary.end(), n) &&
           !std::binary_search(c.index.vocabulary.begin(), c.index.vocabulary.end(), w.lower);
}

// The start the span at k reaches from is an angle: the nearest value placed
// before it is written with degrees or a hemisphere ("44°", "44 N") or
// after the name of an axis ("latitude 44"), not a height ("6 m").
bool starts_at_an_angle(const ValueReaderState& s, const std::vector<Token>& t, std::size_t k) {
    for (std::size_t j = k; j-- > 0;) {
        if (t[j].kind != TokenKind::Number || j >= s.used.size() || s.used[j].use != TokenUse::Input) continue;
        if (j + 1 < t.size() && (is_degree_word(t[j + 1]) || is_direction_word(t[j + 1].lower) ||
                                 one_of(t[j + 1].text, {"N", "S", "E", "W"}))) {
            return true;
        }
        return j > 0 && (is_word_of(t[j - 1].lower, WordClass::Latitude) || is_word_of(t[j - 1].lower, WordClass::Longitude) ||
                         long_form_of(t[j - 1].lower) == "latitude" || long_form_of(t[j - 1].lower) == "longitude");
    }
    return false;
}

// "runs 12.5 degrees northward", "stretches 10 degrees south", "goes north
// for 12 degrees": an angle said with a way it goes after a verb of going,
// from a value the question gave before it, is a span from that value. The
// first token of the words that say it, or none. "north of the equator"
// places a latitude, and "north of there" is read above.
std::optional<std::size_t> goes_a_span(const ValueReaderState& s, const ReaderContext& c, std::size_t k) {
    const std::vector<Token>& t = c.tokens;
    std::size_t unit = k + 1;
    if (unit < t.size() && t[unit].text == "-" && !t[unit].space_before) ++unit;
    // a reading that folds "degrees north" writes the hemisphere's letter alone
    const bool folded = unit < t.size() && one_of(t[unit].text, {"N", "S", "E", "W"});
    // ("taking 47.1 N 8.2 E as the origin": a point's latitude beside its longitude)
    if (folded && unit + 1 < t.size() && t[unit + 1].kind == TokenKind::Number) return std::nullopt;
    if (folded) --unit;
    else if (unit >= t.size() || !is_degree_word(t[unit])) return std::nullopt;
    // a start read before it
    bool started = false;
    for (std::size_t j = 0; j < k; ++j) started = started || (t[j].kind == TokenKind::Number && s.used[j].use == TokenUse::Input);
    if (!started) return std::nullopt;
    std::size_t j = k;
    while (j > 0 && one_of(t[j - 1].lower, {"about", "around", "roughly", "approximately", "some", "nearly", "almost",
                                            "exactly", "just", "for", "by", "over", "through", "across", "another"})) {
        --j;
    }
    // "goes north for 12 degrees": the way stands before the angle
    if (j > 1 && is_direction_word(t[j - 1].lower) && says_going(c, j - 2)) return j - 2;
    const std::size_t way = unit + 1;
    if (way >= t.size()) return std::nullopt;
    const bool of_place = way + 1 < t.size() && t[way + 1].lower == "of";
    if (of_place || !(is_direction_word(t[way].lower) || one_of(t[way].text, {"N", "S", "E", "W"}))) return std::nullopt;
    // "from latitude 44 over 15 degrees south", "for 12° north": how far it
    // reaches from the start, with no verb of going before it; "over 53 N,
    // 2 W" and "for 10°S 35°E" are points, a longitude after the latitude
    bool point_follows = false;
    for (std::size_t i = way + 1; i < t.size() && i <= way + 2; ++i) {
        point_follows = point_follows || t[i].kind == TokenKind::Number;
    }
    for (std::size_t i = j; i < k && !point_follows && starts_at_an_angle(s, t, k); ++i) {
        if (reaches_over(t[i].lower)) return j;
    }
    const bool going = j > 0 && says_going(c, j - 1);
    if (going) return j - 1;
    if (is_way_of_going(t[way].lower)) return j;
    return std::nullopt;
}

}  // namespace

void check_relative_spans(ValueReaderState& s, const ReaderContext& c) {
    const std::vector<Token>& t = c.tokens;
    for (std::size_t k = 0; k < t.size() && k < s.used.size(); ++k) {
        // "through 15° of latitude" is placed nowhere, and the latitude read
        // beside it is its start, not an end: named both, the end asked for
        if (t[k].kind == TokenKind::Number && s.used[k].use != TokenUse::Input && amount_of_axis(t, k)) {
            const std::string start = start_of_span(s, t, k);
            if (start.empty()) continue;
            std::size_t begin = k > 0 && reaches_over(t[k - 1].lower) ? k - 1 : k;
            s.candidate.doubt.push_back(span_note(span_text(t, begin, std::min(after_unit(t, k) + 2, t.size())), start));
            return;
        }
        if (t[k].kind != TokenKind::Number || s.used[k].use != TokenUse::Input || s.pasted[k]) continue;
        const std::size_t after = after_unit(t, k);
        // "15 degrees more to the north": the comparative may stand before the direction
        // "past"/"beyond" run on from a value only as "beyond it", "past there":
        // "I walk 4 km past the barn" walks the 4 km
        const bool runs = after < t.size() && runs_on(t[after].lower) &&
                          (!one_of(t[after].lower, {"beyond", "past"}) ||
                           (after + 1 < t.size() && one_of(t[after + 1].lower, {"it", "there", "that", "this", "here"})));
        const bool added = k > 0 && adds_on(t[k - 1].lower);
        // ("15 N of there": the letter may read as a unit's)
        const bool from_given = from_a_place_given(t, after) || from_a_place_given(t, k + 1);
        if (!runs && !added && !from_given) {
            const std::optional<std::size_t> going = goes_a_span(s, c, k);
            if (!going) continue;
            std::size_t last = after;
            if (last < t.size() && (is_direction_word(t[last].lower) || one_of(t[last].text, {"N", "S", "E", "W"}))) ++last;
            s.candidate.doubt.push_back(span_note(span_text(t, *going, std::min(last, t.size())), start_of_span(s, t, k)));
            return;
        }
        std::string said = added ? t[k - 1].text + " " : std::string();
        for (std::size_t i = k; i < after && i < t.size(); ++i) {
            said += (i > k && t[i].space_before ? " " : "") + t[i].text;
        }
        if (runs) said += " " + t[after].text;
        s.candidate.doubt.push_back(span_note(said, start_of_span(s, t, k)));
        return;
    }
}

}  // namespace qv
