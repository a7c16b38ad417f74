// One stated value written in every notation people use for its kind: a
// latitude or longitude with signs, letters, degrees, minutes and seconds; an
// angle in degrees, grads, mils and radians; a length or height in each unit
// and its words, above and below; a scale with suffixes and separators; a
// number with separators; lists, matrices and pasted tables in their
// layouts; a UTM zone with its hemisphere or band. Each rewrite states the
// same value, except the contradictory ones (a sign with a hemisphere
// letter, a magnetic bearing), which must be refused.
#pragma once

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "qv-engine/src/text/json.hpp"

namespace geo_test {

struct Rewrite {
    std::string notation;  // what the rewrite tries, for the failure message
    std::string text;
    bool must_refuse = false;  // the text does not settle the value
};

// The shortest fixed-point text of x that reads back within 1e-12 of it
// (relative; never an exponent).
inline std::string fixed(double x) {
    char buf[400];
    for (int decimals = 0; decimals <= 24; ++decimals) {
        std::snprintf(buf, sizeof buf, "%.*f", decimals, x);
        if (std::fabs(std::strtod(buf, nullptr) - x) <= 1e-12 * std::fabs(x)) break;
    }
    std::string s = buf;
    if (s == "-0") s = "0";
    return s;
}

// The integer part of a number grouped by thousands with `sep`.
inline std::string grouped(double x, const std::string& sep) {
    std::string s = fixed(x);
    const bool negative = !s.empty() && s[0] == '-';
    if (negative) s.erase(0, 1);
    const std::size_t point = std::min(s.find('.'), s.size());
    std::string whole = s.substr(0, point);
    for (std::size_t i = whole.size(); i > 3; i -= 3) whole.insert(i - 3, sep);
    return (negative ? "-" : "") + whole + s.substr(point);
}

// Degrees, minutes and seconds of |x|; seconds to six decimals at most.
struct Dms {
    long degrees;
    long minutes;
    double seconds;
};

inline Dms dms_of(double x) {
    const double a = std::fabs(x);
    long d = static_cast<long>(std::floor(a));
    const double rest = (a - static_cast<double>(d)) * 60.0;
    long m = static_cast<long>(std::floor(rest + 1e-9));
    double s = std::round((rest - static_cast<double>(m)) * 60.0 * 1e6) / 1e6;
    if (s < 0) s = 0;
    if (s >= 60.0) {
        s -= 60.0;
        ++m;
    }
    if (m >= 60) {
        m -= 60;
        ++d;
    }
    return {d, m, s};
}

inline std::string decimal_minutes(double x) {
    const double a = std::fabs(x);
    const double d = std::floor(a);
    return fixed(d) + "°" + fixed(std::round((a - d) * 60.0 * 1e8) / 1e8) + "'";
}

// A latitude ("NS") or longitude ("EW").
inline std::vector<Rewrite> coordinate_rewrites(double v, const char* letters) {
    const std::string letter(1, v < 0 ? letters[1] : letters[0]);
    const std::string word = letters[0] == 'N' ? (v < 0 ? "south" : "north") : (v < 0 ? "west" : "east");
    const std::string a = fixed(std::fabs(v));
    const Dms p = dms_of(v);
    const std::string d = std::to_string(p.degrees), m = std::to_string(p.minutes), s = fixed(p.seconds);
    std::vector<Rewrite> out = {
        {"decimal with degree sign", fixed(v) + "°"},
        {"letter after", a + " " + letter},
        {"degree sign and letter", a + "°" + letter},
        {"letter first", letter + a},
        {"letter first, degree sign", letter + " " + a + "°"},
        {"hemisphere word", a + " degrees " + word},
        {"DMS with marks", d + "°" + m + "'" + s + "\"" + letter},
        {"DMS with primes", d + "°" + m + "′" + s + "″" + letter},
        {"DMS spaced", d + "° " + m + "' " + s + "\" " + letter},
        {"DMS as letters", d + "d" + m + "m" + s + "s" + letter},
        {"DMS bare numbers", d + " " + m + " " + s + " " + letter},
        {"decimal minutes", decimal_minutes(v) + letter},
        {"letter before decimal minutes", letter + decimal_minutes(v)},
    };
    if (v != 0) {
        // A sign and a letter together say the sign twice, or contradict it.
        out.push_back({"minus sign and its own letter", "-" + a + "°" + letter, true});
        const std::string other(1, v < 0 ? letters[0] : letters[1]);
        out.push_back({"minus sign and the other letter", "-" + a + " " + other, true});
    }
    return out;
}

inline std::vector<Rewrite> angle_rewrites(double a) {
    const Dms p = dms_of(a);
    std::vector<Rewrite> out = {
        {"degree sign", fixed(a) + "°"},
        {"degrees word", fixed(a) + " degrees"},
        {"deg", fixed(a) + " deg"},
        {"DMS", std::to_string(p.degrees) + "°" + std::to_string(p.minutes) + "'" + fixed(p.seconds) + "\""},
        {"decimal minutes", decimal_minutes(a)},
        {"grads", fixed(a * 400.0 / 360.0) + " grads"},
        {"gons", fixed(a * 400.0 / 360.0) + " gon"},
        {"mils", fixed(a * 6400.0 / 360.0) + " mils"},
        {"radians", fixed(std::round(a * M_PI / 180.0 * 1e12) / 1e12) + " rad"},
        {"true", fixed(a) + "° true"},
        {"magnetic", fixed(a) + "° magnetic", true},
        {"M suffix", fixed(a) + "°M", true},
    };
    if (a >= 0 && a < 100 && a == std::floor(a)) out.push_back({"leading zeros", (a < 10 ? "00" : "0") + fixed(a)});
    return out;
}

struct LengthUnit {
    const char* text;
    double metres;
};

inline std::vector<Rewrite> length_rewrites(double x) {
    static const LengthUnit units[] = {
        {"km", 1000},          {"kilometres", 1000},    {"kilometers", 1000}, {"m", 1},
        {"metres", 1},         {"meters", 1},           {"cm", 0.01},         {"mm", 0.001},
        {"ft", 0.3048},        {"feet", 0.3048},        {"mi", 1609.344},     {"miles", 1609.344},
        {"nmi", 1852},         {"nautical miles", 1852}, {"in", 0.0254},      {"inches", 0.0254},
    };
    std::vector<Rewrite> out;
    for (const LengthUnit& u : units) {
        // Twelve significant digits keep an inexact conversion within 1e-11.
        const double v = x / u.metres;
        const double scale = std::pow(10.0, 11 - std::floor(std::log10(std::max(std::fabs(v), 1e-300))));
        out.push_back({std::string("in ") + u.text, fixed(v == 0 ? 0 : std::round(v * scale) / scale) + " " + u.text});
    }
    out.push_back({"no space before km", fixed(x / 1000) + "km"});
    if (std::fabs(x) >= 1000) {
        out.push_back({"thousands comma", grouped(x, ",") + " m"});
        out.push_back({"thousands space", grouped(x, " ") + " m"});
        out.push_back({"thousands thin space", grouped(x, "\u202f") + " m"});
    }
    return out;
}

inline std::vector<Rewrite> height_rewrites(double h) {
    const std::string a = fixed(std::fabs(h));
    const std::string ft = fixed(std::round(std::fabs(h) / 0.3048 * 1e8) / 1e8);
    std::vector<Rewrite> out = {
        {"metres word", fixed(h) + " metres"},
        {"feet", fixed(std::round(h / 0.3048 * 1e8) / 1e8) + " ft"},
        {"kilometres", fixed(h / 1000) + " km"},
    };
    if (h > 0) {
        out.push_back({"plus sign", "+" + a + " m"});
        out.push_back({"above the ellipsoid", a + " m above the ellipsoid"});
        out.push_back({"feet above the ellipsoid", ft + " ft above the ellipsoid"});
    } else if (h < 0) {
        out.push_back({"below the ellipsoid", a + " m below the ellipsoid"});
        out.push_back({"under the ellipsoid", a + " m under the ellipsoid"});
        out.push_back({"feet below the ellipsoid", ft + " ft below the ellipsoid"});
        out.push_back({"depth", "a depth of " + a + " m"});
    }
    return out;
}

inline std::vector<Rewrite> scale_rewrites(double s) {
    const std::string n = fixed(s);
    std::vector<Rewrite> out = {
        {"spaced colon", "1 : " + n},
        {"slash", "1/" + n},
        {"thousands space", "1:" + grouped(s, " ")},
        {"thousands comma", "1:" + grouped(s, ",")},
        {"thousands thin space", "1:" + grouped(s, "\u202f")},
    };
    if (std::fmod(s, 1000) == 0) {
        out.push_back({"k suffix", "1:" + fixed(s / 1000) + "k"});
        out.push_back({"K suffix", "1:" + fixed(s / 1000) + "K"});
    }
    if (s >= 100000) out.push_back({"M suffix", "1:" + fixed(s / 1e6) + "M"});
    if (s >= 1e6 && std::fmod(s, 1e6) == 0) out.push_back({"million word", "1:" + fixed(s / 1e6) + " million"});
    return out;
}

inline std::vector<Rewrite> number_rewrites(double x) {
    std::vector<Rewrite> out;
    if (std::fabs(x) >= 1000) {
        out.push_back({"thousands comma", grouped(x, ",")});
        out.push_back({"thousands space", grouped(x, " ")});
    }
    if (x != std::floor(x)) out.push_back({"trailing zero", fixed(x) + "0"});
    if (x > 0) out.push_back({"plus sign", "+" + fixed(x)});
    return out;
}

inline std::string joined_numbers(const qv::JsonValue& list, const std::string& sep) {
    std::string out;
    for (const qv::JsonValue& v : list.items) out += (out.empty() ? "" : sep) + qv::json_write(v);
    return out;
}

inline std::vector<Rewrite> list_rewrites(const qv::JsonValue& list) {
    std::vector<Rewrite> out = {
        {"semicolons", "[" + joined_numbers(list, "; ") + "]"},
        {"parentheses", "(" + joined_numbers(list, ", ") + ")"},
        {"blanks", "[" + joined_numbers(list, " ") + "]"},
        {"no brackets", joined_numbers(list, ", ")},
    };
    // counts written in thousands, the word said once after the run
    const bool counts = std::all_of(list.items.begin(), list.items.end(), [](const qv::JsonValue& v) {
        const double x = qv::json_number_f64(v).value_or(0);
        return x == std::floor(x) && std::fabs(x) >= 10;
    });
    if (counts && list.items.size() >= 2) {
        std::string thousands;
        for (const qv::JsonValue& v : list.items) {
            thousands += (thousands.empty() ? "" : ", ") + fixed(qv::json_number_f64(v).value_or(0) / 1000);
        }
        out.push_back({"a count word after a run", thousands + " thousand"});
    }
    return out;
}

// A network's limit written with a unit, the unit of the lengths said
// beside it: read in the lengths' unit, it is the base value.
inline std::vector<Rewrite> limit_rewrites(double x) {
    std::vector<Rewrite> out = number_rewrites(x);
    out.push_back({"a unit on a limit", fixed(x * 1000) + " m (lengths in km)"});
    out.push_back({"a unit on a limit, in hours over minutes", fixed(x / 60) + " hours (travel times in minutes)"});
    return out;
}

inline std::vector<Rewrite> matrix_rewrites(const qv::JsonValue& m) {
    std::string semis, slashes, lines = "\n";
    for (const qv::JsonValue& row : m.items) {
        semis += (semis.empty() ? "" : "; ") + joined_numbers(row, ", ");
        slashes += (slashes.empty() ? "" : " / ") + joined_numbers(row, " ");
        lines += joined_numbers(row, " ") + "\n";
    }
    return {
        {"rows by semicolons", "[" + semis + "]"},
        {"rows by slashes", slashes},
        {"rows on lines", lines},
    };
}

// Edges [[a, b, w], ...] (w may be absent).
inline std::string edges_text(const qv::JsonValue& edges, const std::string& dash, const std::string& weight_open,
                              const std::string& weight_close, const std::string& sep) {
    std::string out;
    for (const qv::JsonValue& e : edges.items) {
        out += out.empty() ? "" : sep;
        out += fixed(*qv::json_number_f64(e.items[0])) + dash + fixed(*qv::json_number_f64(e.items[1]));
        if (e.items.size() > 2) out += weight_open + fixed(*qv::json_number_f64(e.items[2])) + weight_close;
    }
    return out;
}

inline std::vector<Rewrite> edges_rewrites(const qv::JsonValue& edges) {
    return {
        {"edges on lines", "\n" + edges_text(edges, "-", " ", "", "\n") + "\n"},
        {"en dashes", edges_text(edges, "\u2013", " ", "", "; ")},
        {"weights in parentheses", edges_text(edges, "-", " (", ")", "; ")},
        {"edges by commas", edges_text(edges, "-", " ", "", ", ")},
    };
}

// A word such as a geohash: quoted, or in capitals.
inline std::vector<Rewrite> word_rewrites(const std::string& word) {
    std::string upper = word;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return {{"double quotes", "\"" + word + "\""}, {"single quotes", "'" + word + "'"}, {"capitals", upper}};
}

// A pasted table: {"columns": [...], "rows": [[...]], "lengths": [column
// indices that hold coordinates in metres]}.
inline std::string table_text(const qv::JsonValue& t, const std::string& sep, const std::vector<std::string>& header,
                              const std::vector<double>& divisors) {
    std::string out;
    for (std::size_t i = 0; i < header.size(); ++i) out += (i ? sep : "") + header[i];
    out += "\n";
    for (const qv::JsonValue& row : qv::json_get(t, "rows")->items) {
        for (std::size_t i = 0; i < row.items.size(); ++i) {
            const qv::JsonValue& cell = row.items[i];
            out += i ? sep : "";
            out += cell.kind == qv::JsonKind::String ? cell.text : fixed(*qv::json_number_f64(cell) / divisors[i]);
        }
        out += "\n";
    }
    return out;
}

inline std::vector<Rewrite> table_rewrites(const qv::JsonValue& t) {
    std::vector<std::string> header;
    for (const qv::JsonValue& c : qv::json_get(t, "columns")->items) header.push_back(c.text);
    const std::vector<double> ones(header.size(), 1.0);
    std::vector<bool> is_length(header.size(), false);
    for (const qv::JsonValue& i : qv::json_get(t, "lengths")->items) is_length[*qv::json_number_i64(i)] = true;
    std::vector<std::string> in_m = header, mixed = header;
    std::vector<double> mixed_divisors = ones;
    bool first = true;
    for (std::size_t i = 0; i < header.size(); ++i) {
        if (!is_length[i]) continue;
        in_m[i] += " (m)";
        // The first coordinate in metres, the others in kilometres.
        mixed[i] += first ? " (m)" : " (km)";
        mixed_divisors[i] = first ? 1.0 : 1000.0;
        first = false;
    }
    // Sums and means of the numeric columns, as a spreadsheet adds them
    // under a table whose first column names the rows.
    const bool named_rows = header[0] == "id";
    std::string total = "Total", mean = "mean";
    const qv::JsonValue& rows = *qv::json_get(t, "rows");
    for (std::size_t i = 1; named_rows && i < header.size(); ++i) {
        double sum = 0;
        for (const qv::JsonValue& row : rows.items) sum += *qv::json_number_f64(row.items[i]);
        total += ";" + fixed(sum);
        mean += ";" + fixed(std::round(sum / static_cast<double>(rows.items.size()) * 100) / 100);
    }
    const std::string semis = table_text(t, ";", header, ones);
    const std::size_t header_end = semis.find('\n') + 1;
    std::vector<Rewrite> out = {
        {"semicolons", semis},
        {"tabs", table_text(t, "\t", header, ones)},
        {"header units in metres", table_text(t, ";", in_m, ones)},
        {"header units in metres and kilometres", table_text(t, ";", mixed, mixed_divisors)},
        {"rule under the header", semis.substr(0, header_end) + "=====\n" + semis.substr(header_end)},
        {"empty line under the header", semis.substr(0, header_end) + "\n" + semis.substr(header_end)},
    };
    if (named_rows) {
        out.push_back({"total row", semis + total + "\n"});
        out.push_back({"mean row", semis + mean + "\n"});
    }
    return out;
}

// {"zone": 56, "south": true, "band": "H"}: the band letter is the one the
// point's latitude lies in. "56S" and "33N" are band letters as well as
// hemispheres: read either way they must agree with the northing, or be
// refused.
inline std::vector<Rewrite> utm_rewrites(const qv::JsonValue& u) {
    const std::string zone = std::to_string(*qv::json_number_i64(*qv::json_get(u, "zone")));
    const bool south = qv::json_get(u, "south")->boolean;
    const std::string band(qv::json_get_string(u, "band"));
    return {
        {"band letter", zone + band},
        {"zone and band letter", "zone " + zone + band},
        {"hemisphere letter", zone + (south ? "S" : "N")},
        {"hemisphere letter spaced", "zone " + zone + " " + (south ? "S" : "N")},
        {"hemisphere words", "zone " + zone + ", " + (south ? "southern" : "northern") + " hemisphere"},
    };
}

// A point [lat, lon]: both coordinates in the same notation.
inline std::vector<Rewrite> point_rewrites(const qv::JsonValue& p) {
    const double lat = *qv::json_number_f64(p.items[0]), lon = *qv::json_number_f64(p.items[1]);
    std::vector<Rewrite> a = coordinate_rewrites(lat, "NS"), b = coordinate_rewrites(lon, "EW");
    std::vector<Rewrite> out;
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
        const bool letters = a[i].text.find_first_of("NS") != std::string::npos;
        out.push_back({a[i].notation, a[i].text + (letters ? " " : ", ") + b[i].text, a[i].must_refuse || b[i].must_refuse});
        // Letters name the axes: the longitude may come first.
        if (letters && !a[i].must_refuse) out.push_back({a[i].notation + ", longitude first", b[i].text + " " + a[i].text});
    }
    // Signed degrees, minutes and seconds in brackets, latitude first, as test vectors write them.
    auto signed_dms = [](double v) {
        const Dms d = dms_of(v);
        return (v < 0 ? "-" : "") + std::to_string(d.degrees) + "°" + std::to_string(d.minutes) + "'" + fixed(d.seconds) + "\"";
    };
    out.push_back({"signed DMS in brackets", "(" + signed_dms(lat) + ", " + signed_dms(lon) + ")"});
    return out;
}

