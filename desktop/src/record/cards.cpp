/*
 * Draws title cards and captions by writing SVG documents as strings, letting librsvg and Cairo
 * rasterise them, and converting the result to straight RGBA. Text is measured by the renderer
 * that later draws it, so wrapping and centring agree with the pixels. A title card feeds its own
 * frames to the video and leaves a fade behind; a caption only stores a strip in the recorder,
 * which compose_frame blends into later frames. Both first let a caption on screen run out, so the
 * calls follow the order of the timeline.
 */
#include "desktop/src/record/cards.hpp"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "desktop/src/record/compose.hpp"
#include "qv-engine/src/figures/figure.hpp"
#include "qv-engine/src/text/unicode.hpp"

namespace desk {

namespace {

std::string one_decimal(double x) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.1f", x);
    return buf;
}

long round_half_away(double x) { return std::lround(x); }

// Runs of white space act as one break and leading or trailing ones add nothing, so blank text
// gives an empty list.
std::vector<std::string> split_white(std::string_view text) {
    std::vector<std::string> words;
    std::string word;
    for (std::size_t pos = 0; pos < text.size();) {
        char32_t c = qv::utf8_next(text, pos);
        if (qv::uni_is_white_space(c)) {
            if (!word.empty()) words.push_back(std::move(word));
            word.clear();
        } else {
            qv::utf8_append(word, c);
        }
    }
    if (!word.empty()) words.push_back(std::move(word));
    return words;
}

// Returns null when the text does not parse; otherwise the caller owns the handle and must release
// it with g_object_unref.
RsvgHandle* parse_svg(std::string_view svg) {
    GError* error = nullptr;
    RsvgHandle* handle = rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()), svg.size(), &error);
    if (error) g_error_free(error);
    return handle;
}

struct Palette {
    const char* background;
    const char* title;
    const char* subtitle;
    const char* accent;
};

Palette title_palette(bool dark) {
    return dark ? Palette{"#0b0b10", "#eeedf3", "#a4a1ad", "#f0347a"} : Palette{"#f6f4ef", "#19171f", "#57545f", "#c8155a"};
}

}  // namespace

// Fixed notation keeps exponents out of the attributes, and to_chars ignores the locale: 1e10
// gives 10000000000. Even the largest float has only 39 digits, well within the buffer.
std::string float_text(float x) {
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::fixed);
    return ec == std::errc() ? std::string(buf, end) : std::string("0");
}

std::string without_controls(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
        std::size_t start = pos;
        char32_t c = qv::utf8_next(text, pos);
        if (c == U'\t' || c == U'\n' || c == U'\r' || c == U'\v' || c == U'\f') {
            out += ' ';
        } else if (c >= 0x20 && (c < 0x7f || c > 0x9f)) {
            out.append(text.substr(start, pos - start));
        }
    }
    return out;
}

std::string escape_xml(std::string_view text) { return qv::escape_xml_text(without_controls(text)); }

std::optional<RgbaImage> render_svg(std::string_view svg, std::uint32_t width, std::uint32_t height) {
    // 536870911 pixels of 4 bytes make 2147483644, the longest such row a signed 32-bit stride can
    // hold.
    if (width > 536870911u) return std::nullopt;
    RsvgHandle* handle = parse_svg(svg);
    if (!handle) return std::nullopt;
    const std::uint32_t W = std::max<std::uint32_t>(width, 1), H = std::max<std::uint32_t>(height, 1);
    // Cairo hands back an object in an error state rather than null, so a failed surface shows
    // only in the status check after rendering.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(W), static_cast<int>(H));
    cairo_t* cr = cairo_create(surface);
    gdouble iw = 0, ih = 0;
    if (!rsvg_handle_get_intrinsic_size_in_pixels(handle, &iw, &ih) || !(iw > 0) || !(ih > 0)) {
        iw = W;
        ih = H;
    }
    // The viewport is the document's own size: one unit is one pixel.
    RsvgRectangle viewport{0, 0, iw, ih};
    GError* error = nullptr;
    bool ok = rsvg_handle_render_document(handle, cr, &viewport, &error);
    if (error) g_error_free(error);
    cairo_destroy(cr);
    g_object_unref(handle);
    if (!ok || cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return std::nullopt;
    }
    // Pending drawing must reach memory before the pixels are read directly. The data belongs to
    // the surface, which therefore lives until the copy is done.
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    RgbaImage image{W, H, std::vector<std::uint8_t>(static_cast<std::size_t>(W) * H * 4)};
    for (std::uint32_t y = 0; y < H; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        for (std::uint32_t x = 0; x < W; ++x) {
            const std::uint32_t px = row[x];
            const std::uint32_t a = px >> 24;
            // Cairo's colours are premultiplied by alpha; this divides it out with rounding.
            // Colour 64 at alpha 128 gives (64 * 255 + 64) / 128 = 128. Alpha 0 would divide by
            // zero and has no colour to recover, so it gives 0.
            auto un = [a](std::uint32_t c) -> std::uint8_t {
                return a == 0 ? 0 : static_cast<std::uint8_t>(std::min<std::uint32_t>(255, (c * 255 + a / 2) / a));
            };
            std::uint8_t* o = &image.rgba[(static_cast<std::size_t>(y) * W + x) * 4];
            o[0] = un((px >> 16) & 0xff);
            o[1] = un((px >> 8) & 0xff);
            o[2] = un(px & 0xff);
            o[3] = static_cast<std::uint8_t>(a);
        }
    }
    cairo_surface_destroy(surface);
    return image;
}

