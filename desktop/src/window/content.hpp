// The window's layout for one frame (layout.cpp): top bar, navigation, ask
// panel, central content and the modal windows. Buttons and keys queue
// actions; nothing here changes the state otherwise.
#pragma once

namespace desk {

struct DesktopApp;

// Draws into the current ImGui frame.
void draw_window(DesktopApp& app);

}  // namespace desk
