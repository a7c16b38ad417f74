#include "qv-engine/src/ask/choosing/relative_spans.hpp"

#include <span>
#include <string>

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

}  // namespace

void check_relative_spans(ValueReaderState& s, const ReaderContext& c) {
    const std::vector<Token>& t = c.tokens;
    for (std::size_t k = 0; k < t.size() && k < s.used.size(); ++k) {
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
        if (!runs && !added && !from_given) continue;
        std::string said = added ? t[k - 1].text + " " : std::string();
        for (std::size_t i = k; i < after && i < t.size(); ++i) {
            said += (i > k && t[i].space_before ? " " : "") + t[i].text;
        }
        if (runs) said += " " + t[after].text;
        s.candidate.doubt.push_back("'" + said + "' is a span from another value of the question, not a value of its own; "
                                    "the end it reaches is the start plus the span, which this capability does not take");
        return;
    }
}

}  // namespace qv
