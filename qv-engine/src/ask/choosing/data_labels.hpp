// The person's own name for the data a reading placed: "Households per node
// 0-7: 1200, 800, ..." calls the demand "households"; asked beside a result
// ("households covered"), the word says what the result counts.
#pragma once

#include <string_view>
#include <vector>

#include "qv-engine/src/ask/notation/tokens.hpp"

namespace qv {

// Whether `word` (in normal form) opens a label that runs, within a few
// tokens and no sentence mark, to a colon or "=" right before values this
// reading placed in an input.
bool labels_placed_values(const std::vector<Token>& tokens, const TokenMarks& used, std::string_view word);

}  // namespace qv
