/*
 * Lays the recorder's clips onto one timeline and stores the sum as a WAV file beside the video.
 * mix_narration_track is the entry point: it calls mix_clips, which chooses the sample rate and
 * adds up the clips, then passes samples and rate together to wav_bytes. The rate must travel with
 * the samples, since nothing else records it. All positions derive from frame numbers and the
 * recorder's fps, so the track lines up with the picture.
 */
#include "desktop/src/record/narration_track.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "desktop/src/app/output_files.hpp"

namespace desk {

namespace {

// Shifts give little-endian bytes, as WAV requires, whatever the machine's own order: 44100
// becomes 44 ac 00 00.
void put_u32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xff);
}
void put_u16(std::string& out, std::uint16_t v) {
    out += static_cast<char>(v & 0xff);
    out += static_cast<char>(v >> 8);
}

// Converting a negative, NaN or too large double to an integer is undefined, so those cases are
// settled first. NaN fails x > 0 and becomes 0.
std::uint64_t saturating(double x) {
    if (!(x > 0)) return 0;
    if (x >= 1.8e19) return UINT64_MAX;
    return static_cast<std::uint64_t>(x);
}

}  // namespace

std::vector<std::int16_t> mix_clips(const Recorder& r, std::uint32_t& rate) {
    // With no clips the rate is 0, which makes the length 0 and the result empty. The fps is
    // raised to at least 1 to avoid dividing by zero.
    rate = r.clips.empty() ? 0 : r.clips.front().sample_rate;
    const double R = rate, fps = std::max<std::uint32_t>(r.fps, 1);
    // Clip rates are checked when read; the mix never holds more than a day.
    const std::uint64_t L = std::min<std::uint64_t>(saturating(std::ceil(double(r.frame_count) / fps * R)),
                                                    std::uint64_t(R) * 86400);
    std::vector<std::int32_t> buffer(L, 0);
    for (const NarrationClip& clip : r.clips) {
        if (clip.samples.empty() || clip.sample_rate == 0) continue;
        // Source samples per output sample: a 48000 Hz clip in a 24000 Hz mix has ratio 2, so 1000
        // samples fill 500.
        const double ratio = double(clip.sample_rate) / R;
        const std::uint64_t n = saturating(std::floor(double(clip.samples.size()) / ratio));
        if (n == 0) continue;
        // Frame 45 at 30 fps and 24000 Hz starts at sample 36000. Whatever would run past L is cut
        // off by the loop below.
        const std::uint64_t p = saturating(std::round(double(clip.start_frame) / fps * R));
        const std::size_t N = clip.samples.size();
        for (std::uint64_t j = 0; j < n && p + j < L; ++j) {
            std::int64_t value;
            if (clip.sample_rate == rate) {
                value = clip.samples[j];
            } else {
                // Linear interpolation between neighbours: x = 1.5 between samples 100 and 200
                // gives 150. Both indices stop at the last sample, so the clip's end repeats it
                // instead of reading beyond.
                double x = double(j) * ratio;
                std::size_t i0 = std::min<std::size_t>(N - 1, static_cast<std::size_t>(std::floor(x)));
                std::size_t i1 = std::min<std::size_t>(N - 1, static_cast<std::size_t>(std::floor(x)) + 1);
                double v = std::round((clip.samples[i1] - clip.samples[i0]) * (x - std::floor(x)) + clip.samples[i0]);
                value = std::isnan(v) ? 0 : static_cast<std::int64_t>(std::clamp(v, -2147483648.0, 2147483647.0));
            }
            std::int64_t sum = std::int64_t(buffer[p + j]) + value;
            buffer[p + j] = static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, INT32_MIN, INT32_MAX));
        }
    }
    std::vector<std::int16_t> out(L);
    // Narrowing waits until all clips are added. Overlapping values 30000, 10000 and -15000 give
    // 25000; clamping after each step would give 17767.
    for (std::size_t i = 0; i < L; ++i) out[i] = static_cast<std::int16_t>(std::clamp(buffer[i], -32768, 32767));
    return out;
}

std::string wav_bytes(const std::vector<std::int16_t>& samples, std::uint32_t rate) {
    // Capped so that data + 36, the size stored after "RIFF", still fits in 32 bits. The 36 counts
    // the header bytes behind that field.
    const std::uint32_t data = static_cast<std::uint32_t>(std::min<std::size_t>(samples.size() * 2, 0xffffffffu - 36));
    std::string out;
    out.reserve(44 + data);
    out += "RIFF";
    put_u32(out, data + 36);
    out += "WAVEfmt ";
    // The format block: 16 bytes long, PCM, one channel, the rate, bytes per second, 2 bytes per
    // sample frame, 16 bits.
    put_u32(out, 16);
    put_u16(out, 1);
    put_u16(out, 1);
    put_u32(out, rate);
    put_u32(out, rate * 2);
    put_u16(out, 2);
    put_u16(out, 16);
    out += "data";
    put_u32(out, data);
    for (std::size_t i = 0; i < data / 2; ++i) put_u16(out, static_cast<std::uint16_t>(samples[i]));
    return out;
}

std::variant<std::optional<std::filesystem::path>, std::string> mix_narration_track(const Recorder& r,
                                                                                      const std::filesystem::path& video) {
    // No clips is not an error: the result is an empty optional and no file is written.
    if (r.clips.empty()) return std::optional<std::filesystem::path>();
    std::uint32_t rate = 0;
    std::vector<std::int16_t> samples = mix_clips(r, rate);
    std::filesystem::path track = sibling_file_path(video, "narration.wav");
    if (std::optional<std::string> e = write_file_whole(track, wav_bytes(samples, rate))) {
        return "could not write " + path_text(track) + ": " + *e;
    }
    return std::optional<std::filesystem::path>(track);
}

}  // namespace desk
