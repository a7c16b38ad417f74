// An easting written with its UTM zone before it, as German and Austrian
// survey offices write ETRS89/UTM ("Rechtswert = 32 691 607,32 m" in zone
// 32, "E = 33412345.6"): eight digits before the decimals, the first two the
// zone the question states. Read as the easting within the zone only where
// the question states that zone; any other eight-digit easting is left as
// written, for the capability to refuse as off its grid.
#include <algorithm>
#include <cmath>

#include "qv-engine/src/ask/notation/notation_readers.hpp"

namespace qv {

namespace {

bool only_label_marks_between(std::string_view text, std::size_t from, std::size_t to) {
    for (std::size_t k = from; k < to; ++k) {
        if (text[k] != ' ' && text[k] != '\t' && text[k] != '=' && text[k] != ':') return false;
    }
    return true;
}

// Whether the thing at k is a value given to the easting: named so itself
// ("E = ...") or right after a name read as the easting ("Rechtswert = ...").
bool is_easting_value(std::string_view text, const std::vector<TypedThing>& things, std::size_t k) {
    const TypedThing& v = things[k];
    if (v.named == "easting") return true;
    if (k == 0) return false;
    const TypedThing& name = things[k - 1];
    return name.kind == ThingKind::Name && name.named == "easting" && only_label_marks_between(text, name.end, v.begin);
}

}  // namespace

void read_zone_prefixed_eastings(std::string_view text, std::vector<TypedThing>& things) {
    std::vector<int> zones;
    for (const TypedThing& t : things) {
        if (t.kind == ThingKind::Zone || t.kind == ThingKind::Grid) zones.push_back(t.zone);
    }
    if (zones.empty()) return;
    for (std::size_t k = 0; k < things.size(); ++k) {
        TypedThing& v = things[k];
        const bool metres = v.kind == ThingKind::Quantity && v.unit == "m";
        if ((v.kind != ThingKind::Number && !metres) || v.value < 1e7 || v.value >= 6.1e7) continue;
        if (!is_easting_value(text, things, k)) continue;
        const int prefix = static_cast<int>(std::floor(v.value / 1e6));
        const double rest = std::round((v.value - prefix * 1e6) * 1e6) / 1e6;
        if (rest < 100000.0 || rest > 900000.0) continue;
        // every zone the question states is this one: "zone 32" beside "32691607"
        if (!std::all_of(zones.begin(), zones.end(), [&](int z) { return z == prefix; })) continue;
        v.value = rest;
        v.grouped = true;  // every form writes it anew
    }
}

}  // namespace qv
