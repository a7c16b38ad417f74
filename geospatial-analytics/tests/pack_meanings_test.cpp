// What the window shows for the inputs and outputs of the topic capabilities
// (map projections, spatial statistics, geostatistics, point patterns,
// planar vector analysis, networks, facility location, urban geography,
// terrain and remote sensing) is the text their definitions give, word for
// word: the words that help the question reader live in `words` and
// `keywords`, never in a meaning. One row per input and output.
#include <map>
#include <set>
#include <string>
#include <string_view>

#include "geospatial-analytics/src/lib.hpp"
#include "qv-engine/src/ask/ask_entry.hpp"
#include "qv-engine/src/pack/pack.hpp"

#include <gtest/gtest.h>

namespace {

// One expectation about the pack: key, side and symbol together name a single input or output, and
// meaning is the text it must carry. The first test turns each row into one lookup through
// meaning_of and one string comparison. The fields are views rather than strings, so the whole
// table can be constexpr. They point at string literals, which live as long as the program; a view
// made from a temporary string would be left dangling, so new rows should use literals as well.
struct MeaningRow {
    // Handed unchanged to find_procedure_by_key, and a key that the lookup does not find ends the
    // first test at that row. The key is repeated on every row of a capability, and that
    // repetition is what gathers the rows under one entry of the map built in the test. There is
    // no separate list of the capabilities to keep in step with the table.
    std::string_view key;
    // The spelling matters twice. meaning_of takes exactly "in" as the inputs and treats other
    // text as the outputs, and the test later uses the value as the prefix of its bookkeeping
    // entries. A row with the side "output" would therefore find its text and pass the comparison,
    // but it would be recorded as "output x", and the second pass, which looks for "out x", would
    // report the output as having no row.
    std::string_view side;  // "in" or "out"
    // Compared with case kept, which some capabilities rely on: geo_gravity_model_poisson_fit has
    // both "D" (destination masses) and "d" (distances between the pairs). A symbol identifies an
    // entry only together with its side, since geo_network_connectivity_indices has "edges" as an
    // input and again as an output, with different texts.
    std::string_view symbol;
    // The full expected text, including case, spacing, punctuation and the unit in brackets. The
    // rows keep to plain ASCII spellings such as "Frechet", "um" and "m^2", so a pack text that
    // used an accented letter or a superscript would count as different even though it reads the
    // same. A change to a meaning in the pack has to be made here too, in the same words.
    std::string_view meaning;
};

// Rows may stand in any order, because the test collects them by key; the grouping and the key
// comment above each group are for the reader. Listing a capability is a commitment to list it
// whole: as soon as one row names it, the second pass of the test demands a row for each of its
// inputs and outputs. Wording is not uniform between capabilities, so take it from the definition
// and not from a neighbour: output x is "easting" in geo_mercator_forward but plain "x" in
// geo_orthographic_forward, and an input latitude is usually in "decimal degrees" while an inverse
// projection returns "degrees".
constexpr MeaningRow kDefinedMeanings[] = {
    // geo_mean_center_standard_distance
    {"geo_mean_center_standard_distance", "in", "x", "x coordinates of the points"},
    {"geo_mean_center_standard_distance", "in", "y", "y coordinates of the points"},
    {"geo_mean_center_standard_distance", "out", "mean_x", "x of the mean centre"},
    {"geo_mean_center_standard_distance", "out", "mean_y", "y of the mean centre"},
    {"geo_mean_center_standard_distance", "out", "std_distance", "standard distance: root-mean-square distance of the points from the mean centre (coordinate units)"},
    // geo_weighted_mean_center
    {"geo_weighted_mean_center", "in", "x", "x coordinates of the points"},
    {"geo_weighted_mean_center", "in", "y", "y coordinates of the points"},
    {"geo_weighted_mean_center", "in", "w", "weight of each point (zero or positive, e.g. population)"},
    {"geo_weighted_mean_center", "out", "wmean_x", "x of the weighted mean centre"},
    {"geo_weighted_mean_center", "out", "wmean_y", "y of the weighted mean centre"},
    {"geo_weighted_mean_center", "out", "weighted_std_distance", "weighted standard distance about the weighted centre (coordinate units)"},
    // geo_standard_deviational_ellipse
    {"geo_standard_deviational_ellipse", "in", "x", "x coordinates of the points"},
    {"geo_standard_deviational_ellipse", "in", "y", "y coordinates of the points"},
    {"geo_standard_deviational_ellipse", "out", "sx", "semi-major axis (coordinate units)"},
    {"geo_standard_deviational_ellipse", "out", "sy", "semi-minor axis (coordinate units)"},
    {"geo_standard_deviational_ellipse", "out", "orientation", "bearing of the major axis, degrees clockwise from north (0 to 180)"},
    // geo_nearest_neighbour_index
    {"geo_nearest_neighbour_index", "in", "x", "x coordinates of the points"},
    {"geo_nearest_neighbour_index", "in", "y", "y coordinates of the points"},
    {"geo_nearest_neighbour_index", "in", "area", "area of the study region (square coordinate units)"},
    {"geo_nearest_neighbour_index", "out", "d_obs", "mean observed nearest-neighbour distance"},
    {"geo_nearest_neighbour_index", "out", "d_exp", "expected mean distance 0.5/sqrt(n/A)"},
    {"geo_nearest_neighbour_index", "out", "R", "nearest-neighbour index d_obs/d_exp (below 1 clustered, above 1 dispersed)"},
    {"geo_nearest_neighbour_index", "out", "z", "z-score"},
    {"geo_nearest_neighbour_index", "out", "p_value", "two-sided p-value"},
    // geo_quadrat_test
    {"geo_quadrat_test", "in", "x", "x coordinates of the points"},
    {"geo_quadrat_test", "in", "y", "y coordinates of the points"},
    {"geo_quadrat_test", "in", "nx", "number of quadrat columns"},
    {"geo_quadrat_test", "in", "ny", "number of quadrat rows"},
    {"geo_quadrat_test", "out", "chi2", "chi-square statistic"},
    {"geo_quadrat_test", "out", "df", "degrees of freedom (cells - 1)"},
    {"geo_quadrat_test", "out", "p_value", "upper-tail p-value of the chi-square statistic"},
    {"geo_quadrat_test", "out", "vmr", "variance-to-mean ratio of the counts"},
    {"geo_quadrat_test", "out", "counts", "points in each quadrat, row by row from the south-west"},
    // geo_ripley_k
    {"geo_ripley_k", "in", "x", "x coordinates of the points"},
    {"geo_ripley_k", "in", "y", "y coordinates of the points"},
    {"geo_ripley_k", "in", "d", "distances at which to evaluate K"},
    {"geo_ripley_k", "out", "K", "K(t) at each distance (square coordinate units)"},
    {"geo_ripley_k", "out", "L", "L(t) = sqrt(K(t)/pi) at each distance"},
    {"geo_ripley_k", "out", "area", "area of the bounding rectangle"},
    // geo_kernel_density
    {"geo_kernel_density", "in", "x", "x coordinates of the events"},
    {"geo_kernel_density", "in", "y", "y coordinates of the events"},
    {"geo_kernel_density", "in", "px", "x of the location"},
    {"geo_kernel_density", "in", "py", "y of the location"},
    {"geo_kernel_density", "in", "bandwidth", "bandwidth h (coordinate units)"},
    {"geo_kernel_density", "in", "kernel", "kernel shape"},
    {"geo_kernel_density", "out", "density", "density estimate (per square coordinate unit, integrating to 1)"},
    {"geo_kernel_density", "out", "intensity", "intensity: events per square coordinate unit"},
    // geo_douglas_peucker_simplification
    {"geo_douglas_peucker_simplification", "in", "x", "x coordinates of the vertices in order"},
    {"geo_douglas_peucker_simplification", "in", "y", "y coordinates of the vertices"},
    {"geo_douglas_peucker_simplification", "in", "tolerance", "distance tolerance (coordinate units)"},
    {"geo_douglas_peucker_simplification", "out", "kept", "indices (from 0) of the retained vertices"},
    {"geo_douglas_peucker_simplification", "out", "n_kept", "number of retained vertices"},
    // geo_discrete_frechet_distance
    {"geo_discrete_frechet_distance", "in", "x1", "x coordinates of the first line"},
    {"geo_discrete_frechet_distance", "in", "y1", "y coordinates of the first line"},
    {"geo_discrete_frechet_distance", "in", "x2", "x coordinates of the second line"},
    {"geo_discrete_frechet_distance", "in", "y2", "y coordinates of the second line"},
    {"geo_discrete_frechet_distance", "out", "distance", "discrete Frechet distance (coordinate units)"},
    // geo_polygon_compactness
    {"geo_polygon_compactness", "in", "x", "x coordinates of the vertices in order (not repeating the first)"},
    {"geo_polygon_compactness", "in", "y", "y coordinates of the vertices"},
    {"geo_polygon_compactness", "out", "area", "area (square coordinate units)"},
    {"geo_polygon_compactness", "out", "perimeter", "perimeter (coordinate units)"},
    {"geo_polygon_compactness", "out", "polsby_popper", "4 pi A / P^2"},
    {"geo_polygon_compactness", "out", "schwartzberg", "P / (2 sqrt(pi A))"},
    {"geo_polygon_compactness", "out", "convex_hull_ratio", "area / convex hull area"},
    {"geo_polygon_compactness", "out", "reock", "area / area of the minimum enclosing circle"},
    // geo_d8_flow_direction
    {"geo_d8_flow_direction", "in", "dem", "elevations (row 0 to the north), at most 900 cells"},
    {"geo_d8_flow_direction", "in", "cell_size", "cell size"},
    {"geo_d8_flow_direction", "out", "direction", "D8 code of each cell (matrix)"},
    // geo_d8_flow_accumulation
    {"geo_d8_flow_accumulation", "in", "dem", "elevations (row 0 to the north), at most 900 cells"},
    {"geo_d8_flow_accumulation", "in", "cell_size", "cell size"},
    {"geo_d8_flow_accumulation", "out", "accumulation", "contributing cells of each cell, itself included (matrix)"},
    {"geo_d8_flow_accumulation", "out", "max_accumulation", "largest accumulation"},
    // geo_watershed_delineation
    {"geo_watershed_delineation", "in", "dem", "elevations (row 0 to the north), at most 900 cells"},
    {"geo_watershed_delineation", "in", "cell_size", "cell size"},
    {"geo_watershed_delineation", "in", "row", "outlet row (from 0, north)"},
    {"geo_watershed_delineation", "in", "col", "outlet column (from 0, west)"},
    {"geo_watershed_delineation", "out", "cells", "number of cells in the catchment (outlet included)"},
    {"geo_watershed_delineation", "out", "area", "catchment area"},
    {"geo_watershed_delineation", "out", "mask", "1 for cells in the catchment, 0 elsewhere (matrix)"},
    // geo_slope_aspect_horn
    {"geo_slope_aspect_horn", "in", "window", "3 x 3 elevations in metres, row 0 to the north, column 0 to the west"},
    {"geo_slope_aspect_horn", "in", "cell_size", "cell size (square cells)"},
    {"geo_slope_aspect_horn", "out", "slope_deg", "slope (degrees)"},
    {"geo_slope_aspect_horn", "out", "slope_percent", "slope (per cent)"},
    {"geo_slope_aspect_horn", "out", "aspect_deg", "aspect: downslope direction clockwise from north (none for a flat window)"},
    // geo_hillshade
    {"geo_hillshade", "in", "window", "3 x 3 elevations in metres, row 0 to the north"},
    {"geo_hillshade", "in", "cell_size", "cell size"},
    {"geo_hillshade", "in", "sun_azimuth", "sun azimuth, clockwise from north (decimal degrees)"},
    {"geo_hillshade", "in", "sun_altitude", "sun altitude above the horizon (decimal degrees)"},
    {"geo_hillshade", "out", "illumination", "cos(incidence angle) (negative in self-shadow)"},
    {"geo_hillshade", "out", "hillshade", "255 x max(0, illumination)"},
    // geo_terrain_curvature
    {"geo_terrain_curvature", "in", "window", "3 x 3 elevations in metres, row 0 to the north"},
    {"geo_terrain_curvature", "in", "cell_size", "cell size"},
    {"geo_terrain_curvature", "out", "curvature", "total curvature -2(D + E) (1/m; positive upwardly convex)"},
    {"geo_terrain_curvature", "out", "profile", "profile curvature (1/m)"},
    {"geo_terrain_curvature", "out", "plan", "plan curvature (1/m)"},
    // geo_terrain_ruggedness
    {"geo_terrain_ruggedness", "in", "window", "3 x 3 elevations in metres"},
    {"geo_terrain_ruggedness", "out", "TRI", "terrain ruggedness index (m)"},
    {"geo_terrain_ruggedness", "out", "TPI", "topographic position index (m)"},
    {"geo_terrain_ruggedness", "out", "relief", "maximum minus minimum elevation (m)"},
    // geo_line_of_sight_profile
    {"geo_line_of_sight_profile", "in", "d", "distances along the profile in metres, starting at 0 (the observer)"},
    {"geo_line_of_sight_profile", "in", "z", "ground elevations in metres"},
    {"geo_line_of_sight_profile", "in", "observer_height", "eye height above the ground"},
    {"geo_line_of_sight_profile", "in", "target_height", "target height above the ground"},
    {"geo_line_of_sight_profile", "in", "curvature", "none, or the drop d^2 (1 - k)/(2R) with R = 6371 km and k = 0.13"},
    {"geo_line_of_sight_profile", "out", "visible", "1 if the target over each point is visible, else 0 (the observer's own point is 1)"},
    {"geo_line_of_sight_profile", "out", "n_visible", "number of visible points beyond the observer"},
    // geo_vegetation_indices
    {"geo_vegetation_indices", "in", "red", "red reflectance (0-1)"},
    {"geo_vegetation_indices", "in", "nir", "near-infrared reflectance (0-1)"},
    {"geo_vegetation_indices", "in", "blue", "blue reflectance (0-1)"},
    {"geo_vegetation_indices", "in", "L", "SAVI soil adjustment factor (0.5 is usual)"},
    {"geo_vegetation_indices", "out", "NDVI", "(NIR - R)/(NIR + R)"},
    {"geo_vegetation_indices", "out", "EVI", "2.5 (NIR - R)/(NIR + 6R - 7.5B + 1)"},
    {"geo_vegetation_indices", "out", "SAVI", "(1 + L)(NIR - R)/(NIR + R + L)"},
    {"geo_vegetation_indices", "out", "OSAVI", "(NIR - R)/(NIR + R + 0.16)"},
    {"geo_vegetation_indices", "out", "MSAVI", "(2NIR + 1 - sqrt((2NIR + 1)^2 - 8(NIR - R)))/2"},
    {"geo_vegetation_indices", "out", "EVI2", "2.5 (NIR - R)/(NIR + 2.4R + 1)"},
    // geo_water_burn_built_indices
    {"geo_water_burn_built_indices", "in", "green", "green reflectance (0-1)"},
    {"geo_water_burn_built_indices", "in", "nir", "near-infrared reflectance (0-1)"},
    {"geo_water_burn_built_indices", "in", "swir1", "shortwave infrared 1 (about 1.6 um) reflectance"},
    {"geo_water_burn_built_indices", "in", "swir2", "shortwave infrared 2 (about 2.2 um) reflectance"},
    {"geo_water_burn_built_indices", "out", "NDWI", "(G - NIR)/(G + NIR)"},
    {"geo_water_burn_built_indices", "out", "MNDWI", "(G - SWIR1)/(G + SWIR1)"},
    {"geo_water_burn_built_indices", "out", "NDMI", "(NIR - SWIR1)/(NIR + SWIR1)"},
    {"geo_water_burn_built_indices", "out", "NBR", "(NIR - SWIR2)/(NIR + SWIR2)"},
    {"geo_water_burn_built_indices", "out", "NDBI", "(SWIR1 - NIR)/(SWIR1 + NIR)"},
    // geo_toa_reflectance
    {"geo_toa_reflectance", "in", "radiance", "at-sensor spectral radiance (W/(m^2 sr um))"},
    {"geo_toa_reflectance", "in", "esun", "band mean exoatmospheric solar irradiance ESUN (W/(m^2 um))"},
    {"geo_toa_reflectance", "in", "doy", "day of year (1-366)"},
    {"geo_toa_reflectance", "in", "sun_elevation", "sun elevation angle (decimal degrees)"},
    {"geo_toa_reflectance", "out", "earth_sun_distance", "Earth-Sun distance (astronomical units)"},
    {"geo_toa_reflectance", "out", "reflectance", "top-of-atmosphere reflectance"},
    // geo_brightness_temperature
    {"geo_brightness_temperature", "in", "radiance", "spectral radiance (W/(m^2 sr um))"},
    {"geo_brightness_temperature", "in", "K1", "band constant K1 (W/(m^2 sr um))"},
    {"geo_brightness_temperature", "in", "K2", "band constant K2 (kelvin)"},
    {"geo_brightness_temperature", "out", "T", "brightness temperature"},
    // geo_ground_sample_distance
    {"geo_ground_sample_distance", "in", "pixel_pitch", "detector pixel pitch"},
    {"geo_ground_sample_distance", "in", "focal_length", "focal length"},
    {"geo_ground_sample_distance", "in", "altitude", "height above the ground"},
    {"geo_ground_sample_distance", "in", "pixels", "number of pixels across track"},
    {"geo_ground_sample_distance", "out", "gsd", "ground sample distance"},
    {"geo_ground_sample_distance", "out", "swath", "swath width"},
    // geo_classification_accuracy
    {"geo_classification_accuracy", "in", "matrix", "confusion matrix of sample counts: rows = map (classified) classes, columns = reference classes"},
    {"geo_classification_accuracy", "out", "overall", "overall accuracy"},
    {"geo_classification_accuracy", "out", "kappa", "Cohen's kappa"},
    {"geo_classification_accuracy", "out", "producers", "producer's accuracy of each class (1 - omission error)"},
    {"geo_classification_accuracy", "out", "users", "user's accuracy of each class (1 - commission error)"},
    // geo_web_mercator_forward
    {"geo_web_mercator_forward", "in", "lat", "latitude (WGS84) (decimal degrees)"},
    {"geo_web_mercator_forward", "in", "lon", "longitude (WGS84) (decimal degrees)"},
    {"geo_web_mercator_forward", "out", "x", "Web Mercator x"},
    {"geo_web_mercator_forward", "out", "y", "Web Mercator y"},
    // geo_web_mercator_inverse
    {"geo_web_mercator_inverse", "in", "x", "Web Mercator x"},
    {"geo_web_mercator_inverse", "in", "y", "Web Mercator y"},
    {"geo_web_mercator_inverse", "out", "lat", "latitude (degrees)"},
    {"geo_web_mercator_inverse", "out", "lon", "longitude (degrees)"},
    // geo_web_map_tile
    {"geo_web_map_tile", "in", "lat", "latitude (decimal degrees)"},
    {"geo_web_map_tile", "in", "lon", "longitude (decimal degrees)"},
    {"geo_web_map_tile", "in", "zoom", "zoom level (0-24)"},
    {"geo_web_map_tile", "out", "tile_x", "tile column (from 180 W)"},
    {"geo_web_map_tile", "out", "tile_y", "tile row (from the north edge)"},
    {"geo_web_map_tile", "out", "quadkey", "quadkey of the tile"},
    // geo_mercator_forward
    {"geo_mercator_forward", "in", "lat", "latitude (decimal degrees)"},
    {"geo_mercator_forward", "in", "lon", "longitude (decimal degrees)"},
    {"geo_mercator_forward", "in", "lon0", "central meridian (decimal degrees)"},
    {"geo_mercator_forward", "in", "lat_ts", "latitude of true scale (standard parallel) (decimal degrees)"},
    {"geo_mercator_forward", "in", "ellipsoid", "reference ellipsoid"},
    {"geo_mercator_forward", "out", "x", "easting"},
    {"geo_mercator_forward", "out", "y", "northing"},
    {"geo_mercator_forward", "out", "k", "point scale factor"},
    // geo_mercator_inverse
    {"geo_mercator_inverse", "in", "x", "easting"},
    {"geo_mercator_inverse", "in", "y", "northing"},
    {"geo_mercator_inverse", "in", "lon0", "central meridian (decimal degrees)"},
    {"geo_mercator_inverse", "in", "lat_ts", "latitude of true scale (decimal degrees)"},
    {"geo_mercator_inverse", "in", "ellipsoid", "reference ellipsoid"},
    {"geo_mercator_inverse", "out", "lat", "latitude (degrees)"},
    {"geo_mercator_inverse", "out", "lon", "longitude (degrees)"},
    // geo_transverse_mercator_forward
    {"geo_transverse_mercator_forward", "in", "lat", "latitude (decimal degrees)"},
    {"geo_transverse_mercator_forward", "in", "lon", "longitude (decimal degrees)"},
    {"geo_transverse_mercator_forward", "in", "lat0", "latitude of origin (decimal degrees)"},
    {"geo_transverse_mercator_forward", "in", "lon0", "central meridian (decimal degrees)"},
    {"geo_transverse_mercator_forward", "in", "k0", "scale factor on the central meridian"},
    {"geo_transverse_mercator_forward", "in", "ellipsoid", "reference ellipsoid"},
    {"geo_transverse_mercator_forward", "in", "FE", "false easting (default 0)"},
    {"geo_transverse_mercator_forward", "in", "FN", "false northing (default 0)"},
    {"geo_transverse_mercator_forward", "out", "x", "easting"},
    {"geo_transverse_mercator_forward", "out", "y", "northing"},
    {"geo_transverse_mercator_forward", "out", "k", "point scale factor"},
    {"geo_transverse_mercator_forward", "out", "gamma", "grid convergence (degrees, positive east of the central meridian in the north)"},
    // geo_utm_forward
    {"geo_utm_forward", "in", "lat", "latitude (decimal degrees)"},
    {"geo_utm_forward", "in", "lon", "longitude (decimal degrees)"},
    {"geo_utm_forward", "in", "ellipsoid", "reference ellipsoid"},
    {"geo_utm_forward", "out", "easting", "UTM easting"},
    {"geo_utm_forward", "out", "northing", "UTM northing"},
    {"geo_utm_forward", "out", "zone", "UTM zone number"},
    {"geo_utm_forward", "out", "hemisphere", "N or S"},
    {"geo_utm_forward", "out", "k", "point scale factor"},
    {"geo_utm_forward", "out", "gamma", "grid convergence (degrees)"},
    // geo_utm_inverse
    {"geo_utm_inverse", "in", "easting", "UTM easting"},
    {"geo_utm_inverse", "in", "northing", "UTM northing"},
    {"geo_utm_inverse", "in", "zone", "UTM zone number"},
    {"geo_utm_inverse", "in", "hemisphere", "hemisphere of the zone (N: false northing 0; S: false northing 10000 km)"},
    {"geo_utm_inverse", "in", "ellipsoid", "reference ellipsoid"},
    {"geo_utm_inverse", "out", "lat", "latitude (degrees)"},
    {"geo_utm_inverse", "out", "lon", "longitude (degrees)"},
    // geo_lambert_conformal_conic_forward
    {"geo_lambert_conformal_conic_forward", "in", "lat", "latitude (decimal degrees)"},
    {"geo_lambert_conformal_conic_forward", "in", "lon", "longitude (decimal degrees)"},
    {"geo_lambert_conformal_conic_forward", "in", "lat1", "first standard parallel (decimal degrees)"},
    {"geo_lambert_conformal_conic_forward", "in", "lat2", "second standard parallel (decimal degrees)"},
    {"geo_lambert_conformal_conic_forward", "in", "lat0", "latitude of origin (decimal degrees)"},
    {"geo_lambert_conformal_conic_forward", "in", "lon0", "central meridian (decimal degrees)"},
    {"geo_lambert_conformal_conic_forward", "in", "ellipsoid", "reference ellipsoid"},
    {"geo_lambert_conformal_conic_forward", "in", "FE", "false easting (default 0)"},
    {"geo_lambert_conformal_conic_forward", "in", "FN", "false northing (default 0)"},
    {"geo_lambert_conformal_conic_forward", "out", "x", "easting"},
    {"geo_lambert_conformal_conic_forward", "out", "y", "northing"},
    {"geo_lambert_conformal_conic_forward", "out", "k", "point scale factor"},
    {"geo_lambert_conformal_conic_forward", "out", "gamma", "grid convergence (degrees)"},
    // geo_lambert_conformal_conic_inverse
    {"geo_lambert_conformal_conic_inverse", "in", "x", "easting"},
    {"geo_lambert_conformal_conic_inverse", "in", "y", "northing"},
    {"geo_lambert_conformal_conic_inverse", "in", "lat1", "first standard parallel (decimal degrees)"},
    {"geo_lambert_conformal_conic_inverse", "in", "lat2", "second standard parallel (decimal degrees)"},
    {"geo_lambert_conformal_conic_inverse", "in", "lat0", "latitude of origin (decimal degrees)"},
    {"geo_lambert_conformal_conic_inverse", "in", "lon0", "central meridian (decimal degrees)"},
    {"geo_lambert_conformal_conic_inverse", "in", "ellipsoid", "reference ellipsoid"},
    {"geo_lambert_conformal_conic_inverse", "in", "FE", "false easting (default 0)"},
    {"geo_lambert_conformal_conic_inverse", "in", "FN", "false northing (default 0)"},
    {"geo_lambert_conformal_conic_inverse", "out", "lat", "latitude (degrees)"},
    {"geo_lambert_conformal_conic_inverse", "out", "lon", "longitude (degrees)"},
    // geo_albers_equal_area_forward
    {"geo_albers_equal_area_forward", "in", "lat", "latitude (decimal degrees)"},
    {"geo_albers_equal_area_forward", "in", "lon", "longitude (decimal degrees)"},
    {"geo_albers_equal_area_forward", "in", "lat1", "first standard parallel (decimal degrees)"},
    {"geo_albers_equal_area_forward", "in", "lat2", "second standard parallel (decimal degrees)"},
    {"geo_albers_equal_area_forward", "in", "lat0", "latitude of origin (decimal degrees)"},
    {"geo_albers_equal_area_forward", "in", "lon0", "central meridian (decimal degrees)"},
    {"geo_albers_equal_area_forward", "in", "ellipsoid", "reference ellipsoid"},
    {"geo_albers_equal_area_forward", "in", "FE", "false easting (default 0)"},
    {"geo_albers_equal_area_forward", "in", "FN", "false northing (default 0)"},
    {"geo_albers_equal_area_forward", "out", "x", "easting"},
    {"geo_albers_equal_area_forward", "out", "y", "northing"},
    {"geo_albers_equal_area_forward", "out", "k", "scale factor along the parallel"},
    {"geo_albers_equal_area_forward", "out", "h", "scale factor along the meridian"},
    // geo_albers_equal_area_inverse
    {"geo_albers_equal_area_inverse", "in", "x", "easting"},
    {"geo_albers_equal_area_inverse", "in", "y", "northing"},
    {"geo_albers_equal_area_inverse", "in", "lat1", "first standard parallel (decimal degrees)"},
    {"geo_albers_equal_area_inverse", "in", "lat2", "second standard parallel (decimal degrees)"},
    {"geo_albers_equal_area_inverse", "in", "lat0", "latitude of origin (decimal degrees)"},
    {"geo_albers_equal_area_inverse", "in", "lon0", "central meridian (decimal degrees)"},
    {"geo_albers_equal_area_inverse", "in", "ellipsoid", "reference ellipsoid"},
    {"geo_albers_equal_area_inverse", "in", "FE", "false easting (default 0)"},
    {"geo_albers_equal_area_inverse", "in", "FN", "false northing (default 0)"},
    {"geo_albers_equal_area_inverse", "out", "lat", "latitude (degrees)"},
    {"geo_albers_equal_area_inverse", "out", "lon", "longitude (degrees)"},
    // geo_lambert_azimuthal_equal_area_forward
    {"geo_lambert_azimuthal_equal_area_forward", "in", "lat", "latitude (decimal degrees)"},
    {"geo_lambert_azimuthal_equal_area_forward", "in", "lon", "longitude (decimal degrees)"},
    {"geo_lambert_azimuthal_equal_area_forward", "in", "lat0", "latitude of the centre (decimal degrees)"},
    {"geo_lambert_azimuthal_equal_area_forward", "in", "lon0", "longitude of the centre (decimal degrees)"},
    {"geo_lambert_azimuthal_equal_area_forward", "in", "ellipsoid", "reference ellipsoid"},
    {"geo_lambert_azimuthal_equal_area_forward", "in", "FE", "false easting (default 0)"},
    {"geo_lambert_azimuthal_equal_area_forward", "in", "FN", "false northing (default 0)"},
    {"geo_lambert_azimuthal_equal_area_forward", "out", "x", "easting"},
    {"geo_lambert_azimuthal_equal_area_forward", "out", "y", "northing"},
    // geo_polar_stereographic_forward
    {"geo_polar_stereographic_forward", "in", "lat", "latitude (decimal degrees)"},
    {"geo_polar_stereographic_forward", "in", "lon", "longitude (decimal degrees)"},
    {"geo_polar_stereographic_forward", "in", "pole", "pole at the projection centre"},
    {"geo_polar_stereographic_forward", "in", "lat_ts", "latitude of true scale (decimal degrees)"},
    {"geo_polar_stereographic_forward", "in", "lon0", "longitude of the downward (north pole) or upward (south pole) y axis (decimal degrees)"},
    {"geo_polar_stereographic_forward", "in", "ellipsoid", "reference ellipsoid"},
    {"geo_polar_stereographic_forward", "in", "FE", "false easting (default 0)"},
    {"geo_polar_stereographic_forward", "in", "FN", "false northing (default 0)"},
    {"geo_polar_stereographic_forward", "out", "x", "easting"},
    {"geo_polar_stereographic_forward", "out", "y", "northing"},
    {"geo_polar_stereographic_forward", "out", "k", "point scale factor"},
    // geo_azimuthal_equidistant_forward
    {"geo_azimuthal_equidistant_forward", "in", "lat", "latitude (decimal degrees)"},
    {"geo_azimuthal_equidistant_forward", "in", "lon", "longitude (decimal degrees)"},
    {"geo_azimuthal_equidistant_forward", "in", "lat0", "latitude of the centre (decimal degrees)"},
    {"geo_azimuthal_equidistant_forward", "in", "lon0", "longitude of the centre (decimal degrees)"},
    {"geo_azimuthal_equidistant_forward", "in", "ellipsoid", "reference ellipsoid"},
    {"geo_azimuthal_equidistant_forward", "in", "FE", "false easting (default 0)"},
    {"geo_azimuthal_equidistant_forward", "in", "FN", "false northing (default 0)"},
    {"geo_azimuthal_equidistant_forward", "out", "x", "easting"},
    {"geo_azimuthal_equidistant_forward", "out", "y", "northing"},
    {"geo_azimuthal_equidistant_forward", "out", "distance", "geodesic distance from the centre"},
    {"geo_azimuthal_equidistant_forward", "out", "azimuth", "geodesic azimuth from the centre (degrees)"},
    // geo_orthographic_forward
    {"geo_orthographic_forward", "in", "lat", "latitude (decimal degrees)"},
    {"geo_orthographic_forward", "in", "lon", "longitude (decimal degrees)"},
    {"geo_orthographic_forward", "in", "lat0", "latitude of the centre (decimal degrees)"},
    {"geo_orthographic_forward", "in", "lon0", "longitude of the centre (decimal degrees)"},
    {"geo_orthographic_forward", "in", "R", "radius of the sphere"},
    {"geo_orthographic_forward", "out", "x", "x"},
    {"geo_orthographic_forward", "out", "y", "y"},
    // geo_gnomonic_forward
    {"geo_gnomonic_forward", "in", "lat", "latitude (decimal degrees)"},
    {"geo_gnomonic_forward", "in", "lon", "longitude (decimal degrees)"},
    {"geo_gnomonic_forward", "in", "lat0", "latitude of the centre (decimal degrees)"},
    {"geo_gnomonic_forward", "in", "lon0", "longitude of the centre (decimal degrees)"},
    {"geo_gnomonic_forward", "in", "R", "radius of the sphere"},
    {"geo_gnomonic_forward", "out", "x", "x"},
    {"geo_gnomonic_forward", "out", "y", "y"},
    // geo_equirectangular_forward
    {"geo_equirectangular_forward", "in", "lat", "latitude (decimal degrees)"},
    {"geo_equirectangular_forward", "in", "lon", "longitude (decimal degrees)"},
    {"geo_equirectangular_forward", "in", "lat_ts", "standard parallel (true scale) (decimal degrees)"},
    {"geo_equirectangular_forward", "in", "lat0", "latitude of origin (decimal degrees)"},
    {"geo_equirectangular_forward", "in", "lon0", "central meridian (decimal degrees)"},
    {"geo_equirectangular_forward", "in", "R", "radius of the sphere"},
    {"geo_equirectangular_forward", "out", "x", "x"},
    {"geo_equirectangular_forward", "out", "y", "y"},
    // geo_cylindrical_equal_area_forward
    {"geo_cylindrical_equal_area_forward", "in", "lat", "latitude (decimal degrees)"},
    {"geo_cylindrical_equal_area_forward", "in", "lon", "longitude (decimal degrees)"},
    {"geo_cylindrical_equal_area_forward", "in", "lat_ts", "standard parallel (decimal degrees)"},
    {"geo_cylindrical_equal_area_forward", "in", "lon0", "central meridian (decimal degrees)"},
    {"geo_cylindrical_equal_area_forward", "in", "R", "radius of the sphere"},
    {"geo_cylindrical_equal_area_forward", "out", "x", "x"},
    {"geo_cylindrical_equal_area_forward", "out", "y", "y"},
    // geo_mollweide_forward
    {"geo_mollweide_forward", "in", "lat", "latitude (decimal degrees)"},
    {"geo_mollweide_forward", "in", "lon", "longitude (decimal degrees)"},
    {"geo_mollweide_forward", "in", "lon0", "central meridian (decimal degrees)"},
    {"geo_mollweide_forward", "in", "R", "radius of the sphere"},
    {"geo_mollweide_forward", "out", "x", "x"},
    {"geo_mollweide_forward", "out", "y", "y"},
    // geo_sinusoidal_forward
    {"geo_sinusoidal_forward", "in", "lat", "latitude (decimal degrees)"},
    {"geo_sinusoidal_forward", "in", "lon", "longitude (decimal degrees)"},
    {"geo_sinusoidal_forward", "in", "lon0", "central meridian (decimal degrees)"},
    {"geo_sinusoidal_forward", "in", "ellipsoid", "reference ellipsoid"},
    {"geo_sinusoidal_forward", "out", "x", "easting"},
    {"geo_sinusoidal_forward", "out", "y", "northing"},
    // geo_tissot_indicatrix
    {"geo_tissot_indicatrix", "in", "projection", "projection (spherical form, central meridian 0)"},
    {"geo_tissot_indicatrix", "in", "lat", "latitude (decimal degrees)"},
    {"geo_tissot_indicatrix", "in", "lon", "longitude measured from the central meridian (decimal degrees)"},
    {"geo_tissot_indicatrix", "out", "h", "scale factor along the meridian"},
    {"geo_tissot_indicatrix", "out", "k", "scale factor along the parallel"},
    {"geo_tissot_indicatrix", "out", "theta_prime", "angle between the projected meridian and parallel (degrees, at most 90)"},
    {"geo_tissot_indicatrix", "out", "a", "maximum scale factor (semi-major axis)"},
    {"geo_tissot_indicatrix", "out", "b", "minimum scale factor (semi-minor axis)"},
    {"geo_tissot_indicatrix", "out", "omega", "maximum angular distortion (degrees)"},
    {"geo_tissot_indicatrix", "out", "s", "areal scale factor"},
    // geo_spatial_lag
    {"geo_spatial_lag", "in", "y", "values at the n locations"},
    {"geo_spatial_lag", "in", "W", "spatial weights matrix (n x n, zero diagonal, row i lists the weights of i's neighbours)"},
    {"geo_spatial_lag", "in", "transform", "row-standardize the weights (row) or use them as given (none)"},
    {"geo_spatial_lag", "out", "lag", "spatial lag at each location"},
    // geo_morans_i
    {"geo_morans_i", "in", "y", "values at the n locations"},
    {"geo_morans_i", "in", "W", "spatial weights matrix (n x n, zero diagonal, row i lists the weights of i's neighbours)"},
    {"geo_morans_i", "in", "transform", "row-standardize the weights (row) or use them as given (none)"},
    {"geo_morans_i", "out", "I", "Moran's I"},
    {"geo_morans_i", "out", "EI", "expected I = -1/(n-1)"},
    {"geo_morans_i", "out", "VI_norm", "variance under normality"},
    {"geo_morans_i", "out", "z_norm", "z-score under normality"},
    {"geo_morans_i", "out", "p_norm", "two-sided p-value under normality"},
    {"geo_morans_i", "out", "VI_rand", "variance under randomization"},
    {"geo_morans_i", "out", "z_rand", "z-score under randomization"},
    {"geo_morans_i", "out", "p_rand", "two-sided p-value under randomization"},
    // geo_local_morans_i
    {"geo_local_morans_i", "in", "y", "values at the n locations"},
    {"geo_local_morans_i", "in", "W", "spatial weights matrix (row-standardized internally)"},
    {"geo_local_morans_i", "out", "Is", "local Moran's I of each location"},
    {"geo_local_morans_i", "out", "quadrant", "quadrant of each location (1 HH, 2 LH, 3 LL, 4 HL)"},
    // geo_bivariate_morans_i
    {"geo_bivariate_morans_i", "in", "x", "first variable at the n locations"},
    {"geo_bivariate_morans_i", "in", "y", "second variable at the n locations"},
    {"geo_bivariate_morans_i", "in", "W", "spatial weights matrix (row-standardized internally)"},
    {"geo_bivariate_morans_i", "out", "I_xy", "bivariate Moran's I"},
    // geo_gearys_c
    {"geo_gearys_c", "in", "y", "values at the n locations"},
    {"geo_gearys_c", "in", "W", "spatial weights matrix (n x n, zero diagonal, row i lists the weights of i's neighbours)"},
    {"geo_gearys_c", "in", "transform", "row-standardize the weights (row) or use them as given (none)"},
    {"geo_gearys_c", "out", "C", "Geary's C"},
    {"geo_gearys_c", "out", "VC_norm", "variance under normality"},
    {"geo_gearys_c", "out", "z_norm", "z-score under normality"},
    {"geo_gearys_c", "out", "VC_rand", "variance under randomization"},
    {"geo_gearys_c", "out", "z_rand", "z-score under randomization"},
    // geo_join_counts
    {"geo_join_counts", "in", "y", "binary variable at the n areas (1 black, 0 white)"},
    {"geo_join_counts", "in", "W", "binary symmetric contiguity matrix (0/1, zero diagonal)"},
    {"geo_join_counts", "out", "BB", "black-black joins"},
    {"geo_join_counts", "out", "BW", "black-white joins"},
    {"geo_join_counts", "out", "WW", "white-white joins"},
    {"geo_join_counts", "out", "J", "total joins"},
    // geo_getis_ord_general_g
    {"geo_getis_ord_general_g", "in", "y", "positive values at the n locations"},
    {"geo_getis_ord_general_g", "in", "W", "binary spatial weights matrix (0/1, zero diagonal)"},
    {"geo_getis_ord_general_g", "out", "G", "general G"},
    {"geo_getis_ord_general_g", "out", "EG", "expected G = S0/(n(n-1))"},
    {"geo_getis_ord_general_g", "out", "VG", "variance of G under randomization"},
    {"geo_getis_ord_general_g", "out", "z_norm", "z-score"},
    // geo_local_getis_ord_gi
    {"geo_local_getis_ord_gi", "in", "y", "positive values at the n locations"},
    {"geo_local_getis_ord_gi", "in", "W", "binary spatial weights matrix (0/1, zero diagonal)"},
    {"geo_local_getis_ord_gi", "in", "statistic", "Gi* (the location counts as its own neighbour) or Gi"},
    {"geo_local_getis_ord_gi", "out", "Gs", "local G of each location"},
    {"geo_local_getis_ord_gi", "out", "Zs", "z-score of each location"},
    // geo_knn_weights
    {"geo_knn_weights", "in", "x", "x coordinates"},
    {"geo_knn_weights", "in", "y", "y coordinates"},
    {"geo_knn_weights", "in", "k", "number of neighbours"},
    {"geo_knn_weights", "out", "W", "weights matrix (n x n, 0/1)"},
    {"geo_knn_weights", "out", "s0", "sum of all weights (n k)"},
    {"geo_knn_weights", "out", "symmetric", "whether W is symmetric"},
    // geo_distance_band_weights
    {"geo_distance_band_weights", "in", "x", "x coordinates"},
    {"geo_distance_band_weights", "in", "y", "y coordinates"},
    {"geo_distance_band_weights", "in", "threshold", "distance threshold (coordinate units)"},
    {"geo_distance_band_weights", "out", "W", "weights matrix (n x n, 0/1)"},
    {"geo_distance_band_weights", "out", "neighbours", "number of neighbours of each point"},
    {"geo_distance_band_weights", "out", "s0", "sum of all weights"},
    {"geo_distance_band_weights", "out", "islands", "number of points without neighbours"},
    // geo_idw_interpolation
    {"geo_idw_interpolation", "in", "x", "x coordinates of the samples"},
    {"geo_idw_interpolation", "in", "y", "y coordinates of the samples"},
    {"geo_idw_interpolation", "in", "z", "sample values"},
    {"geo_idw_interpolation", "in", "px", "x of the location"},
    {"geo_idw_interpolation", "in", "py", "y of the location"},
    {"geo_idw_interpolation", "in", "power", "distance power p (> 0)"},
    {"geo_idw_interpolation", "out", "estimate", "interpolated value"},
    // geo_ordinary_kriging
    {"geo_ordinary_kriging", "in", "x", "x coordinates of the samples"},
    {"geo_ordinary_kriging", "in", "y", "y coordinates of the samples"},
    {"geo_ordinary_kriging", "in", "z", "sample values"},
    {"geo_ordinary_kriging", "in", "px", "x of the location"},
    {"geo_ordinary_kriging", "in", "py", "y of the location"},
    {"geo_ordinary_kriging", "in", "model", "variogram model (shape of the curve)"},
    {"geo_ordinary_kriging", "in", "nugget", "nugget"},
    {"geo_ordinary_kriging", "in", "sill", "sill (nugget + partial sill)"},
    {"geo_ordinary_kriging", "in", "range", "range (practical range for exponential and gaussian)"},
    {"geo_ordinary_kriging", "out", "estimate", "kriging estimate"},
    {"geo_ordinary_kriging", "out", "variance", "kriging variance"},
    // geo_empirical_semivariogram
    {"geo_empirical_semivariogram", "in", "x", "x coordinates of the samples"},
    {"geo_empirical_semivariogram", "in", "y", "y coordinates of the samples"},
    {"geo_empirical_semivariogram", "in", "z", "sample values"},
    {"geo_empirical_semivariogram", "in", "bin_edges", "increasing distance bin edges (a bin includes its lower edge)"},
    {"geo_empirical_semivariogram", "out", "gamma", "semivariance of each bin"},
    {"geo_empirical_semivariogram", "out", "counts", "number of pairs in each bin"},
    // geo_variogram_model_fit
    {"geo_variogram_model_fit", "in", "h", "lag distances"},
    {"geo_variogram_model_fit", "in", "gamma", "semivariances at the lags"},
    {"geo_variogram_model_fit", "in", "model", "variogram model (shape of the curve; the range is the practical range)"},
    {"geo_variogram_model_fit", "out", "nugget", "nugget c0"},
    {"geo_variogram_model_fit", "out", "psill", "partial sill c"},
    {"geo_variogram_model_fit", "out", "range", "practical range a"},
    {"geo_variogram_model_fit", "out", "sill", "sill c0 + c"},
    // geo_trend_surface
    {"geo_trend_surface", "in", "x", "x coordinates"},
    {"geo_trend_surface", "in", "y", "y coordinates"},
    {"geo_trend_surface", "in", "z", "values"},
    {"geo_trend_surface", "in", "order", "order of the surface (1 or 2)"},
    {"geo_trend_surface", "out", "coefficients", "b0, b1 (x), b2 (y)[, b3 (x^2), b4 (xy), b5 (y^2)]"},
    {"geo_trend_surface", "out", "r_squared", "coefficient of determination"},
    // geo_service_area
    {"geo_service_area", "in", "edges", "undirected network as weighted edges between nodes numbered 0 .. n-1"},
    {"geo_service_area", "in", "source", "facility node"},
    {"geo_service_area", "in", "cutoff", "maximum network distance or travel time"},
    {"geo_service_area", "out", "reachable", "nodes within the cutoff (ascending)"},
    {"geo_service_area", "out", "count", "number of nodes reached (the facility included)"},
    {"geo_service_area", "out", "farthest", "largest network distance within the cutoff"},
    // geo_shimbel_index
    {"geo_shimbel_index", "in", "edges", "undirected network as weighted edges between nodes numbered 0 .. n-1"},
    {"geo_shimbel_index", "out", "shimbel", "sum of shortest-path distances from each node"},
    {"geo_shimbel_index", "out", "total", "network dispersion (sum over all nodes)"},
    {"geo_shimbel_index", "out", "most_accessible", "node with the smallest Shimbel index (lowest number on ties)"},
    // geo_two_step_floating_catchment
    {"geo_two_step_floating_catchment", "in", "edges", "undirected network as weighted edges between nodes numbered 0 .. n-1"},
    {"geo_two_step_floating_catchment", "in", "population", "population at nodes 0 .. n-1"},
    {"geo_two_step_floating_catchment", "in", "supply_nodes", "nodes with a service site"},
    {"geo_two_step_floating_catchment", "in", "capacity", "capacity of each site (e.g. physicians)"},
    {"geo_two_step_floating_catchment", "in", "threshold", "catchment threshold (network distance)"},
    {"geo_two_step_floating_catchment", "out", "accessibility", "accessibility of each node (supply per person)"},
    {"geo_two_step_floating_catchment", "out", "ratios", "supply-to-population ratio of each site"},
    // geo_network_connectivity_indices
    {"geo_network_connectivity_indices", "in", "edges", "network edges between nodes numbered from 0 (lengths, if given, are ignored)"},
    {"geo_network_connectivity_indices", "out", "vertices", "number of vertices v"},
    {"geo_network_connectivity_indices", "out", "edges", "number of distinct edges e"},
    {"geo_network_connectivity_indices", "out", "components", "connected components p"},
    {"geo_network_connectivity_indices", "out", "cyclomatic", "cyclomatic number e - v + p"},
    {"geo_network_connectivity_indices", "out", "alpha", "(e - v + p)/(2v - 5)"},
    {"geo_network_connectivity_indices", "out", "beta", "e / v"},
    {"geo_network_connectivity_indices", "out", "gamma", "e / (3(v - 2))"},
    // geo_detour_index
    {"geo_detour_index", "in", "coords", "x and y of nodes 0 .. n-1 (n x 2, projected coordinates)"},
    {"geo_detour_index", "in", "edges", "street segments between nodes (lengths are computed from the coordinates)"},
    {"geo_detour_index", "in", "origin", "origin node"},
    {"geo_detour_index", "in", "destination", "destination node"},
    {"geo_detour_index", "out", "network_distance", "shortest network distance"},
    {"geo_detour_index", "out", "euclidean_distance", "straight-line distance"},
    {"geo_detour_index", "out", "detour_index", "network / straight-line distance (>= 1)"},
    // geo_gravity_accessibility
    {"geo_gravity_accessibility", "in", "edges", "undirected network as weighted edges between nodes numbered 0 .. n-1"},
    {"geo_gravity_accessibility", "in", "opportunities", "opportunities at nodes 0 .. n-1"},
    {"geo_gravity_accessibility", "in", "beta", "distance-decay parameter"},
    {"geo_gravity_accessibility", "in", "impedance", "impedance function d^-beta or exp(-beta d)"},
    {"geo_gravity_accessibility", "out", "accessibility", "accessibility of each node"},
    // geo_p_median
    {"geo_p_median", "in", "edges", "undirected network as weighted edges between nodes numbered 0 .. n-1"},
    {"geo_p_median", "in", "demand", "demand at nodes 0 .. n-1"},
    {"geo_p_median", "in", "candidates", "candidate facility nodes"},
    {"geo_p_median", "in", "p", "number of facilities to open"},
    {"geo_p_median", "out", "objective", "minimum total weighted distance"},
    {"geo_p_median", "out", "facilities", "chosen facility nodes (ascending)"},
    {"geo_p_median", "out", "mean_distance", "demand-weighted mean distance"},
    // geo_maximal_covering_location
    {"geo_maximal_covering_location", "in", "edges", "undirected network as weighted edges between nodes numbered 0 .. n-1"},
    {"geo_maximal_covering_location", "in", "demand", "demand at nodes 0 .. n-1"},
    {"geo_maximal_covering_location", "in", "candidates", "candidate facility nodes"},
    {"geo_maximal_covering_location", "in", "p", "number of facilities"},
    {"geo_maximal_covering_location", "in", "coverage", "coverage distance (network distance <= coverage counts)"},
    {"geo_maximal_covering_location", "out", "covered", "maximum covered demand"},
    {"geo_maximal_covering_location", "out", "fraction", "covered share of the total demand"},
    // geo_closest_facility
    {"geo_closest_facility", "in", "edges", "undirected network as weighted edges between nodes numbered 0 .. n-1"},
    {"geo_closest_facility", "in", "facilities", "facility nodes"},
    {"geo_closest_facility", "out", "nearest", "nearest facility of each node"},
    {"geo_closest_facility", "out", "distance", "distance to it"},
    {"geo_closest_facility", "out", "mean_distance", "mean distance to the nearest facility"},
    // geo_huff_model
    {"geo_huff_model", "in", "edges", "undirected network as weighted edges between nodes numbered 0 .. n-1"},
    {"geo_huff_model", "in", "origin", "origin node"},
    {"geo_huff_model", "in", "stores", "store nodes"},
    {"geo_huff_model", "in", "attractiveness", "attractiveness of each store (e.g. floor area)"},
    {"geo_huff_model", "in", "alpha", "attractiveness exponent"},
    {"geo_huff_model", "in", "beta", "distance-decay exponent"},
    {"geo_huff_model", "out", "probabilities", "probability of each store"},
    {"geo_huff_model", "out", "distances", "shortest-path distance to each store"},
    // geo_gravity_model_poisson_fit
    {"geo_gravity_model_poisson_fit", "in", "T", "observed flows between the pairs"},
    {"geo_gravity_model_poisson_fit", "in", "O", "origin masses (e.g. populations)"},
    {"geo_gravity_model_poisson_fit", "in", "D", "destination masses"},
    {"geo_gravity_model_poisson_fit", "in", "d", "distances between the pairs"},
    {"geo_gravity_model_poisson_fit", "out", "k", "constant"},
    {"geo_gravity_model_poisson_fit", "out", "alpha", "origin mass exponent"},
    {"geo_gravity_model_poisson_fit", "out", "beta", "destination mass exponent"},
    {"geo_gravity_model_poisson_fit", "out", "gamma", "distance-decay exponent"},
    // geo_segregation_exposure
    {"geo_segregation_exposure", "in", "x", "group count in each areal unit"},
    {"geo_segregation_exposure", "in", "t", "total population of each areal unit"},
    {"geo_segregation_exposure", "out", "isolation", "isolation index xPx"},
    {"geo_segregation_exposure", "out", "exposure", "interaction index xPy"},
    {"geo_segregation_exposure", "out", "correlation_ratio", "correlation ratio (xPx - P)/(1 - P)"},
    // geo_segregation_evenness
    {"geo_segregation_evenness", "in", "x", "group count in each areal unit"},
    {"geo_segregation_evenness", "in", "t", "total population of each areal unit"},
    {"geo_segregation_evenness", "out", "dissimilarity", "index of dissimilarity D"},
    {"geo_segregation_evenness", "out", "gini", "Gini segregation index"},
    {"geo_segregation_evenness", "out", "theil_h", "Theil's information theory index H"},
    // geo_rank_size_rule
    {"geo_rank_size_rule", "in", "populations", "populations of the settlements (any order)"},
    {"geo_rank_size_rule", "out", "q", "rank-size exponent (1 is Zipf's law)"},
    {"geo_rank_size_rule", "out", "P1_fit", "fitted population of rank 1"},
    {"geo_rank_size_rule", "out", "r_squared", "R^2 of the log-log fit"},
    {"geo_rank_size_rule", "out", "primacy", "largest / second largest population"},
    // geo_density_gradient
    {"geo_density_gradient", "in", "r", "distances from the centre (any unit)"},
    {"geo_density_gradient", "in", "D", "population densities at those distances"},
    {"geo_density_gradient", "out", "D0", "fitted central density"},
    {"geo_density_gradient", "out", "b", "density gradient (per distance unit)"},
    {"geo_density_gradient", "out", "r_squared", "R^2 of the log-linear fit"},
    {"geo_density_gradient", "out", "half_distance", "distance over which density halves (ln 2 / b), when b > 0"},
};

// Finds one input or output of a procedure by a linear scan and returns the address of its
// meaning, or null when that side has no such symbol. Returning a pointer instead of a copy lets
// the caller tell a symbol that is absent from one whose meaning is an empty string. The pointer
// refers to a string inside p, so it is usable only while that procedure exists and its lists are
// not changed. For example, "in" and "nx" on geo_quadrat_test gives the text about quadrat
// columns, while "out" and "nx" gives null unless an output has that symbol too.
const std::string* meaning_of(const qv::Procedure& p, std::string_view side, std::string_view symbol) {
    // The side must be settled before the symbol is compared, because a symbol can occur on both.
    // For geo_network_connectivity_indices and "edges", this branch leads to the text about
    // network edges between numbered nodes, and the other one to "number of distinct edges e". A
    // single search over both lists would return whichever came first and check one of the two
    // rows against the wrong text.
    if (side == "in") {
        // The loop variable has to be a reference. The address of its meaning is returned from
        // inside the loop, and with a variable held by value that address would belong to a copy
        // destroyed on return. An empty list skips the body, and control falls through to the null
        // at the end.
        for (const qv::ProcedureInput& in : p.inputs) {
            // The first match wins. If a procedure declared the same input symbol twice, the later
            // entry would not be reached from here, and its text would not be compared with any
            // row.
            if (in.symbol == symbol) return &in.meaning;
        }
    } else {
        // Reached for a side other than "in", so "out" is not tested for by name. Outputs have
        // their own type and their own list, which is why the scan is written a second time
        // instead of sharing one loop with the inputs. The reference is needed here for the same
        // reason as above.
        for (const qv::ProcedureOutput& out : p.outputs) {
            // Exact, case-sensitive equality, as for inputs. On geo_ripley_k the symbol "K" is an
            // output and "k" would not match it; on geo_albers_equal_area_forward "k" and "h" are
            // two outputs, told apart by this comparison alone.
            if (out.symbol == symbol) return &out.meaning;
        }
    }
    // Means that the procedure exists but has no such symbol on the requested side. A symbol found
    // on the other side also ends here, so a row whose side was mistyped usually shows up as a
    // null and not as a wrong text. The caller checks for this before it reads the string.
    return nullptr;
}

// Compares table and pack in both directions. The first loop goes from the table to the pack: each
// row must find its procedure and symbol, and the texts must be equal. It also records which
// symbols had a row. The second loop goes from the pack back to the table and uses that record to
// catch an input or output that was added without a row. Neither loop is enough alone: the first
// cannot notice something the table does not mention, and the second does not look at the texts.
// The second must come after the first, which fills its record.
TEST(PackMeanings, TopicCapabilitiesShowTheirDefinedTexts) {
    // The pack is held by reference for the whole test, so both loops look at the same procedures.
    // The pointers obtained below are used only while this reference is in scope.
    const qv::ModelPack& pack = geo::domain_model().pack;
    // Filled row by row in the first loop and only read in the second. The side is kept in front
    // of the symbol so that an input and an output with the same name remain two entries: for
    // geo_network_connectivity_indices the set holds "in edges" and "out edges", and losing one of
    // those rows is still noticed. Keys and entries are owned strings, which lets the second loop
    // build a std::string and look it up directly. Being a set, it does not count repeats, so a
    // row given twice is compared twice but recorded once.
    std::map<std::string, std::set<std::string>> listed;  // key -> "in x", "out y"
    // One pass over the rows with no state carried from one row to the next except the record. A
    // wrong text therefore does not disturb the rows after it, and rows of the same capability
    // need not be adjacent.
    for (const MeaningRow& row : kDefinedMeanings) {
        // The assertions below are the same for each row, so their own messages would not say
        // which row failed. This adds the row's identity, for example "geo_quadrat_test in nx", to
        // a failure reported before the end of the iteration, where the trace goes out of scope.
        // It has to stand before the first assertion to cover it. The views are turned into
        // std::string first because a string_view cannot be joined to a literal with +.
        SCOPED_TRACE(std::string(row.key) + " " + std::string(row.side) + " " + std::string(row.symbol));
        // Looked up again for each row, even when the row before had the same key. That keeps a
        // row independent of its neighbours and of the order of the table, at the price of
        // repeated searches, which is acceptable in a test.
        const qv::Procedure* p = qv::find_procedure_by_key(pack.procedures, row.key);
        // An ASSERT and not an EXPECT, because the next statement dereferences p. In GoogleTest a
        // failed ASSERT returns from the test body, so one key that is not found ends the whole
        // test: later rows are not compared and the second pass does not run. After correcting
        // such a key, run the test again, since further failures may have been hidden behind it.
        ASSERT_NE(p, nullptr);
        // The result points into the procedure and is not a copy; it is read within this iteration
        // only. It separates two kinds of failure that the next two checks report differently: a
        // symbol that the procedure does not have, and a symbol that it has with other words.
        const std::string* meaning = meaning_of(*p, row.side, row.symbol);
        // Guards the dereference in the comparison below and stops the test in the same way as an
        // unknown key. A typical cause is a symbol renamed in the pack but not in the table, or a
        // row that has "in" where "out" was meant.
        ASSERT_NE(meaning, nullptr);
        // Both sides are dereferenced to text, so characters are compared and not addresses. An
        // EXPECT is enough here: nothing after it depends on the texts being equal, so a single
        // run lists all the wordings that differ, with the actual and the expected text of each.
        // Equality is used on purpose instead of a search for a part of the text, since additional
        // words in a meaning must fail too.
        EXPECT_EQ(*meaning, row.meaning);
        // Reached even when the texts differed, because the comparison above does not stop the
        // test. A row with the wrong wording is thus reported once, as a difference in text, and
        // not a second time as a missing row. The index operator creates the empty set the first
        // time a key is seen. After the rows of geo_knn_weights its set is "in k", "in x", "in y",
        // "out W", "out s0" and "out symmetric".
        listed[std::string(row.key)].insert(std::string(row.side) + " " + std::string(row.symbol));
    }
    // Every input and output of a listed capability has its row.
    for (const auto& [key, symbols] : listed) {
        // Not checked for null again: a key enters the map only after the same lookup in the same
        // pack has passed the assertion in the first loop. Anyone who fills the map in another
        // way, or moves the insertion above that assertion, has to add a check here, because p is
        // dereferenced on the next line.
        const qv::Procedure* p = qv::find_procedure_by_key(pack.procedures, key);
        // The entry is built in the same form in which the first loop stored it, the side, one
        // space and the symbol; change one and the other must follow. Suppose geo_knn_weights
        // gained an input "metric" without a row: the first loop would still pass, but the count
        // of "in metric" is 0 and this fails. The row trace ended with the first loop, so key and
        // symbol are added to the message by hand, here "geo_knn_weights metric".
        for (const qv::ProcedureInput& in : p->inputs) EXPECT_TRUE(symbols.count("in " + in.symbol)) << key << " " << in.symbol;
        // Outputs are walked separately, since they are held in a list of their own and carry the
        // other prefix. Only capabilities with at least one row are visited by the enclosing loop,
        // so a procedure that the table does not name, such as geo_geodesic_destination in the
        // next test, may have whatever texts it likes as far as this test is concerned.
        for (const qv::ProcedureOutput& out : p->outputs) {
            // An EXPECT, so that all the gaps are listed in one run. If the row for "out edges" of
            // geo_network_connectivity_indices were deleted, the set would still hold "in edges",
            // but the count of "out edges" would be 0 and the check would fail, which is the case
            // the prefix is there for.
            EXPECT_TRUE(symbols.count("out " + out.symbol)) << key << " " << out.symbol;
        }
    }
}

// The reader still finds a result by the words kept beside its meaning, and
// the answer's phrase is the meaning people read.
TEST(PackMeanings, ReaderWordsReadButTheAnswerSaysTheMeaning) {
    // Used for the direct look at one procedure in the first half of the test. The second half
    // asks its question of the model itself, so the two halves examine the definition and the
    // reply that is built from a question.
    const qv::ModelPack& pack = geo::domain_model().pack;
    // This capability has no rows in the table above, so the wording this test depends on is
    // written out in the test itself. If its key, the order of its inputs or the text of its
    // azimuth changes, this is the place to update, not the table.
    const qv::Procedure* p = qv::find_procedure_by_key(pack.procedures, "geo_geodesic_destination");
    // The lines below read p without a further check, so the test has to stop here if the key is
    // not found.
    ASSERT_NE(p, nullptr);
    // The input is taken by position, counted from 0, so this is the third one and the procedure
    // must have at least three. Putting another input in front of it would make this line compare
    // a different meaning. The exact text matters for the next check as well: it shows that the
    // meaning says "azimuth" and does not contain the word "heading".
    EXPECT_EQ(p->inputs[2].meaning, "initial azimuth clockwise from north (decimal degrees)");
    // Looks for a word that the meaning pinned just above does not contain, so a match has to come
    // from the extra words that reader_text brings in. This is a search within the text and not an
    // equality test, so more reader words can be added freely as long as "heading" stays. The two
    // checks belong together: if "heading" were moved into the meaning, this one could still pass,
    // but the one above would fail.
    EXPECT_NE(qv::reader_text(p->inputs[2]).find("heading"), std::string::npos);

    // Runs a complete question through the model and not just a lookup. The question gives a start
    // point, a distance, an azimuth and the ellipsoid in words, and it does not name the
    // capability. It says "azimuth" and not "heading", so it does not exercise the reader word
    // checked above. The two literals are joined by the compiler into one string, and the space at
    // the end of the first keeps "initial" and "azimuth" apart.
    const qv::JsonValue reply = qv::answer_question(
        geo::domain_model(), "Where do I arrive after 100 km along a geodesic from 52.2 N, 0.12 E with an initial "
                             "azimuth of 45 degrees on WGS84?");
    // The phrase is worth reading only if the question was solved, so another outcome stops the
    // test here instead of producing a confusing failure further down. The whole reply is added to
    // the message as JSON, because the outcome alone would not explain why the question was not
    // solved. GoogleTest evaluates the streamed part only on failure, so a passing run does not
    // pay for writing it out.
    ASSERT_EQ(qv::json_get_string(reply, "outcome"), "SOLVED") << qv::json_write(reply);
    // The answer is a nested value of the reply and comes back as a pointer, so it can be absent.
    // The reply is kept in a named variable that lasts until the end of the test, which means the
    // pointer is read while the reply still exists.
    const qv::JsonValue* answer = qv::json_get(reply, "answer");
    // Reported as a missing answer and not as a crash on the next line, where the pointer is
    // dereferenced. A reply can pass the outcome check above and still fail here, as the two
    // checks read different members.
    ASSERT_NE(answer, nullptr);
    // Equality over the whole phrase shows that no reader words have been mixed into what people
    // are shown; a phrase with an added synonym would fail. Although the question asks for a
    // place, the phrase expected here names the latitude alone. Only the wording is compared, not
    // the computed number, so a change in numerical precision does not affect this test, while a
    // change to the meaning of that output does.
    EXPECT_EQ(qv::json_get_string(*answer, "phrase"), "latitude of the destination (decimal degrees)");
}

}  // namespace
