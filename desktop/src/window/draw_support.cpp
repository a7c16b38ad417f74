#include "desktop/src/window/draw_support.hpp"

#include <imgui.h>

#include "desktop/src/window/app.hpp"

namespace desk {

void queue_action(DesktopApp& app, Action action) { app.pending_actions.push_back(std::move(action)); }

void record_item_region(DesktopApp& app, const std::string& name) {
    ImVec2 min = ImGui::GetItemRectMin();
    ImVec2 size = ImGui::GetItemRectSize();
    app.frame_layout.regions[name] = Rect{min.x, min.y, size.x, size.y};
}

}  // namespace desk
