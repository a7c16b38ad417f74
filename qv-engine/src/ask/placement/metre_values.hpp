// Lists and grids a capability reads in metres (a window of elevations, a
// profile's distances and ground heights, a DEM) that the question says are
// in another length unit ("elevations in feet", "distances (km)"): their
// values are converted into metres, so that a window in feet gives its
// ruggedness in metres, not feet called metres.
#pragma once

#include <string>
#include <vector>

#include "qv-engine/src/ask/placement/value_reader_state.hpp"

namespace qv {

void convert_metre_values(ValueReaderState& s, const ReaderContext& c);

// The length unit the question gives a grid's elevations in ("heights in
// feet", "DEM (ft)"), the one `convert_metre_values` converts them from;
// empty when it says none.
std::string said_elevation_unit(const std::vector<Token>& tokens);

// A unit written once after a run of numbers is the whole list's: a list
// read in metres whose unit was not converted ("elevations 100, 120, 130 ft"
// left in feet), or a list of plain values after which "m" may as well count
// millions ("populations 8.9, 2.1, 0.65 m"), has its unit dropped, and the
// reading is doubted naming it. Runs after `convert_metre_values`.
void check_run_units(ValueReaderState& s, const ReaderContext& c);

}  // namespace qv
