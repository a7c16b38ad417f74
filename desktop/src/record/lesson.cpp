// One lesson of a course: its lesson script, the child run of this program
// that records it, and its pictures and upload metadata.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <system_error>

#include "desktop/src/app/file_read.hpp"
#include "desktop/src/app/log.hpp"
#include "desktop/src/app/output_files.hpp"
#include "desktop/src/narrate/narration_settings.hpp"
#include "desktop/src/record/course.hpp"
#include "desktop/src/record/pictures.hpp"
#include "desktop/src/record/recorder.hpp"
#include "qv-engine/src/platform/process.hpp"
#include "qv-engine/src/text/json_pretty.hpp"
#include "qv-engine/src/text/unicode.hpp"

namespace desk {

namespace fs = std::filesystem;
using qv::JsonKind;
using qv::JsonValue;

namespace {

// A missing object, a missing key and a value of another kind all give null, so lookups can be
// chained: the result of one call may be passed as the object of the next without a check.
const JsonValue* member_of_kind(const JsonValue* object, std::string_view key, JsonKind kind) {
    if (!object) return nullptr;
    const JsonValue* v = qv::json_get(*object, key);
    return v && v->kind == kind ? v : nullptr;
}

// A value that is not a string counts as missing: a title of 5 gives the fallback, not "5".
std::string text_or(const JsonValue& object, std::string_view key, std::string fallback) {
    const JsonValue* v = member_of_kind(&object, key, JsonKind::String);
    return v ? v->text : std::move(fallback);
}

bool read_text_file(const fs::path& path, std::string& text, std::string& error) {
    return read_capped_file(path, kMaxTextFileBytes, text, error);
}

// The whole variable must be a positive, finite number: "90" gives 90 seconds, while "90s", "0",
// "inf" and an empty text leave the built-in limit.
double lesson_time_limit() {
    if (const char* env = std::getenv("QARVEN_LESSON_TIMEOUT")) {
        char* end = nullptr;
        double x = std::strtod(env, &end);
        if (end != env && *end == '\0' && x > 0 && std::isfinite(x)) return x;
    }
    return kLessonSeconds;
}

JsonValue copy_or(const JsonValue* v, JsonValue fallback) { return v ? *v : std::move(fallback); }

// What the lesson reads from its child's step lines.
struct ChildLog {
    // Takes each finished line, JSON or not, and becomes the lesson's .log.jsonl file.
    std::string log;
    // The end of the last chunk that has no newline yet. The caller must pass it to line() itself
    // once the output has ended.
    std::string partial;
    // The latest recording object that has "frames"; a run that leaves this empty counts as
    // failed.
    std::optional<JsonValue> report;
    // The first step that failed; later failures do not replace it, as they may merely follow from
    // it.
    std::optional<std::string> failed_step;

