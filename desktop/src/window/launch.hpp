// What opening the window needs: the command line's choices, and the
// automated run to plug in once a shell is open.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "desktop/src/window/driver.hpp"

namespace desk {

class Shell;

// Makes the run that drives the window, once per opened shell.
using DriverFactory = std::function<std::unique_ptr<WindowDriver>(Shell&)>;

struct LaunchSettings {
    std::optional<std::uint64_t> enlarge;
    std::optional<std::string> open;
    std::optional<std::string> theme;
    std::optional<std::string> ask;
    std::optional<std::string> renderer;
    DriverFactory driver;  // empty when the user drives the window
    std::optional<float> scale;
    std::optional<std::pair<float, float>> size;
};

}  // namespace desk
