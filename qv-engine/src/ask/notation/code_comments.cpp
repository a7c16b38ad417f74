#include "qv-engine/src/ask/notation/code_comments.hpp"

#include <cstddef>
#include <optional>
#include <vector>

#include "qv-engine/src/ask/notation/library_calls.hpp"
#include "qv-engine/src/ask/notation/paste_keys.hpp"
#include "qv-engine/src/ask/notation/pasted_edges.hpp"

namespace qv {

namespace {

constexpr std::size_t npos = std::string_view::npos;

bool blank(char c) { return c == ' ' || c == '\t'; }
bool name_char(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

std::string lowered(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    return out;
}

// Whether the quotes of the line before k are all closed: a "//" or "#"
// inside a string ("'http://...'") is no comment's mark.
bool outside_quotes(std::string_view s, std::size_t line_start, std::size_t k) {
    char open = 0;
    for (std::size_t j = line_start; j < k; ++j) {
        if (open == 0 && (s[j] == '"' || s[j] == '\'')) open = s[j];
        else if (open != 0 && s[j] == open) open = 0;
    }
    return open == 0;
}

// The width of every row of the list that ends right before `end` (blanks
// skipped): "[[0, 1, 4.2], [1, 2, 3.1]]" or "[(0, 1, 7), ...]" has rows of
// 3; nothing when the rows differ or the text before is no such list.
std::optional<std::size_t> row_width_before(std::string_view s, std::size_t end) {
    std::size_t k = end;
    while (k > 0 && blank(s[k - 1])) --k;
    if (k == 0 || s[k - 1] != ']') return std::nullopt;
    // the outer list's opening bracket
    int depth = 0;
    std::size_t open = npos;
    for (std::size_t j = k; j-- > 0;) {
        if (s[j] == ']' || s[j] == ')') ++depth;
        if (s[j] == '[' || s[j] == '(') {
            if (--depth == 0) {
                open = j;
                break;
            }
        }
    }
    if (open == npos) return std::nullopt;
    std::optional<std::size_t> width;
    std::size_t values = 0;
    depth = 0;
    for (std::size_t j = open; j < k; ++j) {
        const char c = s[j];
        if (c == '[' || c == '(') {
            if (++depth > 2) return std::nullopt;
            if (depth == 2) values = 1;
        } else if (c == ']' || c == ')') {
            if (depth == 2) {
                if (width && *width != values) return std::nullopt;
                width = values;
            }
            --depth;
        } else if (c == ',' && depth == 2) {
            ++values;
        } else if (depth == 2 && !(blank(c) || c == '.' || c == '-' || (c >= '0' && c <= '9'))) {
            return std::nullopt;  // rows of numbers only
        }
    }
    return width;
}

struct CommentNames {
    std::vector<std::string> names;  // lower case
    std::size_t end = 0;             // after the names (and their closing bracket)
};

// "[u, v, km]" or "u, v, km" from k: names of word characters between commas.
std::optional<CommentNames> comment_names(std::string_view s, std::size_t k) {
    while (k < s.size() && blank(s[k])) ++k;
    const bool bracket = k < s.size() && s[k] == '[';
    if (bracket) ++k;
    CommentNames out;
    while (true) {
        while (k < s.size() && blank(s[k])) ++k;
        const std::size_t b = k;
        while (k < s.size() && name_char(s[k])) ++k;
        if (k == b) return std::nullopt;
        out.names.push_back(lowered(s.substr(b, k - b)));
        while (k < s.size() && blank(s[k])) ++k;
        if (k < s.size() && s[k] == ',' && out.names.size() < 3) {
            ++k;
            continue;
        }
        break;
    }
    if (bracket) {
        if (k >= s.size() || s[k] != ']') return std::nullopt;
        ++k;
    }
    out.end = k;
    return out;
}

// What a comment naming an edge's columns says, written as the readers read
// it: the unit of the lengths ("km"), or nothing for a weight's name ("w").
// Nothing read when the names are not two ends in their order and a weight.
std::optional<std::string> edge_columns(const std::vector<std::string>& names) {
    if (names.size() != 3 || !are_edge_ends(names[0], names[1])) return std::nullopt;
    if (std::string unit = network_unit_name(names[2]); !unit.empty()) return names[2];
    if (is_key_of(names[2], KeyClass::EdgeWeight)) return std::string();
    return std::nullopt;
}

// The one pair of plain numbers "(a, b)" or "[a, b]" in the code of a line
// (`code`): where it opens and closes in `code` and its two numbers as
// written; nothing when the line holds no such pair, more than one, or
// other numbers.
struct LinePair {
    std::size_t open = 0, close = 0;  // close: one past the bracket
    std::string first, second;
};

bool number_char(char c) { return (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+'; }

std::optional<LinePair> one_pair_in(std::string_view code) {
    std::optional<LinePair> found;
    for (std::size_t k = 0; k < code.size(); ++k) {
        const char c = code[k];
        if (found && k >= found->open && k < found->close) continue;
        // a digit of a name ("p1") is no number; any other is one the pair does not hold
        if (c >= '0' && c <= '9') {
            if (k > 0 && name_char(code[k - 1])) continue;
            return std::nullopt;
        }
        if (c != '(' && c != '[') continue;
        const char shut = c == '(' ? ')' : ']';
        std::string parts[2];
        std::size_t part = 0, j = k + 1;
        bool plain = true;
        for (; j < code.size() && code[j] != shut && plain; ++j) {
            if (code[j] == ',' && part == 0) {
                part = 1;
            } else if (number_char(code[j])) {
                parts[part].push_back(code[j]);
            } else {
                plain = blank(code[j]);
            }
        }
        if (!plain || j >= code.size() || part != 1 || parts[0].empty() || parts[1].empty()) return std::nullopt;
        if (found) return std::nullopt;
        found = LinePair{k, j + 1, parts[0], parts[1]};
    }
    if (!found) return std::nullopt;
    // the pair stands alone as a value: after nothing, "p =" or "p:", never
    // a call's name ("Point(...)", read by its library's order) or a key
    std::size_t b = found->open;
    while (b > 0 && blank(code[b - 1])) --b;
    if (b > 0 && code[b - 1] != '=' && code[b - 1] != ':') return std::nullopt;
    if (b > 0 && code[b - 1] == ':' && b > 1 && (code[b - 2] == '"' || code[b - 2] == '\'')) return std::nullopt;
    for (std::size_t k = found->close; k < code.size(); ++k) {
        if (!blank(code[k]) && code[k] != ',' && code[k] != ';') return std::nullopt;
    }
    return found;
}

// The unit said after a comment's names: "in metres", "(km)", "[deg]"; the
// end after it, or `k` with an empty unit when none is said.
std::pair<std::string, std::size_t> said_unit(std::string_view s, std::size_t k) {
    std::size_t j = k;
    while (j < s.size() && blank(s[j])) ++j;
    char shut = 0;
    if (j < s.size() && (s[j] == '(' || s[j] == '[')) {
        shut = s[j] == '(' ? ')' : ']';
        ++j;
    } else if (s.substr(j, 3) == "in " || s.substr(j, 3) == "in\t") {
        j += 3;
    } else {
        return {std::string(), k};
    }
    while (j < s.size() && blank(s[j])) ++j;
    const std::size_t b = j;
    while (j < s.size() && (name_char(s[j]) || s[j] == '\xC2' || s[j] == '\xB0')) ++j;
    if (j == b) return {std::string(), k};
    std::string unit(s.substr(b, j - b));
    if (shut) {
        if (j >= s.size() || s[j] != shut) return {std::string(), k};
        ++j;
    }
    return {unit, j};
}

bool degree_word(const std::string& lower) {
    return lower.empty() || lower == "deg" || lower == "degree" || lower == "degrees" || lower == "\xC2\xB0";
}

// The pair of the line written in the notation the readers read, as the
// comment's two axis names say ("# lng, lat", "// x, y in metres"): a
// latitude and longitude with their hemispheres, or "x = a m, y = b m"; a
// latitude and longitude in another unit than degrees each with that unit.
// Nothing when the names are not two axes of one kind.
std::optional<std::string> pair_as_named(const LinePair& pair, const std::vector<std::string>& names,
                                         const std::string& unit) {
    if (names.size() != 2) return std::nullopt;
    const std::optional<KeyClass> a = key_class(names[0]), b = key_class(names[1]);
    if (!a || !b) return std::nullopt;
    using enum KeyClass;
    const bool lat_lon = *a == Latitude && *b == Longitude;
    if ((lat_lon || (*a == Longitude && *b == Latitude)) && !degree_word(lowered(unit))) {
        // "# lat, lon in radians": each axis with the unit said, for the readers to weigh
        const std::string& lat = lat_lon ? pair.first : pair.second;
        const std::string& lon = lat_lon ? pair.second : pair.first;
        return "latitude " + lat + " " + unit + ", longitude " + lon + " " + unit;
    }
    if (lat_lon) return written_latitude_longitude(pair.first, pair.second);
    if (*a == Longitude && *b == Latitude) return written_latitude_longitude(pair.second, pair.first);
    const std::string with_unit = unit.empty() ? std::string() : " " + unit;
    if (*a == PlaneX && *b == PlaneY) return "x = " + pair.first + with_unit + ", y = " + pair.second + with_unit;
    if (*a == PlaneY && *b == PlaneX) return "x = " + pair.second + with_unit + ", y = " + pair.first + with_unit;
    return std::nullopt;
}

}  // namespace

std::string read_code_comments(std::string_view q) {
    std::string out;
    out.reserve(q.size());
    std::size_t line_start = 0, out_line_start = 0;
    for (std::size_t i = 0; i < q.size();) {
        const char c = q[i];
        if (c == '\n') {
            line_start = i + 1;
            out_line_start = out.size() + 1;
        }
        const bool after_blank = i == line_start || blank(q[i - 1]);
        const bool slashes = c == '/' && i + 1 < q.size() && q[i + 1] == '/' && after_blank &&
                             (i + 2 == q.size() || blank(q[i + 2]));
        if ((slashes || (c == '#' && after_blank)) && outside_quotes(q, line_start, i)) {
            const std::size_t after = i + (slashes ? 2 : 1);
            std::optional<CommentNames> names = comment_names(q, after);
            std::optional<std::string> said;
            if (names && row_width_before(q, i) == names->names.size()) said = edge_columns(names->names);
            std::optional<LinePair> pair;
            std::optional<std::string> named;
            std::pair<std::string, std::size_t> unit;
            if (!said && names && names->names.size() == 2) {
                unit = said_unit(q, names->end);
                pair = one_pair_in(std::string_view(out).substr(out_line_start));
                if (pair) named = pair_as_named(*pair, names->names, unit.first);
            }
            const bool unknown_names = pair && !named && (!key_class(names->names[0]) || !key_class(names->names[1]));
            if (unknown_names) {
                // names no table knows ("# zorb, quim") stay the pair's, written
                // beside it for the readers to weigh, never passed over
                out.insert(out_line_start + pair->close, " (" + names->names[0] + ", " + names->names[1] + ")");
                out += '#';
                i = names->end;
                continue;
            }
            if (named) {
                // the pair as its names say; the names and their unit are read
                const std::string rest = out.substr(out_line_start + pair->close);
                out.resize(out_line_start + pair->open);
                drop_assigned_names(out);
                out += (out.size() == out_line_start ? "" : " ") + *named + rest;
                std::size_t k = unit.second;
                while (k < q.size() && (blank(q[k]) || q[k] == ',' || q[k] == ';')) ++k;
                if (k < q.size() && q[k] != '\n') out += "# ";
                i = k;
                continue;
            }
            if (said) {
                // the lengths' unit in brackets right after the rows, as every
                // reader of a network's unit reads it ("[[0, 1, 4.2]] (km)")
                if (!said->empty()) out += "(" + *said + ")";
                i = names->end;
            } else {
                out += '#';
                i = after;
            }
            continue;
        }
        out.push_back(c);
        ++i;
    }
    return out;
}

}  // namespace qv
