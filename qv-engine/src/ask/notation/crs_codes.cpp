// A reference system's code written bare where a conversion names its ends:
// "3857 to lat lon", "from 4326 to 3857", "x, y in 3857", "4326 -> 3857".
// Only the codes of systems the capabilities work in are read, as the name
// "EPSG:3857" the value readers know; any other code stays a number.
#include <algorithm>

#include "qv-engine/src/ask/notation/field_names.hpp"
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

// The geographic systems on WGS84 or GRS80, which the capabilities compute:
// WGS 84 (2D, 3D, geocentric, and its figure alone), NAD83 and its
// realisations, ETRS89, GDA94, NZGD2000, RGF93, SIRGAS 2000, CGCS2000,
// JGD2000, SWEREF99, and the GRS80 figure alone.
constexpr long kOnComputedFigures[] = {4019, 4030, 4152, 4167, 4171, 4258, 4269, 4283, 4326, 4490, 4612,
                                       4617, 4619, 4674, 4759, 4936, 4937, 4978, 4979};

// The geographic system a projected code stands on, by the families of UTM
// zones and national grids; the code itself otherwise.
long geographic_base(long code) {
    if ((code >= 32601 && code <= 32660) || (code >= 32701 && code <= 32760)) return 4326;
    if (code >= 26901 && code <= 26923) return 4269;
    if (code >= 25828 && code <= 25838) return 4258;
    if (code >= 26701 && code <= 26722) return 4267;
    if (code >= 23028 && code <= 23038) return 4230;
    if (code == 27700) return 4277;
    return code;
}

}  // namespace

std::optional<TypedThing> read_refused_crs_code(const NotationText& t, std::size_t i) {
    if (i > 0 && is_alnum_at(t, i - 1)) return std::nullopt;
    const std::string registry = word_at(t, i);
    if (registry != "epsg" && registry != "srid") return std::nullopt;
    // "EPSG:4267", "EPSG::4267", "SRID=4267", "EPSG code 4267"
    std::size_t k = i + registry.size();
    const auto skip_marks = [&] {
        while (t[k] == ':' || t[k] == '=' || t[k] == '-' || t[k] == '_' || t[k] == '/' || t[k] == '#' || t[k] == ' ' ||
               t[k] == '\t') {
            ++k;
        }
    };
    skip_marks();
    if (word_at(t, k) == "code") {
        k += 4;
        skip_marks();
    }
    std::size_t e = k;
    std::string digits;
    while (is_digit_at(t, e) && digits.size() < 6) digits.push_back(static_cast<char>(t[e++]));
    if (digits.size() < 4 || digits.size() > 5 || is_alnum_at(t, e) || ((t[e] == '.' || t[e] == ',') && is_digit_at(t, e + 1))) {
        return std::nullopt;
    }
    const long code = std::stol(digits);
    const long base = geographic_base(code);
    if (std::find(std::begin(kOnComputedFigures), std::end(kOnComputedFigures), base) != std::end(kOnComputedFigures)) {
        return std::nullopt;
    }
    const FieldName* row = field_name_spelled("epsg " + std::to_string(base));
    // a code of the geographic range the table does not name stands on a figure not read here
    if (!row && (base < 4000 || base > 4999)) return std::nullopt;
    if (row && is_computed(*row)) return std::nullopt;
    TypedThing r = typed_thing(ThingKind::Refused, i, e, 0.0);
    const std::string named = (registry == "srid" ? "SRID " : "EPSG:") + digits;
    if (!row) {
        r.refusal = named + " is not one of the reference systems this program reads; it has WGS84 and GRS80 (and the "
                            "datums on them)";
    } else if (row->kind == FieldKind::Datum) {
        r.refusal = named + " stands on " + std::string(row->writes) + ", on the " + std::string(row->detail) +
                    " ellipsoid, which is not one of this program's ellipsoids; it has WGS84 and GRS80 (and the "
                    "datums on them)";
    } else {
        r.refusal = named + " stands on " + std::string(row->writes) +
                    ", which is not one of this program's ellipsoids; it has WGS84 and GRS80 (and the datums on them)";
    }
    return r;
}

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
    // or, where the code opens the line, the coordinates it names ("3857
    // coords for 25.79, -80.13")
    const bool coordinates = one_of(after, {"coords", "coord", "coordinates", "coordinate", "xy", "x"});
    const bool ends = after == "to" || after == "into" || arrow_at(t, next) ||
                      (after.empty() && !is_digit_at(t, next) && t[next] != '-') || (coordinates && opens_line(t, i));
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
