// Compass points as azimuths where a direction of travel is meant: "due
// east", "heading NE", "steer SSW", "towards the south-west", "walk 5 km
// north-east", "50 miles NE of ...". A compass word is read only after
// such words: "52 N 13 E" holds hemispheres, "NE 820" labels a cell, "the
// south-west corner" is a place, and "N 45° E" is a quadrant bearing.
#include <algorithm>
#include <array>
#include <cmath>

#include "qv-engine/src/ask/notation/angle_units.hpp"
#include "qv-engine/src/ask/notation/language_words.hpp"
#include "qv-engine/src/ask/notation/table_words.hpp"
#include "qv-engine/src/ask/notation/notation_readers.hpp"
#include "qv-engine/src/ask/notation/tokens.hpp"

namespace qv {

namespace {

struct CompassPoint {
    std::string_view letters;
    double azimuth;
};

constexpr std::array<CompassPoint, 16> kCompass = {{
    {"N", 0.0},     {"NNE", 22.5},  {"NE", 45.0},   {"ENE", 67.5},  {"E", 90.0},    {"ESE", 112.5},
    {"SE", 135.0},  {"SSE", 157.5}, {"S", 180.0},   {"SSW", 202.5}, {"SW", 225.0},  {"WSW", 247.5},
    {"W", 270.0},   {"WNW", 292.5}, {"NW", 315.0},  {"NNW", 337.5},
}};

std::optional<double> azimuth_of(std::string_view letters) {
    for (const CompassPoint& p : kCompass) {
        if (p.letters == letters) return p.azimuth;
    }
    return std::nullopt;
}

struct CompassRead {
    double azimuth = 0.0;
    std::size_t end = 0;
};

// The letters of a compass word ("northeast" is "NE"), or empty: the four
// points as the English table spells them, the four between as one word.
std::string compass_letters_of_word(const std::string& w) {
    if (std::optional<WordClass> point = direction_of(w, WordForm::Word, language_bit(Language::English))) {
        static constexpr char kLetters[] = {'N', 'S', 'E', 'W'};
        return std::string(1, kLetters[static_cast<int>(*point)]);
    }
    static constexpr std::pair<std::string_view, std::string_view> kBetween[] = {
        {"northeast", "NE"}, {"northwest", "NW"}, {"southeast", "SE"}, {"southwest", "SW"}};
    for (const auto& [word, letters] : kBetween) {
        if (w == word) return std::string(letters);
    }
    return {};
}

// A compass point written from k: capitals ("NE", "SSW") or words joined by
// hyphens or a blank ("north-east", "north east", "south-south-west").
std::optional<CompassRead> compass_at(const NotationText& t, std::size_t k) {
    if (k > 0 && is_alnum_at(t, k - 1)) return std::nullopt;
    std::size_t e = k;
    std::string caps;
    while (e < t.size() && (t[e] == 'N' || t[e] == 'S' || t[e] == 'E' || t[e] == 'W') && caps.size() < 4) {
        caps.push_back(static_cast<char>(t[e++]));
    }
    if (!caps.empty() && !is_alnum_at(t, e)) {
        std::optional<double> a = azimuth_of(caps);
        if (!a || t[e] == '-' || t[e] == '\'') return std::nullopt;
        return CompassRead{*a, e};
    }
    // words: up to three parts; "northeast" counts as two
    std::string letters;
    std::size_t end = k, p = k;
    std::optional<CompassRead> best;
    for (int parts = 0; parts < 3; ++parts) {
        const std::string w = word_at(t, p);
        const std::string l = compass_letters_of_word(w);
        if (l.empty()) break;
        letters += l;
        end = p + w.size();
        if (std::optional<double> a = azimuth_of(letters)) best = CompassRead{*a, end};
        if (t[end] != '-' && t[end] != ' ') break;
        p = end + 1;
    }
    return best;
}

// The words after which a compass point is a direction of travel.
bool is_direction_noun(const std::string& w) { return one_of(w, {"heading", "bearing", "course", "direction", "azimuth"}); }

bool is_motion_verb(const std::string& w) {
    return one_of(w, {"head",      "heads",    "headed",   "steer",     "steers",   "steering", "steered",
                      "go",        "goes",     "going",    "went",      "walk",     "walks",    "walking",
                      "walked",    "fly",      "flies",    "flying",    "flew",     "sail",     "sails",
                      "sailing",   "sailed",   "travel",   "travels",   "travelling", "traveling", "travelled",
                      "traveled",  "drive",    "drives",   "driving",   "drove",    "hike",     "hikes",
                      "hiking",    "hiked",    "move",     "moves",     "moving",   "moved",    "cycle",
                      "cycles",    "cycling",  "paddle",   "paddling",  "ride",     "riding",   "run",
                      "runs",      "running",  "ran",      "swim",      "swimming", "continue", "continuing",
                      "proceed",   "proceeding", "due"});
}

// Where the word that ends before i starts (past blanks and one ':' or '='), or i.
std::size_t start_of_word_before(const NotationText& t, std::size_t i) {
    std::size_t b = i;
    while (b > 0 && (t[b - 1] == ' ' || t[b - 1] == '\t')) --b;
    if (b > 0 && (t[b - 1] == ':' || t[b - 1] == '=')) --b;
    while (b > 0 && (t[b - 1] == ' ' || t[b - 1] == '\t')) --b;
    std::size_t s = b;
    while (s > 0 && t[s - 1] < 0x80 && is_letter_at(t, s - 1)) --s;
    return s < b ? s : i;
}

// The start of a length written just before i ("5 km ", "50 miles "), or nothing.
std::optional<std::size_t> length_before(const NotationText& t, std::size_t i) {
    std::size_t b = i;
    while (b > 0 && t[b - 1] == ' ') --b;
    if (b == i) return std::nullopt;
    std::size_t u = b;
    while (u > 0 && t[u - 1] < 0x80 && is_letter_at(t, u - 1)) --u;
    std::optional<UnitWritten> unit = u < b ? read_length_unit(t, u) : std::nullopt;
    if (!unit || unit->end != b) return std::nullopt;
    std::size_t n = u;
    while (n > 0 && t[n - 1] == ' ') --n;
    if (n == 0 || !is_digit_at(t, n - 1)) return std::nullopt;
    while (n > 0 && (is_digit_at(t, n - 1) || t[n - 1] == '.' || t[n - 1] == ',')) --n;
    return n;
}

// What follows a compass point that makes it a place or a label, not a way to go.
bool names_a_place(const NotationText& t, std::size_t end) {
    const std::size_t k = skip_blanks(t, end);
    if (is_digit_at(t, k) || t[k] == kDegreeSign || t[k] == '-' || t[k] == '(') return true;
    const std::string w = word_at(t, k);
    return one_of(w, {"corner", "corners", "edge", "edges", "side", "sides", "face", "facing", "wall", "slope",
                      "slopes", "quadrant", "neighbour", "neighbor", "cell", "cells", "row", "column", "wind",
                      "winds", "coast", "part", "flank", "ridge", "entrance", "gate", "end", "half", "bank"});
}

// Words before a compass point that make it the way something faces or
// drains, not a way to go: "a slope facing due south", "drains towards the
// north-east" state an aspect.
bool faces_or_drains(const std::string& w) {
    return one_of(w, {"face",    "faces",   "facing",  "faced",    "slope",  "slopes",  "sloping", "look",
                      "looks",   "looking", "pointing", "oriented", "orientated",
                      "aspect",  "exposed", "open",    "opens",    "drain",  "drains",  "draining", "flow",
                      "flows",   "flowing", "downhill", "downslope", "uphill", "dip",    "dips",    "tilted",
                      "tilts",   "lean",    "leans",   "leaning",  "wind",   "winds",   "blowing", "blows"});
}

TypedThing direction_thing(std::size_t begin, std::size_t end, double azimuth, bool noun_before) {
    TypedThing d = typed_thing(ThingKind::Direction, begin, end, azimuth);
    d.needs_noun = !noun_before;
    return d;
}

// Whether the word at i stands where a number's unit does: a word in lower
// case that no table of the languages knows and no degree ("251
// velhols", "050 gons"). Such a number is no bare bearing: the readers that
// weigh its unit convert it or refuse it. A name ("100 Harbour Road"), a
// word that goes on ("100 towards the harbour") or degrees leave it one.
bool in_unit_place(const NotationText& t, std::size_t i, const std::string& word) {
    if (word.size() < 2 || t[i] < 'a' || t[i] > 'z') return false;
    if (is_stop_word(word) || is_table_word(word)) return false;
    const std::optional<AngleUnit> angle = angle_unit_word(word);
    return !angle || angle->kind != AngleUnitKind::Degree;
}

// "track 012 true", "bearing 047", "course 270T": a bearing as navigators
// write it, three digits after its noun, with "true" (or "T") after it read
// with it. A magnetic one, or three digits with a unit, is none.
std::optional<TypedThing> read_three_digit_bearing(const NotationText& t, std::size_t i) {
    if (i > 0 && (is_alnum_at(t, i - 1) || t[i - 1] == '.' || t[i - 1] == '-')) return std::nullopt;
    std::size_t e = i;
    while (is_digit_at(t, e)) ++e;
    if (e - i != 3 || t[e] == '.' || (t[e] == ',' && is_digit_at(t, e + 1)) || t[e] == ':' || t[e] == kDegreeSign || t[e] == '\'') return std::nullopt;
    const double value = (t[i] - '0') * 100.0 + (t[i + 1] - '0') * 10.0 + (t[i + 2] - '0');
    if (value >= 360.0) return std::nullopt;
    std::string before = word_before(t, i);
    const std::size_t before_start = start_of_word_before(t, i);
    if (before == "of" && before_start < i) before = word_before(t, before_start);
    if (!is_direction_noun(before) && before != "track") return std::nullopt;
    // "270T", "270M": the letter written on the digits
    if ((t[e] == 'T' || t[e] == 'M') && !is_alnum_at(t, e + 1)) {
        return t[e] == 'T' ? std::optional<TypedThing>(direction_thing(i, e + 1, value, true)) : std::nullopt;
    }
    if (is_alnum_at(t, e)) return std::nullopt;
    const std::size_t after = skip_blanks(t, e);
    const std::string next = word_at(t, after);
    if (next == "magnetic" || next == "mag" || next == "m" || next == "grid") return std::nullopt;
    if (read_length_unit(t, after) || t[after] == '%') return std::nullopt;
    if (next != "true" && next != "t" && in_unit_place(t, after, next)) return std::nullopt;
    const std::size_t end = next == "true" || next == "t" ? after + next.size() : e;
    return direction_thing(i, end, value, true);
}

// "on 44.8° true", "steering 044.8 degrees true": an angle said to be
// taken from true north is a direction of travel, whatever noun leads it.
std::optional<TypedThing> read_true_bearing(const NotationText& t, std::size_t i) {
    if (i > 0 && (is_alnum_at(t, i - 1) || t[i - 1] == '.' || t[i - 1] == '-' || t[i - 1] == ',')) return std::nullopt;
    const std::optional<DigitsRead> d = read_digits(t, i);
    if (!d || d->grouped || d->value >= 360.0) return std::nullopt;
    std::size_t e = d->end;
    if (t[e] == kDegreeSign) {
        ++e;
    } else {
        const std::size_t w = skip_blanks(t, e);
        const std::string unit = word_at(t, w);
        if (unit != "deg" && unit != "degree" && unit != "degrees") return std::nullopt;
        e = w + unit.size();
    }
    const std::size_t after = skip_blanks(t, e);
    if (after == e || word_at(t, after) != "true") return std::nullopt;
    std::string before = word_before(t, i);
    const std::size_t before_start = start_of_word_before(t, i);
    if (before == "of" && before_start < i) before = word_before(t, before_start);
    return direction_thing(i, after + 4, d->value, is_direction_noun(before) || before == "track");
}

}  // namespace

std::optional<TypedThing> read_compass_direction(const NotationText& t, std::size_t i) {
    if (is_digit_at(t, i)) {
        if (std::optional<TypedThing> d = read_three_digit_bearing(t, i)) return d;
        return read_true_bearing(t, i);
    }
    const std::string w = word_at(t, i);
    // "due east", "towards the south-west": the leading words are the direction's
    if (w == "due" || w == "towards" || w == "toward") {
        if (faces_or_drains(word_before(t, i))) return std::nullopt;
        std::size_t k = skip_blanks(t, i + w.size());
        if (w != "due" && word_at(t, k) == "the") k = skip_blanks(t, k + 3);
        if (k == i + w.size()) return std::nullopt;
        std::optional<CompassRead> c = compass_at(t, k);
        if (!c || names_a_place(t, c->end)) return std::nullopt;
        return direction_thing(i, c->end, c->azimuth, false);
    }
    std::optional<CompassRead> c = compass_at(t, i);
    if (!c || names_a_place(t, c->end)) return std::nullopt;
    // "heading NE", "a bearing of SW", "course: SSW"
    std::string before = word_before(t, i);
    std::size_t before_start = start_of_word_before(t, i);
    if (before == "of" && before_start < i) before = word_before(t, before_start);
    if (faces_or_drains(before)) return std::nullopt;
    if (is_direction_noun(before)) return direction_thing(i, c->end, c->azimuth, true);
    if (is_motion_verb(before) && before != "due") return direction_thing(i, c->end, c->azimuth, false);
    // "50 miles NE of ...", "walk 5 km north-east"
    if (std::optional<std::size_t> n = length_before(t, i)) {
        const std::string after = word_at(t, skip_blanks(t, c->end));
        if (after == "of" || after == "from" || is_motion_verb(word_before(t, *n))) {
            return direction_thing(i, c->end, c->azimuth, false);
        }
    }
    return std::nullopt;
}

}  // namespace qv
