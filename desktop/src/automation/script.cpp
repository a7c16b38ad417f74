/*
 * Parses a script's JSON into a Script or the first error's text. An object has its settings read
 * before its steps; a bare list goes straight to the steps with default settings. Each step that
 * is not a comment passes through parse_action_json. In settings, a value of the wrong JSON type
 * is often skipped, while a value of the right type that its parser refuses ends the reading.
 */
#include "desktop/src/automation/script.hpp"

#include <algorithm>
#include <cmath>

#include "desktop/src/app/search.hpp"

namespace desk {

namespace {

using qv::JsonKind;
using qv::JsonValue;

// Gives no value for other JSON types and for numbers without a finite double, so the clamping and
// range checks below never meet NaN or infinity.
std::optional<double> finite_number(const JsonValue& v) {
    if (v.kind != JsonKind::Number) return std::nullopt;
    std::optional<double> x = qv::json_number_f64(v);
    if (!x || !std::isfinite(*x)) return std::nullopt;
    return x;
}

const char kRecordShape[] = "\"record\" is a file name or {\"file\": ..., \"fps\": ...}";
const char kScaleRange[] = "\"scale\" is a number from 0.5 to 4 (1.5 draws the interface half as large again)";

// A plain string sets the file name alone; the rest keeps the defaults of RecordSetting.
std::variant<RecordSetting, std::string> read_record_setting(const JsonValue& v) {
    RecordSetting record;
    if (v.kind == JsonKind::String) {
        record.file = v.text;
        return record;
    }
    if (v.kind != JsonKind::Object) return std::string(kRecordShape);
    if (const JsonValue* fps = qv::json_get(v, "fps")) {
        // parse_fps works on text, so the JSON value is written back to text first. A refused rate
        // is an error, unlike the other members, which fall back to their defaults when the type
        // is wrong.
        ArgResult<std::uint32_t> n = parse_fps(qv::json_write(*fps));
        if (auto* error = std::get_if<ArgError>(&n)) return error->text;
        record.fps = std::get<std::uint32_t>(n);
    }
    if (const JsonValue* hold = qv::json_get(v, "hold")) {
        // Out-of-range holds are clamped rather than refused: 900 becomes 600 and -1 becomes 0.
        if (std::optional<double> h = finite_number(*hold)) record.hold = static_cast<float>(std::clamp(*h, 0.0, 600.0));
    }
    if (const JsonValue* pointer = qv::json_get(v, "pointer"); pointer && pointer->kind == JsonKind::Bool)
        record.pointer = pointer->boolean;
    if (const JsonValue* frames = qv::json_get(v, "frames"); frames && frames->kind == JsonKind::Bool)
        record.frames = frames->boolean;
    if (const JsonValue* file = qv::json_get(v, "file"); file && file->kind == JsonKind::String) record.file = file->text;
    return record;
}

// The settings of an object script, in their fixed order; the first error.
std::optional<std::string> read_settings(const JsonValue& doc, Script& script) {
    // A size that is not a string is passed over without an error; a string that does not parse
    // stops the script.
    if (const JsonValue* size = qv::json_get(doc, "size"); size && size->kind == JsonKind::String) {
        ArgResult<WindowSize> s = parse_window_size(size->text);
        if (auto* error = std::get_if<ArgError>(&s)) return error->text;
        script.size = std::get<WindowSize>(s);
    }
    if (const JsonValue* theme = qv::json_get(doc, "theme"); theme && theme->kind == JsonKind::String) {
        // Parsed only to check the word. What is kept is the lower-case text, not the parsed
        // choice.
        ArgResult<ThemeChoice> t = parse_theme(theme->text);
        if (auto* error = std::get_if<ArgError>(&t)) return error->text;
        script.theme = ascii_lowercase(theme->text);
    }
    if (const JsonValue* renderer = qv::json_get(doc, "renderer"); renderer && renderer->kind == JsonKind::String)
        script.renderer = renderer->text;
    if (const JsonValue* narration = qv::json_get(doc, "narration")) script.narration = *narration;
    if (const JsonValue* record = qv::json_get(doc, "record")) {
        std::variant<RecordSetting, std::string> r = read_record_setting(*record);
        if (auto* error = std::get_if<std::string>(&r)) return *error;
        script.record = std::get<RecordSetting>(std::move(r));
    }
    if (const JsonValue* scale = qv::json_get(doc, "scale")) {
        std::optional<double> s = finite_number(*scale);
        // The missing value is tested first because the comparisons dereference it. Both limits
        // are allowed.
        if (!s || *s < 0.5 || *s > 4.0) return std::string(kScaleRange);
        script.scale = static_cast<float>(*s);
    }
    return std::nullopt;
}

bool is_comment(const JsonValue& step) {
    if (step.kind != JsonKind::String) return false;
    // Leading space does not matter, so "  # note" is a comment. An empty string is not one and
    // goes on to the action parser.
    std::string_view t = trim_space(step.text);
    return !t.empty() && t.front() == '#';
}

}  // namespace

std::variant<Script, std::string> parse_script(std::string_view text) {
    qv::JsonParseResult parsed = qv::json_parse(text);
    if (parsed.error) return "the script is not valid JSON: " + qv::json_error_text(*parsed.error);
    const JsonValue& doc = parsed.value;
    Script script;
    // Points into `parsed`, which outlives the loop below.
    const JsonValue* steps = nullptr;
    if (doc.kind == JsonKind::Array) {
        steps = &doc;
    } else if (doc.kind == JsonKind::Object) {
        if (std::optional<std::string> error = read_settings(doc, script)) return *error;
        steps = qv::json_get(doc, "steps");
        if (!steps || steps->kind != JsonKind::Array) return std::string("the script has no \"steps\" list");
    } else {
        return std::string("a script is a list of actions or an object with \"steps\"");
    }
    for (std::size_t i = 0; i < steps->items.size(); ++i) {
        const JsonValue& item = steps->items[i];
        if (is_comment(item)) continue;
        ArgResult<ScriptStep> step = parse_action_json(item);
        // The number is the position in the list with comments counted: in a list of one comment
        // and one bad action, the error names step 2.
        if (auto* error = std::get_if<ArgError>(&step)) return "step " + std::to_string(i + 1) + ": " + error->text;
        script.steps.push_back(std::get<ScriptStep>(std::move(step)));
    }
    return script;
}

std::vector<std::string> script_step_texts(const Script& script) {
    std::vector<std::string> texts;
    for (const ScriptStep& step : script.steps) texts.push_back(action_text(step.action));
    return texts;
}

}  // namespace desk
