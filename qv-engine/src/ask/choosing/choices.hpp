// Choice inputs read from their words, the default ellipsoid, and the
// inputs gathered into the reading.
#pragma once

#include "qv-engine/src/ask/placement/value_reader_state.hpp"

namespace qv {

void read_choices(ValueReaderState& s, const ReaderContext& c);
// The choices of `in` that the words name, by the first of the ways of
// naming one that finds any (their labels, their symbols, other names).
std::vector<const std::string*> choices_named(const ProcedureInput& in, const std::vector<Token>& tokens);
void assume_default_ellipsoid(ValueReaderState& s, const ReaderContext& c);
// An angle to be written with a hemisphere letter whose question does not
// say whether it is a latitude or a longitude: a latitude when it can be
// one, else a longitude; the reading says which it took.
void assume_angle_axis(ValueReaderState& s, const ReaderContext& c);
void collect_inputs(ValueReaderState& s, const ReaderContext& c);

}  // namespace qv
