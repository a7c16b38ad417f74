// A transverse Mercator given "UTM zone 30 parameters": the zone's central
// meridian, scale 0.9996, false easting 500 km and false northing 0 (10 000
// km in the south), written as the values they are, so that a transverse
// Mercator reads them and the UTM capability, which computes its own zone,
// is left with values it cannot place rather than answering another zone.
#include "qv-engine/src/ask/notation/notation_readers.hpp"

#include <algorithm>
#include <cmath>
#include <string>

namespace qv {

namespace {

// The UTM zone of a longitude, and of a point with Norway's and Svalbard's
// wider zones.
int zone_of(double lon) {
    const double east = std::fmod(std::fmod(lon + 180.0, 360.0) + 360.0, 360.0);
    return std::min(60, static_cast<int>(east / 6.0) + 1);
}

int zone_of(double lat, double lon) {
    if (lat >= 56.0 && lat < 64.0 && lon >= 3.0 && lon < 12.0) return 32;
    if (lat >= 72.0 && lat < 84.0 && lon >= 0.0 && lon < 42.0) {
        if (lon < 9.0) return 31;
        if (lon < 21.0) return 33;
        if (lon < 33.0) return 35;
        return 37;
    }
    return zone_of(lon);
}

bool is_zone_parameters(const TypedThing& x) { return x.kind == ThingKind::Shared && x.zone > 0; }

}  // namespace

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
    p.zone = static_cast<int>(zone->value);
    p.hemisphere = !south;
    const int lon0 = 6 * static_cast<int>(zone->value) - 183;
    p.written = "lat0 = 0, lon0 = " + std::to_string(lon0) + ", k0 = 0.9996, FE = 500000 m, FN = " +
                (south ? "10000000 m" : "0 m");
    return p;
}

void refuse_zone_parameters_off_zone(std::string_view text, std::vector<TypedThing>& things) {
    for (TypedThing& p : things) {
        if (!is_zone_parameters(p)) continue;
        const double central = 6.0 * p.zone - 183.0;
        // the question states the zone's meridian itself ("origin 0 N 3 W"):
        // the zone only names where its values come from
        bool stated = false;
        for (const TypedThing& x : things) {
            const bool longitude = x.kind == ThingKind::Point || (x.kind == ThingKind::Angle && x.axis == Axis::Longitude);
            const double lon = x.kind == ThingKind::Point ? x.second : x.value;
            if (longitude && std::fabs(lon - central) < 1e-9) stated = true;
        }
        if (stated) continue;
        for (const TypedThing& x : things) {
            int own = 0;
            if (x.kind == ThingKind::Point) {
                own = zone_of(x.value, x.second);
            } else if (x.kind == ThingKind::Angle && x.axis == Axis::Longitude) {
                own = zone_of(x.value);
            } else {
                continue;
            }
            const double lon = x.kind == ThingKind::Point ? x.second : x.value;
            // a point on the zone's edge lies in it too
            if (own == p.zone || std::fabs(lon - central) <= 3.0) continue;
            const std::string named(text.substr(p.begin, p.end - p.begin));
            const std::string point(text.substr(x.begin, x.end - x.begin));
            TypedThing r = typed_thing(ThingKind::Refused, p.begin, p.end, 0.0);
            r.refusal = named + " give the central meridian " + number_text(std::fabs(central)) +
                        (central < 0 ? " W" : " E") + ", and " + point + " lies in zone " + std::to_string(own) +
                        ", not zone " + std::to_string(p.zone) + "; give the point's own zone, or state the central meridian";
            p = std::move(r);
            break;
        }
    }
}

}  // namespace qv
