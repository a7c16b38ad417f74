// The model's symbols as people read them, wherever one shows (an answer's
// headline, a figure's header, legend or axis, a meaning that names
// another output): the symbol a person writes ("dₒ" of d_obs, "φ" of
// lat_center), and formulas written in a program's syntax as a person
// writes them ("√(K(t)/π)" of "sqrt(K(t)/pi)").
#pragma once

#include <string>
#include <string_view>

namespace qv {

// The symbol a person writes for `symbol`: its typeset form when it has one
// ("Iᵢ" of Is, "χ²" of chi2), the symbol itself when it is already one
// ("R", "z", "NDVI"), else empty: a name such as "std_distance" or
// "azimuth" is no symbol, and its meaning says what it is.
std::string symbol_text(std::string_view symbol);

// A text with symbols in it: each symbol joined by underscores that has a
// typeset form written in it, and code-syntax formulas as people write them
// ("sqrt(" as "√(", "pi" as "π", ">=" as "≥").
std::string formula_text(std::string_view text);

}  // namespace qv
