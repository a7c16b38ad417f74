// Opening the window: the renderers to try, in order, and the tries.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "desktop/src/app/renderer.hpp"
#include "desktop/src/window/launch.hpp"

namespace desk {

struct RendererTries {
    std::vector<RendererCode> codes;
    bool rewrite_file = false;  // every default renderer was avoided
};

// The requested renderer first, then vulkan, gl, glow without the avoided
// ones (all three when every one is avoided), then the avoided ones.
RendererTries renderer_tries(std::optional<RendererCode> requested, std::string_view avoid_text);

// "vulkan, gl, glow".
std::string renderer_list_text(const std::vector<RendererCode>& codes);

// Opens the window and runs it until it closes; the error text when no
// renderer could open it.
std::optional<std::string> start_window(const LaunchSettings& settings);

}  // namespace desk
