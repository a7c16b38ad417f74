// Values a reading gives an input that the input's kind makes absurd: a
// map drawn at 1:25, 8.9 people, a camera 2 pixels wide. Such a value comes
// from a number read wrong (a grouping taken for a decimal mark, a count of
// something else), never from the question as meant: the reading is refused
// naming the input, rather than solved.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "qv-engine/src/ask/placement/value_reader_state.hpp"

namespace qv {

// What an input's declared meaning says its values are, as far as a value
// can be absurd for it.
enum class ValueKind {
    Other,
    MapScale,      // the denominator of a map's representative fraction: 1:100 or smaller
    WholeCount,    // people or things counted ("populations", "group count"): whole, never negative
    ImagePixels,   // the pixels across a camera's image: at least a few
};

ValueKind value_kind_of(const ProcedureInput& input);

// Why `value` is absurd for the kind, or nothing when it is not.
std::optional<std::string> absurd_for(ValueKind kind, double value);

// A doubt for each input of `inputs` whose value (or any value of whose
// list) its kind makes absurd, naming the input.
std::vector<std::string> absurd_value_doubts(const Procedure& procedure, const std::vector<NamedInput>& inputs);

// Doubts each input read whose value (or any value of whose list) its kind
// makes absurd; a list of counts every item of which is written as a group
// of thousands ("48.215; 21.930; 15.402") is first read in thousands. Runs
// after the inputs are collected.
void check_absurd_values(ValueReaderState& s, const ReaderContext& c);

}  // namespace qv
