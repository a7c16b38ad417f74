/*
 * Turns one narration text into a clip and a place on the recorder's timeline. synthesize_clip
 * drives the rest: it names the clip by a hash of command and spoken text, makes or checks the
 * cache folder, then reads the cached WAV or runs the command to make one. The clip is trimmed,
 * its length sets the step's frames, and its samples move into the recorder. Errors travel back as
 * text, in a variant or an optional where nullopt means success. The frame counters in the
 * recorder are the shared state, so owed frames must be composed before a new clip is placed.
 */
#include "desktop/src/record/speech_clips.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>

#include "desktop/src/app/file_read.hpp"
#include "desktop/src/app/output_files.hpp"
#include "desktop/src/record/cards.hpp"
#include "desktop/src/record/compose.hpp"
#include "desktop/src/record/spoken_form.hpp"
#include "qv-engine/src/platform/process.hpp"
#include "qv-engine/src/text/unicode.hpp"

namespace desk {

namespace fs = std::filesystem;

namespace {

// Reads little-endian, as WAV stores its numbers. The caller must make sure that four bytes exist
// at `at`, since the index is not checked. Each byte goes through uint8_t first, or a char of 0x80
// and above could be sign-extended and spoil the higher bytes.
std::uint32_t u32_at(std::string_view b, std::size_t at) {
    return std::uint32_t(std::uint8_t(b[at])) | std::uint32_t(std::uint8_t(b[at + 1])) << 8 |
           std::uint32_t(std::uint8_t(b[at + 2])) << 16 | std::uint32_t(std::uint8_t(b[at + 3])) << 24;
}
std::uint16_t u16_at(std::string_view b, std::size_t at) {
    return static_cast<std::uint16_t>(std::uint8_t(b[at]) | std::uint8_t(b[at + 1]) << 8);
}

std::string os_error(int err) { return std::string(std::strerror(err)) + " (os error " + std::to_string(err) + ")"; }

// The cache folder is made for this user alone: nobody else may plant or
// swap a clip in it.
std::optional<std::string> make_cache_folder(const fs::path& folder, const std::optional<fs::path>& inside) {
    // Quoted for the containment check's message only; the other messages use the plain path.
    const std::string quoted = "\"" + path_text(folder) + "\"";
    if (inside) {
        if (std::optional<std::string> e = check_stays_inside(*inside, folder, quoted)) return "the cache " + *e;
    }
    std::error_code ec;
    // An error here is dropped on purpose of the next step: if the parent is still not there,
    // mkdir fails and reports it.
    if (folder.has_parent_path()) fs::create_directories(folder.parent_path(), ec);
    // Only the last folder gets mode 0700. One that exists already is accepted here and judged by
    // the lstat below.
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        return "could not make " + path_text(folder) + ": " + os_error(errno);
    }
    struct stat st {};
    // lstat does not follow a link, so a symbolic link at this path fails the folder test even
    // when it points to a good folder.
    if (::lstat(folder.c_str(), &st) != 0) return "could not make " + path_text(folder) + ": " + os_error(errno);
    // 022 is the write bits of group and others: mode 0755 passes, 0775 is refused.
    if (!S_ISDIR(st.st_mode) || st.st_uid != ::getuid() || (st.st_mode & 022) != 0) {
        return "could not make " + path_text(folder) +
               ": it is not a folder of this user's alone (remove it, or name another \"cache\")";
    }
    return std::nullopt;
}

fs::path default_cache_folder() {
    const char* tmp = std::getenv("TMPDIR");
    // An empty TMPDIR counts as unset. The user id in the folder name keeps users who share /tmp
    // apart.
    fs::path base = tmp && *tmp ? fs::path(tmp) : fs::path("/tmp");
    return base / ("qarven-tts-cache-" + std::to_string(::getuid()));
}

// Counts the steps from white space into a word, so runs of spaces and spaces at either end add
// nothing: "  one  two " gives 2.
std::size_t word_count(std::string_view text) {
    std::size_t words = 0;
    bool in_word = false;
    for (std::size_t pos = 0; pos < text.size();) {
        bool white = qv::uni_is_white_space(qv::utf8_next(text, pos));
        if (!white && !in_word) ++words;
        in_word = !white;
    }
    return words;
}

std::uint64_t frames_for(double seconds, std::uint32_t fps) { return frames_of(std::max(seconds, 0.0), fps); }

// Runs the command into a fresh temporary file of the cache folder, checks
// the clip and renames it to its cache name.
std::variant<WavClip, std::string> speak_into_cache(const std::vector<std::string>& command, const std::string& spoken,
                                                    const fs::path& folder, const std::string& name) {
    std::string temp = (folder / (name + ".part-XXXXXX.wav")).string();
    // The 4 is the length of ".wav", which mkstemps must leave alone while it fills in the X's.
    // The file lies in the cache folder so that the later rename stays on one file system and
    // replaces the name in one step.
    int fd = ::mkstemps(temp.data(), 4);
    if (fd < 0) return "could not make " + path_text(folder) + ": " + os_error(errno);
    ::close(fd);
    std::vector<std::string> args;
    // Starts at 1 because command[0] is the program itself.
    for (std::size_t i = 1; i < command.size(); ++i) {
        std::string arg = command[i];
        // The search goes on after the inserted path, so a path that itself contains "{wav}" is
        // not replaced again without end.
        for (std::size_t at = arg.find("{wav}"); at != std::string::npos; at = arg.find("{wav}", at + temp.size())) {
            arg.replace(at, 5, temp);
        }
        args.push_back(std::move(arg));
    }
    // The program gets the environment it needs and nothing else.
    auto run = qv::run_captured(command[0], args, spoken + "\n", kSpeechSeconds, qv::minimal_environment());
    // Every failure after the temporary file exists must leave through here, or the file stays
    // behind in the cache.
    auto fail = [&](std::string text) -> std::variant<WavClip, std::string> {
        ::unlink(temp.c_str());
        return text;
    };
    if (qv::SpawnError* e = std::get_if<qv::SpawnError>(&run)) {
        return fail("could not start the text-to-speech program " + command[0] + ": " + e->message);
    }
    const qv::CapturedRun& done = std::get<qv::CapturedRun>(run);
    std::error_code ec;
    // The `!ec` is needed: on an error file_size returns the largest value, which is also above 0.
    // An empty file means no sound, since mkstemps already made it with 0 bytes.
    bool written = fs::file_size(temp, ec) > 0 && !ec;
    // The program's last line of error output, or what is known without it.
    std::string said = qv::last_error_line(done.err_text);
    if (said.empty()) said = written ? "it printed no message" : "it printed no message and wrote no sound";
    const std::string program = "the text-to-speech program " + command[0];
    // Tested before the exit status, so that a run out of time is reported as such.
    if (done.done.timed_out) {
        return fail(program + " failed (it did not finish within " + std::to_string(int(kSpeechSeconds)) +
                    " s): " + said);
    }
    if (done.done.exit.signalled || done.done.exit.code != 0 || !written) {
        return fail(program + " failed (" + qv::exit_status_text(done.done.exit) + "): " + said);
    }
    fs::path final_path = folder / (name + ".wav");
    // Only a clip that reads back is kept under its name.
    auto clip = read_wav_clip(temp);
    if (std::string* e = std::get_if<std::string>(&clip)) return fail(*e);
    if (::rename(temp.c_str(), final_path.c_str()) != 0) {
        return fail("could not keep " + path_text(final_path) + ": " + os_error(errno));
    }
    return clip;
}

}  // namespace

