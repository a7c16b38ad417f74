// The window state report: one JSON object that tells a script or a
// controlling program what the window shows now.
#pragma once

#include "qv-engine/src/json.hpp"

namespace desk {

struct DesktopApp;

// Built afresh on the main thread from the app and the toolkit's context
// (when there is one); changes nothing.
qv::JsonValue window_state_json(const DesktopApp& app);

}  // namespace desk
