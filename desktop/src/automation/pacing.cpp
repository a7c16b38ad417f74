/*
 * Turns seconds into frame counts and films the pointer's way to a widget. glide_pointer finds the
 * widget's rectangle, converts it to fractions of the recorded picture, then composes one frame
 * per step of the glide and a few more for the click. Position, ring and click are left in the
 * recorder, where compose_frame works from them. Since time is counted in frames, these calls film
 * their whole stretch before they return.
 */
#include "desktop/src/automation/pacing.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "desktop/src/action/action_args.hpp"
#include "desktop/src/automation/action_region.hpp"
#include "desktop/src/automation/script_runner.hpp"
#include "desktop/src/record/compose.hpp"
#include "qv-engine/src/text/utf8.hpp"

namespace desk {

std::vector<std::string> typing_steps(std::string_view text) {
    std::vector<std::size_t> cuts;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == ' ') cuts.push_back(i);
    }
    // The end of the text is the last cut, so even an empty text yields one (empty) prefix. "a b"
    // has cuts 1 and 3 and gives "a" and "a b".
    cuts.push_back(text.size());
    const std::size_t m = std::min(cuts.size(), kMaxTypingPrefixes);
    std::vector<std::string> prefixes;
    for (std::size_t j = 1; j <= m; ++j) push_typing_prefix(prefixes, text, cuts, j, m);
    return prefixes;
}

void push_typing_prefix(std::vector<std::string>& prefixes, std::string_view text,
                        const std::vector<std::size_t>& cuts, std::size_t j, std::size_t m) {
    const std::size_t n = cuts.size();
    // With 20 cuts and 14 steps, step 1 takes ceil(20/14) - 1 = 1, the second cut, and step 14
    // takes 19, the whole text. With no more cuts than steps allowed, each cut is used once.
    const std::size_t cut = (j * n + m - 1) / m - 1;  // ceil(j n / m) - 1
    prefixes.emplace_back(text.substr(0, cuts[cut]));
}

float reading_seconds(std::string_view text) {
    std::size_t words = 0;
    bool in_word = false;
    for (std::size_t pos = 0; pos < text.size();) {
        bool white = is_white_space(qv::utf8_next(text, pos));
        if (!white && !in_word) ++words;
        in_word = !white;
    }
    // 13 words give 13 / 2.6 + 1 = 6 seconds; up to three words stay at the 2.5 minimum.
    return std::max(2.5f, static_cast<float>(words) / 2.6f + 1.0f);
}

std::uint64_t frames_for_seconds(float seconds, std::uint32_t fps) {
    float product = std::round(seconds * static_cast<float>(fps));
    // Written as a negated comparison so that NaN gives 0 too.
    if (!(product > 0.0f)) return 0;
    // As a float this limit is 2^64, and converting a value that large to the integer type is
    // undefined.
    if (product >= 18446744073709551615.0f) return std::numeric_limits<std::uint64_t>::max();
    return static_cast<std::uint64_t>(product);
}

// At 30 frames a second this is 21. The minimum of 1 keeps the glide's i / n from dividing by
// zero.
std::uint64_t glide_frames(std::uint32_t fps) { return std::max<std::uint64_t>(1, frames_for_seconds(0.7f, fps)); }
std::uint64_t highlight_tail_frames(std::uint32_t fps) { return frames_for_seconds(1.4f, fps); }
std::uint64_t click_tail_frames(std::uint32_t fps) { return frames_for_seconds(0.35f, fps); }

std::optional<std::string> glide_pointer(AutomationSession& session, const DesktopApp& app, const Action& action) {
    if (!session.recorder || !session.recorder->show_pointer) return std::nullopt;
    std::optional<std::string> region = action_region(app, action);
    if (!region) return std::nullopt;
    auto pixels = region_rect_pixels(app, *region);
    if (const std::string* error = std::get_if<std::string>(&pixels)) return *error;
    const PixelRect& p = std::get<PixelRect>(pixels);
    Recorder& r = *session.recorder;
    const float W = r.picture.width == 0 ? 1.0f : float(r.picture.width);
    const float H = r.picture.height == 0 ? 1.0f : float(r.picture.height);
    const FracRect box{float(p.x) / W, float(p.y) / H, float(p.w) / W, float(p.h) / H};
    const bool text_box = std::holds_alternative<act::Search>(action) || std::holds_alternative<act::Ask>(action);
    const float u = text_box ? kTextBoxAimX : 0.5f, v = text_box ? kTextBoxAimY : 0.5f;
    const float tx = box.x + u * box.w, ty = box.y + v * box.h;
    // The first glide starts from the fixed point, later ones from where the pointer was left.
    const auto [sx, sy] = r.pointer.value_or(std::pair{kPointerStartX, kPointerStartY});
    const std::uint64_t n = glide_frames(r.fps);
    const std::uint64_t f = r.frame_count;
    // With n = 21 at 30 fps and f = 100, the ring runs from frame 110, midway through the glide,
    // to 100 + 21 + 42 = 163.
    r.highlight = Recorder::Highlight{box, f + n / 2, f + n + highlight_tail_frames(r.fps)};
    r.pointer_box = box;
    for (std::uint64_t i = 1; i <= n; ++i) {
        const float t = std::min(float(i) / float(n), 1.0f);
        // Eases in and out: a quarter of the time covers about 0.16 of the way, half covers half,
        // and t = 1 lands exactly on the target.
        const float e = (3.0f - 2.0f * t) * t * t;
        r.pointer = std::pair{sx + e * (tx - sx), sy + e * (ty - sy)};
        if (std::optional<std::string> error = compose_frame(r)) return error;
    }
    r.click = Recorder::Click{tx, ty, r.frame_count};
    for (std::uint64_t i = 0, tail = click_tail_frames(r.fps); i < tail; ++i) {
        if (std::optional<std::string> error = compose_frame(r)) return error;
    }
    return std::nullopt;
}

std::optional<std::string> record_for_ms(AutomationSession& session, std::uint64_t ms) {
    if (!session.recorder) return std::nullopt;
    const std::uint64_t n = frames_for_seconds(static_cast<float>(ms) / 1000.0f, session.recorder->fps);
    for (std::uint64_t i = 0; i < n; ++i) {
        if (std::optional<std::string> error = compose_frame(*session.recorder)) return error;
    }
    return std::nullopt;
}

}  // namespace desk