// Lays the line out in a one-text document and asks for the geometry of that element. Nothing is
// rendered, so the 20000-wide canvas costs no pixels. The logical width counts the advance of the
// glyphs, not just their ink.
float measure_text_width(std::string_view line, bool bold, float size, std::string_view family) {
    std::string_view trimmed = qv::uni_trim_white_space(line);
    if (trimmed.empty()) return 0.0f;
    std::string doc = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"20000\" height=\"" + float_text(3 * size) +
                      "\"><text id=\"t\" x=\"0\" y=\"" + float_text(2 * size) + "\" font-family=\"" +
                      std::string(family) + "\" font-size=\"" + float_text(size) + "\" font-weight=\"" +
                      (bold ? "700" : "400") + "\">" + escape_xml(line) + "</text></svg>";
    RsvgHandle* handle = parse_svg(doc);
    // The fallback when parsing or measuring fails, so that wrapping still goes on: size 20 and
    // length 10 give 110.
    float estimate = size * static_cast<float>(qv::utf8_length(line)) * 0.55f;
    if (!handle) return estimate;
    RsvgRectangle ink{}, logical{};
    GError* error = nullptr;
    bool ok = rsvg_handle_get_geometry_for_element(handle, "#t", &ink, &logical, &error);
    if (error) g_error_free(error);
    g_object_unref(handle);
    if (!ok) return estimate;
    return static_cast<float>(std::max(0.0, logical.width));
}

// The first word of a line is taken unmeasured, so a long one may exceed max_width. Each further
// word measures the whole candidate line again, because joined text need not be as wide as the sum
// of its parts.
std::vector<std::string> wrap_text_lines(std::string_view text, bool bold, float size, float max_width,
                                         std::string_view family) {
    std::vector<std::string> lines;
    std::string current;
    for (std::string& word : split_white(text)) {
        if (current.empty()) {
            current = std::move(word);
            continue;
        }
        std::string candidate = current + " " + word;
        if (measure_text_width(candidate, bold, size, family) > max_width) {
            lines.push_back(std::move(current));
            current = std::move(word);
        } else {
            current = std::move(candidate);
        }
    }
    if (!current.empty()) lines.push_back(std::move(current));
    return lines;
}

