/*
 * Keeps a recording as numbered PNG files and an ffconcat list for ffmpeg to turn into a video
 * later. Starting makes the folder and the list's header, each taken frame either lengthens the
 * last picture or adds a new one, and finishing writes the list and fills in the report. How long
 * a picture lasts is known only when a different one follows, so its repeat count waits in the
 * folder's pending pair between calls.
 */
#include "desktop/src/record/frames_folder.hpp"

#include <cstdio>
#include <system_error>

#include "desktop/src/app/output_files.hpp"
#include "desktop/src/record/loudness.hpp"
#include "desktop/src/record/narration_track.hpp"
#include "desktop/src/record/subtitles.hpp"

namespace desk {

namespace fs = std::filesystem;

namespace {

// Repeats become seconds at the frame rate: 45 repeats at 30 fps give "duration 1.500000". An fps
// of 0 counts as 1, which avoids dividing by zero.
std::string duration_line(std::uint64_t repeats, std::uint32_t fps) {
    char line[64];
    std::snprintf(line, sizeof line, "duration %.6f\n",
                  static_cast<double>(repeats) / static_cast<double>(std::max<std::uint32_t>(fps, 1)));
    return line;
}

// Six digits is the least width, not a limit: 7 gives f000007.png and 1000000 gives f1000000.png.
std::string frame_name(std::uint64_t n) {
    char name[32];
    std::snprintf(name, sizeof name, "f%06llu.png", static_cast<unsigned long long>(n));
    return name;
}

}  // namespace

std::string shell_quote(std::string_view word) {
    // An empty word starts as unsafe: unquoted, the shell would drop it from the command.
    bool safe = !word.empty();
    for (char c : word) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                  std::string_view("_-+.,/:=@%").find(c) != std::string_view::npos;
        if (!ok) safe = false;
    }
    if (safe) return std::string(word);
    std::string out = "'";
    for (char c : word) {
        if (c == '\'') {
            // A single quote cannot stand inside single quotes, so the text is closed, an escaped
            // quote added and the text opened again: it's becomes 'it'\''s'.
            out += "'\\''";
        } else {
            out += c;
        }
    }
    return out + "'";
}

std::string video_file_name(const fs::path& output_file) {
    fs::path last = output_file.filename();
    return last.empty() || last == "." || last == ".." ? "video.mp4" : path_text(last);
}

// The pad filter rounds odd sides up, since yuv420p in libx264 needs even ones: 1279 pixels become
// 1280.
std::string make_video_command(std::uint32_t fps, const fs::path& output_file) {
    // Run in the frames folder: the video goes where the report names it,
    // beside the folder, for the mux command to find.
    return "ffmpeg -f concat -safe 0 -i frames.txt -vf " +
           shell_quote("fps=" + std::to_string(fps) + ",pad=ceil(iw/2)*2:ceil(ih/2)*2") +
           " -c:v libx264 -crf 18 -pix_fmt yuv420p -movflags +faststart " +
           shell_quote("../" + video_file_name(output_file));
}

std::variant<FramesFolder, std::string> start_frames_folder(const fs::path& output_file, const fs::path& inside) {
    FramesFolder folder;
    folder.folder = frames_folder_for(output_file);
    folder.output_file = output_file;
    folder.list = "ffconcat version 1.0\n";
    const std::string quoted = "\"" + path_text(folder.folder) + "\"";
    if (std::optional<std::string> e = check_stays_inside(inside, folder.folder, quoted)) return *e;
    std::error_code ec;
    fs::create_directories(folder.folder, ec);
    if (ec) return "could not make " + path_text(folder.folder) + ": " + ec.message();
    // Checked again once made: a link planted meanwhile is not written through.
    if (std::optional<std::string> e = check_stays_inside(inside, folder.folder, quoted)) return *e;
    return folder;
}

std::optional<std::string> frames_folder_take(FramesFolder& folder, std::uint32_t fps, std::uint32_t width,
                                              std::uint32_t height, const std::vector<std::uint8_t>& pixels,
                                              std::uint64_t d) {
    // The digest is compared with the last picture alone, so one that comes back after another is
    // written again under a new number.
    if (folder.pending && folder.pending->first == d) {
        ++folder.pending->second;
        return std::nullopt;
    }
    if (folder.pending) {
        // In the list a duration belongs to the file line above it, so the old picture's must go
        // in before the new file line.
        folder.list += duration_line(folder.pending->second, fps);
        folder.pending.reset();
    }
    std::uint64_t size = 0;
    // Four bytes a pixel: 1920 x 1080 needs 8294400. The first product fits 64 bits by itself, so
    // only the second needs the overflow check.
    if (__builtin_mul_overflow(static_cast<std::uint64_t>(width) * 4, static_cast<std::uint64_t>(height), &size) ||
        pixels.size() < size) {
        return std::string("frame size");
    }
    ++folder.written;
    std::string name = frame_name(folder.written);
    if (std::optional<std::string> e = write_png_whole(folder.folder / name, width, height, pixels.data())) {
        return "could not write " + name + ": " + *e;
    }
    folder.list += "file '" + name + "'\n";
    folder.pending = std::pair<std::uint64_t, std::uint64_t>{d, 1};
    return std::nullopt;
}

std::optional<std::string> finish_frames_folder(Recorder& r, FramesFolder& folder, qv::JsonValue& report) {
    if (std::optional<std::string> e = write_subtitles_and_chapters(r, folder.output_file, report)) return e;
    auto track = mix_narration_track(r, folder.output_file);
    if (std::string* e = std::get_if<std::string>(&track)) return *e;
    if (const std::optional<fs::path>& path = std::get<std::optional<fs::path>>(track)) {
        qv::JsonValue audio = qv::json_object();
        qv::json_set(audio, "track", qv::json_string(path_text(*path)));
        qv::json_set(audio, "mux_command", qv::json_string(mux_command(folder.output_file, *path, r.narration.loudness)));
        qv::json_set(report, "audio", std::move(audio));
    }
    // The concat reader does not honour the duration of a last entry, so the last picture is named
    // once more after its own. With no frame taken nothing is pending and the list stays a header.
    if (folder.pending) {
        folder.list += duration_line(folder.pending->second, r.fps);
        folder.list += "file '" + frame_name(folder.written) + "'\n";
    }
    if (std::optional<std::string> e = write_file_whole(folder.folder / "frames.txt", folder.list)) {
        return "could not write frames.txt: " + *e;
    }
    qv::json_set(report, "frames_folder", qv::json_string(path_text(folder.folder)));
    qv::json_set(report, "frames_written", qv::json_from_i64(static_cast<std::int64_t>(folder.written)));
    qv::json_set(report, "make_video", qv::json_string(make_video_command(r.fps, folder.output_file)));
    if (!r.frames_only) {
        qv::json_set(report, "note", qv::json_string("ffmpeg was not found: the frames and frames.txt are written; "
                                                     "run make_video in that folder"));
    }
    return std::nullopt;
}

}  // namespace desk
