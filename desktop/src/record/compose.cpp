/*
 * Turns the recorder's state into video frames. compose_frame works out what is visible at the
 * current frame number, describes it in a key and hands the pixels to feed_ffmpeg; when the key
 * equals the previous frame's, the earlier pixels are sent again without drawing. The record
 * functions are timelines on top, which hold or change that state while composing one frame per
 * step. Times are counted in frames, and layers go on in a fixed order: zoomed picture, ring,
 * click, pointer, fading card, caption.
 */
#include "desktop/src/record/compose.hpp"
#include "desktop/src/record/cards.hpp"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace desk {

namespace {

struct Colour {
    double r, g, b;
};

Colour accent(bool dark) { return dark ? Colour{0xf0 / 255.0, 0x34 / 255.0, 0x7a / 255.0} : Colour{0xc8 / 255.0, 0x15 / 255.0, 0x5a / 255.0}; }

std::string fixed(double x, int digits) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", digits, x);
    return buf;
}

double scale_of(const Recorder& r) { return r.frame_height / 1080.0; }

// Window fractions to frame pixels through the zoom view.
double to_frame_x(const Recorder& r, double x) {
    // With a view starting at 0.25 and 0.5 wide, 0.5 lands at 960 of 1920. Points outside the view
    // give pixels outside the frame, unclipped.
    return (x - r.zoom_view.x) / r.zoom_view.w * r.frame_width;
}
double to_frame_y(const Recorder& r, double y) {
    return (y - r.zoom_view.y) / r.zoom_view.h * r.frame_height;
}

double alpha_byte(double x) { return std::trunc(std::clamp(x, 0.0, 255.0)) / 255.0; }

// Cairo works on premultiplied native-endian ARGB; frames are opaque, so
// converting is a byte shuffle both ways.
struct CairoFrame {
    cairo_surface_t* surface = nullptr;
    cairo_t* cr = nullptr;
    // The image must outlive this object, and drawing reaches it only when the destructor copies
    // the pixels back.
    RgbaImage& image;
    explicit CairoFrame(RgbaImage& img) : image(img) {
        surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(img.width), static_cast<int>(img.height));
        unsigned char* data = cairo_image_surface_get_data(surface);
        int stride = cairo_image_surface_get_stride(surface);
        for (std::uint32_t y = 0; y < img.height; ++y) {
            auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
            const std::uint8_t* p = &img.rgba[static_cast<std::size_t>(y) * img.width * 4];
            for (std::uint32_t x = 0; x < img.width; ++x, p += 4) {
                row[x] = 0xff000000u | (std::uint32_t(p[0]) << 16) | (std::uint32_t(p[1]) << 8) | p[2];
            }
        }
        // Cairo must be told that pixels were written directly before it draws on them.
        cairo_surface_mark_dirty(surface);
        cr = cairo_create(surface);
        cairo_set_antialias(cr, CAIRO_ANTIALIAS_DEFAULT);
        cairo_set_miter_limit(cr, 4);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
    }
    ~CairoFrame() {
        // The context goes first and the surface is flushed, so that finished drawing is in memory
        // when it is read.
        cairo_destroy(cr);
        cairo_surface_flush(surface);
        const unsigned char* data = cairo_image_surface_get_data(surface);
        int stride = cairo_image_surface_get_stride(surface);
        for (std::uint32_t y = 0; y < image.height; ++y) {
            const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
            std::uint8_t* p = &image.rgba[static_cast<std::size_t>(y) * image.width * 4];
            for (std::uint32_t x = 0; x < image.width; ++x, p += 4) {
                p[0] = (row[x] >> 16) & 0xff;
                p[1] = (row[x] >> 8) & 0xff;
                p[2] = row[x] & 0xff;
                p[3] = 255;
            }
        }
        cairo_surface_destroy(surface);
    }
};

// Leaves the path for the caller to stroke. Each corner is one Bezier curve approximating a
// quarter circle, with control points 0.5522848 of the radius along the tangents. The radius must
// not exceed half of either side, which compose_frame ensures.
void rounded_rect(cairo_t* cr, double x, double y, double w, double h, double r) {
    const double k = 0.5522848 * r;
    cairo_new_path(cr);
    cairo_move_to(cr, x + r, y);
    cairo_line_to(cr, x + w - r, y);
    cairo_curve_to(cr, x + w - r + k, y, x + w, y + r - k, x + w, y + r);
    cairo_line_to(cr, x + w, y + h - r);
    cairo_curve_to(cr, x + w, y + h - r + k, x + w - r + k, y + h, x + w - r, y + h);
    cairo_line_to(cr, x + r, y + h);
    cairo_curve_to(cr, x + r - k, y + h, x, y + h - r + k, x, y + h - r);
    cairo_line_to(cr, x, y + r);
    cairo_curve_to(cr, x, y + r - k, x + r - k, y, x + r, y);
    cairo_close_path(cr);
}

