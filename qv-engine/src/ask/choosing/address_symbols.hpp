// The letters of a tile's or a cell's address asked as one ("which z/x/y
// tile"): the address is written with the input the question states (the
// zoom) beside the results it asks (x and y), so that letter asks nothing.
#pragma once

#include <string_view>
#include <vector>

#include "qv-engine/src/ask/notation/tokens.hpp"
#include "qv-engine/src/answer/answer.hpp"
#include "qv-engine/src/pack/pack.hpp"

namespace qv {

// Whether `word` is written in a run of letters joined by slashes ("z/x/y")
// beside a symbol of one of the capability's results or its last piece
// ("x" of tile_x), and is the initial of an input the reading has read
// ("z" of zoom).
bool letter_of_stated_input_in_address(const Procedure& p, const std::vector<NamedInput>& read,
                                       const std::vector<Token>& tokens, std::string_view word);

}  // namespace qv
