// A distance asked as the shortest between two points.
#pragma once

#include <string>
#include <string_view>

#include "qv-engine/src/ask/placement/value_reader_state.hpp"
#include "qv-engine/src/ask/reader/reader_words.hpp"

namespace qv {

// The words that ask for the shortest line between two points:
// "straight-line", "as the crow flies", "shortest", "beeline". On the
// ellipsoid that line is the geodesic. "Shortest" is said of a network's
// path too, and counts only where `shortest` is set.
bool says_shortest_line(const std::vector<Token>& tokens, bool shortest = true);

// Whether the word at `k` is one of those words, or "straight" of "straight line".
bool shortest_line_word_at(const std::vector<Token>& tokens, std::size_t k);

// The words of the phrases that ask for the shortest line, in normal form
// ("straight", "line" of "straight-line"): they name no capability by
// "line", whichever names a line.
WordSet shortest_line_words(const std::vector<Token>& tokens);

// Whether the capability's line is the shortest one: its name says the
// geodesic or the great circle.
bool follows_shortest_line(const Procedure& p);

// The result a phrase of the shortest line asks of a capability that
// follows it: its distance ("as the crow flies, how far ...", "shortest
// distance ..."), or its main result where it says none or gives no distance.
std::string shortest_line_result_or_main(const Procedure& p, const std::vector<Token>& tokens);

// A capability whose line is another (a rhumb line keeps one bearing, an
// arc of a parallel keeps one latitude) answers a longer distance than the
// one asked for by a word of the shortest line, unless the question names
// that capability's own line too; the reading is doubted.
void check_shortest_line(ValueReaderState& s, const ReaderContext& c);

}  // namespace qv
