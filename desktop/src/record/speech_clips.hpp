// Speech clips: one narrate step spoken through the text-to-speech command,
// cached by command and spoken text, read back from its WAV file and placed
// on the recording's timeline. Without a command the step is timed from its
// words and the video stays silent there.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "desktop/src/record/recorder.hpp"

namespace desk {

// The text-to-speech program gets this long for one clip.
inline constexpr double kSpeechSeconds = 120.0;

// The largest clip read: more than ten minutes of speech at 48 kHz stereo.
inline constexpr std::size_t kMaxClipBytes = std::size_t{128} << 20;

struct WavClip {
    std::vector<std::int16_t> samples;  // mono
    std::uint32_t sample_rate = 0;
};

// 16-bit PCM only, at 8000 to 192000 samples a second.
std::variant<WavClip, std::string> read_wav_clip(const std::filesystem::path& path);
std::variant<WavClip, std::string> parse_wav_clip(std::string_view bytes, const std::string& path_shown);
std::vector<std::int16_t> downmix_to_mono(std::string_view data, std::uint16_t channels);
// Quiet lead-in and tail cut, keeping a 50 ms margin.
void trim_quiet(WavClip& clip);
// The 16 hexadecimal digits that name a clip in the cache.
std::string clip_cache_name(const std::vector<std::string>& command, std::string_view spoken);

struct SpeechSession {
    const NarrationSettings* settings = nullptr;
    Recorder* recorder = nullptr;  // none: nothing is being recorded
    bool* silent_note_shown = nullptr;
};

// One narrate step; the step's report {"seconds", "spoken"[, "note"]}.
std::variant<qv::JsonValue, std::string> synthesize_clip(SpeechSession session, std::string_view text,
                                                          const std::optional<std::string>& caption, bool block);

}  // namespace desk
