// The figure kit's heat map: an output over a grid of two inputs as cells
// shaded from light to dark, the user's own inputs ringed.
#include <algorithm>
#include <cmath>
#include <limits>

#include "qv-engine/src/figures/figure.hpp"
#include "qv-engine/src/figures/figure_number.hpp"
#include "qv-engine/src/figures/svg_draw.hpp"
#include "qv-engine/src/text/num.hpp"

namespace qv {

namespace {

AxisScale sample_axis(const std::vector<double>& s, double start, double end) {
    double lo = s.front();
    double hi = s.back();
    if (!(lo < hi) || !std::isfinite(hi - lo)) {
        const double pad = lo == 0 ? 1 : 0.1 * std::fabs(lo);
        lo -= pad;
        hi += pad;
    }
    return {lo, hi, start, end, false};
}

// Edges of cell i in data units: halfway to the neighbours, the ends at the
// samples themselves.
std::pair<double, double> cell_edges(const std::vector<double>& s, std::size_t i) {
    const double a = i == 0 ? s[0] : (s[i - 1] + s[i]) / 2;
    const double b = i + 1 == s.size() ? s[i] : (s[i] + s[i + 1]) / 2;
    return {a, b};
}

}  // namespace

std::string field_heatmap(const std::vector<double>& xs, const std::vector<double>& ys,
                          const std::vector<std::vector<std::optional<double>>>& grid,
                          std::pair<double, double> marked, std::string_view x_title, std::string_view y_title,
                          std::string_view note) {
    double vmin = std::numeric_limits<double>::infinity();
    double vmax = -vmin;
    bool any = false;
    for (const auto& row : grid)
        for (const std::optional<double>& v : row) {
            if (!v) continue;
            any = true;
            if (std::isnan(*v)) continue;
            vmin = std::min(vmin, *v);
            vmax = std::max(vmax, *v);
        }
    if (!any || xs.size() < 2 || ys.size() < 2) return {};
    if (std::fabs(vmin) < 1e-12 * std::fabs(vmax)) vmin = 0;
    const AxisScale x = sample_axis(xs, 96, 504);
    const AxisScale y = sample_axis(ys, 278, 44);
    // The grid and frame first: grid lines drawn over the cells read as seams.
    std::string body;
    draw_axes(body, x, y, x_title, y_title, note);
    for (std::size_t i = 0; i < grid.size() && i < xs.size(); ++i) {
        const auto [xl, xr] = cell_edges(xs, i);
        for (std::size_t k = 0; k < grid[i].size() && k < ys.size(); ++k) {
            if (!grid[i][k]) continue;
            const double v = *grid[i][k];
            const auto [yb, yt] = cell_edges(ys, k);
            // Edges on whole pixels, each shared by its two cells: translucent
            // cells that overlapped, or left a blended gap, drew seams.
            const double px = std::round(axis_pixel(x, xl));
            const double width = std::round(axis_pixel(x, xr)) - px;
            const double py = std::round(axis_pixel(y, yt));
            const double height = std::round(axis_pixel(y, yb)) - py;
            const double opacity = vmin < vmax ? 0.08 + 0.82 * (v - vmin) / (vmax - vmin) : 0.5;
            body += "<rect class=\"qvp-hp\" x=\"" + svg_num1(px) + "\" y=\"" + svg_num1(py) + "\" width=\"" +
                    svg_num1(width) + "\" height=\"" + svg_num1(height) + "\" fill-opacity=\"" + svg_num2(opacity) +
                    "\"/>";
        }
    }
    const double cx = 96 + 408 * (marked.first - x.lo) / (x.hi - x.lo);
    const double cy = 278 - 234 * (marked.second - y.lo) / (y.hi - y.lo);
    body += "<circle class=\"qvp-k\" cx=\"" + svg_num1(cx) + "\" cy=\"" + svg_num1(cy) +
            "\" r=\"8\"/><circle class=\"qvp-m\" cx=\"" + svg_num1(cx) + "\" cy=\"" + svg_num1(cy) + "\" r=\"4\"/>";
    body += "<text class=\"qvp-lt\" x=\"504\" y=\"37\" text-anchor=\"end\">" +
            escape_xml_text("light " + figure_number(vmin, 4) + " to dark " + figure_number(vmax, 4)) +
            "</text>";
    return body;
}

}  // namespace qv
