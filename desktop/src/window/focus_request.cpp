#include "desktop/src/window/focus_request.hpp"

#include <imgui.h>

namespace desk {

namespace {

// Frames are laid out on one thread only.
std::uint64_t g_requests = 0;

}  // namespace

void request_keyboard_focus() {
    ImGui::SetKeyboardFocusHere();
    ++g_requests;
}

std::uint64_t keyboard_focus_requests() { return g_requests; }

}  // namespace desk
