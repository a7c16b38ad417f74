// Names the value readers know as one word, written apart or hyphenated:
// the ellipsoids "WGS 84", "WGS-84", "WGS 1984", "GRS 80", "GRS-80" (and
// "WGS84", "wgs84" as written), the datums on them ("NAD 83", "ETRS 1989"),
// "half-way" or "half way" for halfway, and
// "great circle" for the geodesic (a great ellipse is another line: a plane
// section through the centre, which no capability computes).
#include "qv-engine/src/ask/notation/field_names.hpp"
#include "qv-engine/src/ask/notation/notation_readers.hpp"
#include "qv-engine/src/text/utf8.hpp"

namespace qv {

namespace {

std::string lower_letters_at(const NotationText& t, std::size_t i) {
    std::string w;
    while (i < t.size() && t[i] < 0x80 && is_letter_at(t, i)) w.push_back(static_cast<char>(t[i++] | 0x20));
    return w;
}

TypedThing name_thing(std::size_t begin, std::size_t end, std::string name, bool as_read) {
    TypedThing n = typed_thing(ThingKind::Name, begin, end, 0.0);
    n.named = std::move(name);
    n.as_read = as_read;
    return n;
}

// "WGS" or "GRS" from i, a blank or hyphen or nothing, and the year in two or four digits.
std::optional<TypedThing> read_ellipsoid_name(const NotationText& t, std::size_t i) {
    const std::string letters = lower_letters_at(t, i);
    if (letters != "wgs" && letters != "grs") return std::nullopt;
    std::size_t k = i + 3;
    const bool apart = t[k] == ' ' || t[k] == '-';
    if (apart) ++k;
    std::size_t e = k;
    while (is_digit_at(t, e)) ++e;
    std::string year;
    for (std::size_t p = k; p < e; ++p) year.push_back(static_cast<char>(t[p]));
    if (is_alnum_at(t, e) || (t[e] == '.' && is_digit_at(t, e + 1)) || (t[e] == ',' && is_digit_at(t, e + 1))) {
        return std::nullopt;
    }
    const bool wgs = letters == "wgs";
    if (wgs ? year != "84" && year != "1984" : year != "80" && year != "1980") return std::nullopt;
    return name_thing(i, e, wgs ? "WGS84" : "GRS80", !apart && year.size() == 2);
}

// A geodetic datum on a computed ellipsoid, written apart, hyphenated or
// whole ("NAD 83", "ETRS 1989", "GDA2020", "ITRF2014"), as the one word the
// field's names write it, so that it is weighed as the datum it names, never
// set aside as a code. A datum on another ellipsoid is refused before this.
std::optional<TypedThing> read_datum_name(const NotationText& t, std::size_t i) {
    const std::optional<FieldNameAt> f = field_name_at(t, i);
    if (!f || f->row->kind != FieldKind::Datum || !is_computed(*f->row)) return std::nullopt;
    std::string written;
    for (std::size_t k = i; k < f->end; ++k) utf8_append(written, t[k]);
    // the year as written, "1989" as "89": "ETRS 1989" is ETRS89, "ITRF 2014" ITRF2014
    const std::string writes(f->row->writes);
    std::string year;
    for (std::size_t k = i; k < f->end; ++k) {
        if (is_digit_at(t, k)) year.push_back(static_cast<char>(t[k]));
    }
    if (year.size() == 4 && year.rfind("19", 0) == 0) year = year.substr(2);
    const std::string name = year.empty() ? writes : writes.substr(0, writes.find_first_of("0123456789")) + year;
    return name_thing(i, f->end, name, written == name);
}

// "half-way" and "half way": the word "halfway".
std::optional<TypedThing> read_halfway(const NotationText& t, std::size_t i) {
    if (word_at(t, i) != "half") return std::nullopt;
    std::size_t k = i + 4;
    if (t[k] != ' ' && t[k] != '-') return std::nullopt;
    ++k;
    if (word_at(t, k) != "way") return std::nullopt;
    return name_thing(i, k + 3, "halfway", false);
}

// "great circle", "great-circle", "orthodrome": the shortest line, the
// geodesic, as against the rhumb line.
std::optional<TypedThing> read_great_circle(const NotationText& t, std::size_t i) {
    const std::string first = word_at(t, i);
    if (first == "orthodrome") return name_thing(i, i + 10, "geodesic", false);
    if (first != "great") return std::nullopt;
    std::size_t k = i + 5;
    if (t[k] != ' ' && t[k] != '-') return std::nullopt;
    ++k;
    const std::string w = word_at(t, k);
    if (w != "circle") return std::nullopt;
    return name_thing(i, k + w.size(), "geodesic", false);
}

}  // namespace

std::optional<TypedThing> read_spelled_name(const NotationText& t, std::size_t i) {
    if (!is_letter_at(t, i) || (i > 0 && is_alnum_at(t, i - 1))) return std::nullopt;
    if (std::optional<TypedThing> e = read_ellipsoid_name(t, i)) return e;
    if (std::optional<TypedThing> g = read_great_circle(t, i)) return g;
    if (std::optional<TypedThing> d = read_datum_name(t, i)) return d;
    return read_halfway(t, i);
}

}  // namespace qv
