// What every drawer of the window does: queue an action and record the
// rectangle of the item just drawn as a named region.
#pragma once

#include <string>

#include "desktop/src/automation/action.hpp"

namespace desk {

struct DesktopApp;

void queue_action(DesktopApp& app, Action action);
// The last toolkit item's rectangle under `name` in this frame's layout.
void record_item_region(DesktopApp& app, const std::string& name);
// The part of the rectangle (x0, y0)-(x1, y1) inside the current clip
// rectangle under `name`, when that part is not empty.
void record_visible_region(DesktopApp& app, const std::string& name, float x0, float y0, float x1, float y1);

}  // namespace desk
