/*
 * Turns each geodesy question of a figure into one engine run and hands back two numbers or
 * nothing. The public run functions differ only in the capability key, the input names and the
 * output names; they all go through run_four, which adds the request's ellipsoid. Two helpers
 * prepare such results for drawing, one making longitudes continuous along a path and one placing
 * a label beside a point.
 */
#include "geospatial-analytics/src/figures/kit/geodesy_runs.hpp"

#include <cmath>

#include "qv-engine/src/figures/figure_runs.hpp"

namespace geo {

namespace {

// Names and values are paired by index, so each caller must list both arrays in the same order.
// The result holds out1 first and out2 second.
RunPair run_four(FigureRequest& request, std::string_view key, const char* const names[4], const double values[4],
                 const char* out1, const char* out2) {
    std::vector<NamedInputRef> inputs;
    for (int i = 0; i < 4; ++i) inputs.push_back({names[i], qv::InputValue::real(values[i])});
    // The ellipsoid entries are moved out of a fresh copy, so the request keeps its own inputs and
    // can be run again.
    for (NamedInputRef& e : clone_ellipsoid_input(request)) inputs.push_back(std::move(e));
    const std::optional<qv::EngineAnswer> a = qv::run_for_figure(request, key, inputs);
    if (!a) return std::nullopt;
    const std::optional<double> first = qv::answer_has_finite(*a, out1);
    // Half an answer counts as none: both outputs must be there before a pair is returned.
    if (!first) return std::nullopt;
    const std::optional<double> second = qv::answer_has_finite(*a, out2);
    if (!second) return std::nullopt;
    return std::make_pair(*first, *second);
}

}  // namespace

std::vector<NamedInputRef> clone_ellipsoid_input(const FigureRequest& request) {
    if (request.inputs)
        for (const qv::NamedInput& in : *request.inputs)
            if (in.name == "ellipsoid") return {{in.name, in.value}};
    return {};
}

RunPair run_geodesic_destination(FigureRequest& request, double lat1, double lon1, double azimuth, double distance) {
    static const char* const names[4] = {"lat1", "lon1", "azimuth", "distance"};
    const double values[4] = {lat1, lon1, azimuth, distance};
    return run_four(request, "geo_geodesic_destination", names, values, "lat2", "lon2");
}

RunPair run_rhumb_line_destination(FigureRequest& request, double lat1, double lon1, double bearing,
                                   double distance) {
    static const char* const names[4] = {"lat1", "lon1", "bearing", "distance"};
    const double values[4] = {lat1, lon1, bearing, distance};
    return run_four(request, "geo_rhumb_line_destination", names, values, "lat2", "lon2");
}

RunPair run_rhumb_line_inverse(FigureRequest& request, double lat1, double lon1, double lat2, double lon2) {
    static const char* const names[4] = {"lat1", "lon1", "lat2", "lon2"};
    const double values[4] = {lat1, lon1, lat2, lon2};
    return run_four(request, "geo_rhumb_line_inverse", names, values, "bearing", "distance");
}

RunPair run_azimuthal_equidistant_forward(FigureRequest& request, double lat0, double lon0, double lat, double lon) {
    // The projected point comes before the centre here, the reverse of the parameter order, and
    // the values below follow the names. Reordering one array alone would swap point and centre.
    static const char* const names[4] = {"lat", "lon", "lat0", "lon0"};
    const double values[4] = {lat, lon, lat0, lon0};
    return run_four(request, "geo_azimuthal_equidistant_forward", names, values, "azimuth", "distance");
}

RunPair run_mercator_forward_km(FigureRequest& request, double lat, double lon, double lon0) {
    static const char* const names[4] = {"lat", "lon", "lon0", "lat_ts"};
    const double values[4] = {lat, lon, lon0, 0.0};
    const RunPair r = run_four(request, "geo_mercator_forward", names, values, "x", "y");
    if (!r) return std::nullopt;
    // The outputs are divided by 1000 to give the kilometres that the function promises; an empty
    // run has to be caught before this.
    return std::make_pair(r->first / 1000, r->second / 1000);
}

std::vector<Point> unwrap_lat_lon_path(const std::vector<std::pair<double, double>>& samples) {
    std::vector<Point> out;
    for (const auto& [lat, lon] : samples) {
        // Each longitude is unwrapped against the last one written, not the last raw sample, so a
        // shift made at one step carries on through the rest of the path. The first sample is kept
        // as it is.
        const double x = out.empty() ? lon : unwrap_against(lon, out.back().first);
        out.push_back({x, lat});
    }
    return out;
}

void label_beside_point(PlotFrame& frame, std::string_view text, double x, double y) {
    const std::optional<Point> p = frame_pixel(frame, x, y);
    if (!p) return;
    // 300 is the middle of the plot, which runs from 96 to 504. Text in the right half ends at the
    // point, so it grows back towards the middle instead of over the edge.
    const bool left_half = p->first < 300;
    plot_text(frame, left_half ? "start" : "end", "qvp-lt", text, x, y, left_half ? 8 : -8, p->second < 68 ? 18 : -9);
}

}  // namespace geo
