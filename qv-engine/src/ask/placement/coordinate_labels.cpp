/*
 * Sets aside the tokens of two labelled lists that together give the positions of points, and
 * records each list as unplaced. The capability is checked first, then each pair of words is
 * looked up in the tokens, and both labels must lead to a list before either is touched. The
 * shared `used` marks carry the outcome: tokens marked here no longer read as a list for the pairs
 * tried later.
 */
#include "qv-engine/src/ask/placement/coordinate_labels.hpp"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

#include "qv-engine/src/text/unicode.hpp"

namespace qv {

namespace {

// The words that name the two coordinates of a point.
struct CoordinateWords {
    std::string_view first;
    std::string_view second;
};
// Lower case, because they are compared with lowered tokens and symbols.
constexpr CoordinateWords kCoordinatePairs[] = {
    {"x", "y"}, {"lat", "lon"}, {"lat", "lng"}, {"lat", "long"}, {"latitude", "longitude"}, {"easting", "northing"},
};

// The words of an input's meaning that make it a coordinate of a point.
constexpr std::string_view kCoordinateMeanings[] = {"coordinate", "latitude", "longitude", "easting", "northing",
                                                    " of the location"};

// A list after its label: "y = 0, 0, 0", "y: 0 0 0", "y [0, 0]"; the
// tokens it covers (label included) and its numbers as written.
struct LabelledList {
    // One past the last token of the list, so the label at k and its list cover [k, end).
    std::size_t end = 0;
    std::string text;
};

// For "y = 0, 0, 0" with the label at k = 0, the numbers sit at 2, 4 and 6, giving end 7 and text
// "0, 0, 0".
std::optional<LabelledList> labelled_list_at(const std::vector<Token>& tokens, const TokenMarks& used, std::size_t k) {
    if (k + 1 >= tokens.size() || tokens[k].kind != TokenKind::Word || used[k]) return std::nullopt;
    std::size_t v = k + 1;
    if (tokens[v].text == "=" || tokens[v].text == ":") ++v;
    if (v >= tokens.size() || used[v]) return std::nullopt;
    if (tokens[v].kind == TokenKind::List) return LabelledList{v + 1, tokens[v].text};
    if (tokens[v].kind != TokenKind::Number) return std::nullopt;
    LabelledList list{v + 1, tokens[v].text};
    std::size_t count = 1;
    for (std::size_t j = v + 1; j < tokens.size() && !used[j];) {
        if (tokens[j].kind == TokenKind::Number) {
            list.text += ", " + tokens[j].text;
            list.end = ++j;
            ++count;
        } else if (tokens[j].text == "," && j + 1 < tokens.size() && tokens[j + 1].kind == TokenKind::Number && !used[j + 1]) {
            // A comma is passed only when an unused number follows, so a closing comma stays
            // outside the list.
            ++j;
        } else {
            break;
        }
    }
    // A single number after the label, as in "y = 3", is a plain value and not a list.
    if (count < 2) return std::nullopt;
    return list;
}

bool takes_coordinates(const Procedure& p) {
    return std::any_of(p.inputs.begin(), p.inputs.end(), [](const ProcedureInput& in) {
        const std::string meaning = uni_lower(in.meaning);
        return std::any_of(std::begin(kCoordinateMeanings), std::end(kCoordinateMeanings),
                           [&](std::string_view w) { return meaning.find(w) != std::string::npos; });
    });
}

bool has_input(const Procedure& p, std::string_view symbol) {
    return std::any_of(p.inputs.begin(), p.inputs.end(), [&](const ProcedureInput& in) { return uni_lower(in.symbol) == symbol; });
}

std::optional<std::size_t> label_of(const std::vector<Token>& tokens, const TokenMarks& used, std::string_view word) {
    std::optional<std::size_t> found;
    for (std::size_t k = 0; k < tokens.size(); ++k) {
        if (tokens[k].lower != word || !labelled_list_at(tokens, used, k)) continue;
        if (found) return std::nullopt;  // the same label twice: two sets of points
        found = k;
    }
    return found;
}

}  // namespace

void leave_out_point_lists(ValueReaderState& s, const ReaderContext& c) {
    if (takes_coordinates(c.procedure)) return;
    for (const CoordinateWords& pair : kCoordinatePairs) {
        if (has_input(c.procedure, pair.first) && has_input(c.procedure, pair.second)) continue;
        const std::optional<std::size_t> a = label_of(c.tokens, s.used, pair.first);
        const std::optional<std::size_t> b = label_of(c.tokens, s.used, pair.second);
        if (!a || !b) continue;
        for (std::size_t k : {*a, *b}) {
            // The dereference holds because label_of found this list, and marking the first list
            // cannot reach the second: a run of numbers stops at the next label word.
            const LabelledList list = *labelled_list_at(c.tokens, s.used, k);
            for (std::size_t j = k; j < list.end; ++j) s.used[j] = TokenUse::SetAside;
            leave_unplaced(s.candidate, {k, c.tokens[k].text + " = " + list.text, c.tokens[k].text + " coordinates"});
        }
    }
}

}  // namespace qv
