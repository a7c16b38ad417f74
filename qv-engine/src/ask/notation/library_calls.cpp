#include "qv-engine/src/ask/notation/library_calls.hpp"

#include <cmath>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "qv-engine/src/ask/notation/function_calls.hpp"
#include "qv-engine/src/ask/notation/notation_readers.hpp"
#include "qv-engine/src/ask/notation/paste_keys.hpp"
#include "qv-engine/src/text/json.hpp"

namespace qv {

namespace {

constexpr std::size_t npos = std::string_view::npos;

enum class Order : unsigned char {
    Unknown,   // the library's order is not known here
    LatFirst,  // latitude, longitude
    LonFirst,  // longitude, latitude (x, y on a geographic system)
    Planar,    // easting, northing of a projected system
};

std::string lowered(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return out;
}

// The arguments between the brackets [open, close), split at the commas
// outside brackets and quotes, each without its blanks.
std::vector<std::string_view> arguments(std::string_view s, std::size_t open, std::size_t close) {
    std::vector<std::string_view> out;
    std::size_t start = open + 1;
    for (std::size_t k = open + 1; k + 1 <= close - 1; ++k) {
        const char c = s[k];
        if (c == '(' || c == '[' || c == '{' || c == '"' || c == '\'') {
            const std::size_t past = c == '"' || c == '\'' ? s.find(c, k + 1) + 1 : closing_bracket(s, k);
            if (past == npos || past == 0 || past > close - 1) return {};
            k = past - 1;
        } else if (c == ',') {
            out.push_back(s.substr(start, k - start));
            start = k + 1;
        }
    }
    out.push_back(s.substr(start, close - 1 - start));
    for (std::string_view& a : out) {
        while (!a.empty() && blank(a.front())) a.remove_prefix(1);
        while (!a.empty() && blank(a.back())) a.remove_suffix(1);
    }
    if (out.size() == 1 && out[0].empty()) out.clear();
    return out;
}

// A plain decimal number written whole: "-33.8651", "151", "+2.5".
bool plain_number(std::string_view a) {
    std::size_t k = 0;
    if (k < a.size() && (a[k] == '-' || a[k] == '+')) ++k;
    const std::size_t digits = k;
    while (k < a.size() && a[k] >= '0' && a[k] <= '9') ++k;
    const std::size_t whole = k;
    if (k < a.size() && a[k] == '.') {
        ++k;
        while (k < a.size() && a[k] >= '0' && a[k] <= '9') ++k;
    }
    return whole > digits && k == a.size();
}

// The two numbers of a call: "(a, b)" or "([a, b])"; nothing otherwise.
std::optional<std::pair<std::string, std::string>> coordinate_pair(const std::vector<std::string_view>& args) {
    if (args.size() == 2 && plain_number(args[0]) && plain_number(args[1])) {
        return std::pair{std::string(args[0]), std::string(args[1])};
    }
    if (args.size() == 1 && args[0].size() > 2 && args[0].front() == '[' && args[0].back() == ']') {
        const std::string_view inner = args[0];
        std::vector<std::string_view> items = arguments(inner, 0, inner.size());
        if (items.size() == 2 && plain_number(items[0]) && plain_number(items[1])) {
            return std::pair{std::string(items[0]), std::string(items[1])};
        }
    }
    return std::nullopt;
}

double number_of(const std::string& text) { return json_text_to_f64(text[0] == '+' ? text.substr(1) : text).value_or(NAN); }

// "48.8566°N 2.3522°E": the notation every reader takes as the two axes.
std::optional<std::string> hemisphere_point(std::string lat, std::string lon) {
    const double phi = number_of(lat), lambda = number_of(lon);
    if (!(std::fabs(phi) <= 90.0) || !(std::fabs(lambda) <= 180.0)) return std::nullopt;
    auto axis = [](std::string text, char positive, char negative) {
        if (!text.empty() && text[0] == '+') text.erase(0, 1);
        const bool minus = !text.empty() && text[0] == '-';
        return (minus ? text.substr(1) : text) + "\u00B0" + (minus ? negative : positive);
    };
    return axis(std::move(lat), 'N', 'S') + " " + axis(std::move(lon), 'E', 'W');
}

// The words of a name, lower-cased: "L.latLng" is l, lat, lng; "from_lon_lat"
// is from, lon, lat; the glued pairs "latlon", "lnglat" are two words each.
std::vector<std::string> name_words(std::string_view name) {
    std::vector<std::string> words;
    std::string w;
    for (std::size_t k = 0; k <= name.size(); ++k) {
        const char c = k < name.size() ? name[k] : '.';
        const bool hump = k > 0 && c >= 'A' && c <= 'Z' && name[k - 1] >= 'a' && name[k - 1] <= 'z';
        if (!name_char(c) || c == '_' || hump) {
            if (!w.empty()) words.push_back(lowered(w));
            w.clear();
            if (!name_char(c) || c == '_') continue;
        }
        w.push_back(c);
    }
    auto split = [](const std::string& x) -> std::vector<std::string> {
        for (std::string_view lon : {"lon", "lng", "long"}) {
            if (x == "lat" + std::string(lon)) return {"lat", "lon"};
            if (x == std::string(lon) + "lat") return {"lon", "lat"};
        }
        if (is_key_of(x, KeyClass::Longitude)) return {"lon"};
        if (is_key_of(x, KeyClass::Latitude)) return {"lat"};
        return {x};
    };
    std::vector<std::string> out;
    for (const std::string& x : words) {
        for (std::string& part : split(x)) out.push_back(std::move(part));
    }
    return out;
}

// The order a name spells for its arguments: "latLng", "fromLonLat",
// "LngLat". A pair after "to" is what the call gives ("utm_to_latlon"),
// not what it takes. Unknown when no pair is spelled or two disagree.
Order order_of_name(std::string_view name) {
    const std::vector<std::string> w = name_words(name);
    Order found = Order::Unknown;
    for (std::size_t k = 0; k + 1 < w.size(); ++k) {
        const bool lat_lon = w[k] == "lat" && w[k + 1] == "lon";
        const bool lon_lat = w[k] == "lon" && w[k + 1] == "lat";
        if (!lat_lon && !lon_lat) continue;
        if (k > 0 && w[k - 1] == "to") continue;
        const Order o = lat_lon ? Order::LatFirst : Order::LonFirst;
        if (found != Order::Unknown && found != o) return Order::Unknown;
        found = o;
    }
    return found;
}

// The order of a pyproj transformer from its arguments: `always_xy=True`
// makes it longitude first; otherwise a geographic source keeps its own
// order, latitude first for the EPSG codes of latitude and longitude, and
// a projected source of Web Mercator or UTM on WGS84 its easting first.
Order transformer_order(std::string_view s, std::size_t open, std::size_t close) {
    const std::vector<std::string_view> args = arguments(s, open, close);
    if (args.empty()) return Order::Unknown;
    bool always_xy = false;
    std::string source;
    for (std::string_view a : args) {
        const std::string flat = lowered(a);
        std::string compact;
        for (char c : flat) {
            if (!blank(c)) compact.push_back(c);
        }
        if (compact.starts_with("always_xy=")) {
            always_xy = compact == "always_xy=true";
        } else if (compact.starts_with("crs_from=")) {
            source = compact.substr(9);
        } else if (source.empty() && compact.find('=') == std::string::npos) {
            source = compact;
        }
    }
    std::string code;
    for (char c : source) {
        if (c >= '0' && c <= '9') code.push_back(c);
    }
    const bool crs84 = source.find("crs84") != std::string::npos;
    const bool named_wgs84 = source == "'wgs84'" || source == "\"wgs84\"";
    const bool geographic = code == "4326" || code == "4258" || code == "4269" || code == "4979" || named_wgs84;
    const bool projected = code == "3857" || code == "900913" ||
                           (code.size() == 5 && (code.starts_with("326") || code.starts_with("327")));
    if (crs84 || (geographic && always_xy)) return Order::LonFirst;
    if (geographic && code.size() == 4) return Order::LatFirst;
    if (projected) return Order::Planar;
    return Order::Unknown;
}

struct Call {
    std::size_t begin = 0;  // the name's start
    std::size_t open = 0;   // its bracket
    std::size_t close = 0;  // one past the closing bracket
    std::string_view name;
};

// The dotted name at i glued to a bracket: "Transformer.from_crs(".
std::optional<Call> call_at(std::string_view s, std::size_t i) {
    if (i >= s.size() || !name_start(s[i]) || (i > 0 && (name_char(s[i - 1]) || s[i - 1] == '.'))) return std::nullopt;
    std::size_t k = i;
    while (k < s.size() && (name_char(s[k]) || (s[k] == '.' && k + 1 < s.size() && name_start(s[k + 1])))) ++k;
    if (k >= s.size() || s[k] != '(') return std::nullopt;
    const std::size_t close = closing_bracket(s, k);
    if (close == npos) return std::nullopt;
    return Call{i, k, close, s.substr(i, k - i)};
}

std::string_view last_piece(std::string_view name) {
    const std::size_t dot = name.rfind('.');
    return dot == npos ? name : name.substr(dot + 1);
}

std::string_view first_piece(std::string_view name) {
    const std::size_t dot = name.find('.');
    return dot == npos ? name : name.substr(0, dot);
}

// What the question says of its libraries, and the transformers and
// projections it makes.
struct Libraries {
    bool geopy = false;    // geopy's Point takes the latitude first
    bool shapely = false;  // shapely's (and geopandas') Point the x first
    Order transformers = Order::Unknown;
    bool conflicting = false;  // two transformers of different orders
    std::vector<std::string> transformer_names;
    std::vector<std::string> proj_names;
};

// The name assigned before i ("t = Transformer..."), or empty.
std::string assigned_name(std::string_view s, std::size_t i) {
    std::size_t k = i;
    while (k > 0 && blank(s[k - 1])) --k;
    if (k == 0 || s[k - 1] != '=' || (k > 1 && (s[k - 2] == '=' || s[k - 2] == '!'))) return {};
    --k;
    while (k > 0 && blank(s[k - 1])) --k;
    const std::size_t end = k;
    while (k > 0 && name_char(s[k - 1])) --k;
    if (k == end || !name_start(s[k])) return {};
    return std::string(s.substr(k, end - k));
}

Libraries libraries_of(std::string_view s) {
    Libraries l;
    const std::string lower = lowered(s);
    l.geopy = lower.find("geopy") != npos;
    l.shapely = lower.find("shapely") != npos || lower.find("geopandas") != npos;
    bool any = false;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const std::optional<Call> c = call_at(s, i);
        if (!c) continue;
        const std::string_view piece = last_piece(c->name);
        if (piece == "from_crs" || piece == "from_proj") {
            const Order o = transformer_order(s, c->open, c->close);
            if (any && o != l.transformers) l.conflicting = true;
            l.transformers = o;
            any = true;
            if (std::string n = assigned_name(s, c->begin); !n.empty()) l.transformer_names.push_back(n);
        } else if (piece == "Proj") {
            if (std::string n = assigned_name(s, c->begin); !n.empty()) l.proj_names.push_back(n);
        }
    }
    if (l.conflicting) l.transformers = Order::Unknown;
    return l;
}

bool listed(const std::vector<std::string>& names, std::string_view n) {
    for (const std::string& x : names) {
        if (x == n) return true;
    }
    return false;
}

// The order of the call's arguments as its library has it.
Order call_order(const Libraries& l, const Call& c, const std::vector<std::string_view>& args) {
    const std::string_view piece = last_piece(c.name);
    if (piece == "transform" && c.name.find('.') != npos) {
        return listed(l.transformer_names, first_piece(c.name)) ? l.transformers : Order::Unknown;
    }
    if (listed(l.proj_names, c.name)) return Order::LonFirst;  // a projection called: longitude, latitude
    if (piece == "Point") {
        if (l.geopy != l.shapely) return l.shapely ? Order::LonFirst : Order::LatFirst;
        // no library said: shapely's x first and geopy's latitude first
        // agree only where the first number can be no latitude
        const std::optional<std::pair<std::string, std::string>> pair = coordinate_pair(args);
        const bool first_no_latitude = pair && std::fabs(number_of(pair->first)) > 90.0;
        return first_no_latitude && !l.geopy ? Order::LonFirst : Order::Unknown;
    }
    if (piece == "ST_MakePoint" || piece == "ST_Point") return Order::LonFirst;
    // turf: a point is GeoJSON's position, longitude first
    if (piece == "point" && args.size() == 1 && !args[0].empty() && args[0].front() == '[') return Order::LonFirst;
    return order_of_name(c.name);
}

// The call's two numbers as the reader reads them, in `order`.
std::optional<std::string> written(Order order, const std::pair<std::string, std::string>& pair) {
    switch (order) {
    case Order::LatFirst: return hemisphere_point(pair.first, pair.second);
    case Order::LonFirst: return hemisphere_point(pair.second, pair.first);
    case Order::Planar: return "x = " + pair.first + ", y = " + pair.second;
    case Order::Unknown: return std::nullopt;
    }
    return std::nullopt;
}

// "p = ", "x, y = " ending `out`: the names a call's value is given to,
// which name nothing of the question: left out with the call read.
void drop_assignment(std::string& out) {
    std::size_t k = out.size();
    while (k > 0 && blank(out[k - 1])) --k;
    if (k == 0 || out[k - 1] != '=') return;
    --k;
    if (k > 0 && (out[k - 1] == '=' || out[k - 1] == '!' || out[k - 1] == '<' || out[k - 1] == '>')) return;
    for (;;) {
        while (k > 0 && blank(out[k - 1])) --k;
        const std::size_t end = k;
        while (k > 0 && name_char(out[k - 1])) --k;
        if (k == end || !name_start(out[k])) return;
        std::size_t j = k;
        while (j > 0 && blank(out[j - 1])) --j;
        if (j > 0 && out[j - 1] == ',') {
            k = j - 1;
            continue;
        }
        if (j > 0 && out[j - 1] != '\n' && out[j - 1] != ';' && out[j - 1] != '.' && out[j - 1] != '?' &&
            out[j - 1] != ':') {
            return;
        }
        out.resize(k);
        return;
    }
}

}  // namespace

