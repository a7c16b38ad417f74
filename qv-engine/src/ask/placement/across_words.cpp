/*
 * Sorts words by a linear look-up in one fixed list of directions and places, with no state that
 * changes between calls.
 */
#include "qv-engine/src/ask/placement/across_words.hpp"

#include <algorithm>
#include <iterator>

namespace qv {

// The match is exact and case-sensitive: "north-east" is found, while "North", "north east" and an
// empty word give false.
bool says_where_not_how_high(std::string_view word) {
    static constexpr std::string_view kWords[] = {
        "north",      "south",      "east",       "west",       "northeast", "northwest", "southeast",
        "southwest",  "north-east", "north-west", "south-east", "south-west", "northward", "southward",
        "eastward",   "westward",   "from",       "away",       "off",       "inland",    "offshore",
        "along",      "past",       "beyond",     "short",      "downstream", "upstream", "across"};
    return std::find(std::begin(kWords), std::end(kWords), word) != std::end(kWords);
}

}  // namespace qv