    void line(std::string_view raw) {
        if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
        // Logged before parsing, so that plain text and broken JSON, which the parser turns away
        // below, still reach the log.
        log.append(raw);
        log += '\n';
        qv::JsonParseResult parsed = qv::json_parse(raw);
        if (parsed.error || parsed.value.kind != JsonKind::Object) return;
        const JsonValue& reply = parsed.value;
        if (const JsonValue* rec = member_of_kind(&reply, "recording", JsonKind::Object)) {
            // A recording object without "frames" is passed over: it is not the closing report.
            // When several have it, the last one stays.
            if (qv::json_get(*rec, "frames")) report = *rec;
        }
        const JsonValue* ok = qv::json_get(reply, "ok");
        // Only a real false counts, not a missing "ok". A reply with step 3, action "click" and
        // error "no button" gives "step 3: click (no button)".
        if (ok && ok->kind == JsonKind::Bool && !ok->boolean && !failed_step) {
            const JsonValue* step = qv::json_get(reply, "step");
            failed_step = "step " + (step ? qv::json_write(*step) : std::string("null")) + ": " +
                          text_or(reply, "action", "") + " (" + text_or(reply, "error", "") + ")";
        }
    }
    // Chunks are cut anywhere, even within a line: after {"ok":tr nothing is read, and when ue}
    // and its newline arrive the joined line is handled once.
    void take(std::string_view chunk) {
        partial.append(chunk);
        std::size_t start = 0;
        for (std::size_t nl = partial.find('\n'); nl != std::string::npos; nl = partial.find('\n', start)) {
            line(std::string_view(partial).substr(start, nl - start));
            start = nl + 1;
        }
        // Erased once, after the loop: line() gets views into this buffer, and the offsets in
        // start would shift if it were cut sooner.
        partial.erase(0, start);
    }
};

// An error while looking counts as not there, so the answer is then an empty name.
std::string existing_file_name(const fs::path& folder, const std::string& name) {
    std::error_code ec;
    return fs::exists(folder / name, ec) ? name : std::string();
}

}  // namespace

// Each part is set off by a blank line, and blank chapters or a blank footer leave no heading or
// gap. The chapters are trimmed at their end alone, so the start of their first line stays as
// written.
std::string compose_description(std::string_view description, std::string_view chapters, bool chapters_ok,
                                std::string_view footer) {
    std::string out(qv::uni_trim_white_space(description));
    if (chapters_ok && !qv::uni_trim_white_space(chapters).empty()) {
        std::string_view c = chapters;
        while (!c.empty() && std::string_view(" \t\r\n\f\v").find(c.back()) != std::string_view::npos) c.remove_suffix(1);
        out += "\n\nChapters\n" + std::string(c);
    }
    if (!qv::uni_trim_white_space(footer).empty()) out += "\n\n" + std::string(qv::uni_trim_white_space(footer));
    return out;
}

// Compares whole path parts, not characters: /out/ab is not within /out/a, though the text begins
// the same. It does not look at the disk or resolve "..", so callers normalise both paths first
// and check links separately.
bool path_is_within(const fs::path& inner, const fs::path& outer) {
    auto o = outer.begin();
    auto i = inner.begin();
    for (; o != outer.end(); ++o, ++i) {
        if (o->empty()) continue;
        if (i == inner.end() || *i != *o) return false;
    }
    return true;
}

namespace {

// Where one lesson's files go: out/<slug>/<slug>.<ending>.
struct LessonFiles {
    std::string slug;
    fs::path folder;
    // The ending brings its own dot: for the slug intro, ".log.jsonl" gives intro.log.jsonl in the
    // lesson's folder.
    fs::path file(std::string_view ending) const { return folder / (slug + std::string(ending)); }
};

// The lesson's own script as written: a file (a list of steps or a whole
// script) or the lesson's "steps", and the folder its paths are relative to.
struct LessonSource {
    JsonValue script;
    fs::path folder;
};

std::variant<LessonSource, std::string> read_lesson_source(const JsonValue& lesson, const fs::path& course_folder,
                                                           const std::string& slug) {
    // A "script" file wins when the lesson has "steps" too. One that is not a string counts as
    // missing, and "steps" is tried next.
    if (const JsonValue* file = member_of_kind(&lesson, "script", JsonKind::String)) {
        fs::path path = resolve_script_path(course_folder, file->text);
        std::string text, error;
        if (!read_text_file(path, text, error)) return "lesson " + slug + ": could not read " + path_text(path) + ": " + error;
        qv::JsonParseResult parsed = qv::json_parse(text);
        if (parsed.error) return "lesson " + slug + ": " + path_text(path) + ": " + qv::json_error_text(*parsed.error);
        // Paths in a script file are relative to that file's folder, which need not be the
        // course's.
        LessonSource source{qv::json_object(), path.parent_path()};
        if (parsed.value.kind == JsonKind::Array) {
            qv::json_set(source.script, "steps", std::move(parsed.value));
        } else {
            // Any kind of value but a list passes here unchecked. A number or a text has no
            // "steps", so lesson_script_of turns it down.
            source.script = std::move(parsed.value);
        }
        return source;
    }
    if (const JsonValue* steps = member_of_kind(&lesson, "steps", JsonKind::Array)) {
        // These steps stand in the course itself, so their paths start from the course's folder.
        LessonSource source{qv::json_object(), course_folder};
        qv::json_set(source.script, "steps", *steps);
        return source;
    }
    return "lesson " + slug + ": give \"script\" (a file) or \"steps\" (a list)";
}

// The script the child runs: the source's settings over the course's
// defaults, a recording into the lesson's video. Its narration clips are
// kept in `cache`, inside the output folder, which the child is given as
// the course's own setting (not in the script, whose files stay in the
// lesson's folder).
std::variant<JsonValue, std::string> lesson_script_of(const LessonSource& source, const JsonValue& defaults,
                                                      const fs::path& course_folder, const fs::path& out_folder,
                                                      const std::string& slug, fs::path& cache) {
    const JsonValue& script = source.script;
    JsonValue lesson_script = qv::json_object();
    // The child's script is built from nothing: besides these four, only record, narration and
    // steps are carried over, so a new top-level setting must be added here to reach the child.
    for (const char* key : {"size", "theme", "renderer", "scale"}) {
        const JsonValue* own = script.kind == JsonKind::Object ? qv::json_get(script, key) : nullptr;
        const JsonValue* fallback = qv::json_get(defaults, key);
        if (own) qv::json_set(lesson_script, key, *own);
        else if (fallback) qv::json_set(lesson_script, key, *fallback);
    }
    JsonValue record = merge_objects(member_of_kind(&defaults, "record", JsonKind::Object),
                                     member_of_kind(&script, "record", JsonKind::Object));
    // Set after the merge, so a file name from the defaults or the script cannot win: the pictures
    // and the metadata look for the video under the slug.
    qv::json_set(record, "file", qv::json_string(slug + ".mp4"));
    qv::json_set(lesson_script, "record", std::move(record));
    // Both sides are resolved before they are merged, because each is relative to its own folder;
    // afterwards nothing would tell which side a path came from.
    JsonValue default_narration = resolve_narration_paths(qv::json_get(defaults, "narration"), course_folder);
    JsonValue own_narration = resolve_narration_paths(
        script.kind == JsonKind::Object ? qv::json_get(script, "narration") : nullptr, source.folder);
    JsonValue narration = merge_objects(&default_narration, &own_narration);
    if (const JsonValue* named = member_of_kind(&narration, "cache", JsonKind::String)) {
        // Clips are written there: a course names no folder outside its
        // output, nor one that a link inside it leads out of.
        fs::path wanted = fs::absolute(fs::path(named->text)).lexically_normal();
        // Two checks are needed. The first works on the text: with the output in /out, the name
        // /out/x/../../etc is normalised to /etc and refused. The second covers links, which the
        // text does not show. The wanted path is absolute, so the output folder must be absolute
        // too for the parts to match.
        if (!path_is_within(wanted, out_folder.lexically_normal()) ||
            check_stays_inside(out_folder, wanted, "\"" + named->text + "\"")) {
            return "lesson " + slug + ": the file \"" + named->text + "\" is outside the output folder " +
                   path_text(out_folder) + " (give a name inside it)";
        }
        cache = wanted;
    } else {
        // The slug is not part of this path, so the lessons of a course share one cache by
        // default.
        cache = out_folder / "tts-cache";
    }
    // The key is taken out because run_lesson_child passes the folder in the environment instead.
    std::erase_if(narration.members, [](const qv::JsonMember& m) { return m.key == "cache"; });
    qv::json_set(lesson_script, "narration", std::move(narration));
    // A script that is not an object is treated as one without steps, so the child is not started
    // for it.
    const JsonValue* steps = script.kind == JsonKind::Object ? qv::json_get(script, "steps") : nullptr;
    if (!steps) return "lesson " + slug + ": the script has no \"steps\"";
    qv::json_set(lesson_script, "steps", *steps);
    return lesson_script;
}

// What the child run of the lesson's script left: its closing report, the
// video's length and how long the run took.
struct LessonRun {
    JsonValue report;
    // The video's length as the child reports it, 0 when unknown.
    double seconds = 0;
    // Measured by the clock around the whole child run, its start and the writing of the log
    // included.
    double render_seconds = 0;
};

// Runs this program on the script file, its reply lines kept as the
// lesson's log; an error unless the script ran every step and reported.
std::variant<LessonRun, std::string> run_lesson_child(const fs::path& script_path, const LessonFiles& files,
                                                      const LessonRunOptions& options, const fs::path& cache) {
    const std::string self = qv::current_executable_path();
    if (self.empty()) return std::string("where is this program? the system does not say");

    const auto started = std::chrono::steady_clock::now();
    qv::ChildSpec spec;
    spec.program = self;
    // The output folder is the lesson's own and the script names the video by its slug, so the
    // files land where LessonFiles looks for them afterwards.
    spec.args = {"--script", path_text(script_path), "--out", path_text(files.folder)};
    if (options.headless) spec.args.push_back("--headless");
    // Passed on only when this run was given the permission; a lesson cannot grant it through its
    // script.
    if (options.allow_commands) spec.args.push_back("--allow-commands");
    spec.env = qv::environment_with("QARVEN_TTS_CACHE", path_text(cache));
    // The child gets no input, so it cannot sit waiting on this program's own.
    spec.in = qv::ChildStream::Null;
    spec.out = qv::ChildStream::Pipe;
    // Its errors are kept to say why a script ended early (a window that
    // cannot open writes no log at all), and passed on as they were.
    spec.err = qv::ChildStream::Pipe;
    auto child = qv::spawn_child(spec);
    if (qv::SpawnError* e = std::get_if<qv::SpawnError>(&child)) return "could not run the lesson's script: " + e->message;
    const fs::path log_path = files.file(".log.jsonl");
    ChildLog log;
    const double limit = lesson_time_limit();
    std::string err_text;
    // Output goes to the log chunk by chunk as it arrives, while the error text is gathered whole
    // for the message below.
    auto waited = qv::wait_child(std::get<qv::Child>(child), limit, [&](std::string_view chunk) { log.take(chunk); },
                                 &err_text);
    if (!err_text.empty()) std::fwrite(err_text.data(), 1, err_text.size(), stderr);
    // A child that was stopped may leave a last line without its newline, which could be the
    // failed step or the report.
    if (!log.partial.empty()) log.line(log.partial);
    // The log is written before the outcome is judged, since the errors below send the reader to
    // it.
    if (std::optional<std::string> e = write_file_whole(log_path, log.log)) return could_not_write_error(log_path, *e);
    if (qv::SpawnError* e = std::get_if<qv::SpawnError>(&waited)) return "the lesson's script: " + e->message;
    const qv::ChildDone& done = std::get<qv::ChildDone>(waited);
    const std::string& slug = files.slug;
    // The causes are tried from the most telling down: the time limit, then the failed step, then
    // the bare exit status. A failed step may well end the child with a non-zero code, and the
    // step says more.
    if (done.timed_out) {
        return "lesson " + slug + ": the script did not finish within " + std::to_string(static_cast<long long>(limit)) +
               " s; the log is " + path_text(log_path);
    }
    if (log.failed_step) return "lesson " + slug + ": " + *log.failed_step + "; the log is " + path_text(log_path);
    // A clean exit is not enough: code 0 without a closing report is an error too, as the length
    // and frame rate are read from it.
    if (done.exit.signalled || done.exit.code != 0 || !log.report) {
        std::string said = qv::last_error_line(err_text);
        return "lesson " + slug + ": the script did not finish (" + qv::exit_status_text(done.exit) + ")" +
               (said.empty() ? "" : ": " + said) + "; the log is " + path_text(log_path);
    }
    LessonRun run;
    run.render_seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    run.report = std::move(*log.report);
    const JsonValue* seconds_value = member_of_kind(&run.report, "seconds", JsonKind::Number);
    run.seconds = seconds_value ? qv::json_number_f64(*seconds_value).value_or(0) : 0;
    // The length goes on into clamping and the metadata, so an infinite one is turned into 0 here
    // as well.
    if (!std::isfinite(run.seconds)) run.seconds = 0;
    return run;
}

// The recording's frames per second, from its report (0 when missing).
std::uint32_t report_fps(const JsonValue& report) {
    const JsonValue* fps = member_of_kind(&report, "fps", JsonKind::Number);
    std::optional<double> value = fps ? qv::json_number_f64(*fps) : std::nullopt;
    // The range is checked before the cast, and a fraction is cut off: 29.97 gives 29, while 0.5
    // and 240 give 0.
    return value && *value >= 1 && *value <= 120 ? static_cast<std::uint32_t>(*value) : 0;
}

// The thumbnail (a frame of the video at the lesson's moment, 40 % in by
// default, with its title and kicker) and the contact sheet.
std::optional<std::string> draw_lesson_pictures(const JsonValue& lesson, const std::string& title, std::int64_t position,
                                                std::int64_t count, double seconds, std::uint32_t fps,
                                                const LessonFiles& files) {
    // Checked here again because a recording can end as a folder of frames without ffmpeg, but
    // pictures cannot be taken from that.
    std::optional<std::string> ffmpeg = ffmpeg_available();
    if (!ffmpeg) return std::string("ffmpeg is needed for a course (thumbnails, contact sheets)");
    const JsonValue* thumb = member_of_kind(&lesson, "thumbnail", JsonKind::Object);
    const JsonValue* at_value = member_of_kind(thumb, "at", JsonKind::Number);
    // For a 60 second video the default is 24 seconds. The thumbnail object may be null here,
    // which the lookup above allows.
    double at = at_value ? qv::json_number_f64(*at_value).value_or(0.4 * seconds) : 0.4 * seconds;
    // This comes before the clamp, which would let a NaN through.
    if (!std::isfinite(at)) at = 0;
    // Stays 0.1 seconds short of the end so that a frame is left to take: 60 seconds allow up to
    // 59.9. The inner max keeps the upper bound from going below 0 for very short videos, as clamp
    // requires.
    at = std::clamp(at, 0.0, std::max(seconds - 0.1, 0.0));
    // The default moment may fall on a title's fade or a gliding pointer:
    // the thumbnail shows the first still picture from there.
    if (!at_value) at = std::min(first_still_moment(*ffmpeg, files.file(".mp4"), at, fps), std::max(seconds - 0.1, 0.0));
    const std::string thumb_title = thumb ? text_or(*thumb, "title", title) : title;
    const std::string kicker = thumb ? text_or(*thumb, "kicker", "") : "";
    // A kicker given as a string is used as it is, even an empty one, which leaves the line blank.
    // Only a missing one becomes "Lesson 2 of 8".
    const std::string kicker_text =
        thumb && member_of_kind(thumb, "kicker", JsonKind::String)
            ? kicker
            : "Lesson " + std::to_string(position) + " of " + std::to_string(count);
    const fs::path video = files.file(".mp4");
    if (std::optional<std::string> e =
            draw_thumbnail(*ffmpeg, video, at, thumb_title, kicker_text, files.folder, files.file(".thumbnail.png"))) {
        return e;
    }
    return draw_contact_sheet(*ffmpeg, video, seconds, files.folder, files.file(".contact.png"));
}

// The run's chapters suit YouTube's rules.
bool chapters_youtube_ok(const JsonValue& report) {
    // A report without chapters gives false: the null runs through both lookups.
    const JsonValue* chapters = member_of_kind(&report, "chapters", JsonKind::Object);
    const JsonValue* youtube = member_of_kind(chapters, "youtube_ok", JsonKind::Bool);
    return youtube && youtube->boolean;
}

// The upload metadata of the lesson: texts, tags, files, chapters, the
// child's narration, audio and video reports.
JsonValue lesson_metadata(const JsonValue& course, const JsonValue& lesson, const std::string& title,
                          std::int64_t position, std::int64_t count, const LessonRun& run, const LessonFiles& files) {
    const JsonValue& report = run.report;
    // A chapters file that cannot be read does not stop the lesson, so its error text is dropped.
    std::string chapters_text, ignored;
    (void)read_text_file(files.file(".chapters.txt"), chapters_text, ignored);
    const JsonValue* chapters = member_of_kind(&report, "chapters", JsonKind::Object);
    const bool youtube_ok = chapters_youtube_ok(report);
    const std::string description = text_or(lesson, "description", "");
    std::error_code ec;
    std::uintmax_t thumb_bytes = fs::file_size(files.file(".thumbnail.png"), ec);
    // On an error file_size returns the largest possible number, which must not reach the metadata
    // as a size.
    if (ec) thumb_bytes = 0;

    JsonValue meta = qv::json_object();
    qv::json_set(meta, "course", qv::json_string(text_or(course, "course", "")));
    qv::json_set(meta, "lesson", qv::json_from_i64(position));
    qv::json_set(meta, "of", qv::json_from_i64(count));
    qv::json_set(meta, "id", qv::json_string(files.slug));
    qv::json_set(meta, "title", qv::json_string(title));
    // The chapters enter the description only when the report says they suit YouTube; they are
    // listed under "chapters" either way.
    qv::json_set(meta, "description",
                 qv::json_string(compose_description(description, chapters_text, youtube_ok, text_or(course, "footer", ""))));
    qv::json_set(meta, "summary", qv::json_string(description));
    const JsonValue* tags = qv::json_get(lesson, "tags");
    // The lesson's tags replace the course's and are not joined to them, so an empty list in the
    // lesson means no tags.
    if (!tags) tags = qv::json_get(course, "tags");
    qv::json_set(meta, "tags", copy_or(tags, qv::json_array()));
    qv::json_set(meta, "language", qv::json_string(text_or(course, "language", "en")));
    qv::json_set(meta, "category_id", qv::json_string(text_or(course, "category_id", "27")));
    qv::json_set(meta, "privacy", qv::json_string("private"));
    qv::json_set(meta, "made_for_kids", qv::json_bool(false));
    qv::json_set(meta, "duration_seconds", qv::json_from_f64(run.seconds));
    JsonValue file_names = qv::json_object();
    const std::pair<const char*, const char*> names[] = {
        {"video", ".mp4"},           {"subtitles_srt", ".srt"},       {"subtitles_vtt", ".vtt"},
        {"chapters", ".chapters.txt"}, {"narration_script", ".narration.txt"}, {"thumbnail", ".thumbnail.png"},
        {"contact_sheet", ".contact.png"}, {"script", ".script.json"},   {"log", ".log.jsonl"}};
    for (const auto& [key, ending] : names) {
        // Bare names without a folder, and null for a file the run did not leave, so each key is
        // present in every lesson's metadata.
        std::string name = existing_file_name(files.folder, files.slug + ending);
        qv::json_set(file_names, key, name.empty() ? qv::json_null() : qv::json_string(name));
    }
    qv::json_set(meta, "files", std::move(file_names));
    qv::json_set(meta, "thumbnail_bytes", qv::json_from_i64(static_cast<std::int64_t>(thumb_bytes)));
    qv::json_set(meta, "chapters", copy_or(chapters ? qv::json_get(*chapters, "list") : nullptr, qv::json_array()));
    qv::json_set(meta, "chapters_youtube_ok", qv::json_bool(youtube_ok));
    qv::json_set(meta, "chapter_problems",
                 copy_or(chapters ? qv::json_get(*chapters, "problems") : nullptr, qv::json_array()));
    // A part the child did not report is null here, unlike the chapter lists above, which become
    // empty lists.
    qv::json_set(meta, "narration", copy_or(qv::json_get(report, "narration"), qv::json_null()));
    qv::json_set(meta, "audio", copy_or(qv::json_get(report, "audio"), qv::json_null()));
    JsonValue video_info = qv::json_object();
    for (const char* key : {"width", "height", "fps", "frames", "digest"}) {
        qv::json_set(video_info, key, copy_or(qv::json_get(report, key), qv::json_null()));
    }
    qv::json_set(meta, "video", std::move(video_info));
    qv::json_set(meta, "render_seconds", rounded_number(run.render_seconds, 1));
    qv::json_set(meta, "made_with", qv::json_string(app_title() + " " + std::string(kAppVersion)));
    return meta;
}

// The lesson's line in course.json.
JsonValue lesson_result(const std::string& title, const LessonRun& run, const LessonFiles& files) {
    const JsonValue& report = run.report;
    const JsonValue* narration_report = member_of_kind(&report, "narration", JsonKind::Object);
    const JsonValue* audio = member_of_kind(&report, "audio", JsonKind::Object);
    const std::string& slug = files.slug;
    JsonValue result = qv::json_object();
    qv::json_set(result, "id", qv::json_string(slug));
    qv::json_set(result, "title", qv::json_string(title));
    qv::json_set(result, "seconds", qv::json_from_f64(run.seconds));
    // Relative to the course's output folder: the slug intro gives intro/intro.metadata.json.
    qv::json_set(result, "metadata", qv::json_string(slug + "/" + slug + ".metadata.json"));
    qv::json_set(result, "chapters_youtube_ok", qv::json_bool(chapters_youtube_ok(report)));
    // Null when the run has no narration report, which keeps it apart from a count or answer the
    // child did give.
    qv::json_set(result, "spoken", copy_or(narration_report ? qv::json_get(*narration_report, "spoken") : nullptr, qv::json_null()));
    qv::json_set(result, "loudness_lufs", copy_or(audio ? qv::json_get(*audio, "loudness_lufs") : nullptr, qv::json_null()));
    qv::json_set(result, "digest", copy_or(qv::json_get(report, "digest"), qv::json_null()));
    qv::json_set(result, "render_seconds", rounded_number(run.render_seconds, 1));
    return result;
}

}  // namespace

// Goes from source to script, child run, pictures and metadata, each step using files the one
// before left. The first error ends the lesson and is returned as text; nothing here removes what
// was already written.
std::variant<JsonValue, std::string> run_lesson(const JsonValue& course, const JsonValue& lesson, std::int64_t position,
                                                std::int64_t count, const fs::path& course_folder,
                                                const fs::path& out_folder, const LessonRunOptions& options) {
    const JsonValue* id = member_of_kind(&lesson, "id", JsonKind::String);
    if (!id) return std::string("a lesson has no \"id\"");
    // File and folder names use the slug, not the id as written.
    const std::string slug = lesson_slug(id->text);
    const LessonFiles files{slug, out_folder / slug};
    const JsonValue defaults = copy_or(member_of_kind(&course, "defaults", JsonKind::Object), qv::json_object());

    // The source is read and the script built before the folder is made, so a lesson with faulty
    // input leaves no folder behind.
    auto source = read_lesson_source(lesson, course_folder, files.slug);
    if (std::string* e = std::get_if<std::string>(&source)) return std::move(*e);
    // Filled in by lesson_script_of and handed to the child run, so it has no value until that
    // call succeeds.
    fs::path cache;
    auto script =
        lesson_script_of(std::get<LessonSource>(source), defaults, course_folder, out_folder, files.slug, cache);
    if (std::string* e = std::get_if<std::string>(&script)) return std::move(*e);

    // The lesson's folder, a link planted at its name included, stays inside
    // the course's output.
    const std::string quoted = "\"" + path_text(files.folder) + "\"";
    // Must come before create_directories, which would follow a link and make folders at its far
    // end.
    if (std::optional<std::string> e = check_stays_inside(out_folder, files.folder, quoted)) return "lesson " + slug + ": " + *e;
    std::error_code ec;
    fs::create_directories(files.folder, ec);
    if (ec) return "could not make " + path_text(files.folder) + ": " + ec.message();
    const fs::path script_path = files.file(".script.json");
    // The child reads its script from this file, so it has to be written before the run starts.
    if (std::optional<std::string> e = write_file_whole(script_path, qv::json_write_pretty(std::get<JsonValue>(script)) + "\n")) {
        return could_not_write_error(script_path, *e);
    }

    auto ran = run_lesson_child(script_path, files, options, cache);
    if (std::string* e = std::get_if<std::string>(&ran)) return std::move(*e);
    const LessonRun& run = std::get<LessonRun>(ran);

    const std::string title = text_or(lesson, "title", files.slug);
    // Drawn before the metadata is put together, because that records the thumbnail's size and
    // which files exist.
    if (std::optional<std::string> e = draw_lesson_pictures(lesson, title, position, count, run.seconds, report_fps(run.report), files)) return *e;

    const JsonValue meta = lesson_metadata(course, lesson, title, position, count, run, files);
    const fs::path meta_path = files.file(".metadata.json");
    if (std::optional<std::string> e = write_file_whole(meta_path, qv::json_write_pretty(meta) + "\n")) {
        return could_not_write_error(meta_path, *e);
    }
    return lesson_result(title, run, files);
}

}  // namespace desk
