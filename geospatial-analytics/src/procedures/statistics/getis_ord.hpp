// Getis-Ord statistics of a positive variable under binary weights: the
// general G with its randomisation moments, and the local Gi and Gi* with
// their z-scores for hot-spot mapping. After A. Getis and J. K. Ord, "The
// analysis of spatial association by use of distance statistics" (1992) and
// J. K. Ord and A. Getis, "Local spatial autocorrelation statistics" (1995).
#pragma once

#include "geospatial-analytics/src/procedures/support/runtime_names.hpp"

namespace geo {

// Body of geo_getis_ord_general_g: G, EG, VG and the z-score.
PyResult proc_geo_getis_ord_general_g(FloatList y, FloatRows W);
// Body of geo_local_getis_ord_gi: Gs and Zs per location, statistic "gi_star" or "gi".
PyResult proc_geo_local_getis_ord_gi(FloatList y, FloatRows W, const PyValue& statistic);

}  // namespace geo
