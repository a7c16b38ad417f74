/*
 * Turns words into values the command reader can compare: lower-case forms, phrase positions,
 * numbers, units and stems. A number is read from digits or number words by read_number_at, which
 * then asks read_unit_at about the words behind it and reports how many words both took, so that a
 * caller can step past them. unit_scale relates the unit names produced there to a common base.
 * Stems rest on the character tests and on unicode_lower, which walk UTF-8 text one code point at
 * a time. The functions share only constant tables, and words that cannot be read as a number or
 * unit give an empty result.
 */
#include "desktop/src/intent/words.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <map>

#include "qv-engine/src/text/utf8.hpp"

namespace desk {

namespace {

char32_t lower_char(char32_t c) {
    if (c >= 'A' && c <= 'Z') return c + 32;
    if (c < 0x80) return c;
    if ((c >= 0xC0 && c <= 0xDE && c != 0xD7)) return c + 32;
    if (c >= 0x100 && c <= 0x17F && c != 0x130 && c != 0x131 && c != 0x138 && c != 0x149 && c != 0x17F) {
        // Between 0x139 and 0x148 and between 0x179 and 0x17E the capitals have odd code points,
        // so 0x139 becomes 0x13A, whereas the even 0x100 becomes 0x101.
        bool odd_upper = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
        if (odd_upper ? (c % 2 == 1) : (c % 2 == 0)) return c + 1;
        return c;
    }
    if (c == 0x178) return 0xFF;
    if (c >= 0x391 && c <= 0x3AB && c != 0x3A2) return c + 32;  // Greek capitals
    if (c == 0x2126) return 0x3C9;                              // ohm sign
    if (c == 0x212A) return 'k';                                // kelvin sign
    if (c >= 0x410 && c <= 0x42F) return c + 32;
    if (c >= 0x400 && c <= 0x40F) return c + 80;
    return c;
}

bool in(std::string_view w, std::initializer_list<std::string_view> list) {
    return std::find(list.begin(), list.end(), w) != list.end();
}

bool is_ascii_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool is_ascii_digit(char c) { return c >= '0' && c <= '9'; }

// from_chars ignores the locale, takes no leading plus and reports a value out of range as an
// error. The end check refuses leftovers, so "12km" gives nothing.
std::optional<double> parse_double(std::string_view text) {
    if (text.empty()) return std::nullopt;
    double v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return v;
}

// Remove trailing "0" characters and then a trailing "." of a fixed text.
std::string trim_fraction(std::string s) {
    // Without a point the zeros belong to the whole number, so "100" stays as it is, while "2.500"
    // becomes "2.5" and "3.000" becomes "3".
    if (s.find('.') == std::string::npos) return s;
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}

const std::vector<std::string_view> kStopWords = {
    "the",   "a",     "an",     "of",   "for",   "to",     "my",     "this",      "that",    "its",
    "it's",  "please", "value", "me",   "on",    "in",     "at",     "is",        "be",      "and",
    "now",   "input", "field",  "box",  "number", "parameter", "setting", "so", "with",  "by",
    "some",  "just",  "again",  "there", "here", "your",   "one"};

bool has_letter_or_digit(std::string_view text) {
    for (std::size_t pos = 0; pos < text.size();)
        if (is_alphanumeric(qv::utf8_next(text, pos))) return true;
    return false;
}

}  // namespace

bool is_alphabetic(char32_t c) {
    if (c < 0x80) return is_ascii_letter(static_cast<char>(c));
    // These are the two ordinal signs and the micro sign. The degree sign 0xB0 is not a letter, so
    // a lone "°" is no letter word in reads_as_question.
    if (c == 0xAA || c == 0xBA || c == 0xB5) return true;
    if (c >= 0xC0 && c <= 0x24F) return c != 0xD7 && c != 0xF7;
    if (c >= 0x370 && c <= 0x3FF) return c != 0x37E && c != 0x387;
    if (c >= 0x400 && c <= 0x52F) return true;
    if (c >= 0x2126 && c <= 0x212B) return true;
    if (c >= 0x4E00 && c <= 0x9FFF) return true;
    return false;
}

bool is_alphanumeric(char32_t c) {
    // Superscript one to three and the quarter, half and three-quarter signs count as well, so a
    // stem keeps the end of "m²".
    return (c >= '0' && c <= '9') || is_alphabetic(c) || c == 0xB2 || c == 0xB3 || c == 0xB9 ||
           (c >= 0xBC && c <= 0xBE);
}

// The result can differ from the input in byte length, since the three-byte kelvin sign becomes a
// one-byte k; offsets into one text do not carry over to the other.
std::string unicode_lower(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
        std::size_t start = pos;
        char32_t c = qv::utf8_next(text, pos);
        char32_t l = lower_char(c);
        if (l == c) out.append(text.substr(start, pos - start));  // keeps bytes that are not UTF-8 as they were
        else qv::utf8_append(out, l);
    }
    return out;
}