// Every rewrite of one slot of a template.
inline std::vector<Rewrite> rewrites_of(const qv::JsonValue& slot) {
    const std::string_view kind = qv::json_get_string(slot, "kind");
    const qv::JsonValue& value = *qv::json_get(slot, "value");
    const double x = qv::json_number_f64(value).value_or(0);
    if (kind == "lat") return coordinate_rewrites(x, "NS");
    if (kind == "lon") return coordinate_rewrites(x, "EW");
    if (kind == "angle") return angle_rewrites(x);
    if (kind == "length") return length_rewrites(x);
    if (kind == "height") return height_rewrites(x);
    if (kind == "scale") return scale_rewrites(x);
    if (kind == "number") {
        const std::string_view input = qv::json_get_string(slot, "input");
        if (input == "cutoff" || input == "coverage" || input == "threshold") return limit_rewrites(x);
        return number_rewrites(x);
    }
    if (kind == "list") return list_rewrites(value);
    if (kind == "matrix") return matrix_rewrites(value);
    if (kind == "table") return table_rewrites(value);
    if (kind == "utm") return utm_rewrites(value);
    if (kind == "edges") return edges_rewrites(value);
    if (kind == "word") return word_rewrites(value.text);
    if (kind == "point") return point_rewrites(value);
    return {};
}