// An empty field means the layer is not drawn; a click age of 0 is present and drawn.
// compose_frame fills these while it builds the key, so both rest on the same values.
struct Shown {
    std::optional<double> ring;     // highlight opacity
    std::optional<std::uint64_t> click;  // frames since the click
    std::optional<double> caption;  // caption opacity
    std::optional<double> fade;     // card fade opacity
};

}  // namespace

// The first point is the tip, so the tip lies exactly on the pointer position when dx and dy are
// 0. The caller closes the outline.
std::vector<std::pair<double, double>> pointer_arrow_path(double s, double px, double py, double dx, double dy) {
    static const double points[7][2] = {{0, 0}, {0, 25}, {6, 19.5}, {10.5, 29}, {14.5, 27.2}, {10.2, 18}, {18, 18}};
    const double unit = 1.25 * s;
    std::vector<std::pair<double, double>> out;
    for (const auto& p : points) out.emplace_back(px + dx + unit * p[0], py + dy + unit * p[1]);
    return out;
}

// Tests whether the pointer's box, seen through the zoom, comes within 12 pixels (at height 1080)
// of the rectangle. Without a box the answer is no.
bool caption_under_pointer(const Recorder& r, float x, float y, float w, float h) {
    if (!r.pointer_box) return false;
    const FracRect& b = *r.pointer_box;
    double left = to_frame_x(r, b.x), top = to_frame_y(r, b.y);
    double right = to_frame_x(r, b.x + b.w), bottom = to_frame_y(r, b.y + b.h);
    double m = 12.0 * r.frame_height / 1080.0;
    return right > x - m && left < x + w + m && top < y + h + m && bottom > y - m;
}

// Blends straight-alpha src over dst and clips what falls outside; signed coordinates let ox and
// oy be negative. Touched pixels become opaque.
void draw_over(RgbaImage& dst, const RgbaImage& src, std::int64_t ox, std::int64_t oy, float opacity) {
    const float o = std::clamp(opacity, 0.0f, 1.0f);
    if (o <= 0) return;
    for (std::uint32_t sy = 0; sy < src.height; ++sy) {
        std::int64_t y = oy + sy;
        if (y < 0 || y >= dst.height) continue;
        for (std::uint32_t sx = 0; sx < src.width; ++sx) {
            std::int64_t x = ox + sx;
            if (x < 0 || x >= dst.width) continue;
            const std::uint8_t* s = &src.rgba[(static_cast<std::size_t>(sy) * src.width + sx) * 4];
            std::uint8_t* d = &dst.rgba[(static_cast<std::size_t>(y) * dst.width + static_cast<std::size_t>(x)) * 4];
            const float a = s[3] / 255.0f * o;
            if (a <= 0) continue;
            // White at alpha 128 over black: a = 0.502, giving 128.
            for (int c = 0; c < 3; ++c) d[c] = static_cast<std::uint8_t>(std::lround(s[c] * a + d[c] * (1 - a)));
            d[3] = 255;
        }
    }
}

