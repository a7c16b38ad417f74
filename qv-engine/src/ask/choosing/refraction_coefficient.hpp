// The refraction coefficient of a curvature correction, said in the
// question's words ("k = 0.13", "4/3 Earth", "flat earth").
#pragma once

#include "qv-engine/src/ask/placement/value_reader_state.hpp"

namespace qv {

// A capability whose choice of correction names refraction and whose meaning
// states its coefficient ("... with R = 6371 km and k = 0.13") reads the
// coefficient stated in the question: the same coefficient chooses the
// correction, another one (a "k = 0.25", an effective radius of "4/3 Earth",
// a "K-factor") is refused naming it, and "standard refraction", whose
// coefficient differs from one field to the next, is refused unless the
// coefficient is said too. "flat earth" chooses no correction.
void read_refraction_coefficient(ValueReaderState& s, const ReaderContext& c);

}  // namespace qv
