/*
 * Settles the axis order from words first, and from the size of the values only when no word names
 * an axis. A word is matched against fixed short forms, then against the vocabulary tables; the
 * order test and the earth test both build on that match. The order comes back as an optional, so
 * a caller must tell false (latitude first) from empty (not settled).
 */
#include "qv-engine/src/ask/placement/pair_axes.hpp"

#include <cmath>
#include <string_view>

#include "qv-engine/src/ask/notation/language_words.hpp"
#include "qv-engine/src/ask/reader/reader_base.hpp"
#include "qv-engine/src/ask/reader/reader_words.hpp"

namespace qv {

std::optional<WordClass> axis_named(const std::string& word) {
    static const WordSet kLatitude = {"lat", "latitude", "latitudes", "y"};
    static const WordSet kLongitude = {"lon", "long", "lng", "longitude", "longitudes", "x"};
    if (kLatitude.count(word)) return WordClass::Latitude;
    if (kLongitude.count(word)) return WordClass::Longitude;
    std::optional<WordClass> named;
    for (const WordMeaning& m : word_meanings(word, WordForm::Word)) {
        const WordClass c = m.row->word_class;
        if (c != WordClass::Latitude && c != WordClass::Longitude) continue;
        // Readings that agree may repeat, but a latitude and a longitude reading together leave
        // the word naming neither.
        if (named && *named != c) return std::nullopt;
        named = c;
    }
    return named;
}

std::optional<bool> longitude_named_first(const std::vector<Token>& tokens) {
    for (const Token& t : tokens) {
        if (t.kind != TokenKind::Word) continue;
        // A word such as "lat/lon" is tried piece by piece from the left: "lat" answers first and
        // gives false.
        for (const std::string& piece : split_text(t.lower, '/')) {
            if (const std::optional<WordClass> axis = axis_named(piece)) return *axis == WordClass::Longitude;
        }
    }
    return std::nullopt;
}

std::optional<bool> pairs_longitude_first(const std::vector<Token>& tokens,
                                          const std::vector<std::pair<double, double>>& pairs) {
    if (const std::optional<bool> said = longitude_named_first(tokens)) return said;
    bool first_beyond = false, second_beyond = false;
    for (auto [a, b] : pairs) {
        first_beyond = first_beyond || std::fabs(a) > 90.0;
        second_beyond = second_beyond || std::fabs(b) > 90.0;
    }
    // In (151.2, -33.9) only the first value is beyond 90, so the longitude leads; when both sides
    // or neither go beyond, the values settle nothing.
    if (first_beyond == second_beyond) return std::nullopt;
    return first_beyond;
}

std::string unsettled_pair_order() {
    return "the pairs in brackets may be (lat, lon) or (lon, lat): say which comes first";
}

bool says_the_earth(const std::vector<Token>& tokens) {
    static constexpr std::string_view kPrefixes[] = {"wgs", "grs", "ellipsoid", "geodesic", "lat", "lon",
                                                     "degree", "deg", "°"};
    for (const Token& t : tokens) {
        if (t.kind != TokenKind::Word && t.kind != TokenKind::Symbol) continue;
        for (std::string_view p : kPrefixes) {
            if (std::string_view(t.lower).starts_with(p)) return true;
        }
        const std::optional<WordClass> axis = t.kind == TokenKind::Word ? axis_named(t.lower) : std::nullopt;
        // A bare x or y may just as well be an axis of a plane, so neither counts as a sign of the
        // earth.
        if (axis && t.lower != "x" && t.lower != "y") return true;
    }
    return false;
}

}  // namespace qv
