// Hedges and questions the person puts about what the capability reads.
#pragma once

#include <optional>
#include <string>

#include "qv-engine/src/ask/placement/value_reader_state.hpp"

namespace qv {

// A hedge ("might be", "may be", "sometimes", "unknown" of a unit or
// scale) or a question ("or is beta the exponent?", "B is my origin,
// right?") about a value, an input, a role or a word of the capability:
// the doubt to refuse with, or nothing when it speaks of the person's own
// story ("the van may be full").
std::optional<std::string> stated_hedge(const ValueReaderState& s, const ReaderContext& c, std::size_t position);

}  // namespace qv
