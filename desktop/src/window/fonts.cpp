/*
 * Registers no fonts; every family and size gets the toolkit's current font.
 */
#include "desktop/src/window/fonts.hpp"

#include <imgui.h>

namespace desk {

void install_fonts(ImGuiIO&, float) {}

ImFont* font_for(FontFamily, float) { return ImGui::GetFont(); }

}  // namespace desk