std::string title_card_svg(std::uint32_t W, std::uint32_t H, bool dark, std::string_view title,
                           std::string_view subtitle) {
    // Sizes are designed for a height of 1080 and scale with it: at 720 the title size is 46.67
    // rounded to 47, and the subtitle size is 24.
    const double s = H / 1080.0;
    const float T = static_cast<float>(round_half_away(70 * s));
    const float U = static_cast<float>(round_half_away(36 * s));
    const Palette pal = title_palette(dark);
    std::vector<std::string> titles = wrap_text_lines(title, true, T, 0.8f * W);
    std::vector<std::string> subs = wrap_text_lines(subtitle, false, U, 0.8f * W);
    const double G = 40 * s;
    // Total height, for vertical centring. At 1080 with one line each: 82.6 for the title, 48.6 +
    // 40 for subtitle and gap, 171.2 in all, so the cursor starts at 454.4.
    double block = titles.size() * 1.18 * T;
    if (!subs.empty()) block += subs.size() * 1.35 * U + G;
    double cursor = (H - block) / 2;
    const std::string family = kCardFontFamily;
    std::string doc = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(W) + "\" height=\"" +
                      std::to_string(H) + "\"><rect width=\"" + std::to_string(W) + "\" height=\"" + std::to_string(H) +
                      "\" fill=\"" + pal.background + "\"/>";
    for (const std::string& line : titles) {
        double w = measure_text_width(line, true, T);
        // The y of an SVG text is its baseline, so each line is placed 0.95 of its size below its
        // top.
        doc += "<text x=\"" + one_decimal((W - w) / 2) + "\" y=\"" + one_decimal(cursor + 0.95 * T) +
               "\" font-family=\"" + family + "\" font-size=\"" + float_text(T) + "\" font-weight=\"700\" fill=\"" +
               pal.title + "\">" + escape_xml(line) + "</text>";
        cursor += 1.18 * T;
    }
    // The accent bar sits in the gap, so it appears only with a subtitle. In the example above it
    // spans 551 to 557, between 537 and 577.
    if (!subs.empty()) {
        doc += "<rect x=\"" + one_decimal((W - 120 * s) / 2) + "\" y=\"" + one_decimal(cursor + 0.35 * G) +
               "\" width=\"" + one_decimal(120 * s) + "\" height=\"" + one_decimal(6 * s) + "\" rx=\"" +
               one_decimal(3 * s) + "\" fill=\"" + pal.accent + "\"/>";
        double sub = cursor + G;
        for (const std::string& line : subs) {
            double w = measure_text_width(line, false, U);
            doc += "<text x=\"" + one_decimal((W - w) / 2) + "\" y=\"" + one_decimal(sub + 0.95 * U) +
                   "\" font-family=\"" + family + "\" font-size=\"" + float_text(U) + "\" fill=\"" + pal.subtitle +
                   "\">" + escape_xml(line) + "</text>";
            sub += 1.35 * U;
        }
    }
    return doc + "</svg>";
}

std::optional<std::string> draw_title_card(Recorder& r, std::string_view raw_title, std::string_view raw_subtitle,
                                           float seconds, const std::optional<std::string>& chapter) {
    const std::string title = without_controls(raw_title), subtitle = without_controls(raw_subtitle);
    if (std::optional<std::string> e = draw_caption_card(r, "", 0)) return e;
    // Narration that starts on this very frame belongs to the card and does not delay it; older
    // narration is waited out first.
    bool own_narration = !r.narration_texts.empty() && r.narration_texts.back().start_frame == r.frame_count;
    if (!own_narration) {
        std::uint64_t n = r.narration_end_frame > r.frame_count ? r.narration_end_frame - r.frame_count : 0;
        for (std::uint64_t i = 0; i < n; ++i) {
            if (std::optional<std::string> e = compose_frame(r)) return e;
        }
    }
    // Set after the waiting, so the mark points at the card's first frame.
    if (chapter) add_chapter_mark(r, *chapter);
    r.fade.reset();
    const std::uint32_t W = r.frame_width, H = r.frame_height;
    std::optional<RgbaImage> card = render_svg(title_card_svg(W, H, r.dark, title, subtitle), W, H);
    if (!card) return std::string("the title card could not be drawn");
    // At least one frame is drawn, even for zero or negative seconds. The fade-in takes a third of
    // the card, but at most half a second: if that is 15 frames, N = 90 gives F = 15 and N = 6
    // gives F = 2.
    const std::uint64_t N = std::max<std::uint64_t>(frames_of(std::max(seconds, 0.0f), r.fps), 1);
    const std::uint64_t F = std::max<std::uint64_t>(std::min<std::uint64_t>(N / 3, frames_of(0.5, r.fps)), 1);
    // At the very start of the video the card rises from black, later from the recorded window.
    const bool black = r.frame_count == 0;
    // Cleared so that neither comes back when ordinary frames resume after the card.
    r.highlight.reset();
    r.click.reset();
    const std::uint64_t D = frame_digest(card->rgba.data(), card->rgba.size());
    RgbaImage window = black ? RgbaImage{} : base_frame(r);
    if (black) {
        std::uint64_t size = 0;
        if (W == 0 || H == 0 || __builtin_mul_overflow(static_cast<std::uint64_t>(W) * 4, H, &size)) {
            return std::string("frame size");
        }
        window = RgbaImage{W, H, std::vector<std::uint8_t>(size, 0)};
        for (std::size_t i = 3; i < size; i += 4) window.rgba[i] = 255;
    }
    for (std::uint64_t i = 0; i < N; ++i) {
        // Counting from 1 makes the first frame faintly visible and frame F fully opaque: F = 15
        // runs from 0.067 to 1.
        double o = i < F ? double(i + 1) / double(F) : 1.0;
        RgbaImage frame = window;
        draw_over(frame, *card, 0, 0, static_cast<float>(o));
        // The key names the pixels by card, opacity in thousandths and background, so the fully
        // opaque frames share one. The prefix keeps it apart from compose_frame's keys, which
        // start with a number.
        std::string key = "title:" + std::to_string(D) + ":" + std::to_string(static_cast<long long>(o * 1000)) + ":" +
                          (black ? "true" : "false");
        if (std::optional<std::string> e = feed_ffmpeg(r, std::move(frame.rgba), std::move(key))) return e;
    }
    r.fade = CardFade{std::move(*card), r.frame_count};
    return std::nullopt;
}

