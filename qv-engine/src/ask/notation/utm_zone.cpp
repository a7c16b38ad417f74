// A UTM zone named with its hemisphere, as coordinate systems are named
// ("WGS 84 / UTM zone 18N"): "UTM 18N", "UTM zone 18S", "zone 33 south".
// The letter is a hemisphere only there: before an easting and a northing
// ("18S 583960 4507523") it is the latitude band of a grid reference, and
// a band letter other than N or S is read only after the word "band".
#include "qv-engine/src/ask/notation/language_words.hpp"
#include "qv-engine/src/ask/notation/notation_readers.hpp"

namespace qv {

namespace {

struct HemisphereWritten {
    bool north = true;
    std::size_t end = 0;
    bool as_word = false;  // "north", "south"
    bool english = true;   // "Sul", "norte", "nord" are read by this reader only
    bool bracket_open = false;  // "(southern hemisphere UTM, GRS80)": the bracket goes on past it
};

std::optional<HemisphereWritten> zone_hemisphere(const NotationText& t, std::size_t k) {
    if ((t[k] == 'N' || t[k] == 'S') && !is_alnum_at(t, k + 1) && t[k + 1] != '\'' && t[k + 1] != '-') {
        return HemisphereWritten{t[k] == 'N', k + 1, false};
    }
    const std::string w = word_at(t, k);
    if (w == "north" || w == "south") return HemisphereWritten{w == "north", k + w.size(), true};
    // "fuso 23 Sul", "huso 30 norte", "fuseau 31 nord": the word of another
    // language, where every table that spells it agrees
    const std::optional<WordClass> other = other_language_direction(w);
    if (other == WordClass::North || other == WordClass::South) {
        return HemisphereWritten{other == WordClass::North, k + w.size(), true, false};
    }
    return std::nullopt;
}

// The hemisphere in words after a zone: "zone 56, southern hemisphere",
// "zone 56 in the northern hemisphere", "zone 56 (southern hemisphere)".
std::optional<HemisphereWritten> hemisphere_in_words(const NotationText& t, std::size_t k) {
    k = skip_blanks(t, k);
    const bool bracket = t[k] == '(';
    if (t[k] == ',' || bracket) k = skip_blanks(t, k + 1);
    for (std::string_view skip : {"in", "the"}) {
        if (word_at(t, k) == skip) k = skip_blanks(t, k + skip.size());
    }
    const std::string w = word_at(t, k);
    if (w != "northern" && w != "southern") return std::nullopt;
    const std::size_t h = skip_blanks(t, k + w.size());
    if (word_at(t, h) != "hemisphere") return std::nullopt;
    std::size_t end = h + 10;
    bool open = false;
    if (bracket) {
        // "(southern hemisphere UTM, GRS80)": the words after it stay in their bracket
        open = t[end] == ' ' && is_letter_at(t, end + 1);
        if (t[end] != ')' && !open) return std::nullopt;
        if (!open) ++end;
    }
    HemisphereWritten said{w == "northern", end, true};
    said.bracket_open = open;
    return said;
}

// The northing the question states ("northing 4507523", "northing: 6 252 000"),
// wherever it stands.
std::optional<double> stated_northing(const NotationText& t) {
    for (std::size_t k = 0; k < t.size(); ++k) {
        if (k > 0 && is_letter_at(t, k - 1)) continue;
        if (word_at(t, k) != "northing") continue;
        std::size_t n = skip_blanks(t, k + 8);
        while (t[n] == '=' || t[n] == ':' || t[n] == ' ') ++n;
        if (word_at(t, n) == "of") n = skip_blanks(t, n + 2);
        std::optional<DigitsRead> d = read_digits(t, n);
        // digits grouped by spaces ("6 252 000") are not read here: no part of them stands for the whole
        if (!d || (t[d->end] == ' ' && is_digit_at(t, d->end + 1))) return std::nullopt;
        return d->value;
    }
    return std::nullopt;
}

// The easting or the northing written with its axis letter: "538210 E",
// "5372046 mN", a number of `digits` digits or more before the capital
// letter. None where there is none or more than one.
std::optional<double> grid_value_by_letter(const NotationText& t, char32_t axis, std::size_t digits) {
    std::optional<double> found;
    for (std::size_t k = 0; k < t.size(); ++k) {
        if (!is_digit_at(t, k) || (k > 0 && (is_alnum_at(t, k - 1) || t[k - 1] == '.' || t[k - 1] == ','))) continue;
        std::optional<DigitsRead> d = read_digits(t, k);
        if (!d) continue;
        const std::size_t after = d->end;
        k = after;
        if (d->int_digits < digits) continue;
        std::size_t n = skip_blanks(t, after);
        if (t[n] == 'm') ++n;
        if (t[n] != axis || is_alnum_at(t, n + 1)) continue;
        if (found) return std::nullopt;
        found = d->value;
    }
    return found;
}

// The latitude band named after a zone: "zone 33, band S", "zone 33 (latitude
// band S)": C to M lie south of the equator, N to X north of it, so the band
// says the hemisphere (band S is 32 to 40 degrees north, not the south).
struct BandWritten {
    char32_t band = 0;
    std::size_t end = 0;
};
std::optional<BandWritten> band_in_words(const NotationText& t, std::size_t k) {
    k = skip_blanks(t, k);
    if (t[k] == ',' || t[k] == '(') k = skip_blanks(t, k + 1);
    if (word_at(t, k) == "latitude") k = skip_blanks(t, k + 8);
    if (word_at(t, k) != "band") return std::nullopt;
    k = skip_blanks(t, k + 4);
    const char32_t b = t[k];
    if (b < 'C' || b > 'X' || b == 'I' || b == 'O' || is_alnum_at(t, k + 1) || t[k + 1] == '\'') return std::nullopt;
    std::size_t end = k + 1;
    return BandWritten{b, end};
}

// "zone 17N: 472815 mE", "UTM 11T 538210 E": values right after a zone,
// its letter last. The zone is written on with a comma after it (and the
// colon taken in), so that the hemisphere's letter is never read as the
// label of the value after it ("N: 472815", "N 538210"). Where the thing
// ends and the text that closes it.
std::pair<std::size_t, std::string_view> close_before_values(const NotationText& t, std::size_t end) {
    const std::size_t next = skip_blanks(t, end);
    if (t[next] == ':') return {next + 1, ","};
    if (next > end && (is_digit_at(t, next) || ((t[next] == '-' || t[next] == '+') && is_digit_at(t, next + 1)))) {
        return {end, ","};
    }
    return {end, ""};
}

}  // namespace

std::optional<TypedThing> read_utm_zone(const NotationText& t, std::size_t i) {
    // "UTM 18N", "UTM18N", "UTM zone 18N", "zone 18N", "zone 18 north"
    std::size_t k = i;
    std::string w = word_at(t, k);
    // the southern hemisphere said of no zone may be the sign of a latitude
    // written without one ("33.9, 151.2 in the southern hemisphere"), which
    // no number says: refused rather than read as north
    if (w == "southern" && !(i > 0 && is_alnum_at(t, i - 1)) && word_at(t, skip_blanks(t, i + 8)) == "hemisphere") {
        TypedThing said = refused_thing(t, i, skip_blanks(t, i + 8) + 10,
                                        "may give the sign of a latitude written without one, which this reader does not read");
        said.named = "southern hemisphere";
        return said;
    }
    const bool utm = w == "utm" || (word_at(t, k).empty() && (t[k] | 0x20) == 'u' && (t[k + 1] | 0x20) == 't' &&
                                    (t[k + 2] | 0x20) == 'm' && is_digit_at(t, k + 3) && !(k > 0 && is_alnum_at(t, k - 1)));
    if (utm) {
        k = skip_blanks(t, k + 3);
        w = word_at(t, k);
    }
    // "zone", and its words in the other languages: "fuso", "huso", "fuseau"
    // "GZD 36S": a designator's letter is a band, N and S too
    const bool band_zone = !utm && is_band_zone_word(w);
    const bool zone_word = is_zone_word(w) || band_zone;
    if (zone_word) k = skip_blanks(t, k + w.size());
    if (!utm && !zone_word) return std::nullopt;
    std::optional<DigitsRead> zone = read_digits(t, k);
    if (!zone || !zone->integer || zone->int_digits > 2 || zone->value < 1 || zone->value > 60) return std::nullopt;
    // after a grid reference, the zone and band said again are its own to read
    const auto after_grid_reference = [&] {
        for (std::size_t j = 0; j < i; ++j) {
            std::optional<TypedThing> g = read_grid_reference(t, j);
            if (g && g->end <= i) return true;
        }
        return false;
    };
    std::optional<BandWritten> band = band_in_words(t, zone->end);
    // "UTM 11T", "zone 32U": a band letter written on to the zone; N and S
    // are read below, where they may name the hemisphere
    const char32_t glued = t[zone->end];
    if (!band && glued >= 'C' && glued <= 'X' && glued != 'I' && glued != 'O' && (band_zone || (glued != 'N' && glued != 'S')) &&
        !is_alnum_at(t, zone->end + 1) && t[zone->end + 1] != '\'' && t[zone->end + 1] != '-') {
        band = BandWritten{glued, zone->end + 1};
        // before an easting and a northing it is a grid reference's, read as one
        const std::size_t e0 = skip_blanks(t, band->end);
        if (std::optional<DigitsRead> easting = read_digits(t, e0); easting && e0 > band->end) {
            const std::size_t n0 = skip_blanks(t, easting->end);
            if (n0 > easting->end && is_digit_at(t, n0)) return std::nullopt;
        }
    }
    if (band && !after_grid_reference()) {
        const bool north = band->band >= 'N';
        std::optional<double> northing = stated_northing(t);
        std::optional<double> easting;
        // a band written on to the zone ("UTM 33U") is read only where a
        // northing beside its letter checks it, with the easting beside its
        // own; alone it is left as written
        if (!northing && band->end == zone->end + 1) {
            northing = grid_value_by_letter(t, 'N', 6);
            easting = grid_value_by_letter(t, 'E', 5);
            // "UTM 10U (northern hemisphere)": the hemisphere said in words
            // beside it checks the letter as a northing would
            if (!northing || !easting) {
                const std::optional<HemisphereWritten> said = hemisphere_in_words(t, band->end);
                if (!said) return std::nullopt;
                if (said->north != north) {
                    return refused_thing(t, i, said->end, "names a latitude band in the other hemisphere than the words say");
                }
                const auto [end, close] = close_before_values(t, said->end);
                TypedThing z = typed_thing(ThingKind::Zone, i, end, 0.0);
                z.zone = static_cast<int>(zone->value);
                z.hemisphere = north;
                z.written = std::string(utm ? "UTM " : "") + "zone " + std::to_string(z.zone) + ", hemisphere " +
                            (north ? "N" : "S") + std::string(close) + (said->bracket_open ? " (" : "");
                return z;
            }
        }
        // with the easting not known, a degree either way stands for it
        const double slack = easting ? 0.0 : 1.0;
        const double lat = northing ? utm_latitude(easting.value_or(500000.0), *northing, north) : 0.0;
        if (northing && !band_holds(band->band, lat) && !band_holds(band->band, lat - slack) &&
            !band_holds(band->band, lat + slack)) {
            return refused_thing(t, i, band->end, "names a latitude band that the northing does not lie in");
        }
        const auto [end, close] = close_before_values(t, band->end);
        TypedThing z = typed_thing(ThingKind::Zone, i, end, 0.0);
        z.zone = static_cast<int>(zone->value);
        z.hemisphere = north;
        z.written = std::string(utm ? "UTM " : "") + "zone " + std::to_string(z.zone) + ", hemisphere " + (north ? "N" : "S") +
                    std::string(close);
        return z;
    }
    std::size_t h0 = zone->end;
    if (t[h0] == ' ') ++h0;
    std::optional<HemisphereWritten> h = zone_hemisphere(t, h0);
    const bool in_words = !h;
    if (!h) h = hemisphere_in_words(t, zone->end);
    if (!h) return std::nullopt;
    // a letter written on to the zone before an easting and a northing is a latitude band
    if (!h->as_word) {
        const std::size_t e0 = skip_blanks(t, h->end);
        std::optional<DigitsRead> easting = read_digits(t, e0);
        if (easting && e0 > h->end) {
            const std::size_t n0 = skip_blanks(t, easting->end);
            if (n0 > easting->end && is_digit_at(t, n0)) return std::nullopt;
        }
    }
    // "18S" names the southern hemisphere in a system's name, but band S
    // (32 N to 40 N) in a grid reference: only a northing that band S
    // cannot hold settles it
    if (!h->as_word && !h->north) {
        const std::optional<double> northing = stated_northing(t);
        if (!northing || band_holds('S', utm_latitude(500000.0, *northing, true))) {
            return refused_thing(t, i, h->end,
                                 "may be in band S (32\u00b0N to 40\u00b0N) or in the southern hemisphere: "
                                 "no northing settles it");
        }
    }
    const auto [end, close] = h->as_word ? std::pair<std::size_t, std::string_view>{h->end, ""}
                                         : close_before_values(t, h->end);
    TypedThing z = typed_thing(ThingKind::Zone, i, end, 0.0);
    z.zone = static_cast<int>(zone->value);
    z.hemisphere = h->north;
    // "zone 33 south" the value readers read as it stands
    z.as_read = h->as_word && h->english && w == "zone" && !in_words;
    z.written = std::string(utm ? "UTM " : "") + "zone " + std::to_string(z.zone) + ", hemisphere " + (h->north ? "N" : "S") +
                std::string(close) + (h->bracket_open ? " (" : "");
    return z;
}

}  // namespace qv
