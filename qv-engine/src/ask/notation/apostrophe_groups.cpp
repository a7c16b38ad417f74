#include "qv-engine/src/ask/notation/apostrophe_groups.hpp"

#include <cstddef>

namespace qv {

namespace {

constexpr std::string_view kRightQuote = "\xE2\x80\x99";  // U+2019, a typed apostrophe

bool digit(char c) { return c >= '0' && c <= '9'; }

// The length of the apostrophe at i, or 0.
std::size_t apostrophe_at(std::string_view t, std::size_t i) {
    if (t[i] == '\'') return 1;
    return t.substr(i, kRightQuote.size()) == kRightQuote ? kRightQuote.size() : 0;
}

// Whether a mark of an angle, a quotation or another apostrophe starts at i:
// "12'345''", "12'345\"", "12'345′".
bool angle_or_quote_mark_at(std::string_view t, std::size_t i) {
    if (i >= t.size()) return false;
    if (t[i] == '\'' || t[i] == '"') return true;
    for (std::string_view m : {"\xE2\x80\x99", "\xE2\x80\x9D", "\xE2\x80\xB2", "\xE2\x80\xB3", "\xC2\xB0"}) {
        if (t.substr(i, m.size()) == m) return true;
    }
    return false;
}

// Whether the number at i follows a mark or character that makes it part of
// something else: a digit, a letter, a degree or minute mark, a point or a comma.
bool stands_alone_at(std::string_view t, std::size_t i) {
    if (i == 0) return true;
    const unsigned char c = static_cast<unsigned char>(t[i - 1]);
    if (digit(static_cast<char>(c)) || c == '.' || c == ',' || c == '\'' || c == '"' || c == '_') return false;
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) return false;
    // "°", "′", "’" and any other character outside ASCII right before it
    return c < 0x80;
}

}  // namespace

std::string joined_apostrophe_groups(std::string_view t) {
    std::string out;
    out.reserve(t.size());
    for (std::size_t i = 0; i < t.size();) {
        if (!digit(t[i]) || !stands_alone_at(t, i)) {
            // copy a run of digits whole, so no group starts inside one
            do {
                out += t[i++];
            } while (i < t.size() && digit(t[i]) && digit(t[i - 1]));
            continue;
        }
        std::size_t e = i;
        while (e < t.size() && digit(t[e])) ++e;
        const std::size_t lead = e - i;
        std::string digits(t.substr(i, lead));
        std::size_t groups = 0;
        for (;;) {
            if (e >= t.size()) break;
            const std::size_t mark = apostrophe_at(t, e);
            if (mark == 0 || e + mark + 3 > t.size()) break;
            const std::string_view g = t.substr(e + mark, 3);
            if (!digit(g[0]) || !digit(g[1]) || !digit(g[2]) || (e + mark + 3 < t.size() && digit(t[e + mark + 3]))) break;
            digits += g;
            e += mark + 3;
            ++groups;
        }
        const bool leads = lead >= 1 && lead <= 3 && t[i] != '0';
        if (groups == 0 || !leads || angle_or_quote_mark_at(t, e)) {
            out.append(t.substr(i, e - i));  // no grouped number: as written
            i = e;
            continue;
        }
        out += digits;
        i = e;
    }
    return out;
}

}  // namespace qv
