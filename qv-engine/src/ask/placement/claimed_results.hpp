// "my teacher says s is 4", "the app claims the azimuth = 12.5": a value
// someone gives for one of the capability's results. The question asks to
// check it; it is compared with the answer, never read as an input.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "qv-engine/src/ask/notation/tokens.hpp"
#include "qv-engine/src/ask/reader/reader_words.hpp"
#include "qv-engine/src/pack/pack.hpp"

namespace qv {

// The symbol of the result whose claimed value is the number at `position`:
// a word of saying, then within a few words the result's symbol, then
// "is", "was" or "=" before the number, an approximation ("about",
// "roughly") between them allowed, all in one clause. None when the symbol
// is also an input's. "it", "that", "the answer", "the result", a letter
// that names no input ("says s is 400 km"), or no name at all ("the book
// says roughly 430 km") names the one result of the claim's dimension
// `unit`, and only while no open input of that dimension (none in `filled`)
// could take the value instead.
std::optional<std::string> claimed_result(const std::vector<Token>& tokens, std::size_t position, const Procedure& p,
                                          const ModelPack* pack = nullptr, const Dimension* unit = nullptr,
                                          const FilledInputs* filled = nullptr);

// "my teacher says the answer is 1 km": the number at `position` is a value
// someone gives for the answer itself, whichever result that is.
bool claims_the_answer(const std::vector<Token>& tokens, std::size_t position);

}  // namespace qv
