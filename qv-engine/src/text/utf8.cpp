/*
 * Walks UTF-8 text by bytes in both directions and encodes code points. Only the decoder
 * validates; the counting and stepping helpers just tell continuation bytes from others, so on
 * malformed text their counts can differ from a decoding walk: a stray 0x80 is one decoded step
 * but adds nothing to the length.
 */
#include "qv-engine/src/text/utf8.hpp"

namespace qv {

char32_t utf8_next(std::string_view s, std::size_t& pos) {
    const auto b0 = static_cast<unsigned char>(s[pos]);
    if (b0 < 0x80) {
        ++pos;
        return b0;
    }
    std::size_t need;
    char32_t cp;
    // 0xC0 and 0xC1 could only start overlong forms, so they fall through to the malformed branch,
    // as do leads above 0xF4.
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        need = 1;
        cp = b0 & 0x1F;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        need = 2;
        cp = b0 & 0x0F;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        need = 3;
        cp = b0 & 0x07;
    } else {
        ++pos;
        return 0xFFFD;
    }
    // The last byte needed sits at pos + need, so it must lie below s.size().
    if (pos + need >= s.size()) {
        ++pos;
        return 0xFFFD;
    }
    for (std::size_t i = 1; i <= need; ++i) {
        const auto b = static_cast<unsigned char>(s[pos + i]);
        if (!utf8_is_continuation(b)) {
            ++pos;
            return 0xFFFD;
        }
        // Each byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
        cp = (cp << 6) | (b & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are malformed.
    if ((need == 2 && cp < 0x800) || (need == 3 && cp < 0x10000) || cp > 0x10FFFF ||
        (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++pos;
        return 0xFFFD;
    }
    pos += need + 1;
    return cp;
}

void utf8_append(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

std::size_t utf8_length(std::string_view s) {
    std::size_t n = 0;
    for (char c : s) n += !utf8_is_continuation(static_cast<unsigned char>(c));
    return n;
}

std::size_t utf8_offset(std::string_view s, std::size_t index) {
    std::size_t pos = 0;
    for (; pos < s.size(); ++pos) {
        if (!utf8_is_continuation(static_cast<unsigned char>(s[pos]))) {
            // Index counts down over lead bytes: in "aé", 1 gives offset 1 and 2 gives 3, the
            // size.
            if (index == 0) return pos;
            --index;
        }
    }
    return s.size();
}

std::size_t utf8_prev(std::string_view s, std::size_t pos) {
    // Steps back before testing, so pos 0 would wrap around.
    do --pos;
    while (pos > 0 && utf8_is_continuation(static_cast<unsigned char>(s[pos])));
    return pos;
}

std::size_t utf8_char_size(std::string_view s, std::size_t pos) {
    std::size_t end = pos + 1;
    while (end < s.size() && utf8_is_continuation(static_cast<unsigned char>(s[end]))) ++end;
    return end - pos;
}

}  // namespace qv
