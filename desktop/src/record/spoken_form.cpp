/*
 * Replaces written forms with spoken ones in one pass from left to right over whole characters, so
 * the text put in by a replacement is not searched again. Both the text and the written forms are
 * decoded first, which lets the neighbours of a match be tested as characters and not as bytes.
 */
#include "desktop/src/record/spoken_form.hpp"

#include "qv-engine/src/text/unicode.hpp"

namespace desk {

namespace {

bool alphanumeric(char32_t c) { return qv::uni_is_alphabetic(c) || qv::uni_is_numeric(c); }
bool ascii_digit(char32_t c) { return c >= U'0' && c <= U'9'; }

std::u32string chars_of(std::string_view s) {
    std::u32string out;
    for (std::size_t pos = 0; pos < s.size();) out.push_back(qv::utf8_next(s, pos));
    return out;
}

}  // namespace

const char* no_speech_program_reason() { return "no text-to-speech program"; }

std::string apply_pronunciations(const std::vector<std::pair<std::string, std::string>>& pairs, std::string_view text) {
    if (pairs.empty()) return std::string(text);
    const std::u32string t = chars_of(text);
    std::vector<std::u32string> written;
    for (const auto& p : pairs) written.push_back(chars_of(p.first));
    std::string out;
    std::size_t i = 0;
    while (i < t.size()) {
        // In "5km" the "k" may start a match because a digit stands before it, but the "m" may
        // not.
        bool may_start = i == 0 || !alphanumeric(t[i - 1]) || (ascii_digit(t[i - 1]) && !ascii_digit(t[i]));
        bool matched = false;
        if (may_start) {
            for (std::size_t k = 0; k < pairs.size(); ++k) {
                const std::u32string& w = written[k];
                // An empty written form would match without moving i forward.
                if (w.empty() || t.compare(i, w.size(), w) != 0) continue;
                std::size_t after = i + w.size();
                if (after < t.size() && alphanumeric(t[after])) continue;
                // This gives "5 kilometres" and not "5kilometres".
                if (i > 0 && ascii_digit(t[i - 1])) out += ' ';
                out += pairs[k].second;
                i = after;
                matched = true;
                break;
            }
        }
        if (!matched) qv::utf8_append(out, t[i++]);
    }
    return out;
}

}  // namespace desk
