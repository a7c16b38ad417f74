// The timing rules of a filmed run: how a typed text is cut into prefixes,
// how long a caption stays without a duration of its own, and how many
// frames a stretch of video time takes. Video time counts recorded frames.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace desk {

inline constexpr std::size_t kMaxTypingPrefixes = 14;
inline constexpr float kTypingSeconds = 1.6f;

// The prefixes shown while a search or question is typed: cut at spaces
// (U+0020 only), at most 14, the last the whole text.
std::vector<std::string> typing_steps(std::string_view text);

// words / 2.6 + 1 seconds, at least 2.5.
float reading_seconds(std::string_view text);

// round(seconds x fps) frames, halves away from zero, in 32-bit arithmetic.
std::uint64_t frames_for_seconds(float seconds, std::uint32_t fps);

// Frames of the pointer's glide (at least 1), of the ring after it, and of
// the click after the pointer arrives.
std::uint64_t glide_frames(std::uint32_t fps);
std::uint64_t highlight_tail_frames(std::uint32_t fps);
std::uint64_t click_tail_frames(std::uint32_t fps);

}  // namespace desk
