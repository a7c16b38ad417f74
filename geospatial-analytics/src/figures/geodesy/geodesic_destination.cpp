// The two figures of a geodesic destination: the geodesic against the rhumb
// line to the same point on the model's Mercator map (the rhumb line
// straight, the geodesic bowed), and rings of destinations at the distance
// and at twice and four times it, every 10 degrees of azimuth.
#include <algorithm>
#include <cmath>

#include "geospatial-analytics/src/figures/builders.hpp"
#include "geospatial-analytics/src/figures/kit/geodesy_runs.hpp"

namespace geo {

namespace {

// Only the value 4 selects the short form; any other digits value gives fmt6. Labels inside the
// drawings pass 4 and captions pass 6.
std::string km(double metres, unsigned digits) { return digits == 4 ? fmt4(metres / 1000) : fmt6(metres / 1000); }

// Halves away from zero.
double round_half_away(double v) { return std::round(v); }

// Angles are in degrees and the distance in metres. The last two members are the model's answer
// and the rest are the inputs; both figures start from this one record.
struct Destination {
    double lat1, lon1, azimuth, distance, lat2, lon2;
};

// Yields nothing unless every value is present and the distance is positive. The test is written
// as a negated comparison so that a NaN distance is refused along with zero and negative ones.
std::optional<Destination> read_destination(const FigureRequest& r) {
    const auto lat1 = si_number(r, "lat1"), lon1 = si_number(r, "lon1"), az = si_number(r, "azimuth"),
               d = si_number(r, "distance");
    const auto lat2 = answer_number(r, "lat2"), lon2 = answer_number(r, "lon2");
    if (!lat1 || !lon1 || !az || !d || !lat2 || !lon2 || !(*d > 0)) return std::nullopt;
    return Destination{*lat1, *lon1, *az, *d, *lat2, *lon2};
}

}  // namespace

// Samples both lines at the same fourteen fractions of their own lengths and projects every sample
// with the same lon0, so that they share one plane and points of equal index can be compared.
OptFigure fig_geodesic_vs_rhumb(FigureRequest& request) {
    const std::optional<Destination> g = read_destination(request);
    if (!g) return std::nullopt;
    // The rhumb line is solved towards the returned destination, which is what makes both lines
    // end at the same place. Its bearing and length then drive the samples below.
    const RunPair rhumb = run_rhumb_line_inverse(request, g->lat1, g->lon1, g->lat2, g->lon2);
    if (!rhumb) return std::nullopt;
    const auto [bearing, rhumb_distance] = *rhumb;
    // A whole-degree reference longitude close to the start, shared by all projections of this
    // figure: 13.4 becomes 13, 2.5 becomes 3 and -2.5 becomes -3.
    const double lon0 = round_half_away(g->lon1);
    const RunPair start = run_mercator_forward_km(request, g->lat1, g->lon1, lon0);
    if (!start) return std::nullopt;
    std::vector<Point> geodesic{*start}, rhumb_line{*start};
    // Each geodesic longitude is unwrapped against the one before it, so a path that crosses the
    // 180 degree meridian runs on, for example from 179 to 181, and does not jump to the other
    // side of the map.
    double previous = g->lon1;
    for (int i = 1; i <= 14; ++i) {
        const double t = i / 14.0;
        if (const RunPair d = run_geodesic_destination(request, g->lat1, g->lon1, g->azimuth, g->distance * t)) {
            previous = unwrap_against(d->second, previous);
            const RunPair p = run_mercator_forward_km(request, d->first, previous, lon0);
            // A position that was computed but could not be projected keeps its place as a NAN
            // point, whereas a failed destination run adds no point at all.
            geodesic.push_back(p ? *p : Point{NAN, NAN});
        }
        if (const RunPair d = run_rhumb_line_destination(request, g->lat1, g->lon1, bearing, rhumb_distance * t)) {
            const RunPair p = run_mercator_forward_km(request, d->first, unwrap_against(d->second, g->lon1), lon0);
            rhumb_line.push_back(p ? *p : Point{NAN, NAN});
        }
    }
    // The common start counts too, so each line needs at least three further entries.
    if (geodesic.size() < 4 || rhumb_line.size() < 4) return std::nullopt;
    std::vector<Point> all;
    // Only finite points may set the extents. The placeholders are NAN in both coordinates, so
    // testing the first is enough to drop them.
    for (const auto* path : {&geodesic, &rhumb_line})
        for (const Point& p : *path)
            if (std::isfinite(p.first)) all.push_back(p);
    std::optional<PlotFrame> frame = plot_new_equal_aspect(xs_of_points(all), ys_of_points(all));
    if (!frame) return std::nullopt;
    // The rhumb line dashed over the geodesic: over short distances the two
    // lie within a pixel and the dashes let both show. The figure is drawn up
    // to about four times its own size (the enlarged view on a wide screen),
    // and the gap between the lines grows with it: they are said to coincide
    // only when they stay within a pixel of each other there too.
    constexpr double kLargestDrawnScale = 4;
    plot_path(*frame, geodesic, 0, "geodesic, " + km(g->distance, 4) + " km");
    plot_dashed_path(*frame, rhumb_line, 1, "rhumb line, " + km(rhumb_distance, 4) + " km");
    // Largest distance in pixels between samples of equal index. It has to be measured before
    // plot_finish takes the frame. The note about coinciding lines appears below a quarter of a
    // pixel: 0.2 times 4 is 0.8 and qualifies, 0.3 times 4 is 1.2 and does not.
    double apart = 0;
    for (std::size_t i = 0; i < geodesic.size() && i < rhumb_line.size(); ++i) {
        const auto a = frame_pixel(*frame, geodesic[i].first, geodesic[i].second);
        const auto b = frame_pixel(*frame, rhumb_line[i].first, rhumb_line[i].second);
        if (a && b) apart = std::max(apart, std::hypot(a->first - b->first, a->second - b->second));
    }
    label_beside_point(*frame, "start", geodesic.front().first, geodesic.front().second);
    plot_marker(*frame, format_degrees(g->lat2) + ", " + format_degrees(g->lon2), geodesic.back().first,
                geodesic.back().second);
    const std::string body = plot_finish(std::move(*frame), "Mercator x [km]", "Mercator y [km]",
                                         apart * kLargestDrawnScale < 1 ? "the two lines coincide at this scale" : "");
    // The arriving azimuth is needed only for the caption, but without it no figure is returned.
    const auto azimuth2 = answer_number(request, "azimuth2");
    if (!azimuth2) return std::nullopt;
    const std::string caption =
        "From latitude " + format_degrees(g->lat1) + ", longitude " + format_degrees(g->lon1) +
        " the geodesic leaves at azimuth " + format_degrees(g->azimuth) + " for " + km(g->distance, 6) +
        " km and arrives at " + format_degrees(g->lat2) + ", " + format_degrees(g->lon2) + " (arriving azimuth " +
        format_degrees(*azimuth2) + "); the rhumb line to the same point keeps bearing " + format_degrees(bearing) +
        " and is " + km(rhumb_distance, 6) +
        " km. Each path is 14 destination points computed by the model and projected by its Mercator projection, on "
        "which the rhumb line is straight.";
    return qv::finish_figure(request, "map", "Geodesic against rhumb line to the destination", 340, caption, body);
}

// Runs the destination for 37 azimuths at each of three distances, 111 runs in all, and tolerates
// failures: a ring with too few answers is left out, and the figure is given up only when no ring
// remains.
OptFigure fig_geodesic_circles(FigureRequest& request) {
    const std::optional<Destination> g = read_destination(request);
    if (!g) return std::nullopt;
    std::size_t answered = 0;
    struct Ring {
        // The ring's place among the three distances, kept because a dropped ring shifts the
        // positions in the vector; the style is looked up by this index and so stays tied to the
        // distance.
        int index;
        double factor;
        std::vector<Point> points;
    };
    std::vector<Ring> rings;
    const double factors[3] = {1, 2, 4};
    for (int k = 0; k < 3; ++k) {
        Ring ring{k, factors[k], {}};
        std::size_t finite = 0;
        // The last step is azimuth 360, the same direction as 0, which closes the ring.
        for (int j = 0; j <= 36; ++j) {
            if (const RunPair d = run_geodesic_destination(request, g->lat1, g->lon1, 10.0 * j, g->distance * factors[k])) {
                ++answered;
                ++finite;
                // Runs return latitude first, while the plot has longitude across, hence the swap.
                // Unwrapping against the start keeps a ring in one piece where it crosses the 180
                // degree meridian.
                ring.points.push_back({unwrap_against(d->second, g->lon1), d->first});
            } else {
                ring.points.push_back({NAN, NAN});
            }
        }
        // Fewer than 6 answers out of 37 are too few to show a ring.
        if (finite >= 6) rings.push_back(std::move(ring));
    }
    if (rings.empty()) return std::nullopt;
    std::vector<double> xs, ys;
    for (const Ring& r : rings)
        for (const Point& p : r.points) {
            xs.push_back(p.first);
            ys.push_back(p.second);
        }
    xs.push_back(g->lon1);
    ys.push_back(g->lat1);
    // The axes are degrees of longitude and latitude, so this is the plain frame and not the
    // equal-aspect one used for the Mercator map in km.
    std::optional<PlotFrame> frame = plot_new(xs, ys, false);
    if (!frame) return std::nullopt;
    static const unsigned kSlots[3] = {3, 2, 1};
    for (const Ring& r : rings)
        plot_path(*frame, r.points, kSlots[r.index], km(g->distance * r.factor, 4) + " km in every direction");
    // The destination is unwrapped against the same longitude as the rings, or it could be drawn a
    // full turn away from them: from a start at 170, a returned -175 has to appear at 185.
    const double lon2 = unwrap_against(g->lon2, g->lon1);
    // A straight segment in longitude and latitude that links start and destination; it does not
    // trace the curve of the geodesic.
    plot_path(*frame, {{g->lon1, g->lat1}, {lon2, g->lat2}}, 0, "");
    plot_dots(*frame, {{g->lon1, g->lat1}}, 0, "");
    plot_marker(*frame, format_degrees(g->lat2) + ", " + format_degrees(g->lon2), lon2, g->lat2);
    const std::string body = plot_finish(std::move(*frame), "longitude [\u00b0]", "latitude [\u00b0]", "");
    const auto azimuth2 = answer_number(request, "azimuth2");
    if (!azimuth2) return std::nullopt;
    const std::string caption =
        "Destinations from latitude " + format_degrees(g->lat1) + ", longitude " + format_degrees(g->lon1) +
        " at every 10\u00b0 of azimuth for distances " + km(g->distance, 6) + " km, " + km(2 * g->distance, 6) +
        " km and " + km(4 * g->distance, 6) + " km, each point a run of the model (" + std::to_string(answered) +
        " runs), drawn in longitude and latitude (a circle widens east to west where a degree of longitude is "
        "short). Marked: azimuth " +
        format_degrees(g->azimuth) + " for " + km(g->distance, 6) + " km \u2192 " + format_degrees(g->lat2) + ", " +
        format_degrees(g->lon2) + ", arriving at azimuth " + format_degrees(*azimuth2) + ".";
    return qv::finish_figure(request, "map-2", "Geodesic circles round the starting point", 340, caption, body);
}

}  // namespace geo
