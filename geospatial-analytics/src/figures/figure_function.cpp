// The model's figure function: the capability key picks the builders, in the
// order of their figures. A key without a builder gives no figure.
#include "geospatial-analytics/src/figures/figure_function.hpp"

#include <string_view>

#include "geospatial-analytics/src/figures/builders.hpp"
#include "qv-engine/src/figures/label_placer.hpp"

namespace geo {

namespace {

using Builder = OptFigure (*)(FigureRequest&);

// One row of the table: a key and the one or two builders that answer it. It is a plain aggregate,
// so a row may leave out its last member. The key is a view, which is sound because the rows use
// string literals that live as long as the program.
struct KeyBuilders {
    std::string_view key;
    Builder first;
    // Stays null in rows with a single figure, so build_figures has to test it before the call.
    Builder second = nullptr;
};

// Rows hold plain function pointers that take the request alone, so a builder with further
// parameters needs a small adapter like this one to fix them. Here both latitudes get the bounds 0
// and 90, and the plotted answer is the distance in metres.
OptFigure meridian_arc_field(FigureRequest& r) {
    return fig_two_input_field(r, "lat2", "lat1", 0, 90, 0, 90, "distance", "m");
}
// The last argument is empty where the neighbouring adapters pass a unit, since a scale is a ratio
// of two lengths and has none.
OptFigure map_scale_field(FigureRequest& r) {
    return fig_two_input_field(r, "map_distance", "ground_distance", 0.5, 1.5, 0.5, 1.5, "scale", "");
}
// The same relation as map_scale_field solved for another member: the scale is now the second
// input and the ground distance is the answer, so it carries a unit again.
OptFigure ground_distance_field(FigureRequest& r) {
    return fig_two_input_field(r, "map_distance", "scale", 0.5, 1.5, 0.5, 1.5, "ground_distance", "m");
}
// With false, fig_enu_frames takes e, n and u from the answer and the geodetic position from the
// inputs.
OptFigure enu_forward(FigureRequest& r) { return fig_enu_frames(r, false); }
// With true the same builder reads e, n and u as inputs and the geodetic position as the answer.
// Swapping the two flags would look for values on the wrong side and give no figure.
OptFigure enu_inverse(FigureRequest& r) { return fig_enu_frames(r, true); }
// This pair differs only in the flag, and here true belongs to the key that starts from decimal
// degrees. It does not follow the sense of the ENU pair above, where true marks the inverse.
OptFigure dms_from_decimal(FigureRequest& r) { return fig_dms_scale(r, true); }
OptFigure dms_to_decimal(FigureRequest& r) { return fig_dms_scale(r, false); }
// This and idw_surface share one builder and differ in the name of the gridded quantity and the
// title. The name has to match the capability: density here, estimate there.
OptFigure kernel_density_surface(FigureRequest& r) {
    return fig_interpolated_surface(r, "density", "Kernel density surface of the events");
}
OptFigure idw_surface(FigureRequest& r) {
    return fig_interpolated_surface(r, "estimate", "Inverse-distance-weighted surface");
}

// 88 keys: 82 with one figure, 6 with two. The 11 keys without a figure of
// their own (auxiliary latitudes, brightness temperature, geohash encoding,
// graticule cell area, ground sample distance, network connectivity indices,
// parallel arc, radii of curvature, Ripley's K, spatial lag, TOA
// reflectance) are simply absent.
constexpr KeyBuilders kTable[] = {
    {"geo_albers_equal_area_forward", fig_projection_map},
    {"geo_albers_equal_area_inverse", fig_projection_map},
    {"geo_cylindrical_equal_area_forward", fig_projection_map},
    {"geo_equirectangular_forward", fig_projection_map},
    {"geo_gnomonic_forward", fig_projection_map},
    {"geo_lambert_azimuthal_equal_area_forward", fig_projection_map},
    {"geo_lambert_conformal_conic_forward", fig_projection_map},
    {"geo_lambert_conformal_conic_inverse", fig_projection_map},
    {"geo_mercator_forward", fig_projection_map},
    {"geo_mercator_inverse", fig_projection_map},
    {"geo_mollweide_forward", fig_projection_map},
    {"geo_orthographic_forward", fig_projection_map},
    {"geo_polar_stereographic_forward", fig_projection_map},
    {"geo_sinusoidal_forward", fig_projection_map},
    {"geo_transverse_mercator_forward", fig_projection_map},
    {"geo_utm_forward", fig_projection_map},
    {"geo_utm_inverse", fig_projection_map},
    {"geo_web_mercator_forward", fig_projection_map},
    {"geo_web_mercator_inverse", fig_projection_map},
    {"geo_azimuthal_equidistant_forward", fig_azimuth_distance_compass, fig_projection_map},
    {"geo_tissot_indicatrix", fig_tissot_ellipses},
    {"geo_utm_zone", fig_utm_zones},
    {"geo_mgrs_encode", fig_mgrs_squares},
    {"geo_web_map_tile", fig_web_map_tiles},
    {"geo_geohash_decode", fig_geohash_cells},
    {"geo_look_angles", fig_look_angles_sky},
    {"geo_geodetic_to_ecef", fig_geodetic_to_ecef},
    {"geo_ecef_to_geodetic", fig_ecef_to_geodetic},
    {"geo_geodetic_to_enu", enu_forward},
    {"geo_enu_to_geodetic", enu_inverse},
    {"geo_decimal_to_dms", dms_from_decimal},
    {"geo_dms_to_decimal", dms_to_decimal},
    {"geo_geodesic_destination", fig_geodesic_vs_rhumb, fig_geodesic_circles},
    {"geo_geodesic_midpoint", fig_geodesic_midpoint},
    {"geo_geodesic_polygon_area", fig_geodesic_polygon_areas},
    {"geo_rhumb_line_destination", fig_rhumb_rays_mercator},
    {"geo_rhumb_line_inverse", fig_rhumb_vs_geodesic},
    {"geo_meridian_arc", meridian_arc_field},
    {"geo_map_scale_from_distances", map_scale_field},
    {"geo_map_scale_ground_distance", ground_distance_field},
    {"geo_mean_center_standard_distance", fig_mean_center_map, fig_mean_center_leave_one_out},
    {"geo_weighted_mean_center", fig_weighted_mean_center},
    {"geo_standard_deviational_ellipse", fig_deviational_ellipse},
    {"geo_nearest_neighbour_index", fig_nearest_neighbour_distances},
    {"geo_quadrat_test", fig_quadrat_counts},
    {"geo_ripley_k", fig_ripley_k_against_distance},
    {"geo_distance_band_weights", fig_distance_band_neighbours},
    {"geo_knn_weights", fig_knn_links},
    {"geo_detour_index", fig_detour_path},
    {"geo_douglas_peucker_simplification", fig_line_simplification},
    {"geo_polygon_compactness", fig_compactness_shapes},
    {"geo_kernel_density", kernel_density_surface},
    {"geo_idw_interpolation", idw_surface},
    {"geo_ordinary_kriging", fig_kriging_surface},
    {"geo_trend_surface", fig_trend_surface},
    {"geo_empirical_semivariogram", fig_empirical_semivariogram},
    {"geo_variogram_model_fit", fig_variogram_fit},
    {"geo_density_gradient", fig_density_gradient},
    {"geo_rank_size_rule", fig_rank_size},
    {"geo_morans_i", fig_moran_scatter},
    {"geo_local_morans_i", fig_lisa_quadrants},
    {"geo_bivariate_morans_i", fig_bivariate_moran_scatter},
    {"geo_closest_facility", fig_network_accessibility},
    {"geo_gravity_accessibility", fig_network_accessibility},
    {"geo_huff_model", fig_network_accessibility},
    {"geo_p_median", fig_network_accessibility},
    {"geo_service_area", fig_network_accessibility},
    {"geo_shimbel_index", fig_network_accessibility},
    {"geo_two_step_floating_catchment", fig_network_accessibility},
    {"geo_maximal_covering_location", fig_covering_curve},
    {"geo_d8_flow_direction", fig_d8_directions},
    {"geo_d8_flow_accumulation", fig_flow_accumulation_streams, fig_accumulation_heatmap},
    {"geo_watershed_delineation", fig_watersheds},
    {"geo_slope_aspect_horn", fig_slope_aspect_window},
    {"geo_terrain_curvature", fig_terrain_window_matrix},
    {"geo_terrain_ruggedness", fig_terrain_window_matrix},
    {"geo_hillshade", fig_hillshade_compass},
    {"geo_line_of_sight_profile", fig_line_of_sight_profile},
    {"geo_classification_accuracy", fig_class_accuracy_bars, fig_error_matrix},
    {"geo_segregation_evenness", fig_segregation_shares},
    {"geo_segregation_exposure", fig_segregation_shares},
    {"geo_vegetation_indices", fig_spectral_index_bars, fig_ndvi_field},
    {"geo_water_burn_built_indices", fig_spectral_index_bars},
    {"geo_gearys_c", fig_statistic_network},
    {"geo_getis_ord_general_g", fig_statistic_network},
    {"geo_local_getis_ord_gi", fig_statistic_network},
    {"geo_join_counts", fig_statistic_network},
    {"geo_discrete_frechet_distance", fig_frechet_lines},
    {"geo_gravity_model_poisson_fit", fig_gravity_fit},
};

}  // namespace

// Looks the key up, runs its builders in row order and passes what they drew through the label
// placer. An unknown key and a key whose builders all decline both end in an empty vector, so
// callers cannot tell the two apart from the result.
std::vector<qv::Figure> build_figures(qv::FigureRequest& request) {
    std::vector<qv::Figure> figures;
    // Keys have 12 to 40 bytes; anything else is no key of the table.
    if (request.key.size() < 12 || request.key.size() > 40) return figures;
    // A new key must also fit the length limits tested above, or this loop is never reached for
    // it. The present limits are tight: geo_utm_zone has 12 bytes and
    // geo_lambert_azimuthal_equal_area_forward has 40.
    for (const KeyBuilders& k : kTable) {
        // Keys share the prefix geo_ and often more, so comparing lengths first settles most rows
        // without looking at the characters.
        if (k.key.size() != request.key.size() || k.key != request.key) continue;
        // A builder that returns nothing is skipped and does not stop the second one. The second
        // figure can therefore sit at index 0, and a position in the result does not identify the
        // builder.
        if (OptFigure f = k.first(request)) figures.push_back(std::move(*f));
        if (k.second)
            if (OptFigure f = k.second(request)) figures.push_back(std::move(*f));
        // The first matching row ends the search, so a second row with the same key would never
        // run; two figures for one key belong in one row.
        break;
    }
    // Every builder's labels go through the one placer.
    for (qv::Figure& f : figures) f.svg = qv::place_figure_labels(f.svg);
    return figures;
}

}  // namespace geo
