/*
 * Wraps text by turning single blanks into line breaks and keeps the byte offsets of those blanks,
 * so the text never changes length. soft_wrap makes the offsets, carry_soft_breaks shifts them
 * after an edit, and without_soft_breaks uses them to restore the blanks while typed breaks stay.
 */
#include "desktop/src/window/soft_wrap.hpp"

#include <algorithm>

namespace desk {

SoftWrapped soft_wrap(std::string_view text, float max_width, const TextMeasure& width_of) {
    SoftWrapped out{std::string(text), {}};
    std::size_t line_start = 0;
    std::size_t candidate = std::string_view::npos;  // the last blank before a word on this line
    // Runs one step past the last byte so that the final word is measured too.
    for (std::size_t i = 0; i <= text.size(); ++i) {
        const bool end = i == text.size();
        if (!end && text[i] == '\n') {
            line_start = i + 1;
            candidate = std::string_view::npos;
            continue;
        }
        // At the end of a word: break before it when the line ran past.
        const bool word_end = (end || text[i] == ' ') && i > line_start && text[i - 1] != ' ';
        // With one unit per character and a width of 5, "aa bb cc" keeps "aa bb" (5 is not over 5)
        // and breaks at offset 5, once "cc" makes it 8.
        if (word_end && candidate != std::string_view::npos &&
            width_of(text.substr(line_start, i - line_start)) > max_width) {
            out.shown[candidate] = '\n';
            out.soft.push_back(candidate);
            line_start = candidate + 1;
            candidate = std::string_view::npos;
        }
        if (!end && text[i] == ' ' && i + 1 < text.size() && text[i + 1] != ' ' && text[i + 1] != '\n') candidate = i;
    }
    return out;
}

std::string without_soft_breaks(std::string_view shown, const std::vector<std::size_t>& soft) {
    std::string out(shown);
    for (std::size_t at : soft) {
        // Offsets that no longer point at a break are skipped.
        if (at < out.size() && out[at] == '\n') out[at] = ' ';
    }
    return out;
}

std::vector<std::size_t> carry_soft_breaks(std::string_view before, std::string_view after,
                                           const std::vector<std::size_t>& soft) {
    std::size_t prefix = 0;
    const std::size_t shorter = std::min(before.size(), after.size());
    while (prefix < shorter && before[prefix] == after[prefix]) ++prefix;
    // Capped at what the prefix left, so that repeated characters are not counted on both sides.
    std::size_t suffix = 0;
    while (suffix < shorter - prefix && before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix]) ++suffix;
    std::vector<std::size_t> carried;
    for (std::size_t at : soft) {
        if (at < prefix) {
            carried.push_back(at);
        } else if (at >= before.size() - suffix) {
            // Adding first keeps the unsigned sum from wrapping.
            carried.push_back(at + after.size() - before.size());
        }
    }
    return carried;
}

}  // namespace desk
