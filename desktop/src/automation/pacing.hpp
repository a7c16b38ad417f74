// The timing rules of a filmed run: how the pointer glides to a step's
// widget, how a typed text is cut into prefixes, how long a caption stays
// without a duration of its own, and how many frames a stretch of video
// time takes. Video time counts recorded frames, not the time taken.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "desktop/src/action/action.hpp"

namespace desk {

struct AutomationSession;
struct DesktopApp;

inline constexpr std::size_t kMaxTypingPrefixes = 14;
inline constexpr float kTypingSeconds = 1.6f;

// The prefixes shown while a search or question is typed: cut at spaces
// (U+0020 only), at most 14, the last the whole text.
std::vector<std::string> typing_steps(std::string_view text);
// Appends the prefix of step j (from 1) of m to `prefixes`: the text up to
// cut point ceil(j n / m) - 1 of the n cut points.
void push_typing_prefix(std::vector<std::string>& prefixes, std::string_view text,
                        const std::vector<std::size_t>& cuts, std::size_t j, std::size_t m);

// words / 2.6 + 1 seconds, at least 2.5.
float reading_seconds(std::string_view text);

// round(seconds x fps) frames, halves away from zero, in 32-bit arithmetic.
std::uint64_t frames_for_seconds(float seconds, std::uint32_t fps);

// Frames of the pointer's glide (at least 1), of the ring after it, and of
// the click after the pointer arrives.
std::uint64_t glide_frames(std::uint32_t fps);
std::uint64_t highlight_tail_frames(std::uint32_t fps);
std::uint64_t click_tail_frames(std::uint32_t fps);

// Where the pointer aims inside a widget's rectangle: the caret end of a
// text box, else the middle.
inline constexpr float kTextBoxAimX = 0.86f, kTextBoxAimY = 0.60f;
inline constexpr float kPointerStartX = 0.5f, kPointerStartY = 0.62f;

// While recording with the pointer shown: the pointer glides to the widget
// that `action` uses, the ring lights up around it, and the click is filmed.
// An action with no widget on screen records nothing; a widget rectangle
// that the resolver rejects is the error.
std::optional<std::string> glide_pointer(AutomationSession& session, const DesktopApp& app, const Action& action);

// round(fps x ms / 1000) frames of the current picture, recorded at once.
std::optional<std::string> record_for_ms(AutomationSession& session, std::uint64_t ms);

}  // namespace desk
