#include "desktop/src/window/text_cut.hpp"

#include <algorithm>
#include <vector>

#include "qv-engine/src/text/utf8.hpp"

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
    // At a word: a blank in the later half of what fits ends it ("swath = …",
    // never "swath = 130.90909…").
    std::string_view kept = text.substr(0, ends[lo - 1]);
    const std::size_t blank = kept.find_last_of(' ');
    if (blank != std::string_view::npos && blank >= kept.size() / 2 && ends[lo - 1] < text.size() && text[ends[lo - 1]] != ' ')
        kept = kept.substr(0, blank);
    return with_ellipsis(kept);
}

std::string cut_at_word(std::string_view text, float max_width, const TextMeasure& width_of) {
    if (width_of(text) <= max_width) return std::string(text);
    std::string best;
    for (std::size_t blank = text.find(' '); blank != std::string_view::npos; blank = text.find(' ', blank + 1)) {
        std::string_view words = without_trailing_blanks(text.substr(0, blank));
        if (words.empty()) continue;
        std::string candidate = with_ellipsis(words);
        if (width_of(candidate) > max_width) break;
        best = std::move(candidate);
    }
    return best;
}

std::string one_line(std::string_view text) {
    std::string out(text);
    std::replace_if(out.begin(), out.end(), [](char c) { return c == '\n' || c == '\r' || c == '\t'; }, ' ');
    return out;
}

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The word that starts at `at`, without the punctuation that ends it.
std::string_view word_at(std::string_view text, std::size_t at) {
    std::size_t end = text.find_first_of(" \n", at);
    std::string_view word = text.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at);
    while (!word.empty() && std::string_view(".,;:!?)").find(word.back()) != std::string_view::npos) word.remove_suffix(1);
    return word;
}

// A unit written after a number: a short symbol ("m", "km²", "°", "%").
bool is_unit(std::string_view word) {
    static constexpr std::string_view kUnits[] = {"m", "km", "cm", "mm", "m²", "km²", "ha", "m³", "s", "ms", "h",
                                                  "min", "°", "%", "‰", "K", "°C", "rad", "deg", "degrees",
                                                  "nm", "µm", "px", "dB", "W", "m/s", "km/h"};
    for (std::string_view unit : kUnits)
        if (word == unit) return true;
    return false;
}

// Whether the blank at `i` may end a line.
bool breaks_at(std::string_view text, std::size_t i) {
    char before = i > 0 ? text[i - 1] : ' ';
    char after = i + 1 < text.size() ? text[i + 1] : ' ';
    if (is_digit(before) && is_unit(word_at(text, i + 1))) return false;
    // "1 : 50000": the blanks on either side of a ratio's colon.
    if (after == ':' && is_digit(before) && i + 3 < text.size() && text[i + 2] == ' ' && is_digit(text[i + 3])) return false;
    if (before == ':' && is_digit(after) && i >= 3 && text[i - 2] == ' ' && is_digit(text[i - 3])) return false;
    return true;
}

}  // namespace

std::vector<std::string_view> wrap_to_width(std::string_view text, float max_width, const TextMeasure& width_of) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t hard = text.find('\n', start);
        std::size_t limit = hard == std::string_view::npos ? text.size() : hard;
        if (start == limit) {  // an empty line
            lines.emplace_back();
            ++start;
            continue;
        }
        // The longest run up to a blank that may break and still fits.
        std::size_t end = start, fit = std::string_view::npos;
        while (end < limit) {
            std::size_t blank = end;
            while (blank < limit && !(text[blank] == ' ' && breaks_at(text, blank))) ++blank;
            if (width_of(text.substr(start, blank - start)) > max_width) break;
            fit = blank;
            end = blank < limit ? blank + 1 : limit;
        }
        if (fit == std::string_view::npos) {
            // One word wider than the line: as many code points as fit (one at least).
            std::size_t cut = start + qv::utf8_char_size(text.substr(start), 0);
            while (cut < limit) {
                std::size_t next = cut + qv::utf8_char_size(text.substr(cut), 0);
                if (width_of(text.substr(start, next - start)) > max_width) break;
                cut = next;
            }
            fit = cut;
        }
        lines.push_back(text.substr(start, fit - start));
        start = fit;
        while (start < limit && text[start] == ' ') ++start;
        if (start == limit && limit < text.size()) ++start;  // the line break itself
    }
    if (lines.empty()) lines.emplace_back();
    return lines;
}

}  // namespace desk
