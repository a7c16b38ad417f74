#include "desktop/src/window/app.hpp"
#include "desktop/src/window/panels.hpp"

namespace desk {

void draw_reading_banner(DesktopApp&, OpenCapability&, const Palette&) {}

}  // namespace desk
