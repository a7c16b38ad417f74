// The drawers of the central content's blocks and of the side panels. Each
// draws into the current toolkit window and queues actions; none changes
// the application state itself.
#pragma once

#include "desktop/src/app/palette.hpp"

namespace desk {

struct DesktopApp;
struct OpenCapability;
struct Rect;

// The answer of the open capability: heading, values, timing, copy.
void draw_answer_block(DesktopApp& app, OpenCapability& open, const Palette& palette);
// The same in the card `card` (screen coordinates) that the central
// content laid out; the forms above take the cursor and the room left.
void draw_answer_block(DesktopApp& app, OpenCapability& open, const Palette& palette, const Rect& card);
// The inputs of the open capability with Compute and Reset.
void draw_inputs_editor(DesktopApp& app, OpenCapability& open, const Palette& palette);
void draw_inputs_editor(DesktopApp& app, OpenCapability& open, const Palette& palette, const Rect& card);
// What the answer means, the formula typeset, the purpose and the
// conditions, in the card `card`.
void draw_explanation_block(DesktopApp& app, OpenCapability& open, const Palette& palette, const Rect& card);
// The question's reading over the capability, with the other readings, in
// `width` points from the cursor (the inside of its frame).
void draw_reading_banner(DesktopApp& app, OpenCapability& open, const Palette& palette, float width);
// The model's topics and capabilities.
void draw_model_page(DesktopApp& app, const Palette& palette);
// The side panel: search box, topics and capabilities.
void draw_navigation_panel(DesktopApp& app, const Palette& palette);

}  // namespace desk
