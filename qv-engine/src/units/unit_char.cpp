/*
 * Rewrites typographic unit characters, decodes multi-byte UTF-8, classifies characters through
 * ICU and trims white space. Decoding reports malformed input as a sentinel outside Unicode with
 * length 1; the classifiers answer false for it, so trimming stops at a broken byte and keeps it.
 */
#include "qv-engine/src/units/unit_char.hpp"

#include "qv-engine/src/text/utf8.hpp"

#include <unicode/uchar.h>

namespace qv {

std::string normalize_unit_char(char32_t c) {
    switch (c) {
        case U'\u00B2': return "^2";
        case U'\u00B3': return "^3";
        case U'\u00B7':
        case U'\u22C5': return "*";
        case U'\u2212': return "-";
        default: break;
    }
    std::string out;
    utf8_append(out, c);
    return out;
}


DecodedChar decode_utf8_multibyte(std::string_view text, std::size_t pos) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char b0 = byte(pos);
    std::size_t len;
    char32_t cp;
    // The smallest code point that needs this length. Lead bytes 0xC0 and 0xC1 are accepted at
    // first and caught by this bound: C0 80 decodes to 0, below 0x80.
    char32_t min;
    if ((b0 & 0xE0) == 0xC0) {
        len = 2, cp = b0 & 0x1F, min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        len = 3, cp = b0 & 0x0F, min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        len = 4, cp = b0 & 0x07, min = 0x10000;
    } else {
        // A continuation byte or a lead of 0xF8 and above. An ASCII byte would land here too, so
        // callers must handle those first, as decode_utf8 does.
        return {invalid_code_point, 1};
    }
    if (pos + len > text.size()) return {invalid_code_point, 1};
    for (std::size_t i = 1; i < len; ++i) {
        const unsigned char b = byte(pos + i);
        if ((b & 0xC0) != 0x80) return {invalid_code_point, 1};
        cp = (cp << 6) | (b & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not characters.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        return {invalid_code_point, 1};
    }
    return {cp, len};
}

bool is_unicode_space_beyond_ascii(char32_t c) {
    // The sentinel is filtered out before ICU, which is given code points only.
    if (c == invalid_code_point) return false;
    return u_isUWhiteSpace(static_cast<UChar32>(c));
}

bool is_unicode_alphanumeric(char32_t c) {
    if (c < 0x80) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    }
    if (c == invalid_code_point) return false;
    const auto cp = static_cast<UChar32>(c);
    if (u_isUAlphabetic(cp)) return true;
    // Digits are not Alphabetic, so numbers need the general category; "²", for one, is
    // U_OTHER_NUMBER.
    const int8_t type = u_charType(cp);
    return type == U_DECIMAL_DIGIT_NUMBER || type == U_LETTER_NUMBER || type == U_OTHER_NUMBER;
}

std::string_view trim_unicode_space(std::string_view text) {
    const auto ascii_space = [](char c) { return c == ' ' || (c >= 0x09 && c <= 0x0D); };
    std::size_t begin = 0;
    while (begin < text.size()) {
        if (ascii_space(text[begin])) {
            ++begin;
            continue;
        }
        const DecodedChar d = decode_utf8(text, begin);
        if (!is_unicode_space(d.cp)) break;
        begin += d.len;
    }
    std::size_t end = text.size();
    while (end > begin && ascii_space(text[end - 1])) --end;
    if (end > begin && static_cast<unsigned char>(text[end - 1]) >= 0x80) {
        // A character of several bytes ends the text: scan forward so that
        // the end always falls on a character boundary.
        const std::size_t limit = end;
        // The end moves only past characters that are not spaces. For "m" followed by U+00A0,
        // limit is 3: "m" sets the end to 1 and the no-break space leaves it there. The first loop
        // stopped at a non-space, so the end is set at least once.
        for (std::size_t pos = begin; pos < limit;) {
            const DecodedChar d = decode_utf8(text, pos);
            pos += d.len;
            if (!is_unicode_space(d.cp)) end = pos;
        }
    }
    // The result is a view into the caller's text, empty when that was all white space.
    return text.substr(begin, end - begin);
}

}  // namespace qv
