#include "qv-engine/src/ask/choosing/geographic_points.hpp"

#include <algorithm>
#include <initializer_list>

#include "qv-engine/src/ask/notation/field_names.hpp"
#include "qv-engine/src/ask/reader/reader_words.hpp"

namespace qv {

namespace {

// "x coordinates of the points", "y of the location": a planar coordinate
// measured in no unit of its own (a projection's x is a length).
bool takes_plane_coordinate(const ProcedureInput& in) {
    if (in.kind != "number" || (in.type != "vector" && in.type != "number")) return false;
    const std::string_view m = in.meaning;
    return m.starts_with("x coordinate") || m.starts_with("y coordinate") || m.starts_with("x of ") ||
           m.starts_with("y of ");
}

// "zone 33", "Zone: 18N": a zone of a grid with its number, not a
// delivery or a service zone.
bool numbered_zone(const std::vector<Token>& tokens, std::size_t i) {
    std::size_t k = i + 1;
    if (k < tokens.size() && tokens[k].text == ":") ++k;
    if (k < tokens.size() && tokens[k].kind == TokenKind::Number) return true;
    return k < tokens.size() && !tokens[k].text.empty() && tokens[k].text[0] >= '0' && tokens[k].text[0] <= '9';
}

bool says_geographic(const ReaderContext& c) {
    bool geographic = false;
    for (std::size_t i = 0; i < c.tokens.size(); ++i) {
        const std::string& w = c.tokens[i].lower;
        if (one_of(w, {"utm", "easting", "eastings", "northing", "northings", "epsg", "projected"})) return false;
        if (w == "zone" && numbered_zone(c.tokens, i)) return false;
        geographic = geographic || one_of(w, {"lat", "latitude", "latitudes", "lon", "lng", "longitude", "longitudes",
                                              "lat/lon", "lat/long", "latlon"});
    }
    for (const FieldNameAt& f : field_names_in(c.text)) {
        if (f.row->kind == FieldKind::Projection) return false;
        geographic = geographic || f.row->kind == FieldKind::Datum || f.row->kind == FieldKind::Ellipsoid;
    }
    return geographic;
}

}  // namespace

void check_geographic_points(ValueReaderState& s, const ReaderContext& c) {
    const bool reads_plane = std::any_of(s.candidate.inputs.begin(), s.candidate.inputs.end(), [&](const NamedInput& n) {
        const ProcedureInput* in = input_with_symbol(c.procedure, n.name);
        return in && takes_plane_coordinate(*in);
    });
    if (!reads_plane || !says_geographic(c)) return;
    s.candidate.doubt.push_back(
        "the question gives its points as latitudes and longitudes, and this capability measures x and y on a plane");
}

}  // namespace qv
