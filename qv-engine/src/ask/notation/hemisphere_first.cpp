// Degrees and decimal minutes with the hemisphere letter first, the form of
// GPS receivers and geocaching listings: "N 50° 05.118 E 014° 24.702". The
// minutes may go without their mark there, which the general angle reader
// does not allow: "50° 05.118" alone could be an angle and a number.
#include <cmath>

#include "qv-engine/src/ask/notation/language_words.hpp"
#include "qv-engine/src/ask/notation/notation_readers.hpp"
#include "qv-engine/src/text/utf8.hpp"

namespace qv {

namespace {

// The point an English hemisphere letter names, from the English table.
std::optional<WordClass> english_letter(char32_t c) {
    if (c < 'A' || c > 'Z') return std::nullopt;
    return direction_of(std::string(1, static_cast<char>(c)), WordForm::Letter, language_bit(Language::English));
}

bool is_hemisphere_letter(char32_t c) { return english_letter(c).has_value(); }

std::string raw_text(const NotationText& t, std::size_t begin, std::size_t end) {
    std::string out;
    for (std::size_t k = begin; k < end; ++k) utf8_append(out, t[k]);
    return out;
}

// Whole digits without their leading zeros: "014" is "14".
std::string digits_of(const NotationText& t, std::size_t begin, std::size_t end) {
    const std::string out = raw_text(t, begin, end);
    const std::size_t nonzero = out.find_first_not_of('0');
    if (nonzero == std::string::npos) return "0";
    return out.substr(nonzero);
}

}  // namespace

std::optional<TypedThing> read_hemisphere_first_angle(const NotationText& t, std::size_t i) {
    if (!is_hemisphere_letter(t[i]) || (i > 0 && is_alnum_at(t, i - 1)) || is_letter_at(t, i + 1) || labels_lines(t, i)) {
        return std::nullopt;
    }
    const std::size_t d0 = skip_blanks(t, i + 1);
    std::optional<DigitsRead> deg = read_digits(t, d0);
    if (!deg || !deg->integer || deg->int_digits > 3) return std::nullopt;
    std::size_t k = deg->end;
    const std::size_t mark = skip_blanks(t, k);
    const bool degree_sign = t[mark] == kDegreeSign;
    if (degree_sign) k = mark + 1;
    const std::size_t m0 = skip_blanks(t, k);
    // without a degree sign a blank parts the degrees from the minutes: "N50 05.118"
    if (!degree_sign && m0 == k) return std::nullopt;
    std::optional<DigitsRead> min = read_digits(t, m0);
    if (!min || min->integer || min->int_digits > 2 || min->value >= 60.0) return std::nullopt;
    std::size_t end = min->end;
    if (t[end] == '\'') ++end;
    if (is_alnum_at(t, end) || t[end] == '"' || t[end] == kDegreeSign) return std::nullopt;
    // seconds after decimal minutes, or a unit ("N 50 12.5 m" is a northing), is no such angle
    const std::size_t after = skip_blanks(t, end);
    if (t[after] == '"' || read_length_unit(t, after)) return std::nullopt;
    if (is_digit_at(t, after) && after > end) return std::nullopt;

    const WordClass hemisphere = *english_letter(t[i]);
    const bool latitude = axis_of(hemisphere) == WordClass::Latitude;
    const bool negative = hemisphere == WordClass::South || hemisphere == WordClass::West;
    const double value = deg->value + min->value / 60.0;
    if (value > (latitude ? 90.0 : 180.0)) return std::nullopt;
    TypedThing a = typed_thing(ThingKind::Angle, i, end, negative ? -value : value);
    a.axis = latitude ? Axis::Latitude : Axis::Longitude;
    a.hemisphere = true;
    a.dms = true;
    // the whole-parts form for the readers of degrees, minutes and seconds
    std::size_t point = m0;
    while (is_digit_at(t, point)) ++point;
    const std::string seconds = seconds_of_fraction(raw_text(t, point + 1, min->end));
    if (!seconds.empty()) {
        a.dms_text = digits_of(t, d0, deg->end) + "\u00b0" + digits_of(t, m0, point) + "'" + seconds + "\"" +
                     static_cast<char>(t[i]);
    }
    return a;
}

bool glued_code_of_items(const NotationText& t, std::size_t i, std::size_t end) {
    if (!is_hemisphere_letter(t[i]) || !is_digit_at(t, i + 1)) return false;
    for (std::size_t k = i + 1; k < end; ++k) {
        if (t[k] == kDegreeSign) return false;
    }
    for (std::size_t k = 0; k + 1 < t.size(); ++k) {
        if (k == i || t[k] != t[i] || !is_digit_at(t, k + 1) || (k > 0 && is_alnum_at(t, k - 1))) continue;
        return true;
    }
    return false;
}

std::optional<TypedThing> read_lone_hemisphere_first_angle(const NotationText& t, std::size_t i) {
    std::optional<TypedThing> a = read_hemisphere_first_angle(t, i);
    if (a && glued_code_of_items(t, i, a->end)) return std::nullopt;
    return a;
}

std::optional<TypedThing> read_hemisphere_first_point(const NotationText& t, std::size_t i) {
    std::optional<TypedThing> a = read_hemisphere_first_angle(t, i);
    if (!a) return std::nullopt;
    std::size_t k = skip_blanks(t, a->end);
    if (t[k] == ',' || t[k] == '/') k = skip_blanks(t, k + 1);
    if (word_at(t, k) == "and") k = skip_blanks(t, k + 3);
    std::optional<TypedThing> b = read_hemisphere_first_angle(t, k);
    if (!b) b = read_angle(t, k);
    if (!b || b->axis == Axis::None || b->axis == a->axis) return std::nullopt;
    TypedThing p = typed_thing(ThingKind::Point, i, b->end, 0.0);
    p.dms = true;
    const TypedThing& lat = a->axis == Axis::Latitude ? *a : *b;
    const TypedThing& lon = a->axis == Axis::Latitude ? *b : *a;
    p.value = lat.value;
    p.second = lon.value;
    const std::string second = !b->dms_text.empty() ? b->dms_text : raw_text(t, b->begin, b->end);
    if (!a->dms_text.empty()) p.dms_text = a->dms_text + ", " + second;
    return p;
}

}  // namespace qv
