// The engine's symbols, choice codes and units as people read them, wherever
// they show (the window, a figure): one table of the words for the choices
// written as codes, and units with their powers raised.
#pragma once

#include <string>
#include <string_view>

namespace qv {

// One unit text ("kg*m^-3" as "kg·m⁻³").
std::string unit_text(std::string_view unit);

// A text in which units stand among words: each "^2" after a letter or a
// closing bracket raised ("area (m^2)" as "area (m²)"), and "um" after a
// number as "µm" ("12 um" as "12 µm").
std::string raised_unit_powers(std::string_view text);

// The words for a choice of an input: "Gi*" of gi_star, "cylindrical
// equal-area" of cylindrical_equal_area, "row-standardised" of row; any other
// code joined by underscores with blanks; a choice that is a word already
// ("WGS84") as it is.
std::string choice_words(std::string_view choice);

// A text for people: symbols and formulas as `formula_text` writes them,
// each other word joined by underscores (a choice code, a symbol) in words,
// units with their powers raised.
std::string people_words(std::string_view text);

}  // namespace qv
