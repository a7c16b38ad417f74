/*
 * Gives drawers two ways to report to the app: queued actions and named regions cut to what is
 * visible.
 */
#include "desktop/src/window/draw_support.hpp"

#include <imgui.h>

#include "desktop/src/window/app.hpp"
#include "desktop/src/window/layout.hpp"

namespace desk {

void queue_action(DesktopApp& app, Action action) { app.pending_actions.push_back(std::move(action)); }

void record_visible_region(DesktopApp& app, const std::string& name, float x0, float y0, float x1, float y1) {
    ImDrawList* painter = ImGui::GetWindowDrawList();
    // The clip rectangle belongs to the current window, so call this before that window's End.
    ImVec2 clip_min = painter->GetClipRectMin();
    ImVec2 clip_max = painter->GetClipRectMax();
    record_region(app.frame_layout, name, Box{x0, y0, x1, y1}, Box{clip_min.x, clip_min.y, clip_max.x, clip_max.y});
}

}  // namespace desk
