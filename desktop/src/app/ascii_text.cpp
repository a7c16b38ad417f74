/*
 * Lowercases a copy of the text, byte by byte and independent of the locale.
 */
#include "desktop/src/app/ascii_text.hpp"

namespace desk {

std::string ascii_lowercase(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

}  // namespace desk
