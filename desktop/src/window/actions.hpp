// The window's side of the actions: every button, key, ask-box submission,
// script step and control line becomes an `Action`, queued during a frame
// and carried out at its end.
#pragma once

#include <optional>
#include <string>

#include "desktop/src/automation/action.hpp"

namespace desk {

struct DesktopApp;

// Carries out one action; the failure message, or nothing on success.
std::optional<std::string> apply_action(DesktopApp& app, const Action& action);

}  // namespace desk
