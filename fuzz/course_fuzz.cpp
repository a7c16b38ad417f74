// The course reader: the text of a course file to its lessons, each
// lesson's folder name, its narration paths as resolved against the
// course's folder, and the script of its inline steps as the lesson's run
// would read it. Nothing runs: no lesson, no window.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "desktop/src/automation/script.hpp"
#include "desktop/src/record/course.hpp"
#include "fuzz/harness/target.hpp"
#include "qv-engine/src/text/json.hpp"

int qv_fuzz::fuzz_one_input(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::variant<desk::CourseFile, desk::CourseFault> read = desk::read_course(text);
    const desk::CourseFile* course = std::get_if<desk::CourseFile>(&read);
    if (!course) return 0;
    const qv::JsonValue* defaults = qv::json_get(course->course, "defaults");
    const qv::JsonValue* narration = defaults ? qv::json_get(*defaults, "narration") : nullptr;
    (void)desk::resolve_narration_paths(narration, "/course");
    for (const qv::JsonValue& lesson : course->lessons) {
        const qv::JsonValue* id = qv::json_get(lesson, "id");
        if (id && id->kind == qv::JsonKind::String) (void)desk::lesson_slug(id->text);
        const qv::JsonValue* steps = qv::json_get(lesson, "steps");
        if (!steps) continue;
        qv::JsonValue script = desk::merge_objects(defaults, nullptr);
        qv::json_set(script, "steps", *steps);
        (void)desk::parse_script(qv::json_write(script));
    }
    return 0;
}