// Averages the channels of each sample frame. The sum cannot overflow: 65535 channels of -32768
// still fit in 32 bits. Division drops the fraction toward zero, so 100 and -103 give -1. Bytes
// after the last whole frame are ignored, and 0 channels give an empty result.
std::vector<std::int16_t> downmix_to_mono(std::string_view data, std::uint16_t channels) {
    std::vector<std::int16_t> out;
    if (channels == 0) return out;
    const std::size_t frame = 2u * channels;
    out.reserve(data.size() / frame);
    for (std::size_t at = 0; at + frame <= data.size(); at += frame) {
        std::int32_t sum = 0;
        for (std::uint16_t c = 0; c < channels; ++c) sum += static_cast<std::int16_t>(u16_at(data, at + 2u * c));
        out.push_back(static_cast<std::int16_t>(sum / static_cast<std::int32_t>(channels)));
    }
    return out;
}

std::variant<WavClip, std::string> parse_wav_clip(std::string_view b, const std::string& shown) {
    if (b.size() < 12 || b.substr(0, 4) != "RIFF" || b.substr(8, 4) != "WAVE") return shown + ": not a WAV file";
    if (b.size() < 20) return shown + ": no fmt chunk";
    std::optional<std::string_view> data;
    std::optional<std::size_t> fmt;
    // Walks the chunks, each with a 4-byte id and a 4-byte size before its body. If an id comes
    // twice, the later chunk wins.
    for (std::size_t at = 12; at + 8 <= b.size();) {
        std::string_view id = b.substr(at, 4);
        std::uint64_t size = u32_at(b, at + 4);
        std::size_t body = at + 8;
        if (id == "data") {
            // A size that runs past the end of the file is cut to the bytes that are there, so a
            // data chunk with an overlong size still gives its sound.
            data = b.substr(body, static_cast<std::size_t>(std::min<std::uint64_t>(size, b.size() - body)));
        } else if (id == "fmt ") {
            // The 8-byte chunk header and 16 bytes of body must be present, which keeps the
            // fixed-offset reads of the format fields below inside the buffer.
            if (at + 24 > b.size()) return shown + ": bad fmt";
            fmt = body;
        }
        // Chunks are padded to an even length: a body at 20 with size 5 puts the next chunk at 26.
        // The sum is kept in 64 bits so that a huge size cannot wrap around and send the walk
        // backwards.
        std::uint64_t next = body + size + (size & 1);
        if (next > b.size()) break;
        at = static_cast<std::size_t>(next);
    }
    if (!fmt) return shown + ": no fmt chunk";
    if (!data) return shown + ": no data chunk";
    const std::uint16_t format = u16_at(b, *fmt), channels = u16_at(b, *fmt + 2);
    const std::uint32_t rate = u32_at(b, *fmt + 4);
    const std::uint16_t bits = *fmt + 16 <= b.size() ? u16_at(b, *fmt + 14) : 0;
    if ((format != 1 && format != 0xFFFE) || channels == 0 || bits != 16) {
        return shown + ": only 16-bit PCM is read (format " + std::to_string(format) + ", " + std::to_string(bits) +
               " bits)";
    }
    // A rate of 0 would stretch a short clip over hours of video.
    if (rate < 8000 || rate > 192000) return shown + ": sample rate " + std::to_string(rate) + " cannot be used";
    return WavClip{downmix_to_mono(*data, channels), rate};
}

