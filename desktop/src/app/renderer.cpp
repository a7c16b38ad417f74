/*
 * Maps renderer codes to names and back, reads the renderers to avoid out of a text, and holds the
 * current renderer in one atomic. The avoid list goes through AvoidedRenderers, which yields one
 * code per call and uses the same name parser, so aliases and letter case work there too.
 */
#include "desktop/src/app/renderer.hpp"

#include <atomic>

#include "desktop/src/app/data.hpp"

namespace desk {

std::string_view renderer_name(RendererCode code) {
    switch (code) {
        case kDx12: return "dx12";
        case kVulkan: return "vulkan";
        case kGl: return "gl";
        case kGlow: return "glow";
        default: return "none yet";
    }
}

namespace {

std::string_view trim_ascii_space(std::string_view s) {
    auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; };
    while (!s.empty() && space(s.front())) s.remove_prefix(1);
    while (!s.empty() && space(s.back())) s.remove_suffix(1);
    return s;
}

}  // namespace

// Trims and lowercases ASCII only, then matches aliases whole: " D3D12 " gives kDx12. Empty or
// unknown text gives nothing.
std::optional<RendererCode> parse_renderer_name(std::string_view text) {
    std::string name(trim_ascii_space(text));
    for (char& c : name) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    if (name == "dx12" || name == "d3d12" || name == "directx") return kDx12;
    if (name == "vk" || name == "vulkan") return kVulkan;
    if (name == "gl" || name == "gles" || name == "wgpu-gl") return kGl;
    if (name == "glow" || name == "opengl") return kGlow;
    return std::nullopt;
}

std::filesystem::path renderer_file_path() {
    const std::filesystem::path& folder = force_data_folder();
    // An empty folder gives an empty path, not a bare "renderer.txt" relative to the working
    // directory.
    return folder.empty() ? folder : folder / "renderer.txt";
}

// Resumes where the last call stopped. "avoid=vk,foo,gl" yields kVulkan, then "foo" ends that
// line, so gl is never reached; later "avoid=" lines are still read.
RendererCode AvoidedRenderers::next() {
    for (;;) {
        if (in_line_) {
            std::size_t comma = line_.find(',');
            std::string_view piece = line_.substr(0, comma);
            // After the last piece line_ is empty but in_line_ stays true; the next call fails to
            // parse the empty piece and moves on to the next line.
            line_ = comma == std::string_view::npos ? std::string_view() : line_.substr(comma + 1);
            std::optional<RendererCode> code = parse_renderer_name(piece);
            if (code) return *code;
            in_line_ = false;  // the list ends at the first piece that is no renderer
            continue;
        }
        if (rest_.empty()) return kNoRenderer;
        std::size_t end = rest_.find('\n');
        std::string_view line = rest_.substr(0, end);
        rest_ = end == std::string_view::npos ? std::string_view() : rest_.substr(end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.starts_with("avoid=")) {
            line_ = line.substr(6);
            in_line_ = true;
        }
    }
}

// Codes keep the order of the text, duplicates included.
std::vector<RendererCode> avoided_renderers(std::string_view text) {
    std::vector<RendererCode> codes;
    AvoidedRenderers walk(text);
    for (RendererCode c = walk.next(); c != kNoRenderer; c = walk.next()) codes.push_back(c);
    return codes;
}

namespace {

// Lock-free: a fatal-signal handler reads it too.
std::atomic<RendererCode> g_current_renderer{kNoRenderer};
// A lock inside a signal handler could deadlock, so a platform without a lock-free atomic here
// fails to build.
static_assert(std::atomic<RendererCode>::is_always_lock_free);

}  // namespace

RendererCode current_renderer() { return g_current_renderer.load(); }

void set_current_renderer(RendererCode code) { g_current_renderer.store(code); }

}  // namespace desk
