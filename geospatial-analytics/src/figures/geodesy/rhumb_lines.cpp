// Rhumb lines: twelve constant-bearing rays from the start on the model's
// Mercator map, where each is straight; and the rhumb line between two
// points rebuilt from destination runs beside the geodesic between them.
#include <cmath>

#include "geospatial-analytics/src/figures/builders.hpp"
#include "geospatial-analytics/src/figures/kit/geodesy_runs.hpp"

namespace geo {

namespace {

// Radians per degree, for placing the bearing labels.
constexpr double kDeg = 0.017453292519943295;

// A bearing in degrees and its path in Mercator kilometres. The first point is the shared start,
// and a ray may hold fewer than six points when a run fails on the way.
struct RhumbRay {
    double bearing;
    std::vector<Point> points;
};

}  // namespace

// Each sample takes two runs, a rhumb destination and then its Mercator projection. The rays may
// be incomplete, but the start and the answer's end point must both project.
OptFigure fig_rhumb_rays_mercator(FigureRequest& request) {
    const auto lat1 = si_number(request, "lat1"), lon1 = si_number(request, "lon1"), bearing = si_number(request, "bearing"),
               distance = si_number(request, "distance");
    const auto lat2 = answer_number(request, "lat2"), lon2 = answer_number(request, "lon2");
    if (!lat1 || !lon1 || !bearing || !distance || !lat2 || !lon2 || !(*distance > 0)) return std::nullopt;
    // The start's longitude rounded to a whole degree, 12.4 becoming 12. Every projection run here
    // must be given this same value, or the points would belong to different maps.
    const double lon0 = std::round(*lon1);
    const RunPair start = run_mercator_forward_km(request, *lat1, *lon1, lon0);
    if (!start) return std::nullopt;
    // The rays run three times the stated distance, so the marked end sits a third of the way
    // along its bearing. For 100 km they reach 300 km, with a sample every 60 km.
    const double length = 3 * *distance;
    std::vector<RhumbRay> rays;
    for (int j = 0; j < 12; ++j) {
        RhumbRay ray{30.0 * j, {*start}};
        for (int k = 1; k <= 5; ++k) {
            const RunPair d = run_rhumb_line_destination(request, *lat1, *lon1, ray.bearing, length * k / 5);
            // The longitude is first brought to the turn nearest the start's, so that a ray
            // crossing the 180 degree meridian does not jump to the other side of the map.
            const RunPair p = d ? run_mercator_forward_km(request, d->first, unwrap_against(d->second, *lon1), lon0)
                                : std::nullopt;
            // A failure ends this ray at its last good point, without a gap in the line; the other
            // rays go on.
            if (!p) break;
            ray.points.push_back(*p);
        }
        if (ray.points.size() >= 2) rays.push_back(std::move(ray));
    }
    const RunPair end = run_mercator_forward_km(request, *lat2, unwrap_against(*lon2, *lon1), lon0);
    if (!end || rays.size() < 4) return std::nullopt;
    std::vector<double> xs, ys;
    for (const RhumbRay& r : rays)
        for (const Point& p : r.points) {
            xs.push_back(p.first);
            ys.push_back(p.second);
        }
    xs.push_back(end->first);
    ys.push_back(end->second);
    std::optional<PlotFrame> frame = plot_new_equal_aspect(xs, ys);
    if (!frame) return std::nullopt;
    std::size_t drawn = 0;
    const std::string ray_name = "bearings every 30\u00b0, " + fmt4(length / 1000) + " km";
    for (const RhumbRay& r : rays) {
        plot_path(*frame, r.points, 3, ray_name);
        const Point& last = r.points.back();
        // The label is pushed 10 units outwards along the bearing, with y growing downwards, and 4
        // more down to centre the text on its baseline. Bearing 0 gives an offset of (0, -6), and
        // 90 gives (10, 4).
        plot_text(*frame, "middle", "qvp-lt", fmt6(r.bearing) + "\u00b0", last.first, last.second,
                  10 * std::sin(r.bearing * kDeg), 4 - 10 * std::cos(r.bearing * kDeg));
        // The shared start is not a destination and is left out, so twelve full rays count 60
        // points.
        drawn += r.points.size() - 1;
    }
    // Two points are enough here, because a rhumb line is straight on a Mercator map.
    plot_path(*frame, {*start, *end}, 0, "bearing " + fmt4(*bearing) + ", " + fmt4(*distance / 1000) + " km");
    plot_marker(*frame, format_degrees(*lat2) + ", " + format_degrees(*lon2), end->first, end->second);
    const std::string body = plot_finish(std::move(*frame), "Mercator x [km]", "Mercator y [km]", "");
    const std::string caption =
        "Rhumb lines from latitude " + format_degrees(*lat1) + ", longitude " + format_degrees(*lon1) +
        " at bearings 0\u00b0 to 330\u00b0 for " + fmt6(length / 1000) +
        " km, every point a destination returned by the model and projected by its Mercator projection (" +
        std::to_string(drawn) + " points): each constant-bearing path is a straight ray on this map. Marked: bearing " +
        format_degrees(*bearing) + " for " + fmt6(*distance / 1000) + " km \u2192 " + format_degrees(*lat2) + ", " +
        format_degrees(*lon2) + ".";
    return qv::finish_figure(request, "map", "Rhumb lines are straight on a Mercator map", 340, caption, body);
}

// The rhumb line is walked from the answer's bearing and distance and must arrive at the second
// point before anything is drawn. The geodesic is only there for comparison, so its sampling is
// more lenient.
OptFigure fig_rhumb_vs_geodesic(FigureRequest& request) {
    const auto lat1 = si_number(request, "lat1"), lon1 = si_number(request, "lon1"), lat2 = si_number(request, "lat2"),
               lon2 = si_number(request, "lon2");
    const auto d = answer_number(request, "distance"), b = answer_number(request, "bearing");
    if (!lat1 || !lon1 || !lat2 || !lon2 || !d || !b || !(*d > 0)) return std::nullopt;
    std::vector<std::pair<double, double>> rhumb{{*lat1, *lon1}};
    for (int k = 1; k <= 16; ++k) {
        // The factor is one sixteenth, which is exact in binary, so the last step covers the full
        // distance with no rounding from the factor.
        const RunPair s = run_rhumb_line_destination(request, *lat1, *lon1, *b, k * *d * 0.0625);
        if (!s) return std::nullopt;
        rhumb.push_back(*s);
    }
    const auto [end_lat, end_lon] = rhumb.back();
    // The walk must end within 1e-5 degrees of the target, about a metre of latitude. Longitudes
    // are compared on the same turn, so 180 and -180 agree, and the negated tests reject a NaN.
    if (!(std::fabs(end_lat - *lat2) <= 1e-5) || !(std::fabs(unwrap_against(end_lon, *lon2) - *lon2) <= 1e-5))
        return std::nullopt;
    const RunPair aed = run_azimuthal_equidistant_forward(request, *lat1, *lon1, *lat2, *lon2);
    if (!aed) return std::nullopt;
    const auto [a, D] = *aed;
    std::vector<std::pair<double, double>> geodesic{{*lat1, *lon1}};
    // A failed sample is skipped here, whereas the rhumb loop gives up. The geodesic's length is
    // therefore not fixed, and no code below may index it as it does the rhumb path.
    for (int k = 1; k <= 16; ++k)
        if (const RunPair s = run_geodesic_destination(request, *lat1, *lon1, a, k * D * 0.0625)) geodesic.push_back(*s);
    const std::vector<Point> rp = unwrap_lat_lon_path(rhumb), gp = unwrap_lat_lon_path(geodesic);
    std::vector<double> xs = xs_of_points(rp), ys = ys_of_points(rp);
    for (const Point& p : gp) {
        xs.push_back(p.first);
        ys.push_back(p.second);
    }
    std::optional<PlotFrame> frame = plot_new(xs, ys, false);
    if (!frame) return std::nullopt;
    // The lengths as the answer writes them: one value, one text.
    plot_path(*frame, gp, 2, "geodesic, " + as_answered(D) + " m");
    plot_path(*frame, rp, 0, "rhumb line, " + as_answered(*d) + " m");
    // Index 16 is the last rhumb point: the start plus 16 destinations, all present because the
    // loop above returns on the first failure.
    plot_dots(*frame, {rp[0], rp[16]}, 0, "");
    label_beside_point(*frame, format_degrees(*lat1) + ", " + format_degrees(*lon1), rp[0].first, rp[0].second);
    label_beside_point(*frame, format_degrees(*lat2) + ", " + format_degrees(*lon2), rp[16].first, rp[16].second);
    const std::string body = plot_finish(std::move(*frame), "longitude [\u00b0]", "latitude [\u00b0]", "");
    const std::string caption =
        "From " + format_degrees(*lat1) + ", " + format_degrees(*lon1) + " to " + format_degrees(*lat2) + ", " +
        format_degrees(*lon2) + ": the model returns the rhumb line's constant bearing " + as_answered(*b) +
        "\u00b0 and length " + as_answered(*d) +
        " m; the path is drawn from 16 rhumb-line destinations along that bearing and ends at the target. For "
        "comparison, the geodesic (" +
        as_answered(D) + " m at initial azimuth " + as_answered(a) + "\u00b0" + ", from the model's geodesic runs) is " +
        (*d > D ? "shorter" : "no longer") + ".";
    return qv::finish_figure(request, "map", "Rhumb line against geodesic between two points", 340, caption, body);
}

}  // namespace geo
