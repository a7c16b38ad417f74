// An ImGui context for tests that run frames without a window: no settings
// file, a display of the given size, 60 frames a second and a built font
// atlas.
#pragma once

#include <imgui.h>

namespace desk::test {

inline void create_headless_imgui(ImVec2 display_size) {
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.DisplaySize = display_size;
    io.DeltaTime = 1.0f / 60.0f;
    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
}

}  // namespace desk::test
