// Inputs measured in the units of the capability's own coordinates (a
// bandwidth, a distance threshold, a study area): a length or an area
// written with its unit states them in that unit, as long as the question
// writes all its lengths in one unit, the coordinates' own.
#pragma once

#include <optional>
#include <vector>

#include "qv-engine/src/ask/reader/reader_base.hpp"
#include "qv-engine/src/ask/notation/tokens.hpp"

namespace qv {

// A length unit written alone, as a word or a symbol ("metres", "km").
bool is_bare_length_unit(std::string_view lower_word);
// Its length in metres; nothing for any other word.
std::optional<double> bare_length_factor(std::string_view lower_word);

// The power of length the input is measured in: 1 for "(coordinate units)",
// 2 for "(square coordinate units)", nothing for any other input.
std::optional<int> coordinate_unit_power(const ProcedureInput& in);

// Whether a quantity of `dim` can state the input as a number in the
// coordinates' units.
bool states_in_coordinate_units(const ProcedureInput& in, const Dimension& dim);

// The lengths of the question, one SI factor per length unit written (after
// a number, as an area's side, alone as "in metres", or as a column's
// "_m"): whether they are all one unit.
bool lengths_in_one_unit(const std::vector<Token>& tokens);

// The length unit the question says its coordinates are written in, once
// for all of them: "coordinates in km", "points (km):", columns "x_km,
// y_km". Its length in metres; nothing when none is said or two are.
std::optional<double> said_coordinate_unit(const std::vector<Token>& tokens);

// Whether lengths written with their units can be read in the coordinates'
// unit: all in one unit, or the coordinates' own unit said, into which each
// is converted once placed.
bool lengths_in_coordinate_unit(const std::vector<Token>& tokens);

// Whether the question writes length units, none but those of the numbers
// at `own` (the values placed in the coordinates' units), and not metres:
// coordinates written without a unit are taken as metres, so "bandwidth
// 150 m" is 150, but "study area of 1 km2" over them is no area of 1.
bool coordinate_unit_unsaid(const std::vector<Token>& tokens, const std::vector<std::size_t>& own);

}  // namespace qv
