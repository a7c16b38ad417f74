// Small text helpers of the engine's messages.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qv {

// Kind names and tags as words: "temperature_difference" reads "temperature difference".
inline std::string underscores_as_blanks(std::string_view s) {
    std::string out(s);
    for (char& c : out) {
        if (c == '_') c = ' ';
    }
    return out;
}

// Messages quote at most this many code points of a value the user gave:
// a megabyte of input must not come back whole inside an error.
inline constexpr std::size_t kQuotedValueLimit = 200;

// `text` unchanged when it is short enough, else its first kQuotedValueLimit
// code points followed by "...".
inline std::string clipped_quote(std::string_view text) {
    std::size_t code_points = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;  // continuation byte
        if (code_points++ == kQuotedValueLimit) return std::string(text.substr(0, i)) + "...";
    }
    return std::string(text);
}

inline std::string join_texts(const std::vector<std::string>& parts, std::string_view separator) {
    std::string out;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i) out += separator;
        out += parts[i];
    }
    return out;
}

}  // namespace qv