RgbaImage base_frame(const Recorder& r) {
    const RgbaImage& p = r.picture;
    const FracRect& v = r.zoom_view;
    const std::uint32_t W = r.frame_width, H = r.frame_height;
    // At whole view and equal size a plain copy avoids resampling and keeps the pixels exact. The
    // test needs exact 0 and 1, which record_zoom restores at its end.
    if (v.x == 0 && v.y == 0 && v.w == 1 && v.h == 1 && p.width == W && p.height == H) return p;
    RgbaImage out{W, H, std::vector<std::uint8_t>(static_cast<std::size_t>(W) * H * 4, 255)};
    if (p.width == 0 || p.height == 0) return out;
    const double PW = p.width, PH = p.height;
    const double sx = v.w * PW / W, sy = v.h * PH / H;
    for (std::uint32_t i = 0; i < H; ++i) {
        // Samples at pixel centres. For a picture doubled in height, row 1 maps to 1.5 * 0.5 - 0.5
        // = 0.25, a quarter of the way from source row 0 to row 1. The clamp repeats the edge rows
        // instead of reading outside.
        double fv = std::clamp((i + 0.5) * sy + v.y * PH - 0.5, 0.0, PH - 1);
        std::uint32_t y0 = static_cast<std::uint32_t>(std::floor(fv));
        double fy = fv - y0;
        std::uint32_t y1 = std::min<std::uint32_t>(y0 + 1, p.height - 1);
        for (std::uint32_t j = 0; j < W; ++j) {
            double u = std::clamp((j + 0.5) * sx + v.x * PW - 0.5, 0.0, PW - 1);
            std::uint32_t x0 = static_cast<std::uint32_t>(std::floor(u));
            double fx = u - x0;
            std::uint32_t x1 = std::min<std::uint32_t>(x0 + 1, p.width - 1);
            auto at = [&](std::uint32_t yy, std::uint32_t xx, int c) {
                return static_cast<double>(p.rgba[(static_cast<std::size_t>(yy) * p.width + xx) * 4 + c]);
            };
            std::uint8_t* o = &out.rgba[(static_cast<std::size_t>(i) * W + j) * 4];
            for (int c = 0; c < 3; ++c) {
                double value = (at(y1, x1, c) * fx + at(y1, x0, c) * (1 - fx)) * fy +
                               (at(y0, x1, c) * fx + at(y0, x0, c) * (1 - fx)) * (1 - fy) + 0.5;
                o[c] = static_cast<std::uint8_t>(std::clamp(value, 0.0, 255.0));
            }
            o[3] = 255;
        }
    }
    return out;
}

