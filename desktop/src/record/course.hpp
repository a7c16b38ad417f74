// Courses: one course file turned into a folder of narrated lessons. Each
// lesson runs this program itself on a lesson script, then gets a thumbnail,
// a contact sheet and upload metadata; course.json sums them up.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "desktop/src/record/course_file.hpp"
#include "qv-engine/src/text/json.hpp"

namespace desk {

// A lesson's child run ends within this many seconds (QARVEN_LESSON_TIMEOUT
// may give another limit).
inline constexpr double kLessonSeconds = 1800.0;

// 0 when every lesson that ran succeeded, 1 when one failed, 2 when the
// course could not be read or started. `allow_commands`: the course's
// narration program may run (--allow-commands).
int run_course(const std::string& course_file, const std::string& out, const std::vector<std::string>& only,
               bool headless, bool allow_commands = false);

// What the command line passes on to each lesson's run.
struct LessonRunOptions {
    bool headless = false;
    bool allow_commands = false;
};

std::variant<qv::JsonValue, std::string> run_lesson(const qv::JsonValue& course, const qv::JsonValue& lesson,
                                                    std::int64_t position, std::int64_t count,
                                                    const std::filesystem::path& course_folder,
                                                    const std::filesystem::path& out_folder,
                                                    const LessonRunOptions& options);

std::string compose_description(std::string_view description, std::string_view chapters, bool chapters_ok,
                                std::string_view footer);
// `inner` is `outer` or lies below it (both absolute and lexically normal).
bool path_is_within(const std::filesystem::path& inner, const std::filesystem::path& outer);

}  // namespace desk
