// One output of a capability as a field over the plane of two of its inputs:
// 17 x 13 cells, each one run of the model with the two inputs set to the
// cell's values and the others as the user gave them, shaded by the output,
// the user's point ringed.
#include <algorithm>
#include <cmath>

#include "geospatial-analytics/src/figures/builders.hpp"
#include "qv-engine/src/figures/figure_runs.hpp"
#include "qv-engine/src/figures/figure_number.hpp"
#include "qv-engine/src/figures/svg_draw.hpp"
#include "qv-engine/src/text/num.hpp"
#include "qv-engine/src/units/unit_char.hpp"

namespace geo {

namespace {

constexpr std::size_t kColumns = 17;
constexpr std::size_t kRows = 13;

// Six significant digits; magnitudes below 1e-12 written as 0.
std::string six(double x) { return qv::figure_number(x, 6); }

std::optional<double> si_value(const qv::EngineAnswer& answer, std::string_view name) {
    for (const auto& [n, x] : answer.si)
        if (n == name) return std::isfinite(x) ? std::optional<double>(x) : std::nullopt;
    return std::nullopt;
}

// "name [m]: meaning" (the unit only for lengths; the meaning up to its first "(").
std::string field_axis_label(const qv::FigureRequest& request, std::string_view name) {
    std::string unit;
    std::string meaning;
    if (const qv::Procedure* p = qv::find_procedure_by_key(request.model->pack.procedures, request.key))
        for (const qv::ProcedureInput& in : p->inputs)
            if (in.symbol == name) {
                if (in.kind == "length") unit = " [m]";
                meaning = std::string(qv::trim_unicode_space(std::string_view(in.meaning).substr(0, in.meaning.find('('))));
                break;
            }
    return std::string(name) + unit + ": " + meaning;
}

}  // namespace

OptFigure fig_two_input_field(qv::FigureRequest& request, std::string_view x_name,
                                              std::string_view y_name, double x_lo, double x_hi, double y_lo,
                                              double y_hi, std::string_view output, std::string_view unit) {
    const std::optional<double> x = si_value(*request.answer, x_name);
    const std::optional<double> y = si_value(*request.answer, y_name);
    const std::optional<double> v = qv::answer_has_finite(*request.answer, output);
    if (!x || !y || !v) return std::nullopt;
    if (request.key == "geo_meridian_arc") {
        x_lo = std::min(x_lo, *x);
        x_hi = std::max(x_hi, *x);
        y_lo = std::min(y_lo, *y);
        y_hi = std::max(y_hi, *y);
    } else {
        x_lo *= *x;
        x_hi *= *x;
        y_lo *= *y;
        y_hi *= *y;
    }
    if (!(x_hi > x_lo) || !(y_hi > y_lo)) return std::nullopt;

    std::vector<double> xs;
    std::vector<double> ys;
    for (std::size_t k = 0; k < kColumns; ++k) xs.push_back(x_lo + (x_hi - x_lo) * static_cast<double>(k) / 16);
    for (std::size_t m = 0; m < kRows; ++m) ys.push_back(y_lo + (y_hi - y_lo) * static_cast<double>(m) / 12);
    std::vector<std::vector<std::optional<double>>> grid(kColumns);
    std::size_t filled = 0;
    double smallest = INFINITY;
    double largest = -INFINITY;
    for (std::size_t k = 0; k < kColumns; ++k)
        for (std::size_t m = 0; m < kRows; ++m) {
            std::optional<double> cell;
            if (std::optional<qv::EngineAnswer> a =
                    qv::run_with_numbers(request, {{std::string(x_name), xs[k]}, {std::string(y_name), ys[m]}}))
                cell = qv::answer_has_finite(*a, output);
            // A refused sample point (the meridian arc refuses equal latitudes)
            // is asked again a hundredth of a row away, still inside its cell.
            if (!cell)
                if (std::optional<qv::EngineAnswer> a = qv::run_with_numbers(
                        request, {{std::string(x_name), xs[k]}, {std::string(y_name), ys[m] + (ys[1] - ys[0]) / 100}}))
                    cell = qv::answer_has_finite(*a, output);
            grid[k].push_back(cell);
            if (!cell) continue;
            ++filled;
            smallest = std::min(smallest, *cell);
            largest = std::max(largest, *cell);
        }
    if (filled < 6) return std::nullopt;

    const std::string unit_text = unit.empty() ? "" : " " + std::string(unit);
    const std::string mark = std::string(output) + " = " + six(*v) + unit_text;
    const std::string body = qv::field_heatmap(xs, ys, grid, {*x, *y}, field_axis_label(request, x_name),
                                               field_axis_label(request, y_name), mark);
    const std::size_t blank = kColumns * kRows - filled;
    const std::string xn(x_name);
    const std::string yn(y_name);
    const std::string on(output);
    const std::string title = on + " over " + xn + " and " + yn;
    const std::string caption =
        on + " over " + xn + " from " + six(x_lo) + " to " + six(x_hi) + " and " + yn + " from " + six(y_lo) + " to " +
        six(y_hi) + ": each of the 17 \u00d7 13 cells is one run of the model, shaded by its value (light " +
        six(smallest) + " to dark " + six(largest) + ")" +
        (blank ? "; " + std::to_string(blank) + " blank cells are inputs the capability refuses" : "") +
        ". Marked: " + xn + " = " + six(*x) + ", " + yn + " = " + six(*y) + ", " + on + " = " + six(*v) + ".";
    return qv::finish_figure(request, "field", title, 340, caption, body);
}

}  // namespace geo
