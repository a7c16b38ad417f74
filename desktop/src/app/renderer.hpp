// Renderer codes and names, the file of renderers to avoid, and the
// process-wide record of the renderer being tried or in use.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace desk {

using RendererCode = std::uint8_t;
inline constexpr RendererCode kDx12 = 0, kVulkan = 1, kGl = 2, kGlow = 3, kNoRenderer = 255;

// "dx12", "vulkan", "gl", "glow"; "none yet" for any other code.
std::string_view renderer_name(RendererCode code);

// Trimmed, ASCII capitals lowered: dx12/d3d12/directx, vk/vulkan,
// gl/gles/wgpu-gl, glow/opengl; anything else is no renderer.
std::optional<RendererCode> parse_renderer_name(std::string_view text);

// The data folder's renderer.txt; the empty path when there is no data folder.
std::filesystem::path renderer_file_path();

// Walks the "avoid=" lines of a renderer.txt text: each yields its renderer
// codes up to the first piece that is no renderer name; then kNoRenderer.
class AvoidedRenderers {
public:
    explicit AvoidedRenderers(std::string_view text) : rest_(text) {}
    RendererCode next();

private:
    std::string_view rest_;  // text after the current line
    std::string_view line_;  // rest of the current "avoid=" line
    bool in_line_ = false;
};

// Every avoided code of the text, in file order.
std::vector<RendererCode> avoided_renderers(std::string_view text);

RendererCode current_renderer();
void set_current_renderer(RendererCode code);

}  // namespace desk
