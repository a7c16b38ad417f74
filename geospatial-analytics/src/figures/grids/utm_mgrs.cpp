// A grid reference in its neighbourhood: the UTM zone and band of the cells
// round the point, and the MGRS 100 km squares round it on the zone's easting
// and northing. Every label is what the model returns for a sampled point;
// only the 6 by 8 degree layout of the zone lines and the 100 km spacing of
// the squares are the figures' own.
#include <algorithm>
#include <cmath>

#include "geospatial-analytics/src/figures/builders.hpp"
#include "geospatial-analytics/src/figures/kit/figure_inputs.hpp"
#include "qv-engine/src/figures/figure_runs.hpp"
#include "qv-engine/src/units/unit_char.hpp"

namespace geo {

namespace {

struct LabelledSample {
    double x, y;
    std::string label;
};

struct ZoneSquare {
    std::uint32_t zone;
    std::string square;
};

std::optional<ZoneSquare> parse_mgrs_zone_square(std::string_view code) {
    const std::string_view t = qv::trim_unicode_space(code);
    std::size_t i = 0;
    std::uint64_t zone = 0;
    while (i < t.size() && t[i] >= '0' && t[i] <= '9') {
        zone = zone * 10 + static_cast<std::uint64_t>(t[i] - '0');
        if (zone > 0xFFFFFFFFu) return std::nullopt;
        ++i;
    }
    if (i == 0) return std::nullopt;
    // Band letter, then the two square letters (codes are ASCII).
    if (t.size() - i < 3) return std::nullopt;
    return ZoneSquare{static_cast<std::uint32_t>(zone), std::string(t.substr(i + 1, 2))};
}

}  // namespace

OptFigure fig_utm_zones(FigureRequest& request) {
    const auto lat = si_number(request, "lat"), lon = si_number(request, "lon");
    const auto zone = answer_number(request, "zone"), cm = answer_number(request, "central_meridian");
    const auto band = qv::input_display_text(request.answer->values, "band");
    const auto hemisphere = qv::input_display_text(request.answer->values, "hemisphere");
    if (!lat || !lon || !zone || !cm || !band) return std::nullopt;
    const double base = std::floor(*lat / 8) * 8;
    std::vector<LabelledSample> samples;
    for (int c = -3; c <= 3; ++c) {
        const double q = c * 6 + (*cm - 3) + 3;
        const double run_lon = q < -180 ? q + 360 : q > 180 ? q - 360 : q;
        for (int r = -2; r <= 2; ++r) {
            const double p = r * 8 + base + 4;
            if (!(p >= -80 && p < 84)) continue;
            const std::optional<qv::EngineAnswer> a = qv::run_with_numbers(request, {{"lat", p}, {"lon", run_lon}});
            if (!a) continue;
            const auto z = qv::answer_has_finite(*a, "zone");
            const auto b = answer_value_text(a->values, "band");
            if (!z || !b) continue;
            samples.push_back({q, p, fmt6(*z) + *b});
        }
    }
    if (samples.size() < 4) return std::nullopt;
    std::vector<double> xs, ys;
    for (const LabelledSample& s : samples) {
        xs.insert(xs.end(), {s.x - 3, s.x + 3});
        ys.insert(ys.end(), {s.y - 4, s.y + 4});
    }
    std::optional<PlotFrame> frame = plot_new(xs, ys, false);
    if (!frame) return std::nullopt;
    const auto [xmin, xmax] = *finite_range(xs);
    const auto [ymin, ymax] = *finite_range(ys);
    for (double x = xmin; x <= xmax + 1e-9; x += 6) plot_path(*frame, {{x, ymin}, {x, ymax}}, 3, "");
    for (double y = ymin; y <= ymax + 1e-9; y += 8) plot_path(*frame, {{xmin, y}, {xmax, y}}, 3, "");
    for (const LabelledSample& s : samples) plot_text(*frame, "middle", "qvp-lt", s.label, s.x, s.y, 0, 5);
    // The central meridian runs through the middle of its zone's cells: it
    // leaves a gap at each of their labels rather than crossing them.
    const double gap = 14 * (frame->y.max - frame->y.min) / 234;
    std::vector<double> breaks;
    for (const LabelledSample& s : samples)
        if (std::fabs(s.x - *cm) < 1e-9) breaks.push_back(s.y);
    std::sort(breaks.begin(), breaks.end());
    double from = ymin;
    for (double y : breaks) {
        if (y - gap > from) plot_dashed_path(*frame, {{*cm, from}, {*cm, y - gap}}, 1, "central meridian " + format_degrees(*cm));
        from = std::max(from, y + gap);
    }
    if (ymax > from) plot_dashed_path(*frame, {{*cm, from}, {*cm, ymax}}, 1, "central meridian " + format_degrees(*cm));
    plot_marker(*frame, "", *lon, *lat);
    const std::string note = format_degrees(*lat) + ", " + format_degrees(*lon) + ": zone " + fmt6(*zone) + *band;
    const std::string body = plot_finish(std::move(*frame), "longitude [\u00b0]", "latitude [\u00b0]", note);
    if (!hemisphere) return std::nullopt;
    const std::string caption =
        "UTM zones (6\u00b0 of longitude) and latitude bands (8\u00b0) round latitude " + format_degrees(*lat) +
        ", longitude " + format_degrees(*lon) +
        ": every label is the zone number and band letter the model returns for the cell's centre (" +
        std::to_string(samples.size()) +
        " runs); the grid lines are drawn at the 6\u00b0 and 8\u00b0 spacing, so a special zone shows where a label "
        "differs from its cell. Marked: zone " +
        fmt6(*zone) + ", band " + *band + " (" + *hemisphere + "), central meridian " + format_degrees(*cm) + ".";
    return qv::finish_figure(request, "zones", "UTM zones and latitude bands round the point", 340, caption, body);
}

namespace {

// The point's position in UTM metres, by the model's own forward conversion
// (MGRS is defined on WGS84).
std::optional<std::pair<double, double>> utm_position(FigureRequest& request, double lat, double lon) {
    const std::optional<qv::EngineAnswer> a = qv::run_for_figure(
        request, "geo_utm_forward",
        {{"lat", qv::InputValue::real(lat)}, {"lon", qv::InputValue::real(lon)}, {"ellipsoid", qv::InputValue::text("WGS84")}});
    if (!a) return std::nullopt;
    const auto e = qv::answer_has_finite(*a, "easting"), n = qv::answer_has_finite(*a, "northing");
    if (!e || !n) return std::nullopt;
    return std::pair{*e, *n};
}

// The zone and square letters of the model's code for the point at
// (easting, northing) of `zone`: another zone where the point lies beyond
// this one; nothing beyond the grid.
std::optional<ZoneSquare> square_at(FigureRequest& request, std::uint32_t zone, const std::string& hemisphere,
                                             double easting, double northing) {
    const std::optional<qv::EngineAnswer> g = qv::run_for_figure(
        request, "geo_utm_inverse",
        {{"easting", qv::InputValue::real(easting)}, {"northing", qv::InputValue::real(northing)},
         {"zone", qv::InputValue::integer(zone)}, {"hemisphere", qv::InputValue::text(hemisphere)},
         {"ellipsoid", qv::InputValue::text("WGS84")}});
    if (!g) return std::nullopt;
    const auto lat = qv::answer_has_finite(*g, "lat"), lon = qv::answer_has_finite(*g, "lon");
    if (!lat || !lon) return std::nullopt;
    const std::optional<qv::EngineAnswer> a = qv::run_with_numbers(request, {{"lat", *lat}, {"lon", *lon}});
    if (!a) return std::nullopt;
    const auto text = answer_value_text(a->values, "mgrs");
    if (!text) return std::nullopt;
    return parse_mgrs_zone_square(*text);
}

// The east and west edges of `zone` (its meridians 3° either side of the
// central one) on the zone's own easting and northing, in km, from northing
// `from` to `to` (metres); an edge the model puts in another zone (the
// widened zones of Norway and Svalbard) is left out.
std::vector<std::vector<Point>> zone_edges(FigureRequest& request, const ZoneSquare& zone, const std::string& hemisphere,
                                           double from, double to) {
    std::vector<std::vector<Point>> out;
    const double cm = -183.0 + 6.0 * zone.zone;
    for (const double side : {-1.0, 1.0}) {
        std::vector<Point> edge;
        for (int k = 0; k <= 6; ++k) {
            const double northing = from + (to - from) * k / 6.0;
            const std::optional<qv::EngineAnswer> g = qv::run_for_figure(
                request, "geo_utm_inverse",
                {{"easting", qv::InputValue::real(500000)}, {"northing", qv::InputValue::real(northing)},
                 {"zone", qv::InputValue::integer(zone.zone)}, {"hemisphere", qv::InputValue::text(hemisphere)},
                 {"ellipsoid", qv::InputValue::text("WGS84")}});
            const std::optional<double> lat = g ? qv::answer_has_finite(*g, "lat") : std::nullopt;
            if (!lat) break;
            // Just inside the edge, so that the model keeps the point in this zone.
            const double lon = cm + side * (3.0 - 1e-7);
            const std::optional<qv::EngineAnswer> a = qv::run_for_figure(
                request, "geo_utm_forward",
                {{"lat", qv::InputValue::real(*lat)}, {"lon", qv::InputValue::real(lon)},
                 {"ellipsoid", qv::InputValue::text("WGS84")}});
            const auto e = a ? qv::answer_has_finite(*a, "easting") : std::nullopt;
            const auto n = a ? qv::answer_has_finite(*a, "northing") : std::nullopt;
            const auto z = a ? qv::answer_has_finite(*a, "zone") : std::nullopt;
            if (!e || !n || !z || *z != zone.zone) break;
            edge.push_back({*e / 1000, *n / 1000});
        }
        if (edge.size() == 7) out.push_back(std::move(edge));
    }
    return out;
}

// The easting (km) of an edge at northing `y` (km), between its two nearest points.
double edge_easting_km(const std::vector<Point>& edge, double y) {
    for (std::size_t i = 1; i < edge.size(); ++i) {
        const auto [x0, y0] = edge[i - 1];
        const auto [x1, y1] = edge[i];
        if ((y0 <= y && y <= y1) || (y1 <= y && y <= y0))
            return y1 == y0 ? x0 : x0 + (x1 - x0) * (y - y0) / (y1 - y0);
    }
    return edge.empty() ? 0.0 : edge.front().first;
}

}  // namespace

OptFigure fig_mgrs_squares(FigureRequest& request) {
    const auto lat = si_number(request, "lat"), lon = si_number(request, "lon");
    const auto code = qv::input_display_text(request.answer->values, "mgrs");
    if (!lat || !lon || !code) return std::nullopt;
    const std::optional<ZoneSquare> own = parse_mgrs_zone_square(*code);
    if (!own) return std::nullopt;
    const std::optional<std::pair<double, double>> at = utm_position(request, *lat, *lon);
    if (!at) return std::nullopt;
    const std::string hemisphere = *lat < 0 ? "S" : "N";
    // The squares round the point's own, five across and three up: on an
    // equal-aspect frame they fill the plot's width and height alike.
    const double e0 = std::floor(at->first / 100000) * 100000, n0 = std::floor(at->second / 100000) * 100000;
    struct Square {
        double e, n;  // south-west corner, metres
        std::optional<ZoneSquare> code;
    };
    std::vector<Square> squares;
    std::size_t lettered = 0;
    for (int i = -2; i <= 2; ++i)
        for (int j = -1; j <= 1; ++j) {
            Square sq{e0 + i * 100000.0, n0 + j * 100000.0, std::nullopt};
            sq.code = square_at(request, own->zone, hemisphere, sq.e + 50000, sq.n + 50000);
            lettered += sq.code && sq.code->zone == own->zone;
            squares.push_back(std::move(sq));
        }
    const auto own_square = std::find_if(squares.begin(), squares.end(), [&](const Square& sq) {
        return sq.e == e0 && sq.n == n0;
    });
    // The point's square must read as its code says, or the layout is not the model's.
    if (lettered < 4 || !own_square->code || own_square->code->zone != own->zone || own_square->code->square != own->square)
        return std::nullopt;
    std::vector<double> xs, ys;
    for (const Square& sq : squares) {
        xs.insert(xs.end(), {sq.e / 1000, sq.e / 1000 + 100});
        ys.insert(ys.end(), {sq.n / 1000, sq.n / 1000 + 100});
    }
    std::optional<PlotFrame> frame = plot_new_equal_aspect(xs, ys);
    if (!frame) return std::nullopt;
    // The zone's edges where the squares reach them: a square beyond one is
    // dashed, but the zone's own ground runs up to the edge (at 50° N zone
    // 32 ends near 715 km, inside the square from 700 to 800 km).
    const std::vector<std::vector<Point>> edges = zone_edges(request, *own, hemisphere, squares.front().n,
                                                             squares.back().n + 100000);
    for (const Square& sq : squares) {
        const double x = sq.e / 1000, y = sq.n / 1000;
        const std::vector<Point> outline = {{x, y}, {x + 100, y}, {x + 100, y + 100}, {x, y + 100}, {x, y}};
        if (!sq.code) continue;
        if (sq.code->zone != own->zone) {
            // Beyond the zone's edge: its ground belongs to the next zone's squares.
            plot_dashed_path(*frame, outline, 3, "");
            // The label in the part beyond the edge.
            double label_x = x + 50;
            for (const std::vector<Point>& edge : edges) {
                const double at = edge_easting_km(edge, y + 50);
                if (at > x && at < x + 100) label_x = at < x + 50 ? (at + x + 100) / 2 : (x + at) / 2;
            }
            plot_text(*frame, "middle", "qvp-lt", "zone " + std::to_string(sq.code->zone), label_x, y + 50, 0, 5);
            continue;
        }
        plot_path(*frame, outline, 3, "");
        plot_text(*frame, "middle", sq.e == e0 && sq.n == n0 ? "qvp-vt" : "qvp-lt", sq.code->square, x + 50, y + 50, 0, 5);
    }
    const auto [xmin, xmax] = *finite_range(xs);
    const auto [ymin, ymax] = *finite_range(ys);
    for (const std::vector<Point>& edge : edges)
        if (edge.front().first > xmin && edge.front().first < xmax)
            plot_path(*frame, edge, 2, "edge of zone " + std::to_string(own->zone));
    if (xmin < 500 && 500 < xmax)
        plot_dashed_path(*frame, {{500, ymin}, {500, ymax}}, 1, "central meridian of zone " + std::to_string(own->zone));
    plot_marker(*frame, "", at->first / 1000, at->second / 1000);
    const std::string body = plot_finish(std::move(*frame), "easting [km]", "northing [km]", *code);
    const std::size_t outside = static_cast<std::size_t>(
        std::count_if(squares.begin(), squares.end(), [&](const Square& sq) { return sq.code && sq.code->zone != own->zone; }));
    std::string caption = "The 100 km squares of MGRS round the point " + fmt6(*lat) + "\u00b0, " + fmt6(*lon) +
                          "\u00b0 in zone " + std::to_string(own->zone) +
                          ", drawn on the zone's UTM easting and northing: each square carries the two letters the "
                          "model's MGRS code gives its centre (" +
                          std::to_string(lettered) + " squares)";
    if (outside > 0)
        caption += "; " + std::to_string(outside) + (outside == 1 ? " square, dashed, lies" : " squares, dashed, lie") +
                   " beyond the zone's edge or across it, where the next zone's squares hold";
    caption += ". Marked: " + fmt6(*lat) + "\u00b0, " + fmt6(*lon) + "\u00b0 \u2192 " + *code + " (square " +
               own->square + ").";
    return qv::finish_figure(request, "zones", "MGRS 100 km squares round the point", 340, caption, body);
}

}  // namespace geo
