// UTF-8 walking shared by the JSON layer, units, number formats and the
// runtime's texts. Character counts are the number of bytes that do not
// continue a sequence, so walking a text never needs to decode it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace qv {

inline bool utf8_is_continuation(unsigned char b) { return (b & 0xC0) == 0x80; }

// Decodes the code point at byte `pos` and moves `pos` past it. A malformed
// sequence yields U+FFFD and advances one byte, so a walk always terminates.
char32_t utf8_next(std::string_view s, std::size_t& pos);

// Appends the UTF-8 encoding of `cp` (a scalar value).
void utf8_append(std::string& out, char32_t cp);

// Number of code points in `s`.
std::size_t utf8_length(std::string_view s);

// Byte offset of code point `index`; an index past the end gives s.size().
std::size_t utf8_offset(std::string_view s, std::size_t index);

// Code points in s[0, byte): converts a byte offset back to a character position.
inline std::size_t utf8_index(std::string_view s, std::size_t byte) {
    return utf8_length(s.substr(0, byte));
}

// Byte offset of the code point that ends at `pos` (pos > 0).
std::size_t utf8_prev(std::string_view s, std::size_t pos);

// Byte length of the code point that starts at `pos` (1 for a stray byte).
std::size_t utf8_char_size(std::string_view s, std::size_t pos);

}  // namespace qv
