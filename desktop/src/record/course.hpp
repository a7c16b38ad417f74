// Courses: one course file turned into a folder of narrated lessons. Each
// lesson runs this program itself on a lesson script, then gets a thumbnail,
// a contact sheet and upload metadata; course.json sums them up.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "qv-engine/src/text/json.hpp"

namespace desk {

// A lesson's child run ends within this many seconds (QARVEN_LESSON_TIMEOUT
// may give another limit).
inline constexpr double kLessonSeconds = 1800.0;

// 0 when every lesson that ran succeeded, 1 when one failed, 2 when the
// course could not be read or started.
int run_course(const std::string& course_file, const std::string& out, const std::vector<std::string>& only,
               bool headless);

std::variant<qv::JsonValue, std::string> run_lesson(const qv::JsonValue& course, const qv::JsonValue& lesson,
                                                    std::int64_t position, std::int64_t count,
                                                    const std::filesystem::path& course_folder,
                                                    const std::filesystem::path& out_folder, bool headless);

// 'Intro: Geodesy 101' gives 'intro-geodesy-101'; nothing left gives "lesson".
std::string lesson_slug(std::string_view id);
std::string compose_description(std::string_view description, std::string_view chapters, bool chapters_ok,
                                std::string_view footer);
qv::JsonValue merge_objects(const qv::JsonValue* base, const qv::JsonValue* over);
qv::JsonValue resolve_narration_paths(const qv::JsonValue* narration, const std::filesystem::path& base);
// `inner` is `outer` or lies below it (both absolute and lexically normal).
bool path_is_within(const std::filesystem::path& inner, const std::filesystem::path& outer);

}  // namespace desk
