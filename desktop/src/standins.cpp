/*
 * Reads a script's JSON into a list of one-line action texts, checking each step on the way. The
 * other functions give their callers a definite answer: default narration settings, or a failure
 * as a message or a status. Results that can fail carry either the value or a message to show.
 */
#include "desktop/src/standins.hpp"

#include "desktop/src/action/action_args.hpp"
#include "desktop/src/automation/script_runner.hpp"

#include <cstdio>
#include <fstream>


namespace desk {

std::variant<Script, std::string> parse_script(std::string_view text) {
    qv::JsonParseResult parsed = qv::json_parse(text);
    if (parsed.error) return "the script is not valid JSON: " + qv::json_error_text(*parsed.error);
    Script script;
    // Points into parsed, which therefore has to live until the steps are read. A bare list is
    // taken as the steps themselves.
    const qv::JsonValue* steps = &parsed.value;
    if (parsed.value.kind == qv::JsonKind::Object) {
        steps = qv::json_get(parsed.value, "steps");
        if (!steps) return std::string("the script has no \"steps\" (a list of actions)");
        // A null "narration" counts as none given.
        if (const qv::JsonValue* n = qv::json_get(parsed.value, "narration"); n && n->kind != qv::JsonKind::Null) {
            script.narration = *n;
        }
    }
    if (steps->kind != qv::JsonKind::Array) {
        return std::string("a script is a list of actions or an object with \"steps\"");
    }
    std::size_t number = 0;
    for (const qv::JsonValue& step : steps->items) {
        ++number;
        // A string that starts with "#" is a remark. It is skipped only after it was counted, so
        // an error names the place in the list as written: a bad step after one remark is step 2.
        if (step.kind == qv::JsonKind::String && trim_space(step.text).substr(0, 1) == "#") continue;
        auto read = step_from_json(step);
        if (const std::string* error = std::get_if<std::string>(&read)) {
            return "step " + std::to_string(number) + ": " + *error;
        }
        // The step was read as an action to check it, and is kept as text again.
        script.steps.push_back({action_text(std::get<RunStep>(read).action)});
    }
    return script;
}

std::variant<NarrationSettings, std::string> read_narration_settings(const qv::JsonValue* narration,
                                                                     const std::filesystem::path&) {
    NarrationSettings settings;
    if (!narration || narration->kind == qv::JsonKind::Null) return settings;
    if (narration->kind != qv::JsonKind::Object) return std::string("the narration settings are not an object");
    return settings;
}

int run_course(const std::string& course_file, const std::string&, const std::vector<std::string>&, bool) {
    std::ifstream in(course_file);
    if (!in) {
        // A course file that cannot be opened gives 2, any other call 1.
        std::fprintf(stderr, "could not read the course %s\n", course_file.c_str());
        return 2;
    }
    std::fprintf(stderr, "courses are not part of this build yet\n");
    return 1;
}

std::optional<std::string> layout_formula(const qv::JsonValue&, float) {
    return std::string("formula layout is not part of this build yet");
}

}  // namespace desk
