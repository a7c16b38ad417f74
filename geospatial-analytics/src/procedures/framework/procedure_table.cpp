// The 99 rows of the procedure table, sorted by key, and the two operations
// over it. A row's parameters follow the order in which the model pack
// declares the capability's inputs; the checks below the table hold every
// row to the table's invariants when the program is compiled.
#include "geospatial-analytics/src/procedures/framework/procedure_table.hpp"

#include <algorithm>

#include "geospatial-analytics/src/procedures/coordinates/geocentric_local.hpp"
#include "geospatial-analytics/src/procedures/facility/facility_location.hpp"
#include "geospatial-analytics/src/procedures/geodesy/geodesics.hpp"
#include "geospatial-analytics/src/procedures/cartography/grids.hpp"
#include "geospatial-analytics/src/procedures/geodesy/latitudes.hpp"
#include "geospatial-analytics/src/procedures/networks/accessibility.hpp"
#include "geospatial-analytics/src/procedures/networks/structure.hpp"
#include "geospatial-analytics/src/procedures/notation/notation.hpp"
#include "geospatial-analytics/src/procedures/patterns/centres.hpp"
#include "geospatial-analytics/src/procedures/patterns/distance_patterns.hpp"
#include "geospatial-analytics/src/procedures/patterns/quadrat_density.hpp"
#include "geospatial-analytics/src/procedures/projections/azimuthal.hpp"
#include "geospatial-analytics/src/procedures/projections/conic.hpp"
#include "geospatial-analytics/src/procedures/projections/cylindrical.hpp"
#include "geospatial-analytics/src/procedures/projections/mercator.hpp"
#include "geospatial-analytics/src/procedures/projections/tissot.hpp"
#include "geospatial-analytics/src/procedures/projections/transverse_mercator_grid.hpp"
#include "geospatial-analytics/src/procedures/projections/web_mercator.hpp"
#include "geospatial-analytics/src/procedures/geodesy/radii.hpp"
#include "geospatial-analytics/src/procedures/geodesy/rhumb.hpp"
#include "geospatial-analytics/src/procedures/remote_sensing/classification_accuracy.hpp"
#include "geospatial-analytics/src/procedures/remote_sensing/radiometry.hpp"
#include "geospatial-analytics/src/procedures/remote_sensing/spectral_indices.hpp"
#include "geospatial-analytics/src/procedures/statistics/autocorrelation.hpp"
#include "geospatial-analytics/src/procedures/statistics/getis_ord.hpp"
#include "geospatial-analytics/src/procedures/statistics/interpolation.hpp"
#include "geospatial-analytics/src/procedures/statistics/spatial_weights.hpp"
#include "geospatial-analytics/src/procedures/statistics/trend_surface.hpp"
#include "geospatial-analytics/src/procedures/statistics/variogram.hpp"
#include "geospatial-analytics/src/procedures/terrain/flow.hpp"
#include "geospatial-analytics/src/procedures/terrain/line_of_sight.hpp"
#include "geospatial-analytics/src/procedures/terrain/surface.hpp"
#include "geospatial-analytics/src/procedures/urban/interaction.hpp"
#include "geospatial-analytics/src/procedures/urban/segregation.hpp"
#include "geospatial-analytics/src/procedures/urban/settlement.hpp"
#include "geospatial-analytics/src/procedures/vector/compactness.hpp"
#include "geospatial-analytics/src/procedures/vector/polylines.hpp"
#include "qv-engine/src/py/boundary.hpp"

