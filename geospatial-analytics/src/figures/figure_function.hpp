// The model's figure function: the figures of a solved capability that the
// model draws itself, chosen by the capability key alone.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "qv-engine/src/figures/figure.hpp"

namespace geo {

// The figures of the request's capability in the model's order; empty for a
// key without its own figure. Runs count against the request's run budget.
std::vector<qv::Figure> build_figures(qv::FigureRequest& request);

// One output over a grid of 17 x 13 values of two inputs, one run per cell,
// the user's point marked. For "geo_meridian_arc" the ranges are degrees that
// widen to hold the user's point; for other keys factors of the user's values.
std::optional<qv::Figure> fig_two_input_field(qv::FigureRequest& request, std::string_view x_name,
                                              std::string_view y_name, double x_lo, double x_hi, double y_lo,
                                              double y_hi, std::string_view output, std::string_view unit);

}  // namespace geo
