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

inline std::string join_texts(const std::vector<std::string>& parts, std::string_view separator) {
    std::string out;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i) out += separator;
        out += parts[i];
    }
    return out;
}

}  // namespace qv
