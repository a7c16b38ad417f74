// The window's layout for one frame: a top line, the ask box and the
// central content (the welcome page with the capabilities by topic, or the
// open capability with its inputs and answer). Buttons and keys queue
// actions; edits of an input start the debounce.
#pragma once

namespace desk {

struct DesktopApp;

// Draws into the current ImGui frame.
void draw_window(DesktopApp& app);

}  // namespace desk
