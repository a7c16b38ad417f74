// A question read against the formula capabilities (the pack's relations).
#pragma once

#include <string>
#include <vector>

#include "qv-engine/src/ask/reader/reader_base.hpp"
#include "qv-engine/src/ask/reader/reading.hpp"

namespace qv {

struct FormulaReadings {
    std::vector<CandidateReading> readings;  // in hit order
    std::vector<std::string> notes;
};

inline constexpr std::size_t kMaxFormulaHits = 40;

// Never fails; a relation that cannot be read is left out.
FormulaReadings assign_quantities(const AskIndex& index, const ModelPack& pack, const std::vector<Token>& tokens,
                                  const std::vector<ScoredCapability>& hits);

}  // namespace qv
