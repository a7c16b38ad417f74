/*
 * Answers character property questions and maps case over UTF-8 text, with ICU supplying the data
 * beyond ASCII. Most functions settle ASCII by direct comparison and call ICU only for the rest.
 * Text functions decode one code point at a time, then test it or append its mapping to the
 * output. Lower-casing also looks at neighbouring characters, because a capital sigma has two
 * small forms.
 */
#include "qv-engine/src/text/unicode.hpp"

#include <unicode/uchar.h>
#include <unicode/ustring.h>
#include <unicode/utf16.h>

namespace qv {

// [SECTION] Character properties

bool uni_is_white_space(char32_t cp) {
    if (cp < 0x80) return cp == ' ' || (cp >= 0x09 && cp <= 0x0D);
    return u_isUWhiteSpace(static_cast<UChar32>(cp));
}

bool uni_is_alphabetic(char32_t cp) {
    // Setting bit 0x20 folds capitals onto small letters: 'A' (0x41) becomes 0x61. The neighbours
    // stay out, as '@' becomes 0x60 and '[' becomes 0x7B, just outside 'a' to 'z'.
    if (cp < 0x80) return (cp | 0x20) >= 'a' && (cp | 0x20) <= 'z';
    return u_isUAlphabetic(static_cast<UChar32>(cp));
}

bool uni_is_uppercase(char32_t cp) {
    if (cp < 0x80) return cp >= 'A' && cp <= 'Z';
    return u_isUUppercase(static_cast<UChar32>(cp));
}

bool uni_is_lowercase(char32_t cp) {
    if (cp < 0x80) return cp >= 'a' && cp <= 'z';
    return u_isULowercase(static_cast<UChar32>(cp));
}

int uni_decimal_value(char32_t cp) {
    if (cp < 0x80) return cp >= '0' && cp <= '9' ? static_cast<int>(cp - '0') : -1;
    // The category test keeps out digits that are not Nd: superscript two gives -1 here, although
    // uni_is_digit accepts it.
    if (u_charType(static_cast<UChar32>(cp)) != U_DECIMAL_DIGIT_NUMBER) return -1;
    return u_charDigitValue(static_cast<UChar32>(cp));
}

static int numeric_type(char32_t cp) {
    return u_getIntPropertyValue(static_cast<UChar32>(cp), UCHAR_NUMERIC_TYPE);
}

bool uni_is_digit(char32_t cp) {
    const int t = numeric_type(cp);
    // Fractions such as one half have the type Numeric, so they fail here but pass uni_is_numeric.
    return t == U_NT_DECIMAL || t == U_NT_DIGIT;
}

bool uni_is_numeric(char32_t cp) { return numeric_type(cp) != U_NT_NONE; }

// The result is a view into s and is valid only as long as the text behind s.
std::string_view uni_trim_white_space(std::string_view s) {
    std::size_t begin = 0;
    while (begin < s.size()) {
        std::size_t p = begin;
        if (!uni_is_white_space(utf8_next(s, p))) break;
        begin = p;
    }
    std::size_t end = s.size();
    // Stopping at begin keeps the backward walk out of what the first loop passed; a text of white
    // space alone ends as an empty view.
    while (end > begin) {
        const std::size_t at = utf8_prev(s, end);
        std::size_t p = at;
        if (!uni_is_white_space(utf8_next(s, p))) break;
        end = at;
    }
    return s.substr(begin, end - begin);
}

// [SECTION] Case mapping

namespace {

using MapFn = int32_t (*)(UChar*, int32_t, const UChar*, int32_t, const char*, UErrorCode*);

// Maps one character through ICU in the root locale. On its own a capital
// sigma maps to the medial form: the final form is decided by the caller.
void append_mapped(std::string& out, char32_t cp, MapFn map) {
    // Two units hold a surrogate pair, needed above U+FFFF. The append macro below checks nothing,
    // so cp must be a valid code point.
    UChar src[2];
    int32_t n = 0;
    U16_APPEND_UNSAFE(src, n, static_cast<UChar32>(cp));
    UChar dst[16];
    // ICU calls return at once if the status already holds a failure, so it must start as
    // U_ZERO_ERROR.
    UErrorCode err = U_ZERO_ERROR;
    const int32_t len = map(dst, 16, src, n, "", &err);
    if (U_FAILURE(err)) {
        utf8_append(out, cp);
        return;
    }
    // One character may map to several, and U16_NEXT joins surrogate pairs before each is written
    // as UTF-8.
    for (int32_t i = 0; i < len;) {
        UChar32 c;
        U16_NEXT(dst, i, len, c);
        utf8_append(out, static_cast<char32_t>(c));
    }
}

bool is_cased(char32_t cp) { return u_hasBinaryProperty(static_cast<UChar32>(cp), UCHAR_CASED); }

bool is_case_ignorable(char32_t cp) {
    return u_hasBinaryProperty(static_cast<UChar32>(cp), UCHAR_CASE_IGNORABLE);
}

// The Final_Sigma condition for the capital sigma at s[at, after): a cased
// letter before it (case-ignorables skipped) and none after it.
bool is_final_sigma(std::string_view s, std::size_t at, std::size_t after) {
    bool cased_before = false;
    for (std::size_t p = at; p > 0;) {
        p = utf8_prev(s, p);
        std::size_t q = p;
        const char32_t c = utf8_next(s, q);
        // Ignorables are tested before casing, so a modifier letter that is both is skipped and
        // the search goes on.
        if (is_case_ignorable(c)) continue;
        cased_before = is_cased(c);
        break;
    }
    if (!cased_before) return false;
    for (std::size_t p = after; p < s.size();) {
        const char32_t c = utf8_next(s, p);
        if (is_case_ignorable(c)) continue;
        return !is_cased(c);
    }
    // Reaching the end of the text counts as no cased letter after: the last sigma of "ΟΔΟΣ" is
    // final, while a lone sigma has already failed the test before it.
    return true;
}

}  // namespace

void uni_append_upper(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp >= 'a' && cp <= 'z' ? cp - 32 : cp));
        return;
    }
    append_mapped(out, cp, u_strToUpper);
}

std::string uni_upper(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t p = 0; p < s.size();) uni_append_upper(out, utf8_next(s, p));
    return out;
}

void uni_append_lower_range(std::string& out, std::string_view s, std::size_t begin,
                            std::size_t end) {
    // The bounds are byte offsets and should fall on character boundaries, since a character
    // starting before end is mapped whole.
    for (std::size_t p = begin; p < end;) {
        const std::size_t at = p;
        const char32_t cp = utf8_next(s, p);
        if (cp < 0x80) {
            out.push_back(static_cast<char>(cp >= 'A' && cp <= 'Z' ? cp + 32 : cp));
        } else if (cp == 0x03A3) {
            // Sigma is caught before append_mapped, which sees one character without its context.
            // At this point p already lies past the sigma, as is_final_sigma expects.
            utf8_append(out, is_final_sigma(s, at, p) ? 0x03C2 : 0x03C3);
        } else {
            append_mapped(out, cp, u_strToLower);
        }
    }
}

std::string uni_lower(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    uni_append_lower_range(out, s, 0, s.size());
    return out;
}

}  // namespace qv
