#include "geospatial-analytics/src/procedures/patterns/nearest_neighbours.hpp"

#include "geospatial-analytics/src/procedures/patterns/point_set.hpp"
#include "geospatial-analytics/src/procedures/support/double_maths.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>

namespace geo {

namespace {

// About this many points share a cell of a pattern spread over its box.
constexpr double kPointsPerCell = 2.0;

struct Grid {
    double x0 = 0, y0 = 0;  // lower left corner of the box
    double cell = 0;        // side of a square cell
    std::int64_t cols = 1, rows = 1;
    std::vector<std::size_t> start;   // cell c holds the points order[start[c] .. start[c + 1])
    std::vector<std::size_t> order;   // point indices, cell by cell
    // Distances below this are far enough inside a ring for the cell
    // assignment's rounding (x - x0) / cell not to matter.
    double slack = 0;

    std::int64_t column_of(double x) const { return index_of(x - x0, cols); }
    std::int64_t row_of(double y) const { return index_of(y - y0, rows); }

    std::int64_t index_of(double offset, std::int64_t count) const {
        const double k = std::floor(offset / cell);
        if (!(k > 0)) return 0;
        return k >= static_cast<double>(count - 1) ? count - 1 : static_cast<std::int64_t>(k);
    }
};

}  // namespace

std::vector<double> nearest_distances_by_grid(const PointSet& p) {
    const std::size_t n = p.size();
    const Window box = bounding_window(p);
    const double width = box.x1 - box.x0, height = box.y1 - box.y0;
    if (!std::isfinite(width) || !std::isfinite(height)) return {};

    Grid g;
    g.x0 = box.x0;
    g.y0 = box.y0;
    const double count = static_cast<double>(n);
    const double area = width * height;
    // Square cells of about kPointsPerCell points each; a box of no area (the
    // points on one horizontal or vertical line) is cut along its length.
    g.cell = std::isnormal(area) ? std::sqrt(kPointsPerCell * area / count) : kPointsPerCell * std::max(width, height) / count;
    if (!std::isnormal(g.cell)) return {};
    const double cap = 4 * count;  // never more cells than this, whatever the box's shape
    g.cols = static_cast<std::int64_t>(std::min(cap, std::floor(width / g.cell) + 1));
    g.rows = static_cast<std::int64_t>(std::min(cap / static_cast<double>(g.cols), std::floor(height / g.cell) + 1));
    g.rows = std::max<std::int64_t>(g.rows, 1);
    if (static_cast<double>(g.cols) * g.cell < width || static_cast<double>(g.rows) * g.cell < height) {
        // The cap cut the grid short: widen the cells to cover the box.
        g.cell = std::max(width / static_cast<double>(g.cols), height / static_cast<double>(g.rows));
        if (!std::isnormal(g.cell)) return {};
    }
    const double reach = std::max({std::fabs(box.x0), std::fabs(box.x1), std::fabs(box.y0), std::fabs(box.y1)});
    g.slack = 1e-9 * g.cell + 8 * std::numeric_limits<double>::epsilon() * reach;

    // Points sorted into cells by a counting pass.
    const std::size_t cells = static_cast<std::size_t>(g.cols * g.rows);
    std::vector<std::size_t> cell_of(n);
    g.start.assign(cells + 1, 0);
    for (std::size_t i = 0; i < n; ++i) {
        cell_of[i] = static_cast<std::size_t>(g.row_of(p.y[i]) * g.cols + g.column_of(p.x[i]));
        ++g.start[cell_of[i] + 1];
    }
    for (std::size_t c = 0; c < cells; ++c) g.start[c + 1] += g.start[c];
    g.order.resize(n);
    std::vector<std::size_t> fill(g.start.begin(), g.start.end() - 1);
    for (std::size_t i = 0; i < n; ++i) g.order[fill[cell_of[i]]++] = i;

    std::vector<double> nearest(n);
    const std::int64_t widest = std::max(g.cols, g.rows);
    for (std::size_t i = 0; i < n; ++i) {
        const std::int64_t cx = g.column_of(p.x[i]), cy = g.row_of(p.y[i]);
        double best = std::numeric_limits<double>::infinity();
        auto look_at = [&](std::int64_t gx, std::int64_t gy) {
            if (gx < 0 || gy < 0 || gx >= g.cols || gy >= g.rows) return;
            const std::size_t c = static_cast<std::size_t>(gy * g.cols + gx);
            for (std::size_t k = g.start[c]; k < g.start[c + 1]; ++k) {
                const std::size_t j = g.order[k];
                if (j != i) best = std::min(best, hypot2(p.x[i] - p.x[j], p.y[i] - p.y[j]));
            }
        };
        for (std::int64_t r = 0; r <= widest; ++r) {
            // A point outside the rings 0 .. r - 1 is at least (r - 1) cells
            // away along x or along y, and so at least that far in all.
            if (best <= static_cast<double>(r - 1) * g.cell - g.slack) break;
            if (r == 0) {
                look_at(cx, cy);
                continue;
            }
            for (std::int64_t gx = cx - r; gx <= cx + r; ++gx) {
                look_at(gx, cy - r);
                look_at(gx, cy + r);
            }
            for (std::int64_t gy = cy - r + 1; gy <= cy + r - 1; ++gy) {
                look_at(cx - r, gy);
                look_at(cx + r, gy);
            }
        }
        nearest[i] = best;
    }
    return nearest;
}

}  // namespace geo
