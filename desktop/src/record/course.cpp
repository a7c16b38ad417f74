// A course run: the lessons in order, one line each on standard output, the
// summary course.json and a closing line.
#include "desktop/src/record/course.hpp"

#include <cmath>
#include <cstdio>
#include <system_error>

#include "desktop/src/app/file_read.hpp"
#include "desktop/src/app/output_files.hpp"
#include "desktop/src/record/recorder.hpp"
#include "qv-engine/src/text/json_pretty.hpp"

namespace desk {

namespace fs = std::filesystem;
using qv::JsonKind;
using qv::JsonValue;

namespace {

// Standard output is block-buffered when it goes to a pipe: without the flush, a program reading
// it could see a lesson's line long after that lesson ended.
void print_line(const JsonValue& value) {
    std::string line = qv::json_write(value) + "\n";
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fflush(stdout);
}

// An id that is missing or not a string goes to lesson_slug as empty text, which gives "lesson",
// so the result is never empty.
std::string slug_of(const JsonValue& lesson) {
    const JsonValue* id = qv::json_get(lesson, "id");
    return lesson_slug(id && id->kind == JsonKind::String ? std::string_view(id->text) : std::string_view());
}

// canonical() fails on a path that does not exist, and the path then comes back unchanged. An
// empty path, which is the parent of a bare name such as "course.json", stands for the working
// folder.
fs::path absolute_or_as_written(const fs::path& path) {
    std::error_code ec;
    fs::path canonical = fs::canonical(path.empty() ? fs::path(".") : path, ec);
    return ec ? path : canonical;
}

}  // namespace

int run_course(const std::string& course_file, const std::string& out, const std::vector<std::string>& only,
               bool headless, bool allow_commands) {
    std::string text, error;
    if (!read_capped_file(course_file, kMaxTextFileBytes, text, error)) {
        std::fprintf(stderr, "could not read the course %s: %s\n", course_file.c_str(), error.c_str());
        return 2;
    }
    std::variant<CourseFile, CourseFault> read = read_course(text);
    if (const CourseFault* fault = std::get_if<CourseFault>(&read)) {
        if (fault->not_json) {
            std::fprintf(stderr, "could not read the course %s: %s\n", course_file.c_str(), fault->text.c_str());
        } else {
            std::fprintf(stderr, "%s: %s\n", course_file.c_str(), fault->text.c_str());
        }
        return 2;
    }
    // The fault case has returned, so the variant holds a CourseFile. Its lessons are a copy of
    // their own, so moving the course out first leaves them whole.
    const JsonValue course = std::move(std::get<CourseFile>(read).course);
    const std::vector<JsonValue> lessons = std::move(std::get<CourseFile>(read).lessons);
    const fs::path course_folder = absolute_or_as_written(fs::path(course_file).parent_path());
    // An --only that names no lesson runs nothing; the note says which ids there are.
    for (const std::string& wanted : only) {
        bool found = false;
        // Both sides go through lesson_slug, so --only "Intro 1" finds the lesson whose id is
        // "intro-1".
        for (const JsonValue& lesson : lessons) found = found || slug_of(lesson) == lesson_slug(wanted);
        if (!found) {
            std::string ids;
            for (const JsonValue& lesson : lessons) ids += (ids.empty() ? "" : ", ") + slug_of(lesson);
            std::fprintf(stderr, "no lesson has the id \"%s\" (the ids are: %s)\n", wanted.c_str(), ids.c_str());
        }
    }
    std::error_code ec;
    // Comes before the folder is made absolute, since canonical() needs it to exist. A folder that
    // is already there is no error.
    fs::create_directories(out, ec);
    if (ec) {
        std::fprintf(stderr, "could not make %s: %s\n", out.c_str(), ec.message().c_str());
        return 2;
    }
    const fs::path out_folder = absolute_or_as_written(out);
    const fs::path summary_path = out_folder / "course.json";
    // Compares the files rather than their names, so a link or another spelling of the path is
    // caught too. When course.json does not exist yet the call gives false, and ec is left unread.
    if (fs::equivalent(summary_path, fs::path(course_file), ec)) {
        std::fprintf(stderr, "%s is the course file itself: give another --out for the course's output\n",
                     path_text(summary_path).c_str());
        return 2;
    }
    JsonValue results = qv::json_array();
    bool ok = true;
    std::int64_t succeeded = 0;
    const std::int64_t count = static_cast<std::int64_t>(lessons.size());
    // Skipped lessons still advance p: with five lessons and only the third chosen, run_lesson
    // gets position 3 of 5.
    for (std::int64_t p = 1; p <= count; ++p) {
        const JsonValue& lesson = lessons[static_cast<std::size_t>(p - 1)];
        const std::string slug = slug_of(lesson);
        bool chosen = only.empty();
        for (const std::string& wanted : only) chosen = chosen || lesson_slug(wanted) == slug;
        if (!chosen) continue;
        auto result = run_lesson(course, lesson, p, count, course_folder, out_folder, {headless, allow_commands});
        JsonValue line = qv::json_object();
        qv::json_set(line, "lesson", qv::json_string(slug));
        if (JsonValue* r = std::get_if<JsonValue>(&result)) {
            qv::json_set(line, "ok", qv::json_bool(true));
            // Copied here because the printed line and the summary both need the result; the move
            // into results has to come last.
            qv::json_set(line, "result", *r);
            ++succeeded;
            qv::json_push(results, std::move(*r));
        } else {
            // A failure marks the whole run but does not stop it: the lessons after it still run,
            // and this one stays out of results and the total.
            ok = false;
            qv::json_set(line, "ok", qv::json_bool(false));
            qv::json_set(line, "error", qv::json_string(std::get<std::string>(result)));
        }
        print_line(line);
    }
    double sum = 0;
    // Adds up before results is moved into the summary. A result without a finite "seconds" number
    // counts as nothing: 61.25, none and 30.5 give 91.75.
    for (const JsonValue& r : results.items) {
        const JsonValue* s = qv::json_get(r, "seconds");
        if (s && s->kind == JsonKind::Number) {
            std::optional<double> x = qv::json_number_f64(*s);
            if (x && std::isfinite(*x)) sum += *x;
        }
    }
    JsonValue total = rounded_number(sum, 3);
    JsonValue summary = qv::json_object();
    qv::json_set(summary, "course", qv::json_get(course, "course") ? *qv::json_get(course, "course") : qv::json_null());
    qv::json_set(summary, "description",
                 qv::json_get(course, "description") ? *qv::json_get(course, "description") : qv::json_null());
    qv::json_set(summary, "lessons", std::move(results));
    qv::json_set(summary, "total_seconds", total);
    qv::json_set(summary, "ok", qv::json_bool(ok));
    int status = ok ? 0 : 1;
    // A summary that cannot be written fails the run: the caller would
    // otherwise read an old one as this run's.
    if (std::optional<std::string> e = write_file_whole(summary_path, qv::json_write_pretty(summary) + "\n")) {
        std::fprintf(stderr, "%s\n", could_not_write_error(summary_path, *e).c_str());
        status = 1;
        // Keeps the closing line in step with the exit status. The summary object was built
        // earlier and still holds the lessons' own outcome.
        ok = false;
    }
    JsonValue done = qv::json_object();
    qv::json_set(done, "done", qv::json_bool(true));
    qv::json_set(done, "lessons", qv::json_from_i64(succeeded));
    qv::json_set(done, "total_seconds", total);
    qv::json_set(done, "ok", qv::json_bool(ok));
    print_line(done);
    return status;
}

}  // namespace desk
