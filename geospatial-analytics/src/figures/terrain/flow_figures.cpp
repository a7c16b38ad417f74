// Flow on an elevation grid: D8 arrows over the shaded elevations, the
// accumulation as a stream network whose width grows with the cells draining
// through, the grid beside its accumulation, and the watersheds of the
// requested outlet and of up to two cells of next largest accumulation.
#include <algorithm>
#include <cmath>

#include "geospatial-analytics/src/figures/builders.hpp"
#include "geospatial-analytics/src/figures/kit/value_grid.hpp"
#include "qv-engine/src/figures/figure_runs.hpp"

namespace geo {

namespace {

using qv::svg_num1;

// Compares the row counts and then the width of the first rows. Both grids need at least one row,
// since row 0 is read as soon as the counts agree, and rows are taken to be equally wide.
bool same_shape(const ValueGrid& a, const ValueGrid& grid) {
    return a.size() == grid.size() && a[0].size() == grid[0].size();
}

// Obtains the D8 codes from a run of the direction capability on the same grid, with the request's
// cell size passed along. Because the shape is checked here, callers can read a code for each cell
// of the grid without testing again.
std::optional<ValueGrid> flow_direction_rerun(FigureRequest& request, const ValueGrid& grid) {
    const auto a = qv::run_for_figure(request, "geo_d8_flow_direction",
                                      collect_named_inputs(request, {"cell_size"}, {{"dem", json_matrix(grid)}}));
    if (!a) return std::nullopt;
    std::optional<ValueGrid> d = output_matrix(a->values, "direction");
    if (!d || !same_shape(*d, grid)) return std::nullopt;
    return d;
}

std::string outlets_word(std::size_t k) { return k == 1 ? "1 outlet" : std::to_string(k) + " outlets"; }

}  // namespace

OptFigure fig_d8_directions(FigureRequest& request) {
    const auto grid = read_dem_grid(request);
    if (!grid) return std::nullopt;
    const auto dir = output_matrix(request.answer->values, "direction");
    if (!dir || !same_shape(*dir, *grid)) return std::nullopt;
    const double R = static_cast<double>(grid->size()), C = static_cast<double>((*grid)[0].size());
    // The cell side is the largest that fits 440 across and 300 down, capped at 80. Four rows by
    // five columns give min(88, 75, 80) = 75, hence a height of 4 * 75 + 80 = 380 and a left
    // margin of (520 - 375) / 2 = 72.5, which centres the grid.
    const double u = std::min({440 / C, 300 / R, 80.0});
    const double H = R * u + 80, left = (520 - C * u) / 2;
    qv::SvgCanvas canvas;
    canvas.height = H;
    draw_value_grid(canvas, *grid, "", true, left, 40, u);
    std::size_t outlets = 0;
    std::vector<std::string> rows;
    for (std::size_t r = 0; r < grid->size(); ++r) {
        std::vector<std::string> codes;
        for (std::size_t c = 0; c < (*grid)[0].size(); ++c) {
            const double cx = left + (static_cast<double>(c) + 0.5) * u, cy = 40 + (static_cast<double>(r) + 0.5) * u;
            codes.push_back(fmt6((*dir)[r][c]));
            // The step holds the column change first and the row change second, with rows counted
            // downwards. A code without a step is treated as an outlet and gets a dot instead of
            // an arrow.
            if (const auto step = d8_step((*dir)[r][c])) {
                const double dx = step->first, dy = step->second;
                // The arrow runs from 0.22 of a cell behind the centre to 0.32 ahead, shifted down
                // by 0.08, so it stays within its own cell. With u = 75 an east step goes from cx
                // - 16.5 to cx + 24 at cy + 6.
                draw_arrow(canvas, "qvp-c", cx - 0.22 * dx * u, cy - 0.22 * dy * u + 0.08 * u, cx + 0.32 * dx * u,
                           cy + 0.32 * dy * u + 0.08 * u);
            } else {
                ++outlets;
                canvas.body += "<circle class=\"qvp-m\" cx=\"" + svg_num1(cx) + "\" cy=\"" + svg_num1(cy + 0.25 * u) +
                               "\" r=\"6\"/>";
            }
        }
        // The codes are kept row by row for the caption, which separates cells by spaces and rows
        // by semicolons, so the directions can also be read as text.
        rows.push_back(join_texts(codes, " "));
    }
    qv::svg_text_clamped(canvas, "start", "qvp-bt", "flow direction (steepest descent), north at the top", 16, 22);
    if (outlets > 0) qv::svg_text_clamped(canvas, "end", "qvp-vt", "outlet (code 0): " + std::to_string(outlets), 504, H - 12);
    const auto cell = si_number(request, "cell_size");
    if (!cell) return std::nullopt;
    const std::string caption =
        "The " + std::to_string(grid->size()) + " \u00d7 " + std::to_string((*grid)[0].size()) +
        " elevation grid (cell size " + fmt6(*cell) +
        " m; shading and printed values: elevation, north at the top) with an arrow in each cell for the D8 direction "
        "the model returns (codes 1 = east, 2 = south-east, 4 = south, 8 = south-west, 16 = west, 32 = north-west, 64 "
        "= north, 128 = north-east): " +
        join_texts(rows, "; ") + ".";
    return qv::finish_figure(request, "flow", "D8 flow directions on an elevation grid", H, caption, canvas.body);
}

OptFigure fig_flow_accumulation_streams(FigureRequest& request) {
    const auto grid = read_dem_grid(request);
    if (!grid) return std::nullopt;
    const auto acc = output_matrix(request.answer->values, "accumulation");
    // The accumulation is the request's own answer, while the directions that link the cells need
    // a second run on the same grid.
    const auto dir = flow_direction_rerun(request, *grid);
    if (!acc || !dir || !same_shape(*acc, *grid)) return std::nullopt;
    // Starting at 1 keeps the division in the width formula away from zero. A NaN never passes the
    // comparison, so it cannot become the maximum.
    double M = 1;
    for (const auto& row : *acc)
        for (double v : row)
            if (v > M) M = v;
    const std::size_t rows = grid->size(), cols = (*grid)[0].size();
    const double R = static_cast<double>(rows), C = static_cast<double>(cols);
    // Uses the same fitting rule as fig_d8_directions, with 70 instead of 80 added to the height.
    // Three rows by ten columns give u = 44, a height of 202 and a left margin of 40.
    const double u = std::min({440 / C, 300 / R, 80.0});
    const double H = R * u + 70, left = (520 - C * u) / 2;
    qv::SvgCanvas canvas;
    canvas.height = H;
    // Takes row then column but returns x then y, so the arguments and the result are in opposite
    // order. With left = 40 and u = 44, cell (0, 0) has its centre at (62, 62).
    auto centre = [&](std::size_t r, std::size_t c) {
        return Point{left + (static_cast<double>(c) + 0.5) * u, 40 + (static_cast<double>(r) + 0.5) * u};
    };
    // SVG paints in document order, so the cells, the stream lines and the dots are added in three
    // separate passes. In a single pass, the rectangles of later cells would cover lines already
    // drawn into them. The side u - 1 leaves a thin gap between cells.
    for (std::size_t r = 0; r < rows; ++r)
        for (std::size_t c = 0; c < cols; ++c)
            canvas.body += "<rect class=\"qvp-f\" x=\"" + svg_num1(left + static_cast<double>(c) * u) + "\" y=\"" +
                           svg_num1(40 + static_cast<double>(r) * u) + "\" width=\"" + svg_num1(u - 1) + "\" height=\"" +
                           svg_num1(u - 1) + "\"/>";
    for (std::size_t r = 0; r < rows; ++r)
        for (std::size_t c = 0; c < cols; ++c) {
            const auto step = d8_step((*dir)[r][c]);
            if (!step) continue;
            // Signed arithmetic is needed here: a step of -1 from column 0 must give -1 for the
            // bounds test, where an unsigned index would wrap. Links that lead off the grid are
            // left out.
            const long nc = static_cast<long>(c) + step->first, nr = static_cast<long>(r) + step->second;
            if (nc < 0 || nr < 0 || nc >= static_cast<long>(cols) || nr >= static_cast<long>(rows)) continue;
            // Widths run from 1.5 up to 10.5 for the largest accumulation. The square root keeps
            // small streams visible next to the main one: 4 cells out of a maximum of 16 give 9 *
            // 0.5 + 1.5 = 6. Negative values are raised to 0 before the root.
            const double w = 9 * std::sqrt(std::max((*acc)[r][c], 0.0) / M) + 1.5;
            const Point a = centre(r, c), b = centre(static_cast<std::size_t>(nr), static_cast<std::size_t>(nc));
            canvas.body += "<path class=\"qvp-c3\" style=\"stroke-width:" + svg_num1(w) + "\" d=\"M" + svg_num1(a.first) +
                           "," + svg_num1(a.second) + " L" + svg_num1(b.first) + "," + svg_num1(b.second) + "\"/>";
        }
    // Runs after all stream lines are in place, so that no line from a later cell is painted over
    // a dot.
    for (std::size_t r = 0; r < rows; ++r)
        for (std::size_t c = 0; c < cols; ++c) {
            const Point a = centre(r, c);
            qv::svg_dot_kd(canvas.body, a.first, a.second);
            qv::svg_text_clamped(canvas, "start", "qvp-vt", fmt6((*acc)[r][c]), left + static_cast<double>(c) * u + 5,
                                 40 + static_cast<double>(r) * u + 15);
        }
    qv::svg_text_clamped(canvas, "start", "qvp-bt", "cells draining through each cell; the outlet collects " + fmt6(M), 16, 22);
    const std::string caption =
        "Flow accumulation on the stated elevation grid: each cell shows the number of cells draining through it "
        "(itself included) returned by the model, and a stream line to its downstream neighbour (direction from the "
        "model's D8 capability) whose width grows with that number; the largest, " +
        fmt6(M) + ", is the outlet.";
    return qv::finish_figure(request, "flow", "Flow accumulation as a stream network", H, caption, canvas.body);
}

OptFigure fig_accumulation_heatmap(FigureRequest& request) {
    const auto grid = read_dem_grid(request);
    if (!grid) return std::nullopt;
    const auto acc = output_matrix(request.answer->values, "accumulation");
    if (!acc || !same_shape(*acc, *grid)) return std::nullopt;
    const double R = static_cast<double>(grid->size()), C = static_cast<double>((*grid)[0].size());
    // Each panel may be at most 220 wide, the left one starting at 20 and the right one ending at
    // 500, so at least 40 stays free between them. Four rows by five columns give e = min(44, 70,
    // 56) = 44, and the right panel then starts at 500 - 220 = 280.
    const double e = std::min({220 / C, 280 / R, 56.0});
    const double H = R * e + 80, d = C * e;
    qv::SvgCanvas canvas;
    canvas.height = H;
    draw_value_grid(canvas, *grid, "elevation [m]", false, 20, 60, e);
    draw_value_grid(canvas, *acc, "flow accumulation [cells]", false, 500 - d, 60, e);
    // The quoted maximum is the returned value, not one found by scanning the grid as
    // fig_flow_accumulation_streams does.
    const auto maximum = answer_number(request, "max_accumulation");
    const auto cell = si_number(request, "cell_size");
    if (!maximum || !cell) return std::nullopt;
    qv::svg_text_clamped(canvas, "start", "qvp-bt", "maximum " + fmt6(*maximum) + " at the outlet", 16, 22);
    const std::string caption =
        "A " + std::to_string(grid->size()) + " \u00d7 " + std::to_string((*grid)[0].size()) +
        " elevation grid (left, metres, cell size " + fmt6(*cell) +
        " m) and the D8 flow accumulation the model computes from it (right): each cell shows how many cells drain "
        "through it, itself included; the maximum, " +
        fmt6(*maximum) + ", is the outlet. Each panel is shaded by its own maximum.";
    return qv::finish_figure(request, "heatmap", "Elevation grid and its flow accumulation", H, caption, canvas.body);
}

OptFigure fig_watersheds(FigureRequest& request) {
    const auto grid = read_dem_grid(request);
    if (!grid) return std::nullopt;
    const auto rowv = number_output_or_input(request, "row"), colv = number_output_or_input(request, "col");
    if (!rowv || !colv) return std::nullopt;
    // The requested outlet is turned into unsigned indices, which serve to exclude it from the
    // candidates, to place its dot and to label its panel.
    const std::uint64_t out_row = index_of_number(*rowv), out_col = index_of_number(*colv);
    const auto dir = flow_direction_rerun(request, *grid);
    if (!dir) return std::nullopt;
    // The accumulation is needed only to choose the extra outlets; the panels take their cell
    // counts and areas from the watershed answers.
    const auto acc_run = qv::run_for_figure(request, "geo_d8_flow_accumulation",
                                            collect_named_inputs(request, {"cell_size"}, {{"dem", json_matrix(*grid)}}));
    if (!acc_run) return std::nullopt;
    const auto acc = output_matrix(acc_run->values, "accumulation");
    const std::size_t R = grid->size(), C = (*grid)[0].size();
    // The candidate scan reads R by C values, so a smaller grid is turned away here.
    if (!acc || acc->size() < R || (*acc)[0].size() < C) return std::nullopt;
    struct Candidate {
        std::size_t row, col;
        double acc;
    };
    std::vector<Candidate> candidates;
    // Collects the cells whose accumulation exceeds 1, that is, those receiving water from at
    // least one other cell, and leaves out the requested outlet, which already has its own panel.
    for (std::size_t r = 0; r < R; ++r)
        for (std::size_t c = 0; c < C; ++c)
            if ((*acc)[r][c] > 1 && !(r == out_row && c == out_col)) candidates.push_back({r, c, (*acc)[r][c]});
    // The stable sort leaves equal accumulations in scan order, so the choice is repeatable: on a
    // tie, cell (1, 2) comes before cell (2, 0).
    std::stable_sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) { return a.acc > b.acc; });
    struct Panel {
        std::uint64_t row, col;
        double cells, area;
        ValueGrid mask;
    };
    // The request's own answer goes in first. The caption's wording for the first panel depends on
    // this order, and because one panel is always present, the division by the panel count and the
    // title index below are valid.
    std::vector<Panel> panels;
    {
        const auto cells = answer_number(request, "cells"), area = answer_number(request, "area");
        const auto mask = output_matrix(request.answer->values, "mask");
        if (!cells || !area || !mask) return std::nullopt;
        panels.push_back({out_row, out_col, *cells, *area, *mask});
    }
    // Only the two leading candidates are tried. A run that gives no answer is skipped without a
    // replacement, so fewer panels may result, whereas an answer lacking its cells, area or mask
    // drops the whole figure.
    for (std::size_t i = 0; i < candidates.size() && i < 2; ++i) {
        const auto a = qv::run_with_overrides(
            request, {{"row", qv::InputValue::integer(static_cast<std::int64_t>(candidates[i].row))},
                      {"col", qv::InputValue::integer(static_cast<std::int64_t>(candidates[i].col))}});
        if (!a) continue;
        const auto cells = qv::answer_has_finite(*a, "cells"), area = qv::answer_has_finite(*a, "area");
        const auto mask = output_matrix(a->values, "mask");
        if (!cells || !area || !mask) return std::nullopt;
        panels.push_back({candidates[i].row, candidates[i].col, *cells, *area, *mask});
    }
    const double k = static_cast<double>(panels.size());
    // The width of 500 is shared equally, with 20 of each share kept free beside the cells. Two
    // panels of four rows by five columns give p = 250 and s = min(46, 60, 56) = 46, so the height
    // is 284 and the panels start at L = 20 and L = 270.
    const double p = 500 / k, Rd = static_cast<double>(R), Cd = static_cast<double>(C);
    const double s = std::min({(p - 20) / Cd, 240 / Rd, 56.0});
    const double H = Rd * s + 100;
    qv::SvgCanvas canvas;
    canvas.height = H;
    std::vector<std::string> descriptions;
    for (std::size_t i = 0; i < panels.size(); ++i) {
        const Panel& panel = panels[i];
        // The loops below index the mask over the full grid, so its shape must match exactly. The
        // check stands inside the loop so that it covers the extra runs as well as the request's
        // own answer.
        if (panel.mask.size() != R || panel.mask[0].size() != C) return std::nullopt;
        const double L = 10 + static_cast<double>(i) * p + (p - Cd * s) / 2;
        for (std::size_t r = 0; r < R; ++r)
            for (std::size_t c = 0; c < C; ++c) {
                const double x = L + static_cast<double>(c) * s, y = 40 + static_cast<double>(r) * s;
                // Any nonzero mask value counts as part of the watershed.
                const bool inside = panel.mask[r][c] != 0;
                const std::string pos = "x=\"" + svg_num1(x) + "\" y=\"" + svg_num1(y) + "\" width=\"" + svg_num1(s - 1) +
                                        "\" height=\"" + svg_num1(s - 1) + "\"";
                canvas.body += std::string("<rect class=\"") + (inside ? "qvp-hp" : "qvp-hn") + "\" " + pos +
                               " fill-opacity=\"" + (inside ? "0.45" : "0.05") + "\"/><rect class=\"qvp-f\" " + pos + "/>";
                // The directions depend on the grid and not on the outlet, so one direction run
                // serves all panels.
                if (const auto step = d8_step((*dir)[r][c])) {
                    const double cx = x + s / 2, cy = y + s / 2, dx = step->first, dy = step->second;
                    draw_arrow(canvas, "qvp-c4", cx - 0.25 * dx * s, cy - 0.25 * dy * s, cx + 0.3 * dx * s, cy + 0.3 * dy * s);
                }
            }
        // Added after the panel's cells so that it is painted over them. Row 0, column 4 with s =
        // 46 and L = 20 puts the dot at (227, 63).
        canvas.body += "<circle class=\"qvp-m\" cx=\"" + svg_num1(L + (static_cast<double>(panel.col) + 0.5) * s) +
                       "\" cy=\"" + svg_num1(40 + (static_cast<double>(panel.row) + 0.5) * s) + "\" r=\"6\"/>";
        const double mid = L + Cd * s / 2;
        // The two text lines sit at 60 and 78 below the scaled grid height, inside the 100 that H
        // adds for them and for the heading.
        qv::svg_text_clamped(canvas, "middle", "qvp-bt",
                             "row " + std::to_string(panel.row) + ", col " + std::to_string(panel.col), mid, Rd * s + 60);
        qv::svg_text_clamped(canvas, "middle", "qvp-vt", fmt6(panel.cells) + " cells, " + fmt4(panel.area) + " m\u00b2",
                             mid, Rd * s + 78);
        descriptions.push_back("row " + std::to_string(panel.row) + ", column " + std::to_string(panel.col) + ": " +
                               fmt6(panel.cells) + " cells, " + fmt6(panel.area) + " m\u00b2");
    }
    qv::svg_text_clamped(canvas, "start", "qvp-lt", "the outlet (dot) and the cells draining to it, D8 arrows", 16, 22);
    const auto cell = si_number(request, "cell_size");
    if (!cell) return std::nullopt;
    // The title and caption count the panels actually drawn (one to three).
    const std::string caption =
        "Watersheds on the stated elevation grid (cell size " + fmt6(*cell) + " m) for " + outlets_word(panels.size()) +
        " (dot): the cells of the mask the model returns are shaded, the arrows are the D8 directions from its "
        "flow-direction capability. Rows and columns count from 0 at the top left. " +
        join_texts(descriptions, "; ") +
        (panels.size() == 1 ? "; the requested outlet." : "; the first is the requested outlet, the others the cells of "
                                                          "next largest accumulation.");
    // There is one title for each possible panel count, picked by the count minus 1. Raising the
    // limit of two extra candidates would need more titles here.
    static const char* const kTitles[3] = {"Watershed of one outlet", "Watersheds of two outlets",
                                           "Watersheds of three outlets"};
    return qv::finish_figure(request, "mask", kTitles[panels.size() - 1], H, caption, canvas.body);
}

}  // namespace geo