std::optional<std::string> draw_caption_card(Recorder& r, std::string_view raw_text, float seconds) {
    const std::string text = without_controls(raw_text);
    if (r.caption_card) {
        std::uint64_t n = r.caption_card->end > r.frame_count ? r.caption_card->end - r.frame_count : 0;
        for (std::uint64_t i = 0; i < n; ++i) {
            if (std::optional<std::string> e = compose_frame(r)) return e;
        }
        r.caption_card.reset();
    }
    std::string_view trimmed = qv::uni_trim_white_space(text);
    if (trimmed.empty()) return std::nullopt;
    const std::uint32_t W = r.frame_width, H = r.frame_height;
    const double s = H / 1080.0;
    const float C = static_cast<float>(std::max<long>(round_half_away(34 * s), 12));
    const long P = round_half_away(30 * s), V = round_half_away(18 * s), L = round_half_away(1.3 * C);
    std::vector<std::string> lines = wrap_text_lines(trimmed, false, C, 0.78f * W - 2 * P);
    if (lines.empty()) return std::string("the caption could not be drawn");
    std::vector<double> widths;
    double widest = 0;
    for (const std::string& line : lines) {
        widths.push_back(measure_text_width(line, false, C));
        widest = std::max(widest, widths.back());
    }
    // Fits the widest line plus padding, but stays 8 pixels narrower than the frame: 500.2 with
    // padding 30 gives 561.
    const double B = std::min(std::ceil(2 * P + widest), double(W) - 8);
    const double E = std::ceil(2 * V + double(lines.size()) * L);
    std::string doc = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + float_text(float(B)) + "\" height=\"" +
                      float_text(float(E)) + "\"><rect x=\"0\" y=\"0\" width=\"" + float_text(float(B)) +
                      "\" height=\"" + float_text(float(E)) + "\" rx=\"" +
                      float_text(static_cast<float>(round_half_away(14 * s))) +
                      "\" fill=\"#0b0b10\" fill-opacity=\"0.86\" stroke=\"#f0347a\" stroke-opacity=\"0.55\" "
                      "stroke-width=\"" +
                      float_text(static_cast<float>(std::max(2 * s, 1.0))) + "\"/>";
    for (std::size_t j = 0; j < lines.size(); ++j) {
        // An unsplittable word wider than the strip would start at a negative x; half the padding
        // keeps its beginning in view.
        double x = std::max((B - widths[j]) / 2, P / 2.0);
        double y = 0.98 * C + double(j) * L + V;
        doc += "<text x=\"" + one_decimal(x) + "\" y=\"" + one_decimal(y) + "\" font-family=\"" +
               std::string(kCardFontFamily) + "\" font-size=\"" + float_text(C) + "\" fill=\"#ffffff\">" +
               escape_xml(lines[j]) + "</text>";
    }
    doc += "</svg>";
    std::optional<RgbaImage> image =
        render_svg(doc, static_cast<std::uint32_t>(std::max(B, 1.0)), static_cast<std::uint32_t>(std::max(E, 1.0)));
    if (!image) return std::string("the caption could not be drawn");
    CaptionStrip strip;
    strip.x = static_cast<std::int32_t>(round_half_away((double(W) - B) / 2));
    // The strip's bottom rests at 95% of the height: 1026 - 124 = 902 for a two-line caption at
    // 1080. One too tall for that starts at the top.
    strip.normal_y = static_cast<float>(std::max<long>(round_half_away(0.95 * H - E), 0));
    strip.raised_y = static_cast<float>(round_half_away(0.06 * H));
    strip.start = r.frame_count;
    strip.end = strip.start + std::max<std::uint64_t>(frames_of(std::max(seconds, 0.0f), r.fps), 1);
    // A pointer already over the spot starts the strip fully raised, so it does not slide into
    // place on its first frames.
    strip.progress = caption_under_pointer(r, float(strip.x), strip.normal_y, float(B), float(E)) ? 1.0f : 0.0f;
    strip.image = std::move(*image);
    r.captions.push_back({strip.start, strip.end, std::string(trimmed)});
    r.caption_card = std::move(strip);
    return std::nullopt;
}

}  // namespace desk
