// Numbers written as bounds: "at least 340 km", "no more than 5", "over
// 2 km away", "within 4 km", "≤ 10".
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "qv-engine/src/ask/placement/value_reader_state.hpp"
#include "qv-engine/src/pack/pack.hpp"

namespace qv {

// Whether the input is itself a limit of the method: a cutoff, a coverage
// distance, a threshold, a tolerance. Its meaning says so ("maximum network
// distance", "network distance <= coverage counts"); a bound written on it
// is its value.
bool is_limit_input(const ProcedureInput& in);

// Where the comparison written just before the number at `number` starts,
// read by its shape: a comparative before "than" ("more than", "no fewer
// than", "longer than"), "at least", "at most", "up to" (not the end of a
// "from ... up to" range), "within", "beyond", "exceeding", "a maximum of",
// "≤", ">=", and "over", "under", "above", "below" before a quantity that
// is not a place ("over 0.5, -100.75" is a point, "over 2000 km" after a
// heading is the way travelled).
std::optional<std::size_t> bound_before(const std::vector<Token>& tokens, std::size_t number);

// Where a comparison written just after the number at `number` (and its
// unit) ends, read by its shape: "or" and a comparative ("340 km or more",
// "6 or fewer", "or above"), "at least", "at most", "max", "maximum",
// "minimum", "and above". "min" right after the number is its unit.
std::optional<std::size_t> bound_after(const std::vector<Token>& tokens, std::size_t number);

// Where "other than", "rather than" or "instead of" written just before the
// number starts: the number is what a value is not.
std::optional<std::size_t> value_set_apart_before(const std::vector<Token>& tokens, std::size_t number);

// A number placed in an input with a comparison before or after it states
// a range, not a value: answered, it would be answered for one end of the
// range. On a limit input the bound is the limit's value; on any other
// input the reading is doubted, naming the phrase. A number placed after
// "other than" is what the value is not: doubted on every input.
void check_bounded_values(ValueReaderState& s, const ReaderContext& c);

}  // namespace qv
