/*
 * Finds wording that asks for the shortest line between two points and puts it to two uses:
 * choosing which result of a geodesic or great-circle capability is wanted, and doubting a reading
 * whose capability follows a rhumb line or a parallel. One token test decides what counts as such
 * wording, and the phrase check, the word collector and the result choice all scan the tokens
 * through it. Capabilities are sorted by text found in their names, and for a constant bearing
 * also in the meanings of their outputs, so rewording either can change the outcome.
 */
#include "qv-engine/src/ask/choosing/shortest_line.hpp"

#include <algorithm>
#include <string>

#include "qv-engine/src/ask/choosing/named_variants.hpp"
#include "qv-engine/src/text/unicode.hpp"

namespace qv {

namespace {

// The line the capability keeps, where it is not the shortest: a constant
// bearing, or a parallel of latitude.
bool keeps_another_line(const Procedure& p) {
    const std::string name = uni_lower(p.name);
    // The stem "loxodrom" catches both "loxodrome" and "loxodromic".
    if (name.find("rhumb") != std::string::npos || name.find("loxodrom") != std::string::npos) return true;
    if (name.find("along a parallel") != std::string::npos) return true;
    return std::any_of(p.outputs.begin(), p.outputs.end(), [](const ProcedureOutput& o) {
        return uni_lower(o.meaning).find("constant bearing") != std::string::npos;
    });
}

}  // namespace

bool shortest_line_word_at(const std::vector<Token>& tokens, std::size_t k) {
    static constexpr std::string_view kWords[] = {"straight-line", "straightline", "crow-flies", "crow-fly",
                                                  "shortest",      "beeline",      "bee-line"};
    if (k >= tokens.size() || tokens[k].kind != TokenKind::Word) return false;
    const std::string& w = tokens[k].lower;
    if (std::find(std::begin(kWords), std::end(kWords), w) != std::end(kWords)) return true;
    // At the last token `next` is empty and matches no second word. A match on "straight" or
    // "crow" therefore guarantees that token k + 1 exists, and shortest_line_words indexes it
    // without a check of its own.
    const std::string next = k + 1 < tokens.size() ? tokens[k + 1].lower : std::string();
    // "a straight line between", "as the crow flies"
    return (w == "straight" && (next == "line" || next == "lines")) || (w == "crow" && (next == "flies" || next == "fly"));
}

bool says_shortest_line(const std::vector<Token>& tokens, bool shortest) {
    for (std::size_t k = 0; k < tokens.size(); ++k) {
        if (shortest_line_word_at(tokens, k) && (shortest || tokens[k].lower != "shortest")) return true;
    }
    return false;
}

WordSet shortest_line_words(const std::vector<Token>& tokens) {
    WordSet out;
    for (std::size_t k = 0; k < tokens.size(); ++k) {
        if (!shortest_line_word_at(tokens, k)) continue;
        for (const std::string& piece : split_text(tokens[k].lower, '-')) {
            if (!piece.empty()) out.insert(normalize_word(piece));
        }
        // the second word of "straight line", "crow flies"
        if (tokens[k].lower == "straight" || tokens[k].lower == "crow") out.insert(normalize_word(tokens[k + 1].lower));
    }
    return out;
}

bool follows_shortest_line(const Procedure& p) {
    const std::string name = uni_lower(p.name);
    return name.find("geodesic") != std::string::npos || name.find("great circle") != std::string::npos ||
           name.find("great-circle") != std::string::npos;
}

std::string shortest_line_result_or_main(const Procedure& p, const std::vector<Token>& tokens) {
    if (!follows_shortest_line(p)) return p.primary;
    // the phrase asks the distance itself: "straight-line distance", "as
    // the crow flies, how far"; "the shortest route" or "not a straight
    // line on the map" names the line, and asks nothing of it
    bool asks = false;
    for (std::size_t k = 0; k < tokens.size() && !asks; ++k) {
        if (!shortest_line_word_at(tokens, k)) continue;
        const bool two_words = tokens[k].lower == "straight" || tokens[k].lower == "crow";
        // Steps over the whole phrase: with "straight" at 0, "straight line distance" has its
        // "distance" at 2, while "straight-line distance" has it at 1.
        const std::size_t next = k + (two_words ? 2 : 1);
        // "distance" must follow the phrase directly, but "far" may stand anywhere, since "how
        // far" can come before or after "as the crow flies".
        asks = (next < tokens.size() && tokens[next].lower == "distance") ||
               (tokens[k].lower == "crow" && std::any_of(tokens.begin(), tokens.end(), [](const Token& t) { return t.lower == "far"; }));
    }
    if (!asks) return p.primary;
    const auto distance = std::find_if(p.outputs.begin(), p.outputs.end(), [](const ProcedureOutput& o) { return o.symbol == "distance"; });
    return distance == p.outputs.end() ? p.primary : distance->symbol;
}

void check_shortest_line(ValueReaderState& s, const ReaderContext& c) {
    if (!keeps_another_line(c.procedure) || !says_shortest_line(c.tokens)) return;
    // A question that also names this capability's own method has chosen that line, so the wording
    // raises no doubt.
    if (names_own_method(c.tokens, c.procedure.key)) return;
    s.candidate.doubt.push_back(
        "the question asks for the shortest (straight-line) distance, which on the ellipsoid runs along the geodesic, "
        "and this capability follows another line");
}

}  // namespace qv
