// Local surface measures at the centre of a 3 x 3 elevation window (see
// elevation_grid.hpp for the window and Horn's gradients).
//
// - Slope and aspect: Horn (1981); slope = atan |grad z|, aspect the bearing
//   of steepest descent atan2(-dz/dx, -dz/dy), clockwise from north.
// - Hillshade: cos i = cos Z cos S + sin Z sin S cos(A - alpha) with Z the
//   sun's zenith angle and A its azimuth (Horn 1981; Burrough and McDonnell
//   1998, ch. 8); no cast shadows.
// - Curvature: the partial quartic of Zevenbergen and Thorne (1987), "Quantitative
//   analysis of land surface topography", Earth Surf. Processes 12, with the
//   sign convention of Moore et al. (1991): positive total curvature is
//   upwardly convex; no factor 100.
// - Ruggedness: Riley, DeGloria and Elliot (1999) TRI, the topographic
//   position index and the local relief.
#pragma once

#include "geospatial-analytics/src/procedures/support/runtime_names.hpp"

namespace geo {

// Body of geo_slope_aspect_horn: slope_deg, slope_percent, aspect_deg (None
// for a flat window; always in [0, 360) after the twelve-digit rounding).
PyResult proc_geo_slope_aspect_horn(const PyValue& window, const PyValue& cell_size);
// Body of geo_hillshade: illumination and hillshade (0-255, a Float).
PyResult proc_geo_hillshade(const PyValue& window, const PyValue& cell_size, const PyValue& sun_azimuth,
                            const PyValue& sun_altitude);
// Body of geo_terrain_curvature: curvature, profile, plan (1/m).
PyResult proc_geo_terrain_curvature(const PyValue& window, const PyValue& cell_size);
// Body of geo_terrain_ruggedness: TRI, TPI, relief (m).
PyResult proc_geo_terrain_ruggedness(const PyValue& window);

}  // namespace geo
