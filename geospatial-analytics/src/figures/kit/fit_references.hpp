// Dashed reference lines of the fitted-curve figures and the agreement test
// of their refit checks.
#pragma once

#include <initializer_list>
#include <string_view>
#include <utility>
#include <vector>

#include "geospatial-analytics/src/figures/kit/figure_inputs.hpp"

namespace geo {

// A refitted value agrees when it is within 1e-4 of the larger magnitude (at least 1e-6); NaN never agrees.
bool refit_agrees(double a, double refitted);

// The refit check of a fitted-curve figure: the model run again with `input`
// replaced by the curve's own values must return every parameter it returned
// (each within refit_agrees). False when the run fails.
bool refit_reproduces(FigureRequest& request, std::string_view input, const std::vector<double>& fitted,
                      std::initializer_list<std::pair<std::string_view, double>> parameters);

// The x and y values a fitted-curve frame must cover: the curve's, then the data's.
std::pair<std::vector<double>, std::vector<double>> curve_and_data_values(const std::vector<Point>& curve,
                                                                          const std::vector<Point>& data);

// A dashed line across the plot at y, labelled at the left or right end; nothing outside the y range.
void plot_horizontal_reference(PlotFrame& frame, double y, std::string_view label, bool left);

// A dashed line over the plot height at x, labelled beside its foot (the top
// is where a fitted curve levels off and its sill line runs); nothing outside the x range.
void plot_vertical_reference(PlotFrame& frame, std::string_view label, double x);

}  // namespace geo
