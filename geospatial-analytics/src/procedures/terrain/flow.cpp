/*
 * Turns an elevation raster into drainage results. Each procedure begins with d8_directions, which
 * gives one code per cell; the first returns those codes as they are, while the other two pass the
 * grid to d8_receivers to get, for each cell, the flat index of the cell below it, negative where
 * there is none. Accumulation pushes counts along these links, and the watershed search inverts
 * them to walk the other way. Flat arrays are row-major, so float_rows can cut results back into
 * rows.
 */
#include "geospatial-analytics/src/procedures/terrain/flow.hpp"

#include "geospatial-analytics/src/procedures/terrain/elevation_grid.hpp"
#include "geospatial-analytics/src/procedures/support/input_checks.hpp"
#include "geospatial-analytics/src/procedures/support/rounding.hpp"
#include "geospatial-analytics/src/procedures/support/work_steps.hpp"

#include <algorithm>

namespace geo {

using qv::PyTag;

PyResult proc_geo_d8_flow_direction(const PyValue& dem, const PyValue& cell_size) {
    QV_TRY(D8Grid grid, d8_directions(dem, cell_size));
    const std::vector<double> codes(grid.code.begin(), grid.code.end());
    return qv::py_dict({{qv::py_str("direction"), float_rows(codes, grid.raster.rows, grid.raster.cols)}});
}

PyResult proc_geo_d8_flow_accumulation(const PyValue& dem, const PyValue& cell_size) {
    QV_TRY(D8Grid grid, d8_directions(dem, cell_size));
    const std::vector<std::ptrdiff_t> down = d8_receivers(grid);
    const std::size_t n = down.size();
    QV_CHECK(charge_steps(6 * n));
    // Each count starts at 1 for the cell itself, so a chain of three cells ends with 1, 2 and 3.
    std::vector<std::int64_t> indeg(n, 0), acc(n, 1);
    for (std::ptrdiff_t v : down) {
        if (v >= 0) ++indeg[static_cast<std::size_t>(v)];
    }
    // Kahn's algorithm with the queue taken as a stack: every cell is passed
    // on once, after all the cells that drain into it. Codes point strictly
    // downhill, so the graph has no cycle and every cell is reached.
    std::vector<std::size_t> queue;
    for (std::size_t k = 0; k < n; ++k) {
        if (indeg[k] == 0) queue.push_back(k);
    }
    while (!queue.empty()) {
        const std::size_t cell = queue.back();
        queue.pop_back();
        if (down[cell] < 0) continue;
        const auto next = static_cast<std::size_t>(down[cell]);
        acc[next] += acc[cell];
        // A cell is pushed only when its last contributor has been added; pushing it earlier would
        // pass on a partial count. With two headwater cells above it, acc goes 1, 2, 3 and only
        // the 3 moves on.
        if (--indeg[next] == 0) queue.push_back(next);
    }
    const std::vector<double> counts(acc.begin(), acc.end());
    // Dereferencing the maximum needs at least one cell in the raster.
    const double largest = *std::max_element(counts.begin(), counts.end());
    return qv::py_dict({{qv::py_str("accumulation"), float_rows(counts, grid.raster.rows, grid.raster.cols)},
                        {qv::py_str("max_accumulation"), qv::py_float(largest)}});
}

namespace {

// An index below `count` given as an Int (a Bool counts as 0 or 1); big
// integers and other kinds are not cells.
bool index_below(const PyValue& v, std::size_t count, std::size_t& out) {
    std::int64_t i;
    if (v.is(PyTag::Bool)) {
        i = v.as_bool() ? 1 : 0;
    } else if (v.is(PyTag::Int)) {
        i = v.as_int();
    } else {
        return false;
    }
    // With a count of 5, index 4 passes while 5 and -1 fail, and out is left untouched on failure.
    if (i < 0 || static_cast<std::uint64_t>(i) >= count) return false;
    out = static_cast<std::size_t>(i);
    return true;
}

}  // namespace

PyResult proc_geo_watershed_delineation(const PyValue& dem, const PyValue& cell_size, const PyValue& row,
                                        const PyValue& col) {
    QV_TRY(D8Grid grid, d8_directions(dem, cell_size));
    const std::size_t rows = grid.raster.rows, cols = grid.raster.cols;
    std::size_t r = 0, c = 0;
    const bool inside = index_below(row, rows, r) && index_below(col, cols, c);
    QV_CHECK(require(inside, "the outlet must be a cell of the raster (row and column from 0)"));
    QV_TRY(double L, qv::to_float(cell_size));

    const std::vector<std::ptrdiff_t> down = d8_receivers(grid);
    const std::size_t n = down.size();
    QV_CHECK(charge_steps(6 * n));
    // Upstream lists, each in row-major order.
    std::vector<std::vector<std::size_t>> up(n);
    for (std::size_t k = 0; k < n; ++k) {
        if (down[k] >= 0) up[static_cast<std::size_t>(down[k])].push_back(k);
    }
    const std::size_t outlet = r * cols + c;
    // The mask is both the result and the record of visited cells, and the outlet belongs to its
    // own catchment.
    std::vector<double> mask(n, 0.0);
    mask[outlet] = 1.0;
    std::vector<std::size_t> stack{outlet};
    std::int64_t count = 1;
    while (!stack.empty()) {
        const std::size_t cell = stack.back();
        stack.pop_back();
        for (std::size_t u : up[cell]) {
            if (mask[u] == 0.0) {
                // Marking a cell when it is pushed keeps count equal to the number of 1.0 entries.
                mask[u] = 1.0;
                ++count;
                stack.push_back(u);
            }
        }
    }
    const double cells = static_cast<double>(count);
    // Twelve cells of size 30 give an area of 10800.
    return qv::py_dict({{qv::py_str("cells"), qv::py_float(cells)},
                        {qv::py_str("area"), qv::py_float(round_significant_12((cells * L) * L))},
                        {qv::py_str("mask"), float_rows(mask, rows, cols)}});
}

}  // namespace geo
