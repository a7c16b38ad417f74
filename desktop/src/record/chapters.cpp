// The chapter list with its rules, the narration script, and the writing of
// every text file beside a finished video.
#include <cmath>
#include <cstdio>

#include "desktop/src/app/output_files.hpp"
#include "desktop/src/record/spoken_form.hpp"
#include "desktop/src/record/subtitles.hpp"

namespace desk {

namespace {

// An fps of 0 counts as 1, so the division is always defined; frame 450 at 30 gives 15.
double seconds_of(std::uint64_t frame, std::uint32_t fps) {
    return static_cast<double>(frame) / static_cast<double>(std::max<std::uint32_t>(fps, 1));
}

// Rounds down, with negatives as 0. Values from 1.8e19 saturate, because a cast beyond the 64-bit
// range would be undefined.
std::uint64_t whole_seconds(double t) {
    double s = std::floor(std::max(t, 0.0));
    return s >= 1.8e19 ? UINT64_MAX : static_cast<std::uint64_t>(s);
}

}  // namespace

// Seconds are cut, not rounded, and hours appear only from 3600 on: 59.9 gives 0:59 and 3725 gives
// 1:02:05.
std::string chapter_time_text(double seconds) {
    std::uint64_t s = whole_seconds(seconds);
    char buf[64];
    if (s < 3600) {
        std::snprintf(buf, sizeof buf, "%llu:%02llu", static_cast<unsigned long long>(s / 60),
                      static_cast<unsigned long long>(s % 60));
    } else {
        std::snprintf(buf, sizeof buf, "%llu:%02llu:%02llu", static_cast<unsigned long long>(s / 3600),
                      static_cast<unsigned long long>(s / 60 % 60), static_cast<unsigned long long>(s % 60));
    }
    return buf;
}

// Only collects messages; the caller writes the chapters whatever they say. Times are compared in
// whole seconds, as the file prints them, so a first mark at 0.9 s still counts as 0:00.
std::vector<std::string> chapter_problems(const std::vector<ChapterMark>& marks, std::uint32_t fps,
                                          std::uint64_t frame_count) {
    std::vector<std::string> problems;
    if (marks.empty()) return problems;
    double first = seconds_of(marks.front().frame, fps);
    if (whole_seconds(first) > 0) {
        problems.push_back("the first chapter starts at " + chapter_time_text(first) + ", not 0:00");
    }
    if (marks.size() < 3) {
        problems.push_back(std::to_string(marks.size()) + " chapters; YouTube shows chapters from three");
    }
    for (std::size_t i = 0; i < marks.size(); ++i) {
        // The last chapter ends with the video.
        double next = i + 1 < marks.size() ? seconds_of(marks[i + 1].frame, fps) : seconds_of(frame_count, fps);
        double here = seconds_of(marks[i].frame, fps);
        // Marks at 0.9 s and 10.1 s pass, being printed as 0:00 and 0:10. Subtracting as doubles
        // lets a mark lying before its predecessor come out negative and be reported, where
        // unsigned numbers would wrap to a huge length.
        if (static_cast<double>(whole_seconds(next)) - static_cast<double>(whole_seconds(here)) < 10) {
            problems.push_back("\"" + marks[i].title + "\" is shorter than 10 s");
        }
    }
    return problems;
}

// One line per text with its start and end, plus an indented second line only where the
// pronunciations change what is said.
std::string narration_script_text(const Recorder& r) {
    std::string out;
    for (const TimedText& t : r.narration_texts) {
        std::string spoken = apply_pronunciations(r.narration.pronunciations, t.text);
        out += "[" + chapter_time_text(seconds_of(t.start_frame, r.fps)) + " - " +
               chapter_time_text(seconds_of(t.end_frame, r.fps)) + "] " + t.text + "\n";
        if (spoken != t.text) out += "    spoken: " + spoken + "\n";
    }
    return out;
}

// Writes subtitles, then chapters, then the narration script, each only when there is something
// for it, and adds a report entry once that group's files are written. The first failure returns
// at once, so earlier files stay on disk and the entries made so far stay in the report.
std::optional<std::string> write_subtitles_and_chapters(const Recorder& r, const std::filesystem::path& video,
                                                        qv::JsonValue& report) {
    auto write = [](const std::filesystem::path& path, const std::string& text) -> std::optional<std::string> {
        if (std::optional<std::string> e = write_file_whole(path, text)) return "could not write " + path_text(path) + ": " + *e;
        return std::nullopt;
    };
    const bool from_narration = !r.narration_texts.empty();
    std::vector<SubtitleCue> cues;
    // The two sources are never mixed: a single narration text is enough to leave the captions
    // out, even if it is empty and no subtitles result.
    for (const TimedText& t : from_narration ? r.narration_texts : r.captions) {
        // Skipped texts make the cue count smaller than the number of texts.
        if (t.text.empty()) continue;
        cues.push_back({t.text, seconds_of(t.start_frame, r.fps), seconds_of(t.end_frame, r.fps)});
    }
    if (!cues.empty()) {
        std::filesystem::path srt = sibling_file_path(video, "srt"), vtt = sibling_file_path(video, "vtt");
        if (std::optional<std::string> e = write(srt, srt_text(cues))) return e;
        if (std::optional<std::string> e = write(vtt, vtt_text(cues))) return e;
        qv::JsonValue subtitles = qv::json_object();
        qv::json_set(subtitles, "srt", qv::json_string(path_text(srt)));
        qv::json_set(subtitles, "vtt", qv::json_string(path_text(vtt)));
        qv::json_set(subtitles, "cues", qv::json_from_i64(static_cast<std::int64_t>(cues.size())));
        qv::json_set(subtitles, "from", qv::json_string(from_narration ? "narration" : "captions"));
        qv::json_set(report, "subtitles", std::move(subtitles));
    }
    if (!r.chapter_marks.empty()) {
        std::filesystem::path file = sibling_file_path(video, "chapters.txt");
        std::string text;
        qv::JsonValue list = qv::json_array();
        for (const ChapterMark& m : r.chapter_marks) {
            double t = seconds_of(m.frame, r.fps);
            // add_chapter_mark has already removed line breaks from the titles it stores, which
            // keeps each of them on one line here.
            text += chapter_time_text(t) + " " + m.title + "\n";
            qv::JsonValue entry = qv::json_object();
            qv::json_set(entry, "seconds", rounded_number(t, 3));
            qv::json_set(entry, "time", qv::json_string(chapter_time_text(t)));
            qv::json_set(entry, "title", qv::json_string(m.title));
            qv::json_push(list, std::move(entry));
        }
        std::vector<std::string> problems = chapter_problems(r.chapter_marks, r.fps, r.frame_count);
        if (std::optional<std::string> e = write(file, text)) return e;
        qv::JsonValue chapters = qv::json_object();
        qv::json_set(chapters, "file", qv::json_string(path_text(file)));
        qv::json_set(chapters, "list", std::move(list));
        // Problems only show up in the report; the file has been written by now.
        qv::json_set(chapters, "youtube_ok", qv::json_bool(problems.empty()));
        qv::JsonValue problem_list = qv::json_array();
        for (std::string& p : problems) qv::json_push(problem_list, qv::json_string(std::move(p)));
        qv::json_set(chapters, "problems", std::move(problem_list));
        qv::json_set(report, "chapters", std::move(chapters));
    }
    if (!r.narration_texts.empty()) {
        std::filesystem::path file = sibling_file_path(video, "narration.txt");
        if (std::optional<std::string> e = write(file, narration_script_text(r))) return e;
        qv::JsonValue narration = qv::json_object();
        qv::json_set(narration, "texts", qv::json_from_i64(static_cast<std::int64_t>(r.narration_texts.size())));
        qv::json_set(narration, "script", qv::json_string(path_text(file)));
        // Counts the clips, not the texts; without clips the voice entry below is null.
        qv::json_set(narration, "spoken", qv::json_from_i64(static_cast<std::int64_t>(r.clips.size())));
        qv::json_set(narration, "voice", r.clips.empty() ? qv::json_null() : qv::json_string(r.narration.voice_name));
        if (r.unspoken_count != 0) {
            // The recorder's own reason comes first; the general one stands in when none was set.
            std::string reason = r.narration.unspoken_reason.value_or(no_speech_program_reason());
            qv::json_set(narration, "note",
                         qv::json_string(reason + ": " + std::to_string(r.unspoken_count) + " of " +
                                         std::to_string(r.narration_texts.size()) +
                                         " texts were not spoken (their time is estimated from the words); the "
                                         "subtitles and the narration script are written"));
        }
        qv::json_set(report, "narration", std::move(narration));
    }
    return std::nullopt;
}

}  // namespace desk
