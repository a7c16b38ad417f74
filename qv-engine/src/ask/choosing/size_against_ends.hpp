// A size stated for the thing asked about that its stated ends deny.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "qv-engine/src/ask/placement/value_reader_state.hpp"

namespace qv {

// "the one-degree cell from 0 to 2 degrees latitude", "a 5° Zorblat from
// 10 to 20": the size written before the thing ("one-degree", "5°") and
// the span between two placed ends of one axis (lat1 and lat2) disagree.
// Which of the two the person meant is not known, so the reading is
// doubted, naming both.
void check_size_against_ends(ValueReaderState& s, const ReaderContext& c);

// The doubt of such a question read into `inputs`, or nothing; `placed`
// marks the tokens read as values (none may be marked).
std::optional<std::string> size_against_ends(const Procedure& p, const std::vector<Token>& tokens,
                                             const std::vector<NamedInput>& inputs, const std::vector<bool>& placed);

// The same of a size the notation read out of the question before any
// reader saw it and set aside in every reading ("3° cell": a cell size).
void doubt_sizes_set_aside(std::vector<CandidateReading>& readings, const ModelPack& pack);

}  // namespace qv
