#include "desktop/src/window/layout_scopes.hpp"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>

namespace desk {

// The toolkit reads the available width from the content region, or from
// the work rectangle inside tables and columns: both end where asked.
ScopedContentWidth::ScopedContentWidth(float width) {
    ImGuiWindow* window = ImGui::GetCurrentWindow();
    saved_work_max_x_ = window->WorkRect.Max.x;
    saved_content_max_x_ = window->ContentRegionRect.Max.x;
    float right = window->DC.CursorPos.x + std::max(width, 0.0f);
    window->WorkRect.Max.x = right;
    window->ContentRegionRect.Max.x = right;
}

ScopedContentWidth::~ScopedContentWidth() {
    ImGuiWindow* window = ImGui::GetCurrentWindow();
    window->WorkRect.Max.x = saved_work_max_x_;
    window->ContentRegionRect.Max.x = saved_content_max_x_;
}

}  // namespace desk
