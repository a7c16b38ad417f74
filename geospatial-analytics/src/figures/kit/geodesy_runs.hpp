// Native runs of the geodesy figures: every destination, rhumb line and
// projected point they draw is an answer of one of the model's capabilities,
// run with the user's ellipsoid. Each run counts one run of the request's
// budget; nothing means refused, unsolved or without finite outputs.
#pragma once

#include <optional>
#include <utility>
#include <vector>

#include "geospatial-analytics/src/figures/kit/figure_inputs.hpp"

namespace geo {

using RunPair = std::optional<std::pair<double, double>>;

// The first "ellipsoid" input of the request, copied; empty when there is none.
std::vector<NamedInputRef> clone_ellipsoid_input(const FigureRequest& request);

RunPair run_geodesic_destination(FigureRequest& request, double lat1, double lon1, double azimuth, double distance);
RunPair run_rhumb_line_destination(FigureRequest& request, double lat1, double lon1, double bearing,
                                   double distance);
RunPair run_rhumb_line_inverse(FigureRequest& request, double lat1, double lon1, double lat2, double lon2);
// (azimuth, distance) of the geodesic from (lat0, lon0) to (lat, lon).
RunPair run_azimuthal_equidistant_forward(FigureRequest& request, double lat0, double lon0, double lat, double lon);
// Mercator (x, y) in km about lon0, latitude of true scale 0.
RunPair run_mercator_forward_km(FigureRequest& request, double lat, double lon, double lon0);

// Samples (lat, lon) as points (lon unwrapped step by step, lat).
std::vector<Point> unwrap_lat_lon_path(const std::vector<std::pair<double, double>>& samples);

// The text beside a data point: right of it in the left half, above it unless near the top.
void label_beside_point(PlotFrame& frame, std::string_view text, double x, double y);

}  // namespace geo
