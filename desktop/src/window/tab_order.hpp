// The keyboard's way through the window: Tab and Shift+Tab move through the
// controls of every panel in the order they are drawn (the toolkit's own
// tabbing stays inside one panel), the control reached shows a focus ring,
// and Space or Enter press a button reached this way.
#pragma once

#include <imgui.h>

namespace desk {

// At the start of a frame's panels, before any control is drawn: moves the
// keyboard focus on Tab / Shift+Tab along the order of the previous frame,
// and presses the focused button on Space or Enter (the key is then
// consumed). Starts this frame's order afresh. While the modal window
// named `modal` is open, the keys reach only its controls.
void handle_tab_keys(const char* modal);

enum class TabStopKind {
    Button,       // takes the focus ring; Space or Enter press it
    ToolkitButton,  // the same, with the toolkit's own ring (ImGui::Button, a combo)
    TextField,    // focused for editing, with the focus ring
    FramedField,  // focused for editing; its own frame shows the focus
};

// Right after a control that Tab reaches: adds it to this frame's order and
// draws its focus ring while the keyboard holds it. A disabled control is
// passed over.
void tab_stop(TabStopKind kind = TabStopKind::Button, bool enabled = true);

// Just before the text field `id` is drawn: gives it the keyboard focus
// when Tab moved there.
void tab_focus_here(ImGuiID id);

// Where Tab moved last: the control's id and rectangle; id 0 when the
// keyboard has left it.
struct TabPlace {
    ImGuiID id = 0;
    ImVec2 min, max;
};
TabPlace tab_place();

}  // namespace desk
