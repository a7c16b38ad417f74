// Characters of unit texts: the rewriting of typographic characters that the
// unit parser applies before tokenising ("m²" reads as "m^2", "N·m" as
// "N*m"), and the UTF-8 decoding and character classes it relies on.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace qv {

// One character in, its text out: ² → "^2", ³ → "^3", · and ⋅ → "*",
// − (minus sign) → "-"; every other character is its own UTF-8 text.
std::string normalize_unit_char(char32_t c);


// A code point decoded from UTF-8 and the bytes it took. A malformed
// sequence decodes as one byte of invalid_code_point, so that every byte of
// a text belongs to exactly one character.
struct DecodedChar {
    char32_t cp;
    std::size_t len;
};
inline constexpr char32_t invalid_code_point = 0x110000;

DecodedChar decode_utf8_multibyte(std::string_view text, std::size_t pos);

// The character at byte `pos` (< text.size()); ASCII takes the inline path.
inline DecodedChar decode_utf8(std::string_view text, std::size_t pos) {
    const auto b = static_cast<unsigned char>(text[pos]);
    if (b < 0x80) return {b, 1};
    return decode_utf8_multibyte(text, pos);
}

bool is_unicode_space_beyond_ascii(char32_t c);

// Unicode White_Space.
inline bool is_unicode_space(char32_t c) {
    if (c < 0x80) return c == ' ' || (c >= 0x09 && c <= 0x0D);
    return is_unicode_space_beyond_ascii(c);
}

// Unicode Alphabetic, or a number (general categories Nd, Nl, No).
bool is_unicode_alphanumeric(char32_t c);

// text without Unicode white space at either end.
std::string_view trim_unicode_space(std::string_view text);

}  // namespace qv
