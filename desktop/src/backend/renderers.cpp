// One try of a renderer by its code.
#include <cstdlib>

#include "desktop/src/backend/renderers.hpp"
#include "qv-engine/src/platform/panic.hpp"

namespace desk {

std::optional<std::string> run_sdl_gl(const LaunchSettings& settings, RendererCode code);
std::optional<std::string> run_sdl_vulkan(const LaunchSettings& settings);

std::optional<std::string> run_renderer(const LaunchSettings& settings, RendererCode code) {
    try {
        switch (code) {
            case kDx12:
                return std::string("Direct3D 12 exists only on Windows");
            case kVulkan:
                return run_sdl_vulkan(settings);
            case kGl:
            case kGlow:
                return run_sdl_gl(settings, code);
            default:
                return std::string("no such renderer");
        }
    } catch (const qv::Panic&) {
        // The hook has written the crash report; a panic on the window's
        // thread ends the program, as it would any thread's work.
        std::exit(101);
    }
}

}  // namespace desk
