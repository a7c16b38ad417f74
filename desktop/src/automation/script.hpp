// Script files: a JSON list of steps, or an object with "steps" and the
// settings of the run (window size, theme, renderer, scale, recording,
// narration).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "desktop/src/action/action_args.hpp"
#include "desktop/src/action/action_json.hpp"
#include "desktop/src/automation/script_fwd.hpp"
#include "desktop/src/narrate/narration_settings.hpp"
#include "qv-engine/src/text/json.hpp"

namespace desk {

struct Script {
    std::vector<ScriptStep> steps;           // file order, comments left out
    NarrationSettings narration_settings;    // filled by start-up from `narration`
    std::optional<std::string> theme;        // ASCII lower case, not trimmed
    std::optional<std::string> renderer;     // as written
    std::optional<RecordSetting> record;
    std::optional<qv::JsonValue> narration;  // as written, any JSON type
    std::optional<float> scale;              // 0.5 to 4
    std::optional<WindowSize> size;
};

// Reads no file and keeps no state: the script, or the first error's text.
std::variant<Script, std::string> parse_script(std::string_view text);

}  // namespace desk
