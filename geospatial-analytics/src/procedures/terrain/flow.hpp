// Flow routing on a small DEM: the D8 direction of every cell, the flow
// accumulation (Kahn's topological order of the flow graph) and the
// watershed of one outlet cell (a search upstream through the cells that
// drain into it). The raster, cell size and D8 rule are those of
// elevation_grid.hpp.
#pragma once

#include "geospatial-analytics/src/procedures/support/runtime_names.hpp"

namespace geo {

// Body of geo_d8_flow_direction: direction, the code of each cell as Floats.
PyResult proc_geo_d8_flow_direction(const PyValue& dem, const PyValue& cell_size);
// Body of geo_d8_flow_accumulation: accumulation (cells draining through
// each cell, itself included) and max_accumulation, unrounded whole Floats.
PyResult proc_geo_d8_flow_accumulation(const PyValue& dem, const PyValue& cell_size);
// Body of geo_watershed_delineation: cells, area (m^2) and the 0/1 mask of
// the catchment of the outlet (row, col).
PyResult proc_geo_watershed_delineation(const PyValue& dem, const PyValue& cell_size, const PyValue& row,
                                        const PyValue& col);

}  // namespace geo