// Besides drawing, this advances state: the caption's slide moves up to one step per call and a
// finished fade is dropped. It is therefore meant to run once per frame, in order.
std::optional<std::string> compose_frame(Recorder& r) {
    const std::uint64_t f = r.frame_count;
    const std::uint32_t fps = r.fps;
    Shown shown;
    // The picture counts by its generation, not its content. An overlay that left no trace in the
    // key would be missing whenever the rest matched.
    std::string key = std::to_string(r.picture_generation) + ":" + fixed(r.zoom_view.x, 6) + "," +
                      fixed(r.zoom_view.y, 6) + "," + fixed(r.zoom_view.w, 6) + "," + fixed(r.zoom_view.h, 6) + ":" +
                      (r.pointer ? fixed(r.pointer->first, 6) + "," + fixed(r.pointer->second, 6) : std::string("-"));
    if (r.highlight && r.highlight->start <= f && f < r.highlight->end) {
        const double n = static_cast<double>(ramp_of(0.25, fps));
        // Rises from 0 over n frames and falls again before the end: with n = 8 and a ring from
        // 100 to 160, frame 104 gives 0.5, 108 to 152 give 1 and 159 gives 0.125. A ring shorter
        // than two ramps never gets to 1.
        double a = std::min(std::min(n, double(f - r.highlight->start)) / n, std::min(n, double(r.highlight->end - f)) / n);
        shown.ring = a;
        const FracRect& h = r.highlight->rect;
        key += ":ring" + fixed(h.x, 6) + "," + fixed(h.y, 6) + "," + fixed(h.w, 6) + "," + fixed(h.h, 6) + "," +
               std::to_string(r.highlight->start) + "," + std::to_string(r.highlight->end) + "," + fixed(a, 3);
    }
    if (r.click) {
        const std::uint64_t n = ramp_of(0.35, fps);
        if (f < r.click->start + n && f >= r.click->start) {
            shown.click = f - r.click->start;
            key += ":click" + std::to_string(*shown.click);
        }
    }
    if (r.caption_card) {
        CaptionStrip& c = *r.caption_card;
        const double n = static_cast<double>(ramp_of(0.25, fps));
        // Tested against the resting place, not the current one; otherwise a raised strip would
        // look free and sink back under the pointer.
        double target = caption_under_pointer(r, static_cast<float>(c.x), c.normal_y, static_cast<float>(c.image.width),
                                              static_cast<float>(c.image.height))
                            ? 1.0
                            : 0.0;
        // With a ramp of 10 frames the full travel takes about 10 steps; the limits stop it
        // exactly at 0 or 1, after which this part of the key holds still.
        const float step = 1.0f / static_cast<float>(ramp_of(0.35, fps));
        if (target > c.progress) c.progress = std::min(1.0f, c.progress + step);
        else if (target < c.progress) c.progress = std::max(0.0f, c.progress - step);
        if (c.start <= f && f < c.end) {
            // The added 1 makes the first frame visible: n = 8 both starts and ends at 0.125.
            double a = std::min(std::min(n, double(f - c.start + 1)) / n, std::min(n, double(c.end - f)) / n);
            shown.caption = a;
            key += ":cap" + std::to_string(c.start) + ":" + std::to_string(c.end) + ":" + fixed(a, 3) + ":" +
                   fixed(c.progress, 3);
        }
    }
    if (r.fade) {
        const std::uint64_t n = ramp_of(0.5, fps);
        if (f >= r.fade->start + n) {
            r.fade.reset();
        } else {
            // Stays strictly between 1 and 0: with n = 15 it goes from 0.9375 to 0.0625,
            // continuing from the card's last full frame.
            double a = 1.0 - double(f - r.fade->start + 1) / double(n + 1);
            shown.fade = a;
            key += ":fade" + fixed(a, 4);
        }
    }
    key += r.dark ? ":d" : ":l";
    // A frame is still fed, so the video keeps its length while nothing is redrawn.
    if (r.previous_frame && r.previous_frame->key == key) {
        return feed_ffmpeg(r, r.previous_frame->pixels, std::move(key));
    }
    RgbaImage frame = base_frame(r);
    const double s = scale_of(r);
    const Colour ac = accent(r.dark);
    const bool pointer_shown = r.show_pointer && r.pointer;
    if (shown.ring || shown.click || pointer_shown) {
        CairoFrame canvas(frame);
        cairo_t* cr = canvas.cr;
        if (shown.ring) {
            const FracRect& h = r.highlight->rect;
            double X0 = to_frame_x(r, h.x), Y0 = to_frame_y(r, h.y);
            double X1 = to_frame_x(r, h.x + h.w), Y1 = to_frame_y(r, h.y + h.h);
            double left = X0 - 6 * s, top = Y0 - 6 * s, w = X1 - X0 + 12 * s, hh = Y1 - Y0 + 12 * s;
            double rad = std::max(0.0, std::min({10 * s, w / 2, hh / 2}));
            // One infinite or undefined term spoils the sum, so a single test covers all four.
            if (std::isfinite(left + top + w + hh)) {
                // A wide faint stroke first, then the thin solid one on top, as a glow.
                for (auto [width, alpha] : {std::pair{9 * s, 70.0}, std::pair{3 * s, 255.0}}) {
                    rounded_rect(cr, left, top, w, hh, rad);
                    cairo_set_source_rgba(cr, ac.r, ac.g, ac.b, alpha_byte(alpha * *shown.ring));
                    cairo_set_line_width(cr, width);
                    cairo_stroke(cr);
                }
            }
        }
        if (shown.click) {
            // With a ramp of 10, age 5 gives t = 0.5: radius 23 and alpha 110 at height 1080,
            // growing while it fades.
            const double t = double(*shown.click) / double(ramp_of(0.35, fps));
            double cx = to_frame_x(r, r.click->x), cy = to_frame_y(r, r.click->y);
            double radius = (26 * t + 10) * s;
            if (std::isfinite(cx) && std::isfinite(cy) && std::isfinite(radius) && radius >= 0) {
                cairo_new_path(cr);
                cairo_arc(cr, cx, cy, radius, 0, 2 * M_PI);
                cairo_set_source_rgba(cr, ac.r, ac.g, ac.b, alpha_byte((1 - t) * 220));
                cairo_set_line_width(cr, 3.5 * s);
                cairo_stroke(cr);
            }
        }
        if (pointer_shown) {
            double px = to_frame_x(r, r.pointer->first), py = to_frame_y(r, r.pointer->second);
            auto trace = [&](double dx, double dy) {
                auto pts = pointer_arrow_path(s, px, py, dx, dy);
                cairo_new_path(cr);
                cairo_move_to(cr, pts[0].first, pts[0].second);
                for (std::size_t i = 1; i < pts.size(); ++i) cairo_line_to(cr, pts[i].first, pts[i].second);
                cairo_close_path(cr);
            };
            cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
            trace(2 * s, 3 * s);
            cairo_set_source_rgba(cr, 0, 0, 0, 70 / 255.0);
            cairo_fill(cr);
            trace(0, 0);
            cairo_set_source_rgba(cr, 1, 1, 1, 1);
            // Keeps the path, which the outline stroke below needs.
            cairo_fill_preserve(cr);
            cairo_set_source_rgba(cr, 20 / 255.0, 20 / 255.0, 28 / 255.0, 1);
            cairo_set_line_width(cr, 1.6 * s);
            cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
            cairo_stroke(cr);
            cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
        }
    }
    // Before the caption, so a caption stays readable over a fading card.
    if (shown.fade) draw_over(frame, r.fade->image, 0, 0, static_cast<float>(std::clamp(*shown.fade, 0.0, 1.0)));
    if (shown.caption) {
        const CaptionStrip& c = *r.caption_card;
        double p = std::clamp<double>(c.progress, 0, 1);
        // Eases the travel at both ends: progress 0.25 gives 0.15625. Halfway from 902 to 65 gives
        // 483.5, rounded to 484.
        double e = p * p * (3 - 2 * p);
        auto y = static_cast<std::int64_t>(std::llround(c.normal_y + e * (c.raised_y - c.normal_y)));
        draw_over(frame, c.image, c.x, y, static_cast<float>(*shown.caption));
    }
    return feed_ffmpeg(r, std::move(frame.rgba), std::move(key));
}

