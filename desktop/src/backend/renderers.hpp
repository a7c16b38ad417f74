// The renderers the window can open with.
#pragma once

#include <optional>
#include <string>

#include "desktop/src/app/renderer.hpp"
#include "desktop/src/window/launch.hpp"

namespace desk {

// One try: the window open until it closes (nothing), or the error that
// ended the try, before or after the window showed.
std::optional<std::string> run_renderer(const LaunchSettings& settings, RendererCode code);

}  // namespace desk