std::optional<std::string> written_latitude_longitude(std::string lat, std::string lon) {
    return hemisphere_point(std::move(lat), std::move(lon));
}

void drop_assigned_names(std::string& out) { drop_assignment(out); }

std::string read_library_calls(std::string_view q) {
    if (q.find('(') == npos) return std::string(q);
    const Libraries libraries = libraries_of(q);
    std::string out;
    out.reserve(q.size());
    std::size_t i = 0;
    while (i < q.size()) {
        // "Transformer.from_crs(...).transform(2.35, 48.85)": the method of the transformer just made
        if (q[i] == '.' && i > 0 && q[i - 1] == ')' && q.substr(i + 1, 10) == "transform(") {
            const std::size_t open = i + 10;
            const std::size_t close = closing_bracket(q, open);
            const std::vector<std::string_view> args = close == npos ? std::vector<std::string_view>{} : arguments(q, open, close);
            const std::optional<std::pair<std::string, std::string>> pair = coordinate_pair(args);
            const std::optional<std::string> point = pair ? written(libraries.transformers, *pair) : std::nullopt;
            if (point) {
                drop_assignment(out);
                out += " " + *point;
                i = close;
                continue;
            }
        }
        const std::optional<Call> c = call_at(q, i);
        if (!c) {
            out.push_back(q[i]);
            ++i;
            continue;
        }
        std::size_t open = c->open, close = c->close;
        Order order = Order::Unknown;
        // "Proj('EPSG:3857')(2.35, 48.85)": a projection called at once
        if (last_piece(c->name) == "Proj" && close < q.size() && q[close] == '(') {
            open = close;
            close = closing_bracket(q, open);
            order = close == npos ? Order::Unknown : Order::LonFirst;
        }
        const std::vector<std::string_view> args = close == npos ? std::vector<std::string_view>{} : arguments(q, open, close);
        if (order == Order::Unknown && open == c->open) order = call_order(libraries, *c, args);
        const std::optional<std::pair<std::string, std::string>> pair = coordinate_pair(args);
        const std::optional<std::string> point = pair ? written(order, *pair) : std::nullopt;
        if (!point) {
            // a transformer or a projection made for the calls after it
            const std::string_view piece = last_piece(c->name);
            if (piece == "from_crs" || piece == "from_proj" || piece == "Proj") drop_assignment(out);
            out += c->name;
            i = c->open;
            continue;
        }
        drop_assignment(out);
        out += *point;
        i = close;
    }
    return out;
}

