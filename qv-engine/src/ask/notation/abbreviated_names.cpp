// Names the field writes by their initials, read as the words the value
// readers know: "CM 9°E", "C.M. = -75", "TM with CM 27 E" state the central
// meridian. Only initials given a value are read, and never after a number:
// "12 cm" is a length, "1 cm = 500 m" a scale, "distances in cm: 3, 4" a unit.
#include "qv-engine/src/ask/notation/notation_readers.hpp"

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

}  // namespace qv
