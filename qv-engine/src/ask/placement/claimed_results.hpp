// "my teacher says s is 4", "the app claims the azimuth = 12.5": a value
// someone gives for one of the capability's results. The question asks to
// check it; it is compared with the answer, never read as an input.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "qv-engine/src/ask/notation/tokens.hpp"
#include "qv-engine/src/pack/pack.hpp"

namespace qv {

// The symbol of the result whose claimed value is the number at `position`:
// a word of saying, then within a few words the result's symbol, then
// "is", "was" or "=" right before the number, all in one clause. None when
// the symbol is also an input's. "it", "that", "the answer" or "the result"
// in the symbol's place names the one result of the claim's dimension `unit`.
std::optional<std::string> claimed_result(const std::vector<Token>& tokens, std::size_t position, const Procedure& p,
                                          const ModelPack* pack = nullptr, const Dimension* unit = nullptr);

}  // namespace qv
