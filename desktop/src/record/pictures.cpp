/*
 * Makes still pictures from a finished video: a titled thumbnail and a contact sheet of 24 frames.
 * Each frame is taken by an ffmpeg run that writes a temporary PNG, which is read into an
 * RgbaImage and deleted; text is built as SVG, rendered and drawn over it, and the result is
 * written as PNG. first_still_moment is separate: it streams small grey frames through a pipe to
 * find a time where the picture holds still. It falls back to the time it was given, whereas the
 * drawing functions report errors as text.
 */
#include "desktop/src/record/pictures.hpp"

#include <png.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <system_error>

#include "desktop/src/app/output_files.hpp"
#include "desktop/src/record/cards.hpp"
#include "desktop/src/record/compose.hpp"
#include "qv-engine/src/platform/process.hpp"
#include "qv-engine/src/text/unicode.hpp"

namespace desk {

namespace fs = std::filesystem;

namespace {

// Limits each single ffmpeg run here, the still search included.
constexpr double kGrabSeconds = 120.0;

// A frame grab's filter: the video's frame fitted inside w x h with its own
// aspect, the rest filled with the background (a 4:3 recording is not
// stretched to 16:9). RGB before the padding, so the fill is exact.
std::string letterboxed(int w, int h) {
    // Scaling shrinks to fit inside the box, and pad then centres the picture: a 4:3 video in
    // 1280:720 becomes 960x720 with 160 pixels of background on either side.
    const std::string size = std::to_string(w) + ":" + std::to_string(h);
    return "scale=" + size + ":force_original_aspect_ratio=decrease,format=rgb24,pad=" + size +
           ":(ow-iw)/2:(oh-ih)/2:color=0x0b0b10";
}

// Seconds for ffmpeg's time arguments, to the millisecond.
std::string three_decimals(double x) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.3f", x);
    return buf;
}

// y values with no decimals, halves to even.
std::string whole(double x) { return std::to_string(static_cast<long long>(std::nearbyint(x))); }

// A unique working file name in `folder`: a fixed name could be a link
// planted by someone else, or race with another run.
std::variant<fs::path, std::string> working_png(const fs::path& folder, const std::string& stem) {
    // mkstemps replaces the six X's in place, so temp holds the real name afterwards. Its second
    // argument is the length of the ".png" ending that follows them, and must change if the ending
    // does.
    std::string temp = (folder / (stem + "-XXXXXX.png")).string();
    int fd = ::mkstemps(temp.data(), 4);
    if (fd < 0) return "could not write " + path_text(folder) + ": " + std::error_code(errno, std::generic_category()).message();
    ::close(fd);
    return fs::path(temp);
}

// Sets nothing_written only after a run that ended well; when ffmpeg fails or times out it keeps
// the caller's value. The temporary file is removed on each path after its creation.
std::variant<RgbaImage, std::string> grab_once(const std::string& ffmpeg, const fs::path& video, double t,
                                               const std::string& scale, const fs::path& folder,
                                               const std::string& stem, bool& nothing_written) {
    auto file = working_png(folder, stem);
    if (std::string* e = std::get_if<std::string>(&file)) return *e;
    const fs::path& png = std::get<fs::path>(file);
    // -y is needed because the working file already exists. With -ss before -i, ffmpeg seeks in
    // the input instead of decoding everything up to t.
    auto run = qv::run_captured(ffmpeg, {"-y", "-hide_banner", "-loglevel", "error", "-ss", three_decimals(t), "-i",
                                         path_text(video), "-frames:v", "1", "-vf", scale, path_text(png)},
                                std::nullopt, kGrabSeconds);
    std::error_code ec;
    if (qv::SpawnError* e = std::get_if<qv::SpawnError>(&run)) {
        fs::remove(png, ec);
        return "could not start ffmpeg: " + e->message;
    }
    const qv::CapturedRun& done = std::get<qv::CapturedRun>(run);
    if (done.done.timed_out || done.done.exit.signalled || done.done.exit.code != 0) {
        fs::remove(png, ec);
        return "ffmpeg failed: " + qv::last_error_line(done.err_text);
    }
    // The working file was created empty, so size 0 after a good exit means that no frame came
    // out. Reading it then gives an error, which grab drops if it tries again. If the size cannot
    // be read, the value is not 0 and no retry follows.
    nothing_written = fs::file_size(png, ec) == 0;
    auto picture = read_png_picture(png);
    fs::remove(png, ec);
    return picture;
}

// A time near the end can fall after the last frame that a seek reaches;
// ffmpeg then ends well but writes nothing, and the grab steps back.
std::variant<RgbaImage, std::string> grab(const std::string& ffmpeg, const fs::path& video, double t,
                                          const std::string& scale, const fs::path& folder, const std::string& stem) {
    for (int tries = 0;; ++tries) {
        bool nothing_written = false;
        auto picture = grab_once(ffmpeg, video, t, scale, folder, stem, nothing_written);
        // At most nine attempts, each 0.25 s earlier: from t = 10 the last is at 8.0. Real ffmpeg
        // failures are returned at once, and so is the outcome at time 0, where no earlier frame
        // exists.
        if (!nothing_written || t <= 0 || tries == 8) return picture;
        t = std::max(t - 0.25, 0.0);
    }
}

// Frames of the still search: small and grey, enough to tell a moving
// pointer or a fading card from a held picture, and little to decode.
constexpr int kStillWidth = 160, kStillHeight = 90;
// How far past the requested time the search looks.
constexpr double kStillSearchSeconds = 8.0;
// Largest change of a grey level between two frames of a held picture (the
// encoder's noise); a fade or a pointer moves pixels by far more.
constexpr int kStillTolerance = 6;

}  // namespace

