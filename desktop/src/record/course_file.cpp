// Reading a course file: its lessons and their ids, and the settings a
// lesson's script is made of. Nothing here touches a file.
#include "desktop/src/record/course_file.hpp"

#include "desktop/src/narrate/narration_settings.hpp"
#include "desktop/src/record/recorder.hpp"
#include "qv-engine/src/text/unicode.hpp"

namespace desk {

namespace fs = std::filesystem;
using qv::JsonKind;
using qv::JsonValue;

// Compares each string id with those before it and stops at the first clash, naming the earlier
// lesson first. "One" and "one!" clash, as both give "one".
std::optional<std::string> colliding_lesson_ids(const std::vector<JsonValue>& lessons) {
    for (std::size_t i = 0; i < lessons.size(); ++i) {
        const JsonValue* a = qv::json_get(lessons[i], "id");
        if (!a || a->kind != JsonKind::String) continue;
        for (std::size_t j = 0; j < i; ++j) {
            const JsonValue* b = qv::json_get(lessons[j], "id");
            if (!b || b->kind != JsonKind::String || lesson_slug(a->text) != lesson_slug(b->text)) continue;
            return "lessons " + qv::json_write(*b) + " and " + qv::json_write(*a) + " would share the folder \"" +
                   lesson_slug(a->text) + "\": give ids that differ in more than letter case and punctuation";
        }
    }
    return std::nullopt;
}

std::variant<CourseFile, CourseFault> read_course(std::string_view text) {
    qv::JsonParseResult parsed = qv::json_parse(text);
    if (parsed.error) return CourseFault{qv::json_error_text(*parsed.error), true};
    CourseFile file{std::move(parsed.value), {}};
    const JsonValue* lessons = qv::json_get(file.course, "lessons");
    if (!lessons || lessons->kind != JsonKind::Array) return CourseFault{"the course has no \"lessons\" list", false};
    // A copy: the course document keeps its own list, so either can be moved or changed without
    // the other.
    file.lessons = lessons->items;
    // Two lessons writing one folder would overwrite each other's files.
    if (std::optional<std::string> clash = colliding_lesson_ids(file.lessons)) return CourseFault{*clash, false};
    return file;
}

// Works in two passes: each character outside ASCII letters, digits and underscore becomes a dash,
// then runs of dashes shrink to one and those at the ends go. "Dr. Ünal_2" becomes "dr---nal_2",
// then "dr-nal_2". No slash or dot can remain, so the result is a single folder name.
std::string lesson_slug(std::string_view id) {
    std::string_view trimmed = qv::uni_trim_white_space(id);
    std::string mapped;
    // The loop has no step of its own: utf8_next moves pos past the character it reads.
    for (std::size_t pos = 0; pos < trimmed.size();) {
        char32_t c = qv::utf8_next(trimmed, pos);
        if (c >= U'A' && c <= U'Z') mapped += static_cast<char>(c - U'A' + 'a');
        else if ((c >= U'a' && c <= U'z') || (c >= U'0' && c <= U'9') || c == U'_') mapped += static_cast<char>(c);
        else mapped += '-';
    }
    std::string slug;
    std::size_t start = 0;
    // Takes the pieces between dashes and skips empty ones. For "a--b" the pieces start at 0, 2
    // and 3, and the middle one is empty. The last piece ends at the text's size, which puts start
    // one past it and ends the loop.
    while (start <= mapped.size()) {
        std::size_t dash = mapped.find('-', start);
        if (dash == std::string::npos) dash = mapped.size();
        if (dash > start) slug += (slug.empty() ? "" : "-") + mapped.substr(start, dash - start);
        start = dash + 1;
    }
    return slug.empty() ? "lesson" : slug;
}

// Merges one level deep: a nested object in `over` replaces the one in `base` entirely, and their
// members are not mixed.
JsonValue merge_objects(const JsonValue* base, const JsonValue* over) {
    JsonValue out = base && base->kind == JsonKind::Object ? *base : qv::json_object();
    if (over && over->kind == JsonKind::Object) {
        for (const qv::JsonMember& m : over->members) qv::json_set(out, m.key, m.value);
    }
    return out;
}

JsonValue resolve_narration_paths(const JsonValue* narration, const fs::path& base) {
    if (!narration) return qv::json_null();
    // Works on a copy, so the caller's narration keeps its paths as written. A value that is not
    // an object is handed back unchanged.
    JsonValue out = *narration;
    if (out.kind != JsonKind::Object) return out;
    for (qv::JsonMember& m : out.members) {
        if ((m.key == "piper" || m.key == "voice" || m.key == "pronunciations" || m.key == "cache") &&
            m.value.kind == JsonKind::String) {
            m.value.text = path_text(resolve_script_path(base, m.value.text));
        }
    }
    return out;
}

}  // namespace desk
