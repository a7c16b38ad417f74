// A course file read, before anything of it runs: its lessons, the folder
// each lesson's files go to, and the settings a lesson's script is made of.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "qv-engine/src/text/json.hpp"

namespace desk {

// A course file as read, before anything runs: the whole document and a
// copy of its lessons.
struct CourseFile {
    qv::JsonValue course;
    std::vector<qv::JsonValue> lessons;
};
// Why a course cannot run: not JSON (the reader's text), no "lessons" list,
// or two lessons that would share a folder.
struct CourseFault {
    std::string text;
    bool not_json = false;
};
// Reads no file and runs nothing.
std::variant<CourseFile, CourseFault> read_course(std::string_view text);

// Lessons whose ids give the same folder (ids that differ only in letter
// case or punctuation): "lessons \"One\" and \"one\" would share the
// folder \"one\"...", or nothing.
std::optional<std::string> colliding_lesson_ids(const std::vector<qv::JsonValue>& lessons);

// 'Intro: Geodesy 101' gives 'intro-geodesy-101'; nothing left gives "lesson".
std::string lesson_slug(std::string_view id);
// `over`'s members over `base`'s (either may be absent or not an object).
qv::JsonValue merge_objects(const qv::JsonValue* base, const qv::JsonValue* over);
// The narration's file paths ("piper", "voice", "pronunciations", "cache")
// taken relative to `base`.
qv::JsonValue resolve_narration_paths(const qv::JsonValue* narration, const std::filesystem::path& base);

}  // namespace desk
