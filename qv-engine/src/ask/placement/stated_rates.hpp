// "My pace count is 61 double paces per 100 m", "about 3 trees per 10 m²":
// a rate the question states, a count or quantity over a base quantity
// written after "per". Its two numbers are one value of the rate's own kind
// (per length, per area, per time), which no input of another kind takes.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "qv-engine/src/ask/notation/text_values.hpp"
#include "qv-engine/src/ask/notation/tokens.hpp"
#include "qv-engine/src/units/units.hpp"

namespace qv {

struct StatedRate {
    std::size_t numerator = 0;  // the number before "per"
    std::size_t base = 0;       // the number after it
    UnitReading base_unit;
    Dimension dim;              // the numerator's dimension over the base's
};

// The rate the number at `position` is part of: "<number> [unit or up to two
// words] per <number> <unit>". The base has a unit with a dimension; the
// numerator is a bare count, or a quantity with its unit.
std::optional<StatedRate> rate_at(const std::vector<Token>& tokens, std::size_t position);

}  // namespace qv
