/*
 * Turns an elevation input or a returned matrix into a checked rectangular grid, and draws grids
 * and small arrows by appending SVG to a canvas. Both readers give nothing rather than an empty or
 * ragged grid, and the drawing leans on that when it centres the title over the width of the first
 * row. Columns run right and rows run down from the top left corner, and the steps looked up for
 * direction codes use the same sense.
 */
#include "geospatial-analytics/src/figures/kit/value_grid.hpp"

#include <cmath>
#include <limits>

#include "qv-engine/src/text/json.hpp"

namespace geo {

std::optional<ValueGrid> read_dem_grid(const FigureRequest& request) {
    std::optional<ValueGrid> m = qv::input_as_matrix(request, "dem");
    // The emptiness of the grid is tested before its first row is read.
    if (!m || m->empty() || m->size() > 20 || (*m)[0].size() > 20 || (*m)[0].empty()) return std::nullopt;
    for (const std::vector<double>& row : *m)
        if (row.size() != (*m)[0].size()) return std::nullopt;
    return m;
}

std::optional<ValueGrid> output_matrix(const std::vector<qv::AnswerValue>& values, std::string_view name) {
    for (const qv::AnswerValue& v : values) {
        // The first value with the name decides; if it is unsuitable, no later one is tried.
        if (v.name != name) continue;
        if (v.value.kind != qv::JsonKind::Array || v.value.items.empty()) return std::nullopt;
        ValueGrid grid;
        for (const qv::JsonValue& entry : v.value.items) {
            // An entry that is not an array leaves this row empty, which the checks below reject:
            // as row 0 for being empty, further down for differing from row 0 in width.
            std::vector<double> row;
            if (entry.kind == qv::JsonKind::Array)
                for (const qv::JsonValue& cell : entry.items)
                    if (cell.kind == qv::JsonKind::Number)
                        if (const auto x = qv::json_number_f64(cell); x && std::isfinite(*x)) row.push_back(*x);
            grid.push_back(std::move(row));
        }
        if (grid[0].empty()) return std::nullopt;
        for (const std::vector<double>& row : grid)
            if (row.size() != grid[0].size()) return std::nullopt;
        return grid;
    }
    return std::nullopt;
}

void draw_value_grid(qv::SvgCanvas& canvas, const ValueGrid& grid, std::string_view title, bool corner_labels,
                     double left, double top, double d) {
    using qv::svg_num1;
    if (grid.empty()) return;
    double m = 0;
    for (const std::vector<double>& row : grid)
        for (double v : row)
            if (!std::isnan(v)) m = std::max(m, std::fabs(v));
    for (std::size_t i = 0; i < grid.size(); ++i)
        for (std::size_t j = 0; j < grid[i].size(); ++j) {
            const double v = grid[i][j];
            const double x = left + static_cast<double>(j) * d, y = top + static_cast<double>(i) * d;
            // The shade runs from 0.06 for zero to 0.61 for the largest magnitude; with a largest
            // of 8, a cell of -4 gets 0.55 * 4 / 8 + 0.06 = 0.335. A grid of zeros, an infinite
            // largest value or a NaN cell falls back to 0.06, which avoids a division without
            // meaning.
            const double opacity = m > 0 && std::isfinite(m) && !std::isnan(v) ? 0.55 * std::fabs(v) / m + 0.06 : 0.06;
            // One pixel less than the pitch leaves a thin gap between cells.
            const std::string pos = "x=\"" + svg_num1(x) + "\" y=\"" + svg_num1(y) + "\" width=\"" + svg_num1(d - 1) +
                                    "\" height=\"" + svg_num1(d - 1) + "\"";
            canvas.body += std::string("<rect class=\"") + (v < 0 ? "qvp-hn" : "qvp-hp") + "\" " + pos +
                           " fill-opacity=\"" + qv::svg_num2(opacity) + "\"/><rect class=\"qvp-f\" " + pos + "/>";
            if (d >= 26) {
                const std::string fill = qv::cell_text_fill(v < 0, opacity);
                if (corner_labels) qv::svg_text_clamped(canvas, "start", "qvp-lt", fmt4(v), x + 5, y + 15, fill);
                else qv::svg_text_clamped(canvas, "middle", "qvp-bt", fmt4(v), x + d / 2, y + d / 2 + 5, fill);
            }
        }
    if (!title.empty())
        qv::svg_text_clamped(canvas, "middle", "qvp-lt", title, left + d * static_cast<double>(grid[0].size()) / 2,
                             top - 8);
}

std::string degrees_label(double x) { return format_degrees(x); }

void draw_arrow(qv::SvgCanvas& canvas, std::string_view cls, double x1, double y1, double x2, double y2) {
    using qv::svg_num1;
    // The floor keeps coinciding ends from dividing by zero; the direction is then (0, 0).
    const double len = std::max(std::hypot(x2 - x1, y2 - y1), 1e-9);
    const double ux = (x2 - x1) / len, uy = (y2 - y1) / len;
    const double bx = x2 - 7 * ux, by = y2 - 7 * uy;
    canvas.body += "<path class=\"" + std::string(cls) + "\" d=\"M" + svg_num1(x1) + "," + svg_num1(y1) + " L" +
                   svg_num1(bx) + "," + svg_num1(by) + "\"/><path class=\"" + (cls == "qvp-c" ? "qvp-d" : "qvp-d4") +
                   "\" d=\"M" + svg_num1(x2) + "," + svg_num1(y2) + " L" + svg_num1(bx - 4 * uy) + "," +
                   svg_num1(by + 4 * ux) + " L" + svg_num1(bx + 4 * uy) + "," + svg_num1(by - 4 * ux) + " Z\"/>";
}

std::optional<std::pair<int, int>> d8_step(double code) {
    // Casting a NaN or a double outside the 64-bit range is undefined, so these are pinned first.
    // Fractions are cut off: 4.7 counts as 4.
    std::int64_t c;
    if (std::isnan(code)) c = 0;
    else if (code > 9.223372036854775e18) c = std::numeric_limits<std::int64_t>::max();
    else if (code < -9.223372036854775e18) c = std::numeric_limits<std::int64_t>::min();
    else c = static_cast<std::int64_t>(code);
    // Entry k belongs to the code 2^k: 1 is one column right, 4 one row down, 128 right and up.
    // Sums such as 3 match no entry.
    static const std::pair<int, int> kSteps[8] = {{1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}};
    for (int k = 0; k < 8; ++k)
        if (c == (std::int64_t{1} << k)) return kSteps[k];
    return std::nullopt;
}

}  // namespace geo