// Looks for the first frame at or after `at` that barely differs from the next one. When the input
// is unusable, ffmpeg fails or nothing holds still, the answer is `at` itself, so a caller cannot
// tell these cases apart.
double first_still_moment(const std::string& ffmpeg, const fs::path& video, double at, std::uint32_t fps) {
    if (fps == 0 || !std::isfinite(at) || at < 0) return at;
    qv::ChildSpec spec;
    spec.program = ffmpeg;
    // Raw grey frames on standard output have no header or padding: each is exactly 160 x 90 =
    // 14400 bytes, which lets the loop below find frame k by multiplication.
    spec.args = {"-hide_banner", "-loglevel", "error", "-ss", three_decimals(at), "-i", path_text(video),
                 "-t", three_decimals(kStillSearchSeconds), "-an", "-vf",
                 "scale=" + std::to_string(kStillWidth) + ":" + std::to_string(kStillHeight) + ",format=gray",
                 "-f", "rawvideo", "-"};
    spec.out = qv::ChildStream::Pipe;
    spec.err = qv::ChildStream::Pipe;
    auto child = qv::spawn_child(spec);
    if (!std::holds_alternative<qv::Child>(child)) return at;
    std::string bytes, err;
    auto waited = qv::wait_child(std::get<qv::Child>(child), kGrabSeconds,
                                 [&](std::string_view chunk) { bytes.append(chunk); }, &err);
    const qv::ChildDone* done = std::get_if<qv::ChildDone>(&waited);
    if (done == nullptr || done->timed_out || done->exit.signalled || done->exit.code != 0) return at;
    const std::size_t size = std::size_t(kStillWidth) * kStillHeight;
    // Whole division ignores an incomplete frame at the end.
    const std::size_t frames = bytes.size() / size;
    // Compares each frame with its successor, so fewer than two frames find nothing. A hit at pair
    // k is turned back into a time by counting from the first frame at or after `at`: for at =
    // 2.01 and 30 fps that is frame 61, and k = 3 gives 64 / 30 = 2.133 s. The 1e-6 stops rounding
    // noise from pushing a time that lies exactly on a frame to the next one.
    for (std::size_t k = 0; k + 1 < frames; ++k) {
        const auto* a = reinterpret_cast<const unsigned char*>(bytes.data() + k * size);
        const unsigned char* b = a + size;
        bool still = true;
        // One pixel beyond the tolerance is enough to reject the pair, and ends the scan early.
        for (std::size_t i = 0; i < size && still; ++i) still = std::abs(int(a[i]) - int(b[i])) <= kStillTolerance;
        if (!still) continue;
        // The first decoded frame is the one at or after `at`.
        return k == 0 ? at : (std::ceil(at * fps - 1e-6) + double(k)) / fps;
    }
    return at;
}

