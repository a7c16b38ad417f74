#include "desktop/src/window/app.hpp"
#include "desktop/src/window/panels.hpp"

namespace desk {

void draw_navigation_panel(DesktopApp&, const Palette&) {}

}  // namespace desk