std::variant<WavClip, std::string> read_wav_clip(const fs::path& path) {
    std::string bytes, error;
    if (!read_capped_file(path, kMaxClipBytes, bytes, error)) return "could not read " + path_text(path) + ": " + error;
    return parse_wav_clip(bytes, path_text(path));
}

// Keeps everything from the first to the last sample louder than 180, plus the margin, so pauses
// inside the speech stay. At 24000 Hz the margin is 1200 samples: loud from 3000 to 40000 of 48000
// keeps 1800 to 41200.
void trim_quiet(WavClip& clip) {
    const std::vector<std::int16_t>& s = clip.samples;
    std::size_t first = s.size(), last = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        // Widened to int because the absolute value of -32768 does not fit in 16 bits.
        if (std::abs(int(s[i])) > 180) {
            if (first == s.size()) first = i;
            last = i;
        }
    }
    // No loud sample at all: the clip is left whole, not emptied.
    if (first == s.size()) return;
    const std::size_t margin = clip.sample_rate / 20;
    std::size_t from = first > margin ? first - margin : 0;
    std::size_t to = std::min(last + margin, s.size() - 1);
    clip.samples = std::vector<std::int16_t>(s.begin() + static_cast<std::ptrdiff_t>(from),
                                             s.begin() + static_cast<std::ptrdiff_t>(to) + 1);
}

std::string clip_cache_name(const std::vector<std::string>& command, std::string_view spoken) {
    std::string key;
    for (std::size_t i = 0; i < command.size(); ++i) {
        // The separator keeps word borders in the key, so the commands "a" "bc" and "ab" "c" get
        // different names.
        if (i) key += '\x01';
        key += command[i];
    }
    key += '\x01';
    key += spoken;
    std::uint64_t h = kDigestStart;
    // 64-bit FNV-1a. A change to the key or the hash gives every clip a new name, so clips cached
    // before are no longer found.
    for (unsigned char c : key) h = (h ^ c) * kFnvPrime;
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(h));
    return hex;
}

