#include "qv-engine/src/ask/notation/notation_text.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "qv-engine/src/ask/notation/comma_rows.hpp"
#include "qv-engine/src/ask/notation/tokens.hpp"
#include "qv-engine/src/text/decimal_text.hpp"
#include "qv-engine/src/text/unicode.hpp"
#include "qv-engine/src/text/utf8.hpp"

namespace qv {

namespace {

char32_t fold(char32_t c) {
    switch (c) {
        case 0x2032: case 0x2019: case 0x2018: case 0x00B4: case 0x02B9: return '\'';
        case 0x2033: case 0x201D: case 0x201C: case 0x02BA: return '"';
        case 0x00BA: case 0x02DA: return kDegreeSign;
        case 0x2212: return '-';
        case 0x2013: case 0x2014: return kRangeDash;
        case 0x00A0: case 0x202F: case 0x2009: case 0x2007: return ' ';
        default: return c;
    }
}

bool is_ascii_digit(char32_t c) { return c >= '0' && c <= '9'; }

}  // namespace

NotationText make_notation_text(std::string_view text) {
    NotationText t;
    t.c.reserve(text.size() + 1);
    t.at.reserve(text.size() + 1);
    int depth = 0;
    for (std::size_t p = 0; p < text.size();) {
        t.at.push_back(p);
        const char32_t written = utf8_next(text, p);
        const char32_t c = fold(written);
        t.raw.push_back(written);
        t.c.push_back(c);
        t.depth.push_back(depth);
        if (c == '(' || c == '[' || c == '{') ++depth;
        if ((c == ')' || c == ']' || c == '}') && depth > 0) --depth;
    }
    t.c.push_back(0);
    t.raw.push_back(0);
    t.at.push_back(text.size());
    t.depth.push_back(depth);
    return t;
}

bool is_digit_at(const NotationText& t, std::size_t i) { return is_ascii_digit(t[i]); }

bool is_letter_at(const NotationText& t, std::size_t i) {
    const char32_t c = t[i];
    if (c < 0x80) return (c | 0x20) >= 'a' && (c | 0x20) <= 'z';
    return uni_is_alphabetic(c);
}

bool is_alnum_at(const NotationText& t, std::size_t i) { return is_digit_at(t, i) || is_letter_at(t, i) || t[i] == '_'; }

std::size_t skip_blanks(const NotationText& t, std::size_t i) {
    while (t[i] == ' ' || t[i] == '\t') ++i;
    return i;
}

std::string word_at(const NotationText& t, std::size_t i) {
    if (i > 0 && is_alnum_at(t, i - 1)) return {};
    std::string w;
    while (i < t.size() && t[i] < 0x80 && is_letter_at(t, i)) {
        w.push_back(static_cast<char>(t[i] | 0x20));
        ++i;
    }
    if (is_alnum_at(t, i)) return {};
    return w;
}

bool labels_lines(const NotationText& t, std::size_t i) {
    constexpr std::size_t kMinLines = 3;
    auto line_start = [&](std::size_t k) {
        std::size_t b = k;
        while (b > 0 && (t[b - 1] == ' ' || t[b - 1] == '\t')) --b;
        return b == 0 || t[b - 1] == '\n';
    };
    if (!is_letter_at(t, i) || !is_digit_at(t, i + 1) || !line_start(i)) return false;
    std::vector<std::u32string> codes;
    for (std::size_t k = 0; k < t.size(); ++k) {
        if (t[k] != t[i] || !is_digit_at(t, k + 1) || (k > 0 && is_alnum_at(t, k - 1)) || !line_start(k)) continue;
        std::size_t e = k + 1;
        while (is_digit_at(t, e)) ++e;
        if (is_letter_at(t, e)) continue;
        std::u32string code(t.c.begin() + static_cast<std::ptrdiff_t>(k), t.c.begin() + static_cast<std::ptrdiff_t>(e));
        if (std::find(codes.begin(), codes.end(), code) != codes.end()) return false;
        codes.push_back(std::move(code));
    }
    return codes.size() >= kMinLines;
}

std::string word_before(const NotationText& t, std::size_t i) {
    while (i > 0 && (t[i - 1] == ' ' || t[i - 1] == '\t')) --i;
    if (i > 0 && (t[i - 1] == '.' || t[i - 1] == ':' || t[i - 1] == '#')) --i;
    while (i > 0 && (t[i - 1] == ' ' || t[i - 1] == '\t')) --i;
    std::size_t b = i;
    while (b > 0 && t[b - 1] < 0x80 && is_letter_at(t, b - 1)) --b;
    if (b == i || (b > 0 && is_alnum_at(t, b - 1))) return {};
    return word_at(t, b);
}

std::vector<std::string> words_before(const NotationText& t, std::size_t i, std::size_t count) {
    std::vector<std::string> words;
    while (words.size() < count) {
        while (i > 0 && (t[i - 1] == ' ' || t[i - 1] == '\t' || t[i - 1] == ',' || t[i - 1] == ':' || t[i - 1] == '=')) --i;
        std::size_t b = i;
        while (b > 0 && t[b - 1] < 0x80 && is_letter_at(t, b - 1)) --b;
        if (b == i || (b > 0 && is_alnum_at(t, b - 1))) break;
        words.push_back(word_at(t, b));
        i = b;
    }
    return words;
}

std::optional<DigitsRead> read_digits(const NotationText& t, std::size_t i) {
    if (!is_digit_at(t, i)) return std::nullopt;
    std::string text;
    std::size_t j = i;
    while (is_digit_at(t, j)) text.push_back(static_cast<char>(t[j++]));
    DigitsRead r;
    r.int_digits = j - i;
    if (t[j] == '.' && is_digit_at(t, j + 1)) {
        r.integer = false;
        text.push_back('.');
        ++j;
        while (is_digit_at(t, j)) text.push_back(static_cast<char>(t[j++]));
    }
    std::optional<double> v = read_decimal(text);
    if (!v || !std::isfinite(*v)) return std::nullopt;
    r.value = *v;
    r.end = j;
    return r;
}

bool number_starts_at(const NotationText& t, std::size_t i) {
    if (!is_digit_at(t, i)) return false;
    if (i == 0) return true;
    const char32_t p = t[i - 1];
    return !(is_alnum_at(t, i - 1) || p == '.' || p == ',' || p == '-' || p == kRangeDash || p == '/' ||
             p == ':' || p == '+');
}

namespace {

bool is_row_mark(char32_t c) { return c == ';' || c == '/' || c == '|' || c == '\n' || c == '\r'; }

// "X = ", "y: ", "x_A = -", "easting ", "Population: ": the label of one
// value before the number at i. Blanks after it group that one number
// ("X = 4 197 452.318", "x = 445 320.7,"); a list's word ("DEM:",
// "elevations") labels a run, and a symbol needs its "=" or ":".
bool one_value_label_before(const NotationText& t, std::size_t i) {
    std::size_t b = i;
    if (b > 0 && t[b - 1] == '-') --b;
    while (b > 0 && (t[b - 1] == ' ' || t[b - 1] == '\t')) --b;
    const bool marked = b > 0 && (t[b - 1] == '=' || t[b - 1] == ':');
    if (marked) {
        --b;
        while (b > 0 && (t[b - 1] == ' ' || t[b - 1] == '\t')) --b;
    }
    std::size_t s = b;
    while (s > 0 && is_alnum_at(t, s - 1)) --s;
    if (s == b || !is_letter_at(t, s)) return false;
    const std::string word = word_at(t, s);
    if (word == "easting" || word == "northing" || word == "population") return true;
    if (!marked) return false;
    // a symbol of a coordinate, a height or a radius, with digits or a
    // subscript after it ("E1", "x_A"); "A:", "P1:", "T3:" name points,
    // which hold pairs ("A: 120 340")
    constexpr std::u32string_view kOneValueLetters = U"xyzXYZENhHRab";
    if (kOneValueLetters.find(t[s]) == std::u32string_view::npos) return false;
    if (b - s == 1 || t[s + 1] == '_') return true;
    for (std::size_t k = s + 1; k < b; ++k) {
        if (!is_digit_at(t, k)) return false;
    }
    return true;
}

// What may end one labelled value: a comma, a semicolon, a unit or word,
// the line's or the sentence's end; a row mark before more digits ("X = 1
// 220; 1 340") ends a row of a run instead.
bool ends_one_value(const NotationText& t, std::size_t j) {
    const std::size_t k = skip_blanks(t, j);
    const char32_t c = t[k];
    if (c == ';' || c == '\n' || c == '\r') {
        std::size_t q = k;
        while (t[q] == ';' || t[q] == '\n' || t[q] == '\r' || t[q] == ' ' || t[q] == '\t') ++q;
        return !is_digit_at(t, q) && !(t[q] == '-' && is_digit_at(t, q + 1));
    }
    // a dash between blanks parts a clause: "Z = 4 799 103.556 - lat and lon?"
    const bool dash = (c == '-' || c == kRangeDash) && k > j && (t[k + 1] == ' ' || t[k + 1] == 0);
    return c == 0 || c == ',' || c == '.' || c == ')' || c == ']' || c == '(' || c == '?' || c == '!' || dash ||
           is_letter_at(t, k) || c == 0x00B5;
}

// The end of a number grouped in threes by commas from p ("412,500",
// "1,250,000", "2,500.5"), or npos when none starts there.
std::size_t comma_grouped_end(const NotationText& t, std::size_t p) {
    constexpr std::size_t npos = std::string::npos;
    std::size_t j = p;
    while (is_digit_at(t, j)) ++j;
    if (j == p || j - p > 3 || t[p] == '0') return npos;
    std::size_t groups = 0;
    while (t[j] == ',' && is_digit_at(t, j + 1) && is_digit_at(t, j + 2) && is_digit_at(t, j + 3) &&
           !is_digit_at(t, j + 4)) {
        j += 4;
        ++groups;
    }
    if (groups == 0) return npos;
    if (t[j] == '.' && is_digit_at(t, j + 1)) {
        ++j;
        while (is_digit_at(t, j)) ++j;
    }
    if (is_digit_at(t, j) || is_letter_at(t, j) || (t[j] == ',' && is_digit_at(t, j + 1))) return npos;
    return j;
}

// Whether the number [i, j) stands in a list of two numbers or more parted
// by a comma and blanks ("1,250,000, 830,000, 412,500"), each grouped in
// threes by commas: the writer groups thousands with commas and parts values
// with ", ", so "412,500" there is one number. A list with any other item
// ("412,500, 37") settles nothing.
bool in_comma_grouped_list(const NotationText& t, std::size_t i, std::size_t j) {
    constexpr std::size_t npos = std::string::npos;
    std::size_t items = 1;
    // the items after it
    for (std::size_t e = j; t[e] == ',' && (t[e + 1] == ' ' || t[e + 1] == '\t');) {
        const std::size_t b = skip_blanks(t, e + 1);
        if (!is_digit_at(t, b)) break;
        e = comma_grouped_end(t, b);
        if (e == npos) return false;
        ++items;
    }
    // the items before it
    for (std::size_t b = i;;) {
        std::size_t e = b;
        while (e > 0 && (t[e - 1] == ' ' || t[e - 1] == '\t')) --e;
        if (e == b || e == 0 || t[e - 1] != ',') break;
        --e;
        if (e == 0 || !is_digit_at(t, e - 1)) break;
        std::size_t s = e;
        while (s > 0 && (is_digit_at(t, s - 1) || t[s - 1] == ',' || t[s - 1] == '.')) --s;
        if (s > 0 && (is_letter_at(t, s - 1) || t[s - 1] == '-' || t[s - 1] == '_')) return false;
        if (comma_grouped_end(t, s) != e) return false;
        ++items;
        b = s;
    }
    return items >= 2;
}

}  // namespace

namespace {

// The end of the groups of an Indian grouping from the comma at j: one or
// more groups of two digits, then the last of three ("1,24,500" from the
// comma after "1"). Nothing where the grouping breaks ("1,24,5,00", a list
// with decimal commas) or runs on into a further comma and digit.
std::optional<std::size_t> indian_groups_end(const NotationText& t, std::size_t j) {
    std::size_t k = j, pairs = 0;
    while (t[k] == ',' && is_digit_at(t, k + 1) && is_digit_at(t, k + 2) && t[k + 3] == ',') {
        k += 3;
        ++pairs;
    }
    if (pairs == 0 || t[k] != ',' || !is_digit_at(t, k + 1) || !is_digit_at(t, k + 2) || !is_digit_at(t, k + 3) ||
        is_digit_at(t, k + 4)) {
        return std::nullopt;
    }
    k += 4;
    if (t[k] == ',' && is_digit_at(t, k + 1)) return std::nullopt;
    return k;
}

// Whether the text groups a number in threes twice or more ("1,245,000"),
// the grouping an Indian one would disagree with.
bool thousands_grouped_elsewhere(const NotationText& t) {
    for (std::size_t k = 0; k + 8 < t.size(); ++k) {
        if (t[k] != ',' || !is_digit_at(t, k - (k > 0 ? 1 : 0))) continue;
        const bool threes = is_digit_at(t, k + 1) && is_digit_at(t, k + 2) && is_digit_at(t, k + 3) && t[k + 4] == ',' &&
                            is_digit_at(t, k + 5) && is_digit_at(t, k + 6) && is_digit_at(t, k + 7) &&
                            !is_digit_at(t, k + 8);
        if (threes) return true;
    }
    return false;
}

}  // namespace

std::optional<DigitsRead> read_grouped(const NotationText& t, std::size_t i, bool allow_plain, bool spaced_hundreds) {
    auto plain = [&]() { return allow_plain ? read_digits(t, i) : std::nullopt; };
    if (!is_digit_at(t, i)) return std::nullopt;
    std::size_t j = i;
    while (is_digit_at(t, j)) ++j;
    const std::size_t first = j - i;
    if (first > 3 || (t[i] == '0')) return plain();
    const char32_t sep = t[j];
    if (sep != ',' && sep != ' ') return plain();
    if (sep == ',' && i > 0 && t[i - 1] == ',') return plain();
    if (sep == ',' && in_comma_row(t, i)) return plain();
    // "5 100 200" is a run of numbers, not five million, and so is a row of
    // a matrix ("98 103 108; 96 101 106"): blanks group no number beside a
    // row separator or another number
    const auto row_mark = is_row_mark;
    if (sep == ' ') {
        std::size_t b = i;
        while (b > 0 && (t[b - 1] == ' ' || t[b - 1] == '\t')) --b;
        if (b > 0 && (is_digit_at(t, b - 1) || row_mark(t[b - 1]))) return plain();
    }
    auto group_at = [&](std::size_t k) {
        return t[k] == sep && is_digit_at(t, k + 1) && is_digit_at(t, k + 2) && is_digit_at(t, k + 3) &&
               !is_digit_at(t, k + 4);
    };
    std::string text(t.c.begin() + static_cast<std::ptrdiff_t>(i), t.c.begin() + static_cast<std::ptrdiff_t>(j));
    if (sep == ',' && first <= 2) {
        if (std::optional<std::size_t> end = indian_groups_end(t, j)) {
            // "1,24,500", "3,20,00,000": the Indian grouping, two digits to a
            // group above the thousands; where the question groups another
            // number in threes the two ways disagree, and neither is read
            if (thousands_grouped_elsewhere(t) || (t.depth[i] > 0 && !is_letter_at(t, skip_blanks(t, *end)))) {
                return std::nullopt;
            }
            for (std::size_t k = j; k < *end; ++k) {
                if (is_digit_at(t, k)) text.push_back(static_cast<char>(t[k]));
            }
            DigitsRead r;
            r.grouped = true;
            r.int_digits = text.size();
            std::size_t e = *end;
            if (t[e] == '.' && is_digit_at(t, e + 1)) {
                r.integer = false;
                text.push_back('.');
                ++e;
                while (is_digit_at(t, e)) text.push_back(static_cast<char>(t[e++]));
            }
            std::optional<double> v = read_decimal(text);
            if (!v || !std::isfinite(*v)) return std::nullopt;
            r.value = *v;
            r.end = e;
            return r;
        }
    }
    std::size_t groups = 0;
    bool zeros = true;       // every group after the first is "000"
    bool last_zeros = true;  // the last group is "000"
    while (group_at(j)) {
        last_zeros = true;
        for (std::size_t k = j + 1; k <= j + 3; ++k) {
            text.push_back(static_cast<char>(t[k]));
            zeros = zeros && t[k] == '0';
            last_zeros = last_zeros && t[k] == '0';
        }
        j += 4;
        ++groups;
    }
    if (groups == 0) return plain();
    // the grouping breaks: "1,220,5", "1 220 5", or a CSV row "1,220,xy"
    if (t[j] == sep && (is_digit_at(t, j + 1) || (sep == ',' && t[j + 1] != ' '))) return std::nullopt;
    DigitsRead r;
    r.grouped = true;
    r.int_digits = text.size();
    if (t[j] == '.' && is_digit_at(t, j + 1)) {
        r.integer = false;
        text.push_back('.');
        ++j;
        while (is_digit_at(t, j)) text.push_back(static_cast<char>(t[j++]));
    }
    if (is_digit_at(t, j)) return std::nullopt;
    // in brackets a comma separates list items, unless a unit or word follows: "(1,200 m²)"
    // a scale's denominator, a rate's base and an amount of money are no list
    // items: "(1:63,360)", "(per 1,000)", "(TIV 12,400,000)", "(USD 1,200)"
    if (sep == ',' && t.depth[i] > 0 && !spaced_hundreds && !is_letter_at(t, skip_blanks(t, j)) &&
        !one_of(word_before(t, i), {"per", "usd", "eur", "gbp", "chf", "tiv", "premium", "deductible"})) {
        return std::nullopt;
    }
    const std::size_t k = skip_blanks(t, j);
    const bool word_after = is_letter_at(t, k) || t[k] == 0x00B5;
    // "812 820 829", "702 694 688 690 along the profile": three-digit groups
    // on end are a run of values, even before a word
    if (first == 3 && !spaced_hundreds && sep == ' ' && groups >= 2 && !zeros) return std::nullopt;
    // what the grouping settles by itself: blanks group no number before
    // another number or a row mark; before two groups or more only with zeros
    // or a word after ("3 645 000", "12 345 678 m", not "50 100 150 200");
    // a first group of three ("812 820", "500,200" may be two numbers) only
    // with zeros or a word after ("250 000 m", "730,000 people")
    bool settled = true;
    if (sep == ' ') {
        settled = !(is_digit_at(t, k) || row_mark(t[k]) || (t[k] == '-' && is_digit_at(t, k + 1)));
        if (groups >= 2 && !last_zeros && !spaced_hundreds) settled = settled && word_after;
    }
    if (first == 3 && !spaced_hundreds) {
        settled = settled && (zeros || ((sep == ' ' || groups == 1) && word_after) ||
                              (sep == ',' && in_comma_grouped_list(t, i, j)));
    }
    // else one value after its label, ending at a comma, a word or the line's
    // end where a run would go on: "x = 445 320.7, y = 6 602 814.2"; a billion
    // or more ("x = 5 100 200 300") is rather a run
    if (!settled) {
        // a comma before three digits and a decimal part ("x = 745,210.35, y =
        // ...") groups thousands after the label of one value: a list is not
        // written as an integer and a decimal without a blank
        const bool comma_with_decimals = sep == ',' && groups == 1 && !r.integer;
        if ((sep != ' ' && !comma_with_decimals) || groups > 2 || !one_value_label_before(t, i) || !ends_one_value(t, j)) {
            return std::nullopt;
        }
        r.by_label = true;
    }
    std::optional<double> v = read_decimal(text);
    if (!v || !std::isfinite(*v)) return std::nullopt;
    r.value = *v;
    r.end = j;
    return r;
}

std::string number_text(double x) {
    // without an exponent: the value readers take "500000", not "5e+05"
    char buffer[400];
    const bool plain = std::fabs(x) >= 1e-6 && std::fabs(x) < 1e15;
    auto [end, ec] = plain ? std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::fixed)
                           : std::to_chars(buffer, buffer + sizeof buffer, x);
    if (ec != std::errc()) return "nan";
    return std::string(buffer, end);
}

}  // namespace qv
