// The one place where the engine's symbols and codes become the texts people
// read: its symbols as people write them (formulas in a program's syntax
// typeset: "√(K(t)/π)" of "sqrt(K(t)/pi)"), its call examples ("solve('geo_x', a=1, h='2 m')") as the values they
// hold ("a = 1, h = 2 m"), its capability keys as the capabilities' names,
// its choice codes as the words for them ("Gi*" of gi_star) and its units as
// people write them ("m²" of m^2, "µm" of um).
#pragma once

#include <string>
#include <string_view>

namespace desk {

std::string readable_text(std::string_view text);

// The words for a choice of an input: "Gi*" of gi_star, "cylindrical
// equal-area" of cylindrical_equal_area; a choice that is a word already
// ("WGS84", "north") as it is.
std::string choice_text(std::string_view choice);

// The symbol a person writes for an input or output ("Iᵢ" of Is, "φ" of
// lat_center, "R"), or empty for a name that is no symbol ("std_distance"),
// whose meaning then says what it is.
std::string symbol_text(std::string_view symbol);

// A unit as people write it: powers raised ("m²", "W/m²", "s⁻¹"), "·" for a
// product, "µm" of um, "Ω" of ohm.
std::string unit_text(std::string_view unit);

}  // namespace desk