IntentWord make_word(std::string_view written) { return {unicode_lower(written), std::string(written)}; }

Words words_of(std::initializer_list<std::string_view> written) {
    Words out;
    for (std::string_view w : written) out.push_back(make_word(w));
    return out;
}

// Splits the phrase at single blanks and slides it over the words; the first match wins. Only the
// lower forms are compared, so the phrase must be in lower case. Without a match found is false
// and index means nothing.
PhrasePosition find_phrase(const Words& words, std::string_view phrase) {
    std::vector<std::string_view> parts;
    for (std::size_t start = 0;;) {
        std::size_t blank = phrase.find(' ', start);
        parts.push_back(phrase.substr(start, blank - start));
        if (blank == std::string_view::npos) break;
        start = blank + 1;
    }
    if (parts.size() > words.size()) return {};
    for (std::size_t p = 0; p + parts.size() <= words.size(); ++p) {
        bool all = true;
        for (std::size_t k = 0; k < parts.size() && all; ++k) all = words[p + k].lower == parts[k];
        if (all) return {true, p};
    }
    return {};
}

bool starts_with_phrase(const Words& words, std::string_view phrase) {
    std::size_t k = 0;
    for (std::size_t start = 0;; ++k) {
        std::size_t blank = phrase.find(' ', start);
        if (k >= words.size() || words[k].lower != phrase.substr(start, blank - start)) return false;
        if (blank == std::string_view::npos) return true;
        start = blank + 1;
    }
}

bool has_word(const Words& words, std::initializer_list<std::string_view> any_of) {
    for (const IntentWord& w : words)
        if (in(w.lower, any_of)) return true;
    return false;
}

std::string joined_lower(const Words& words) {
    std::string out;
    for (const IntentWord& w : words) out += (out.empty() ? "" : " ") + w.lower;
    return out;
}

std::string written_text(const Words& words) {
    std::string out;
    for (std::size_t k = 0; k < words.size(); ++k) out += (k ? " " : "") + words[k].written;
    return out;
}

Words slice(const Words& words, std::size_t from, std::size_t to) {
    // The range is half-open. Clamping lets SIZE_MAX stand for the end, and an empty or reversed
    // range gives no words.
    to = std::min(to, words.size());
    if (from >= to) return {};
    return Words(words.begin() + static_cast<std::ptrdiff_t>(from), words.begin() + static_cast<std::ptrdiff_t>(to));
}

// Allows one sign, then wants a digit or point first and no point last: "-.5" and "1e3" pass,
// while "5.", "+-5" and "1e" do not.
bool is_number_text(std::string_view text) {
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) text.remove_prefix(1);
    if (text.empty()) return false;
    if (!(is_ascii_digit(text[0]) || text[0] == '.') || text.back() == '.') return false;
    for (char c : text)
        if (!(is_ascii_digit(c) || c == '.' || c == 'e' || c == 'E' || c == '+' || c == '-')) return false;
    return parse_double(text).has_value();
}

std::optional<double> number_word_value(std::string_view w) {
    static const std::map<std::string_view, double> table = {
        {"zero", 0},      {"one", 1},        {"two", 2},       {"three", 3},     {"four", 4},
        {"five", 5},      {"six", 6},        {"seven", 7},     {"eight", 8},     {"nine", 9},
        {"ten", 10},      {"eleven", 11},    {"twelve", 12},   {"thirteen", 13}, {"fourteen", 14},
        {"fifteen", 15},  {"sixteen", 16},   {"seventeen", 17}, {"eighteen", 18}, {"nineteen", 19},
        {"twenty", 20},   {"thirty", 30},    {"forty", 40},    {"fifty", 50},    {"sixty", 60},
        {"seventy", 70},  {"eighty", 80},    {"ninety", 90}};
    auto it = table.find(w);
    if (it == table.end()) return std::nullopt;
    return it->second;
}

