// The figure builders of the model, one small function per figure, grouped
// by topic in the folders beside this header. Each takes the request (and,
// for a few, fixed further arguments) and gives one figure or nothing: a
// builder that cannot draw is silent and the answer simply carries fewer
// figures.
#pragma once

#include <optional>
#include <string_view>

#include "qv-engine/src/figures/figure.hpp"

namespace geo {

using OptFigure = std::optional<qv::Figure>;
using qv::FigureRequest;

// Projections
OptFigure fig_projection_map(FigureRequest& request);
OptFigure fig_azimuth_distance_compass(FigureRequest& request);
OptFigure fig_tissot_ellipses(FigureRequest& request);

// Grids and notations
OptFigure fig_utm_zones(FigureRequest& request);
OptFigure fig_mgrs_squares(FigureRequest& request);
OptFigure fig_web_map_tiles(FigureRequest& request);
OptFigure fig_geohash_cells(FigureRequest& request);
OptFigure fig_dms_scale(FigureRequest& request, bool from_decimal);

// Coordinate frames
OptFigure fig_look_angles_sky(FigureRequest& request);
OptFigure fig_geodetic_to_ecef(FigureRequest& request);
OptFigure fig_ecef_to_geodetic(FigureRequest& request);
OptFigure fig_enu_frames(FigureRequest& request, bool inverse);

// Geodesy
OptFigure fig_geodesic_vs_rhumb(FigureRequest& request);
OptFigure fig_geodesic_circles(FigureRequest& request);
OptFigure fig_geodesic_midpoint(FigureRequest& request);
OptFigure fig_geodesic_polygon_areas(FigureRequest& request);
OptFigure fig_rhumb_rays_mercator(FigureRequest& request);
OptFigure fig_rhumb_vs_geodesic(FigureRequest& request);
OptFigure fig_two_input_field(FigureRequest& request, std::string_view x_name, std::string_view y_name, double x_lo,
                              double x_hi, double y_lo, double y_hi, std::string_view output, std::string_view unit);

// Spatial statistics and geostatistics
OptFigure fig_statistic_network(FigureRequest& request);
OptFigure fig_distance_band_neighbours(FigureRequest& request);
OptFigure fig_knn_links(FigureRequest& request);
OptFigure fig_moran_scatter(FigureRequest& request);
OptFigure fig_lisa_quadrants(FigureRequest& request);
OptFigure fig_bivariate_moran_scatter(FigureRequest& request);
OptFigure fig_interpolated_surface(FigureRequest& request, std::string_view output, std::string_view title);
OptFigure fig_kriging_surface(FigureRequest& request);
OptFigure fig_trend_surface(FigureRequest& request);
OptFigure fig_empirical_semivariogram(FigureRequest& request);
OptFigure fig_variogram_fit(FigureRequest& request);

// Point patterns
OptFigure fig_mean_center_map(FigureRequest& request);
OptFigure fig_mean_center_leave_one_out(FigureRequest& request);
OptFigure fig_weighted_mean_center(FigureRequest& request);
OptFigure fig_deviational_ellipse(FigureRequest& request);
OptFigure fig_nearest_neighbour_distances(FigureRequest& request);
OptFigure fig_quadrat_counts(FigureRequest& request);
OptFigure fig_ripley_k_against_distance(FigureRequest& request);

// Planar vector analysis
OptFigure fig_detour_path(FigureRequest& request);
OptFigure fig_line_simplification(FigureRequest& request);
OptFigure fig_compactness_shapes(FigureRequest& request);
OptFigure fig_frechet_lines(FigureRequest& request);

// Networks, facilities and urban analysis
OptFigure fig_network_accessibility(FigureRequest& request);
OptFigure fig_covering_curve(FigureRequest& request);
OptFigure fig_density_gradient(FigureRequest& request);
OptFigure fig_rank_size(FigureRequest& request);
OptFigure fig_segregation_shares(FigureRequest& request);
OptFigure fig_gravity_fit(FigureRequest& request);

// Terrain
OptFigure fig_d8_directions(FigureRequest& request);
OptFigure fig_flow_accumulation_streams(FigureRequest& request);
OptFigure fig_accumulation_heatmap(FigureRequest& request);
OptFigure fig_watersheds(FigureRequest& request);
OptFigure fig_slope_aspect_window(FigureRequest& request);
OptFigure fig_terrain_window_matrix(FigureRequest& request);
OptFigure fig_hillshade_compass(FigureRequest& request);
OptFigure fig_line_of_sight_profile(FigureRequest& request);

// Remote sensing
OptFigure fig_class_accuracy_bars(FigureRequest& request);
OptFigure fig_error_matrix(FigureRequest& request);
OptFigure fig_spectral_index_bars(FigureRequest& request);
OptFigure fig_ndvi_field(FigureRequest& request);

}  // namespace geo
