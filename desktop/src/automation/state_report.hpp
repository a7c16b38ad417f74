// The window state report: one JSON object that tells a script or a
// controlling program what the window shows, built afresh on each call from
// the application object and the last frame that was drawn. It changes
// nothing in the window.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "desktop/src/window/app.hpp"
#include "qv-engine/src/text/json.hpp"

namespace desk {

// The screen as the toolkit sees it: rectangle in points and the pixels per point.
struct ScreenMetrics {
    float pixels_per_point = 1.0f;
    float min_x = 0, min_y = 0, max_x = 0, max_y = 0;
};

// The metrics of the current toolkit context (needs one).
ScreenMetrics toolkit_screen();

// The whole report. Reads the layout that the last drawn frame recorded
// (`last_layout`: the frame update rotates the layouts before the runner's
// step, which is where reports are built).
qv::JsonValue window_state_json(const DesktopApp& app, const ScreenMetrics& screen);
// The report on the current toolkit context's screen.
inline qv::JsonValue window_state_json(const DesktopApp& app) { return window_state_json(app, toolkit_screen()); }

// {"index", "name", "model", "topic", "open"} of a hit at `position` (from 0).
qv::JsonValue search_hit_json(const SearchHit& hit, std::size_t position);

// A 32-bit float with the fewest digits that read back to it: plain with a
// point between 1e-6 and 1e13 (1280.0), else in exponent form (1e+13); null
// when not finite.
qv::JsonValue measured_number(float x);

// "Direct3D 12", "Vulkan", "OpenGL ES", "OpenGL", else "none".
std::string renderer_display_name(RendererCode code);


// Walks the open capability's inputs, passing over the one solved for.
struct InputCursor {
    const std::vector<InputField>* inputs = nullptr;
    std::optional<std::string> solve_for;
    std::size_t next = 0;
};
// The next input's object, or nothing at the end.
std::optional<qv::JsonValue> input_state_json(InputCursor& cursor);

// "reading", "answer", "inputs", "figures", "explanation" and "enlarged",
// appended in this order to `report`.
void append_capability_sections(qv::JsonValue& report, const DesktopApp& app, const OpenCapability& open);

}  // namespace desk
