// Dashed reference lines of the fitted-curve figures and the agreement test
// of their refit checks.
#pragma once

#include <string_view>

#include "geospatial-analytics/src/figures/kit/figure_inputs.hpp"

namespace geo {

// A refitted value agrees when it is within 1e-4 of the larger magnitude (at least 1e-6); NaN never agrees.
bool refit_agrees(double a, double refitted);

// A dashed line across the plot at y, labelled at the left or right end; nothing outside the y range.
void plot_horizontal_reference(PlotFrame& frame, double y, std::string_view label, bool left);

// A dashed line over the plot height at x, labelled beside it near the top; nothing outside the x range.
void plot_vertical_reference(PlotFrame& frame, std::string_view label, double x);

}  // namespace geo