// Uses libpng's simplified interface, which converts other PNG kinds to 8-bit RGBA.
std::variant<RgbaImage, std::string> read_png_picture(const fs::path& path) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        // The message lives inside image, so it is copied before the clean-up.
        std::string message = image.message;
        png_image_free(&image);
        return "could not read " + path_text(path) + ": " + message;
    }
    // Must come before the buffer is sized: PNG_IMAGE_SIZE works from the format as well as the
    // width and height.
    image.format = PNG_FORMAT_RGBA;
    RgbaImage out{image.width, image.height, std::vector<std::uint8_t>(PNG_IMAGE_SIZE(image))};
    // A row stride of 0 means tightly packed rows, as the vector expects. libpng releases its own
    // state when this succeeds.
    if (!png_image_finish_read(&image, nullptr, out.rgba.data(), 0, nullptr)) {
        std::string message = image.message;
        png_image_free(&image);
        return "could not read " + path_text(path) + ": " + message;
    }
    return out;
}

// The encoder gets a bare pointer, so the size has to be proven first: 1280 x 720 needs 3686400
// bytes. An empty picture, an overflowing product or a buffer that is too short is refused; a
// longer buffer is accepted.
std::optional<std::string> write_png_picture(const RgbaImage& picture, const fs::path& path) {
    std::uint64_t size = 0;
    if (picture.rgba.empty() ||
        __builtin_mul_overflow(static_cast<std::uint64_t>(picture.width) * 4, picture.height, &size) ||
        size > picture.rgba.size() || size == 0) {
        return std::string("picture size");
    }
    if (std::optional<std::string> e = write_png_whole(path, picture.width, picture.height, picture.rgba.data())) {
        return "could not write " + path_text(path) + ": " + *e;
    }
    return std::nullopt;
}

std::string thumbnail_svg(std::string_view title, std::string_view kicker) {
    constexpr std::string_view family = "Liberation Sans";
    float size = 84;
    std::vector<std::string> lines;
    // Shrinks the title from 84 in steps of 4 until it takes at most three lines, none wider than
    // 700. Widths are measured again because wrapping alone does not prove that a long word fits.
    // At size 44 the result is taken as it is, so a very long title can have more lines.
    while (true) {
        lines = wrap_text_lines(title, true, size, 700, family);
        bool fits = lines.size() <= 3;
        for (const std::string& line : lines) fits = fits && measure_text_width(line, true, size, family) <= 700;
        if (fits || size <= 44) break;
        size -= 4;
    }
    // h is the line height and b the height of the title block, centred in 720 and moved down a
    // little. Two lines at size 80 give h = 88, b = 176 and top = 288.
    const float h = 1.1f * size, b = float(lines.size()) * h;
    const float top = 0.2f * size + (720 - b) * 0.5f;
    std::string svg =
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"1280\" height=\"720\"><defs><linearGradient id=\"g\" "
        "x1=\"0\" y1=\"0\" x2=\"1\" y2=\"0\"><stop offset=\"0\" stop-color=\"#0b0b10\" stop-opacity=\"0.96\"/>"
        "<stop offset=\"0.55\" stop-color=\"#0b0b10\" stop-opacity=\"0.88\"/><stop offset=\"0.8\" "
        "stop-color=\"#0b0b10\" stop-opacity=\"0.25\"/><stop offset=\"1\" stop-color=\"#0b0b10\" "
        "stop-opacity=\"0\"/></linearGradient></defs><rect width=\"1280\" height=\"720\" fill=\"url(#g)\"/>";
    // Upper-casing comes before escaping; the other way round, "&amp;" would turn into "&AMP;",
    // which XML does not know.
    svg += "<text x=\"64\" y=\"" + whole(top - 34) +
           "\" font-family=\"Liberation Sans\" font-size=\"32\" font-weight=\"700\" fill=\"#f0347a\" "
           "letter-spacing=\"1\">" +
           escape_xml(qv::uni_upper(kicker)) + "</text>";
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // SVG places text by its baseline, here 0.9 of the size below the line's top: 360 for the
        // first line in the example above.
        svg += "<text x=\"64\" y=\"" + whole(top + float(i) * h + 0.9f * size) +
               "\" font-family=\"Liberation Sans\" font-size=\"" + float_text(size) +
               "\" font-weight=\"700\" fill=\"#ffffff\">" + escape_xml(lines[i]) + "</text>";
    }
    // The bar follows the title's height, while the text below it stays at a fixed y.
    svg += "<rect x=\"64\" y=\"" + whole(top + b + 26) + "\" width=\"120\" height=\"8\" rx=\"4\" fill=\"#f0347a\"/>";
    svg += "<text x=\"64\" y=\"664\" font-family=\"Liberation Sans\" font-size=\"34\" font-weight=\"700\" "
           "fill=\"#eeedf3\">QARVEN</text></svg>";
    return svg;
}

