// Grids of values: reading an elevation grid or a returned matrix, drawing a
// matrix as shaded square cells with printed values, and a small arrow.
// Row 0 is drawn at the top (the north edge of an elevation grid).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "geospatial-analytics/src/figures/kit/figure_inputs.hpp"
#include "qv-engine/src/figures/svg_draw.hpp"

namespace geo {

using ValueGrid = std::vector<std::vector<double>>;

// The input "dem": at most 20 x 20, rectangular.
std::optional<ValueGrid> read_dem_grid(const FigureRequest& request);

// The answer value of that name as a rectangular matrix of finite numbers.
std::optional<ValueGrid> output_matrix(const std::vector<qv::AnswerValue>& values, std::string_view name);

// Cells shaded by magnitude against the grid's largest, values printed when
// the cells are at least 26 px (in the corner or centred), the title above.
void draw_value_grid(qv::SvgCanvas& canvas, const ValueGrid& grid, std::string_view title, bool corner_labels,
                     double left, double top, double cell);

std::string degrees_label(double x);

// An arrow with a 7 px head; the head is qvp-d for a qvp-c shaft, else qvp-d4.
void draw_arrow(qv::SvgCanvas& canvas, std::string_view cls, double x1, double y1, double x2, double y2);

// D8 direction code to (column step, row step); nothing for an outlet or any other code.
std::optional<std::pair<int, int>> d8_step(double code);

}  // namespace geo
