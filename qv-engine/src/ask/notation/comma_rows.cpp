#include "qv-engine/src/ask/notation/comma_rows.hpp"

namespace qv {

namespace {

struct LineSpan {
    std::size_t begin = 0;
    std::size_t end = 0;  // the line break or the text's end
};

LineSpan line_around(const NotationText& t, std::size_t i) {
    LineSpan l{i, i};
    while (l.begin > 0 && t[l.begin - 1] != '\n') --l.begin;
    while (l.end < t.size() && t[l.end] != '\n') ++l.end;
    return l;
}

std::size_t commas(const NotationText& t, LineSpan l) {
    std::size_t n = 0;
    for (std::size_t k = l.begin; k < l.end; ++k) n += t[k] == ',' ? 1 : 0;
    return n;
}

// "5,260,310", "-3.5,12,0": digits, signs, points, blanks and commas only.
bool numbers_only(const NotationText& t, LineSpan l) {
    bool digit = false;
    for (std::size_t k = l.begin; k < l.end; ++k) {
        const char32_t c = t[k];
        if (is_digit_at(t, k)) {
            digit = true;
        } else if (c != ',' && c != '.' && c != '-' && c != ' ' && c != '\t' && c != '\r') {
            return false;
        }
    }
    return digit;
}

// "id,x,y", "sensor,x,y,no2": cells of a few characters, one with a letter,
// none empty, no sentence.
bool heading(const NotationText& t, LineSpan l) {
    bool letter = false;
    std::size_t cell = 0;
    for (std::size_t k = l.begin; k <= l.end; ++k) {
        if (k == l.end || t[k] == ',') {
            if (cell == 0) return false;
            cell = 0;
            continue;
        }
        if (t[k] == ' ' && (k == l.begin || t[k - 1] == ',')) continue;
        if (t[k] == '.' || t[k] == '?' || t[k] == ':' || t[k] == ';') return false;
        letter = letter || is_letter_at(t, k);
        if (++cell > 24) return false;
    }
    return letter;
}

}  // namespace

bool in_comma_row(const NotationText& t, std::size_t i) {
    const LineSpan row = line_around(t, i);
    // the row test stops at the first letter of a line of prose; the count runs the whole line
    if (!numbers_only(t, row)) return false;
    const std::size_t n = commas(t, row);
    if (n == 0) return false;
    for (LineSpan above = row; above.begin > 0;) {
        above = line_around(t, above.begin - 1);
        if (commas(t, above) != n) return false;
        if (numbers_only(t, above)) continue;
        return heading(t, above);
    }
    return false;
}

}  // namespace qv
