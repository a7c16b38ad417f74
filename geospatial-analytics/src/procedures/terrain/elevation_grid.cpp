/*
 * Turns runtime lists into checked arrays of elevations and derives drainage directions and
 * gradients from them. Both input checks settle the shape before they read a value, so the
 * indexing that follows stays in bounds. The D8 path runs from the raster check to a code per
 * cell, and from the codes to the index of each receiving cell. The gradient path starts from a
 * checked window and does no checking of its own. Work steps are charged along the way, and going
 * past the limit ends the call with an error.
 */
#include "geospatial-analytics/src/procedures/terrain/elevation_grid.hpp"

#include <cmath>

#include "geospatial-analytics/src/procedures/support/sequences.hpp"
#include "geospatial-analytics/src/procedures/support/input_checks.hpp"
#include "geospatial-analytics/src/procedures/support/module_constant.hpp"
#include "geospatial-analytics/src/procedures/support/work_steps.hpp"

namespace geo {

using qv::PyTag;

namespace {

// Built from kD8Steps, so the runtime table and the C++ loops keep the same order and codes.
PyValue build_d8_table() {
    std::vector<PyValue> steps;
    for (const D8Step& s : kD8Steps) {
        steps.push_back(qv::py_tuple({qv::py_int(s.dr), qv::py_int(s.dc), qv::py_int(s.code)}));
    }
    return qv::py_list(std::move(steps));
}

}  // namespace

PyValue d8_table() { return module_constant<build_d8_table>(); }

PyResultOf<Raster> check_raster(const PyValue& dem) {
    QV_TRY(std::vector<PyValue> row_values, sequence_items(dem));
    const std::size_t rows = row_values.size();
    std::vector<std::vector<PyValue>> cells;
    // With fewer than two rows, cells stays empty; the guard below keeps cells[0] from being read,
    // and the failed requirement returns before the column count is taken.
    bool rectangular = 2 <= rows;
    if (rectangular) {
        // Every row's length is read before any is compared, as the whole
        // list of lengths is built first.
        QV_TRY(cells, row_items(row_values));
        for (const auto& row : cells) rectangular = rectangular && row.size() == cells[0].size();
        rectangular = rectangular && 2 <= cells[0].size();
    }
    QV_CHECK(require(rectangular, "the elevation raster must be a rectangular matrix of at least 2 x 2"));
    const std::size_t cols = cells[0].size();
    // The size limit comes before any elevation is converted: 30 x 30 passes, 30 x 31 is refused.
    QV_CHECK(require(rows * cols <= 900, "the raster may have at most 900 cells"));
    Raster raster{rows, cols, {}};
    raster.z.reserve(rows * cols);
    for (const auto& row : cells) {
        for (const PyValue& v : row) {
            // The check runs before the conversion, so an unsuitable entry is reported with the
            // elevation message.
            QV_CHECK(check_finite("each elevation", v));
            QV_TRY(double x, qv::to_float(v));
            raster.z.push_back(x);
        }
    }
    QV_CHECK(charge_steps(2 * rows * cols + 4));
    return raster;
}

PyResultOf<double> checked_cell_size(const PyValue& cell_size) {
    QV_CHECK(check_positive("the cell size", cell_size));
    return qv::to_float(cell_size);
}

// The raster is checked before the cell size, so when both are bad the caller sees the raster's
// error.
PyResultOf<D8Grid> d8_directions(const PyValue& dem, const PyValue& cell_size) {
    QV_TRY(Raster raster, check_raster(dem));
    QV_TRY(double L, checked_cell_size(cell_size));
    // Signed sizes let a step off the north or west edge become -1 and fail the bounds test;
    // unsigned indexes would wrap round.
    const auto rows = static_cast<std::ptrdiff_t>(raster.rows);
    const auto cols = static_cast<std::ptrdiff_t>(raster.cols);
    // Eight neighbours, each a bounds test, a drop, a distance, a slope and a comparison.
    QV_CHECK(charge_steps(static_cast<std::uint64_t>(rows * cols) * 8 * 6));
    const double diagonal = std::sqrt(2.0);
    // The raster is moved into the result here, so every later read must go through grid.raster.
    D8Grid grid{std::move(raster), {}};
    grid.code.assign(grid.raster.z.size(), 0);
    for (std::ptrdiff_t r = 0; r < rows; ++r) {
        for (std::ptrdiff_t c = 0; c < cols; ++c) {
            const double z0 = grid.raster.at(static_cast<std::size_t>(r), static_cast<std::size_t>(c));
            // Starting from zero means that a level or higher neighbour never wins, which leaves
            // code 0 for pits and flats.
            double best = 0.0;
            int code = 0;
            for (const D8Step& s : kD8Steps) {
                const std::ptrdiff_t rr = r + s.dr, cc = c + s.dc;
                if (!(0 <= rr && rr < rows && 0 <= cc && cc < cols)) continue;
                const double drop = z0 - grid.raster.at(static_cast<std::size_t>(rr), static_cast<std::size_t>(cc));
                // A diagonal neighbour is sqrt(2) cells away. With L = 10, a drop of 1 to the east
                // gives 0.1 and a drop of 1.2 to the south-east about 0.085, so east wins despite
                // the smaller drop.
                const double factor = (s.dr != 0 && s.dc != 0) ? diagonal : 1.0;
                // Drop per metre of horizontal distance; only a strictly
                // steeper neighbour displaces an earlier one.
                const double slope = drop / (L * factor);
                if (best < slope) {
                    best = slope;
                    code = s.code;
                }
            }
            grid.code[static_cast<std::size_t>(r * cols + c)] = code;
        }
    }
    return grid;
}

// Relies on codes that d8_directions produced: those point only at neighbours inside the raster,
// so the index needs no bounds test here. Code 0 matches no step and keeps the -1. With 4 columns,
// cell 5 with code 2 drains to 5 + 4 + 1 = 10.
std::vector<std::ptrdiff_t> d8_receivers(const D8Grid& grid) {
    const auto cols = static_cast<std::ptrdiff_t>(grid.raster.cols);
    std::vector<std::ptrdiff_t> down(grid.code.size(), -1);
    for (std::size_t k = 0; k < grid.code.size(); ++k) {
        for (const D8Step& s : kD8Steps) {
            if (s.code == grid.code[k]) down[k] = static_cast<std::ptrdiff_t>(k) + s.dr * cols + s.dc;
        }
    }
    return down;
}

// cells must hold at least rows * cols values, since each row is read through a bare pointer
// offset.
PyValue float_rows(const std::vector<double>& cells, std::size_t rows, std::size_t cols) {
    std::vector<PyValue> out;
    out.reserve(rows);
    for (std::size_t r = 0; r < rows; ++r) out.push_back(qv::float_list_value_new(cells.data() + r * cols, cols));
    return qv::py_list(std::move(out));
}

// ---------------------------------------------------------------------------
// Elevation window and Horn gradients
// ---------------------------------------------------------------------------

PyResultOf<ElevationWindow> check_elevation_window(const PyValue& window) {
    QV_TRY(std::vector<PyValue> row_values, sequence_items(window));
    std::vector<std::vector<PyValue>> cells;
    bool ok = row_values.size() == 3;
    if (ok) {
        QV_TRY(cells, row_items(row_values));
        for (const auto& row : cells) ok = ok && row.size() == 3;
    }
    QV_CHECK(require(ok, "the elevation window must be 3 x 3 (row 0 to the north)"));
    ElevationWindow w{};
    std::size_t k = 0;
    for (const auto& row : cells) {
        for (const PyValue& v : row) {
            QV_CHECK(check_finite("each elevation", v));
            // The shape check above guarantees nine entries, so k stays within 0 to 8.
            QV_TRY(w[k++], qv::to_float(v));
        }
    }
    QV_CHECK(charge_steps(13));
    return w;
}

// Meant for values already computed from a window: a single infinity or NaN among them is enough
// to refuse it.
PyStatus require_finite_terrain(std::initializer_list<double> values) {
    bool finite = true;
    for (double v : values) finite = finite && std::isfinite(v);
    return require(finite, "the elevation differences of the window are too large to compute");
}

Gradient horn_gradients(const ElevationWindow& w, double cell_size) {
    const double a = w[0], b = w[1], c = w[2], d = w[3], f = w[5], g = w[6], h = w[7], i = w[8];
    // The weights on each side sum to 4 and the two columns lie two cells apart, hence the 8.
    // Columns of 0, 1 and 2 at cell size 10 give (8 - 0) / 80 = 0.1.
    const double dzdx = (((c + 2 * f) + i) - ((a + 2 * d) + g)) / (8 * cell_size);
    // North minus south, because row 0 is the northern one; swapping the rows would flip the sign.
    const double dzdy = (((a + 2 * b) + c) - ((g + 2 * h) + i)) / (8 * cell_size);
    return {dzdx, dzdy};
}

}  // namespace geo
