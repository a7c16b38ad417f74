// A transverse Mercator given "UTM zone 30 parameters": the zone's central
// meridian, scale 0.9996, false easting 500 km and false northing 0 (10 000
// km in the south), written as the values they are, so that a transverse
// Mercator reads them and the UTM capability, which computes its own zone,
// is left with values it cannot place rather than answering another zone.
#include "qv-engine/src/ask/notation/notation_readers.hpp"

namespace qv {

std::optional<TypedThing> read_zone_parameters(const NotationText& t, std::size_t i) {
    if (word_at(t, i) != "utm" || (i > 0 && is_alnum_at(t, i - 1))) return std::nullopt;
    std::size_t k = skip_blanks(t, i + 3);
    if (word_at(t, k) == "zone") k = skip_blanks(t, k + 4);
    const std::optional<DigitsRead> zone = read_digits(t, k);
    if (!zone || !zone->integer || zone->int_digits > 2 || zone->value < 1 || zone->value > 60) return std::nullopt;
    k = zone->end;
    bool south = false;
    if ((t[k] == 'N' || t[k] == 'S') && !is_alnum_at(t, k + 1)) south = t[k++] == 'S';
    k = skip_blanks(t, k);
    for (std::string_view skip : {"projection", "grid"}) {
        if (word_at(t, k) == skip) k = skip_blanks(t, k + skip.size());
    }
    const std::string w = word_at(t, k);
    if (w != "parameters" && w != "parameter") return std::nullopt;
    TypedThing p = typed_thing(ThingKind::Shared, i, k + w.size(), 0.0);
    const int lon0 = 6 * static_cast<int>(zone->value) - 183;
    p.written = "lat0 = 0, lon0 = " + std::to_string(lon0) + ", k0 = 0.9996, FE = 500000 m, FN = " +
                (south ? "10000000 m" : "0 m");
    return p;
}

}  // namespace qv
