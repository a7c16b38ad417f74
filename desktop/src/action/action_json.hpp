// A script step as JSON: an action line, or an object {"action": ...} whose
// other keys carry the arguments and the step's hold and wait settings.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "desktop/src/action/action_args.hpp"
#include "desktop/src/action/action.hpp"
#include "qv-engine/src/text/json.hpp"

namespace desk {

struct ScriptStep {
    Action action;
    std::optional<float> hold;  // seconds of video, 0 to 600; absent: the run's default
    bool wait = true;           // wait for the window to settle after the step
};

ArgResult<ScriptStep> parse_action_json(const qv::JsonValue& value);

// One trimmed, non-blank control line: JSON when it starts with "{" or a
// double quote, an action line otherwise; the step, or the error it is
// answered with.
std::variant<ScriptStep, std::string> read_control_line(std::string_view line);
// Which figure or reading an action object means: "index", "number", or
// words of "title", "name" or "text".
ArgResult<ItemRef> item_ref_from_json(const qv::JsonValue& object);

}  // namespace desk
