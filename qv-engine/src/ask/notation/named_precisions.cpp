// A precision written into the name of what is asked: "zoom-14 XYZ tile",
// "a level-12 tile", "precision-7 geohash", "geohash-6 cells". The number is
// the zoom, level or length of the result, written for the reader as its
// word and the value ("zoom 14", "precision 6 geohash"), so that the words
// after it ("XYZ tile") never read as a result the number describes. Only
// these words and a whole number of one or two digits: "well-7", "Plot 4-06"
// and "zoom-3-5" stay as written; "z12 tile" is "zoom 12" as tiles are named.
#include "qv-engine/src/ask/notation/notation_readers.hpp"
#include "qv-engine/src/ask/notation/tokens.hpp"

namespace qv {

namespace {

constexpr std::size_t kLongestPrecision = 2;

// "z12 tile": the zoom written as map tiles are named (z/x/y), the small
// letter joined to one or two digits and a word after it.
std::optional<TypedThing> read_tile_zoom(const NotationText& t, std::size_t i) {
    if (t[i] != 'z' || !is_digit_at(t, i + 1)) return std::nullopt;
    std::size_t e = i + 1;
    while (is_digit_at(t, e)) ++e;
    if (e - i - 1 > kLongestPrecision || is_alnum_at(t, e) || t[e] != ' ' || !is_letter_at(t, e + 1)) return std::nullopt;
    std::string digits;
    for (std::size_t k = i + 1; k < e; ++k) digits.push_back(static_cast<char>(t[k]));
    TypedThing n = typed_thing(ThingKind::Name, i, e, 0.0);
    n.named = "zoom " + digits;
    return n;
}

}  // namespace

std::optional<TypedThing> read_named_precision(const NotationText& t, std::size_t i) {
    if (!is_letter_at(t, i) || (i > 0 && (is_alnum_at(t, i - 1) || t[i - 1] == '-'))) return std::nullopt;
    if (std::optional<TypedThing> zoom = read_tile_zoom(t, i)) return zoom;
    const std::string w = word_at(t, i);
    const std::size_t hyphen = i + w.size();
    if (w.empty() || t[hyphen] != '-' || !is_digit_at(t, hyphen + 1)) return std::nullopt;
    const bool own = one_of(w, {"zoom", "level", "precision", "resolution", "lod"});
    if (!own && w != "geohash") return std::nullopt;
    std::size_t e = hyphen + 1;
    while (is_digit_at(t, e)) ++e;
    if (e - hyphen - 1 > kLongestPrecision || is_alnum_at(t, e)) return std::nullopt;
    // a decimal, a range or a code runs on: "level-1.5", "zoom-3-5", "level-2/3"
    if ((t[e] == '.' || t[e] == ',' || t[e] == '/') && is_digit_at(t, e + 1)) return std::nullopt;
    if ((t[e] == '-' || t[e] == kRangeDash) && is_alnum_at(t, e + 1)) return std::nullopt;
    std::string digits;
    for (std::size_t k = hyphen + 1; k < e; ++k) digits.push_back(static_cast<char>(t[k]));
    TypedThing n = typed_thing(ThingKind::Name, i, e, 0.0);
    // a geohash's precision is its length: "geohash-6" is a geohash of 6 characters
    n.named = own ? w + " " + digits : "precision " + digits + " geohash";
    return n;
}

}  // namespace qv
