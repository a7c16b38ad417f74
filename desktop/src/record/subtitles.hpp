// The files beside a finished video: subtitles (.srt and .vtt) cut to a
// readable length, the chapter list checked against YouTube's chapter rules,
// and the narration script with the spoken forms.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "desktop/src/record/recorder.hpp"

namespace desk {

struct SubtitleCue {
    std::string text;
    double start = 0, end = 0;  // seconds
};

// Each cue cut into pieces of at most 84 characters with its time shared by
// character count.
std::vector<SubtitleCue> split_cues(const std::vector<SubtitleCue>& cues);
// Pieces closed after a mark followed by white space or the end.
std::vector<std::string> split_after_marks(std::string_view text, std::u32string_view marks);
// Over 42 characters: two lines, broken at the space nearest the middle.
std::string wrap_cue_text(std::string_view text);
// '00:01:05,250' with ',' and '00:01:05.250' with '.'.
std::string subtitle_stamp(double seconds, char separator);
std::string srt_text(const std::vector<SubtitleCue>& cues);
std::string vtt_text(const std::vector<SubtitleCue>& cues);

// '0:05', '12:30', '1:02:03'.
std::string chapter_time_text(double seconds);
std::vector<std::string> chapter_problems(const std::vector<ChapterMark>& marks, std::uint32_t fps,
                                          std::uint64_t frame_count);
std::string narration_script_text(const Recorder& recorder);

// Writes the files and adds "subtitles", "chapters" and "narration" to the
// report; each file whole under a temporary name. The first failure ends it.
std::optional<std::string> write_subtitles_and_chapters(const Recorder& recorder, const std::filesystem::path& video,
                                                        qv::JsonValue& report);

}  // namespace desk
