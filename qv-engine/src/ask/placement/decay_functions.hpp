// A distance-decay function written out in the question: "exp(-0.1 * t)",
// "e^(-0.05d)" (exponential decay with parameter 0.1, 0.05), "d^-2",
// "d^(-1.5)" (power decay with exponent 2, 1.5).
#pragma once

#include "qv-engine/src/ask/placement/value_reader_state.hpp"

namespace qv {

// The capability's decay parameter (and its choice of decay function, when
// it has one) from the function written out; the same parameter stated again
// ("exponent 2 (impedance d^-2)") restates it.
void read_decay_functions(ValueReaderState& s, const ReaderContext& c);

}  // namespace qv
