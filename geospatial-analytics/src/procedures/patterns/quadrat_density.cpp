/*
 * Summarises a set of planar points in two ways: one body counts them on a grid and tests how even
 * the counts are, the other sums a kernel over their distances to a single location. Both read the
 * coordinates through read_paired_points, validate the remaining arguments, and charge for the
 * work before the main loop starts. A failing step returns at once, so the order of the checks
 * decides which message a caller with several bad arguments sees. Terms are collected in a vector
 * and added by exact_sum instead of a running total, and no state outlives a call.
 */
#include "geospatial-analytics/src/procedures/patterns/quadrat_density.hpp"
#include "geospatial-analytics/src/procedures/patterns/point_set.hpp"
#include "geospatial-analytics/src/procedures/support/probability_tails.hpp"
#include "geospatial-analytics/src/procedures/support/runtime_floats.hpp"

#include "qv-engine/src/py/arith.hpp"
#include "geospatial-analytics/src/procedures/support/angles.hpp"
#include "geospatial-analytics/src/procedures/support/double_maths.hpp"
#include "geospatial-analytics/src/procedures/support/input_checks.hpp"
#include "geospatial-analytics/src/procedures/support/rounding.hpp"
#include "geospatial-analytics/src/procedures/support/work_steps.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace geo {

namespace {

// Grids beyond this many cells are refused as not handled rather than
// allocated (the pack allows 50 by 50).
constexpr std::int64_t kMaxCells = 100'000'000;

// int(a // b) of two Floats, with the runtime's floor division and its
// failures (NaN: ValueError, infinity: Overflow).
PyResultOf<std::int64_t> floor_index(double a, double b) {
    // Floor division is not the same as std::floor(a / b): 1.0 // 0.1 is 9 because the double 0.1
    // is slightly above a tenth, while 1.0 / 0.1 rounds to 10. Swapping one for the other would
    // move points between cells.
    QV_TRY(PyValue q, qv::value_floordiv(PyValue::from_float(a), PyValue::from_float(b)));
    QV_TRY(double f, qv::to_float(q));
    if (std::isnan(f)) return qv::value_error("cannot convert float NaN to integer");
    // The bound sits just under 2^63, past which the cast below is undefined. Writing it as a
    // negated comparison also catches infinity.
    if (!(std::fabs(f) < 9.2e18)) return qv::overflow_error();
    return static_cast<std::int64_t>(f);
}

}  // namespace

PyResult proc_geo_quadrat_test(PyValue x, PyValue y, PyValue nx, PyValue ny) {
    QV_TRY(PointSet p, read_paired_points(x, y));
    const std::size_t n = p.size();
    QV_CHECK(require(2 <= n, "give at least 2 points"));
    // A grid size that is not a small integer leaves both sides at 0 and fails the next check,
    // with the same message as a 1 by 1 grid.
    const bool integers = nx.is_small_int() && ny.is_small_int();
    const std::int64_t cols = integers ? nx.as_small_int() : 0;
    const std::int64_t rows = integers ? ny.as_small_int() : 0;
    QV_CHECK(require(integers && 1 <= cols && 1 <= rows && 2 <= cols * rows, "the grid needs at least 2 cells"));
    if (cols > kMaxCells || rows > kMaxCells || cols * rows > kMaxCells) {
        return qv::unsupported_error("the grid is too large");
    }
    const Window win = bounding_window(p);
    // Points on one vertical or horizontal line give a window with a zero side, and so a zero cell
    // width or height to divide by. Points on a slanted line pass, since their bounding box has
    // both sides.
    QV_CHECK(require(win.x0 < win.x1 && win.y0 < win.y1, "the points must span a rectangle"));
    // A span past the double range has no cell width to count points by.
    QV_CHECK(require(std::isfinite(win.x1 - win.x0) && std::isfinite(win.y1 - win.y0),
                     "the coordinates are too large to compute"));
    const std::int64_t cells = cols * rows;
    // The charge covers points and cells alike and comes before counts is allocated: 100 points on
    // a 5 by 4 grid cost 1200 + 60 + 10 = 1270 steps.
    QV_CHECK(charge_steps(12 * n + 3 * static_cast<std::uint64_t>(cells) + 10));

    const double w = (win.x1 - win.x0) / static_cast<double>(cols);
    const double h = (win.y1 - win.y0) / static_cast<double>(rows);
    std::vector<std::int64_t> counts(static_cast<std::size_t>(cells), 0);
    for (std::size_t k = 0; k < n; ++k) {
        QV_TRY(std::int64_t i, floor_index(p.x[k] - win.x0, w));
        QV_TRY(std::int64_t j, floor_index(p.y[k] - win.y0, h));
        // A point on the east edge floors to one past the last column: with x0 = 0, x1 = 10 and 5
        // columns, w is 2 and 10 // 2 = 5, which becomes 4. The row below is treated likewise.
        i = std::min(i, cols - 1);
        j = std::min(j, rows - 1);
        // Rows are stored one after another, so with 5 columns the cell i = 4, j = 2 is at index
        // 14.
        const std::int64_t at = j * cols + i;
        if (at < 0 || at >= cells) return qv::index_error();
        ++counts[static_cast<std::size_t>(at)];
    }

    const double E = static_cast<double>(n) / static_cast<double>(cells);
    std::vector<double> deviations;
    deviations.reserve(counts.size());
    for (std::int64_t c : counts) {
        QV_TRY(double d2, float_square(static_cast<double>(c) - E));
        deviations.push_back(d2);
    }
    // Eight points on a 2 by 2 grid give E = 2; counts of 4, 2, 1 and 1 have squared deviations 4,
    // 0, 1 and 1, so chi2 = 6 / 2 = 3 and vmr = 3 / 3 = 1.
    const double chi2 = exact_sum(deviations) / E;
    QV_TRY(double p_value, chi_square_upper_tail(chi2, cells - 1));
    std::vector<double> count_values(counts.begin(), counts.end());
    return qv::py_dict({{qv::py_str("chi2"), qv::py_float(round_significant_12(chi2))},
                        {qv::py_str("df"), qv::py_float(static_cast<double>(cells - 1))},
                        {qv::py_str("p_value"), qv::py_float(round_significant_12(p_value))},
                        {qv::py_str("vmr"), qv::py_float(round_significant_12(chi2 / static_cast<double>(cells - 1)))},
                        {qv::py_str("counts"), qv::py_float_list(count_values)}});
}

