#include "qv-engine/src/ask/notation/code_comments.hpp"

#include <cstddef>
#include <optional>
#include <vector>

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

}  // namespace

std::string read_code_comments(std::string_view q) {
    std::string out;
    out.reserve(q.size());
    std::size_t line_start = 0;
    for (std::size_t i = 0; i < q.size();) {
        const char c = q[i];
        if (c == '\n') line_start = i + 1;
        const bool after_blank = i == line_start || blank(q[i - 1]);
        const bool slashes = c == '/' && i + 1 < q.size() && q[i + 1] == '/' && after_blank &&
                             (i + 2 == q.size() || blank(q[i + 2]));
        if ((slashes || (c == '#' && after_blank)) && outside_quotes(q, line_start, i)) {
            const std::size_t after = i + (slashes ? 2 : 1);
            out += '#';
            std::optional<CommentNames> names = comment_names(q, after);
            std::optional<std::string> said;
            if (names && row_width_before(q, i) == names->names.size()) said = edge_columns(names->names);
            if (said) {
                out += " " + *said;
                i = names->end;
            } else {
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
