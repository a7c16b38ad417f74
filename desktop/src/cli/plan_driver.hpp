// A launch plan as the run that drives the window.
#pragma once

#include "desktop/src/cli/options.hpp"
#include "desktop/src/window/launch.hpp"

namespace desk {

// Empty for a plan of kind None. A script plan leaves the exit status 1
// until its run ends.
DriverFactory driver_of_plan(LaunchPlan plan);

}  // namespace desk