std::optional<std::string> draw_thumbnail(const std::string& ffmpeg, const fs::path& video, double at,
                                          std::string_view title, std::string_view kicker, const fs::path& work_folder,
                                          const fs::path& out) {
    // The frame is grabbed at the card's own size, so the card can be laid over it from 0, 0
    // without scaling.
    auto frame = grab(ffmpeg, video, at, letterboxed(1280, 720), work_folder, "thumb-frame");
    if (std::string* e = std::get_if<std::string>(&frame)) return *e;
    RgbaImage picture = std::get<RgbaImage>(std::move(frame));
    std::optional<RgbaImage> card = render_svg(thumbnail_svg(title, kicker), 1280, 720);
    if (!card) return std::string("the thumbnail could not be drawn");
    draw_over(picture, *card, 0, 0, 1.0f);
    return write_png_picture(picture, out);
}

// Minutes, seconds and tenths: 75.26 gives "1:15.2". Rounding to milliseconds first absorbs
// floating-point error, and the tenths are then cut, not rounded. Minutes run on past 59, and
// negative or NaN times give "0:00.0".
std::string contact_label(double t) {
    double m_f = std::round(t * 1000);
    std::uint64_t m = !(m_f > 0) ? 0 : m_f >= 1.8e19 ? UINT64_MAX : static_cast<std::uint64_t>(m_f);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%llu:%02llu.%llu", static_cast<unsigned long long>(m / 60000),
                  static_cast<unsigned long long>(m / 1000 % 60), static_cast<unsigned long long>(m / 100 % 10));
    return buf;
}

std::optional<std::string> draw_contact_sheet(const std::string& ffmpeg, const fs::path& video, double seconds,
                                              const fs::path& work_folder, const fs::path& out) {
    // Six columns and four rows: 8 + 6 x 392 = 2360 and 8 + 4 x 254 = 1024. A column is a 384-wide
    // frame plus an 8 gap; a row is 216 high plus 38 for the label and gap.
    constexpr std::uint32_t W = 2360, H = 1024;
    RgbaImage canvas{W, H, std::vector<std::uint8_t>(static_cast<std::size_t>(W) * H * 4)};
    // Opaque background in the same colour as the letterbox bars, so they blend into the sheet.
    for (std::size_t i = 0; i < canvas.rgba.size(); i += 4) {
        canvas.rgba[i] = 0x0b;
        canvas.rgba[i + 1] = 0x0b;
        canvas.rgba[i + 2] = 0x10;
        canvas.rgba[i + 3] = 0xff;
    }
    std::string labels;
    for (int k = 0; k < 24; ++k) {
        // The middle of each of 24 equal slices: a 48 s video is sampled at 1, 3, 5 and so on up
        // to 47 s. This avoids the very start and end.
        double t = std::round(seconds / 24 * (k + 0.5) * 1000) / 1000;
        char stem[16];
        std::snprintf(stem, sizeof stem, "sheet%02d", k);
        auto frame = grab(ffmpeg, video, t, letterboxed(384, 216), work_folder, stem);
        // One frame that cannot be grabbed ends the whole sheet, and nothing is written to out.
        if (std::string* e = std::get_if<std::string>(&frame)) return *e;
        const int c = k % 6, r = k / 6;
        // Frame 8 falls in column 2, row 1, and so lands at 792, 262.
        draw_over(canvas, std::get<RgbaImage>(frame), 8 + 392 * c, 8 + 254 * r, 1.0f);
        // The label shows the time asked for, even when grab had to step back to an earlier frame.
        labels += "<text x=\"" + std::to_string(12 + 392 * c) + "\" y=\"" + std::to_string(246 + 254 * r) +
                  "\" font-family=\"Liberation Sans\" font-size=\"20\" fill=\"#d6d4dd\">" + contact_label(t) +
                  "</text>";
    }
    // All labels are collected into one SVG as large as the canvas, so the renderer runs once
    // instead of 24 times.
    std::optional<RgbaImage> drawn =
        render_svg("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"2360\" height=\"1024\">" + labels + "</svg>", W, H);
    if (!drawn) return std::string("the labels could not be drawn");
    draw_over(canvas, *drawn, 0, 0, 1.0f);
    return write_png_picture(canvas, out);
}

}  // namespace desk
