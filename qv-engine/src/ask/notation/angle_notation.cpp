// Angles, points and ranges of latitude and longitude in the notations
// people write: degrees, minutes and seconds with any of the marks (° º ' ′
// " ″ ''), with words (deg min sec), letters (52d42m07s), colons
// (52:42:07N) or blanks (52 42 07 N); degrees and decimal minutes; the
// hemisphere as a letter before or after or as a word. Minutes and seconds
// are below 60, a part before a finer one is whole.
#include <algorithm>
#include <cmath>

#include "qv-engine/src/ask/notation/language_words.hpp"
#include "qv-engine/src/ask/notation/notation_readers.hpp"
#include "qv-engine/src/ask/notation/role_words.hpp"
#include "qv-engine/src/text/utf8.hpp"

namespace qv {

namespace {

enum class Marks : unsigned char { Signs, Words, Letters, Colons, Blanks };

bool letter_mark_ends(const NotationText& t, std::size_t i);

bool is_word(const std::string& w, std::initializer_list<std::string_view> words) {
    for (std::string_view x : words) {
        if (w == x) return true;
    }
    return false;
}

struct HemisphereRead {
    Axis axis = Axis::None;
    double sign = 1.0;
    std::size_t end = 0;
    // a word or letter of another language than English ("Süd", "O", "NB"):
    // read only after an angle written with its degree sign or minutes, since
    // after a bare number it may be another word ("12 sur 20", "5 L")
    bool needs_mark = false;
    // why the word says no one hemisphere ("O" where the question's language
    // is not settled), for the angle to be refused; empty when it says one
    std::string unsettled;
    // the point was taken from the language the question's other words
    // settle ("O" beside "Ouest"): read after a bare number too, since
    // those words say which letter it is
    bool by_language = false;
};

// The run of letters from i (a word starting there), as written, at most 20.
std::string letters_from(const NotationText& t, std::size_t i) {
    if (i > 0 && is_letter_at(t, i - 1)) return {};
    std::string w;
    std::size_t k = i;
    for (; k < t.size() && is_letter_at(t, k) && k - i < 20; ++k) utf8_append(w, t[k]);
    if (is_alnum_at(t, k)) return {};
    return w;
}

// The languages the question's words settle, for a word whose meaning
// differs between languages.
LanguageSet languages_of_text(const NotationText& t) {
    std::string text;
    for (std::size_t k = 0; k < t.size(); ++k) utf8_append(text, t.raw[k]);
    return settled_languages(text);
}

HemisphereRead hemisphere_read(WordClass c, std::size_t end) {
    const bool latitude = c == WordClass::North || c == WordClass::South;
    HemisphereRead h;
    h.axis = latitude ? Axis::Latitude : Axis::Longitude;
    h.sign = (c == WordClass::South || c == WordClass::West) ? -1.0 : 1.0;
    h.end = end;
    return h;
}

// The hemisphere a word or letter of the vocabulary tables at i names,
// with the axis word written after a word ("nördlicher Breite"), which must
// be the axis of its hemisphere.
std::optional<HemisphereRead> table_hemisphere_at(const NotationText& t, std::size_t i, WordForm form) {
    const std::string w = letters_from(t, i);
    if (w.empty() || word_meanings(w, form).empty()) return std::nullopt;
    // "39 degrees eastward" says which way a span goes from a start, never the
    // side of a meridian the angle lies on
    if (form == WordForm::Word && (w.ends_with("ward") || w.ends_with("wards"))) return std::nullopt;
    std::size_t end = i;
    for (std::size_t k = i; k < t.size() && is_letter_at(t, k); ++k) end = k + 1;
    std::optional<WordClass> c = direction_of(w, form);
    std::optional<WordClass> axis;
    for (const WordMeaning& m : word_meanings(w, form)) axis = m.row->axis ? m.row->axis : axis;
    HemisphereRead h;
    bool english = false;
    for (const WordMeaning& m : word_meanings(w, form)) english = english || m.language == Language::English;
    h.needs_mark = !english;
    bool by_language = false;
    if (!c) {
        const LanguageSet settled = languages_of_text(t);
        c = settled ? direction_of(w, form, settled) : std::nullopt;
        by_language = c.has_value();
        if (!c) {
            const std::string meanings = disagreeing_meanings(w, form);
            if (meanings.empty()) return std::nullopt;
            h.end = end;
            h.unsettled = "writes '" + w + "', which is " + meanings +
                          ", and no other word of the question says its language: write the hemisphere in "
                          "English (N, S, E, W) or the sign";
            return h;
        }
    }
    h = hemisphere_read(*c, end);
    h.needs_mark = !english;
    h.by_language = by_language;
    if (form == WordForm::Word && !axis) {
        // "33,87° südlicher Breite": the axis word after it
        const std::size_t k = skip_blanks(t, end);
        const std::string next = letters_from(t, k);
        // an axis word English writes too ("latitude") stays for the reader's own words
        const std::vector<WordMeaning> named = next.empty() ? std::vector<WordMeaning>{} : word_meanings(next, WordForm::Word);
        const bool english = std::any_of(named.begin(), named.end(), [](const WordMeaning& m) { return m.language == Language::English; });
        for (const WordMeaning& m : english ? std::vector<WordMeaning>{} : named) {
            if (m.row->word_class != WordClass::Latitude && m.row->word_class != WordClass::Longitude) continue;
            axis = m.row->word_class;
            h.end = k;
            for (std::size_t j = k; j < t.size() && is_letter_at(t, j); ++j) h.end = j + 1;
            break;
        }
    }
    if (axis && *axis != axis_of(*c)) {
        h.unsettled = "names the " + std::string(*axis == WordClass::Latitude ? "latitude" : "longitude") +
                      " and a hemisphere of the other axis";
    }
    return h;
}

// The hemisphere an English letter names ("N", "S", "E", "W"), from the English table.
std::optional<WordClass> english_letter(char32_t c) {
    if (c < 'A' || c > 'Z') return std::nullopt;
    return direction_of(std::string(1, static_cast<char>(c)), WordForm::Letter, language_bit(Language::English));
}

// "N", "S", "E", "W" standing alone, or north, south, east, west, and the
// hemisphere words and letters of the other languages' tables.
std::optional<HemisphereRead> hemisphere_at(const NotationText& t, std::size_t i) {
    const char32_t c = t[i];
    // the Latin-1 capitals too ("Ø" is øst), the multiplication sign aside
    const bool capital = (c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7);
    const bool two_capitals = capital && t[i + 1] >= 'A' && t[i + 1] <= 'Z' && !is_alnum_at(t, i + 2);
    if ((capital && !is_alnum_at(t, i + 1)) || two_capitals) {
        // "W/(m² sr µm)" is watts, "1 W;100;100" a name in a row of cells
        const std::size_t after = is_letter_at(t, i + 1) ? i + 2 : i + 1;
        const char32_t n = t[after];
        // "6°00'E-6°20'E": after a mark of an angle, a hyphen before a digit joins the ends of a range
        const char32_t p = i > 0 ? t[i - 1] : 0;
        const bool marked = p == kDegreeSign || p == '\'' || p == '"' || p == 0x2032 || p == 0x2033 || p == 0x00BA;
        const bool range_hyphen = n == '-' && marked && is_digit_at(t, after + 1);
        if ((n == '-' && !range_hyphen) || n == '\'' || n == '/' || n == ';' || n == '\t' || n == '(' || n == 0x00B2) {
            return std::nullopt;
        }
        if (std::optional<WordClass> letter = after == i + 1 ? english_letter(c) : std::nullopt) {
            return hemisphere_read(*letter, i + 1);
        }
        return table_hemisphere_at(t, i, WordForm::Letter);
    }
    return table_hemisphere_at(t, i, WordForm::Word);
}

// Whether the hemisphere after a bare number at i stands in a pair with one
// of the other axis, said just before ("78,2232 N 15,6267 Ø") or just after
// ("nord 78,2, øst 15,6" aside): a number and a hemisphere of each axis are a
// point, where a lone "12 sur 20" or "5 L" is not.
bool in_hemisphere_pair(const NotationText& t, std::size_t i, const HemisphereRead& h) {
    auto other_axis_at = [&](std::size_t j, std::size_t end_at) {
        const std::optional<HemisphereRead> o = hemisphere_at(t, j);
        return o && o->unsettled.empty() && o->axis != Axis::None && o->axis != h.axis &&
               (end_at == std::string::npos || o->end == end_at);
    };
    auto separator = [&](char32_t c) { return c == ',' || c == ';' || c == '/'; };
    // before: "<number>[°'"] <hemisphere>[,;/] <this number>"
    std::size_t k = i;
    while (k > 0 && t[k - 1] == ' ') --k;
    if (k > 0 && separator(t[k - 1])) --k;
    while (k > 0 && t[k - 1] == ' ') --k;
    std::size_t j = k;
    while (j > 0 && is_letter_at(t, j - 1) && k - j < 20) --j;
    if (j < k) {
        std::size_t b = j;
        while (b > 0 && t[b - 1] == ' ') --b;
        const char32_t p = b > 0 ? t[b - 1] : 0;
        const bool after_number = is_digit_at(t, b - 1) || p == kDegreeSign || p == '\'' || p == '"' || p == 0x2032 || p == 0x2033;
        if (b > 0 && after_number && other_axis_at(j, k)) return true;
    }
    // after: "<this number> <hemisphere>[,;/] <number> <hemisphere>"
    k = skip_blanks(t, h.end);
    if (separator(t[k])) k = skip_blanks(t, k + 1);
    if (t[k] == '-' || t[k] == '+') ++k;
    if (!is_digit_at(t, k)) return false;
    while (is_digit_at(t, k) || ((t[k] == '.' || t[k] == ',') && is_digit_at(t, k + 1))) ++k;
    if (t[k] == kDegreeSign) ++k;
    k = skip_blanks(t, k);
    return k < t.size() && is_letter_at(t, k) && other_axis_at(k, std::string::npos);
}

// The mark of one part after a number ends at p, in the given style:
// the position after it, or nothing.
std::optional<std::size_t> degree_mark(const NotationText& t, std::size_t p, Marks& style) {
    const std::size_t q = skip_blanks(t, p);
    if (t[q] == kDegreeSign) {
        style = Marks::Signs;
        return q + 1;
    }
    const std::string w = word_at(t, q);
    if (is_word(w, {"deg", "degs", "degree", "degrees"})) {
        style = Marks::Words;
        return q + w.size();
    }
    if (t[p] == 'd' && is_digit_at(t, p + 1)) {
        style = Marks::Letters;
        return p + 1;
    }
    if (t[p] == ':' && is_digit_at(t, p + 1) && is_digit_at(t, p + 2)) {
        style = Marks::Colons;  // the colon is taken with the minutes
        return p;
    }
    style = Marks::Blanks;
    return std::nullopt;
}

std::optional<std::size_t> minute_mark(const NotationText& t, std::size_t p, Marks style) {
    const std::size_t q = skip_blanks(t, p);
    switch (style) {
        case Marks::Signs:
        case Marks::Words: {
            if (t[q] == '\'' && t[q + 1] != '\'') return q + 1;
            const std::string w = word_at(t, q);
            if (is_word(w, {"min", "mins", "minute", "minutes"})) return q + w.size();
            return std::nullopt;
        }
        case Marks::Letters:
            if (t[p] == 'm' && letter_mark_ends(t, p + 1)) return p + 1;
            if (t[p] == '\'') return p + 1;
            return std::nullopt;
        case Marks::Colons:
        case Marks::Blanks: return p;
    }
    return std::nullopt;
}

std::optional<std::size_t> second_mark(const NotationText& t, std::size_t p, Marks style) {
    const std::size_t q = skip_blanks(t, p);
    switch (style) {
        case Marks::Signs:
        case Marks::Words: {
            if (t[q] == '"') return q + 1;
            if (t[q] == '\'' && t[q + 1] == '\'') return q + 2;
            const std::string w = word_at(t, q);
            if (is_word(w, {"sec", "secs", "second", "seconds"})) return q + w.size();
            return std::nullopt;
        }
        case Marks::Letters:
            if (t[p] == 's' && letter_mark_ends(t, p + 1)) return p + 1;
            if (t[p] == '"') return p + 1;
            return std::nullopt;
        case Marks::Colons:
        case Marks::Blanks: return p;
    }
    return std::nullopt;
}

// Where the next part's number starts after a mark ends at p, or nothing.
std::optional<std::size_t> next_part(const NotationText& t, std::size_t p, Marks style) {
    std::size_t q = p;
    if (style == Marks::Colons) {
        if (t[p] != ':') return std::nullopt;
        q = p + 1;
    } else if (style != Marks::Letters) {
        q = skip_blanks(t, p);
        if (style == Marks::Blanks && q == p) return std::nullopt;
        // "29°, 57', 41.3\"": parts apart by commas, each with its own mark
        if ((style == Marks::Signs || style == Marks::Words) && t[q] == ',') q = skip_blanks(t, q + 1);
    }
    if (!is_digit_at(t, q)) return std::nullopt;
    return q;
}

bool ends_word(const NotationText& t, std::size_t i) { return !is_alnum_at(t, i); }

std::string text_of(const NotationText& t, std::size_t begin, std::size_t end) {
    std::string out;
    for (std::size_t k = begin; k < end; ++k) utf8_append(out, t[k]);
    return out;
}

std::string without_leading_zeros(std::string digits) {
    const std::size_t nonzero = digits.find_first_not_of('0');
    if (nonzero == std::string::npos) return "0";
    if (digits[nonzero] == '.') return digits.substr(nonzero - 1);
    return digits.substr(nonzero);
}

// The whole-parts form "D°M'S\"H" of an angle written with minutes.
std::string dms_form(const std::string& deg, const std::string& min, const std::string& sec, const char* hemisphere,
                     bool negative) {
    std::string minutes = min, seconds = sec.empty() ? "0" : without_leading_zeros(sec);
    if (const std::size_t point = min.find('.'); point != std::string::npos) {
        minutes = min.substr(0, point);
        seconds = seconds_of_fraction(min.substr(point + 1));
        if (seconds.empty()) return {};
    }
    return std::string(negative ? "-" : "") + without_leading_zeros(deg) + "\u00b0" + without_leading_zeros(minutes) +
           "'" + seconds + "\"" + hemisphere;
}

// A letter mark ends its part before a digit, a non-letter or the hemisphere ("07sN").
bool letter_mark_ends(const NotationText& t, std::size_t i) {
    if (!is_letter_at(t, i)) return true;
    const char32_t c = t[i];
    return (c == 'N' || c == 'S' || c == 'E' || c == 'W') && !is_alnum_at(t, i + 1);
}

TypedThing sign_said_twice(const NotationText& t, std::size_t begin, std::size_t end) {
    return refused_thing(t, begin, end, "says the sign twice: with a sign and a hemisphere letter it could be either");
}

TypedThing magnetic_bearing(const NotationText& t, std::size_t begin, std::size_t end) {
    return refused_thing(t, begin, end, "is a magnetic bearing, and no declination is known to make it true");
}

}  // namespace

// The seconds of the fraction of a minute written as decimal digits, as
// exact decimal text: "5" (0.5') gives "30", "117" (0.117') gives "7.02".
std::string seconds_of_fraction(const std::string& fraction) {
    if (fraction.empty() || fraction.size() > 15) return fraction.empty() ? "0" : "";
    unsigned long long n = std::stoull(fraction) * 6ULL;
    std::string digits = std::to_string(n);
    const std::size_t point = fraction.size() - 1;  // 60 / 10^k = 6 / 10^(k-1)
    if (point == 0) return digits;
    if (digits.size() <= point) digits.insert(0, point - digits.size() + 1, '0');
    digits.insert(digits.size() - point, ".");
    while (digits.back() == '0') digits.pop_back();
    if (digits.back() == '.') digits.pop_back();
    return digits;
}

TypedThing refused_thing(const NotationText& t, std::size_t begin, std::size_t end, std::string_view why) {
    TypedThing r = typed_thing(ThingKind::Refused, begin, end, 0.0);
    r.refusal = text_of(t, begin, end) + " " + std::string(why);
    return r;
}

namespace {

// A hemisphere word before its angle, "Süd 33°52'", "Ost: 151,2099°",
// "West 122°53'47\"": the angle written with its degree sign or minutes and
// no hemisphere or sign of its own ("north 30° east" is a bearing). After a
// word of direction it is a way to go ("heading west 270°").
std::optional<TypedThing> read_word_first_angle(const NotationText& t, std::size_t i) {
    if (!is_letter_at(t, i) || (t[i] >= 'A' && t[i] <= 'Z' && !is_letter_at(t, i + 1))) return std::nullopt;
    std::optional<HemisphereRead> h = table_hemisphere_at(t, i, WordForm::Word);
    if (!h) return std::nullopt;
    if (is_word(word_before(t, i), {"due", "heading", "head", "bearing", "course", "towards", "toward", "direction",
                                    "facing"})) {
        return std::nullopt;
    }
    std::size_t k = skip_blanks(t, h->end);
    if (t[k] == ':' || t[k] == '=') k = skip_blanks(t, k + 1);
    if (!is_digit_at(t, k)) return std::nullopt;
    std::optional<TypedThing> a = read_angle(t, k, true);
    if (!a || a->kind != ThingKind::Angle || a->hemisphere || a->value < 0) return std::nullopt;
    bool marked = a->dms;
    for (std::size_t j = a->begin; j < a->end && !marked; ++j) marked = t[j] == kDegreeSign;
    // beside a number of the other axis with its own word, the pair is a point
    // however it is written ("Sul 41,28, Leste 174,77"; "from South 33°, East 151°")
    const bool paired = paired_hemisphere_number(t, k);
    if (!marked && !paired) return std::nullopt;
    // after a word of relation an English word may be a way to go ("from north 30°")
    if (!h->needs_mark && !paired && is_word(word_before(t, i), {"of", "from", "than", "to"})) return std::nullopt;
    if (!h->unsettled.empty()) return refused_thing(t, i, a->end, h->unsettled);
    a->begin = i;
    a->axis = h->axis;
    a->hemisphere = true;
    a->value *= h->sign;
    a->as_read = false;
    if (std::fabs(a->value) > (a->axis == Axis::Latitude ? 90.0 : 180.0)) return std::nullopt;
    if (a->dms) {
        const char* letter = a->axis == Axis::Latitude ? (h->sign < 0 ? "S" : "N") : (h->sign < 0 ? "W" : "E");
        a->dms_text = (a->dms_text.empty() ? text_of(t, k, a->end) : a->dms_text) + letter;
    }
    return a;
}

}  // namespace

std::optional<TypedThing> read_angle(const NotationText& t, std::size_t i, bool plain_too) {
    if (i > 0 && is_alnum_at(t, i - 1)) return std::nullopt;
    if (std::optional<TypedThing> a = read_word_first_angle(t, i)) return a;
    std::size_t k = i;
    std::optional<HemisphereRead> before;
    bool spaced_prefix = false;
    if (english_letter(t[k]) && !is_letter_at(t, k + 1)) {
        if (labels_lines(t, k)) return std::nullopt;
        std::size_t d = k + 1;
        if (t[d] == ' ') {
            ++d;
            spaced_prefix = true;
        }
        if ((t[d] == '-' || t[d] == '+') && is_digit_at(t, d + 1)) {
            // "S -33°30'": a letter and a sign, unless the rest is no angle ("N -148.75 m" is a northing)
            std::optional<TypedThing> rest = read_angle(t, d + 1, true);
            bool marked = rest && (rest->kind == ThingKind::Refused || rest->dms);
            for (std::size_t j = d; rest && j < rest->end && !marked; ++j) marked = t[j] == kDegreeSign;
            if (!marked) return std::nullopt;
            return sign_said_twice(t, i, rest->end);
        }
        if (!is_digit_at(t, d)) return std::nullopt;
        before = hemisphere_read(*english_letter(t[k]), k + 1);
        k = d;
    }
    double sign = 1.0;
    bool plus = false;
    if (!before && (t[k] == '-' || t[k] == '+') && is_digit_at(t, k + 1)) {
        sign = t[k] == '-' ? -1.0 : 1.0;
        plus = t[k] == '+';
        ++k;
    }
    if (!is_digit_at(t, k) || (k > 0 && (t[k - 1] == '.' || t[k - 1] == ','))) return std::nullopt;
    std::optional<DigitsRead> deg = read_digits(t, k);
    if (!deg) return std::nullopt;
    Marks style = Marks::Blanks;
    std::optional<std::size_t> after_deg = degree_mark(t, deg->end, style);
    std::size_t end = after_deg.value_or(deg->end);
    double minutes = 0.0, seconds = 0.0;
    bool has_minutes = false, has_seconds = false, minutes_whole = true;
    std::string min_text, sec_text;
    if (deg->integer || style == Marks::Blanks) {
        if (std::optional<std::size_t> m0 = next_part(t, end, style)) {
            std::optional<DigitsRead> m = read_digits(t, *m0);
            std::optional<std::size_t> m_end = m ? minute_mark(t, m->end, style) : std::nullopt;
            if (m && m_end && deg->integer) {
                has_minutes = true;
                min_text = text_of(t, *m0, m->end);
                minutes = m->value;
                minutes_whole = m->integer;
                end = *m_end;
                if (std::optional<std::size_t> s0 = minutes_whole ? next_part(t, end, style) : std::nullopt) {
                    std::optional<DigitsRead> s = read_digits(t, *s0);
                    std::optional<std::size_t> s_end = s ? second_mark(t, s->end, style) : std::nullopt;
                    if (s && s_end) {
                        has_seconds = true;
                        sec_text = text_of(t, *s0, s->end);
                        seconds = s->value;
                        end = *s_end;
                    }
                }
            }
        }
    }
    // a degree mark written as a letter or a colon needs its minutes ("5d" is no angle)
    if ((style == Marks::Letters || style == Marks::Colons) && !has_minutes) return std::nullopt;
    if (style == Marks::Blanks && has_minutes && !has_seconds && minutes_whole) {
        // "52 42 N" is too like two numbers; "52 42 07 N" and "50 12.5 N" are not
        has_minutes = false;
        end = deg->end;
    }
    // a true bearing "246°T": the letter says true north, not a hemisphere
    bool true_bearing = false;
    if (style == Marks::Signs && !has_minutes && !before && t[end] == 'T' && !is_alnum_at(t, end + 1)) {
        true_bearing = true;
        ++end;
    }
    // a magnetic bearing "045°M" needs the declination, which no question gives
    if (style == Marks::Signs && !has_minutes && !before && t[end] == 'M' && !is_alnum_at(t, end + 1)) {
        return magnetic_bearing(t, i, end + 1);
    }
    std::optional<HemisphereRead> after;
    if (!before && !true_bearing) {
        std::size_t q = skip_blanks(t, end);
        after = hemisphere_at(t, q);
        const bool marked = after_deg.has_value() || has_minutes;
        if (after && after->needs_mark && !marked && !after->by_language && !in_hemisphere_pair(t, i, *after) &&
            !paired_hemisphere_number(t, k)) {
            after.reset();
        }
        if (after && !after->unsettled.empty()) return refused_thing(t, i, after->end, after->unsettled);
        if (after) end = after->end;
    }
    const std::optional<HemisphereRead>& h = before ? before : after;
    if (style == Marks::Blanks && has_minutes && !h) return std::nullopt;
    if (style == Marks::Colons && !h) return std::nullopt;  // "12:30:45" is a time
    if (spaced_prefix && !after_deg && !has_minutes) return std::nullopt;  // "E 312.40 m" is an easting
    // a letter on a whole number without a mark names a well or a block ("W1", "S3", "N12")
    if (before && !spaced_prefix && !after_deg && !has_minutes && deg->integer) return std::nullopt;
    // numbers with blanks between are an angle only with a hemisphere, and
    // not at the end of a run of numbers ("52 42 N", "y 3 9 4 11 W [[...")
    if (style == Marks::Blanks && !before && i >= 2 && t[i - 1] == ' ' && is_digit_at(t, i - 2)) {
        return std::nullopt;
    }
    if (!plain_too && !h && !has_minutes && !true_bearing) return std::nullopt;
    if (has_minutes && (minutes >= 60.0 || seconds >= 60.0)) return std::nullopt;
    if (!ends_word(t, end) && !(end > 0 && !is_alnum_at(t, end - 1))) return std::nullopt;
    TypedThing a;
    a.kind = ThingKind::Angle;
    a.begin = i;
    a.end = end;
    a.dms = has_minutes;
    // a hemisphere word of another language is written as its letter
    const bool foreign = after && after->needs_mark;
    a.as_read = !has_minutes && !before && style != Marks::Words && !true_bearing && !foreign;
    a.value = sign * (deg->value + minutes / 60.0 + seconds / 3600.0);
    if (h) {
        if (sign < 0 || plus) return sign_said_twice(t, i, end);  // "-35°S", "+0.12°W"
        a.axis = h->axis;
        a.hemisphere = true;
        a.value *= h->sign;
    }
    // degrees, minutes and seconds the three-part readers read as written:
    // ASCII marks or words, whole minutes, the hemisphere after
    bool plain_marks = style == Marks::Words || style == Marks::Signs;
    for (std::size_t j = i; j < end && plain_marks; ++j) {
        plain_marks = (t.raw[j] < 0x80 && t.raw[j] != ',') || t.raw[j] == kDegreeSign;
    }
    if (has_minutes && (!(plain_marks && minutes_whole && !before) || foreign)) {
        const char* letter = !h ? "" : h->axis == Axis::Latitude ? (h->sign < 0 ? "S" : "N") : (h->sign < 0 ? "W" : "E");
        a.dms_text = dms_form(text_of(t, k, deg->end), min_text, has_seconds ? sec_text : "", letter, sign < 0);
    }
    const double limit = a.axis == Axis::Latitude ? 90.0 : 180.0;
    if (std::fabs(a.value) > (a.axis == Axis::None ? 360.0 : limit)) return std::nullopt;
    return a;
}

std::optional<TypedThing> read_named_angle(const NotationText& t, std::size_t i) {
    std::size_t k = i;
    std::string w = word_at(t, k);
    if (w.empty()) return std::nullopt;
    if (w == "the") {
        k = skip_blanks(t, k + 3);
        w = word_at(t, k);
    }
    auto named = [&](std::size_t end, Axis axis, double value, std::string name) {
        TypedThing a;
        a.kind = ThingKind::Angle;
        a.begin = i;
        a.end = end;
        a.axis = axis;
        a.value = value;
        a.hemisphere = true;
        a.named = std::move(name);
        return a;
    };
    if (w == "equator") return named(k + w.size(), Axis::Latitude, 0.0, "equator");
    if (w == "antimeridian") return named(k + w.size(), Axis::Longitude, 180.0, "antimeridian");
    const std::size_t next = skip_blanks(t, k + w.size());
    const std::string w2 = word_at(t, next);
    if ((w == "north" || w == "south") && w2 == "pole") {
        return named(next + 4, Axis::Latitude, w == "north" ? 90.0 : -90.0, w + " pole");
    }
    if ((w == "prime" || w == "greenwich") && w2 == "meridian") {
        return named(next + 8, Axis::Longitude, 0.0, "prime meridian");
    }
    if (w == "greenwich") return named(k + w.size(), Axis::Longitude, 0.0, "prime meridian");
    return std::nullopt;
}

namespace {

// "(-37°57'03.72", 144°25'29.52")": two signed angles with minutes and no
// hemisphere in brackets of their own, latitude first as a bracketed decimal
// pair reads.
std::optional<TypedThing> read_bracketed_signed_point(const NotationText& t, std::size_t i) {
    std::size_t open = i;
    while (open > 0 && t[open - 1] == ' ') --open;
    if (open == 0 || t[open - 1] != '(') return std::nullopt;
    std::optional<TypedThing> a = read_angle(t, i);
    if (!a || a->axis != Axis::None || !a->dms || a->kind != ThingKind::Angle) return std::nullopt;
    std::size_t k = skip_blanks(t, a->end);
    if (t[k] != ',') return std::nullopt;
    std::optional<TypedThing> b = read_angle(t, skip_blanks(t, k + 1));
    if (!b || b->axis != Axis::None || !b->dms || b->kind != ThingKind::Angle) return std::nullopt;
    if (t[skip_blanks(t, b->end)] != ')') return std::nullopt;
    if (std::fabs(a->value) > 90.0 || std::fabs(b->value) > 180.0) return std::nullopt;
    TypedThing p = typed_thing(ThingKind::Point, i, b->end, a->value, b->value);
    p.dms = true;
    const std::string first = !a->dms_text.empty() ? a->dms_text : text_of(t, a->begin, a->end);
    const std::string second = !b->dms_text.empty() ? b->dms_text : text_of(t, b->begin, b->end);
    p.dms_text = first + ", " + second;
    return p;
}

// Two signed angles with no hemisphere, each with its degree sign or its
// minutes, joined by a comma and not a list's first two: "-22°45', -47°22'",
// "-22.75°, -47.37°".
struct SignedAngles {
    TypedThing lat, lon;
};

bool marked_angle(const NotationText& t, const std::optional<TypedThing>& a) {
    if (!a || a->axis != Axis::None || a->kind != ThingKind::Angle) return false;
    if (a->dms) return true;
    for (std::size_t j = a->begin; j < a->end; ++j) {
        if (t[j] == kDegreeSign) return true;
    }
    return false;
}

std::optional<SignedAngles> signed_angles(const NotationText& t, std::size_t i) {
    std::optional<TypedThing> a = read_angle(t, i);
    if (!marked_angle(t, a)) return std::nullopt;
    std::size_t k = skip_blanks(t, a->end);
    if (t[k] != ',') return std::nullopt;
    std::optional<TypedThing> b = read_angle(t, skip_blanks(t, k + 1));
    if (!marked_angle(t, b)) return std::nullopt;
    k = skip_blanks(t, b->end);
    if (t[k] == ',' && read_angle(t, skip_blanks(t, k + 1))) return std::nullopt;
    if (std::fabs(a->value) > 90.0 || std::fabs(b->value) > 180.0) return std::nullopt;
    return SignedAngles{*a, *b};
}

// Whether one of the few words right before i, no number between, gives a
// point the role (from, desde, von: the first).
bool role_word_before(const NotationText& t, std::size_t i, WordRole role) {
    for (const std::string& w : words_before(t, i, 3)) {
        if (role_of_word(w, RoleSort::Point) == role) return true;
    }
    return false;
}

// After a point at k: past its height (", h 20 m", "(alt 20 m)"), the
// value readers' to give to the point; k where none is written.
std::size_t skip_height(const NotationText& t, std::size_t k) {
    std::size_t j = k;
    const bool bracket = t[j] == '(';
    if (t[j] == ',' || bracket) j = skip_blanks(t, j + 1);
    const std::string label = letters_from(t, j);
    if (label.empty() || !is_height_label(label)) return k;
    j = skip_blanks(t, j + label.size());
    if (t[j] == '=' || t[j] == ':') j = skip_blanks(t, j + 1);
    if (t[j] == '-') ++j;
    const std::optional<DigitsRead> h = read_digits(t, j);
    if (!h) return k;
    const std::optional<UnitWritten> unit = read_length_unit(t, skip_blanks(t, h->end));
    if (!unit) return k;
    j = skip_blanks(t, unit->end);
    if (bracket) {
        if (t[j] != ')') return k;
        j = skip_blanks(t, j + 1);
    }
    if (t[j] == ',') j = skip_blanks(t, j + 1);
    return j;
}

// "from -22°45', -47°22' to -23°10', -46°50'": where the pair at i is the
// first point, the start of the second's; nothing else.
std::optional<std::size_t> second_of_from_to(const NotationText& t, std::size_t i) {
    const std::optional<SignedAngles> first = signed_angles(t, i);
    if (!first || !role_word_before(t, i, WordRole::First)) return std::nullopt;
    std::size_t k = skip_height(t, skip_blanks(t, first->lon.end));
    const std::string w = word_at(t, k);
    if (w.empty() || role_of_word(w, RoleSort::Point) != WordRole::Second) return std::nullopt;
    k = skip_blanks(t, k + w.size());
    // "to the target -23°10', ...": a few words between
    for (int words = 0; words < 2 && is_letter_at(t, k); ++words) {
        const std::string next = word_at(t, k);
        if (next.empty()) return std::nullopt;
        k = skip_blanks(t, k + next.size());
    }
    if (!signed_angles(t, k)) return std::nullopt;
    return k;
}

// Signed angles in pairs with no brackets or hemispheres read as points,
// latitude first as bracketed pairs are, only where the words say two
// points, one after "from" and one after "to": alone, two such angles may
// be two latitudes ("standard parallels 33°30', 45°30'") or a range's end
// and the next one's start ("from 47°22' to 47°23', 8°32' to 8°33'").
std::optional<TypedThing> read_from_to_signed_point(const NotationText& t, std::size_t i) {
    const std::optional<SignedAngles> pair = signed_angles(t, i);
    if (!pair) return std::nullopt;
    bool point = second_of_from_to(t, i).has_value();
    // the second point: the first is a few words back
    constexpr std::size_t kReach = 64;
    for (std::size_t j = i; !point && j-- > (i > kReach ? i - kReach : 0);) {
        point = second_of_from_to(t, j) == i;
    }
    if (!point) return std::nullopt;
    TypedThing p = typed_thing(ThingKind::Point, i, pair->lon.end, pair->lat.value, pair->lon.value);
    p.dms = pair->lat.dms || pair->lon.dms;
    if (p.dms) {
        const std::string first = !pair->lat.dms_text.empty() ? pair->lat.dms_text : text_of(t, pair->lat.begin, pair->lat.end);
        const std::string second = !pair->lon.dms_text.empty() ? pair->lon.dms_text : text_of(t, pair->lon.begin, pair->lon.end);
        p.dms_text = first + ", " + second;
    }
    return p;
}

}  // namespace

std::optional<TypedThing> read_point(const NotationText& t, std::size_t i) {
    if (std::optional<TypedThing> p = read_bracketed_signed_point(t, i)) return p;
    if (std::optional<TypedThing> p = read_from_to_signed_point(t, i)) return p;
    std::optional<TypedThing> a = read_angle(t, i);
    if (!a || a->axis == Axis::None) return std::nullopt;
    std::size_t k = skip_blanks(t, a->end);
    const bool slash = t[k] == '/';
    if (t[k] == ',' || t[k] == '/') k = skip_blanks(t, k + 1);
    if (word_at(t, k) == "and") k = skip_blanks(t, k + 3);
    std::optional<TypedThing> b = read_angle(t, k);
    if (!b || b->axis == Axis::None || b->axis == a->axis) return std::nullopt;
    TypedThing p = typed_thing(ThingKind::Point, i, b->end, 0.0);
    p.dms = a->dms || b->dms;
    p.as_read = a->as_read && b->as_read && !slash;
    if (!a->dms_text.empty() || !b->dms_text.empty()) {
        const std::string first = !a->dms_text.empty() ? a->dms_text : text_of(t, a->begin, a->end);
        const std::string second = !b->dms_text.empty() ? b->dms_text : text_of(t, b->begin, b->end);
        if (!first.empty() && !second.empty()) p.dms_text = first + ", " + second;
    }
    p.value = a->axis == Axis::Latitude ? a->value : b->value;
    p.second = a->axis == Axis::Latitude ? b->value : a->value;
    return p;
}

namespace {

std::optional<TypedThing> range_end(const NotationText& t, std::size_t i) {
    if (std::optional<TypedThing> a = read_angle(t, i, true)) {
        if (a->kind == ThingKind::Refused) return std::nullopt;
        return a;
    }
    return read_named_angle(t, i);
}

// An end without its axis takes the other end's hemisphere: "46–47°N".
bool join_axes(TypedThing& a, TypedThing& b) {
    if (!a.hemisphere && !b.hemisphere) return false;
    if (a.hemisphere && b.hemisphere) return a.axis == b.axis;
    TypedThing& bare = a.hemisphere ? b : a;
    const TypedThing& full = a.hemisphere ? a : b;
    if (bare.value < 0 || !full.named.empty()) return false;
    bare.axis = full.axis;
    bare.hemisphere = true;
    if (full.value < 0 || (full.value == 0 && std::signbit(full.value))) bare.value = -bare.value;
    return std::fabs(bare.value) <= (bare.axis == Axis::Latitude ? 90.0 : 180.0);
}

// A word naming several values of one axis: "standard parallels 33 and 45 N".
bool plural_axis_word(std::string_view w) {
    return w == "parallels" || w == "latitudes" || w == "meridians" || w == "longitudes";
}

bool degree_marked(const NotationText& t, const TypedThing& a) {
    for (std::size_t j = a.begin; j < a.end; ++j) {
        if (t[j] == kDegreeSign) return true;
    }
    return false;
}

bool hemisphere_negative(const NotationText& t, const TypedThing& a) {
    // the sign of a zero end ("0°S") is lost in the value; the text keeps it
    for (std::size_t k = a.begin; k < a.end; ++k) {
        if (t[k] == 'S' || t[k] == 'W') return true;
    }
    return false;
}

}  // namespace

std::optional<TypedThing> read_range(const NotationText& t, std::size_t i) {
    std::optional<TypedThing> a = range_end(t, i);
    if (!a) return std::nullopt;
    const std::string before = word_before(t, i);
    // "lat 40 to 41 N", "lon -74 to -73": the label names the axis of both ends
    const Axis label_axis = is_word(before, {"lat", "latitude", "latitudes"})               ? Axis::Latitude
                            : is_word(before, {"lon", "long", "lng", "longitude", "longitudes"}) ? Axis::Longitude
                                                                                             : Axis::None;
    std::size_t k = skip_blanks(t, a->end);
    std::string joiner;
    bool shared_letter = false;
    const bool dash = t[k] == kRangeDash || (t[k] == '-' && k == a->end);
    if (dash) {
        if (!a->named.empty()) return std::nullopt;
        joiner = "to";
        k = skip_blanks(t, k + 1);
    } else {
        const std::string w = word_at(t, k);
        bool degree = false;
        for (std::size_t j = a->begin; j < a->end; ++j) degree = degree || t[j] == kDegreeSign;
        // "18 deg S and 36 deg S": two values of one axis, each with its hemisphere;
        // "parallels 40° and 60°N", "parallels 33 and 45 N": one letter for both,
        // where a plural of the axis says the first is of it too ("elevation
        // 30° and 45°N" is no pair); "0° and 5° E": a zero has no hemisphere
        // to write, so the letter of the other end gives its axis
        const bool pair = w == "and" && before != "between" && a->named.empty();
        shared_letter = pair && !a->hemisphere && (plural_axis_word(before) || (a->value == 0.0 && degree));
        if (w == "to" || (w == "and" && (before == "between" || (pair && a->hemisphere) || shared_letter))) {
            joiner = w;
            k = skip_blanks(t, k + w.size());
        } else {
            return std::nullopt;
        }
        // a plain number is an end only beside a dash or after its axis: "from
        // 10 to 20 N" may be anything, "lat 40 to 41 N" is not
        const bool labelled = w == "to" && label_axis != Axis::None;
        if (!a->hemisphere && !a->dms && a->named.empty() && !degree && !shared_letter && !labelled) return std::nullopt;
    }
    // "between the equator and latitude 30°N", "from 10°S to latitude 20°S":
    // the second end's own label; two labelled values joined by "and" alone
    // stay two values
    const std::string second_label = joiner == "to" || before == "between" ? word_at(t, k) : std::string();
    const Axis second_axis = is_word(second_label, {"lat", "latitude"})                     ? Axis::Latitude
                             : is_word(second_label, {"lon", "long", "lng", "longitude"}) ? Axis::Longitude
                                                                                          : Axis::None;
    if (second_axis != Axis::None) k = skip_blanks(t, k + second_label.size());
    std::optional<TypedThing> b = range_end(t, k);
    if (!b) return std::nullopt;
    // "standard parallels 44° and 49°": the plural names the axis of both
    // ends and no letter is written on either; they read as written, as
    // "standard parallels 44 and 49" does
    if (shared_letter && !a->hemisphere && !b->hemisphere && a->named.empty() && b->named.empty() && !a->dms &&
        !b->dms && degree_marked(t, *a) && degree_marked(t, *b)) {
        const Axis plural = is_word(before, {"parallels", "latitudes"}) ? Axis::Latitude
                            : is_word(before, {"meridians", "longitudes"}) ? Axis::Longitude
                                                                            : Axis::None;
        const double limit = plural == Axis::Latitude ? 90.0 : 180.0;
        if (plural == Axis::None || std::fabs(a->value) > limit || std::fabs(b->value) > limit) return std::nullopt;
        a->axis = b->axis = plural;
        a->hemisphere = b->hemisphere = true;
    }
    if (second_axis != Axis::None && (!b->hemisphere || b->axis != second_axis)) return std::nullopt;
    if (!b->hemisphere && !b->dms && b->named.empty() && joiner != "to") return std::nullopt;
    if (!a->named.empty() && !b->named.empty()) return std::nullopt;
    const bool labelled = joiner == "to" && label_axis != Axis::None;
    if (!dash && !b->hemisphere && !labelled) return std::nullopt;
    if (labelled) {
        // ends with a unit after them are lengths: "lat 40 to 41 km" is no range
        const std::size_t after = skip_blanks(t, b->end);
        if (read_length_unit(t, after) || t[after] == '%') return std::nullopt;
        if (!a->hemisphere && !b->hemisphere) {
            if (!a->named.empty() || !b->named.empty()) return std::nullopt;
            a->axis = b->axis = label_axis;
            a->hemisphere = b->hemisphere = true;
            const double limit = label_axis == Axis::Latitude ? 90.0 : 180.0;
            if (std::fabs(a->value) > limit || std::fabs(b->value) > limit) return std::nullopt;
        }
    }
    if (a->named.empty() && a->hemisphere && hemisphere_negative(t, *a) && a->value == 0) a->value = -0.0;
    const bool both_written = a->hemisphere && b->hemisphere;
    const bool signed_ends = joiner == "and" && before != "between";
    if (signed_ends && ((!both_written && !(shared_letter && b->hemisphere)) || !b->named.empty())) return std::nullopt;
    if (!join_axes(*a, *b)) return std::nullopt;
    if (labelled && a->axis != label_axis) return std::nullopt;
    // a band or a cell ("46–47°S", "between 8°E and 7°E") has no direction:
    // its ends go south to north and west to east, the shorter way round
    // ("179°E–179°W" is 179 to 181); "from A to B" keeps its way
    std::string first_dms = a->dms_text, second_dms = b->dms_text;
    bool reordered = false;
    if (dash || (joiner == "and" && before == "between")) {
        const bool latitude = a->axis == Axis::Latitude;
        double east = std::fmod(b->value - a->value + 720.0, 360.0);
        if (latitude ? b->value < a->value : east > 180.0) {
            std::swap(a, b);
            std::swap(first_dms, second_dms);
            east = 360.0 - east;
            reordered = true;
        }
        if (!latitude && b->value < a->value && east > 0.0 && east <= 180.0) {
            b->value += 360.0;
            reordered = true;
            first_dms.clear();  // the three-part readers take no longitude past 180
        }
    }
    TypedThing r = typed_thing(ThingKind::Range, i, std::max(a->end, b->end), a->value, b->value);
    r.axis = a->axis;
    r.dms = a->dms || b->dms;
    r.joiner = joiner;
    // after "standard parallels", the inputs' own name, the pair is written
    // signed, as the value readers place a pair by its label; one letter for
    // both is written on each end elsewhere ("33 N and 45 N")
    const bool standard = after_standard_parallels(t, i);
    // "the meridians 13°05' E and 13°45' E": a letter on each end says each
    // end's hemisphere as a band's ends do, and is written so again
    const bool lettered_band = both_written && plural_axis_word(before) && !standard;
    r.signed_ends = signed_ends && (standard || !shared_letter) && !lettered_band;
    // "10 S and 20 S" after "between" reads as written; "A to B" is given its "from"
    r.as_read = a->as_read && b->as_read && both_written && !dash && joiner == "and" && !reordered &&
                !(signed_ends && standard);
    if (both_written && !first_dms.empty() && !second_dms.empty()) {
        r.dms_text = first_dms + " " + joiner + " " + second_dms;
    }
    return r;
}

namespace {

std::optional<std::pair<double, std::size_t>> signed_decimal(const NotationText& t, std::size_t k) {
    double sign = 1.0;
    if (t[k] == '-' && is_digit_at(t, k + 1)) {
        sign = -1.0;
        ++k;
    }
    std::optional<DigitsRead> d = read_digits(t, k);
    if (!d || d->integer) return std::nullopt;
    return std::pair{sign * d->value, d->end};
}

// "lat, lon" written as two signed decimals with a comma, not inside a list.
struct DecimalPair {
    double lat = 0.0, lon = 0.0;
    std::size_t end = 0;
};

std::optional<DecimalPair> decimal_pair(const NotationText& t, std::size_t i) {
    if (i > 0 && (is_alnum_at(t, i - 1) || t[i - 1] == ',' || t[i - 1] == '.' || t[i - 1] == '(' || t[i - 1] == '[')) {
        return std::nullopt;
    }
    if (i > 1 && t[i - 1] == ' ' && (t[i - 2] == ',' || is_digit_at(t, i - 2))) return std::nullopt;
    std::optional<std::pair<double, std::size_t>> lat = signed_decimal(t, i);
    if (!lat || t[lat->second] != ',') return std::nullopt;
    std::optional<std::pair<double, std::size_t>> lon = signed_decimal(t, skip_blanks(t, lat->second + 1));
    if (!lon || std::fabs(lat->first) > 90.0 || std::fabs(lon->first) > 180.0) return std::nullopt;
    return DecimalPair{lat->first, lon->first, lon->second};
}

// "lat / lon" written as two signed decimals with a slash: a point only
// where labels say the order ("Lat/Lon: 45.764043 / 4.835659").
std::optional<DecimalPair> slash_pair(const NotationText& t, std::size_t i) {
    if (i > 0 && (is_alnum_at(t, i - 1) || t[i - 1] == ',' || t[i - 1] == '.' || t[i - 1] == '/' || t[i - 1] == '(' ||
                  t[i - 1] == '[')) {
        return std::nullopt;
    }
    std::optional<std::pair<double, std::size_t>> lat = signed_decimal(t, i);
    if (!lat) return std::nullopt;
    const std::size_t slash = skip_blanks(t, lat->second);
    if (t[slash] != '/') return std::nullopt;
    std::optional<std::pair<double, std::size_t>> lon = signed_decimal(t, skip_blanks(t, slash + 1));
    if (!lon || t[lon->second] == '/' || std::fabs(lat->first) > 180.0 || std::fabs(lon->first) > 180.0) {
        return std::nullopt;
    }
    return DecimalPair{lat->first, lon->first, lon->second};
}

bool arrow_at(const NotationText& t, std::size_t k) { return t[k] == 0x2192 || (t[k] == '-' && t[k + 1] == '>'); }

}  // namespace

std::optional<TypedThing> read_point_with_height(const NotationText& t, std::size_t i) {
    std::optional<DecimalPair> pair = decimal_pair(t, i);
    if (!pair || t[pair->end] != ',') return std::nullopt;
    std::size_t k = skip_blanks(t, pair->end + 1);
    const std::string w = word_at(t, k);
    if (!is_word(w, {"altitude", "height", "elevation", "alt"})) return std::nullopt;
    k = skip_blanks(t, k + w.size());
    if (t[k] == '=' || t[k] == ':') k = skip_blanks(t, k + 1);
    if (word_at(t, k) == "of") k = skip_blanks(t, k + 2);
    std::optional<DigitsRead> h = read_grouped(t, k, true);
    if (!h) return std::nullopt;
    std::optional<UnitWritten> unit = read_length_unit(t, skip_blanks(t, h->end));
    if (!unit) return std::nullopt;
    TypedThing p = typed_thing(ThingKind::Point, i, unit->end, pair->lat, pair->lon);
    p.height = number_text(h->value) + " " + unit->symbol;
    return p;
}

namespace {

// "lat, long", "lat/lon", "latitude longitude" from k: +1 latitude first,
// -1 longitude first, 0 none; `end` after the second label.
int axis_labels_at(const NotationText& t, std::size_t k, std::size_t& end) {
    auto axis_of = [](const std::string& w) {
        return (w == "lat" || w == "latitude") ? 1 : (w == "lon" || w == "long" || w == "lng" || w == "longitude") ? -1 : 0;
    };
    const std::string w1 = word_at(t, k);
    const int a = axis_of(w1);
    if (!a) return 0;
    std::size_t j = skip_blanks(t, k + w1.size());
    if (t[j] == ',' || t[j] == '/') j = skip_blanks(t, j + 1);
    const std::string w2 = word_at(t, j);
    if (axis_of(w2) != -a) return 0;
    end = j + w2.size();
    return a;
}

// ", ETRS89)" after the labels of a pair: the name of a datum or an
// ellipsoid (letters with the digits of its year) and the closing bracket.
bool datum_after_labels(const NotationText& t, std::size_t k) {
    if (t[k] != ',') return false;
    k = skip_blanks(t, k + 1);
    std::size_t e = k;
    bool letter = false, digit = false;
    while (is_alnum_at(t, e)) {
        letter = letter || is_letter_at(t, e);
        digit = digit || is_digit_at(t, e);
        ++e;
    }
    return letter && digit && is_letter_at(t, k) && t[skip_blanks(t, e)] == ')';
}

}  // namespace

namespace {

// The order the labels of the pair at i say (+1 latitude first, -1
// longitude first, 0 none) and the span the labels take in.
int pair_label_order(const NotationText& t, std::size_t i, const DecimalPair& pair, std::size_t& begin,
                     std::size_t& stop) {
    int order = 0;
    std::size_t k = skip_blanks(t, pair.end), end = 0;
    begin = i;
    stop = pair.end;
    if (t[k] == '(') {
        order = axis_labels_at(t, skip_blanks(t, k + 1), end);
        const std::size_t close = skip_blanks(t, end);
        if (order && t[close] == ')') {
            stop = close + 1;
        } else if (order && datum_after_labels(t, close)) {
            // "(lat; lon, ETRS89)": the datum stays in the text for its own reader
            stop = close;
        } else {
            order = 0;
        }
    }
    if (!order) {
        // the labels before: "lat/lon: ", "(lat, lon) = ", "latitude, longitude "
        std::size_t b = i;
        while (b > 0 && (t[b - 1] == ' ' || t[b - 1] == ':' || t[b - 1] == '=' || t[b - 1] == ')')) --b;
        std::size_t w = b;
        for (int words = 0; words < 2 && w > 0; ++words) {
            while (w > 0 && is_letter_at(t, w - 1)) --w;
            if (words == 0) {
                while (w > 0 && (t[w - 1] == ' ' || t[w - 1] == ',' || t[w - 1] == '/')) --w;
            }
        }
        if (w < b && axis_labels_at(t, w, end) && end == b) {
            order = axis_labels_at(t, w, end);
            begin = w;
        }
    }
    return order;
}

// Whether the text holds a signed decimal pair, other than the one at i,
// that no labels order.
bool unlabelled_pair_besides(const NotationText& t, std::size_t i) {
    for (std::size_t j = 0; j < t.size(); ++j) {
        if (j == i) continue;
        std::optional<DecimalPair> other = decimal_pair(t, j);
        if (!other || is_digit_at(t, other->end)) continue;
        std::size_t begin = 0, stop = 0;
        if (pair_label_order(t, j, *other, begin, stop) == 0) return true;
    }
    return false;
}

}  // namespace

// A signed decimal pair whose order labels say: "-33.8568, 151.2153 (lat,
// long)", "lat/lon: 40.6892, -74.0445", "(lat, lon) = (40.6892, -74.0445)".
// Labels that put the longitude first beside another pair written bare
// ("-74.0, 40.7 to -0.13, 51.5 (lon, lat)") may order one pair or all:
// the pair is refused, not read one way and the other pair the other.
std::optional<TypedThing> read_labelled_pair(const NotationText& t, std::size_t i) {
    std::optional<DecimalPair> pair = decimal_pair(t, i);
    if (!pair) pair = slash_pair(t, i);
    if (!pair || is_digit_at(t, pair->end) || t[pair->end] == ',') return std::nullopt;
    // "lat/lon: 51.39, 6.14; 51.40, 6.15; ...": the labels head a list of
    // points, which the list readers read whole
    if (const std::size_t k = skip_blanks(t, pair->end); t[k] == ';' || t[k] == '|') {
        if (decimal_pair(t, skip_blanks(t, k + 1))) return std::nullopt;
    }
    // the labels are part of the point's notation: its span takes them in
    std::size_t begin = i, stop = pair->end;
    const int order = pair_label_order(t, i, *pair, begin, stop);
    if (!order) return std::nullopt;
    const double lat = order > 0 ? pair->lat : pair->lon;
    const double lon = order > 0 ? pair->lon : pair->lat;
    if (std::fabs(lat) > 90.0) return std::nullopt;
    if (order < 0 && unlabelled_pair_besides(t, i)) {
        return refused_thing(t, begin, stop, "is labelled longitude first, and the other points are not");
    }
    TypedThing p = typed_thing(ThingKind::Point, begin, stop, lat, lon);
    return p;
}

namespace {

// The start of a number that ends right before `end`, blanks aside.
std::optional<std::size_t> number_before(const NotationText& t, std::size_t end) {
    auto number_char = [&](std::size_t k) { return is_digit_at(t, k) || t[k] == '.' || t[k] == '-' || t[k] == '+'; };
    while (end > 0 && t[end - 1] == ' ') --end;
    if (end == 0 || !is_digit_at(t, end - 1)) return std::nullopt;
    while (end > 0 && number_char(end - 1)) --end;
    return end;
}

// The start of a signed decimal pair that ends right before `end`, blanks
// aside: "51.5, -0.1" of "51.5, -0.1 -> ...".
std::optional<std::size_t> pair_before(const NotationText& t, std::size_t end) {
    const std::optional<std::size_t> lon = number_before(t, end);
    if (!lon) return std::nullopt;
    std::size_t k = *lon;
    while (k > 0 && t[k - 1] == ' ') --k;
    if (k == 0 || t[k - 1] != ',') return std::nullopt;
    const std::optional<std::size_t> lat = number_before(t, k - 1);
    if (!lat) return std::nullopt;
    const std::optional<DecimalPair> pair = decimal_pair(t, *lat);
    std::size_t stop = end;
    while (stop > 0 && t[stop - 1] == ' ') --stop;
    if (!pair || pair->end != stop) return std::nullopt;
    return lat;
}

// The start of the arrow that ends right before `end`, blanks aside.
std::optional<std::size_t> arrow_before(const NotationText& t, std::size_t end) {
    while (end > 0 && t[end - 1] == ' ') --end;
    if (end > 0 && t[end - 1] == 0x2192) return end - 1;
    if (end > 1 && t[end - 2] == '-' && t[end - 1] == '>') return end - 2;
    return std::nullopt;
}

// Whether the chain of arrows through the pair [i, end) has a node that is
// one number: then its arrows join single values ("0.5 -> 38.4, 1.5 ->
// 29.1"), and no node of it is a point.
bool chain_joins_values(const NotationText& t, std::size_t i, std::size_t end) {
    constexpr std::size_t kLongestChain = 64;
    std::size_t at = i;
    for (std::size_t n = 0; n < kLongestChain; ++n) {
        const std::optional<std::size_t> arrow = arrow_before(t, at);
        if (!arrow) break;
        const std::optional<std::size_t> pair = pair_before(t, *arrow);
        if (!pair) return number_before(t, *arrow).has_value();
        at = *pair;
    }
    at = end;
    for (std::size_t n = 0; n < kLongestChain; ++n) {
        const std::size_t k = skip_blanks(t, at);
        if (!arrow_at(t, k)) break;
        const std::size_t next = skip_blanks(t, k + (t[k] == 0x2192 ? 1 : 2));
        if (const std::optional<DecimalPair> pair = decimal_pair(t, next)) {
            at = pair->end;
            continue;
        }
        return is_digit_at(t, next) || ((t[next] == '-' || t[next] == '+') && is_digit_at(t, next + 1));
    }
    return false;
}

}  // namespace

// A point in a chain of points joined by arrows, "51.5, -0.1 -> 48.8, 2.3":
// the point at the arrow's other end is a pair too. Arrows between single
// values ("0.5 -> 38.4, 1.5 -> 29.1") join values, and the numbers on either
// side of their commas are no point.
std::optional<TypedThing> read_chained_point(const NotationText& t, std::size_t i) {
    std::optional<DecimalPair> pair = decimal_pair(t, i);
    if (!pair || is_digit_at(t, pair->end) || t[pair->end] == ',') return std::nullopt;
    std::size_t b = i;
    while (b > 0 && t[b - 1] == ' ') --b;
    const bool arrow_before = b > 0 && (t[b - 1] == 0x2192 || (b > 1 && t[b - 2] == '-' && t[b - 1] == '>'));
    if (!arrow_before && !arrow_at(t, skip_blanks(t, pair->end))) return std::nullopt;
    if (chain_joins_values(t, i, pair->end)) return std::nullopt;
    TypedThing p = typed_thing(ThingKind::Point, i, pair->end, pair->lat, pair->lon);
    return p;
}

// The latitude of a UTM easting and northing on WGS84 (the series of the
// inverse transverse Mercator, well within a metre over a zone); NaN where
// there is none.
double utm_latitude(double easting, double northing, bool north) {
    constexpr double a = 6378137.0, f = 1.0 / 298.257223563, k0 = 0.9996;
    const double e2 = f * (2.0 - f), ep2 = e2 / (1.0 - e2);
    const double x = easting - 500000.0, y = north ? northing : northing - 10000000.0;
    const double mu = y / k0 / (a * (1.0 - e2 / 4.0 - 3.0 * e2 * e2 / 64.0 - 5.0 * e2 * e2 * e2 / 256.0));
    const double e1 = (1.0 - std::sqrt(1.0 - e2)) / (1.0 + std::sqrt(1.0 - e2));
    const double phi1 = mu + (1.5 * e1 - 27.0 * std::pow(e1, 3) / 32.0) * std::sin(2.0 * mu) +
                        (21.0 * e1 * e1 / 16.0 - 55.0 * std::pow(e1, 4) / 32.0) * std::sin(4.0 * mu) +
                        (151.0 * std::pow(e1, 3) / 96.0) * std::sin(6.0 * mu) +
                        (1097.0 * std::pow(e1, 4) / 512.0) * std::sin(8.0 * mu);
    if (!(std::fabs(phi1) < 1.5)) return NAN;  // past about 86 degrees the series no longer holds
    const double s1 = std::sin(phi1), c1 = std::cos(phi1), tan1 = s1 / c1;
    const double C = ep2 * c1 * c1, T = tan1 * tan1;
    const double N = a / std::sqrt(1.0 - e2 * s1 * s1), R = a * (1.0 - e2) / std::pow(1.0 - e2 * s1 * s1, 1.5);
    const double D = x / (N * k0);
    const double series = D * D / 2.0 -
                          (5.0 + 3.0 * T + 10.0 * C - 4.0 * C * C - 9.0 * ep2) * std::pow(D, 4) / 24.0 +
                          (61.0 + 90.0 * T + 298.0 * C + 45.0 * T * T - 252.0 * ep2 - 3.0 * C * C) * std::pow(D, 6) / 720.0;
    return (phi1 - (N * tan1 / R) * series) * 180.0 / 3.14159265358979323846;
}

// Whether the latitude band `band` (C to X without I and O, 8 degrees each
// from 80 S, X 12) holds `lat`, with a margin for rounded coordinates.
bool band_holds(char32_t band, double lat) {
    constexpr std::string_view kBands = "CDEFGHJKLMNPQRSTUVWX";
    const std::size_t index = kBands.find(static_cast<char>(band));
    if (index == std::string_view::npos || std::isnan(lat)) return false;
    const double south = -80.0 + 8.0 * static_cast<double>(index);
    const double north = band == 'X' ? 84.0 : south + 8.0;
    constexpr double kMargin = 0.05;
    return lat >= south - kMargin && lat <= north + kMargin;
}

std::optional<TypedThing> read_restated_grid_zone(const NotationText& t, const TypedThing& grid) {
    std::size_t k = skip_blanks(t, grid.end);
    if (t[k] != '(') return std::nullopt;
    const std::size_t start = skip_blanks(t, k + 1);
    if (word_at(t, start) != "zone") return std::nullopt;
    k = skip_blanks(t, start + 4);
    std::optional<DigitsRead> zone = read_digits(t, k);
    if (!zone || !zone->integer || zone->value != grid.zone || is_alnum_at(t, zone->end)) return std::nullopt;
    std::size_t end = zone->end;
    // the band letter as the reference writes it: "33T" or "33 T"
    std::size_t b = grid.begin;
    while (is_digit_at(t, b)) ++b;
    if (t[b] == ' ') ++b;
    k = skip_blanks(t, end);
    if (t[k] == ',') k = skip_blanks(t, k + 1);
    if (word_at(t, k) == "latitude") k = skip_blanks(t, k + 8);
    if (word_at(t, k) == "band") {
        k = skip_blanks(t, k + 4);
        if (t[k] != t[b] || is_alnum_at(t, k + 1)) return std::nullopt;
        end = k + 1;
    }
    TypedThing c = typed_thing(ThingKind::Context, start, end, 0.0);
    c.context = ContextKind::Restated;
    return c;
}

std::optional<TypedThing> read_grid_reference(const NotationText& t, std::size_t i) {
    if (!number_starts_at(t, i)) return std::nullopt;
    std::size_t k = i;
    while (is_digit_at(t, k)) ++k;
    if (k - i > 2) return std::nullopt;
    const int zone = static_cast<int>(read_digits(t, i)->value);
    const std::size_t b = t[k] == ' ' ? k + 1 : k;
    const char32_t band = t[b];
    // latitude bands C to X without I and O; N and above are north
    if (zone < 1 || zone > 60 || band < 'C' || band > 'X' || band == 'I' || band == 'O' || is_alnum_at(t, b + 1)) {
        return std::nullopt;
    }
    const std::size_t e0 = skip_blanks(t, b + 1);
    std::optional<DigitsRead> easting = read_digits(t, e0);
    // six digits, or seven with a leading zero as GPS units pad it: "31U 0412650 5402115"
    const bool padded = easting && easting->int_digits == 7 && t[e0] == '0';
    if (!easting || (easting->int_digits != 6 && !padded) || e0 == b + 1) return std::nullopt;
    const std::size_t n0 = skip_blanks(t, easting->end);
    std::optional<DigitsRead> northing = read_digits(t, n0);
    if (!northing || n0 == easting->end || northing->int_digits > 8 || northing->value > 10000000.0 ||
        is_alnum_at(t, northing->end)) {
        return std::nullopt;
    }
    TypedThing g = typed_thing(ThingKind::Grid, i, northing->end, easting->value, northing->value);
    g.zone = zone;
    g.hemisphere = band >= 'N';
    // "N" alone is also the northern hemisphere, which holds band N: both say north
    if (band == 'N') return g;
    const bool fits_north = band_holds(band, utm_latitude(easting->value, northing->value, true));
    if (band == 'S') {
        // band S or the southern hemisphere: only a northing outside band S settles it
        if (fits_north) {
            return refused_thing(t, i, northing->end,
                           "may be in band S (32\u00b0N to 40\u00b0N) or in the southern hemisphere: its northing fits both");
        }
        g.hemisphere = false;
        return g;
    }
    if (!band_holds(band, utm_latitude(easting->value, northing->value, g.hemisphere))) {
        return refused_thing(t, i, northing->end, "has a band letter that does not hold the latitude its northing gives");
    }
    return g;
}

}  // namespace qv