std::optional<NumberReading> read_number_at(const Words& words, std::size_t i) {
    if (i >= words.size()) return std::nullopt;
    NumberReading r;
    if (is_number_text(words[i].lower)) {
        std::string_view lower = words[i].lower;
        if (!lower.empty() && lower[0] == '+') lower.remove_prefix(1);
        std::optional<double> v = parse_double(lower);
        if (!v) return std::nullopt;
        r.number = *v;
        // The text keeps the digits as typed, so "+2.50" gives the number 2.5 and the text "2.50";
        // number words get their text from number_text.
        std::string_view w = words[i].written;
        while (!w.empty() && w[0] == '+') w.remove_prefix(1);
        r.value_text = std::string(w);
        r.words_used = 1;
    } else {
        // group collects the part below the next thousand or million, total the parts already
        // closed. "two thousand five hundred" runs through group 2, total 2000 with group 0, group
        // 5 and group 500, and ends as 2500. The first word that does not fit ends the number.
        double total = 0, group = 0;
        bool seen = false;
        std::size_t p = i;
        std::optional<double> fixed;  // a number ended by "point" digits or "half"
        std::size_t end = i;
        // Here "a" stands for one, but only before a multiplier; elsewhere it starts no number.
        if (words[i].lower == "a" && i + 1 < words.size() &&
            in(words[i + 1].lower, {"hundred", "thousand", "million"})) {
            group = 1;
            p = i + 1;
        }
        while (p < words.size() && !fixed) {
            const std::string& w = words[p].lower;
            if (std::optional<double> v = number_word_value(w)) {
                group += *v, seen = true, ++p;
            } else if (w == "hundred" && (group > 0 || seen)) {
                group *= 100, ++p;
            } else if (w == "thousand" && (group > 0 || seen)) {
                total += group * 1000, group = 0, ++p;
            } else if (w == "million" && (group > 0 || seen)) {
                total += group * 1000000, group = 0, ++p;
            } else if (w == "point" && seen) {
                // Digits are spoken one at a time, so "ten" or more ends them. "two point five"
                // gives the digits "5" and fixed 2.5, with end past all three words.
                std::string digits;
                std::size_t q = p + 1;
                for (; q < words.size(); ++q) {
                    std::optional<double> d = number_word_value(words[q].lower);
                    if (!d || *d >= 10) break;
                    digits += static_cast<char>('0' + static_cast<int>(*d));
                }
                if (digits.empty()) break;
                fixed = total + group + *parse_double("0." + digits);
                end = q;
            } else if (w == "half") {
                // The word before is checked even when it lies before i, so a read starting at
                // "half" in "a half" works. In "one half" the 0.5 replaces the 1 already gathered.
                if (p > 0 && (words[p - 1].lower == "one" || words[p - 1].lower == "a")) {
                    fixed = 0.5, end = p + 1;
                } else if (p == i && p + 1 < words.size() && is_a_or_an(words[p + 1].lower)) {
                    // "half a mile" takes the article too, so that the unit reader finds "mile"
                    // next: 0.5 with the unit mi, three words used.
                    fixed = 0.5, end = p + 2;
                } else {
                    break;
                }
            } else {
                break;
            }
        }
        if (fixed) {
            r.number = *fixed;
        } else {
            // seen tells a spoken "zero", which is a number, from no number words at all; "a
            // hundred" passes through its group of 100.
            if (!seen && group == 0 && total == 0) return std::nullopt;
            r.number = total + group;
            end = p;
        }
        r.value_text = number_text(r.number);
        r.words_used = end - i;
    }
    if (std::optional<UnitReading> u = read_unit_at(words, i + r.words_used)) {
        r.unit = u->unit;
        r.words_used += u->words_used;
    }
    return r;
}

// Rounds to six significant digits, though whole digits below 1e9 are all kept. Zero, infinities
// and not-a-number come out as "0".
std::string number_text(double x) {
    if (x == 0 || !std::isfinite(x)) return "0";
    double a = std::fabs(x);
    char buf[64];
    if (a >= 1e-4 && a < 1e9) {
        // Decimals needed for six digits: 1234.5678 has a logarithm floor of 3, so d is 2 and the
        // text is "1234.57"; 250 gives "250.000", trimmed to "250".
        int d = std::clamp(5 - static_cast<int>(std::floor(std::log10(a))), 0, 12);
        std::snprintf(buf, sizeof buf, "%.*f", d, x);
        std::string s = trim_fraction(buf);
        return s == "-0" ? "0" : s;
    }
    std::snprintf(buf, sizeof buf, "%.5e", x);
    std::string s = buf;
    std::size_t e = s.find('e');
    std::string mantissa = trim_fraction(s.substr(0, e));
    // Reading the exponent as an integer drops its plus and leading zero: "1.50000e+09" is
    // returned as "1.5e9".
    int exponent = std::atoi(s.c_str() + e + 1);
    return mantissa + "e" + std::to_string(exponent);
}

