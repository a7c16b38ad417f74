// Names the field writes by their initials, read as the words the value
// readers know: "CM 9°E", "C.M. = -75", "TM with CM 27 E" state the central
// meridian. Only initials given a value are read, and never after a number:
// "12 cm" is a length, "1 cm = 500 m" a scale, "distances in cm: 3, 4" a unit.
// "E, N", "E/N", "N and E" written as a pair ask for the easting and the
// northing; a letter alone names too many things (a hemisphere, a count).
// "long" labelling a longitude's value ("long 151.2 E", "long: -0.12") is
// "lon"; "3 km long", "how long", "a long 12 m leg" are lengths.
#include "qv-engine/src/ask/notation/notation_readers.hpp"
#include "qv-engine/src/text/utf8.hpp"

namespace qv {

namespace {

bool is_char(const NotationText& t, std::size_t i, char lower) {
    return t[i] == static_cast<char32_t>(lower) || t[i] == static_cast<char32_t>(lower - 'a' + 'A');
}

// The end of "CM", "C.M." or "c.m." written from i, with whether it was
// written in capitals or with stops (which no unit is); i itself when none.
struct Initials {
    std::size_t end = 0;
    bool marked = false;
};
Initials meridian_initials(const NotationText& t, std::size_t i) {
    if (!is_char(t, i, 'c') || (i > 0 && is_alnum_at(t, i - 1))) return {i, false};
    if (is_char(t, i + 1, 'm') && !is_alnum_at(t, i + 2)) {
        return {i + 2, t[i] == 'C' && t[i + 1] == 'M'};
    }
    if (t[i + 1] == '.' && is_char(t, i + 2, 'm') && t[i + 3] == '.' && !is_alnum_at(t, i + 4)) return {i + 4, true};
    return {i, false};
}

// Whether the words before i make the initials a unit: a number ("12 cm",
// "1 cm = 500 m") or a word that introduces one ("in cm", "per cm").
bool reads_as_unit(const NotationText& t, std::size_t i) {
    std::size_t k = i;
    while (k > 0 && (t[k - 1] == ' ' || t[k - 1] == '\t')) --k;
    if (k > 0 && is_digit_at(t, k - 1)) return true;
    const std::string before = word_before(t, i);
    return before == "in" || before == "per" || before == "square" || before == "sq" || before == "cubic";
}

}  // namespace

std::optional<TypedThing> read_abbreviated_name(const NotationText& t, std::size_t i) {
    const Initials initials = meridian_initials(t, i);
    if (initials.end == i || reads_as_unit(t, i)) return std::nullopt;
    std::size_t k = skip_blanks(t, initials.end);
    const bool sign = t[k] == '=' || t[k] == ':';
    if (sign) {
        k = skip_blanks(t, k + 1);
    } else if (word_at(t, k) == "of" || word_at(t, k) == "at" || word_at(t, k) == "is") {
        k = skip_blanks(t, k + 2);
    }
    if (!sign && k == initials.end) return std::nullopt;  // "CM27": a code, not a parameter
    // the value follows: a signed number or an angle; "cm" in lower case
    // only with a written angle, which no length is ("cm: 4.3" may head a
    // column of map distances)
    const std::size_t digits = (t[k] == '-' || t[k] == '+') ? k + 1 : k;
    if (!is_digit_at(t, digits)) return std::nullopt;
    if (!initials.marked && !read_angle(t, k)) {
        std::optional<DigitsRead> number = read_digits(t, digits);
        if (!number || t[number->end] != kDegreeSign) return std::nullopt;
    }
    TypedThing n = typed_thing(ThingKind::Name, i, initials.end, 0.0);
    n.named = "central meridian";
    return n;
}

namespace {

// "E" or "N" standing alone as a capital: the word it stands for, or empty.
std::string_view grid_letter(const NotationText& t, std::size_t i) {
    if ((i > 0 && is_alnum_at(t, i - 1)) || is_alnum_at(t, i + 1)) return {};
    return t[i] == 'E' ? "easting" : t[i] == 'N' ? "northing" : std::string_view();
}

// The end of the joiner between the letters of a pair from i (", ", "/",
// " and ", " & "), or i itself when none.
std::size_t pair_joiner_end(const NotationText& t, std::size_t i) {
    if (t[i] == '/') return i + 1;
    std::size_t k = skip_blanks(t, i);
    if (t[k] == ',' || t[k] == '&') return skip_blanks(t, k + 1);
    if (k > i && word_at(t, k) == "and") return skip_blanks(t, k + 3);
    return i;
}

// Whether a value or a third component stands beside the pair: "N, E =
// 6252080, 334786" labels values, "E, N, U" are a local frame's components,
// "45 N, E 7" a latitude's letter.
bool pair_beside_values(const NotationText& t, std::size_t begin, std::size_t end) {
    std::size_t b = begin;
    while (b > 0 && (t[b - 1] == ' ' || t[b - 1] == '\t')) --b;
    if (b > 0 && (is_digit_at(t, b - 1) || t[b - 1] == kDegreeSign || t[b - 1] == '\'' || t[b - 1] == '"')) return true;
    if (b > 0 && (t[b - 1] == ',' || t[b - 1] == '/')) {
        std::size_t w = b - 1;
        while (w > 0 && t[w - 1] == ' ') --w;
        if (w > 0 && (t[w - 1] == 'U' || t[w - 1] == 'u') && !(w > 1 && is_alnum_at(t, w - 2))) return true;
    }
    std::size_t a = skip_blanks(t, end);
    if (t[a] == '=' || t[a] == ':' || is_digit_at(t, a) || (t[a] == '-' && is_digit_at(t, a + 1))) return true;
    const std::size_t next = pair_joiner_end(t, end);
    return next != end && (t[next] == 'U' || t[next] == 'u') && !is_alnum_at(t, next + 1);
}

}  // namespace

std::optional<TypedThing> read_grid_letter_pair(const NotationText& t, std::size_t i) {
    const std::string_view first = grid_letter(t, i);
    if (first.empty()) return std::nullopt;
    const std::size_t second_at = pair_joiner_end(t, i + 1);
    if (second_at == i + 1) return std::nullopt;
    const std::string_view second = grid_letter(t, second_at);
    if (second.empty() || second == first || pair_beside_values(t, i, second_at + 1)) return std::nullopt;
    TypedThing n = typed_thing(ThingKind::Name, i, second_at + 1, 0.0);
    n.named = std::string(first);
    for (std::size_t k = i + 1; k < second_at; ++k) utf8_append(n.named, t.raw[k]);
    n.named += second;
    return n;
}

std::optional<TypedThing> read_longitude_label(const NotationText& t, std::size_t i) {
    if (word_at(t, i) != "long" || (i > 0 && is_alnum_at(t, i - 1)) || is_alnum_at(t, i + 4)) return std::nullopt;
    std::size_t b = i;
    while (b > 0 && (t[b - 1] == ' ' || t[b - 1] == '\t')) --b;
    if (b > 0 && is_digit_at(t, b - 1)) return std::nullopt;  // "12 long"
    // the second of a pair of labels ("lat/long", "lat, long", "lat and long")
    if (b > 0 && (t[b - 1] == '/' || t[b - 1] == ',' || t[b - 1] == '&' || t[b - 1] == '-')) return std::nullopt;
    // a value follows, and no length before it: "long 151.2 E", "long: -0.12"; a
    // pair of labels ("lat/long 51.5, -0.12") is left to the point readers
    static constexpr std::string_view kLengths[] = {"m", "km", "mi", "ft", "nm", "nmi", "metres", "meters",
                                                    "kilometres", "kilometers", "miles", "feet", "yards", "cm"};
    const std::string before = word_before(t, i);
    for (std::string_view unit : kLengths) {
        if (before == unit) return std::nullopt;
    }
    if (before == "a" || before == "how" || before == "too" || before == "very" || before == "and") return std::nullopt;
    std::size_t k = skip_blanks(t, i + 4);
    if (t[k] == '=' || t[k] == ':') k = skip_blanks(t, k + 1);
    const std::size_t digits = t[k] == '-' || t[k] == '+' ? k + 1 : k;
    // "a long 12 m leg": a length after it makes it an adjective
    std::optional<DigitsRead> value = read_digits(t, digits);
    if (!value || read_length_unit(t, skip_blanks(t, value->end))) return std::nullopt;
    TypedThing n = typed_thing(ThingKind::Name, i, i + 4, 0.0);
    n.named = t[i] == 'L' ? "Lon" : "lon";
    return n;
}

}  // namespace qv
