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

ScopedFontSize::ScopedFontSize(FontFamily family, float size) {
    ImGui::PushFont(font_for(family, size));
    saved_scale_ = ImGui::GetCurrentWindow()->FontWindowScale;
    // GetFontSize already carries this window's and its parent's scales.
    ImGui::SetWindowFontScale(saved_scale_ * size / ImGui::GetFontSize());
}

ScopedFontSize::~ScopedFontSize() {
    ImGui::SetWindowFontScale(saved_scale_);
    ImGui::PopFont();
}

}  // namespace desk
