#include "desktop/src/window/draw_support.hpp"

#include <imgui.h>

#include <algorithm>

#include "desktop/src/window/app.hpp"

namespace desk {

void queue_action(DesktopApp& app, Action action) { app.pending_actions.push_back(std::move(action)); }

void record_item_region(DesktopApp& app, const std::string& name) {
    ImVec2 min = ImGui::GetItemRectMin();
    ImVec2 size = ImGui::GetItemRectSize();
    app.frame_layout.regions[name] = Rect{min.x, min.y, size.x, size.y};
}

void record_visible_region(DesktopApp& app, const std::string& name, float x0, float y0, float x1, float y1) {
    ImDrawList* painter = ImGui::GetWindowDrawList();
    ImVec2 clip_min = painter->GetClipRectMin();
    ImVec2 clip_max = painter->GetClipRectMax();
    float left = std::max(x0, clip_min.x), top = std::max(y0, clip_min.y);
    float right = std::min(x1, clip_max.x), bottom = std::min(y1, clip_max.y);
    if (right <= left || bottom <= top) return;
    app.frame_layout.regions[name] = Rect{left, top, right - left, bottom - top};
}

}  // namespace desk