namespace {

bool ascii_name_char(const NotationText& t, std::size_t k) {
    const char32_t c = t[k];
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// A signed plain number at k: its value and end.
std::optional<std::pair<double, std::size_t>> signed_number(const NotationText& t, std::size_t k) {
    double sign = 1.0;
    if (t[k] == '-' || t[k] == '+') {
        sign = t[k] == '-' ? -1.0 : 1.0;
        ++k;
    }
    std::optional<DigitsRead> d = read_digits(t, k);
    if (!d) return std::nullopt;
    return std::pair{sign * d->value, d->end};
}

}  // namespace

// Whether i stands inside a span the question marks as code: between
// backticks on its line, or after an assignment ("pos = P(...)").
bool written_as_code(const NotationText& t, std::size_t i) {
    std::size_t ticks = 0;
    for (std::size_t j = i; j > 0 && t[j - 1] != '\n'; --j) ticks += t[j - 1] == '`' ? 1 : 0;
    if (ticks % 2 == 1) return true;
    std::size_t j = i;
    while (j > 0 && (t[j - 1] == ' ' || t[j - 1] == '\t')) --j;
    if (j < 2 || t[j - 1] != '=' || t[j - 2] == '=' || t[j - 2] == '!' || t[j - 2] == '<' || t[j - 2] == '>') return false;
    --j;
    while (j > 0 && (t[j - 1] == ' ' || t[j - 1] == '\t')) --j;
    return j > 0 && ascii_name_char(t, j - 1);
}

std::optional<TypedThing> read_unordered_call(const NotationText& t, std::size_t i) {
    if (!ascii_name_char(t, i) || (t[i] >= '0' && t[i] <= '9')) return std::nullopt;
    // a method of what a call made, "from_crs(...).transform(", is a call of its own
    const bool chained = i > 1 && t[i - 1] == '.' && t[i - 2] == ')';
    if (i > 0 && (ascii_name_char(t, i - 1) || (t[i - 1] == '.' && !chained))) return std::nullopt;
    std::size_t k = i;
    bool dotted = false, underscore = false, hump = false;
    while (ascii_name_char(t, k) || (t[k] == '.' && ascii_name_char(t, k + 1))) {
        dotted = dotted || t[k] == '.';
        underscore = underscore || t[k] == '_';
        hump = hump || (k > i && t[k] >= 'A' && t[k] <= 'Z' && t[k - 1] >= 'a' && t[k - 1] <= 'z');
        ++k;
    }
    // a name in code, "pos = P(...)", "`Coord(...)`", is a call whatever its
    // case: a label of a point is a word of the prose
    const bool code = written_as_code(t, i);
    if (t[k] != '(' || (k - i < 2 && !code)) return std::nullopt;
    // code: a name in small letters, or joined by a dot, an underscore or a
    // capital within; a name of a library whose order is its own
    std::string name;
    for (std::size_t j = i; j < k; ++j) name.push_back(static_cast<char>(t[j]));
    const bool small = t[i] >= 'a' && t[i] <= 'z';
    const bool library = last_piece(name) == "Point";
    if (!small && !dotted && !underscore && !hump && !library && !chained && !code) return std::nullopt;
    std::vector<double> values;
    std::size_t p = skip_blanks(t, k + 1);
    const bool listed_pair = t[p] == '[';
    if (listed_pair) p = skip_blanks(t, p + 1);
    for (;;) {
        const std::optional<std::pair<double, std::size_t>> n = signed_number(t, p);
        if (!n || values.size() >= 3) return std::nullopt;
        values.push_back(n->first);
        p = skip_blanks(t, n->second);
        if (t[p] != ',') break;
        p = skip_blanks(t, p + 1);
    }
    if (listed_pair) {
        if (t[p] != ']') return std::nullopt;
        p = skip_blanks(t, p + 1);
    }
    if (t[p] != ')' || values.size() < 2) return std::nullopt;
    const double a = std::fabs(values[0]), b = std::fabs(values[1]);
    if (a > 180.0 || b > 180.0 || (a > 90.0 && b > 90.0)) return std::nullopt;
    return refused_thing(t, i, p + 1,
                         "is a call that gives its coordinates in its own library's order, which this reader does "
                         "not know: say which number is the latitude and which the longitude (or name the "
                         "library: shapely and GeoJSON write the longitude first, Leaflet's latLng the latitude)");
}

}  // namespace qv
