// A polar sky plot of the station: zenith at the centre, horizon at the rim,
// azimuth clockwise from north. The target is moved along its latitude in 5
// degree steps of longitude and the model's look angles of each position
// that stands above the horizon are drawn as a track.
#include <algorithm>
#include <cmath>

#include "geospatial-analytics/src/figures/builders.hpp"
#include "geospatial-analytics/src/figures/kit/figure_inputs.hpp"
#include "qv-engine/src/figures/figure_runs.hpp"
#include "qv-engine/src/figures/svg_draw.hpp"
#include "qv-engine/src/text/utf8.hpp"

namespace geo {

namespace {

constexpr double kDeg = 0.017453292519943295;

Point sky_point(double azimuth, double elevation) {
    const double r = (90 - elevation) * 175 / 90;
    return {250 + r * std::sin(azimuth * kDeg), 232 - r * std::cos(azimuth * kDeg)};
}

struct SkyTarget {
    double lon, azimuth, elevation;
};

// Radii (SVG units about the plot's centre) of the dashed elevation rings at
// 60, 30 and 0 degrees.
constexpr double kRingRadii[3] = {58.333333333333336, 116.66666666666667, 175};

struct LabelSpot {
    double x, y;         // the text's anchor point and baseline
    const char* anchor;  // "middle", "start" or "end"
};

// A track label of the 13-unit label style occupies about 7.2 units a
// character, 10 above its baseline and 3 below it; it must keep clear of the
// dashed rings and of the track's dots.
bool spot_is_clear(const LabelSpot& spot, std::size_t chars, const std::vector<Point>& dots) {
    const double w = 7.2 * static_cast<double>(chars);
    double left = spot.x - w / 2;
    if (spot.anchor[0] == 's') left = spot.x;
    if (spot.anchor[0] == 'e') left = spot.x - w;
    for (const Point& d : dots) {
        if (d.first > left - 3 && d.first < left + w + 3 && d.second > spot.y - 13 && d.second < spot.y + 6) return false;
    }
    const double x0 = left - 250, x1 = left + w - 250, y0 = spot.y - 10 - 232, y1 = spot.y + 3 - 232;
    // Nearest and farthest distances of the box from the centre.
    const double nx = x0 > 0 ? x0 : (x1 < 0 ? -x1 : 0), ny = y0 > 0 ? y0 : (y1 < 0 ? -y1 : 0);
    const double near = std::hypot(nx, ny);
    const double far = std::hypot(std::max(std::fabs(x0), std::fabs(x1)), std::max(std::fabs(y0), std::fabs(y1)));
    constexpr double kMargin = 2;
    for (double r : kRingRadii) {
        if (near < r + kMargin && far > r - kMargin) return false;
    }
    return true;
}

// Below the track point when that is clear, else the first clear place
// above it, diagonally above, beside it, diagonally below or further below;
// below as before when none is.
LabelSpot track_label_spot(const Point& p, std::size_t chars, const std::vector<Point>& dots) {
    const LabelSpot spots[9] = {{p.first, p.second + 16, "middle"},    {p.first, p.second - 8, "middle"},
                                {p.first + 6, p.second - 6, "start"},  {p.first - 6, p.second - 6, "end"},
                                {p.first + 7, p.second + 4, "start"},  {p.first - 7, p.second + 4, "end"},
                                {p.first + 6, p.second + 14, "start"}, {p.first - 6, p.second + 14, "end"},
                                {p.first, p.second + 28, "middle"}};
    for (const LabelSpot& spot : spots) {
        if (spot_is_clear(spot, chars, dots)) return spot;
    }
    return spots[0];
}

}  // namespace

OptFigure fig_look_angles_sky(FigureRequest& request) {
    using qv::svg_num1;
    const auto lat = si_number(request, "lat"), lon = si_number(request, "lon"), h = si_number(request, "h");
    const auto azimuth = answer_number(request, "azimuth"), elevation = answer_number(request, "elevation"),
               slant = answer_number(request, "slant_range");
    const auto lat0 = si_number(request, "lat0"), lon0 = si_number(request, "lon0"), h0 = si_number(request, "h0");
    if (!lat || !lon || !h || !azimuth || !elevation || !slant || !lat0 || !lon0 || !h0) return std::nullopt;

    std::vector<SkyTarget> kept;
    for (int i = -18; i <= 18; ++i) {
        const double at = *lon + 5.0 * i;
        const std::optional<qv::EngineAnswer> a = qv::run_with_numbers(request, {{"lon", at}});
        if (!a) continue;
        const auto az = qv::answer_has_finite(*a, "azimuth"), el = qv::answer_has_finite(*a, "elevation");
        if (az && el && *el >= 0) kept.push_back({at, *az, *el});
    }
    qv::SvgCanvas canvas;
    canvas.height = 440;
    const std::pair<double, const char*> rings[3] = {
        {kRingRadii[0], "elev. 60\u00b0"}, {kRingRadii[1], "elev. 30\u00b0"}, {kRingRadii[2], "elev. 0\u00b0"}};
    for (const auto& [r, label] : rings) {
        canvas.body += "<circle class=\"qvp-c4\" cx=\"250\" cy=\"232\" r=\"" + svg_num1(r) + "\" stroke-dasharray=\"4 4\"/>";
        qv::svg_text_clamped(canvas, "start", "qvp-lt", label, 0.6427876096865393 * r + 250 + 4,
                             -0.766044443118978 * r + 232 - 4);
    }
    static const char* const kDirections[12] = {"N",    "30\u00b0",  "60\u00b0",  "E",    "120\u00b0", "150\u00b0",
                                                "S",    "210\u00b0", "240\u00b0", "W",    "300\u00b0", "330\u00b0"};
    for (int k = 0; k < 12; ++k) {
        const double a = 30.0 * k * kDeg;
        qv::svg_text_clamped(canvas, "middle", "qvp-lt", kDirections[k], 250 + 191 * std::sin(a),
                             232 - 191 * std::cos(a) + 5);
    }
    if (kept.size() >= 2) {
        std::string d;
        for (std::size_t i = 0; i < kept.size(); ++i) {
            const Point p = sky_point(kept[i].azimuth, kept[i].elevation);
            d += (i == 0 ? "M" : "L") + svg_num1(p.first) + "," + svg_num1(p.second) + " ";
        }
        d.pop_back();
        canvas.body += "<path class=\"qvp-c3\" d=\"" + d + "\"/>";
    }
    std::vector<Point> dots;
    for (const SkyTarget& t : kept) dots.push_back(sky_point(t.azimuth, t.elevation));
    for (const SkyTarget& t : kept) {
        const Point p = sky_point(t.azimuth, t.elevation);
        canvas.body += "<circle class=\"qvp-d3\" cx=\"" + svg_num1(p.first) + "\" cy=\"" + svg_num1(p.second) +
                       "\" r=\"2.6\"/>";
        const double k = std::round((t.lon - *lon) / 5);
        if (k != 0 && std::fmod(k, 4) == 0) {
            const std::string label = fmt6(t.lon) + "\u00b0";
            const LabelSpot spot = track_label_spot(p, qv::utf8_length(label), dots);
            qv::svg_text_clamped(canvas, spot.anchor, "qvp-lt", label, spot.x, spot.y);
        }
    }
    if (*elevation >= 0) {
        const Point p = sky_point(*azimuth, std::max(*elevation, 0.0));
        canvas.body += "<circle class=\"qvp-m\" cx=\"" + svg_num1(p.first) + "\" cy=\"" + svg_num1(p.second) +
                       "\" r=\"6\"/>";
    }
    qv::svg_text_clamped(canvas, "start", "qvp-vt",
                         "az " + format_degrees(*azimuth) + ", el " + format_degrees(*elevation), 16, 40);
    qv::svg_text_clamped(canvas, "start", "qvp-bt", "station " + format_degrees(*lat0) + ", " + format_degrees(*lon0),
                         16, 22);
    qv::svg_text_clamped(canvas, "end", "qvp-lt", "targets at " + format_degrees(*lat) + ", " + fmt6(*h / 1000) + " km",
                         504, 22);
    const std::string caption =
        "A sky plot seen from " + format_degrees(*lat0) + ", " + format_degrees(*lon0) + ", " + fmt6(*h0) +
        " m (zenith at the centre, horizon at the edge, azimuth clockwise from north): the look angles the model "
        "returns for targets at latitude " +
        format_degrees(*lat) + ", height " + fmt6(*h / 1000) + " km and longitudes every 5\u00b0 from " +
        format_degrees(*lon - 90) + " to " + format_degrees(*lon + 90) + " (the " + std::to_string(kept.size()) +
        " above the horizon). Marked: longitude " + format_degrees(*lon) + ", azimuth " + format_degrees(*azimuth) +
        ", elevation " + format_degrees(*elevation) + ", slant range " + fmt6(*slant / 1000) + " km.";
    return qv::finish_figure(request, "sky", "Targets along the latitude in the station's sky", 440, caption,
                             canvas.body);
}

}  // namespace geo
