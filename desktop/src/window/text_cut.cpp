#include "desktop/src/window/text_cut.hpp"

#include <algorithm>
#include <vector>

namespace desk {

namespace {

bool continuation_byte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

std::string_view without_trailing_blanks(std::string_view text) {
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

std::string with_ellipsis(std::string_view prefix) {
    std::string out(without_trailing_blanks(prefix));
    out += kEllipsis;
    return out;
}

}  // namespace

std::string cut_to_width(std::string_view text, float max_width, const TextMeasure& width_of) {
    if (width_of(text) <= max_width) return std::string(text);
    // Ends of the prefixes that keep whole code points; a stray continuation
    // byte stays with the code point before it.
    std::vector<std::size_t> ends;
    for (std::size_t i = 1; i < text.size(); ++i) {
        if (!continuation_byte(text[i])) ends.push_back(i);
    }
    // Widths grow with the prefix: the longest prefix that fits is found by
    // halving.
    std::size_t lo = 0, hi = ends.size();  // answer among ends[0, hi); lo counts those known to fit
    while (lo < hi) {
        std::size_t mid = lo + (hi - lo) / 2;
        if (width_of(with_ellipsis(text.substr(0, ends[mid]))) <= max_width) {
            lo = mid + 1;
        } else {
            hi = mid;
        }
    }
    if (lo == 0) return std::string(kEllipsis);
    return with_ellipsis(text.substr(0, ends[lo - 1]));
}

std::string one_line(std::string_view text) {
    std::string out(text);
    std::replace_if(out.begin(), out.end(), [](char c) { return c == '\n' || c == '\r' || c == '\t'; }, ' ');
    return out;
}

}  // namespace desk
