// The headers most of the model's units include, parsed once per build: the
// engine's own list, then the procedures' shared support and the figure kit.
// Units still include what they use (see qv-engine/src/engine/precompiled.hpp).
#pragma once

#include "qv-engine/src/engine/precompiled.hpp"

#include "qv-engine/src/figures/figure.hpp"

#include "geospatial-analytics/src/figures/kit/plot_frame.hpp"
#include "geospatial-analytics/src/procedures/support/double_maths.hpp"
#include "geospatial-analytics/src/procedures/support/exact_arithmetic.hpp"
#include "geospatial-analytics/src/procedures/support/input_checks.hpp"
#include "geospatial-analytics/src/procedures/support/rounding.hpp"
#include "geospatial-analytics/src/procedures/support/runtime_names.hpp"
#include "geospatial-analytics/src/procedures/support/work_steps.hpp"
