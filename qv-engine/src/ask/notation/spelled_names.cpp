// Names the value readers know as one word, written apart or hyphenated:
// the ellipsoids "WGS 84", "WGS-84", "WGS 1984", "GRS 80", "GRS-80" (and
// "WGS84", "wgs84" as written), "half-way" or "half way" for halfway, and
// "great circle" or "great ellipse" for the geodesic.
#include <algorithm>

#include "qv-engine/src/ask/notation/notation_readers.hpp"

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

// A geodetic datum written apart, hyphenated or whole: "NAD 83", "ED-50",
// "ETRS 1989", "GDA2020", as one word ("NAD83", "ED50"), so that it is
// weighed as the datum it names, never set aside as a code.
std::optional<TypedThing> read_datum_name(const NotationText& t, std::size_t i) {
    const std::string letters = lower_letters_at(t, i);
    struct Datum {
        std::string_view letters, year;
    };
    static constexpr Datum kDatums[] = {{"nad", "27"},  {"nad", "83"},   {"ed", "50"},  {"ed", "79"},
                                        {"ed", "87"},   {"etrs", "89"},  {"gda", "94"}, {"gda", "2020"},
                                        {"osgb", "36"}, {"rgf", "93"},   {"sad", "69"}, {"wgs", "66"},
                                        {"wgs", "72"}};
    if (std::none_of(std::begin(kDatums), std::end(kDatums), [&](const Datum& d) { return d.letters == letters; })) {
        return std::nullopt;
    }
    // "Ed" is a name: the European datum is written in capitals
    if (letters == "ed" && (t[i] != 'E' || t[i + 1] != 'D')) return std::nullopt;
    std::size_t k = i + letters.size();
    const bool apart = t[k] == ' ' || t[k] == '-';
    if (apart) ++k;
    std::size_t e = k;
    while (is_digit_at(t, e)) ++e;
    if (e - k != 2 && e - k != 4) return std::nullopt;
    if (is_alnum_at(t, e) || ((t[e] == '.' || t[e] == ',') && is_digit_at(t, e + 1))) return std::nullopt;
    std::string year;
    for (std::size_t p = k; p < e; ++p) year.push_back(static_cast<char>(t[p]));
    if (year.size() == 4 && year.rfind("19", 0) == 0) year = year.substr(2);
    if (std::none_of(std::begin(kDatums), std::end(kDatums),
                     [&](const Datum& d) { return d.letters == letters && d.year == year; })) {
        return std::nullopt;
    }
    std::string name;
    for (char ch : letters) name.push_back(static_cast<char>(ch - 'a' + 'A'));
    return name_thing(i, e, name + year, !apart && e - k == year.size() && t[i] >= 'A' && t[i] <= 'Z');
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

// "great circle", "great-circle", "great ellipse", "orthodrome": the
// shortest line, the geodesic, as against the rhumb line.
std::optional<TypedThing> read_great_circle(const NotationText& t, std::size_t i) {
    const std::string first = word_at(t, i);
    if (first == "orthodrome") return name_thing(i, i + 10, "geodesic", false);
    if (first != "great") return std::nullopt;
    std::size_t k = i + 5;
    if (t[k] != ' ' && t[k] != '-') return std::nullopt;
    ++k;
    const std::string w = word_at(t, k);
    if (w != "circle" && w != "ellipse") return std::nullopt;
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
