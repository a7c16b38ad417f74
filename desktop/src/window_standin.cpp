// Until the window lands, a window run fails the way a window that no
// renderer can open fails.
#include "desktop/src/main_options.hpp"

namespace desk {

std::optional<std::string> start_window(const LaunchSettings&) {
    return std::string("this build has no window yet (use --selftest or --version)");
}

}  // namespace desk
