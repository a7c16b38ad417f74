// The decision map: which verdict a yes/no or short-text output gives over a
// grid of two inputs varied together, the user's own inputs ringed.
#include <algorithm>
#include <cmath>

#include "qv-engine/src/figures/figure_chooser.hpp"

namespace qv {

namespace {

// One class per verdict; decision_figure gives up at a fifth verdict, which keeps every index into
// this table in bounds.
const char* const kCategoryClass[4] = {"qvp-b", "qvp-b2", "qvp-b3", "qvp-b4"};

struct GridScale {
    double lo = 0;
    double hi = 1;
};

// Expects a non-empty list in ascending order, as only its ends are read. Equal ends are first
// widened by a tenth of their size, or by 1 at zero, so the later division by hi - lo is not by
// zero: a lone 5 becomes 4.5 to 5.5, and the 6% margin makes it 4.44 to 5.56.
GridScale grid_scale(const std::vector<double>& values) {
    GridScale s{values.front(), values.back()};
    if (s.lo >= s.hi || !std::isfinite(s.hi - s.lo)) {
        const double p = s.lo == 0 ? 1 : 0.1 * std::fabs(s.lo);
        s.lo -= p;
        s.hi += p;
    }
    const double m = 0.06 * (s.hi - s.lo);
    s.lo -= m;
    s.hi += m;
    return s;
}

// Cell i spans from the midpoint with its left neighbour to the midpoint with
// its right one; the end cells reach half a gap beyond the end values.
std::pair<double, double> cell_span(const std::vector<double>& v, std::size_t i) {
    // Neighbouring cells share an edge even when the values are unevenly spaced: for 1, 2, 4 the
    // spans are 0.5 to 1.5, 1.5 to 3 and 3 to 5. A single value has no gap to measure and gets an
    // empty span, which the drawing loop drops.
    const std::size_t n = v.size();
    if (n == 1) return {v[0], v[0]};
    const double left = i == 0 ? v[0] - (v[1] - v[0]) / 2 : (v[i - 1] + v[i]) / 2;
    const double right = i + 1 == n ? v[n - 1] + (v[n - 1] - v[n - 2]) / 2 : (v[i] + v[i + 1]) / 2;
    return {left, right};
}

}  // namespace

// A count below 2 returns the list whole, which also avoids dividing by zero. The integer division
// picks rising positions without repeats: 8 items thinned to 4 keep positions 0, 2, 4 and 7.
std::vector<double> thin_evenly(const std::vector<double>& list, std::size_t count) {
    if (count >= list.size() || count < 2) return list;
    std::vector<double> out;
    for (std::size_t i = 0; i < count; ++i) out.push_back(list[i * (list.size() - 1) / (count - 1)]);
    return out;
}

std::optional<std::string> output_category_text(const std::vector<AnswerOutput>& outputs,
                                                const std::optional<std::string>& name) {
    if (!name) return std::nullopt;
    for (const AnswerOutput& o : outputs)
        if (o.name == *name) return short_value_text(o.value);
    return std::nullopt;
}

// Runs the model once per grid cell, numbers the verdicts in the order they first appear, then
// draws the cells in those colours. Runs already made stay spent when it gives up midway.
std::optional<FigureContent> decision_figure(FigureRunBudget& budget, const ChooserContext& ctx,
                                             const SweepInput& xi, const SweepInput& yi) {
    const std::uint64_t runs_left = figure_runs_left(budget);
    // Wants 60% of the runs left, but at least 25 if there are that many, and at most 121: 400
    // left give a side of 11, 100 give 7, 30 give 5. With 24 left the side is 4 and no map is
    // tried.
    const std::uint64_t wanted = std::max<std::uint64_t>(std::min<std::uint64_t>(runs_left, 25), runs_left * 6 / 10);
    const std::size_t side =
        static_cast<std::size_t>(std::floor(std::sqrt(static_cast<double>(std::min<std::uint64_t>(wanted, 121)))));
    if (side < 5 || !xi.category_output) return std::nullopt;
    // Thinning caps each axis at side values however many sweep_values returns, so the grid never
    // needs more runs than were counted above.
    const std::vector<double> xs = thin_evenly(sweep_values(xi, side - 1), side);
    const std::vector<double> ys = thin_evenly(sweep_values(yi, side - 1), side);

    // Holds positions in xs and ys instead of values, because cell_span needs the neighbours as
    // well.
    struct Cell {
        std::size_t x, y, category;
    };
    std::vector<Cell> cells;
    std::vector<std::string> categories;
    for (std::size_t j = 0; j < ys.size(); ++j) {
        for (std::size_t i = 0; i < xs.size(); ++i) {
            std::optional<EngineAnswer> answer =
                governed_figure_run(budget, inputs_with_number(inputs_with_number(ctx.inputs, xi, xs[i]), yi, ys[j]));
            if (!answer) continue;
            std::optional<std::string> text =
                output_category_text(answer_outputs(*budget.model, budget.key, *answer), xi.category_output);
            if (!text) continue;
            auto at = std::find(categories.begin(), categories.end(), *text);
            if (at == categories.end()) {
                if (categories.size() >= 4) return std::nullopt;
                categories.push_back(*text);
                at = categories.end() - 1;
            }
            cells.push_back({i, j, static_cast<std::size_t>(at - categories.begin())});
        }
    }
    // A single verdict would show no boundary, and fewer than 8 answered cells are too few for a
    // map.
    if (categories.size() < 2 || cells.size() < 8) return std::nullopt;

    const GridScale sx = grid_scale(xs);
    const GridScale sy = grid_scale(ys);
    auto px = [&](double v) { return 96 + 408 * (v - sx.lo) / (sx.hi - sx.lo); };
    // Pixel y grows downwards, so the low end maps to 278 and the high end to 44.
    auto py = [&](double v) { return 278 - 234 * (v - sy.lo) / (sy.hi - sy.lo); };
    std::string body;
    for (const Cell& c : cells) {
        const auto [x0, x1] = cell_span(xs, c.x);
        const auto [y0, y1] = cell_span(ys, c.y);
        // End cells can reach past the margin and are cut at the plot edge: with values 0 to 4 in
        // steps of 1 the first cell starts at -0.5, but the axis at -0.24.
        const double left = std::max(px(x0), 96.0);
        const double right = std::min(px(x1), 504.0);
        const double top = std::max(py(y1), 44.0);
        const double bottom = std::min(py(y0), 278.0);
        // Written as a negation so that a NaN edge is skipped along with an empty cell.
        if (!(right > left && bottom > top)) continue;
        body += "<rect class=\"" + std::string(kCategoryClass[c.category]) + "\" x=\"" + svg_num1(left) + "\" y=\"" +
                svg_num1(top) + "\" width=\"" + svg_num1(right - left) + "\" height=\"" + svg_num1(bottom - top) +
                "\"/>";
    }
    // These limits and pixel ends must match px and py, or the ticks would not agree with the
    // cells.
    draw_axes(body, AxisScale{sx.lo, sx.hi, 96, 504, false}, AxisScale{sy.lo, sy.hi, 278, 44, false},
              sweep_axis_title(xi), sweep_axis_title(yi), ctx.answer_text);
    // The ring is placed by the exact base values, which need not fall on a grid value.
    const std::string cx = svg_num1(px(xi.base));
    const std::string cy = svg_num1(py(yi.base));
    body += "<circle class=\"qvp-k\" cx=\"" + cx + "\" cy=\"" + cy + "\" r=\"8\"/><circle class=\"qvp-m\" cx=\"" + cx +
            "\" cy=\"" + cy + "\" r=\"4\"/>";
    std::vector<LegendItem> legend;
    for (std::size_t k = 0; k < categories.size(); ++k) legend.push_back({categories[k], kCategoryClass[k]});
    draw_legend_row(body, legend);

    const std::string shown = upper_first_letter(output_display_name(ctx.outputs, *xi.category_output));
    FigureContent out;
    out.body = std::move(body);
    out.title = clip_text(shown, 50) + " over " + swept_quantity_label(xi) + " and " + swept_quantity_label(yi);
    // The first number counts the cells that got a verdict, so it can be smaller than the product
    // of the two sides.
    out.caption = shown + " for " + std::to_string(cells.size()) + " " + std::to_string(xs.size()) + " x " +
                  std::to_string(ys.size()) + " combinations of " + swept_quantity_label(xi) + " and " +
                  swept_quantity_label(yi) + " around your inputs (the other inputs as entered); the ring marks your "
                  "inputs, which give " + output_category_text(ctx.outputs, xi.category_output).value_or("") +
                  ". Blank cells admit no answer.";
    return out;
}

}  // namespace qv
