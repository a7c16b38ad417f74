// Web-map tiles round the point (an 18 by 18 lattice of cells shaded by the
// tile the model returns for each centre, so tile borders show where the
// shading changes) and the nested cells of a geohash read one character at
// a time, each prefix decoded by the model.
#include <array>
#include <cmath>
#include <map>

#include "geospatial-analytics/src/figures/builders.hpp"
#include "geospatial-analytics/src/figures/kit/figure_inputs.hpp"
#include "qv-engine/src/figures/figure_runs.hpp"
#include "qv-engine/src/figures/svg_draw.hpp"
#include "qv-engine/src/units/unit_char.hpp"

namespace geo {

namespace {

// The tests come before the cast because converting a NaN or an out-of-range double to a 64-bit
// integer is undefined in C++. The limit 9.2e18 sits just under 2^63, so anything that reaches it
// saturates; other values truncate toward zero, 5.9 to 5 and -5.9 to -5.
std::int64_t tile_index(double v) {
    if (std::isnan(v)) return 0;
    if (v >= 9.2e18) return INT64_MAX;
    if (v <= -9.2e18) return INT64_MIN;
    return static_cast<std::int64_t>(v);
}

// The errors are half-extents in degrees: a lat of 67.5 with a lat_error of 22.5 is a cell from 45
// to 90.
struct GeohashPrefixCell {
    std::string prefix;
    double lat, lon, lat_error, lon_error;
};

// Draws the cells in the order given. The caller passes them from short prefix to long, so a
// nested cell is painted after the one that holds it, and the dot comes last.
std::optional<std::string> geohash_panel(const std::vector<GeohashPrefixCell>& cells, double lon_c, double lat_c) {
    // Both edges of each cell go in, not just its centre, so the frame is built from the full
    // extent of the outermost cell.
    std::vector<double> xs, ys;
    for (const GeohashPrefixCell& c : cells) {
        xs.insert(xs.end(), {c.lon - c.lon_error, c.lon + c.lon_error});
        ys.insert(ys.end(), {c.lat - c.lat_error, c.lat + c.lat_error});
    }
    std::optional<PlotFrame> frame = plot_new(xs, ys, false);
    if (!frame) return std::nullopt;
    // The slots repeat after three cells. A panel gets at most three, so no two cells in it share
    // a slot.
    static const unsigned kSlots[3] = {3, 1, 0};
    for (std::size_t n = 0; n < cells.size(); ++n) {
        const GeohashPrefixCell& c = cells[n];
        const double x0 = c.lon - c.lon_error, x1 = c.lon + c.lon_error;
        const double y0 = c.lat - c.lat_error, y1 = c.lat + c.lat_error;
        const std::string name = "'" + c.prefix + "'";
        plot_polygon(*frame, {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}, kSlots[n % 3], name);
        plot_text(*frame, "start", "qvp-bt", name, x0, y1, 4, 14);
    }
    plot_dots(*frame, {{lon_c, lat_c}}, 0, "");
    return plot_finish(std::move(*frame), "longitude [\u00b0]", "latitude [\u00b0]", "");
}

}  // namespace

// Asks the model for the tile at each lattice centre, paints the cell from that reply, and tallies
// cells per tile to place the labels afterwards.
OptFigure fig_web_map_tiles(FigureRequest& request) {
    const auto lat = si_number(request, "lat"), lon = si_number(request, "lon");
    const auto zoom = number_output_or_input(request, "zoom");
    const auto tx = answer_number(request, "tile_x"), ty = answer_number(request, "tile_y");
    if (!lat || !lon || !zoom || !tx || !ty) return std::nullopt;
    // Reading through request.answer needs no test here: si_number and answer_number give nothing
    // without an answer, so the return above has already covered that case.
    const std::string quadkey = qv::input_display_text(request.answer->values, "quadkey").value_or("");
    // Width of one tile in degrees of longitude, halved by each zoom step: 22.5 at zoom 4. The
    // window reaches 1.6 tiles to each side, there 36 degrees.
    const double s = 360 / std::pow(2.0, *zoom);
    // A Web Mercator tile covers fewer degrees of latitude away from the equator, roughly by the
    // cosine. At zoom 4 and latitude 60 this gives 0.5 * 22.5 * 1.6 = 18 degrees each way. The
    // floor of 0.05 keeps the window from collapsing near the poles.
    const double c = std::max(std::cos(*lat * 0.017453292519943295), 0.05) * s * 1.6;
    const double xmin = *lon - 1.6 * s, xmax = *lon + 1.6 * s;
    const double ymin = std::max(*lat - c, -85.0), ymax = std::min(*lat + c, 85.0);
    std::optional<PlotFrame> frame = plot_new({xmin, xmax}, {ymin, ymax}, false);
    if (!frame) return std::nullopt;
    const double dx = (xmax - xmin) / 18, dy = (ymax - ymin) / 18;
    // Per tile: the sum of cell centre longitudes, the sum of latitudes, and the cell count. A new
    // entry starts at zeros, so the additions below need no setup.
    std::map<std::pair<std::int64_t, std::int64_t>, std::array<double, 3>> tally;
    std::size_t answered = 0;
    for (int a = 0; a < 18; ++a) {
        const double cx = (a + 0.5) * dx + xmin;
        for (int j = 0; j < 18; ++j) {
            const double cy = (j + 0.5) * dy + ymin;
            const std::optional<qv::EngineAnswer> run = qv::run_for_figure(
                request, request.key,
                {{"lat", qv::InputValue::real(cy)}, {"lon", qv::InputValue::real(cx)}, {"zoom", qv::InputValue::real(*zoom)}});
            // A centre the model cannot answer stays unpainted and out of the caption's run count;
            // the rest of the lattice goes on.
            if (!run) continue;
            const auto rx = qv::answer_has_finite(*run, "tile_x"), ry = qv::answer_has_finite(*run, "tile_y");
            if (!rx || !ry) continue;
            ++answered;
            const bool own = *rx == *tx && *ry == *ty;
            // Tiles that share an edge differ by one in x + y, so they get different shades: (5,
            // 3) sums to 8 and is light, (6, 3) sums to 9 and is darker. Testing against 0 also
            // holds for negative odd sums, whose remainder is -1.
            const bool odd = (tile_index(*rx + *ry) % 2) != 0;
            plot_heat_cell(*frame, !own, cx - dx / 2, cy - dy / 2, cx + dx / 2, cy + dy / 2,
                           own ? 0.55 : odd ? 0.3 : 0.12);
            auto& t = tally[{tile_index(*rx), tile_index(*ry)}];
            t[0] += cx;
            t[1] += cy;
            t[2] += 1;
        }
    }
    // With fewer than two tiles there is no border to show, and an empty tally ends here too.
    if (tally.size() < 2) return std::nullopt;
    // The label sits at the mean of the tile's cell centres. A whole tile spans about 18 / 3.2 =
    // 5.6 cells each way, some 31 in all, so asking for at least 14 leaves slivers at the window's
    // edge unlabelled.
    for (const auto& [key, t] : tally)
        if (t[2] > 13)
            plot_text(*frame, "middle", "qvp-lt",
                      "(" + std::to_string(key.first) + ", " + std::to_string(key.second) + ")", t[0] / t[2],
                      t[1] / t[2], 0, 5);
    plot_legend_add(*frame, "tile (" + fmt6(*tx) + ", " + fmt6(*ty) + ")", 0);
    plot_legend_add(*frame, "other tiles (by x + y)", 2);
    plot_marker(*frame, "quadkey " + quadkey, *lon, *lat);
    const std::string body = plot_finish(std::move(*frame), "longitude [\u00b0]", "latitude [\u00b0]", "");
    const std::string caption =
        "Web-map tiles at zoom " + fmt6(*zoom) + " round latitude " + format_degrees(*lat) + ", longitude " +
        format_degrees(*lon) + ": each small cell is shaded by the tile the model returns for its centre (" +
        std::to_string(answered) +
        " runs), alternately by the parity of tile x + y so the tile boundaries show. Marked: tile x = " + fmt6(*tx) +
        ", y = " + fmt6(*ty) + " (quadkey " + quadkey + ").";
    return qv::finish_figure(request, "tiles", "Web-map tiles at zoom " + fmt6(*zoom) + " round the point", 340,
                             caption, body);
}

// Unlike the tile lattice, one prefix without a complete decode drops the whole figure, since the
// nesting would have a gap.
OptFigure fig_geohash_cells(FigureRequest& request) {
    const std::optional<std::string> given = qv::input_as_text(request, "geohash");
    if (!given) return std::nullopt;
    const std::string code(qv::trim_unicode_space(*given));
    const std::size_t characters = char_count(code);
    if (characters == 0) return std::nullopt;
    const std::size_t levels = std::min<std::size_t>(characters, 5);
    std::vector<GeohashPrefixCell> cells;
    // Kept across the loop, so each prefix extends the last by one character. The inner loop steps
    // over UTF-8 continuation bytes (10xxxxxx), so substr does not cut a multi-byte character.
    std::size_t byte = 0;
    for (std::size_t k = 1; k <= levels; ++k) {
        do ++byte;
        while (byte < code.size() && (static_cast<unsigned char>(code[byte]) & 0xC0) == 0x80);
        const std::string prefix = code.substr(0, byte);
        const std::optional<qv::EngineAnswer> a =
            qv::run_for_figure(request, request.key, {{"geohash", qv::InputValue::text(prefix)}});
        if (!a) return std::nullopt;
        const auto la = qv::answer_has_finite(*a, "lat_center"), lo = qv::answer_has_finite(*a, "lon_center");
        const auto le = qv::answer_has_finite(*a, "lat_error"), oe = qv::answer_has_finite(*a, "lon_error");
        if (!la || !lo || !le || !oe) return std::nullopt;
        cells.push_back({prefix, *la, *lo, *le, *oe});
    }
    // These come from the answer for the full code, which may be longer than the five prefixes
    // drawn, so the dot need not sit at the centre of the last cell.
    const auto lat = answer_number(request, "lat_center"), lon = answer_number(request, "lon_center");
    if (!lat || !lon) return std::nullopt;
    std::vector<std::string> panels;
    const std::optional<std::string> first =
        geohash_panel({cells.begin(), cells.begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(levels, 3))},
                      *lon, *lat);
    if (!first) return std::nullopt;
    panels.push_back(*first);
    // The second panel starts again from the third prefix, which links the two scales: five levels
    // give prefixes 1 to 3, then 3 to 5. Slots restart as well, so that shared cell is drawn with
    // slot 0 first and slot 3 after.
    if (levels >= 4) {
        const std::optional<std::string> second = geohash_panel({cells.begin() + 2, cells.end()}, *lon, *lat);
        if (!second) return std::nullopt;
        panels.push_back(*second);
    }
    const auto [body, height] = qv::stack_panels(panels);
    std::vector<std::string> lines;
    for (const GeohashPrefixCell& c : cells)
        lines.push_back("'" + c.prefix + "': " + fmt6(c.lat) + "\u00b0 \u00b1 " + fmt6(c.lat_error) + ", " +
                        fmt6(c.lon) + "\u00b0 \u00b1 " + fmt6(c.lon_error));
    // Used only in the caption, yet a missing error still means no figure.
    const auto le = answer_number(request, "lat_error"), oe = answer_number(request, "lon_error");
    if (!le || !oe) return std::nullopt;
    const std::string caption =
        "The geohash '" + code +
        "' read character by character: each prefix decoded by the model is a cell (centre \u00b1 returned error), "
        "and every added character subdivides the previous cell (" +
        join_texts(lines, "; ") + "). The dot is the full code's centre, " + format_degrees(*lat) + ", " +
        format_degrees(*lon) + " (error \u00b1 " + fmt6(*le) + ", \u00b1 " + fmt6(*oe) + ").";
    return qv::finish_figure(request, "cells", "Nested geohash cells of one code", height, caption, body);
}

}  // namespace geo
