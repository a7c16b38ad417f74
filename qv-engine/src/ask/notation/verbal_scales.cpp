// A map's scale said as a length on the map equal to a length on the
// ground: "1 cm = 250 m", "1 inch = 40 feet", or joined by a word of the
// vocabulary tables ("1 cm to 250 m", "1 inch represents 40 feet", "4 cm
// to the km"). Read as the representative
// fraction it states only where it is the question's one scale and the
// question states a further length on the map for it to convert; alone it is the map
// and ground distances a scale is computed from, and beside a fraction it
// is a restatement the fraction's readers weigh.
#include <cmath>

#include "qv-engine/src/ask/notation/language_words.hpp"
#include "qv-engine/src/ask/notation/notation_readers.hpp"
#include "qv-engine/src/ask/notation/tokens.hpp"
#include "qv-engine/src/text/utf8.hpp"
#include "qv-engine/src/units/units.hpp"

namespace qv {

namespace {

// The smallest denominator read as a map's scale: an equality of two units
// of length ("1 m = 3.28 ft") states no map.
constexpr double kSmallestScale = 10.0;

// The metres of one of a length unit's symbol ("cm", "ft"), or nothing.
std::optional<double> metres_of(const std::string& symbol) {
    const UnitParse u = parse_unit(symbol);
    if (!u || u.unit->offset != 0.0) return std::nullopt;
    const ParsedUnit length = *parse_unit("m").unit;
    if (!(u.unit->dim == length.dim)) return std::nullopt;
    return u.unit->factor;
}

struct LengthWritten {
    double metres = 0.0;
    std::string symbol;
    std::size_t end = 0;
};

// A positive number and its length unit from i: "1 cm", "40 feet", "0.25 km".
std::optional<LengthWritten> length_at(const NotationText& t, std::size_t i) {
    if (!is_digit_at(t, i)) return std::nullopt;
    const std::optional<DigitsRead> n = read_digits(t, i);
    if (!n || n->value <= 0.0) return std::nullopt;
    const std::size_t u = skip_blanks(t, n->end);
    const std::optional<UnitWritten> unit = read_length_unit(t, u);
    if (!unit || unit->area || !unit->refusal.empty()) return std::nullopt;
    const std::optional<double> one = metres_of(unit->symbol);
    if (!one) return std::nullopt;
    return LengthWritten{n->value * *one * unit->scale, unit->symbol, unit->end};
}

// "the km", "a mile": an article of the tables standing for one of the
// length unit after it ("4 cm to the km").
std::optional<LengthWritten> one_unit_at(const NotationText& t, std::size_t i) {
    std::size_t e = i;
    while (is_letter_at(t, e)) ++e;
    const std::size_t u = skip_blanks(t, e);
    if (e == i || u == e || !is_unit_article(word_at(t, i))) return std::nullopt;
    const std::optional<UnitWritten> unit = read_length_unit(t, u);
    if (!unit || unit->area || !unit->refusal.empty()) return std::nullopt;
    const std::optional<double> one = metres_of(unit->symbol);
    if (!one) return std::nullopt;
    return LengthWritten{*one * unit->scale, unit->symbol, unit->end};
}

bool map_unit(const std::string& symbol) { return symbol == "mm" || symbol == "cm" || symbol == "inch" || symbol == "in"; }

// Where the ground length starts after the map length's end: past "=" or a
// joining word of the tables. A span ("from 1 cm to 250 m", "between 1 mm
// and ...") joins its ends with "to" too, so a word after "from" joins nothing.
std::optional<std::size_t> ground_start(const NotationText& t, std::size_t map_start, std::size_t map_end) {
    const std::size_t k = skip_blanks(t, map_end);
    if (t[k] == '=') return skip_blanks(t, k + 1);
    if (k == map_end || !is_letter_at(t, k)) return std::nullopt;
    std::size_t e = k;
    while (is_letter_at(t, e)) ++e;
    std::string word;
    for (std::size_t p = k; p < e; ++p) utf8_append(word, t.raw[p]);
    if (e == skip_blanks(t, e) || !is_scale_join_word(word)) return std::nullopt;
    if (one_of(word_before(t, map_start), {"from", "between"})) return std::nullopt;
    return skip_blanks(t, e);
}

}  // namespace

std::optional<TypedThing> read_verbal_scale(const NotationText& t, std::size_t i) {
    if (!number_starts_at(t, i)) return std::nullopt;
    const std::optional<LengthWritten> map = length_at(t, i);
    if (!map || !map_unit(map->symbol)) return std::nullopt;
    const std::optional<std::size_t> g = ground_start(t, i, map->end);
    if (!g) return std::nullopt;
    const std::optional<LengthWritten> ground = number_starts_at(t, *g) ? length_at(t, *g) : one_unit_at(t, *g);
    if (!ground) return std::nullopt;
    double scale = ground->metres / map->metres;
    if (!std::isfinite(scale) || scale < kSmallestScale) return std::nullopt;
    // the units' factors are exact only to a rounding: "1 inch = 40 feet" is 1:480
    if (std::fabs(scale - std::round(scale)) <= 1e-9 * scale) scale = std::round(scale);
    TypedThing s = typed_thing(ThingKind::Scale, i, ground->end, scale);
    s.as_read = false;
    return s;
}

namespace {

// Whether the text writes a representative fraction ("1:25000").
bool writes_fraction(const NotationText& t) {
    for (std::size_t i = 0; i < t.size(); ++i) {
        if (i > 0 && (is_alnum_at(t, i - 1) || t[i - 1] == '.' || t[i - 1] == ',')) continue;
        if (!is_digit_at(t, i)) continue;
        if (std::optional<TypedThing> fraction = read_scale(t, i); fraction && fraction->kind == ThingKind::Scale) return true;
    }
    return false;
}

}  // namespace

std::optional<TypedThing> read_scale_ground_unit(const NotationText& t, std::size_t i) {
    const std::optional<LengthWritten> ground = one_unit_at(t, i);
    if (!ground) return std::nullopt;
    // beside a fraction it restates, the fraction's readers weigh it as written
    if (writes_fraction(t)) return std::nullopt;
    const std::optional<double> one = metres_of(ground->symbol);
    if (!one || std::fabs(ground->metres - *one) > 1e-12 * *one) return std::nullopt;
    // the joining word before it, and the map's length before that
    std::size_t w = i;
    while (w > 0 && t[w - 1] == ' ') --w;
    std::size_t b = w;
    while (b > 0 && is_letter_at(t, b - 1)) --b;
    if (b == w) return std::nullopt;
    std::size_t e = b;
    while (e > 0 && t[e - 1] == ' ') --e;
    // "2 inches", "1.5 centimetres": a number and a unit written in a few characters
    constexpr std::size_t kReach = 24;
    for (std::size_t m = e > kReach ? e - kReach : 0; m < e; ++m) {
        if (m > 0 && (is_alnum_at(t, m - 1) || t[m - 1] == '.')) continue;
        const std::optional<LengthWritten> map = length_at(t, m);
        if (!map || map->end != e || !map_unit(map->symbol) || ground_start(t, m, map->end) != i) continue;
        if (ground->metres / map->metres < kSmallestScale) return std::nullopt;
        TypedThing q = typed_thing(ThingKind::Quantity, i, ground->end, 1.0);
        q.unit = ground->symbol;
        q.unit_in_words = true;
        q.as_read = false;
        return q;
    }
    return std::nullopt;
}

bool reads_verbal_scales(const NotationText& t) {
    std::size_t verbal = 0, lengths = 0;
    for (std::size_t i = 0; i < t.size(); ++i) {
        if (i > 0 && (is_alnum_at(t, i - 1) || t[i - 1] == '.' || t[i - 1] == ',')) continue;
        if (!is_digit_at(t, i)) continue;
        // a representative fraction beside it: the fraction's readers weigh both
        if (std::optional<TypedThing> fraction = read_scale(t, i); fraction && fraction->kind == ThingKind::Scale) {
            return false;
        }
        if (std::optional<TypedThing> v = read_verbal_scale(t, i)) {
            ++verbal;
            i = v->end;
            continue;
        }
        // a length on the map, in a unit maps are measured in: a ground length
        // asked back onto the map is no length this scale converts
        if (const std::optional<LengthWritten> l = length_at(t, i); l && map_unit(l->symbol)) ++lengths;
    }
    return verbal == 1 && lengths >= 1;
}

}  // namespace qv
