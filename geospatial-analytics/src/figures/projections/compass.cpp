// The azimuthal equidistant answer seen from the centre: a ray along the
// initial azimuth, as long as the geodesic distance, to the point and to
// eleven more points on its parallel 30 degrees of longitude apart, each a
// run of the model. A polar diagram on a 520 x 440 canvas.
#include <cmath>

#include "geospatial-analytics/src/figures/builders.hpp"
#include "geospatial-analytics/src/figures/kit/figure_inputs.hpp"
#include "qv-engine/src/figures/figure_runs.hpp"
#include "qv-engine/src/figures/svg_draw.hpp"

namespace geo {

namespace {

// Builds a polar diagram straight in canvas pixels, without a plot frame. It first collects rays
// by running the model at other longitudes, then takes the ring scale from the farthest point, and
// last draws rings, direction labels, the other rays and the requested ray on top. Rings and rays
// share the scale set by outer, so a ray's length can be read off the rings. A failed extra run
// loses one ray, while a missing input or main answer loses the figure.
constexpr double kDeg = 0.017453292519943295;
// The centre pixel and the radius of the largest ring. The SVG strings below repeat the centre as
// 230 and 236, so the two must change together.
constexpr double kCx = 230, kCy = 236, kOuter = 170;

struct CompassRay {
    std::string label;
    double distance;  // metres
    double azimuth;   // degrees
};

std::vector<std::string> compass_others_texts(const std::vector<CompassRay>& rays) {
    std::vector<std::string> out;
    for (const CompassRay& r : rays)
        out.push_back("longitude " + r.label + ": " + fmt4(r.distance / 1000) + " km at " + fmt6(r.azimuth) +
                      "\u00b0");
    return out;
}

}  // namespace

OptFigure fig_azimuth_distance_compass(FigureRequest& request) {
    using qv::svg_num1;
    const auto lat = si_number(request, "lat"), lon = si_number(request, "lon");
    const auto dist = answer_number(request, "distance"), azi = answer_number(request, "azimuth");
    const auto lat0 = si_number(request, "lat0"), lon0 = si_number(request, "lon0");
    if (!lat || !lon || !dist || !azi || !lat0 || !lon0) return std::nullopt;

    std::vector<CompassRay> rays;
    // Stops at 11, because a twelfth step of 30 degrees would come back to the requested
    // longitude.
    for (int k = 1; k <= 11; ++k) {
        double lam = *lon + 30.0 * k;
        // Brings the longitude back below 180: 100 + 120 = 220 becomes -140. One subtraction is
        // enough for a starting longitude up to 180.
        if (lam > 180) lam -= 360;
        const std::optional<qv::EngineAnswer> a = qv::run_with_numbers(request, {{"lon", lam}});
        if (!a) continue;
        const auto d = qv::answer_has_finite(*a, "distance"), az = qv::answer_has_finite(*a, "azimuth");
        // Within a metre of the centre a ray has next to no length and its direction says nothing.
        if (!d || !az || !(*d > 1)) continue;
        rays.push_back({fmt4(lam) + "\u00b0", *d, *az});
    }
    double far = *dist;
    for (const CompassRay& r : rays) far = std::max(far, r.distance);
    // With a distance of 0, outer would be 0 as well and the scaling below would divide by it.
    if (!(far > 0)) return std::nullopt;
    const double km = far / 1000;
    double step = 10000;
    // Takes the first step that needs at most four rings. For 5570 km, 500 and 1000 give ratios of
    // 11.14 and 5.57, while 2000 gives 2.785, so the rings stand at 2000, 4000 and 6000 km. Beyond
    // 20000 km the default of 10000 remains.
    for (double s : {500.0, 1000.0, 2000.0, 2500.0, 5000.0})
        if (km / s <= 4) {
            step = s;
            break;
        }
    // Rounding up to a whole step keeps the farthest point on or inside the outer ring.
    const double outer = std::ceil(km / step) * step;

    qv::SvgCanvas canvas;
    canvas.height = 440;
    for (double d = step; d <= outer + 1e-9; d += step) {
        const double r = d * kOuter / outer;
        canvas.body += "<circle class=\"qvp-c4\" cx=\"230\" cy=\"236\" r=\"" + svg_num1(r) +
                       "\" stroke-dasharray=\"4 4\"/>";
        // Just outside each ring where it crosses south, clear of the ring's stroke.
        qv::svg_text_clamped(canvas, "start", "qvp-lt", fmt6(d) + " km", kCx + 10, kCy + r + 14);
    }
    static const char* const kDirections[12] = {"N",    "30\u00b0",  "60\u00b0",  "E",    "120\u00b0", "150\u00b0",
                                                "S",    "210\u00b0", "240\u00b0", "W",    "300\u00b0", "330\u00b0"};
    for (int j = 0; j < 12; ++j) {
        // Azimuth 0 points up and grows clockwise, so x takes the sine and y subtracts the cosine.
        // Radius 186 puts the labels 16 pixels outside the outer ring; j = 3 lands at x = 416, to
        // the east.
        const double t = 30.0 * j * kDeg;
        qv::svg_text_clamped(canvas, "middle", "qvp-lt", kDirections[j], kCx + 186 * std::sin(t),
                             kCy - 186 * std::cos(t) + 5);
    }
    // Converts metres and degrees to a pixel. With outer at 6000 km, a point 3000 km away at 90
    // degrees gets rho = 85 and lands at (315, 236).
    auto place = [&](double distance, double azimuth) {
        const double rho = distance / 1000 * kOuter / outer;
        return Point{kCx + rho * std::sin(azimuth * kDeg), kCy - rho * std::cos(azimuth * kDeg)};
    };
    for (const CompassRay& ray : rays) {
        const Point p = place(ray.distance, ray.azimuth);
        canvas.body += "<path class=\"qvp-c3\" d=\"M230,236 L" + svg_num1(p.first) + "," + svg_num1(p.second) +
                       "\"/><circle class=\"qvp-d3\" cx=\"" + svg_num1(p.first) + "\" cy=\"" + svg_num1(p.second) +
                       "\" r=\"3.2\"/>";
        // Text starts to the right of eastern points and ends to the left of western ones, so it
        // runs away from the ray.
        const bool east = std::sin(ray.azimuth * kDeg) >= 0;
        qv::svg_text_clamped(canvas, east ? "start" : "end", "qvp-lt", ray.label, p.first + (east ? 6 : -6),
                             p.second + 4);
    }
    const Point p = place(*dist, *azi);
    canvas.body += "<path class=\"qvp-c\" d=\"M230,236 L" + svg_num1(p.first) + "," + svg_num1(p.second) +
                   "\"/><circle class=\"qvp-m\" cx=\"" + svg_num1(p.first) + "\" cy=\"" + svg_num1(p.second) +
                   "\" r=\"6\"/>";
    qv::svg_dot_kd(canvas.body, kCx, kCy);
    qv::svg_text_clamped(canvas, "start", "qvp-bt", "centre " + format_degrees(*lat0) + ", " + format_degrees(*lon0),
                         16, 22);
    qv::svg_text_clamped(canvas, "start", "qvp-vt",
                         format_degrees(*lat) + ", " + format_degrees(*lon) + ": " + fmt6(*dist / 1000) + " km at " +
                             format_degrees(*azi),
                         16, 40);
    qv::svg_text_clamped(canvas, "end", "qvp-lt", "azimuth from north, geodesic distance", 504, 22);

    const std::string caption = "Points at latitude " + format_degrees(*lat) + " seen from " +
                                format_degrees(*lat0) + ", " + format_degrees(*lon0) +
                                " as the model computes them: each line points along the initial azimuth, clockwise "
                                "from north, its length the geodesic distance (an azimuthal equidistant view). Marked: "
                                "longitude " +
                                format_degrees(*lon) + ", " + fmt6(*dist / 1000) + " km at " + format_degrees(*azi) +
                                ". Others: " + join_texts(compass_others_texts(rays), "; ") + ".";
    // The height 440 repeats canvas.height above; change both together.
    return qv::finish_figure(request, "compass", "Seen from the centre: azimuth and distance", 440, caption,
                             canvas.body);
}

}  // namespace geo
