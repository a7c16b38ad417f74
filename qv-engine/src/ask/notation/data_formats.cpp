#include "qv-engine/src/ask/notation/data_formats.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "qv-engine/src/ask/notation/code_comments.hpp"
#include "qv-engine/src/ask/notation/code_names.hpp"
#include "qv-engine/src/ask/notation/function_calls.hpp"
#include "qv-engine/src/ask/notation/library_calls.hpp"
#include "qv-engine/src/ask/notation/paste_keys.hpp"
#include "qv-engine/src/ask/notation/pasted_edges.hpp"
#include "qv-engine/src/ask/notation/tokens.hpp"
#include "qv-engine/src/text/json.hpp"
#include "qv-engine/src/units/units.hpp"

namespace qv {

namespace {

using Point = std::vector<std::string>;  // the coordinates as written

constexpr std::size_t npos = std::string_view::npos;
// A run of bracketed pairs needs this many to say it is a list of points:
// two could be two short lists.
constexpr std::size_t kMinBracketedRun = 3;

bool blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool word_char(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}
char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
std::string lowered(std::string_view s) {
    std::string out;
    for (char c : s) out.push_back(lower(c));
    return out;
}

std::size_t skip_blanks(std::string_view s, std::size_t i) {
    while (i < s.size() && blank(s[i])) ++i;
    return i;
}

// One past the bracket that closes the one at i, strings of JSON skipped; npos
// when it is not closed.
std::size_t closing(std::string_view s, std::size_t i) {
    std::string open;
    for (std::size_t k = i; k < s.size(); ++k) {
        const char c = s[k];
        if (c == '"' && open.find_first_of("[{") != std::string::npos) {
            for (++k; k < s.size() && s[k] != '"'; ++k) {
                if (s[k] == '\\') ++k;
            }
            if (k >= s.size()) return npos;
        } else if (c == '[' || c == '{' || c == '(') {
            open.push_back(c);
        } else if (c == ']' || c == '}' || c == ')') {
            const char want = c == ']' ? '[' : c == '}' ? '{' : '(';
            if (open.empty() || open.back() != want) return npos;
            open.pop_back();
            if (open.empty()) return k + 1;
        }
    }
    return npos;
}

// An object literal as JavaScript or Python writes it, {lat: 35.6, lng:
// 139.7} or {'lat': 35.6}, as JSON writes it: a bare key after "{" or ","
// and before ":" quoted, a quote of single quotes written with double ones,
// a comma after the last item left out. Nothing else changes, so what is no
// literal stays no JSON.
std::optional<std::string> literal_as_json(std::string_view s) {
    std::string out;
    bool changed = false;
    char last = 0;  // the last character written that is no blank
    for (std::size_t k = 0; k < s.size();) {
        const char c = s[k];
        if (c == '"') {
            std::size_t e = k + 1;
            while (e < s.size() && s[e] != '"') e += s[e] == '\\' ? 2 : 1;
            if (e >= s.size()) return std::nullopt;
            out.append(s.substr(k, e + 1 - k));
            k = e + 1;
            last = '"';
            continue;
        }
        if (c == '\'') {
            const std::size_t e = s.find('\'', k + 1);
            if (e == npos) return std::nullopt;
            const std::string_view inner = s.substr(k + 1, e - k - 1);
            if (inner.find_first_of("\"\\") != npos) return std::nullopt;
            out += '"';
            out.append(inner);
            out += '"';
            changed = true;
            k = e + 1;
            last = '"';
            continue;
        }
        const bool starts_name = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
        if (starts_name && (last == '{' || last == ',')) {
            std::size_t e = k;
            while (e < s.size() && word_char(s[e])) ++e;
            const std::size_t after = skip_blanks(s, e);
            if (after < s.size() && s[after] == ':') {
                out += '"';
                out.append(s.substr(k, e - k));
                out += '"';
                changed = true;
                k = e;
                last = '"';
                continue;
            }
        }
        // a comma before the bracket that closes its list or object, as code
        // may leave after the last item ("{x: 1},\n]"), is no item
        if ((c == ']' || c == '}') && last == ',') {
            const std::size_t comma = out.find_last_of(',');
            out.erase(comma, 1);
            changed = true;
        }
        out += c;
        if (!blank(c)) last = c;
        ++k;
    }
    if (!changed) return std::nullopt;
    return out;
}

std::optional<JsonValue> parsed(std::string_view s) {
    JsonParseResult r = json_parse(s, 100000);
    if (r.error) {
        const std::optional<std::string> json = literal_as_json(s);
        if (!json) return std::nullopt;
        r = json_parse(*json, 100000);
        if (r.error) return std::nullopt;
    }
    return std::move(r.value);
}

std::optional<Point> number_row(const JsonValue& v, std::size_t min_width, std::size_t max_width) {
    if (v.kind != JsonKind::Array && !v.numbers) return std::nullopt;
    const JsonValue& a = json_unpacked(v);
    if (a.items.size() < min_width || a.items.size() > max_width) return std::nullopt;
    Point p;
    for (const JsonValue& x : a.items) {
        if (x.kind != JsonKind::Number) return std::nullopt;
        p.emplace_back(json_number_text(x));
    }
    return p;
}

// An array of points of one width, two or three coordinates each.
std::optional<std::vector<Point>> point_rows(const JsonValue& v, std::size_t max_width = 3) {
    if (v.kind != JsonKind::Array) return std::nullopt;
    const JsonValue& a = json_unpacked(v);
    if (a.items.empty()) return std::nullopt;
    std::vector<Point> points;
    for (const JsonValue& item : a.items) {
        std::optional<Point> p = number_row(item, 2, max_width);
        if (!p || (!points.empty() && p->size() != points[0].size())) return std::nullopt;
        points.push_back(std::move(*p));
    }
    return points;
}

std::string tuples(const std::vector<Point>& points) {
    std::string out;
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (i > 0) out += ", ";
        out += '(';
        for (std::size_t c = 0; c < points[i].size(); ++c) {
            if (c > 0) out += ", ";
            out += points[i][c];
        }
        out += ')';
    }
    return out;
}

// The ring of a polygon as WKT and GeoJSON close it, the first position
// written again at its end: the vertices once each. A ring left open is no
// polygon of theirs.
std::optional<std::vector<Point>> ring_vertices(std::vector<Point> ring) {
    if (ring.size() < 4) return std::nullopt;
    const Point& first = ring.front();
    const Point& last = ring.back();
    for (std::size_t c = 0; c < first.size(); ++c) {
        if (json_text_to_f64(first[c]) != json_text_to_f64(last[c])) return std::nullopt;
    }
    ring.pop_back();
    return ring;
}

// The east axis first, as GeoJSON always writes a position: a longitude
// and a latitude to a capability of the Earth, x and y to one of the plane
// (the question still says which, "lat/lon" or "WGS84", when it says so).
std::string east_north_points(const std::vector<Point>& points, std::string_view noun) {
    return std::string(noun) + " (x, y): " + tuples(points);
}

// The word a geometry's type says of its points, which the question says
// by it as by any word: a polygon's vertices, a line's, a set of points.
std::string_view geometry_noun(std::string_view type) {
    const std::string t = lowered(type);
    if (t == "polygon") return "polygon";
    if (t == "linestring") return "line";
    return "points";
}

// A latitude and a longitude written with their hemispheres, "3.4653°S
// 62.2159°W": the notation every reader takes as the two axes whatever
// words stand around them. Nothing outside the ranges of the axes.
std::optional<std::string> geographic_point(const std::string& lat, const std::string& lon) {
    const std::optional<double> phi = json_text_to_f64(lat);
    const std::optional<double> lambda = json_text_to_f64(lon);
    if (!phi || !lambda || !(std::fabs(*phi) <= 90) || !(std::fabs(*lambda) <= 180)) return std::nullopt;
    for (const std::string* text : {&lat, &lon}) {
        if (text->find_first_of("eE") != std::string::npos) return std::nullopt;
    }
    auto axis = [](const std::string& text, char positive, char negative) {
        const bool minus = !text.empty() && text[0] == '-';
        return (minus ? text.substr(1) : text) + "\u00B0" + (minus ? negative : positive);
    };
    return axis(lat, 'N', 'S') + " " + axis(lon, 'E', 'W');
}

bool names_latitude(std::string_view name) { return is_key_of(lowered(name), KeyClass::Latitude, true); }
bool names_longitude(std::string_view name) { return is_key_of(lowered(name), KeyClass::Longitude, true); }

// ---- GeoJSON ---------------------------------------------------------------

std::optional<std::string> geojson_geometry(const JsonValue& g) {
    if (g.kind != JsonKind::Object) return std::nullopt;
    const std::string_view type = json_get_string(g, "type");
    const JsonValue* coordinates = json_get(g, "coordinates");
    if (!coordinates || g.members.size() != 2) return std::nullopt;  // a "crs" or "bbox" is not read
    if (type == "Point") {
        std::optional<Point> p = number_row(*coordinates, 2, 3);
        if (!p) return std::nullopt;
        std::optional<std::string> point = geographic_point((*p)[1], (*p)[0]);
        // GeoJSON's third element is the height in metres above the WGS 84 ellipsoid
        if (point && p->size() == 3) *point += ", ellipsoidal height " + (*p)[2] + " m";
        return point;
    }
    if (type == "LineString" || type == "MultiPoint") {
        std::optional<std::vector<Point>> points = point_rows(*coordinates, 2);
        if (!points) return std::nullopt;
        // a line of two positions is the way from one point to the other,
        // each a longitude and a latitude as GeoJSON's Point is
        if (type == "LineString" && points->size() == 2) {
            std::optional<std::string> from = geographic_point((*points)[0][1], (*points)[0][0]);
            std::optional<std::string> to = geographic_point((*points)[1][1], (*points)[1][0]);
            if (from && to) return "from " + *from + " to " + *to;
        }
        return east_north_points(*points, geometry_noun(type));
    }
    if (type == "Polygon") {
        // One ring: the holes of a polygon are a shape nothing here reads.
        if (coordinates->kind != JsonKind::Array || coordinates->items.size() != 1) return std::nullopt;
        std::optional<std::vector<Point>> ring = point_rows(coordinates->items[0], 2);
        if (ring) ring = ring_vertices(std::move(*ring));
        if (!ring) return std::nullopt;
        return east_north_points(*ring, geometry_noun(type));
    }
    return std::nullopt;
}

// Names that only tell features apart: read as no value.
bool names_a_feature(std::string_view key) { return is_key_of(lowered(key), KeyClass::RecordName); }

struct FeatureParts {
    std::string geometry;
    std::vector<std::pair<std::string, std::string>> numbers;  // properties that are numbers, as written
};

std::optional<FeatureParts> geojson_feature(const JsonValue& f) {
    if (f.kind != JsonKind::Object || json_get_string(f, "type") != "Feature") return std::nullopt;
    FeatureParts parts;
    bool geometry = false;
    for (const JsonMember& m : f.members) {
        if (m.key == "type" || (m.key == "id" && m.value.kind != JsonKind::Object)) continue;
        if (m.key == "geometry") {
            std::optional<std::string> g = geojson_geometry(m.value);
            if (!g) return std::nullopt;
            parts.geometry = std::move(*g);
            geometry = true;
        } else if (m.key == "properties") {
            if (m.value.kind == JsonKind::Null) continue;
            if (m.value.kind != JsonKind::Object) return std::nullopt;
            for (const JsonMember& p : m.value.members) {
                if (p.value.kind == JsonKind::Number) {
                    parts.numbers.emplace_back(p.key, std::string(json_number_text(p.value)));
                } else if (!(p.value.kind == JsonKind::String && names_a_feature(p.key))) {
                    return std::nullopt;
                }
            }
        } else {
            return std::nullopt;
        }
    }
    if (!geometry) return std::nullopt;
    return parts;
}

std::optional<std::string> geojson_feature_text(const JsonValue& f) {
    std::optional<FeatureParts> parts = geojson_feature(f);
    if (!parts) return std::nullopt;
    std::string out = parts->geometry;
    for (const auto& [key, value] : parts->numbers) out += ", " + key + " = " + value;
    return out;
}

// Point features: their points in one run, then each property they all
// hold as a list of its values in the same order.
std::optional<std::string> geojson_collection(const JsonValue& c) {
    if (json_get_string(c, "type") != "FeatureCollection" || c.members.size() != 2) return std::nullopt;
    const JsonValue* features = json_get(c, "features");
    if (!features || features->kind != JsonKind::Array || features->items.empty()) return std::nullopt;
    if (features->items.size() == 1) return geojson_feature_text(features->items[0]);
    std::vector<Point> points;
    std::vector<FeatureParts> all;
    for (const JsonValue& f : features->items) {
        const JsonValue* g = json_get(f, "geometry");
        if (!g || json_get_string(*g, "type") != "Point") return std::nullopt;
        const JsonValue* xy = json_get(*g, "coordinates");
        std::optional<Point> p = xy ? number_row(*xy, 2, 2) : std::nullopt;
        std::optional<FeatureParts> parts = geojson_feature(f);
        if (!p || !parts) return std::nullopt;
        points.push_back(std::move(*p));
        all.push_back(std::move(*parts));
    }
    std::string out = east_north_points(points, "points");
    for (std::size_t k = 0; k < all[0].numbers.size(); ++k) {
        const std::string& key = all[0].numbers[k].first;
        std::string values;
        for (const FeatureParts& parts : all) {
            if (parts.numbers.size() != all[0].numbers.size() || parts.numbers[k].first != key) return std::nullopt;
            values += (values.empty() ? "" : ", ") + parts.numbers[k].second;
        }
        out += "; " + key + ": " + values;
    }
    if (all[0].numbers.empty()) {
        for (const FeatureParts& parts : all) {
            if (!parts.numbers.empty()) return std::nullopt;
        }
    }
    return out;
}

// A key as a name of word characters, "lat", or a name and its unit in
// brackets after it, "lat [deg]", "map_distance (cm)": the name and the
// unit (empty when none). A unit is a few characters that hold no bracket.
std::optional<std::pair<std::string, std::string>> key_with_unit(std::string_view key) {
    constexpr std::size_t kLongestUnit = 12;
    std::string_view name = key, unit;
    if (!key.empty() && (key.back() == ']' || key.back() == ')')) {
        const std::size_t open = key.find_last_of(key.back() == ']' ? '[' : '(');
        if (open == npos || open == 0) return std::nullopt;
        unit = key.substr(open + 1, key.size() - open - 2);
        name = key.substr(0, open);
        while (!unit.empty() && blank(unit.front())) unit.remove_prefix(1);
        while (!unit.empty() && blank(unit.back())) unit.remove_suffix(1);
        if (unit.empty() || unit.size() > kLongestUnit || unit.find_first_of("[]() ,;:=\"") != npos) return std::nullopt;
        while (!name.empty() && blank(name.back())) name.remove_suffix(1);
    }
    if (name.empty()) return std::nullopt;
    for (char c : name) {
        if (!word_char(c)) return std::nullopt;
    }
    // "lat_deg", "h_m", "cutoff_min": a unit the unit tables know after the
    // name's last "_"
    if (const std::size_t last = name.rfind('_'); unit.empty() && last != npos && last > 0 && last + 1 < name.size()) {
        const std::string_view suffix = name.substr(last + 1);
        const bool digits = suffix.find_first_of("0123456789") != npos;
        if (!digits && parse_unit(suffix).unit) {
            unit = suffix;
            name = name.substr(0, last);
        }
    }
    return std::pair<std::string, std::string>(std::string(name), std::string(unit));
}

// A list of numbers, or of rows of numbers, as a JSON value of a name:
// "[0, 500, 1000]", "[[0, 1, 4.2], [1, 2, 3.1]]".
bool numbers_or_rows(const JsonValue& v) {
    if (v.kind != JsonKind::Array && !v.numbers) return false;
    const JsonValue& a = json_unpacked(v);
    if (a.items.empty()) return false;
    return std::all_of(a.items.begin(), a.items.end(), [](const JsonValue& item) {
        if (item.kind == JsonKind::Number) return true;
        if (item.kind != JsonKind::Array && !item.numbers) return false;
        const JsonValue& row = json_unpacked(item);
        return !row.items.empty() && std::all_of(row.items.begin(), row.items.end(),
                                                 [](const JsonValue& x) { return x.kind == JsonKind::Number; });
    });
}

// The text of a node's name in JSON: a key as written, a number as a key
// is written ("1" for 1).
std::optional<std::string> node_name(const JsonValue& v) {
    if (v.kind == JsonKind::String) return std::string(v.text);
    if (v.kind == JsonKind::Number) return std::string(json_number_text(v));
    return std::nullopt;
}

bool plain_node_name(std::string_view name) {
    return !name.empty() && std::all_of(name.begin(), name.end(), word_char);
}

// An adjacency list as a program prints a graph: {"0": [1, 2], "1": [0],
// ...}, or with the length of each link, {"A": {"B": 4, "C": 2}, ...}. Each
// link is written once, "0-1, 0-2" or "A-B 4, A-C 2", where both its ends
// list it (with one length); a link one end alone lists is one way only,
// which the network capabilities do not read, and the object stays as written.
std::optional<std::string> adjacency_text(const JsonValue& o) {
    constexpr std::size_t kMinNodes = 2;
    if (o.members.size() < kMinNodes) return std::nullopt;
    const bool weighted = o.members[0].value.kind == JsonKind::Object;
    // the neighbours of each node with the length of the link (or none)
    std::vector<std::vector<std::pair<std::string, std::string>>> lists;
    for (const JsonMember& m : o.members) {
        if (!plain_node_name(m.key)) return std::nullopt;
        std::vector<std::pair<std::string, std::string>> list;
        if (weighted) {
            if (m.value.kind != JsonKind::Object) return std::nullopt;
            for (const JsonMember& n : m.value.members) {
                if (n.value.kind != JsonKind::Number) return std::nullopt;
                list.emplace_back(n.key, std::string(json_number_text(n.value)));
            }
        } else {
            if (m.value.kind != JsonKind::Array) return std::nullopt;
            for (const JsonValue& n : m.value.items) {
                std::optional<std::string> name = node_name(n);
                if (!name) return std::nullopt;
                list.emplace_back(std::move(*name), std::string());
            }
        }
        lists.push_back(std::move(list));
    }
    auto node_at = [&](const std::string& name) -> std::optional<std::size_t> {
        for (std::size_t k = 0; k < o.members.size(); ++k) {
            if (o.members[k].key == name) return k;
        }
        return std::nullopt;
    };
    std::string out;
    for (std::size_t a = 0; a < lists.size(); ++a) {
        for (const auto& [name, length] : lists[a]) {
            const std::optional<std::size_t> b = node_at(name);
            if (!b || *b == a) return std::nullopt;
            const auto& back = lists[*b];
            const std::string& self = o.members[a].key;
            const auto there = std::find_if(back.begin(), back.end(), [&](const auto& n) { return n.first == self; });
            if (there == back.end() || there->second != length) return std::nullopt;
            if (*b < a) continue;  // written from its first end
            out += (out.empty() ? "" : ", ") + self + "-" + name + (length.empty() ? "" : " " + length);
        }
    }
    if (out.empty()) return std::nullopt;
    return "links " + out;
}

bool names_points(std::string_view name);

// {"lat": 35.65951, "lng": 139.70057} in either order and any spelling of
// the two axes, "lat_deg" too: the point with its hemispheres. A key in
// another unit ("lat_m") or a third key leaves the object as written.
std::optional<std::string> latlon_object_point(const JsonValue& o) {
    if (o.kind != JsonKind::Object || o.members.size() != 2) return std::nullopt;
    const JsonValue* lat = nullptr;
    const JsonValue* lon = nullptr;
    for (const JsonMember& m : o.members) {
        if (m.value.kind != JsonKind::Number) return std::nullopt;
        std::optional<std::pair<std::string, std::string>> key = key_with_unit(m.key);
        if (!key) return std::nullopt;
        const std::string unit = lowered(key->second);
        if (!unit.empty() && !one_of(unit, {"deg", "degree", "degrees", "\u00B0"})) return std::nullopt;
        const JsonValue** slot = names_latitude(key->first) ? &lat : names_longitude(key->first) ? &lon : nullptr;
        if (!slot || *slot) return std::nullopt;
        *slot = &m.value;
    }
    if (!lat || !lon) return std::nullopt;
    return geographic_point(std::string(json_number_text(*lat)), std::string(json_number_text(*lon)));
}

std::optional<std::string> object_text(const JsonValue& o, std::vector<std::string>* names);
std::optional<std::string> records_text(const JsonValue& a, std::vector<std::string>* names);

// {"start": {"lat": ..., "lng": ...}, "heading_deg": 245}: members that are
// points or adjacency lists, beside named numbers, each written under its
// key. Any other member leaves the whole as written.
std::optional<std::string> nested_object_text(const JsonValue& o, std::vector<std::string>* names) {
    bool nested = false;
    for (const JsonMember& m : o.members) nested = nested || m.value.kind == JsonKind::Object;
    if (!nested) return std::nullopt;
    std::string out;
    std::vector<std::string> said;
    for (const JsonMember& m : o.members) {
        if (!plain_node_name(m.key)) return std::nullopt;
        std::string text;
        if (m.value.kind == JsonKind::Object) {
            // a point, or the links of a graph ("adjacency": {"0": [1, 2], ...})
            std::optional<std::string> point = latlon_object_point(m.value);
            if (!point) point = adjacency_text(m.value);
            if (!point) return std::nullopt;
            text = m.key + ": " + *point;
        } else {
            JsonValue single;
            single.kind = JsonKind::Object;
            single.members.push_back(m);
            std::optional<std::string> inner = object_text(single, &said);
            if (!inner) return std::nullopt;
            text = *inner;
        }
        out += (out.empty() ? "" : "; ") + text;
    }
    if (names) names->insert(names->end(), said.begin(), said.end());
    return out;
}

// {lat: 48.8584, lon: 2.2945, h: 35.0}: the point, then the other named
// numbers as they are written alone. A record's name ("id": "WH-02") is
// no value of it, as a feature's is not.
std::optional<std::string> point_with_values(const JsonValue& o, std::vector<std::string>* names) {
    if (o.members.size() < 3) return std::nullopt;
    JsonValue pair, rest;
    pair.kind = rest.kind = JsonKind::Object;
    for (const JsonMember& m : o.members) {
        if (m.value.kind == JsonKind::String && names_a_feature(m.key)) continue;
        std::optional<std::pair<std::string, std::string>> key = key_with_unit(m.key);
        const bool axis = key && (names_latitude(key->first) || names_longitude(key->first));
        (axis ? pair : rest).members.push_back(m);
    }
    if (pair.members.size() != 2) return std::nullopt;
    const std::optional<std::string> point = latlon_object_point(pair);
    if (!point) return std::nullopt;
    for (const JsonMember& m : rest.members) {
        if (m.value.kind != JsonKind::Number) return std::nullopt;
    }
    if (rest.members.empty()) return point;
    const std::optional<std::string> values = object_text(rest, names);
    if (!values) return std::nullopt;
    return *point + ", " + *values;
}

// A JSON object: GeoJSON, or named numbers as a program prints them.
std::optional<std::string> object_text(const JsonValue& o, std::vector<std::string>* names) {
    if (o.kind != JsonKind::Object || o.members.empty()) return std::nullopt;
    const std::string_view type = json_get_string(o, "type");
    if (type == "FeatureCollection") return geojson_collection(o);
    if (type == "Feature") return geojson_feature_text(o);
    if (!type.empty()) return geojson_geometry(o);
    if (std::optional<std::string> point = latlon_object_point(o)) return point;
    if (std::optional<std::string> point = point_with_values(o, names)) return point;
    if (std::optional<std::string> links = adjacency_text(o)) return links;
    if (std::optional<std::string> nested = nested_object_text(o, names)) return nested;
    std::vector<std::string_view> keys;
    for (const JsonMember& m : o.members) keys.push_back(m.key);
    if (names_edge_ends(keys)) return std::nullopt;  // an edge, read with the network's edges
    // "map_distance [cm]", "h_m": a name and the unit of its value, written
    // after the value; a list of numbers or of rows as written
    std::vector<std::pair<std::string, std::string>> named;
    // records under a name that says they are points ("vertices": [{"lat":
    // .., "lng": ..}, ...]), written as such a list is at the top
    std::vector<std::optional<std::string>> records;
    bool lists = false;
    for (const JsonMember& m : o.members) {
        std::optional<std::pair<std::string, std::string>> key = key_with_unit(m.key);
        if (!key) return std::nullopt;
        records.push_back(names_points(key->first) && key->second.empty() ? records_text(m.value, names)
                                                                          : std::nullopt);
        if (m.value.kind != JsonKind::Number && !numbers_or_rows(m.value) && !records.back()) return std::nullopt;
        lists = lists || m.value.kind != JsonKind::Number;
        named.push_back(std::move(*key));
    }
    // a name is a word: "0" and "1" of {"0": [1], "1": [0]} name nodes
    const bool words = std::all_of(named.begin(), named.end(), [](const auto& n) {
        return (n.first[0] >= 'a' && n.first[0] <= 'z') || (n.first[0] >= 'A' && n.first[0] <= 'Z');
    });
    if (lists && !words) return std::nullopt;
    if (lists || std::any_of(named.begin(), named.end(), [](const auto& n) { return !n.second.empty(); })) {
        std::string out;
        for (std::size_t k = 0; k < named.size(); ++k) {
            const JsonValue& v = o.members[k].value;
            // points under a name that says so, as a named list of them is written
            std::optional<std::vector<Point>> points =
                v.kind != JsonKind::Number && names_points(named[k].first) ? point_rows(v) : std::nullopt;
            if (records[k]) {
                out += std::string(k > 0 ? ", " : "") + "points " + *records[k];
            } else if (points) {
                out += std::string(k > 0 ? ", " : "") + "points: " + tuples(*points);
            } else {
                if (names) names->push_back(named[k].first);
                out += (k > 0 ? ", " : "") + named[k].first + " = " +
                       (v.kind == JsonKind::Number ? std::string(json_number_text(v)) : json_write(v));
            }
            const std::string unit = lowered(named[k].second);
            if (unit == "deg" || unit == "degree" || unit == "degrees" || unit == "\u00B0") {
                out += "\u00B0";  // as an angle is written, which a pure number of degrees takes
            } else if (!unit.empty()) {
                out += " " + named[k].second;
            }
        }
        return out;
    }
    // The word every name begins with, written once: "ecefX", "ecefY" as
    // "ecef X = ..., Y = ...", "pos_x", "pos_y" as "pos x = ..., y = ...".
    std::size_t prefix = 0;
    if (o.members.size() >= 2) {
        const std::string& first = o.members[0].key;
        for (std::size_t k = 1; k < first.size(); ++k) {
            const char c = first[k];
            if (!((c >= 'A' && c <= 'Z') || c == '_')) continue;
            bool shared = true;
            for (const JsonMember& m : o.members) {
                const bool mark = m.key.size() > k + (c == '_' ? 1 : 0) && m.key.compare(0, k, first, 0, k) == 0 &&
                                  (c == '_' ? m.key[k] == '_' : m.key[k] >= 'A' && m.key[k] <= 'Z');
                shared = shared && mark;
            }
            if (shared) prefix = k;
            break;
        }
    }
    std::string out;
    if (prefix > 0) out = o.members[0].key.substr(0, prefix) + " ";
    for (const JsonMember& m : o.members) {
        if (&m != &o.members[0]) out += ", ";
        std::string name = m.key.substr(prefix);
        if (!name.empty() && name[0] == '_') name.erase(0, 1);
        if (names) names->push_back(name);
        out += name + " = " + std::string(json_number_text(m.value));
    }
    return out;
}

// An array of records of two or three named numbers, as a JSON API returns
// them: [{"x": 1, "y": 2}, ...] as "(x, y): (1, 2), ...", the order of the
// coordinates said by their names; x and y with a third value as three
// named lists. A record's name is no value of it.
std::optional<std::string> records_text(const JsonValue& a, std::vector<std::string>* names) {
    if (a.kind != JsonKind::Array || a.items.size() < 2) return std::nullopt;
    std::vector<std::string> keys;
    std::vector<Point> points;
    for (const JsonValue& record : a.items) {
        if (record.kind != JsonKind::Object) return std::nullopt;
        std::vector<std::string> names;
        Point p;
        for (const JsonMember& m : record.members) {
            if (m.value.kind == JsonKind::String && names_a_feature(m.key)) continue;
            if (m.value.kind != JsonKind::Number || m.key.empty()) return std::nullopt;
            for (char c : m.key) {
                if (!word_char(c)) return std::nullopt;
            }
            names.push_back(m.key);
            p.emplace_back(json_number_text(m.value));
        }
        if (points.empty()) keys = names;
        if (names != keys || names.size() < 2 || names.size() > 3) return std::nullopt;
        points.push_back(std::move(p));
    }
    if (names_edge_ends(std::vector<std::string_view>(keys.begin(), keys.end()))) return std::nullopt;
    // x and y with a third value named ("orders": 14): the coordinates' lists
    // and the third under its own name, which must name an input; a third
    // key that is a unit ("nT") says the values' unit, and stays in the order
    if (keys.size() == 3 && lowered(keys[0]) == "x" && lowered(keys[1]) == "y" && !parse_unit(keys[2]).unit) {
        std::string out;
        for (std::size_t k = 0; k < 3; ++k) {
            std::string list;
            for (const Point& p : points) list += (list.empty() ? "[" : ", ") + p[k];
            out += (k > 0 ? ", " : "") + keys[k] + " = " + list + "]";
        }
        if (names) names->push_back(keys[2]);
        return out;
    }
    std::string order;
    for (const std::string& k : keys) order += (order.empty() ? "(" : ", ") + k;
    return order + "): " + tuples(points);
}

// An array of two objects or more, each keyed by the two ends of an edge.
bool edge_records(const JsonValue& a) {
    if (a.kind != JsonKind::Array || a.items.size() < 2) return false;
    return std::all_of(a.items.begin(), a.items.end(), [](const JsonValue& record) {
        if (record.kind != JsonKind::Object) return false;
        std::vector<std::string_view> keys;
        for (const JsonMember& m : record.members) keys.push_back(m.key);
        return names_edge_ends(keys);
    });
}

// ---- WKT -------------------------------------------------------------------

// "x y" as two numbers.
std::optional<Point> wkt_position(std::string_view s) {
    Point p;
    std::size_t i = skip_blanks(s, 0);
    while (i < s.size()) {
        std::size_t j = i;
        while (j < s.size() && !blank(s[j])) ++j;
        const std::string_view number = s.substr(i, j - i);
        if (!json_number_from_text(number)) return std::nullopt;
        p.emplace_back(number);
        i = skip_blanks(s, j);
    }
    if (p.size() != 2) return std::nullopt;
    return p;
}

// "x y, x y, ..." or "(x y), (x y), ..." (MULTIPOINT writes either).
std::optional<std::vector<Point>> wkt_positions(std::string_view s, bool bracketed_too) {
    std::vector<Point> points;
    std::size_t i = 0;
    while (true) {
        std::size_t comma = s.find(',', i);
        std::string_view part = s.substr(i, comma == npos ? npos : comma - i);
        const std::size_t a = skip_blanks(part, 0);
        std::size_t b = part.size();
        while (b > a && blank(part[b - 1])) --b;
        part = part.substr(a, b - a);
        if (bracketed_too && part.size() >= 2 && part.front() == '(' && part.back() == ')') {
            part = part.substr(1, part.size() - 2);
        }
        std::optional<Point> p = wkt_position(part);
        if (!p) return std::nullopt;
        points.push_back(std::move(*p));
        if (comma == npos) break;
        i = comma + 1;
    }
    return points;
}

struct Wkt {
    std::string text;
    std::size_t end = 0;
};

// The geometry whose keyword starts at i, read where it has no height and
// no second ring.
// The axis order a bracket right after a geometry states, "(WKT, lon lat)",
// "(lat/lon)": lon_first, lat_first or neither, with no number in it and one
// word of each axis.
enum class StatedOrder : unsigned char { None, LonFirst, LatFirst };
StatedOrder order_in_bracket(std::string_view s, std::size_t end) {
    const std::size_t open = skip_blanks(s, end);
    if (open >= s.size() || s[open] != '(') return StatedOrder::None;
    const std::size_t close = s.find(')', open);
    if (close == npos || close - open > 40) return StatedOrder::None;
    std::size_t lat = npos, lon = npos;
    for (std::size_t k = open + 1; k < close;) {
        if (s[k] >= '0' && s[k] <= '9') return StatedOrder::None;
        if (!word_char(s[k])) {
            ++k;
            continue;
        }
        std::size_t e = k;
        while (e < close && word_char(s[e])) ++e;
        const std::string w = lowered(s.substr(k, e - k));
        const bool is_lat = is_key_of(w, KeyClass::Latitude);
        const bool is_lon = is_key_of(w, KeyClass::Longitude);
        if ((is_lat && lat != npos) || (is_lon && lon != npos)) return StatedOrder::None;
        if (is_lat) lat = k;
        if (is_lon) lon = k;
        k = e;
    }
    if (lat == npos || lon == npos) return StatedOrder::None;
    return lon < lat ? StatedOrder::LonFirst : StatedOrder::LatFirst;
}

bool is_lat_word(std::string_view w) { return is_key_of(w, KeyClass::Latitude); }
bool is_lon_word(std::string_view w) { return is_key_of(w, KeyClass::Longitude); }

// Where a sentence ends: ". ", "? ", "! " or a line's end; a decimal point
// is no end.
bool ends_sentence(std::string_view s, std::size_t k) {
    if (s[k] == '\n') return true;
    return (s[k] == '.' || s[k] == '?' || s[k] == '!') && (k + 1 >= s.size() || blank(s[k + 1]));
}

// The axis orders the text from `from` to `to` says, wherever it says them:
// "(lat, lon)", "[lon, lat]", or "lon lat", "lat/lon" after a word of the
// axes ("Coordinates are lon lat", "WKT, lon lat"). A latitude and a
// longitude side by side otherwise ("latitude, longitude?" as what is
// asked), or either written alone, is said too: it may be an order.
struct StatedOrders {
    bool lon_first = false;
    bool lat_first = false;
    bool unsettled = false;  // an axis word beside no other, or a pair said as no order
    bool maybe_lon_first = false, maybe_lat_first = false;  // pairs said as no order