// The unit words of this model: lengths, areas, angles, times and percent.
// A unit text that the engine reads is given for each.
std::optional<UnitReading> read_unit_at(const Words& words, std::size_t i) {
    if (i >= words.size()) return std::nullopt;
    const std::string& w = words[i].lower;
    const std::string& written = words[i].written;
    // The longest unit word below, "milliseconds", has 12 bytes, so a longer word can be dismissed
    // at once.
    if (w.empty() || w.size() > 12) return std::nullopt;
    auto next_is = [&](std::initializer_list<std::string_view> list) {
        return i + 1 < words.size() && in(words[i + 1].lower, list);
    };
    auto one = [](std::string unit) { return UnitReading{std::move(unit), 1}; };
    static const std::initializer_list<std::string_view> metre_words = {"metre", "metres", "meter", "meters"};

    if (in(w, {"square", "sq"})) {
        if (next_is(metre_words)) return UnitReading{"m^2", 2};
        if (next_is({"kilometre", "kilometres", "kilometer", "kilometers", "km"})) return UnitReading{"km^2", 2};
        if (next_is({"mile", "miles", "mi"})) return UnitReading{"mi^2", 2};
        if (next_is({"foot", "feet", "ft"})) return UnitReading{"ft^2", 2};
        return std::nullopt;
    }
    if (w == "nautical") return next_is({"mile", "miles"}) ? std::optional(UnitReading{"nmi", 2}) : std::nullopt;
    if (w == "per") return next_is({"cent"}) ? std::optional(UnitReading{"%", 2}) : std::nullopt;
    if (in(w, {"k", "kilo"})) {
        if (next_is(metre_words)) return UnitReading{"km", 2};
        return one("k");
    }
    // The written form decides here, since the lower form would match the metre's "m" below.
    if (written == "M") return one("M");
    if (in(w, {"m", "metre", "metres", "meter", "meters"})) return one("m");
    if (in(w, {"km", "kilometre", "kilometres", "kilometer", "kilometers", "kms"})) return one("km");
    if (in(w, {"cm", "centimetre", "centimetres", "centimeter", "centimeters"})) return one("cm");
    if (in(w, {"mm", "millimetre", "millimetres", "millimeter", "millimeters"})) return one("mm");
    if (in(w, {"mi", "mile", "miles"})) return one("mi");
    if (in(w, {"ft", "foot", "feet"})) return one("ft");
    if (in(w, {"yd", "yard", "yards"})) return one("yd");
    if (w == "nmi") return one("nmi");
    if (in(w, {"ha", "hectare", "hectares"})) return one("ha");
    if (in(w, {"m2", "m²", "m^2", "sqm"})) return one("m^2");
    if (in(w, {"km2", "km²", "km^2"})) return one("km^2");
    if (in(w, {"deg", "degree", "degrees", "°"})) return one("deg");
    if (in(w, {"rad", "radian", "radians"})) return one("rad");
    if (in(w, {"s", "sec", "secs", "second", "seconds"})) return one("s");
    if (in(w, {"ms", "msec", "millisecond", "milliseconds"})) return one("ms");
    if (in(w, {"%", "percent"})) return one("%");
    if (in(w, {"km/h", "kmh", "m/s", "mph"})) return one(w);
    return std::nullopt;
}

// A value times factor is the value in base, and two units can be converted only when their bases
// agree: 3 km is 3000 m, and 3 ha is 30000 m^2. The units %, k, M and the speeds have no entry, so
// they give an empty result.
std::optional<UnitScale> unit_scale(std::string_view unit) {
    static const std::map<std::string_view, UnitScale> table = {
        {"m", {"m", 1}},           {"km", {"m", 1000}},      {"cm", {"m", 0.01}},
        {"mm", {"m", 0.001}},      {"mi", {"m", 1609.344}},  {"ft", {"m", 0.3048}},
        {"yd", {"m", 0.9144}},     {"nmi", {"m", 1852}},     {"m^2", {"m^2", 1}},
        {"km^2", {"m^2", 1e6}},    {"ha", {"m^2", 1e4}},     {"mi^2", {"m^2", 2589988.110336}},
        {"ft^2", {"m^2", 0.09290304}}, {"deg", {"deg", 1}},  {"rad", {"deg", 57.29577951308232}},
        {"s", {"s", 1}},           {"ms", {"s", 0.001}}};
    auto it = table.find(unit);
    if (it == table.end()) return std::nullopt;
    return it->second;
}