namespace geo {

namespace {

using namespace param;

// Bodies are attached as they are written: replace a row's nullptr with
// positional_body<proc_geo_...>().
constexpr NativeProcedure kNativeProcedures[] = {
    {"geo_albers_equal_area_forward", positional_body<proc_geo_albers_equal_area_forward>(),
     {number("lat"), number("lon"), number("lat1"), number("lat2"), number("lat0"), number("lon0"),
      text("ellipsoid"), optional_number("FE"), optional_number("FN")}},
    {"geo_albers_equal_area_inverse", positional_body<proc_geo_albers_equal_area_inverse>(),
     {number("x"), number("y"), number("lat1"), number("lat2"), number("lat0"), number("lon0"),
      text("ellipsoid"), optional_number("FE"), optional_number("FN")}},
    {"geo_auxiliary_latitudes", positional_body<proc_geo_auxiliary_latitudes>(),
     {number("lat"), text("ellipsoid")}},
    {"geo_azimuthal_equidistant_forward", positional_body<proc_geo_azimuthal_equidistant_forward>(),
     {number("lat"), number("lon"), number("lat0"), number("lon0"), text("ellipsoid"),
      optional_number("FE"), optional_number("FN")}},
    {"geo_bivariate_morans_i", positional_body<proc_geo_bivariate_morans_i>(), {vector("x"), vector("y"), matrix("W")}},
    {"geo_brightness_temperature", positional_body<proc_geo_brightness_temperature>(), {number("radiance"), number("K1"), number("K2")}},
    {"geo_classification_accuracy", positional_body<proc_geo_classification_accuracy>(), {matrix("matrix")}},
    {"geo_closest_facility", positional_body<proc_geo_closest_facility>(), {edges("edges"), vector("facilities")}},
    {"geo_cylindrical_equal_area_forward", positional_body<proc_geo_cylindrical_equal_area_forward>(),
     {number("lat"), number("lon"), number("lat_ts"), number("lon0"), number("R")}},
    {"geo_d8_flow_accumulation", positional_body<proc_geo_d8_flow_accumulation>(), {matrix("dem"), number("cell_size")}},
    {"geo_d8_flow_direction", positional_body<proc_geo_d8_flow_direction>(), {matrix("dem"), number("cell_size")}},
    {"geo_decimal_to_dms", positional_body<proc_geo_decimal_to_dms>(), {number("decimal"), text("axis")}},
    {"geo_density_gradient", positional_body<proc_geo_density_gradient>(), {vector("r"), vector("D")}},
    {"geo_detour_index", positional_body<proc_geo_detour_index>(),
     {matrix("coords"), edges("edges"), number("origin"), number("destination")}},
    {"geo_discrete_frechet_distance", positional_body<proc_geo_discrete_frechet_distance>(), {vector("x1"), vector("y1"), vector("x2"), vector("y2")}},
    {"geo_distance_band_weights", positional_body<proc_geo_distance_band_weights>(), {vector("x"), vector("y"), number("threshold")}},
    {"geo_dms_to_decimal", positional_body<proc_geo_dms_to_decimal>(),
     {integer("degrees"), integer("minutes"), number("seconds"), text("hemisphere")}},
    {"geo_douglas_peucker_simplification", positional_body<proc_geo_douglas_peucker_simplification>(), {vector("x"), vector("y"), number("tolerance")}},
    {"geo_ecef_to_geodetic", positional_body<proc_geo_ecef_to_geodetic>(),
     {number("X"), number("Y"), number("Z"), text("ellipsoid")}},
    {"geo_empirical_semivariogram", positional_body<proc_geo_empirical_semivariogram>(), {vector("x"), vector("y"), vector("z"), vector("bin_edges")}},
    {"geo_enu_to_geodetic", positional_body<proc_geo_enu_to_geodetic>(),
     {number("lat0"), number("lon0"), number("h0"), number("e"), number("n"), number("u"),
      text("ellipsoid")}},
    {"geo_equirectangular_forward", positional_body<proc_geo_equirectangular_forward>(),
     {number("lat"), number("lon"), number("lat_ts"), number("lat0"), number("lon0"), number("R")}},
    {"geo_gearys_c", positional_body<proc_geo_gearys_c>(), {vector("y"), matrix("W"), text("transform")}},
    {"geo_geodesic_destination", positional_body<proc_geo_geodesic_destination>(),
     {number("lat1"), number("lon1"), number("azimuth"), number("distance"), text("ellipsoid")}},
    {"geo_geodesic_midpoint", positional_body<proc_geo_geodesic_midpoint>(),
     {number("lat1"), number("lon1"), number("lat2"), number("lon2"), text("ellipsoid")}},
    {"geo_geodesic_polygon_area", positional_body<proc_geo_geodesic_polygon_area>(),
     {vector("lats"), vector("lons"), text("ellipsoid")}},
    {"geo_geodetic_to_ecef", positional_body<proc_geo_geodetic_to_ecef>(),
     {number("lat"), number("lon"), number("h"), text("ellipsoid")}},
    {"geo_geodetic_to_enu", positional_body<proc_geo_geodetic_to_enu>(),
     {number("lat0"), number("lon0"), number("h0"), number("lat"), number("lon"), number("h"),
      text("ellipsoid")}},
    {"geo_geohash_decode", positional_body<proc_geo_geohash_decode>(), {text("geohash")}},
    {"geo_geohash_encode", positional_body<proc_geo_geohash_encode>(),
     {number("lat"), number("lon"), integer("precision")}},
    {"geo_getis_ord_general_g", positional_body<proc_geo_getis_ord_general_g>(), {vector("y"), matrix("W")}},
    {"geo_gnomonic_forward", positional_body<proc_geo_gnomonic_forward>(),
     {number("lat"), number("lon"), number("lat0"), number("lon0"), number("R")}},
    {"geo_graticule_cell_area", positional_body<proc_geo_graticule_cell_area>(),
     {number("lat1"), number("lat2"), number("lon1"), number("lon2"), text("ellipsoid")}},
    {"geo_gravity_accessibility", positional_body<proc_geo_gravity_accessibility>(),
     {edges("edges"), vector("opportunities"), number("beta"), text("impedance")}},
    {"geo_gravity_model_poisson_fit", positional_body<proc_geo_gravity_model_poisson_fit>(), {vector("T"), vector("O"), vector("D"), vector("d")}},
    {"geo_ground_sample_distance", positional_body<proc_geo_ground_sample_distance>(),
     {number("pixel_pitch"), number("focal_length"), number("altitude"), integer("pixels")}},
    {"geo_hillshade", positional_body<proc_geo_hillshade>(),
     {matrix("window"), number("cell_size"), number("sun_azimuth"), number("sun_altitude")}},
    {"geo_huff_model", positional_body<proc_geo_huff_model>(),
     {edges("edges"), number("origin"), vector("stores"), vector("attractiveness"), number("alpha"),
      number("beta")}},
    {"geo_idw_interpolation", positional_body<proc_geo_idw_interpolation>(),
     {vector("x"), vector("y"), vector("z"), number("px"), number("py"), number("power")}},
    {"geo_join_counts", positional_body<proc_geo_join_counts>(), {vector("y"), matrix("W")}},
    {"geo_kernel_density", positional_body<proc_geo_kernel_density>(),
     {vector("x"), vector("y"), number("px"), number("py"), number("bandwidth"), text("kernel")}},
    {"geo_knn_weights", positional_body<proc_geo_knn_weights>(), {vector("x"), vector("y"), integer("k")}},
    {"geo_lambert_azimuthal_equal_area_forward", positional_body<proc_geo_lambert_azimuthal_equal_area_forward>(),
     {number("lat"), number("lon"), number("lat0"), number("lon0"), text("ellipsoid"),
      optional_number("FE"), optional_number("FN")}},
    {"geo_lambert_conformal_conic_forward", positional_body<proc_geo_lambert_conformal_conic_forward>(),
     {number("lat"), number("lon"), number("lat1"), number("lat2"), number("lat0"), number("lon0"),
      text("ellipsoid"), optional_number("FE"), optional_number("FN")}},
    {"geo_lambert_conformal_conic_inverse", positional_body<proc_geo_lambert_conformal_conic_inverse>(),
     {number("x"), number("y"), number("lat1"), number("lat2"), number("lat0"), number("lon0"),
      text("ellipsoid"), optional_number("FE"), optional_number("FN")}},
    {"geo_line_of_sight_profile", positional_body<proc_geo_line_of_sight_profile>(),
     {vector("d"), vector("z"), number("observer_height"), number("target_height"), text("curvature")}},
    {"geo_local_getis_ord_gi", positional_body<proc_geo_local_getis_ord_gi>(), {vector("y"), matrix("W"), text("statistic")}},
    {"geo_local_morans_i", positional_body<proc_geo_local_morans_i>(), {vector("y"), matrix("W")}},
    {"geo_look_angles", positional_body<proc_geo_look_angles>(),
     {number("lat0"), number("lon0"), number("h0"), number("lat"), number("lon"), number("h"),
      text("ellipsoid")}},
    {"geo_map_scale_from_distances", positional_body<proc_geo_map_scale_from_distances>(),
     {number("map_distance"), number("ground_distance")}},
    {"geo_map_scale_ground_distance", positional_body<proc_geo_map_scale_ground_distance>(),
     {number("map_distance"), number("scale")}},
    {"geo_maximal_covering_location", positional_body<proc_geo_maximal_covering_location>(),
     {edges("edges"), vector("demand"), vector("candidates"), integer("p"), number("coverage")}},
    {"geo_mean_center_standard_distance", positional_body<proc_geo_mean_center_standard_distance>(), {vector("x"), vector("y")}},
    {"geo_mercator_forward", positional_body<proc_geo_mercator_forward>(),
     {number("lat"), number("lon"), number("lon0"), number("lat_ts"), text("ellipsoid")}},
    {"geo_mercator_inverse", positional_body<proc_geo_mercator_inverse>(),
     {number("x"), number("y"), number("lon0"), number("lat_ts"), text("ellipsoid")}},
    {"geo_meridian_arc", positional_body<proc_geo_meridian_arc>(),
     {number("lat1"), number("lat2"), text("ellipsoid")}},
    {"geo_mgrs_encode", positional_body<proc_geo_mgrs_encode>(),
     {number("lat"), number("lon"), fixed_text("WGS84")}},
    {"geo_mollweide_forward", positional_body<proc_geo_mollweide_forward>(), {number("lat"), number("lon"), number("lon0"), number("R")}},
    {"geo_morans_i", positional_body<proc_geo_morans_i>(), {vector("y"), matrix("W"), text("transform")}},
    {"geo_nearest_neighbour_index", positional_body<proc_geo_nearest_neighbour_index>(), {vector("x"), vector("y"), number("area")}},
    {"geo_network_connectivity_indices", positional_body<proc_geo_network_connectivity_indices>(), {edges("edges")}},
    {"geo_ordinary_kriging", positional_body<proc_geo_ordinary_kriging>(),
     {vector("x"), vector("y"), vector("z"), number("px"), number("py"), text("model"),
      number("nugget"), number("sill"), number("range")}},
    {"geo_orthographic_forward", positional_body<proc_geo_orthographic_forward>(),
     {number("lat"), number("lon"), number("lat0"), number("lon0"), number("R")}},
    {"geo_p_median", positional_body<proc_geo_p_median>(), {edges("edges"), vector("demand"), vector("candidates"), integer("p")}},
    {"geo_parallel_arc", positional_body<proc_geo_parallel_arc>(),
     {number("lat"), number("lon1"), number("lon2"), text("ellipsoid")}},
    {"geo_polar_stereographic_forward", positional_body<proc_geo_polar_stereographic_forward>(),
     {number("lat"), number("lon"), text("pole"), number("lat_ts"), number("lon0"), text("ellipsoid"),
      optional_number("FE"), optional_number("FN")}},
    {"geo_polygon_compactness", positional_body<proc_geo_polygon_compactness>(), {vector("x"), vector("y")}},
    {"geo_quadrat_test", positional_body<proc_geo_quadrat_test>(), {vector("x"), vector("y"), integer("nx"), integer("ny")}},
    {"geo_radii_of_curvature", positional_body<proc_geo_radii_of_curvature>(),
     {number("lat"), text("ellipsoid")}},
    {"geo_rank_size_rule", positional_body<proc_geo_rank_size_rule>(), {vector("populations")}},
    {"geo_rhumb_line_destination", positional_body<proc_geo_rhumb_line_destination>(),
     {number("lat1"), number("lon1"), number("bearing"), number("distance"), text("ellipsoid")}},
    {"geo_rhumb_line_inverse", positional_body<proc_geo_rhumb_line_inverse>(),
     {number("lat1"), number("lon1"), number("lat2"), number("lon2"), text("ellipsoid")}},
    {"geo_ripley_k", positional_body<proc_geo_ripley_k>(), {vector("x"), vector("y"), vector("d")}},
    {"geo_segregation_evenness", positional_body<proc_geo_segregation_evenness>(), {vector("x"), vector("t")}},
    {"geo_segregation_exposure", positional_body<proc_geo_segregation_exposure>(), {vector("x"), vector("t")}},
    {"geo_service_area", positional_body<proc_geo_service_area>(), {edges("edges"), number("source"), number("cutoff")}},
    {"geo_shimbel_index", positional_body<proc_geo_shimbel_index>(), {edges("edges")}},
    {"geo_sinusoidal_forward", positional_body<proc_geo_sinusoidal_forward>(), {number("lat"), number("lon"), number("lon0"), text("ellipsoid")}},
    {"geo_slope_aspect_horn", positional_body<proc_geo_slope_aspect_horn>(), {matrix("window"), number("cell_size")}},
    {"geo_spatial_lag", positional_body<proc_geo_spatial_lag>(), {vector("y"), matrix("W"), text("transform")}},
    {"geo_standard_deviational_ellipse", positional_body<proc_geo_standard_deviational_ellipse>(), {vector("x"), vector("y")}},
    {"geo_terrain_curvature", positional_body<proc_geo_terrain_curvature>(), {matrix("window"), number("cell_size")}},
    {"geo_terrain_ruggedness", positional_body<proc_geo_terrain_ruggedness>(), {matrix("window")}},
    {"geo_tissot_indicatrix", positional_body<proc_geo_tissot_indicatrix>(), {text("projection"), number("lat"), number("lon")}},
    {"geo_toa_reflectance", positional_body<proc_geo_toa_reflectance>(),
     {number("radiance"), number("esun"), integer("doy"), number("sun_elevation")}},
    {"geo_transverse_mercator_forward", positional_body<proc_geo_transverse_mercator_forward>(),
     {number("lat"), number("lon"), number("lat0"), number("lon0"), number("k0"), text("ellipsoid"),
      optional_number("FE"), optional_number("FN")}},
    {"geo_trend_surface", positional_body<proc_geo_trend_surface>(), {vector("x"), vector("y"), vector("z"), integer("order")}},
    {"geo_two_step_floating_catchment", positional_body<proc_geo_two_step_floating_catchment>(),
     {edges("edges"), vector("population"), vector("supply_nodes"), vector("capacity"),
      number("threshold")}},
    {"geo_utm_forward", positional_body<proc_geo_utm_forward>(), {number("lat"), number("lon"), text("ellipsoid")}},
    {"geo_utm_inverse", positional_body<proc_geo_utm_inverse>(),
     {number("easting"), number("northing"), integer("zone"), text("hemisphere"), text("ellipsoid")}},
    {"geo_utm_zone", positional_body<proc_geo_utm_zone>(), {number("lat"), number("lon")}},
    {"geo_variogram_model_fit", positional_body<proc_geo_variogram_model_fit>(), {vector("h"), vector("gamma"), text("model")}},
    {"geo_vegetation_indices", positional_body<proc_geo_vegetation_indices>(), {number("red"), number("nir"), number("blue"), number("L")}},
    {"geo_water_burn_built_indices", positional_body<proc_geo_water_burn_built_indices>(),
     {number("green"), number("nir"), number("swir1"), number("swir2")}},
    {"geo_watershed_delineation", positional_body<proc_geo_watershed_delineation>(),
     {matrix("dem"), number("cell_size"), integer("row"), integer("col")}},
    {"geo_web_map_tile", positional_body<proc_geo_web_map_tile>(), {number("lat"), number("lon"), integer("zoom")}},
    {"geo_web_mercator_forward", positional_body<proc_geo_web_mercator_forward>(), {number("lat"), number("lon")}},
    {"geo_web_mercator_inverse", positional_body<proc_geo_web_mercator_inverse>(), {number("x"), number("y")}},
    {"geo_weighted_mean_center", positional_body<proc_geo_weighted_mean_center>(), {vector("x"), vector("y"), vector("w")}},
};

// [SECTION] Invariants of the table

constexpr bool keys_well_formed() {
    // Walks every row during compilation, and one bad key is enough to stop the build at the
    // assertion below. The length limits are the same two constants with which
    // find_native_procedure turns keys away early, so a row outside them would sit in the table
    // and never be found.
    for (const NativeProcedure& row : kNativeProcedures) {
        if (row.key.size() < kMinKeyLength || row.key.size() > kMaxKeyLength) return false;
        // The comparison respects case and includes the underscore, so a key beginning "Geo_" or
        // "geo-" is refused.
        if (!row.key.starts_with("geo_")) return false;
    }
    return true;
}

// Strictly ascending keys: no two rows share a key, and lookup may bisect.
constexpr bool keys_sorted() {
    // Starting at 1 gives every row a predecessor to compare with. Neighbouring pairs are enough,
    // because if each key is less than the next, the first is less than the last.
    for (std::size_t i = 1; i < std::size(kNativeProcedures); ++i) {
        // Written as "not less" so that two equal keys fail as well as two in the wrong order.
        // Order goes by character code, not by dictionary habit: geo_p_median stands before
        // geo_parallel_arc because the underscore sorts before the letter a, and
        // geo_d8_flow_direction before geo_decimal_to_dms because digits sort before letters. A
        // new row has to be placed by the same rule.
        if (!(kNativeProcedures[i - 1].key < kNativeProcedures[i].key)) return false;
    }
    return true;
}

// FE and FN, last and in that order, are the only inputs that may be absent,
// and only in the eight projections with a false origin.
constexpr bool only_false_origin_optional() {
    // Counts rows, not parameters: a row adds one here only after its FE and FN have both passed
    // the checks in the inner loop.
    int rows_with_false_origin = 0;
    for (const NativeProcedure& row : kNativeProcedures) {
        auto params = row.params();
        int optional = 0;
        for (std::size_t i = 0; i < params.size(); ++i) {
            // Required and fixed parameters are passed over whatever their names; only a parameter
            // that may be absent has to satisfy the rule on name, position and fallback.
            if (params[i].source != ParamSource::Optional) continue;
            // The position is tested by adding to i rather than subtracting from the size, which
            // is unsigned and would wrap round for a row with a single parameter. In the nine
            // parameters of geo_albers_equal_area_forward, index 7 satisfies 7 + 2 == 9 and must
            // be FE, and index 8 satisfies 8 + 1 == 9 and must be FN.
            std::string_view expected = i + 2 == params.size() ? "FE" : i + 1 == params.size() ? "FN" : "";
            // The fallback is the value that build_native_arguments passes to the body when the
            // input is absent, so this pins an omitted FE or FN to 0.0 for every row.
            if (params[i].name != expected || params[i].fallback != 0.0) return false;
            ++optional;
        }
        // Each of the two names fits exactly one position, so the count cannot go above two. A
        // count of one means that a row declares one offset without the other, which is refused.
        if (optional != 0 && optional != 2) return false;
        if (optional == 2) ++rows_with_false_origin;
    }
    // The eight are the forward and inverse rows of the Albers and Lambert conformal conic
    // projections, and the forward rows of the azimuthal equidistant, Lambert azimuthal
    // equal-area, polar stereographic and transverse Mercator projections. Giving another row a
    // false origin, or taking one away, means changing this number as well.
    return rows_with_false_origin == 8;
}

// A body reads exactly its row's arguments.
constexpr bool body_arities_match() {
    for (const NativeProcedure& row : kNativeProcedures) {
        // A row without a body passes, so a capability can be listed before its procedure is
        // attached; run_native_procedure answers NotHandled for it until then. The count includes
        // fixed and optional parameters, because build_native_arguments supplies a value for those
        // too: geo_mgrs_encode takes two inputs from the request and a fixed text, so its body
        // must take three arguments.
        if (row.body && row.body.arity != row.param_count) return false;
    }
    return true;
}

// A parameter read as doubles is a required input of the matching type.
constexpr bool double_parameters_declared() {
    // Ties together two descriptions of the same parameter: the masks, which belong to the body,
    // and the source and type, which are written by hand in the row. If they disagreed, the kind
    // test in build_native_arguments would turn away requests that follow the row's declaration.
    for (const NativeProcedure& row : kNativeProcedures) {
        auto params = row.params();
        for (std::size_t i = 0; i < params.size(); ++i) {
            // Bit i of a mask stands for parameter i, counted from the lowest bit. A list mask of
            // binary 110, for instance, marks the second and third parameters and leaves the first
            // to be passed as an ordinary value.
            const bool list = (row.body.double_lists >> i) & 1u, rows = (row.body.double_rows >> i) & 1u;
            if (!list && !rows) continue;
            // A parameter of this sort is taken straight from the request's input, so there has to
            // be one. A fallback number or a fixed text would have no typed input to point at.
            if (params[i].source != ParamSource::Required) return false;
            // Only the Vector and Matrix types can pass here. A parameter declared as edges,
            // number, integer or text has to reach its body as a runtime value instead.
            if (params[i].type != (list ? InputType::Vector : InputType::Matrix)) return false;
        }
    }
    return true;
}

// Adding or removing a row means changing this number too, so a row lost by accident, say in a
// merge, breaks the build instead of quietly making its key unknown.
static_assert(std::size(kNativeProcedures) == 99);
static_assert(keys_well_formed());
// The binary search in find_native_procedure depends on this: in an unsorted table it could step
// past a key that is present and report it as missing.
static_assert(keys_sorted());
static_assert(only_false_origin_optional());
static_assert(body_arities_match());
static_assert(double_parameters_declared());

}  // namespace

// The span views a constant array with static lifetime, so the span and pointers to its rows stay
// valid for the whole run and nobody has to free them. Rows are visited in ascending key order.
std::span<const NativeProcedure> native_procedures() { return kNativeProcedures; }

// Returns a pointer into the static table, or null when no key is equal to the one given.
// Prefixes, other letter case and near matches are not accepted.
const NativeProcedure* find_native_procedure(std::string_view key) {
    // keys_well_formed proves that no row lies outside these lengths, so such a key can be turned
    // away without comparing any text.
    if (key.size() < kMinKeyLength || key.size() > kMaxKeyLength) return nullptr;
    const auto* end = std::end(kNativeProcedures);
    // Finds the first row whose key is not less than the wanted one, in about seven comparisons
    // for 99 rows. The comparison takes a row on the left and bare text on the right, so no dummy
    // row has to be built for the search.
    const auto* row = std::lower_bound(std::begin(kNativeProcedures), end, key,
                                       [](const NativeProcedure& r, std::string_view k) { return r.key < k; });
    // The search also stops where a missing key would belong, so its result must be tested for
    // equality, and for the end first because there is no row there to read. The key
    // geo_utm_forwards, for example, stops at geo_utm_inverse, which differs, and gives null.
    return row != end && row->key == key ? row : nullptr;
}

// Works in two passes: the first notes which input belongs to which parameter, the second produces
// one value per parameter in the row's order. The result keeps pointers into `inputs`, so the
// caller's map must stay alive and unchanged until the body has finished with the arguments. An
// empty result means that the row cannot be served from these inputs, and run_native_procedure
// turns it into NotHandled.
std::optional<NativeArguments> build_native_arguments(const NativeProcedure& row, const NativeInputs& inputs) {
    // One walk over the inputs finds every parameter's entry. A request holds
    // a handful of inputs, which the map keeps in one list that each lookup by
    // key walks again from its head; matching names against the row's few
    // parameters costs less than those walks.
    const std::span<const NativeParam> params = row.params();
    NativeArguments args;
    // This is a second name for args.inputs, not a copy, so the pointers noted in the first pass
    // travel to the body along with the values. The second pass reads a null slot as "no input of
    // that name".
    std::array<const qv::TypedInput*, kMaxNativeParams>& entry = args.inputs;
    // Bound by reference, so that the addresses taken below point into the caller's map and not at
    // a loop copy. An input whose name matches no parameter is ignored and causes no failure.
    for (const auto& [symbol, value] : inputs) {
        const std::string_view name = symbol;
        // The match below reads the first character of the name, which an empty name does not
        // have.
        if (name.empty()) continue;
        for (std::size_t i = 0; i < params.size(); ++i) {
            // Length and first letter tell most names apart without a call.
            const std::string_view p = params[i].name;
            // The size test has to come before p[0]: once the sizes agree, p is known to be
            // non-empty too. Fixed parameters are left out because their name field holds the text
            // to pass rather than an input's name; without that test an input called WGS84 would
            // fill the slot of geo_mgrs_encode's third parameter.
            if (p.size() == name.size() && p[0] == name[0] && params[i].source != ParamSource::Fixed && p == name) {
                entry[i] = &value;
            }
        }
    }
    args.values.reserve(row.param_count);
    // Each turn either appends exactly one value or leaves the function, so values[i] always
    // belongs to params[i] and the body can read its arguments by position. The order of the
    // branches matters: the test for doubles must precede the general one for a present input,
    // which would otherwise convert the whole list or matrix.
    for (std::size_t i = 0; i < params.size(); ++i) {
        const NativeParam& p = params[i];
        if (p.source == ParamSource::Fixed) {
            // The text comes from the table alone, so geo_mgrs_encode receives "WGS84" whatever
            // the request contains.
            args.values.push_back(qv::str_value_new(p.name));
        } else if (row.body.reads_doubles(i)) {
            // Read where the request holds it; no runtime value is made.
            const auto wanted = (row.body.double_rows >> i) & 1u ? qv::TypedInput::Kind::Matrix
                                                                 : qv::TypedInput::Kind::Vector;
            // A missing input and one of the wrong kind end the same way, with no arguments at
            // all. The body reads this input directly as doubles, so a single number sent where a
            // list is expected has to be stopped here, before the call.
            if (!entry[i] || entry[i]->kind() != wanted) return std::nullopt;
            // An empty value holds the place, so that later arguments keep their positions; the
            // data itself is reached through the pointer in args.inputs at the same index.
            args.values.emplace_back();
        } else if (entry[i]) {
            // The declared type is not consulted at this step, so procedures test what they
            // receive: read_candidates, for instance, looks at the tag of p itself before using it
            // as a number.
            args.values.push_back(qv::typed_input_to_value(*entry[i]));
        } else if (p.source == ParamSource::Optional) {
            // Reached only when the request leaves the input out; an FE or FN that is given, even
            // as zero, takes the branch above. The body therefore always receives a value here and
            // needs no case for an absent one.
            args.values.push_back(PyValue::from_float(p.fallback));
        } else {
            // One missing required input gives up the whole call, and the values built so far are
            // released with args.
            return std::nullopt;
        }
    }
    return args;
}

}  // namespace geo