std::variant<qv::JsonValue, std::string> synthesize_clip(SpeechSession session, std::string_view text,
                                                          const std::optional<std::string>& caption, bool block) {
    const NarrationSettings& settings = *session.settings;
    std::optional<WavClip> clip;
    if (settings.command_refused) return *settings.command_refused;
    // An empty command list counts as no command; speak_into_cache reads command[0] and needs at
    // least one word.
    if (settings.command && !settings.command->empty()) {
        // Pronunciations alter only what is spoken and the cache name; the subtitles below use the
        // original text.
        std::string spoken = apply_pronunciations(settings.pronunciations, text);
        std::string name = clip_cache_name(*settings.command, spoken);
        fs::path folder = settings.cache ? *settings.cache : default_cache_folder();
        if (std::optional<std::string> e = make_cache_folder(folder, settings.cache_inside)) return *e;
        fs::path cached = folder / (name + ".wav");
        std::error_code ec;
        std::variant<WavClip, std::string> made = std::string();
        if (fs::exists(cached, ec)) {
            made = read_wav_clip(cached);
        } else {
            made = speak_into_cache(*settings.command, spoken, folder, name);
        }
        if (std::string* e = std::get_if<std::string>(&made)) return *e;
        clip = std::get<WavClip>(std::move(made));
        // Trimmed on each use, after the cache: the cached file keeps the program's full output.
        trim_quiet(*clip);
    }
    // Checked only after the speech is made, so a step without a recorder still fills the cache
    // and still reports speech errors first.
    if (session.recorder == nullptr) return std::string("nothing is being recorded");
    Recorder& r = *session.recorder;
    // Frames that the previous narration or its caption still needs. With frame 90 reached,
    // narration ending at 120 and the caption at 130, 40 frames are composed first, so the new
    // clip does not start over the old one.
    std::uint64_t owed = r.narration_end_frame > r.frame_count ? r.narration_end_frame - r.frame_count : 0;
    if (r.caption_card && r.caption_card->end > r.frame_count) owed = std::max(owed, r.caption_card->end - r.frame_count);
    for (std::uint64_t i = 0; i < owed; ++i) {
        if (std::optional<std::string> e = compose_frame(r)) return *e;
    }
    const std::uint64_t now = r.frame_count;
    float duration;
    if (clip) {
        duration = static_cast<float>(clip->samples.size()) / static_cast<float>(std::max<std::uint32_t>(clip->sample_rate, 1));
    } else {
        // Timed at 2.5 words a second and at least 0.8 s: ten words take 4 s, one word 0.8 s.
        duration = std::max(static_cast<float>(word_count(text)) / 2.5f, 0.8f);
        ++r.unspoken_count;
    }
    const float pad = r.narration.pad;
    r.narration_end_frame = now + std::max<std::uint64_t>(frames_for(double(duration) + pad, r.fps), 1);
    // The text ends with at most 0.3 s of the pad. For 4 s of speech with a pad of 0.5 at 30 fps,
    // the narration lasts 135 frames and its text 129, which leaves a gap before the next one.
    r.narration_texts.push_back({now, now + std::max<std::uint64_t>(frames_for(double(duration) + std::min(pad, 0.3f), r.fps), 1),
                                 std::string(qv::uni_trim_white_space(without_controls(text)))});
    // Moves the samples out, so the duration has to be worked out before this. `clip` itself still
    // holds a value, which the report relies on.
    if (clip) r.clips.push_back({now, std::move(clip->samples), clip->sample_rate});
    if (caption && !qv::uni_trim_white_space(*caption).empty()) {
        if (std::optional<std::string> e = draw_caption_card(r, *caption, duration + pad)) return *e;
    }
    // Without `block` the step returns at once and its frames stay owed; a following narrate step
    // composes whatever is left of them before it starts.
    if (block) {
        while (r.frame_count < r.narration_end_frame) {
            if (std::optional<std::string> e = compose_frame(r)) return *e;
        }
    }
    qv::JsonValue report = qv::json_object();
    qv::json_set(report, "seconds", rounded_number(double(duration + pad), 3));
    qv::json_set(report, "spoken", qv::json_bool(r.clips.size() > 0 && clip.has_value()));
    if (!clip) {
        std::string reason = settings.unspoken_reason.value_or(no_speech_program_reason());
        qv::json_set(report, "note", qv::json_string(reason + ": the video stays silent here; the text goes into the "
                                                              "subtitles and the narration script"));
        // The caller owns the flag, so the message is printed once for as long as the same flag is
        // passed in. A null pointer turns it off; the note in the report is set either way.
        if (session.silent_note_shown && !*session.silent_note_shown) {
            *session.silent_note_shown = true;
            std::fprintf(stderr, "narration: %s; the video is made silent, with subtitles and a narration script\n",
                         reason.c_str());
        }
    }
    return report;
}

}  // namespace desk
