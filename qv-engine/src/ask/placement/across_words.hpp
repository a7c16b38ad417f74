// Words after a length that say where something lies, not how high it is.
#pragma once

#include <string_view>

namespace qv {

// "2 km north of the lake", "2 km from the lake", "500 m offshore": the word
// after a length that makes it a distance across the ground, which no height
// takes.
bool says_where_not_how_high(std::string_view word);

}  // namespace qv
