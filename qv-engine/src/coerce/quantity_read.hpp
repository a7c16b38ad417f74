// Reading a quantity of a kind from a request value: a number and a unit text,
// converted to the SI unit of the kind. Shared by the procedure and relation
// paths of the solver.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "qv-engine/src/answer/answer.hpp"
#include "qv-engine/src/pack/pack.hpp"

namespace qv {

struct QuantityText {
    double number = 0.0;
    std::string unit;  // the default unit when none was written
};

// Integer and Float give the number in the default unit; Text a leading
// decimal number and the rest, trimmed, as the unit text; JSON values nothing.
std::optional<QuantityText> read_quantity(const InputValue& value, std::string_view default_unit);

struct QuantityRead {
    std::optional<double> si;
    std::optional<QuantityText> read;  // what was read, when si is set
    EngineAnswer refusal;              // when si is empty
};

// The SI value of a quantity of `kind`, or the refusal: an unreadable value or
// unit, or a unit of another dimension.
QuantityRead read_quantity_si(std::string_view name, const InputValue& value, const QuantityKind& kind);

}  // namespace qv
