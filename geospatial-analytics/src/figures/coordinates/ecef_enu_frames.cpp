// The Earth-centred conversions drawn in kilometres on equal-aspect frames,
// the ellipsoid traced by the model's own forward conversion; and the local
// east-north-up offset in plan and in the vertical plane through the target.
#include <array>
#include <cmath>

#include "geospatial-analytics/src/figures/builders.hpp"
#include "geospatial-analytics/src/figures/kit/figure_inputs.hpp"
#include "qv-engine/src/figures/figure_runs.hpp"
#include "qv-engine/src/figures/svg_draw.hpp"

namespace geo {

namespace {

// A point in its meridian plane: distance from the polar axis and Z, in km.
Point section_of(double x, double y, double z) { return {std::sqrt(x * x + y * y) / 1000, z / 1000}; }

// Folds two failures into one empty result, a run that gave no answer and an answer that lacks a
// finite X, Y or Z, so callers need a single test. The values stay in metres; section_of does the
// division to kilometres.
std::optional<std::array<double, 3>> xyz_of(const std::optional<qv::EngineAnswer>& a) {
    if (!a) return std::nullopt;
    const auto x = qv::answer_has_finite(*a, "X"), y = qv::answer_has_finite(*a, "Y"), z = qv::answer_has_finite(*a, "Z");
    if (!x || !y || !z) return std::nullopt;
    return std::array<double, 3>{*x, *y, *z};
}

// Places a geodetic position in its meridian plane, in km, from degrees and a height in metres. It
// names the forward conversion by key because its caller, fig_ecef_to_geodetic, serves a request
// of the opposite conversion, so re-running the request itself would not yield X, Y and Z.
std::optional<Point> ecef_section_point(FigureRequest& request, double lat, double lon, double h) {
    std::vector<NamedInputRef> inputs = {
        {"lat", qv::InputValue::real(lat)}, {"lon", qv::InputValue::real(lon)}, {"h", qv::InputValue::real(h)}};
    // The ellipsoid input is carried over from the request: the surface, the foot and the
    // round-trip check only mean something on the ellipsoid that the answer was computed with.
    for (NamedInputRef& e : collect_named_inputs(request, {"ellipsoid"}, {})) inputs.push_back(std::move(e));
    const auto xyz = xyz_of(qv::run_for_figure(request, "geo_geodetic_to_ecef", inputs));
    if (!xyz) return std::nullopt;
    return section_of((*xyz)[0], (*xyz)[1], (*xyz)[2]);
}

}  // namespace

// Draws the answer twice, as a section through the polar axis and as a view onto the equator
// plane. The outlines cost 74 runs for the meridian and 37 for the equator, and a single failed
// run gives up the whole figure rather than leave a gap in the ellipsoid.
OptFigure fig_geodetic_to_ecef(FigureRequest& request) {
    const auto lat = si_number(request, "lat"), lon = si_number(request, "lon");
    const auto X = answer_number(request, "X"), Y = answer_number(request, "Y"), Z = answer_number(request, "Z");
    if (!lat || !lon || !X || !Y || !Z) return std::nullopt;
    std::vector<Point> outline, equator;
    // The first half climbs from -90 to 90 degrees on the point's own meridian; the second
    // descends from 90 to -90 on the meridian 180 degrees away. With k = 0 the latitudes are -90
    // and then 90, so the second half starts at the pole where the first ended and the points form
    // one loop in drawing order.
    for (int half = 0; half < 2; ++half)
        for (int k = 0; k <= 36; ++k) {
            const double phi = (k - 18) * (half == 0 ? 5.0 : -5.0);
            const auto xyz = xyz_of(qv::run_with_numbers(request, {{"lat", phi}, {"lon", *lon + 180.0 * half}, {"h", 0}}));
            if (!xyz) return std::nullopt;
            const Point p = section_of((*xyz)[0], (*xyz)[1], (*xyz)[2]);
            // section_of returns a distance, which is never negative, so the far half has to be
            // mirrored here; otherwise both halves would lie on top of each other to the right of
            // the axis.
            outline.push_back(half == 0 ? p : Point{-p.first, p.second});
        }
    // Repeats the very first point so that the path closes exactly, whatever rounding the last
    // south pole run carries.
    outline.push_back(outline.front());
    for (int k = 0; k <= 36; ++k) {
        // Longitude runs from -180 (k = 0) to 180 (k = 36), the same meridian at both ends, so
        // this loop closes without an extra point.
        const auto xyz = xyz_of(qv::run_with_numbers(request, {{"lat", 0}, {"lon", -180.0 + 10 * k}, {"h", 0}}));
        if (!xyz) return std::nullopt;
        equator.push_back({(*xyz)[0] / 1000, (*xyz)[1] / 1000});
    }
    // The marked point comes from the returned X, Y and Z, not from a new run, so the drawing
    // shows the answer itself.
    const Point p = section_of(*X, *Y, *Z);
    std::vector<double> xs = xs_of_points(outline), ys = ys_of_points(outline);
    // The point joins the extents because its height can put it well outside the outline. The
    // centre needs no such entry, as the outline surrounds it.
    xs.push_back(p.first);
    ys.push_back(p.second);
    std::optional<PlotFrame> section = plot_new_equal_aspect(xs, ys);
    if (!section) return std::nullopt;
    plot_path(*section, outline, 3, "meridian of " + format_degrees(*lon));
    // This line starts at the Earth's centre, so it is not the ellipsoid normal that
    // fig_ecef_to_geodetic draws.
    plot_path(*section, {{0, 0}, p}, 0, "to the point");
    plot_marker(*section, "Z = " + fmt4(*Z / 1000) + " km", p.first, p.second);
    const std::string panel1 =
        plot_finish(std::move(*section), "distance from the polar axis \u221a(X\u00b2 + Y\u00b2) [km]", "Z [km]", "");
    // Dropping Z projects the point straight down the polar axis. A surface point at latitude 60
    // degrees therefore lands about halfway between the centre and the equator line, not on it.
    const Point q{*X / 1000, *Y / 1000};
    xs = xs_of_points(equator);
    ys = ys_of_points(equator);
    xs.push_back(q.first);
    ys.push_back(q.second);
    std::optional<PlotFrame> plane = plot_new_equal_aspect(xs, ys);
    if (!plane) return std::nullopt;
    plot_path(*plane, equator, 3, "equator");
    plot_path(*plane, {{0, 0}, q}, 0, "the point on the equator plane");
    plot_marker(*plane, "X = " + fmt4(*X / 1000) + ", Y = " + fmt4(*Y / 1000) + " km", q.first, q.second);
    const std::string panel2 = plot_finish(std::move(*plane), "X [km]", "Y [km]", "");
    const auto [body, width] = qv::panels_side_by_side({panel1, panel2});
    // Height is read only for the caption, yet it is still required: without it the finished
    // panels are discarded.
    const auto h = si_number(request, "h");
    if (!h) return std::nullopt;
    const std::string caption =
        "The point latitude " + format_degrees(*lat) + ", longitude " + format_degrees(*lon) + ", height " + fmt6(*h) +
        " m in Earth-centred, Earth-fixed coordinates as returned: X = " + as_answered(*X) + " m, Y = " + as_answered(*Y) +
        " m, Z = " + as_answered(*Z) +
        " m. Left: the meridian section through the point (the surface traced by the model at every 5\u00b0 of "
        "latitude; across, \u221a(X\u00b2 + Y\u00b2) from the returned X and Y). Right: the equatorial plane, the "
        "equator traced every 10\u00b0 of longitude, and the point's X and Y.";
    return qv::finish_figure(request, "frames", "Geodetic point in Earth-centred coordinates", 340, caption, body, width);
}

// Works backwards from the answer: the returned latitude, longitude and height are converted
// forward again, and the figure appears only if that lands on the stated X, Y and Z. Inputs and
// answers thus swap the roles they have in fig_geodetic_to_ecef.
OptFigure fig_ecef_to_geodetic(FigureRequest& request) {
    const auto X = si_number(request, "X"), Y = si_number(request, "Y"), Z = si_number(request, "Z");
    const auto lat = answer_number(request, "lat"), lon = answer_number(request, "lon"), h = answer_number(request, "h");
    if (!X || !Y || !Z || !lat || !lon || !h) return std::nullopt;
    // Half the width, in degrees of latitude, of the arc to draw. It grows with the height so that
    // the arc stays in proportion to the normal: 400000 m gives 400000 / 111000 * 1.5, about 5.4
    // degrees. Heights near zero are held at 1.5 degrees, and from 2220000 m upwards the limit of
    // 30 applies.
    const double g = std::clamp(std::fabs(*h) / 111000 * 1.5, 1.5, 30.0);
    std::vector<Point> surface;
    for (int i = 0; i <= 12; ++i) {
        // Thirteen latitudes from lat - g to lat + g, with i = 6 falling on lat itself. The clamp
        // keeps them valid near a pole: for lat 89 and g 1.5 the last three samples all become 90
        // and coincide.
        const auto p = ecef_section_point(request, std::clamp(i * 2 * g / 12 + (*lat - g), -90.0, 90.0), *lon, 0);
        if (!p) return std::nullopt;
        surface.push_back(*p);
    }
    // Geodetic latitude is the direction of the ellipsoid normal, so keeping latitude and
    // longitude while setting the height to zero gives the point where the normal through the
    // target meets the surface.
    const auto foot = ecef_section_point(request, *lat, *lon, 0);
    const auto forward = ecef_section_point(request, *lat, *lon, *h);
    if (!foot || !forward) return std::nullopt;
    const Point s = section_of(*X, *Y, *Z);
    // The caption claims that the forward conversion reproduces the stated point, so a larger
    // mismatch yields no figure. Distances are in km: 1 m plus a millionth of the larger
    // coordinate, which makes about 7.4 m for a coordinate of 6378 km.
    if (std::hypot(forward->first - s.first, forward->second - s.second) >
        0.001 + 1e-6 * std::max(std::fabs(s.first), std::fabs(s.second)))
        return std::nullopt;
    std::vector<double> xs = xs_of_points(surface), ys = ys_of_points(surface);
    // Only the stated point widens the extents; the foot is already covered, being the middle
    // sample of the surface.
    xs.push_back(s.first);
    ys.push_back(s.second);
    std::optional<PlotFrame> frame = plot_new_equal_aspect(xs, ys);
    if (!frame) return std::nullopt;
    plot_path(*frame, surface, 3, "ellipsoid surface");
    plot_path(*frame, {*foot, s}, 0, "along the normal, h = " + fmt4(*h / 1000) + " km");
    plot_dots(*frame, {*foot}, 2, "");
    plot_text(*frame, "start", "qvp-lt", "foot at latitude " + format_degrees(*lat), foot->first, foot->second, 8, 16);
    plot_marker(*frame, "the stated point", s.first, s.second);
    const std::string body =
        plot_finish(std::move(*frame), "distance from the polar axis \u221a(X\u00b2 + Y\u00b2) [km]", "Z [km]", "");
    const std::string caption =
        "The Earth-centred point X = " + fmt6(*X) + " m, Y = " + fmt6(*Y) + " m, Z = " + fmt6(*Z) +
        " m converted by the model to latitude " + as_answered(*lat) + "\u00b0, longitude " + as_answered(*lon) +
        "\u00b0, height " + as_answered(*h) +
        " m. Drawn in the meridian plane (across, \u221a(X\u00b2 + Y\u00b2) from the inputs): the surface traced by "
        "the model's forward conversion at \u00b1" +
        format_degrees(g) +
        " round the returned latitude, the foot of the normal (returned latitude at h = 0) and the point " +
        fmt6(*h / 1000) + " km above it; converting the returned position forward again reproduces the stated point.";
    return qv::finish_figure(request, "section", "The point, its foot on the ellipsoid and its height", 340, caption,
                             body);
}

// One drawing serves both directions. Forward, e, n and u are answers and the geodetic position is
// input; inverse, the sides change over. The origin lat0, lon0, h0 is input in both cases. Every
// value must be fetched from the side that matches the flag, or the figure comes out empty.
OptFigure fig_enu_frames(FigureRequest& request, bool inverse) {
    const auto e = inverse ? si_number(request, "e") : answer_number(request, "e");
    const auto n = inverse ? si_number(request, "n") : answer_number(request, "n");
    const auto u = inverse ? si_number(request, "u") : answer_number(request, "u");
    if (!e || !n || !u) return std::nullopt;
    std::optional<PlotFrame> plan = plot_new_equal_aspect({0, *e / 1000}, {0, *n / 1000});
    if (!plan) return std::nullopt;
    plot_arrow(*plan, 0, 0, 0, *e / 1000, *n / 1000, 0);
    plot_dots(*plan, {{0, 0}}, 3, "");
    plot_text(*plan, "start", "qvp-lt", "origin", 0, 0, 8, 16);
    plot_marker(*plan, "e = " + fmt4(*e) + " m, n = " + fmt4(*n) + " m", *e / 1000, *n / 1000);
    plot_legend_add(*plan, "horizontal offset", 0);
    const std::string panel1 = plot_finish(std::move(*plan), "east [km]", "north [km]", "");
    // The side panel is turned to face the target, so its horizontal axis is this distance and
    // never negative: e = 3000 m and n = -4000 m give d = 5000 m, drawn 5 km to the right. The
    // compass direction shows only in the plan.
    const double d = std::sqrt(*e * *e + *n * *n);
    std::optional<PlotFrame> side = plot_new_equal_aspect({0, d / 1000}, {0, *u / 1000});
    if (!side) return std::nullopt;
    plot_path(*side, {{0, 0}, {d / 1000, 0}}, 3, "");
    plot_arrow(*side, 2, 0, 0, d / 1000, *u / 1000, 0);
    // The dashed upright at the target makes u readable as a height against the horizontal base
    // line, and it points downwards when u is negative.
    plot_dashed_path(*side, {{d / 1000, 0}, {d / 1000, *u / 1000}}, 3, "");
    plot_marker(*side, "u = " + fmt4(*u) + " m", d / 1000, *u / 1000);
    const auto lat = inverse ? answer_number(request, "lat") : si_number(request, "lat");
    const auto lon = inverse ? answer_number(request, "lon") : si_number(request, "lon");
    const auto h = inverse ? answer_number(request, "h") : si_number(request, "h");
    // The inverse direction reads no slant range. The zero merely lets the joint test below pass,
    // and neither the legend nor the caption prints it in that case.
    const auto slant = inverse ? std::optional<double>(0) : answer_number(request, "slant_range");
    const auto lat0 = si_number(request, "lat0"), lon0 = si_number(request, "lon0"), h0 = si_number(request, "h0");
    if (!lat || !lon || !h || !slant || !lat0 || !lon0 || !h0) return std::nullopt;
    plot_legend_add(*side,
                    inverse ? "\u2192 " + fmt4(*lat) + ", " + fmt4(*lon) + ", " + fmt4(*h) + " m"
                            : "slant range " + fmt4(*slant) + " m",
                    2);
    const std::string panel2 = plot_finish(std::move(*side), "horizontal distance [km]", "up [km]", "");
    const auto [body, width] = qv::panels_side_by_side({panel1, panel2});
    std::string caption;
    // In both captions, returned values go through as_answered, while inputs use the fmt6 and
    // format_degrees forms; keep that split when a value is moved between the two texts.
    if (!inverse)
        caption = "Local east-north-up coordinates of the point " + format_degrees(*lat) + ", " + format_degrees(*lon) +
                  ", " + fmt6(*h) + " m seen from the origin " + format_degrees(*lat0) + ", " + format_degrees(*lon0) +
                  ", " + fmt6(*h0) + " m: returned e = " + as_answered(*e) + " m, n = " + as_answered(*n) + " m, u = " + as_answered(*u) +
                  " m, slant range " + as_answered(*slant) +
                  " m. Left: the plan (east, north); right: the vertical plane through the target (horizontal "
                  "distance \u221a(e\u00b2 + n\u00b2) from the returned e and n).";
    else
        caption = "The local offset e = " + fmt6(*e) + " m, n = " + fmt6(*n) + " m, u = " + fmt6(*u) +
                  " m from the origin " + format_degrees(*lat0) + ", " + format_degrees(*lon0) + ", " + fmt6(*h0) +
                  " m (inputs; left: the plan, right: the vertical plane through the target, the horizontal distance "
                  "\u221a(e\u00b2 + n\u00b2) from the inputs) and the geodetic position the model returns for it: "
                  "latitude " +
                  as_answered(*lat) + "\u00b0, longitude " + as_answered(*lon) + "\u00b0, height " + as_answered(*h) + " m.";
    return qv::finish_figure(request, "frames",
                             inverse ? "Local offset converted to a geodetic position" : "East-north-up offset of a point",
                             340, caption, body, width);
}

}  // namespace geo
