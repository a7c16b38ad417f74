#include "desktop/src/automation/pacing.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "desktop/src/action/action_args.hpp"
#include "qv-engine/src/text/utf8.hpp"

namespace desk {

std::vector<std::string> typing_steps(std::string_view text) {
    std::vector<std::size_t> cuts;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == ' ') cuts.push_back(i);
    }
    cuts.push_back(text.size());
    std::size_t n = cuts.size();
    std::size_t m = std::min(n, kMaxTypingPrefixes);
    std::vector<std::string> prefixes;
    for (std::size_t j = 1; j <= m; ++j) {
        std::size_t cut = (j * n + m - 1) / m - 1;  // ceil(j n / m) - 1
        prefixes.emplace_back(text.substr(0, cuts[cut]));
    }
    return prefixes;
}

float reading_seconds(std::string_view text) {
    std::size_t words = 0;
    bool in_word = false;
    for (std::size_t pos = 0; pos < text.size();) {
        bool white = is_white_space(qv::utf8_next(text, pos));
        if (!white && !in_word) ++words;
        in_word = !white;
    }
    return std::max(2.5f, static_cast<float>(words) / 2.6f + 1.0f);
}

std::uint64_t frames_for_seconds(float seconds, std::uint32_t fps) {
    float product = std::round(seconds * static_cast<float>(fps));
    if (!(product > 0.0f)) return 0;
    if (product >= 18446744073709551615.0f) return std::numeric_limits<std::uint64_t>::max();
    return static_cast<std::uint64_t>(product);
}

std::uint64_t glide_frames(std::uint32_t fps) { return std::max<std::uint64_t>(1, frames_for_seconds(0.7f, fps)); }
std::uint64_t highlight_tail_frames(std::uint32_t fps) { return frames_for_seconds(1.4f, fps); }
std::uint64_t click_tail_frames(std::uint32_t fps) { return frames_for_seconds(0.35f, fps); }

}  // namespace desk