void set_recorder_frame(Recorder& r, RgbaImage picture) {
    for (std::size_t i = 3; i < picture.rgba.size(); i += 4) picture.rgba[i] = 255;
    r.picture = std::move(picture);
    // Changes the key; without it the next frame could repeat the old picture's pixels.
    ++r.picture_generation;
    // A ring placed on the old picture does not outlive it.
    if (r.highlight && r.highlight->end > r.frame_count) r.highlight.reset();
}

std::optional<std::string> record_hold(Recorder& r, float seconds) {
    std::uint64_t n = frames_of(std::max(seconds, 0.0f), r.fps);
    for (std::uint64_t i = 0; i < n; ++i) {
        if (std::optional<std::string> e = compose_frame(r)) return e;
    }
    return std::nullopt;
}

void add_chapter_mark(Recorder& r, std::string_view raw_title) {
    // One line of the chapters file: no line break or control character.
    std::string plain;
    for (char c : without_controls(raw_title)) {
        if (c != ' ' || plain.empty() || plain.back() != ' ') plain += c;
    }
    std::string_view title = plain;
    std::size_t b = title.find_first_not_of(" \t\r\n\f\v");
    // A blank title adds no mark.
    if (b == std::string_view::npos) return;
    std::size_t e = title.find_last_not_of(" \t\r\n\f\v");
    r.chapter_marks.push_back({r.frame_count, std::string(title.substr(b, e - b + 1))});
}

// Waits for the narration to finish before marking; the comparison keeps the unsigned difference
// from wrapping.
std::optional<std::string> record_chapter(Recorder& r, std::string_view title) {
    std::uint64_t n = r.narration_end_frame > r.frame_count ? r.narration_end_frame - r.frame_count : 0;
    for (std::uint64_t i = 0; i < n; ++i) {
        if (std::optional<std::string> e = compose_frame(r)) return e;
    }
    add_chapter_mark(r, title);
    return std::nullopt;
}

std::optional<std::string> record_zoom(Recorder& r, std::optional<FracRect> region, float seconds) {
    FracRect target{0, 0, 1, 1};
    if (region) {
        // The same fraction on both axes keeps the picture's proportions. A region 0.5 by 0.25
        // gives 1.16 * 0.5 = 0.58; centred at 0.9 it would start at 0.61, which the clamp moves to
        // 0.42 so the view stays inside.
        float z = std::min(std::max({1.16f * region->w, 1.16f * region->h, 0.32f}), 1.0f);
        float ox = std::clamp(region->x + region->w / 2 - z / 2, 0.0f, 1.0f - z);
        float oy = std::clamp(region->y + region->h / 2 - z / 2, 0.0f, 1.0f - z);
        target = {ox, oy, z, z};
    }
    const FracRect start = r.zoom_view;
    const std::uint64_t n = ramp_of(seconds, r.fps);
    for (std::uint64_t i = 1; i <= n; ++i) {
        float t = std::min(float(i) / float(n), 1.0f);
        float e = t * t * (3 - 2 * t);
        r.zoom_view = {start.x + e * (target.x - start.x), start.y + e * (target.y - start.y),
                       start.w + e * (target.w - start.w), start.h + e * (target.h - start.h)};
        if (std::optional<std::string> err = compose_frame(r)) return err;
    }
    // The last step can miss by float rounding; the exact target lets base_frame use its plain
    // copy at full view.
    r.zoom_view = target;
    return std::nullopt;
}

std::optional<std::string> record_highlight(Recorder& r, FracRect rect, float seconds) {
    std::uint64_t n = frames_of(std::max(seconds, 0.0f), r.fps);
    // The end is exclusive, so zero frames never show a ring. It stays set afterwards, and
    // compose_frame skips it by its range.
    r.highlight = Recorder::Highlight{rect, r.frame_count, r.frame_count + n};
    for (std::uint64_t i = 0; i < n; ++i) {
        if (std::optional<std::string> e = compose_frame(r)) return e;
    }
    return std::nullopt;
}

}  // namespace desk
