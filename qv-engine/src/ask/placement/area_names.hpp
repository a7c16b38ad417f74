// Areas written by name: a value given for each name ("Eastgate 52.1,
// Millfield 48.7", "A: 12; B: 15", "SC3 27.1") and pairs of neighbours
// named by them ("A-B, B-C", "Eastgate/Millfield", "A borders B and C").
// Reads the words only; what the names fill is the caller's.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "qv-engine/src/ask/notation/tokens.hpp"

namespace qv {

struct NamedValue {
    std::string name;  // lower case, its words joined by one space
    double value = 0.0;
    std::size_t name_at = 0;   // the name's first token
    std::size_t value_at = 0;  // the number's token
};

// The run of names each followed by one value, written one after another.
struct NamedValueRun {
    std::vector<NamedValue> items;
    std::size_t begin = 0;
    std::size_t end = 0;  // one past the last token
    // why the run gives no value to each area: a name given two values, or a
    // name written in the run without one; empty when none
    std::string doubt;
};

// The first run of at least three names, each right before its value, apart
// by commas, semicolons or "and"; nothing when the question writes none.
std::optional<NamedValueRun> named_value_run(const std::vector<Token>& tokens, const TokenMarks& used);

// Pairs of neighbours written by the run's names, as indices into its items.
struct NamedPairs {
    std::vector<std::pair<std::size_t, std::size_t>> pairs;
    std::vector<std::pair<std::size_t, std::size_t>> spans;  // the tokens that write them, [begin, end)
    std::string doubt;  // a pair naming an area the run gives no value, or an area beside itself
    bool continued = false;  // "A-B, B-C, ...": left for the reader to go on with
};

// A word that says areas are neighbours: "borders", "adjacent", "touching".
bool is_neighbour_word(std::string_view w);

// The pairs after a word of neighbours ("Neighbouring pairs: A-B, B-C",
// "adjacent: Eastgate/Millfield") and the clauses that name an area's
// neighbours ("A borders B and C; B touches D"); nothing when neither.
std::optional<NamedPairs> named_pairs(const std::vector<Token>& tokens, const NamedValueRun& run);

}  // namespace qv
