// What every drawer of the window does: queue an action and record a named
// region of what it drew.
#pragma once

#include <string>

#include "desktop/src/action/action.hpp"

namespace desk {

struct DesktopApp;

void queue_action(DesktopApp& app, Action action);
// The part of the rectangle (x0, y0)-(x1, y1) inside the current clip
// rectangle under `name`, when that part is not empty.
void record_visible_region(DesktopApp& app, const std::string& name, float x0, float y0, float x1, float y1);

}  // namespace desk
