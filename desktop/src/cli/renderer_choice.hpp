// Opening the window: the renderers to try, in order, and one try each.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "desktop/src/cli/options.hpp"
#include "desktop/src/app/renderer.hpp"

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

// One try: the window open until it closes (nothing), or the error that
// ended the try, before or after the window showed.
std::optional<std::string> run_renderer(const LaunchSettings& settings, RendererCode code);

}  // namespace desk
