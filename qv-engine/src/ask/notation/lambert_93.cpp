// France's national grid named by its name or code: "Lambert-93",
// "Lambert 93", "RGF93 / Lambert-93", "EPSG:2154". It is the Lambert
// conformal conic on GRS80 with standard parallels 44° and 49°, origin 46.5°
// N 3° E, false easting 700 km and false northing 6600 km; the name is
// written as those values, so that X and Y as the French write them (X the
// easting) reach a Lambert conformal conic and no other projection reads
// them. A name only, with no grid of its own, would leave them to any
// capability that takes an x and a y. A question that states the
// parameters itself is read from them, the name left as it was.
#include "qv-engine/src/ask/notation/notation_readers.hpp"
#include "qv-engine/src/ask/notation/tokens.hpp"

namespace qv {

namespace {

constexpr const char* kLambert93 =
    "lat1 = 44, lat2 = 49, lat0 = 46.5, lon0 = 3, FE = 700000 m, FN = 6600000 m, ellipsoid = GRS80, "
    "Lambert conformal conic projection";

}  // namespace

namespace {

// Whether the text states a parameter of the projection itself ("standard
// parallels 44 and 49", "x_0 = 700000"): the name then adds nothing, and its
// values would be given twice.
bool states_parameters(const NotationText& t) {
    for (std::size_t k = 0; k < t.size(); ++k) {
        if (!is_letter_at(t, k) || (k > 0 && is_alnum_at(t, k - 1))) continue;
        std::string w;
        std::size_t e = k;
        for (; t[e] < 0x80 && is_letter_at(t, e); ++e) w.push_back(static_cast<char>(t[e] | 0x20));
        if (one_of(w, {"parallel", "parallels", "origin", "meridian", "false", "fe", "fn"}) && !is_alnum_at(t, e)) return true;
        // lat1, lat_0, lon0, x_0: written on to their digit or mark
        if (one_of(w, {"lat", "lon", "x", "y"}) && (is_digit_at(t, e) || t[e] == '_')) return true;
        k = e;
    }
    return false;
}

}  // namespace

std::optional<TypedThing> read_lambert_93(const NotationText& t, std::size_t i) {
    if (i > 0 && is_alnum_at(t, i - 1)) return std::nullopt;
    // the letters alone: "Lambert93" runs on into its number
    std::string w;
    std::size_t k = i;
    for (; t[k] < 0x80 && is_letter_at(t, k); ++k) w.push_back(static_cast<char>(t[k] | 0x20));
    std::string code;
    if (w == "lambert") {
        if (t[k] == '-' || t[k] == ' ') ++k;
        code = "93";
    } else if (w == "epsg") {
        if (t[k] == ':' || t[k] == ' ') ++k;
        code = "2154";
    } else {
        return std::nullopt;
    }
    for (char c : code) {
        if (t[k] != static_cast<char32_t>(c)) return std::nullopt;
        ++k;
    }
    if (is_alnum_at(t, k) || states_parameters(t)) return std::nullopt;
    TypedThing n = typed_thing(ThingKind::Name, i, k, 0.0);
    n.named = kLambert93;
    return n;
}

}  // namespace qv
