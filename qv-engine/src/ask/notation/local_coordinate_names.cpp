// Coordinates named as the surveys and cadastres of continental Europe name
// them, read as the words the value readers know. "Rechtswert" and
// "Hochwert" (and "Ostwert", "Nordwert") are a grid's easting and northing
// whatever follows them. "Ost", "Est", "Oost" and "Nord", "Noord" are the
// easting and the northing only as labels of a grid value ("Ost = 452 482,53
// m", "Nord: 5 412 345,67"): before an angle they are a hemisphere ("4,8° Ost",
// "Ost: 4°21'"), and alone they are a direction. "B" and "L" (Breite, Länge)
// are the latitude and the longitude only when both label angles written with
// their degree sign ("B = 48,8566°, L = 2,3522°"): one letter alone names too
// many things. "Breite" and "Länge" name the latitude and the longitude only
// before an angle, since they are a width and a length as well.
#include "qv-engine/src/ask/notation/language_words.hpp"
#include "qv-engine/src/ask/notation/notation_readers.hpp"
#include "qv-engine/src/text/utf8.hpp"

namespace qv {

namespace {

// The letters from i, lower-cased (ASCII letters folded, others as
// written), when a word starts at i; empty otherwise.
std::u32string letters_at(const NotationText& t, std::size_t i) {
    if (i > 0 && is_alnum_at(t, i - 1)) return {};
    std::u32string w;
    for (std::size_t j = i; j < t.size() && is_letter_at(t, j) && w.size() < 16; ++j) {
        const char32_t c = t[j];
        w.push_back(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c == U'\u00c4' ? U'\u00e4' : c);
    }
    if (is_alnum_at(t, i + w.size())) return {};
    return w;
}

// After the label that ends at k: the position of the value when "=" or ":"
// stands between (blanks allowed), else k itself when a digit follows
// after blanks and `bare` allows it; nothing when no value follows.
std::optional<std::size_t> labelled_value(const NotationText& t, std::size_t k, bool bare) {
    std::size_t v = skip_blanks(t, k);
    if (t[v] == '=' || t[v] == ':') {
        v = skip_blanks(t, v + 1);
    } else if (!bare || v == k) {
        return std::nullopt;
    }
    if (t[v] == '-' || t[v] == '+') ++v;
    if (!is_digit_at(t, v)) return std::nullopt;
    return v;
}

bool axis_word(WordClass c) { return c == WordClass::Latitude || c == WordClass::Longitude; }

// Whether the number from v is written with a degree sign or a hemisphere
// letter or word after it: an angle, not a grid value.
bool angle_at(const NotationText& t, std::size_t v) {
    std::optional<DigitsRead> d = read_digits(t, v);
    if (!d) return false;
    const std::size_t a = skip_blanks(t, d->end);
    if (t[a] == kDegreeSign || t[a] == '\'') return true;
    std::string w;
    std::size_t e = a;
    for (; e < t.size() && is_letter_at(t, e) && e - a < 16; ++e) utf8_append(w, t[e]);
    if (w.empty() || is_alnum_at(t, e) || (a > 0 && is_alnum_at(t, a - 1))) return false;
    // a letter in either case: "45 n" is written so too
    const std::string letter = e == a + 1 && t[a] >= 'a' && t[a] <= 'z' ? std::string(1, static_cast<char>(t[a] - 'a' + 'A')) : w;
    for (const WordMeaning& m : word_meanings(letter, WordForm::Letter)) {
        if (!axis_word(m.row->word_class)) return true;
    }
    return direction_of(w, WordForm::Word).has_value();
}

// Whether the number from v is a grid value: written with a length unit, or
// of 10 000 or more, as a grid's eastings and northings are ("Ost = 4,835659"
// without its degree sign may be a longitude, "Nord: 1.245" a district's
// count; "Ost = 4,84 m" and "Ost = 691 607,32" are grid values).
bool grid_value_at(const NotationText& t, std::size_t v) {
    std::optional<DigitsRead> d = read_grouped(t, v, true);
    if (!d) return false;
    return d->value >= 10000.0 || read_length_unit(t, skip_blanks(t, d->end)).has_value();
}

// Whether the text holds the letter `letter` as a label of an angle
// ("L = 2,3522°", "L: 2°21'").
bool letter_labels_angle(const NotationText& t, char32_t letter) {
    for (std::size_t j = 0; j < t.size(); ++j) {
        if (t[j] != letter || (j > 0 && is_alnum_at(t, j - 1)) || is_alnum_at(t, j + 1)) continue;
        std::optional<std::size_t> v = labelled_value(t, j + 1, false);
        if (v && angle_at(t, *v)) return true;
    }
    return false;
}

TypedThing name_thing(std::size_t begin, std::size_t end, const char* named) {
    TypedThing n = typed_thing(ThingKind::Name, begin, end, 0.0);
    n.named = named;
    return n;
}

}  // namespace

std::optional<TypedThing> read_local_coordinate_name(const NotationText& t, std::size_t i) {
    const char32_t c = t[i];
    // "B" and "L": each only with the other, both labelling angles
    if ((c == 'B' || c == 'L') && !(i > 0 && is_alnum_at(t, i - 1)) && !is_alnum_at(t, i + 1)) {
        std::optional<std::size_t> v = labelled_value(t, i + 1, false);
        if (!v || !angle_at(t, *v)) return std::nullopt;
        if (!letter_labels_angle(t, c == 'B' ? U'L' : U'B')) return std::nullopt;
        return name_thing(i, i + 1, c == 'B' ? "latitude" : "longitude");
    }
    const std::u32string w = letters_at(t, i);
    if (w.empty()) return std::nullopt;
    const std::size_t end = i + w.size();
    if (w == U"rechtswert" || w == U"ostwert") return name_thing(i, end, "easting");
    if (w == U"hochwert" || w == U"nordwert") return name_thing(i, end, "northing");
    std::string spelled;
    for (char32_t ch : w) utf8_append(spelled, ch);
    const std::optional<WordClass> direction = other_language_direction(spelled);
    const bool east = direction == WordClass::East;
    const bool north = direction == WordClass::North;
    if (east || north) {
        std::optional<std::size_t> v = labelled_value(t, end, false);
        if (!v || angle_at(t, *v) || !grid_value_at(t, *v)) return std::nullopt;
        return name_thing(i, end, east ? "easting" : "northing");
    }
    const bool breite = w == U"breite";
    const bool laenge = w == U"l\u00e4nge" || w == U"laenge";
    if (breite || laenge) {
        std::optional<std::size_t> v = labelled_value(t, end, true);
        if (!v || !angle_at(t, *v)) return std::nullopt;
        return name_thing(i, end, breite ? "latitude" : "longitude");
    }
    return std::nullopt;
}

}  // namespace qv
