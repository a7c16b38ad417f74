// A unit written once for a run of bare numbers before it.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "qv-engine/src/ask/notation/text_values.hpp"
#include "qv-engine/src/ask/notation/tokens.hpp"
#include "qv-engine/src/ask/search/ask_index.hpp"

namespace qv {

// The unit of the bare number at t when the run of two or more bare numbers
// it stands in ends in a unit written alone in brackets: "X 4075539.5,
// Y 931735.3, Z 4801629.6 (metres, GRS80)", or is opened by such a bracket
// and a colon: "ECEF (WGS84, metres): X = ..., Y = ..., Z = ...".
std::optional<UnitReading> declared_unit(const AskIndex& index, const std::vector<Token>& tokens, std::size_t t);

}  // namespace qv
