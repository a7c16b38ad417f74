// Explanation templates: a sentence with placeholders {in:X}, {out:X},
// {val:X} and {unit:X} filled from the values of one computed answer. A
// template that names anything the answer does not hold is not filled at all.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "qv-engine/src/text/json.hpp"

namespace qv {

// How an explanation writes a number for people; none writes six
// significant digits (exponent form for large and small values), whole
// numbers as given, and lists and records in their compact bracketed form.
// With one, lists are written as people write them: entries joined by
// commas, the rows of a table by semicolons, a record as "name: value"
// pairs, no brackets but for lists nested deeper.
using NumberText = std::string (*)(double);

// `values` is {"inputs": {name: {"value", "unit"}}, "outputs": {...}}; a
// missing or non-object map counts as empty. Nothing when any placeholder
// cannot be filled.
std::optional<std::string> fill_explanation(std::string_view tmpl, const JsonValue& values,
                                            NumberText number = nullptr);

// A value as an explanation shows it; nothing for null and for lists or
// objects holding null.
std::optional<std::string> explain_value_text(const JsonValue& value, NumberText number = nullptr);

}  // namespace qv
