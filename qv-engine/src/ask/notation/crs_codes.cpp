// A reference system's code written bare where a conversion names its ends:
// "3857 to lat lon", "from 4326 to 3857", "x, y in 3857", "4326 -> 3857".
// Only the codes of systems the capabilities work in are read, as the name
// "EPSG:3857" the value readers know; any other code stays a number.
#include "qv-engine/src/ask/notation/notation_readers.hpp"

namespace qv {

namespace {

bool arrow_before(const NotationText& t, std::size_t i) {
    std::size_t k = i;
    while (k > 0 && (t[k - 1] == ' ' || t[k - 1] == '\t')) --k;
    return (k >= 2 && t[k - 1] == '>' && (t[k - 2] == '-' || t[k - 2] == '=')) || (k >= 1 && t[k - 1] == U'\u2192');
}

bool arrow_at(const NotationText& t, std::size_t k) {
    return ((t[k] == '-' || t[k] == '=') && t[k + 1] == '>') || t[k] == U'\u2192';
}

// Nothing but blanks before i: the code opens the text or a line.
bool opens_line(const NotationText& t, std::size_t i) {
    std::size_t k = i;
    while (k > 0 && (t[k - 1] == ' ' || t[k - 1] == '\t')) --k;
    return k == 0 || t[k - 1] == '\n';
}

}  // namespace

std::optional<TypedThing> read_bare_crs_code(const NotationText& t, std::size_t i) {
    if (!is_digit_at(t, i)) return std::nullopt;
    std::size_t e = i;
    std::string code;
    while (is_digit_at(t, e)) code.push_back(static_cast<char>(t[e++]));
    if (code != "3857" && code != "4326" && code != "900913") return std::nullopt;
    if (is_alnum_at(t, e) || ((t[e] == '.' || t[e] == ',') && is_digit_at(t, e + 1))) return std::nullopt;
    const std::size_t next = skip_blanks(t, e);
    const std::string after = word_at(t, next);
    // what follows ends the code: the other end of the conversion, or a mark
    const bool ends = after == "to" || after == "into" || arrow_at(t, next) ||
                      (after.empty() && !is_digit_at(t, next) && t[next] != '-');
    if (!ends) return std::nullopt;
    const std::string before = word_before(t, i);
    const bool names_end = before == "to" || before == "into" || before == "from" || before == "in" ||
                           arrow_before(t, i) || (opens_line(t, i) && after != "");
    if (!names_end) return std::nullopt;
    TypedThing n = typed_thing(ThingKind::Name, i, e, 0.0);
    n.named = code == "4326" ? "EPSG:4326" : "EPSG:3857";
    return n;
}

}  // namespace qv