PyResult proc_geo_kernel_density(FloatList x, FloatList y, PyValue px, PyValue py, PyValue bandwidth,
                                 PyValue kernel) {
    QV_TRY(PointSet p, read_paired_points(x, y));
    const std::size_t n = p.size();
    QV_CHECK(require(1 <= n, "give one y per x"));
    QV_CHECK(check_finite("the query point", {px, py}));
    QV_CHECK(check_positive("the bandwidth", bandwidth));
    enum class Kernel { gaussian, epanechnikov, uniform };
    const std::string_view name = kernel.is(qv::PyTag::Str) ? kernel.as_str() : std::string_view();
    const bool known = kernel.is(qv::PyTag::Str) && (name == "gaussian" || name == "epanechnikov" || name == "uniform");
    QV_CHECK(require(known, "the kernel must be gaussian, epanechnikov or uniform"));
    // Uniform can be the fallback only because the check above has already refused other names.
    const Kernel shape = name == "gaussian" ? Kernel::gaussian
                         : name == "epanechnikov" ? Kernel::epanechnikov
                                                  : Kernel::uniform;
    QV_CHECK(charge_steps(14 * n + 4));
    QV_TRY(double qx, qv::to_float(px));
    QV_TRY(double qy, qv::to_float(py));
    QV_TRY(double bw, qv::to_float(bandwidth));

    std::vector<double> terms;
    terms.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        QV_TRY(double dx2, float_square(p.x[i] - qx));
        QV_TRY(double dy2, float_square(p.y[i] - qy));
        const double h2 = bw * bw;
        // u2 is the squared distance in bandwidths, so no square root is needed, and u2 < 1 means
        // the same as u < 1. An event 3 east and 4 north of the query with bandwidth 10 has u2 =
        // 25 / 100 = 0.25.
        QV_TRY(double u2, float_divide(dx2 + dy2, h2));
        double K = 0.0;
        switch (shape) {
            case Kernel::gaussian: K = std::exp(-u2 / 2) / (((2 * PI) * bw) * bw); break;
            // An event exactly one bandwidth away adds nothing. Its zero is still pushed, which
            // keeps one term per event.
            case Kernel::epanechnikov:
                if (u2 < 1) K = (2 / ((PI * bw) * bw)) * (1 - u2);
                break;
            case Kernel::uniform:
                if (u2 < 1) K = 1 / ((PI * bw) * bw);
                break;
        }
        terms.push_back(K);
    }
    const double total = exact_sum(terms);
    return rounded_float_dict({{"density", total / static_cast<double>(n)}, {"intensity", total}});
}

}  // namespace geo