bool number_follows(const Words& words, std::size_t i) { return read_number_at(words, i + 1).has_value(); }

// Splits at the first slash, so further slashes stay in the second part; either part may be empty.
std::optional<std::pair<std::string, std::string>> split_model_path(std::string_view open) {
    std::size_t slash = open.find('/');
    if (slash == std::string_view::npos) return std::nullopt;
    return std::pair{std::string(open.substr(0, slash)), std::string(open.substr(slash + 1))};
}

// Makes a key for comparing, not a word to show: "Distances," goes through "distances" and
// "distance" to "distan". Different words with the same first six characters share a stem, and a
// text without letters or digits gives an empty one.
std::string word_stem(std::string_view text) {
    std::size_t begin = 0, end = text.size();
    while (begin < end) {
        std::size_t pos = begin;
        if (is_alphanumeric(qv::utf8_next(text, pos))) break;
        begin = pos;
    }
    while (end > begin) {
        std::size_t start = qv::utf8_prev(text, end);
        std::size_t pos = start;
        if (is_alphanumeric(qv::utf8_next(text, pos))) break;
        end = start;
    }
    std::string s = unicode_lower(text.substr(begin, end - begin));
    // Short words and a double s are spared, so "gas" and "class" keep their ending.
    if (s.size() > 3 && s.back() == 's' && !s.ends_with("ss")) s.pop_back();
    std::size_t pos = 0;
    for (int k = 0; k < 6 && pos < s.size(); ++k) qv::utf8_next(s, pos);
    return s.substr(0, pos);
}

// Each run of letters and digits gives a stem, and everything else separates: "map-scale (km)"
// gives map, scale and km. The last flush catches a run that reaches the end of the text.
std::vector<std::string> text_stems(std::string_view text) {
    std::vector<std::string> out;
    std::string run;
    auto flush = [&] {
        if (!run.empty()) {
            std::string stem = word_stem(run);
            if (!stem.empty()) out.push_back(stem);
            run.clear();
        }
    };
    for (std::size_t pos = 0; pos < text.size();) {
        std::size_t start = pos;
        if (is_alphanumeric(qv::utf8_next(text, pos))) run.append(text.substr(start, pos - start));
        else flush();
    }
    flush();
    return out;
}

// Hyphenated words are split to line up with text_stems, which also breaks at the hyphen; the
// empty stem of a leading or trailing hyphen is dropped.
std::vector<std::string> query_stems(const std::vector<std::string>& words) {
    std::vector<std::string> out;
    for (const std::string& w : words) {
        for (std::size_t start = 0;;) {
            std::size_t dash = w.find('-', start);
            std::string stem = word_stem(std::string_view(w).substr(start, dash - start));
            if (!stem.empty()) out.push_back(stem);
            if (dash == std::string::npos) break;
            start = dash + 1;
        }
    }
    return out;
}

// Keeps order and repeats. The stop words are compared exactly, so the words have to be in lower
// case; punctuation on its own is dropped too.
std::vector<std::string> intent_content_words(const std::vector<std::string>& words) {
    std::vector<std::string> out;
    for (const std::string& w : words)
        if (has_letter_or_digit(w) && std::find(kStopWords.begin(), kStopWords.end(), w) == kStopWords.end())
            out.push_back(w);
    return out;
}

// Tests the written form because capitals count: "lat1" passes by its digit and "AB" by its two
// capitals, while "Lat" has neither.
bool is_symbol_word(const IntentWord& word) {
    const std::string& w = word.written;
    if (w.empty() || w.size() > 6 || !is_ascii_letter(w[0])) return false;
    bool digit = false;
    int upper = 0;
    for (char c : w) {
        if (!(is_ascii_letter(c) || is_ascii_digit(c) || c == '_')) return false;
        digit = digit || is_ascii_digit(c);
        upper += (c >= 'A' && c <= 'Z');
    }
    if (!(digit || (w.size() > 1 && upper >= 2))) return false;
    // Units can look like symbols, "km2" by its digit and "KM" by its capitals, so a word that
    // read_unit_at knows is left out.
    return !read_unit_at(Words{word}, 0).has_value();
}

}  // namespace desk
