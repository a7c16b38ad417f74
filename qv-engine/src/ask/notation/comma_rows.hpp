// Rows pasted with commas between their cells ("id,x,y" over "1,260,310"):
// a comma there separates cells, never groups thousands.
#pragma once

#include <cstddef>

#include "qv-engine/src/ask/notation/notation_text.hpp"

namespace qv {

// Whether the character at i stands on a line of numbers and commas only,
// under a heading line of as many comma-separated cells, with letters, and
// with only such rows between the two.
bool in_comma_row(const NotationText& t, std::size_t i);

}  // namespace qv
