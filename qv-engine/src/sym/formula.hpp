// Reading a typed formula into an expression. The pipeline: check the size,
// normalise typed signs (^, ², ·, ×, π, brackets), rewrite powers of
// functions (sin^2(x) to (sin(x))**2), make implicit products explicit (2x,
// xy, (x+1)(x-1)), tokenize and parse, limit the tree's weight, convert with
// the formula vocabulary (x, y, z, t, pi, e and nineteen function names), and
// refuse undefined results. Every refusal is a lower-case message.
#pragma once

#include "qv-engine/src/sym/node.hpp"

#include <string>
#include <string_view>
#include <variant>

namespace qv {

using FormulaResult = std::variant<SymRef, std::string>;

FormulaResult parse_formula(std::string_view text);

// A regular-expression substitution with a fixed pattern; the text unchanged
// when the service refuses it.
std::string fixed_pattern_sub(std::string_view pattern, std::string_view replacement, std::string_view subject);

}  // namespace qv
