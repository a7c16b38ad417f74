// Estimates of a surface at one location from scattered planar samples:
// inverse-distance weighting over all samples, and ordinary kriging with a
// given semivariogram (the estimate and its kriging variance). Kriging after
// E. H. Isaaks and R. M. Srivastava, "Applied Geostatistics" (1989), ch. 12.
#pragma once

#include "geospatial-analytics/src/procedures/support/runtime_names.hpp"

namespace geo {

// Body of geo_idw_interpolation: sum d_i^-p z_i / sum d_i^-p; a location on
// a sample gives that sample's value.
PyResult proc_geo_idw_interpolation(FloatList x, FloatList y, FloatList z, const PyValue& px,
                                    const PyValue& py, const PyValue& power);
// Body of geo_ordinary_kriging: solves [Gamma 1; 1' 0][lambda; mu] = [gamma0; 1];
// estimate = lambda' z, variance = lambda' gamma0 + mu.
PyResult proc_geo_ordinary_kriging(const PyValue& x, const PyValue& y, const PyValue& z, const PyValue& px,
                                   const PyValue& py, const PyValue& model, const PyValue& nugget,
                                   const PyValue& sill, const PyValue& range);

}  // namespace geo