    // the one order said, and nothing that may say another
    StatedOrder only() const {
        if (unsettled || lon_first == lat_first) return StatedOrder::None;
        return lon_first ? StatedOrder::LonFirst : StatedOrder::LatFirst;
    }
    bool says_other_than(StatedOrder o) const {
        if (o == StatedOrder::LonFirst) return lat_first || maybe_lat_first;
        return o == StatedOrder::LatFirst && (lon_first || maybe_lon_first);
    }
};

StatedOrders orders_stated_in(std::string_view s, std::size_t from, std::size_t to) {
    StatedOrders said;
    std::string before;  // the word before the last, lowered
    std::string last;
    for (std::size_t k = from; k < to;) {
        if (!word_char(s[k])) {
            ++k;
            continue;
        }
        std::size_t e = k;
        while (e < to && word_char(s[e])) ++e;
        const std::string a = lowered(s.substr(k, e - k));
        // the second word: after blanks, one comma or one slash
        std::size_t j = skip_blanks(s, e);
        if (j < to && (s[j] == ',' || s[j] == '/')) j = skip_blanks(s, j + 1);
        std::size_t f = j;
        while (f < to && word_char(s[f])) ++f;
        const std::string b = f > j ? lowered(s.substr(j, f - j)) : std::string();
        const bool pair = (is_lat_word(a) && is_lon_word(b)) || (is_lon_word(a) && is_lat_word(b));
        if (pair) {
            const bool bracketed = k > 0 && (s[k - 1] == '(' || s[k - 1] == '[');
            const bool short_forms = a.size() <= 3 && b.size() <= 3;
            const bool axes_named =
                one_of(last, {"wkt", "order", "axes", "coordinates"}) ||
                (one_of(last, {"are", "is"}) && one_of(before, {"coordinates", "coords", "axes", "order", "wkt"}));
            if (!(bracketed || (short_forms && axes_named))) {
                said.unsettled = true;
                (is_lon_word(a) ? said.maybe_lon_first : said.maybe_lat_first) = true;
            } else if (is_lon_word(a)) {
                said.lon_first = true;
            } else {
                said.lat_first = true;
            }
            before = last;
            last = b;
            k = f;
            continue;
        }
        if (is_lat_word(a) || is_lon_word(a) || a == "latitudes" || a == "longitudes") said.unsettled = true;
        before = last;
        last = a;
        k = e;
    }
    return said;
}

// Whether the text from `from` to `to` says "(x, y)" or "[x, y]" as the
// order of a pair's values.
bool says_x_then_y(std::string_view s, std::size_t from, std::size_t to) {
    const std::string t = lowered(s.substr(from, to - from));
    for (std::string_view form : {"(x, y)", "[x, y]", "(x,y)", "[x,y]", "(easting, northing)"}) {
        if (t.find(form) != std::string::npos) return true;
    }
    return false;
}

std::size_t sentence_start(std::string_view s, std::size_t i) {
    std::size_t k = i;
    while (k > 0 && !ends_sentence(s, k - 1)) --k;
    return k;
}

std::size_t sentence_end(std::string_view s, std::size_t i) {
    std::size_t k = i;
    while (k < s.size() && !ends_sentence(s, k)) ++k;
    return k;
}

std::optional<Wkt> wkt_at(std::string_view s, std::size_t i, bool geographic = false, bool lat_first = false) {
    if (i > 0 && word_char(s[i - 1])) return std::nullopt;
    static constexpr std::string_view kKeywords[] = {"multipoint", "linestring", "polygon", "point"};
    std::string_view keyword;
    for (std::string_view k : kKeywords) {
        if (s.size() - i < k.size()) continue;
        bool same = true;
        for (std::size_t c = 0; c < k.size() && same; ++c) same = lower(s[i + c]) == k[c];
        if (same) {
            keyword = k;
            break;
        }
    }
    if (keyword.empty() || (i + keyword.size() < s.size() && word_char(s[i + keyword.size()]))) return std::nullopt;
    // Upper case as WKT writes it, or capitalised: "point" in a sentence is a word.
    if (s[i] < 'A' || s[i] > 'Z') return std::nullopt;
    const std::size_t open = skip_blanks(s, i + keyword.size());
    if (open >= s.size() || s[open] != '(') return std::nullopt;
    const std::size_t end = closing(s, open);
    if (end == npos) return std::nullopt;
    std::string_view inner = s.substr(open + 1, end - open - 2);
    if (keyword == "point") {
        std::optional<Point> p = wkt_position(inner);
        if (!p) return std::nullopt;
        if (geographic) {
            std::optional<std::string> point =
                lat_first ? geographic_point((*p)[0], (*p)[1]) : geographic_point((*p)[1], (*p)[0]);
            if (!point) return std::nullopt;
            return Wkt{*point, end};
        }
        return Wkt{"x = " + (*p)[0] + ", y = " + (*p)[1], end};
    }
    if (keyword == "polygon") {
        const std::size_t a = skip_blanks(inner, 0);
        std::size_t b = inner.size();
        while (b > a && blank(inner[b - 1])) --b;
        if (b - a < 2 || inner[a] != '(' || inner[b - 1] != ')' || closing(inner, a) != b) return std::nullopt;
        inner = inner.substr(a + 1, b - a - 2);
    }
    std::optional<std::vector<Point>> points = wkt_positions(inner, keyword == "multipoint");
    if (points && keyword == "polygon") points = ring_vertices(std::move(*points));
    if (!points) return std::nullopt;
    // the two ends of a line on the Earth, written as two points each with
    // its hemispheres: the two points of a geodesic
    if (geographic && points->size() == 2 && keyword == "linestring") {
        std::optional<std::string> ends[2];
        for (std::size_t e = 0; e < 2; ++e) {
            const Point& p = (*points)[e];
            ends[e] = lat_first ? geographic_point(p[0], p[1]) : geographic_point(p[1], p[0]);
            if (!ends[e]) return std::nullopt;
        }
        return Wkt{*ends[0] + " and " + *ends[1], end};
    }
    return Wkt{std::string(geometry_noun(keyword)) + (geographic ? (lat_first ? " (lat, lon): " : " (lon, lat): ") : " (x, y): ") +
                   tuples(*points),
               end};
}

// Extended WKT as PostGIS prints it, "SRID=4326;POINT(-0.1276 51.5072)":
// on EPSG:4326 the positions are longitudes and latitudes; another code is
// said as the reader reads codes, before the geometry.
std::optional<Wkt> extended_wkt_at(std::string_view s, std::size_t i) {
    if (s.substr(i, 5) != "SRID=" || (i > 0 && word_char(s[i - 1]))) return std::nullopt;
    std::size_t k = i + 5;
    while (k < s.size() && s[k] >= '0' && s[k] <= '9') ++k;
    if (k == i + 5 || k - i - 5 > 6 || k >= s.size() || s[k] != ';') return std::nullopt;
    const std::string_view code = s.substr(i + 5, k - i - 5);
    const bool geographic = code == "4326";
    std::optional<Wkt> wkt = wkt_at(s, k + 1, geographic);
    if (!wkt) return std::nullopt;
    if (!geographic) wkt->text = "EPSG:" + std::string(code) + " " + wkt->text;
    return wkt;
}

// ---- brackets --------------------------------------------------------------

// Names of a list of points as programs name them: "pts", "coords",
// "sample_points".
bool names_points(std::string_view name) {
    std::size_t i = 0;
    while (i <= name.size()) {
        std::size_t j = name.find('_', i);
        if (j == npos) j = name.size();
        if (one_of(lowered(name.substr(i, j - i)), {"points", "pts", "coords", "coordinates", "vertices", "verts", "xy", "locations", "positions",
                          "line", "linestring", "ring", "polygon", "polyline", "path", "track", "trace"})) {
            return true;
        }
        i = j + 1;
    }
    return false;
}

// The name assigned before the bracket at i, "coords = [" or "pts: [": where
// the name begins, npos when there is none.
std::size_t assigned_name(std::string_view s, std::size_t i, std::string_view& name) {
    std::size_t k = i;
    while (k > 0 && (s[k - 1] == ' ' || s[k - 1] == '\t')) --k;
    if (k == 0 || (s[k - 1] != '=' && s[k - 1] != ':')) return npos;
    --k;
    while (k > 0 && (s[k - 1] == ' ' || s[k - 1] == '\t')) --k;
    const std::size_t end = k;
    while (k > 0 && word_char(s[k - 1])) --k;
    if (k == end) return npos;
    name = s.substr(k, end - k);
    return k;
}

bool names_a_value(const std::string& name) {
    return !name.empty() && ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z'));
}

// "[x, y] = [-8238310.24, 4970071.58]": the names and the values, one by
// one; the names' bracket closes just before names_end.
std::optional<Wkt> named_values_at(std::string_view s, std::size_t i, std::size_t names_end) {
    if (names_end == npos) return std::nullopt;
    std::vector<std::string> names;
    std::string name;
    for (std::size_t k = i + 1; k < names_end - 1; ++k) {
        if (word_char(s[k])) {
            name.push_back(s[k]);
        } else if (s[k] == ',') {
            if (!names_a_value(name)) return std::nullopt;
            names.push_back(std::move(name));
            name.clear();
        } else if (!blank(s[k])) {
            return std::nullopt;
        }
    }
    if (!names_a_value(name)) return std::nullopt;
    names.push_back(std::move(name));
    if (names.size() < 2) return std::nullopt;
    std::size_t k = skip_blanks(s, names_end);
    if (k >= s.size() || (s[k] != '=' && s[k] != ':')) return std::nullopt;
    k = skip_blanks(s, k + 1);
    if (k >= s.size() || s[k] != '[') return std::nullopt;
    const std::size_t end = closing(s, k);
    if (end == npos) return std::nullopt;
    std::optional<JsonValue> values = parsed(s.substr(k, end - k));
    std::optional<Point> row = values ? number_row(*values, names.size(), names.size()) : std::nullopt;
    if (!row) return std::nullopt;
    if (names.size() == 2 && names_latitude(names[0]) && names_longitude(names[1])) {
        if (std::optional<std::string> point = geographic_point((*row)[0], (*row)[1])) return Wkt{*point, end};
    }
    if (names.size() == 2 && names_longitude(names[0]) && names_latitude(names[1])) {
        if (std::optional<std::string> point = geographic_point((*row)[1], (*row)[0])) return Wkt{*point, end};
    }
    std::string out;
    for (std::size_t c = 0; c < names.size(); ++c) out += (c > 0 ? ", " : "") + names[c] + " = " + (*row)[c];
    return Wkt{out, end};
}

// "[0,0] [42,6] [88,-4]" or "[310,305], [452,268], ...": at least three
// pairs, nothing but blanks and one comma between. Three numbers in
// brackets are as often a row of a grid or an edge with its length. The
// first bracket closes just before first_close.
std::optional<Wkt> bracketed_run_at(std::string_view s, std::size_t i, std::size_t first_close) {
    std::vector<Point> points;
    std::size_t k = i;
    std::size_t end = i;
    while (k < s.size() && s[k] == '[') {
        const std::size_t close = k == i ? first_close : closing(s, k);
        if (close == npos) break;
        std::optional<JsonValue> v = parsed(s.substr(k, close - k));
        std::optional<Point> p = v ? number_row(*v, 2, 2) : std::nullopt;
        if (!p) break;
        points.push_back(std::move(*p));
        end = close;
        k = skip_blanks(s, close);
        if (k < s.size() && s[k] == ',') k = skip_blanks(s, k + 1);
    }
    if (points.size() < kMinBracketedRun) return std::nullopt;
    return Wkt{tuples(points), end};
}

// "[-8238310.24, 4970071.58] in EPSG:3857 (x, y)", "[51.5, -0.12] is [lat,
// lon]": the one bracketed pair of its sentence, whose order the sentence
// says, as x and y or as a latitude and a longitude. Two orders said, or
// another pair beside it, leave it as written.
std::optional<std::string> ordered_pair_at(std::string_view s, std::size_t i, std::size_t end) {
    if (end == npos) return std::nullopt;
    std::optional<JsonValue> v = parsed(s.substr(i, end - i));
    std::optional<Point> p = v ? number_row(*v, 2, 2) : std::nullopt;
    if (!p) return std::nullopt;
    const std::size_t from = sentence_start(s, i);
    const std::size_t to = sentence_end(s, end);
    for (std::size_t k = from; k < to; ++k) {
        if (s[k] != '[' || k == i) continue;
        const std::size_t close = closing(s, k);
        std::optional<JsonValue> other = close == npos ? std::nullopt : parsed(s.substr(k, close - k));
        if (other && number_row(*other, 2, 3)) return std::nullopt;
    }
    const StatedOrders said = orders_stated_in(s, from, to);
    const StatedOrder order = said.only();
    const bool xy = says_x_then_y(s, from, to);
    if (xy == (order != StatedOrder::None) || (xy && (said.lon_first || said.lat_first))) return std::nullopt;
    if (xy) return "x = " + (*p)[0] + ", y = " + (*p)[1];
    return order == StatedOrder::LatFirst ? geographic_point((*p)[0], (*p)[1]) : geographic_point((*p)[1], (*p)[0]);
}

// "[lat, lon]" with no values after it: an order said as a program writes
// it, written as a sentence writes it, "(lat, lon)".
std::optional<std::string> axes_in_brackets(std::string_view s, std::size_t i, std::size_t end) {
    if (end == npos || end - i > 24) return std::nullopt;
    const std::size_t after = skip_blanks(s, end);
    // names of values, "[lat, lon] = [..]"; but before a list of rows,
    // "[lat, lon]: [[52.51, 13.37], ...]", the order of every row
    const auto rows_follow = [&] {
        const std::size_t open = skip_blanks(s, after + 1);
        return open < s.size() && s[open] == '[' && skip_blanks(s, open + 1) < s.size() &&
               (s[skip_blanks(s, open + 1)] == '[' || s[skip_blanks(s, open + 1)] == '(');
    };
    if (after < s.size() && (s[after] == '=' || (s[after] == ':' && !rows_follow()))) return std::nullopt;
    const std::string_view inner = s.substr(i + 1, end - i - 2);
    const std::size_t comma = inner.find(',');
    if (comma == npos) return std::nullopt;
    const std::string a = lowered(inner.substr(skip_blanks(inner, 0), comma - skip_blanks(inner, 0)));
    std::string b = lowered(inner.substr(skip_blanks(inner, comma + 1)));
    while (!b.empty() && blank(b.back())) b.pop_back();
    const bool axes = (is_lat_word(a) && is_lon_word(b)) || (is_lon_word(a) && is_lat_word(b));
    if (!axes) return std::nullopt;
    return "(" + std::string(inner) + ")";
}

// ---- lines of a point and its value -------------------------------------

// A number as JSON writes it, at i: one past it, or npos.
std::size_t number_end(std::string_view s, std::size_t i) {
    std::size_t k = i;
    if (k < s.size() && s[k] == '-') ++k;
    const std::size_t digits = k;
    while (k < s.size() && ((s[k] >= '0' && s[k] <= '9') || s[k] == '.' || s[k] == 'e' || s[k] == 'E' ||
                            ((s[k] == '-' || s[k] == '+') && k > digits && (s[k - 1] == 'e' || s[k - 1] == 'E')))) {
        ++k;
    }
    if (k == digits || !json_number_from_text(s.substr(i, k - i))) return npos;
    return k;
}

// "A1: (10, 20) 118", "(0.0, 0.0) -> 12.4", "#4 (1.5, 2) = 7": the point's
// coordinates and its value, the line's end at `end`; the label is a name
// of the point, no value of it.
std::optional<Point> valued_point_line(std::string_view s, std::size_t i, std::size_t& end) {
    std::size_t k = i;
    while (k < s.size() && (s[k] == ' ' || s[k] == '\t')) ++k;
    if (k < s.size() && ((s[k] >= 'A' && s[k] <= 'Z') || s[k] == '#')) {
        std::size_t e = k + 1;
        while (e < s.size() && e - k <= 4 && word_char(s[e]) && s[e] != '_') ++e;
        if (s[k] == '#' && e == k + 1) return std::nullopt;
        if (e < s.size() && s[e] == ':') ++e;
        k = e;
        while (k < s.size() && (s[k] == ' ' || s[k] == '\t')) ++k;
    }
    if (k >= s.size() || s[k] != '(') return std::nullopt;
    const std::size_t close = closing(s, k);
    if (close == npos) return std::nullopt;
    Point p;
    {
        // the pair is written with a comma: "(10, 20)"
        const std::string_view inner = s.substr(k + 1, close - k - 2);
        const std::size_t comma = inner.find(',');
        if (comma == npos || inner.find(',', comma + 1) != npos) return std::nullopt;
        for (std::string_view part : {inner.substr(0, comma), inner.substr(comma + 1)}) {
            const std::size_t a = skip_blanks(part, 0);
            const std::size_t b = number_end(part, a);
            if (b == npos || skip_blanks(part, b) != part.size()) return std::nullopt;
            p.emplace_back(part.substr(a, b - a));
        }
    }
    k = close;
    while (k < s.size() && (s[k] == ' ' || s[k] == '\t')) ++k;
    for (std::string_view sep : {"->", "=>", "\u2192", ":", "="}) {
        if (s.substr(k, sep.size()) == sep) {
            k += sep.size();
            break;
        }
    }
    while (k < s.size() && (s[k] == ' ' || s[k] == '\t')) ++k;
    const std::size_t v = number_end(s, k);
    if (v == npos) return std::nullopt;
    p.emplace_back(s.substr(k, v - k));
    k = v;
    while (k < s.size() && (s[k] == ' ' || s[k] == '\t' || s[k] == '\r')) ++k;
    if (k < s.size() && s[k] != '\n') return std::nullopt;
    end = k;
    return p;
}

// At least three such lines one after another, written as one run of
// (x, y, value) tuples.
std::optional<Wkt> valued_points_at(std::string_view s, std::size_t i) {
    if (i > 0 && s[i - 1] != '\n') return std::nullopt;
    std::vector<Point> points;
    std::size_t k = i;
    std::size_t end = i;
    std::size_t line_end = 0;
    while (std::optional<Point> p = valued_point_line(s, k, line_end)) {
        points.push_back(std::move(*p));
        end = line_end;
        if (line_end >= s.size()) break;
        k = line_end + 1;
    }
    if (points.size() < kMinBracketedRun) return std::nullopt;
    return Wkt{tuples(points), end};
}

// "E[I]", "Var[I]": a statistic's expectation or variance written as a
// function of it, "E(I)", no list. The operator is glued to the bracket and
// both are short words.
std::optional<Wkt> bracketed_argument_at(std::string_view s, std::size_t i) {
    std::size_t k = i;
    while (k > 0 && word_char(s[k - 1])) --k;
    const std::size_t op = i - k;
    if (op == 0 || op > 3 || s[k] < 'A' || s[k] > 'Z' || (k > 0 && (s[k - 1] == '.' || s[k - 1] == '-'))) {
        return std::nullopt;
    }
    std::size_t e = i + 1;
    if (e >= s.size() || !((s[e] >= 'A' && s[e] <= 'Z') || (s[e] >= 'a' && s[e] <= 'z'))) return std::nullopt;
    while (e < s.size() && e - i <= 4 && word_char(s[e])) ++e;
    if (e >= s.size() || s[e] != ']') return std::nullopt;
    return Wkt{"(" + std::string(s.substr(i + 1, e - i - 1)) + ")", e + 1};
}

// A code fence's line ("```" or "```python"): no part of the question.
std::size_t fence_line_end(std::string_view s, std::size_t i) {
    if (i > 0 && s[i - 1] != '\n') return npos;
    std::size_t k = i;
    while (k < s.size() && (s[k] == ' ' || s[k] == '\t')) ++k;
    if (s.substr(k, 3) != "```") return npos;
    k += 3;
    while (k < s.size() && word_char(s[k])) ++k;
    while (k < s.size() && (s[k] == ' ' || s[k] == '\t' || s[k] == '\r')) ++k;
    if (k < s.size() && s[k] != '\n') return npos;
    return k;
}

// The order of the axes an object's keys write, {"lat": .., "lng": ..}, or
// of the first record of an array of such objects; none without both axes.
StatedOrder keys_order(const JsonValue& v) {
    const JsonValue* o = v.kind == JsonKind::Array && !v.items.empty() ? &v.items[0] : &v;
    if (o->kind != JsonKind::Object) return StatedOrder::None;
    std::optional<bool> lat_seen_first;
    bool lat = false, lon = false;
    for (const JsonMember& m : o->members) {
        const std::optional<std::pair<std::string, std::string>> key = key_with_unit(m.key);
        if (!key) continue;
        const bool is_lat = names_latitude(key->first), is_lon = names_longitude(key->first);
        if (!is_lat && !is_lon) continue;
        if (!lat_seen_first) lat_seen_first = is_lat;
        lat = lat || is_lat;
        lon = lon || is_lon;
    }
    if (!lat || !lon) return StatedOrder::None;
    return *lat_seen_first ? StatedOrder::LatFirst : StatedOrder::LonFirst;
}

// Whether the question outside [from, to) says an order of the axes other
// than the one the keys inside write ("// lng, lat" after {"lat": .., "lng":
// ..}): which the values are is then in doubt, and the keys are not read.
bool order_said_against_keys(std::string_view q, std::size_t from, std::size_t to, const JsonValue& v) {
    const StatedOrder keys = keys_order(v);
    if (keys == StatedOrder::None) return false;
    return orders_stated_in(q, 0, from).says_other_than(keys) || orders_stated_in(q, to, q.size()).says_other_than(keys);
}

}  // namespace

