// Directions in the units and words people give them that are not degrees
// from true north: grads, mils, turns and minutes or seconds of arc are
// turned into degrees and radians refused by name, an angle turned
// from a cardinal point into an azimuth; a magnetic
// bearing and a reversed direction are only read to be refused, since no
// declination is known and no capability takes a direction turned round.
#include <cmath>
#include <string>
#include <utility>

#include "qv-engine/src/ask/notation/angle_units.hpp"
#include "qv-engine/src/ask/notation/language_words.hpp"
#include "qv-engine/src/ask/notation/notation_readers.hpp"

namespace qv {

namespace {

bool is_one_of(const std::string& w, std::initializer_list<std::string_view> words) {
    for (std::string_view x : words) {
        if (w == x) return true;
    }
    return false;
}

// A direction word among the three before i: mils are angles only there.
bool direction_before(const NotationText& t, std::size_t i) {
    for (const std::string& w : words_before(t, i, 3)) {
        if (is_one_of(w, {"azimuth", "bearing", "heading", "course", "direction", "track"})) return true;
    }
    return false;
}

// A plain number from i, with a degree sign after it when there is one.
std::optional<DigitsRead> direction_number(const NotationText& t, std::size_t i, std::size_t& end) {
    if (!number_starts_at(t, i)) return std::nullopt;
    std::optional<DigitsRead> n = read_digits(t, i);
    if (!n) return std::nullopt;
    end = n->end;
    if (t[end] == kDegreeSign) ++end;
    return n;
}

// The ASCII word written from i, lower-cased, also when it follows a digit
// without a blank ("50grad"); empty when a letter or digit runs on after it.
std::string unit_word_at(const NotationText& t, std::size_t i) {
    std::string w;
    while (i < t.size() && t[i] < 0x80 && is_letter_at(t, i)) w.push_back(static_cast<char>(t[i++] | 0x20));
    if (is_alnum_at(t, i)) return {};
    return w;
}

std::optional<TypedThing> angle_in_other_units(const NotationText& t, std::size_t i) {
    // a minus sign written before the digits belongs to the angle: "-0.1275 radians"
    const bool minus = t[i] == '-' && (i == 0 || !is_alnum_at(t, i - 1)) && is_digit_at(t, i + 1);
    const std::size_t digits = minus ? i + 1 : i;
    std::size_t end = 0;
    std::optional<DigitsRead> n = minus ? read_digits(t, digits) : direction_number(t, digits, end);
    if (minus && n) end = n->end;
    if (!n || end != n->end) return std::nullopt;
    const std::size_t k = skip_blanks(t, end);
    const std::string w = unit_word_at(t, k);
    std::size_t stop = k + w.size();
    std::optional<AngleUnit> unit = angle_unit_word(w);
    if (w == "arc" && (t[stop] == '-' || t[stop] == ' ')) {
        const std::size_t next = t[stop] == '-' ? stop + 1 : skip_blanks(t, stop);
        const std::string w2 = unit_word_at(t, next);
        if (std::optional<AngleUnit> arc = angle_unit_words(w, w2)) unit = arc, stop = next + w2.size();
    }
    if (!unit || unit->kind == AngleUnitKind::Degree) return std::nullopt;
    // an angle over time or length ("2 radians per second", "5 rad/s") is no angle
    const std::size_t after = skip_blanks(t, stop);
    if (t[after] == '/' || word_at(t, after) == "per") return std::nullopt;
    if (unit->kind == AngleUnitKind::Unsettled) {
        return refused_thing(t, i, stop, "is in grad, which is the gon in English and the degree in German");
    }
    // radians are the one unit a value is as often meant in as written:
    // "0.5 rad to DMS" asks a conversion the reader does not make in passing
    if (unit->kind == AngleUnitKind::Radian) {
        return refused_thing(t, i, stop, "is in radians, and an angle is read here only in degrees, grads, mils or turns");
    }
    if (unit->needs_direction && !direction_before(t, i)) {
        if (unit->kind == AngleUnitKind::Mil) return refused_thing(t, i, stop, "is in mils, which may be an angle or a length");
        return std::nullopt;  // "3 turns" counts something
    }
    // the product is taken first so whole values stay whole ("50 grads" is 45 exactly)
    const double degrees = (minus ? -n->value : n->value) * 360.0 / unit->per_turn;
    if (std::fabs(degrees) > 360.0) return refused_thing(t, i, stop, "is more than a full turn");
    TypedThing a = typed_thing(ThingKind::Angle, i, stop, degrees);
    a.in_other_unit = true;
    return a;
}

std::optional<TypedThing> magnetic(const NotationText& t, std::size_t i) {
    const std::string w = word_at(t, i);
    if (w == "magnetic") {
        // "magnetic bearing 045", "on a magnetic heading of 300°"
        const std::size_t k = skip_blanks(t, i + w.size());
        const std::string w2 = word_at(t, k);
        if (!is_one_of(w2, {"bearing", "bearings", "heading", "course", "azimuth", "north", "track"})) return std::nullopt;
        return refused_thing(t, i, k + w2.size(), "is a direction from magnetic north, and no declination is known to make it true");
    }
    // "045 magnetic", "045° M", "045 degrees magnetic", "045° (magnetic)"
    std::size_t end = 0;
    if (!direction_number(t, i, end)) return std::nullopt;
    std::size_t k = skip_blanks(t, end);
    const bool degree_sign = end > 0 && t[end - 1] == kDegreeSign;
    if (!degree_sign && is_one_of(word_at(t, k), {"deg", "degree", "degrees"})) {
        k = skip_blanks(t, k + word_at(t, k).size());
    }
    if (degree_sign && t[k] == 'M' && !is_alnum_at(t, k + 1)) {
        return refused_thing(t, i, k + 1, "is a magnetic bearing, and no declination is known to make it true");
    }
    if (t[k] == '(') k = skip_blanks(t, k + 1);
    const std::string after = word_at(t, k);
    // "azimuth 45 grid": from grid north, which the meridian's convergence
    // turns by an amount no question states
    if (after == "grid" && direction_before(t, i) && !is_letter_at(t, skip_blanks(t, k + 4))) {
        std::size_t stop = k + after.size();
        if (t[stop] == ')') ++stop;
        return refused_thing(t, i, stop, "is a grid bearing, and no convergence is known to make it true");
    }
    if (after != "magnetic" && after != "mag") return std::nullopt;
    std::size_t stop = k + after.size();
    if (t[stop] == ')') ++stop;
    return refused_thing(t, i, stop, "is a magnetic bearing, and no declination is known to make it true");
}

std::optional<TypedThing> reversed(const NotationText& t, std::size_t i) {
    const std::string w = word_at(t, i);
    if (w.empty()) return std::nullopt;
    const std::size_t k = skip_blanks(t, i + w.size());
    const std::string w2 = word_at(t, k);
    const char* why = "turns the direction round, which this reader does not read";
    if (w == "backwards" || w == "backward") return refused_thing(t, i, i + w.size(), why);
    if (is_one_of(w, {"opposite", "reverse", "reversed", "reciprocal"}) &&
        is_one_of(w2, {"direction", "way", "heading", "course", "bearing", "azimuth"})) {
        return refused_thing(t, i, k + w2.size(), why);
    }
    if (w == "in" && w2 == "reverse") return refused_thing(t, i, k + w2.size(), why);
    // "on the back azimuth of 45": the stated direction turned round; "the
    // back azimuth" alone may be a result asked for
    const std::size_t k2 = w == "back" && t[i + w.size()] == '-' ? i + w.size() + 1 : k;
    const std::string w3 = word_at(t, k2);
    if (w == "back" && is_one_of(w3, {"azimuth", "bearing", "heading", "course"})) {
        std::size_t n = skip_blanks(t, k2 + w3.size());
        if (word_at(t, n) == "of") n = skip_blanks(t, n + 2);
        if (t[n] == '=' || t[n] == ':') n = skip_blanks(t, n + 1);
        if (number_starts_at(t, n)) return refused_thing(t, i, k2 + w3.size(), why);
    }
    // "the reciprocal of 065°": a stated direction turned round
    if (is_one_of(w, {"reciprocal", "reverse", "opposite"}) && w2 == "of" &&
        number_starts_at(t, skip_blanks(t, k + w2.size()))) {
        return refused_thing(t, i, k + w2.size(), why);
    }
    return std::nullopt;
}

// The cardinal point an English word or capital letter names, as its azimuth.
std::optional<double> cardinal_at(const NotationText& t, std::size_t k, std::size_t& end) {
    constexpr LanguageSet kEnglish = language_bit(Language::English);
    const char32_t c = t[k];
    if (c >= 'A' && c <= 'Z' && !is_alnum_at(t, k + 1)) {
        const std::optional<WordClass> letter = direction_of(std::string(1, static_cast<char>(c)), WordForm::Letter, kEnglish);
        if (!letter) return std::nullopt;
        end = k + 1;
        return azimuth_of_point(*letter);
    }
    const std::string w = word_at(t, k);
    const std::optional<WordClass> word = direction_of(w, WordForm::Word, kEnglish);
    if (!word) return std::nullopt;
    end = k + w.size();
    return azimuth_of_point(*word);
}

// A cardinal point as a base to turn from, "true" or "due" before it read with it.
std::optional<double> base_at(const NotationText& t, std::size_t k, std::size_t& end) {
    const std::string w = word_at(t, k);
    if (w == "true" || w == "due" || w == "the") k = skip_blanks(t, k + w.size());
    return cardinal_at(t, k, end);
}

// An angle turned from a cardinal point, after a direction's noun or as the
// whole direction: "30 west of north" (330), "15° E of S" (165), "60 degrees
// clockwise from east" (150). Both turn one way only, so the azimuth is
// exact. "60 from east" says no way to turn and is refused where it is a
// direction; an angle counter-clockwise is left to the words of that
// convention, which the capabilities refuse.
std::optional<TypedThing> turned_from_base(const NotationText& t, std::size_t i) {
    std::size_t end = 0;
    std::optional<DigitsRead> n = direction_number(t, i, end);
    if (!n) return std::nullopt;
    std::size_t k = skip_blanks(t, end);
    if (end == n->end && is_one_of(word_at(t, k), {"deg", "degree", "degrees"})) k = skip_blanks(t, k + word_at(t, k).size());
    std::size_t side_end = 0;
    if (std::optional<double> side = cardinal_at(t, k, side_end)) {
        const std::size_t of = skip_blanks(t, side_end);
        if (of == side_end || word_at(t, of) != "of") return std::nullopt;
        std::size_t base_end = 0;
        const std::optional<double> base = base_at(t, skip_blanks(t, of + 2), base_end);
        if (!base) return std::nullopt;
        const double turn = std::fmod(*side - *base + 360.0, 360.0);
        if (turn != 90.0 && turn != 270.0) {
            return refused_thing(t, i, base_end, "turns from a cardinal point towards no neighbour of it");
        }
        if (n->value > 90.0) return refused_thing(t, i, base_end, "turns more than a right angle from its cardinal point");
        const double azimuth = std::fmod(*base + (turn == 90.0 ? n->value : 360.0 - n->value), 360.0);
        TypedThing d = typed_thing(ThingKind::Direction, i, base_end, azimuth);
        d.needs_noun = !direction_before(t, i);
        return d;
    }
    if (word_at(t, k) == "measured") k = skip_blanks(t, k + 8);
    std::string sense = word_at(t, k);
    if (sense == "cw" || sense == "clockwise") {
        const std::size_t from = skip_blanks(t, k + sense.size());
        if (word_at(t, from) != "from") return std::nullopt;
        std::size_t base_end = 0;
        const std::optional<double> base = base_at(t, skip_blanks(t, from + 4), base_end);
        if (!base || *base == 0.0) return std::nullopt;  // clockwise from north is the azimuth itself
        if (n->value >= 360.0) return refused_thing(t, i, base_end, "is a full turn or more");
        TypedThing d = typed_thing(ThingKind::Direction, i, base_end, std::fmod(*base + n->value, 360.0));
        d.needs_noun = !direction_before(t, i);
        return d;
    }
    // "bearing 60 from east", "azimuth 20 (from south)": which way it turns is not said
    if (sense.empty() && t[k] == '(') sense = word_at(t, k = skip_blanks(t, k + 1));
    if (sense == "from" && direction_before(t, i)) {
        std::size_t base_end = 0;
        const std::optional<double> base = base_at(t, skip_blanks(t, k + 4), base_end);
        if (base && t[base_end] == ')') ++base_end;
        if (base && *base != 0.0) {
            return refused_thing(t, i, base_end, "does not say which way it turns from its cardinal point");
        }
    }
    return std::nullopt;
}

// A quadrant bearing after a direction's noun: "bearing N 30 W" (330),
// "S45°E" (135): the angle from north or south towards east or west.
std::optional<TypedThing> quadrant_bearing(const NotationText& t, std::size_t i) {
    if (t[i] != 'N' && t[i] != 'S') return std::nullopt;
    if (is_letter_at(t, i + 1) || !direction_before(t, i)) return std::nullopt;
    const std::size_t k = skip_blanks(t, i + 1);
    // the digits may be written on to the letter ("S45°E")
    std::optional<DigitsRead> n = k == i + 1 ? read_digits(t, k) : std::nullopt;
    std::size_t end = n ? n->end + (t[n->end] == kDegreeSign ? 1 : 0) : 0;
    if (k != i + 1) n = direction_number(t, k, end);
    if (!n) return std::nullopt;
    const std::size_t e = skip_blanks(t, end);
    if ((t[e] != 'E' && t[e] != 'W') || is_alnum_at(t, e + 1) || t[e + 1] == '\'') return std::nullopt;
    // "N 50 05.118 E 014": a position written hemisphere first, not a bearing
    if (is_digit_at(t, skip_blanks(t, e + 1))) return std::nullopt;
    if (n->value > 90.0) return refused_thing(t, i, e + 1, "turns more than a right angle from its cardinal point");
    const bool north = t[i] == 'N', east = t[e] == 'E';
    const double azimuth = north ? (east ? n->value : std::fmod(360.0 - n->value, 360.0)) : (east ? 180.0 - n->value : 180.0 + n->value);
    return typed_thing(ThingKind::Direction, i, e + 1, azimuth);
}

}  // namespace

std::optional<TypedThing> read_direction_notation(const NotationText& t, std::size_t i) {
    if (std::optional<TypedThing> a = angle_in_other_units(t, i)) return a;
    if (std::optional<TypedThing> d = turned_from_base(t, i)) return d;
    if (std::optional<TypedThing> d = quadrant_bearing(t, i)) return d;
    if (std::optional<TypedThing> m = magnetic(t, i)) return m;
    return reversed(t, i);
}

}  // namespace qv
