// Projected coordinates (x and y, easting and northing) written as plain
// numbers: a projection's grid is in metres, as every GIS tool takes it.
#pragma once

#include "qv-engine/src/ask/placement/value_reader_state.hpp"

namespace qv {

// Whether the input is a point's projected coordinate in length units: x,
// y, an easting or a northing.
bool is_projected_coordinate(const ModelPack& pack, const ProcedureInput& in);

// Whether the input is the grid's false easting or false northing: an
// offset in the grid's metres, which no angle could be ("false northing 0").
bool is_grid_offset(const ModelPack& pack, const ProcedureInput& in);

// A projected coordinate, a grid offset or a grid's cell size: a length that
// a plain number states in metres, the unit of the grid and of the
// elevations on it.
bool takes_grid_metres(const ModelPack& pack, const ProcedureInput& in);

// "cell (1, 1)": a pair of whole numbers in brackets fills the capability's
// row and col, in that order, when it takes both and one such pair is written.
void read_cell_index(ValueReaderState& s, const ReaderContext& c);

// A pair written "(261845.7, 6250564.3)" or "15550408.9 4257980.7" (bare,
// or with a comma between) fills the capability's x and y (or easting and
// northing) in that order, in metres. Only a pair with a value beyond any
// angle (larger than 360 in size) is read so, and not one a centre word names.
void read_projected_points(ValueReaderState& s, const ReaderContext& c);

}  // namespace qv
