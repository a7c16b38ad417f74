// A grid reference in its neighbourhood: the UTM zone and band of the cells
// round the point, and the MGRS 100 km squares inside its grid zone. Every
// label is what the model returns for a sampled point; only the 6 by 8 degree
// layout of the grid lines is the figure's own.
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

OptFigure fig_mgrs_squares(FigureRequest& request) {
    const auto lat = si_number(request, "lat"), lon = si_number(request, "lon");
    const auto code = qv::input_display_text(request.answer->values, "mgrs");
    if (!lat || !lon || !code) return std::nullopt;
    const std::optional<ZoneSquare> own = parse_mgrs_zone_square(*code);
    if (!own) return std::nullopt;
    const double w = own->zone * 6.0 - 186;
    const double b = std::floor(*lat / 8) * 8;
    std::vector<LabelledSample> samples;
    for (int m = 0; m < 6; ++m)
        for (int i = 0; i < 8; ++i) {
            const double x = w + 0.5 + m, y = b + 0.5 + i;
            const std::optional<qv::EngineAnswer> a = qv::run_with_numbers(request, {{"lat", y}, {"lon", x}});
            if (!a) continue;
            const auto text = answer_value_text(a->values, "mgrs");
            if (!text) continue;
            if (const auto zs = parse_mgrs_zone_square(*text)) samples.push_back({x, y, zs->square});
        }
    if (samples.size() < 8) return std::nullopt;
    std::optional<PlotFrame> frame = plot_new({w, w + 6, *lon}, {b, b + 8, *lat}, false);
    if (!frame) return std::nullopt;
    for (const LabelledSample& s : samples)
        plot_text(*frame, "middle", s.label == own->square ? "qvp-vt" : "qvp-lt", s.label, s.x, s.y, 0, 5);
    plot_dashed_path(*frame, {{w + 3, b}, {w + 3, b + 8}}, 3, "central meridian of zone " + std::to_string(own->zone));
    plot_marker(*frame, "", *lon, *lat);
    const std::string body = plot_finish(std::move(*frame), "longitude [\u00b0]", "latitude [\u00b0]", *code);
    const std::string caption =
        "Inside the grid zone of the point (" + fmt6(w) + "\u00b0 to " + fmt6(w + 6) + "\u00b0 longitude, " +
        fmt6(b) + "\u00b0 to " + fmt6(b + 8) +
        "\u00b0 latitude): at points every 1\u00b0 the model's MGRS code, of which the two letters of the 100 km "
        "square are printed (" +
        std::to_string(samples.size()) +
        " runs); the letters change along easting and northing, not along the graticule. Marked: " + fmt6(*lat) +
        "\u00b0, " + fmt6(*lon) + "\u00b0 \u2192 " + *code + " (square " + own->square + ").";
    return qv::finish_figure(request, "zones", "MGRS 100 km squares in the grid zone", 340, caption, body);
}

}  // namespace geo
