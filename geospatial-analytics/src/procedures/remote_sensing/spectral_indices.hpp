// Spectral indices of one pixel from its surface reflectances (fractions 0-1).
//
// Vegetation: NDVI (Rouse et al. 1974), EVI with G = 2.5, C1 = 6, C2 = 7.5,
// L = 1 (Huete et al. 2002), SAVI (Huete 1988), OSAVI (Rondeaux et al. 1996),
// MSAVI (Qi et al. 1994, the closed form), EVI2 (Jiang et al. 2008).
// Water, moisture, burn and built-up land: NDWI (McFeeters 1996), MNDWI
// (Xu 2006), NDMI (Gao 1996), NBR (Key and Benson 2006), NDBI (Zha et al.
// 2003), each the normalized difference ND(a, b) = (a - b)/(a + b).
#pragma once

#include "geospatial-analytics/src/procedures/support/runtime_names.hpp"

#include <initializer_list>
#include <string_view>

namespace geo {

// Each value finite ("{name} must be a finite number") and within [0, 1]
// ("{name} must be a reflectance between 0 and 1"), in order.
PyStatus check_reflectance(std::string_view name, std::initializer_list<PyValue> values);

// (a - b)/(a + b); a zero sum is refused ("a normalized difference needs a
// non-zero sum of the bands").
PyResultOf<double> normalized_difference(double a, double b);

// Body of geo_vegetation_indices: NDVI, EVI, SAVI, OSAVI, MSAVI, EVI2.
PyResult proc_geo_vegetation_indices(const PyValue& red, const PyValue& nir, const PyValue& blue, const PyValue& L);
// Body of geo_water_burn_built_indices: NDWI, MNDWI, NDMI, NBR, NDBI.
PyResult proc_geo_water_burn_built_indices(const PyValue& green, const PyValue& nir, const PyValue& swir1,
                                           const PyValue& swir2);

}  // namespace geo
