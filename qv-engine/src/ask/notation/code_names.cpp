#include "qv-engine/src/ask/notation/code_names.hpp"

#include <cstddef>
#include <optional>

#include "qv-engine/src/ask/notation/paste_keys.hpp"
#include "qv-engine/src/ask/notation/pasted_edges.hpp"

namespace qv {

namespace {

bool blank(char c) { return c == ' ' || c == '\t'; }
bool letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool name_char(char c) { return letter(c) || (c >= '0' && c <= '9') || c == '_'; }
bool digit(char c) { return c >= '0' && c <= '9'; }

std::string lowered(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    return out;
}

struct Assigned {
    std::size_t name_end = 0;    // after the name
    std::size_t value_end = 0;   // after the number assigned
    std::string_view value;
};

// "name = 12.5" from the name's end: the "=" (never "=="), then a number.
std::optional<Assigned> assigned_number(std::string_view q, std::size_t name_end) {
    std::size_t k = name_end;
    while (k < q.size() && blank(q[k])) ++k;
    if (k >= q.size() || q[k] != '=' || (k + 1 < q.size() && q[k + 1] == '=')) return std::nullopt;
    ++k;
    while (k < q.size() && blank(q[k])) ++k;
    const std::size_t begin = k;
    if (k < q.size() && q[k] == '-') ++k;
    if (k >= q.size() || !digit(q[k])) return std::nullopt;
    while (k < q.size() && (digit(q[k]) || q[k] == '.')) ++k;
    if (k < q.size() && name_char(q[k])) return std::nullopt;  // "= 20min" or "= 2e3": left as written
    return Assigned{name_end, k, q.substr(begin, k - begin)};
}

// The name written out: an abbreviation as its word, "<word>_<unit>" as the
// word and the unit; nothing when the table and the units say nothing of it.
struct WrittenName {
    std::string name;
    std::string unit;  // after the value; "°" is written on to it
};

std::optional<WrittenName> written_name(std::string_view name) {
    const std::string lower = lowered(name);
    if (std::string_view word = expanded_key(lower); !word.empty()) return WrittenName{std::string(word), {}};
    const std::size_t cut = lower.rfind('_');
    if (cut == std::string::npos || cut == 0 || cut + 1 == lower.size()) return std::nullopt;
    const std::string head = lower.substr(0, cut);
    const std::string tail = lower.substr(cut + 1);
    for (char c : head) {
        if (!letter(c)) return std::nullopt;
    }
    // "_min" is as often a minimum as minutes, "_h" a height as hours and
    // "_s" a plural as seconds: such names are left as written
    std::string unit;
    if (tail == "deg" || tail == "degrees") {
        unit = "\u00B0";
    } else if (tail == "m" || (tail.size() >= 2 && tail != "min" && !network_unit_name(tail).empty())) {
        unit = tail;
    } else {
        return std::nullopt;
    }
    const std::string_view word = expanded_key(head);
    return WrittenName{word.empty() ? std::string(name.substr(0, cut)) : std::string(word), unit};
}

}  // namespace

std::string read_code_names(std::string_view q) {
    std::string out;
    out.reserve(q.size());
    bool statement_start = true;  // at a line's start or after ";", blanks aside
    for (std::size_t i = 0; i < q.size();) {
        const char c = q[i];
        if (statement_start && letter(c)) {
            std::size_t e = i;
            while (e < q.size() && name_char(q[e])) ++e;
            std::optional<Assigned> a = assigned_number(q, e);
            std::optional<WrittenName> w = a ? written_name(q.substr(i, e - i)) : std::nullopt;
            if (w) {
                out += w->name + " = " + std::string(a->value) + (w->unit.empty() || w->unit == "\u00B0" ? "" : " ") +
                       w->unit;
                i = a->value_end;
                statement_start = false;
                continue;
            }
            out.append(q.substr(i, e - i));
            i = e;
            statement_start = false;
            continue;
        }
        if (c == '\n' || c == ';') {
            statement_start = true;
        } else if (!blank(c)) {
            statement_start = false;
        }
        out.push_back(c);
        ++i;
    }
    return out;
}

}  // namespace qv
