// The model's figure function: the figures of a solved capability that the
// model draws itself, chosen by the capability key alone.
#pragma once

#include <vector>

#include "qv-engine/src/figures/figure.hpp"

namespace geo {

// The figures of the request's capability in the model's order (0, 1 or 2);
// empty for a key without its own figure. Every native run of the builders
// counts against the request's one run budget.
std::vector<qv::Figure> build_figures(qv::FigureRequest& request);

}  // namespace geo
