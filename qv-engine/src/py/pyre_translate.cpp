/*
 * Rewrites a pattern in one pass from left to right, copying whatever needs no change. An escape
 * is consumed whole before brackets and braces are looked at, so an escaped one never opens or
 * closes anything. Between steps only the position and whether it lies inside a character class
 * are kept. The one error is a backslash at the very end.
 */
#include "qv-engine/src/py/pyre_translate.hpp"

#include "qv-engine/src/text/unicode.hpp"

namespace qv {

namespace {

bool is_ascii_digit(char c) { return c >= '0' && c <= '9'; }

// Whether `body` (the text between braces) is a repetition count: n, n, ,n or n,m.
bool is_repetition_body(std::string_view body) {
    std::size_t i = 0;
    std::size_t min_digits = 0;
    while (i < body.size() && is_ascii_digit(body[i])) ++i, ++min_digits;
    // A bare count needs a digit, so "{}" is not a repetition.
    if (i == body.size()) return min_digits > 0;
    if (body[i] != ',') return false;
    ++i;
    std::size_t max_digits = 0;
    while (i < body.size() && is_ascii_digit(body[i])) ++i, ++max_digits;
    // One side may be missing but not both: "2," and ",3" pass, "," does not.
    return i == body.size() && (min_digits > 0 || max_digits > 0);
}

}  // namespace

RegexTranslation translate_regex(std::string_view p) {
    RegexTranslation t;
    std::string& out = t.pattern;
    out.reserve(p.size() + 16);
    bool in_class = false;
    std::size_t i = 0;
    // Copies the escape that starts at the backslash p[i]; false at a trailing backslash.
    auto copy_escape = [&]() -> bool {
        if (i + 1 >= p.size()) return false;
        // Takes the full character after the backslash, so a multi-byte one is not split.
        const std::size_t n = utf8_char_size(p, i + 1);
        if (!in_class && p[i + 1] == 'Z') {
            out += "\\z";
        } else {
            out += p.substr(i, 1 + n);
        }
        i += 1 + n;
        return true;
    };
    while (i < p.size()) {
        const char c = p[i];
        if (c == '\\') {
            if (!copy_escape()) {
                t.error = "bad escape (end of pattern)";
                return t;
            }
            continue;
        }
        if (in_class) {
            if (c == '[') {
                out += "\\[";
            } else {
                out.push_back(c);
                if (c == ']') in_class = false;
            }
            ++i;
            continue;
        }
        switch (c) {
        case '[':
            out.push_back('[');
            ++i;
            if (i < p.size() && p[i] == '^') out.push_back('^'), ++i;
            // Only a "]" directly after "[" or "[^" is literal: "[^]]" becomes "[^\]]".
            if (i < p.size() && p[i] == ']') out += "\\]", ++i;
            in_class = true;
            continue;
        case '{': {
            const std::size_t close = p.find('}', i + 1);
            if (close != std::string_view::npos) {
                const std::string_view body = p.substr(i + 1, close - i - 1);
                if (is_repetition_body(body)) {
                    out.push_back('{');
                    // The body is not empty here, since is_repetition_body refuses an empty one,
                    // so front() is valid.
                    if (body.front() == ',') out.push_back('0');
                    out += body;
                    out.push_back('}');
                    i = close + 1;
                    continue;
                }
            }
            // Only the brace is escaped; its contents are then read as ordinary pattern text, so
            // "x{a}" becomes "x\{a\}".
            out += "\\{";
            break;
        }
        case '}':
            out += "\\}";
            break;
        default:
            out.push_back(c);
        }
        ++i;
    }
    return t;
}

}  // namespace qv