// The text a slot is written as in the base question: "text", or for a
// table its comma-separated form.
inline std::string base_text(const qv::JsonValue& slot) {
    if (qv::json_get_string(slot, "kind") == "table") {
        const qv::JsonValue& t = *qv::json_get(slot, "value");
        std::vector<std::string> header;
        for (const qv::JsonValue& c : qv::json_get(t, "columns")->items) header.push_back(c.text);
        return table_text(t, ",", header, std::vector<double>(header.size(), 1.0));
    }
    return std::string(qv::json_get_string(slot, "text"));
}

// The template's question with slot i written as `text` and the others as
// in the base; "{{" and "}}" stand for braces.
inline std::string render(std::string_view q, const std::vector<std::string>& texts) {
    std::string out;
    for (std::size_t i = 0; i < q.size(); ++i) {
        if ((q[i] == '{' || q[i] == '}') && i + 1 < q.size() && q[i + 1] == q[i]) {
            out += q[i++];
            continue;
        }
        if (q[i] == '{') {
            const std::size_t close = q.find('}', i);
            const std::size_t n = std::strtoul(std::string(q.substr(i + 1, close - i - 1)).c_str(), nullptr, 10);
            out += n < texts.size() ? texts[n] : "";
            i = close;
            continue;
        }
        out += q[i];
    }
    return out;
}

}  // namespace geo_test
