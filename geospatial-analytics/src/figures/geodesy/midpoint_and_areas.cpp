// The geodesic between two points walked in 20 destination steps with the
// model's midpoint marked; and one polygon at its stated latitudes and moved
// 30 and 60 degrees toward its pole, each with the geodesic area the model
// returns, showing that the same span of degrees encloses less ground there.
#include <cmath>

#include "geospatial-analytics/src/figures/builders.hpp"
#include "geospatial-analytics/src/figures/kit/geodesy_runs.hpp"
#include "qv-engine/src/figures/figure_runs.hpp"
#include "qv-engine/src/figures/svg_draw.hpp"

namespace geo {

namespace {

// The polygon-area capability refuses vertices beyond 88 degrees of latitude;
// a moved copy that would reach past it is left out rather than run.
constexpr double kPolygonLatitudeLimit = 88;

// One drawn copy of the polygon. The latitudes are already moved, while shift holds the unsigned
// size of the move in degrees; the direction is kept apart as a sign, and the drawing code needs
// both to undo the move. Area is in square metres and perimeter in metres, converted to kilometres
// only when written out.
struct PolygonPanel {
    std::vector<double> lats;
    double shift, area, perimeter;
};

}  // namespace

// Rebuilds the curve from the model's own runs: the azimuthal run gives the initial azimuth and
// distance, destination runs sample the path, and the answer's midpoint is marked on top without
// being recomputed. A missing value or a failed run gives no figure at all, since the caption
// states that all 20 destinations were drawn.
OptFigure fig_geodesic_midpoint(FigureRequest& request) {
    const auto lat1 = si_number(request, "lat1"), lon1 = si_number(request, "lon1"), lat2 = si_number(request, "lat2"),
               lon2 = si_number(request, "lon2");
    const auto lat_mid = answer_number(request, "lat_mid"), lon_mid = answer_number(request, "lon_mid"),
               d = answer_number(request, "distance");
    if (!lat1 || !lon1 || !lat2 || !lon2 || !lat_mid || !lon_mid || !d) return std::nullopt;
    const RunPair aed = run_azimuthal_equidistant_forward(request, *lat1, *lon1, *lat2, *lon2);
    if (!aed) return std::nullopt;
    const auto [a, D] = *aed;
    // The projection's distance must match the answer's to one part in a million, so 1,000,000 m
    // tolerates a difference of 1 m. Both tests are written negated so that a NaN is rejected too,
    // and coincident points drop out here because D must be positive.
    if (!(D > 0) || !(std::fabs(D - *d) <= 1e-6 * std::max({std::fabs(*d), std::fabs(D), 1e-9}))) return std::nullopt;
    std::vector<std::pair<double, double>> samples{{*lat1, *lon1}};
    // The start is already in the list, so the loop brings it to 21 samples, with sample k at
    // distance k * D / 20. Each is run afresh from the start, so errors do not build up from step
    // to step.
    for (int k = 1; k <= 20; ++k) {
        const RunPair s = run_geodesic_destination(request, *lat1, *lon1, a, k * D / 20);
        if (!s) return std::nullopt;
        samples.push_back(*s);
    }
    // Samples are stored latitude first, but the plotted points carry longitude first, as x.
    const std::vector<Point> points = unwrap_lat_lon_path(samples);
    std::optional<PlotFrame> frame = plot_new(xs_of_points(points), ys_of_points(points), false);
    if (!frame) return std::nullopt;
    plot_path(*frame, points, 0, "geodesic, " + as_answered(*d) + " m");
    plot_dots(*frame, {points.front(), points.back()}, 0, "");
    label_beside_point(*frame, format_degrees(*lat1) + ", " + format_degrees(*lon1), points.front().first,
                       points.front().second);
    label_beside_point(*frame, format_degrees(*lat2) + ", " + format_degrees(*lon2), points.back().first,
                       points.back().second);
    // Sample 10 of 20 lies at D / 2, so its longitude is the reference that puts the marker on the
    // same turn as the drawn path. Changing the number of steps means changing this index as well.
    plot_marker(*frame, "midpoint " + format_degrees(*lat_mid) + ", " + format_degrees(*lon_mid),
                unwrap_against(*lon_mid, points[10].first), *lat_mid);
    const std::string body = plot_finish(std::move(*frame), "longitude [\u00b0]", "latitude [\u00b0]", "");
    const std::string caption =
        "The geodesic from " + format_degrees(*lat1) + ", " + format_degrees(*lon1) + " to " + format_degrees(*lat2) +
        ", " + format_degrees(*lon2) + " drawn in longitude and latitude: 20 destination points along the initial azimuth " +
        format_degrees(a) + " that the model's azimuthal projection returns for the pair (its distance " +
        as_answered(D) + " m agrees with the returned " + as_answered(*d) +
        " m). Marked: the midpoint the model computes, " + format_degrees(*lat_mid) + ", " + format_degrees(*lon_mid) +
        "; on these axes the geodesic bows toward the pole.";
    return qv::finish_figure(request, "map", "The geodesic and its midpoint", 340, caption, body);
}

// The unmoved panel takes its area and perimeter from the answer in hand; each moved panel needs a
// fresh run of the same capability. All panels are then drawn at one scale in degrees, so only the
// bars and the numbers differ between them.
OptFigure fig_geodesic_polygon_areas(FigureRequest& request) {
    using qv::svg_num1;
    const std::optional<std::vector<double>> lats = qv::input_as_number_list(request, "lats");
    const std::optional<std::vector<double>> lons = qv::input_as_number_list(request, "lons");
    if (!lats || !lons || lats->size() != lons->size() || lats->size() < 3) return std::nullopt;
    double sum = 0;
    for (double v : *lats) sum += v;
    // The sign of the mean latitude picks the pole: latitudes 10, -40 and -30 average -20, so
    // every vertex moves south, and the first goes to -20 for a move of 30. A mean of exactly zero
    // moves north.
    const double s = sum / static_cast<double>(lats->size()) < 0 ? -1 : 1;
    std::vector<PolygonPanel> panels;
    for (double t : {0.0, 30.0, 60.0}) {
        std::vector<double> moved;
        bool beyond = false;
        for (double v : *lats) {
            moved.push_back(v + s * t);
            // Negated so that a NaN latitude also counts as beyond the limit.
            beyond |= !(std::fabs(moved.back()) <= kPolygonLatitudeLimit);
        }
        // The unmoved polygon is exempt because its results already exist. With a highest vertex
        // at 40 degrees, the move of 30 reaches 70 and stays, while the move of 60 would reach 100
        // and is dropped.
        if (t > 0 && beyond) continue;
        std::optional<double> area, perimeter;
        if (t == 0) {
            area = answer_number(request, "area");
            perimeter = answer_number(request, "perimeter");
        } else {
            // Longitudes stay as given and the request's ellipsoid is carried over, so that the
            // areas differ through latitude alone.
            std::vector<NamedInputRef> inputs = {{"lats", json_number_array(moved)}, {"lons", json_number_array(*lons)}};
            for (NamedInputRef& e : collect_named_inputs(request, {"ellipsoid"}, {})) inputs.push_back(std::move(e));
            const std::optional<qv::EngineAnswer> a = qv::run_for_figure(request, request.key, inputs);
            if (!a) return std::nullopt;
            area = qv::answer_has_finite(*a, "area");
            perimeter = qv::answer_has_finite(*a, "perimeter");
        }
        if (!area || !perimeter) return std::nullopt;
        panels.push_back({std::move(moved), t, *area, *perimeter});
    }
    const auto [lonmin, lonmax] = finite_range(*lons).value_or(std::make_pair(0.0, 0.0));
    const auto [latmin, latmax] = finite_range(*lats).value_or(std::make_pair(0.0, 0.0));
    // The wider of the two ranges is drawn 120 units long, and the floor keeps the division
    // finite. A shape 20 degrees wide and 10 high gets scale 6, half-width 60 and a bottom edge at
    // y = 160, which centres it on y = 130.
    const double span = std::max({lonmax - lonmin, latmax - latmin, 1e-12});
    const double scale = 120 / span;
    const double hw = (lonmax - lonmin) * scale / 2;
    const double yb = 130 + (latmax - latmin) * scale / 2;
    double amax = 0;
    for (const PolygonPanel& p : panels) amax = std::max(amax, p.area);
    qv::SvgCanvas canvas;
    canvas.height = 300;
    const double w = panels.empty() ? 520 : 520 / static_cast<double>(panels.size());
    static const char* const kFill[3] = {"qvp-s", "qvp-s2", "qvp-s3"};
    static const char* const kLine[3] = {"qvp-c", "qvp-c2", "qvp-c3"};
    static const char* const kBar[3] = {"qvp-b", "qvp-b2", "qvp-b3"};
    std::vector<std::string> pieces;
    for (std::size_t r = 0; r < panels.size(); ++r) {
        const PolygonPanel& p = panels[r];
        const double cx = (static_cast<double>(r) + 0.5) * w;
        const std::size_t style = r % 3;
        std::string d;
        for (std::size_t i = 0; i < p.lats.size() && i < lons->size(); ++i) {
            const double x = cx - hw + ((*lons)[i] - lonmin) * scale;
            // Taking the move off again puts every copy at the same height, and the subtraction
            // from yb turns north upwards, since SVG's y grows downwards.
            const double y = yb - (p.lats[i] - s * p.shift - latmin) * scale;
            d += (i == 0 ? "M" : "L") + svg_num1(x) + "," + svg_num1(y) + " ";
        }
        canvas.body += std::string("<path class=\"") + kFill[style] + "\" d=\"" + d + "Z\"/><path class=\"" +
                       kLine[style] + "\" d=\"" + d + "Z\"/>";
        const auto [mlo, mhi] = finite_range(p.lats).value_or(std::make_pair(0.0, 0.0));
        qv::svg_text_clamped(canvas, "middle", "qvp-bt", "latitudes " + fmt4(mlo) + "\u00b0 to " + fmt4(mhi) + "\u00b0",
                             cx, 40);
        // Bars start 15 units inside their panel and are scaled to the largest area, which fills
        // the panel's width less 30. Half that area gives half the length, and a largest area of
        // zero gives no bar instead of a division by zero.
        canvas.body += std::string("<rect class=\"") + kBar[style] + "\" x=\"" + svg_num1(cx - (w - 30) / 2) +
                       "\" y=\"236\" width=\"" + svg_num1(amax > 0 ? p.area * (w - 30) / amax : 0) +
                       "\" height=\"12\"/>";
        qv::svg_text_clamped(canvas, "middle", "qvp-vt", fmt4(p.area / 1e6) + " km\u00b2", cx, 226);
        qv::svg_text_clamped(canvas, "middle", "qvp-lt", "perimeter " + fmt4(p.perimeter / 1000) + " km", cx, 268);
        pieces.push_back("moved " + fmt6(p.shift) + "\u00b0: " + fmt6(p.area / 1e6) + " km\u00b2, perimeter " +
                         fmt6(p.perimeter / 1000) + " km");
    }
    qv::svg_text_clamped(canvas, "end", "qvp-lt", "the same shape in degrees; bars: the area", 504, 292);
    const std::string caption = "The stated polygon (latitudes " + format_number_list(*lats) + ", longitudes " +
                                format_number_list(*lons) +
                                ") and the same shape moved 30\u00b0 and 60\u00b0 toward the pole, each with the "
                                "geodesic area and perimeter the model returns: " +
                                join_texts(pieces, "; ") + ". The same span of degrees encloses less ground toward the pole.";
    return qv::finish_figure(request, "polygons", "Geodesic area of one shape at three latitudes", 300, caption,
                             canvas.body);
}

}  // namespace geo
