// A formula the question quotes from the capability's own method ("Use T =
// K2 / ln(K1/L + 1)"): its numbers are the method's constants, no values.
#pragma once

#include "qv-engine/src/ask/placement/value_reader_state.hpp"

namespace qv {

// Marks the tokens of every run of the question that writes, token for
// token, a formula of the capability's method or of a result's meaning, and
// holds a number and an operator. A run that the question carries on with
// more arithmetic ("-2(D+E) x 100") is another formula and stays unread.
void read_method_formulas(ValueReaderState& s, const ReaderContext& c);

}  // namespace qv