std::string read_data_formats(std::string_view question, std::vector<std::string>* names,
                              std::vector<std::string>* point_keys) {
    const std::string called = read_library_calls(read_function_calls(read_code_names(read_code_comments(question))));
    const std::string_view q = called;
    std::string out;
    out.reserve(q.size());
    std::size_t i = 0;
    while (i < q.size()) {
        const char c = q[i];
        if (i == 0 || q[i - 1] == '\n') {
            if (std::optional<Wkt> lines = valued_points_at(q, i)) {
                out += lines->text;
                i = lines->end;
                continue;
            }
        }
        if (c == '`') {
            if (const std::size_t end = fence_line_end(q, i); end != npos) {
                i = end;
                continue;
            }
        }
        if (c == '{') {
            const std::size_t end = closing(q, i);
            std::optional<JsonValue> v = end == npos ? std::nullopt : parsed(q.substr(i, end - i));
            if (v && v->kind == JsonKind::Object && !order_said_against_keys(q, i, end, *v)) {
                std::vector<std::string> said;
                std::optional<std::string> text = object_text(*v, &said);
                if (text && names) names->insert(names->end(), said.begin(), said.end());
                if (text && point_keys) {
                    for (const JsonMember& m : v->members) {
                        if (latlon_object_point(m.value)) point_keys->push_back(m.key);
                    }
                }
                out += text ? *text : std::string(q.substr(i, end - i));
                i = end;
                continue;
            }
        }
        if (c == '[') {
            if (std::optional<Wkt> argument = bracketed_argument_at(q, i)) {
                out += argument->text;
                i = argument->end;
                continue;
            }
            const std::size_t end = closing(q, i);
            if (std::optional<Wkt> named = named_values_at(q, i, end)) {
                out += named->text;
                i = named->end;
                continue;
            }
            if (end != npos) {
                const std::string_view bracket = q.substr(i, end - i);
                // Python's tuples as JSON's arrays: "[(0.0, 0.0), (3.0, 4.0)]".
                std::string as_json(bracket);
                for (char& ch : as_json) ch = ch == '(' ? '[' : ch == ')' ? ']' : ch;
                std::optional<JsonValue> v = parsed(as_json);
                if (v && order_said_against_keys(q, i, end, *v)) {
                    out += bracket;  // keys and words that disagree on the order: read by neither
                    i = end;
                    continue;
                }
                std::optional<std::vector<Point>> points = v ? point_rows(*v) : std::nullopt;
                std::string_view name;
                const std::size_t name_at = assigned_name(q, i, name);
                const bool named = name_at != npos && names_points(name);
                // A list of tuples named otherwise ("edges = [(0, 1), ...]") is
                // left to the readers of its own.
                if (points && named) {
                    out.resize(out.size() - (i - name_at));
                    out += "points: " + tuples(*points);
                    i = end;
                    continue;
                }
                if (std::optional<std::string> records = v ? records_text(*v, names) : std::nullopt) {
                    if (named) {
                        out.resize(out.size() - (i - name_at));
                        out += "points ";
                    }
                    out += *records;
                    i = end;
                    continue;
                }
                // edges as records, [{"from": 0, "to": 1, "km": 2.5}, ...]: the
                // records one after another, as a routing tool exports them
                if (v && edge_records(*v)) {
                    out += bracket.substr(1, bracket.size() - 2);
                    i = end;
                    continue;
                }
                if (v && v->kind == JsonKind::Array && !number_row(*v, 2, 3)) {
                    out += bracket;  // a matrix or a list, read as written
                    i = end;
                    continue;
                }
            }
            if (std::optional<Wkt> run = bracketed_run_at(q, i, end)) {
                out += run->text;
                i = run->end;
                continue;
            }
            if (std::optional<std::string> point = ordered_pair_at(q, i, end)) {
                out += *point;
                i = end;
                continue;
            }
            if (std::optional<std::string> order = axes_in_brackets(q, i, end)) {
                out += *order;
                i = end;
                continue;
            }
        }
        if (c >= 'A' && c <= 'Z') {
            if (std::optional<Wkt> wkt = extended_wkt_at(q, i)) {
                out += wkt->text;
                i = wkt->end;
                continue;
            }
            if (std::optional<Wkt> wkt = wkt_at(q, i)) {
                // a geometry whose bracket after it says it holds longitudes
                // and latitudes, and in which order
                // one said anywhere else holds too, and one said otherwise
                // elsewhere leaves the order unsettled
                const StatedOrder right_after = order_in_bracket(q, wkt->end);
                const StatedOrders anywhere = orders_stated_in(q, 0, q.size());
                StatedOrder order = right_after == StatedOrder::None ? anywhere.only() : right_after;
                if (anywhere.says_other_than(order)) order = StatedOrder::None;
                if (order != StatedOrder::None) {
                    // positions beyond a latitude or longitude stay x and y, for the reader to refuse
                    if (std::optional<Wkt> geographic = wkt_at(q, i, true, order == StatedOrder::LatFirst)) {
                        wkt = std::move(geographic);
                    }
                }
                out += wkt->text;
                i = wkt->end;
                continue;
            }
        }
        out.push_back(c);
        ++i;
    }
    return out;
}

}  // namespace qv
