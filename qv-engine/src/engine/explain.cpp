/*
 * Fills sentence templates with the values and units of a computed answer. fill_explanation scans
 * the template once from left to right, copies plain text, and looks each placeholder up in the
 * "inputs" or "outputs" map. Values become text through a recursive writer whose style depends on
 * whether a number function was passed. A placeholder that can't be filled doesn't stop the scan
 * but makes the final result empty.
 */
#include "qv-engine/src/engine/explain.hpp"

#include <cctype>
#include <cmath>
#include <utility>
#include <limits>

#include "qv-engine/src/text/num.hpp"

namespace qv {

namespace {

bool is_name_start(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
bool is_name_char(char c) { return is_name_start(c) || (c >= '0' && c <= '9'); }

// Names are ASCII letters, digits and underscores, not starting with a digit. Braces around
// something else are left in the sentence as ordinary text.
bool well_formed_name(std::string_view name) {
    if (name.empty() || !is_name_start(name.front())) return false;
    for (char c : name) {
        if (!is_name_char(c)) return false;
    }
    return true;
}

const JsonValue* entry_in(const JsonValue& values, std::string_view map, std::string_view name) {
    const JsonValue* m = json_get(values, map);
    if (!m || m->kind != JsonKind::Object) return nullptr;
    return json_get(*m, name);
}

// The unit text of an entry; "1" counts as none.
std::string entry_unit(const JsonValue& entry) {
    // A unit that is neither a string nor null is shown in its JSON form instead of being dropped.
    const JsonValue* unit = json_get(entry, "unit");
    std::string text;
    if (unit && unit->kind == JsonKind::String) {
        text = unit->text;
    } else if (unit && unit->kind != JsonKind::Null) {
        text = json_write(*unit);
    }
    return text == "1" ? std::string() : text;
}

}  // namespace

namespace {

// Calls itself for list items and record members with depth one higher; depth decides where
// brackets and separators appear. A null at whatever level makes the whole text empty, so no
// sentence shows a partly known value.
std::optional<std::string> value_text(const JsonValue& value, NumberText number, int depth) {
    auto write = [number](double x) { return number ? number(x) : format_significant(x, 6); };
    // People's lists go without brackets at the top and in the rows of a table.
    const bool bare = number && depth < 2;
    switch (value.kind) {
        case JsonKind::Null:
            return std::nullopt;
        case JsonKind::Bool:
            return std::string(value.boolean ? "yes" : "no");
        case JsonKind::Number: {
            const std::string& text = value.text;
            const bool whole = text.find_first_of(".eE") == std::string::npos;
            // Without a number function, whole numbers keep their digits: 12345678 stays as it is
            // instead of being cut to six significant digits. Only "-0" is changed.
            if (whole && !number) return text == "-0" ? std::string("0") : text;
            std::optional<double> x = json_number_f64(value);
            return write(x ? *x : std::numeric_limits<double>::quiet_NaN());
        }
        case JsonKind::String:
            return value.text;
        case JsonKind::Array: {
            // The first item alone decides whether this is a table. With a number function
            // [[1,2],[3,4]] is joined as "1, 2; 3, 4", the rows at depth 1 being bare as well;
            // without one it is "[[1, 2], [3, 4]]".
            const bool table = bare && depth == 0 && !value.items.empty() &&
                               value.items.front().kind == JsonKind::Array;
            std::string out = bare ? "" : "[";
            for (std::size_t i = 0; i < value.items.size(); ++i) {
                std::optional<std::string> item = value_text(value.items[i], number, depth + 1);
                if (!item) return std::nullopt;
                if (i) out += table ? "; " : ", ";
                out += *item;
            }
            return bare ? out : out + "]";
        }
        case JsonKind::Object:
            break;
    }
    const JsonValue* re_member = json_get(value, "re");
    const JsonValue* im_member = json_get(value, "im");
    // A record of exactly re and im is written as a complex number. The sign goes into the joining
    // text and the magnitude is written without it, so re 3 and im -2 read "3 - 2i" and not "3 +
    // -2i".
    if (value.members.size() == 2 && re_member && im_member) {
        std::optional<double> re = json_number_f64(*re_member);
        std::optional<double> im = json_number_f64(*im_member);
        if (!re || !im) return std::nullopt;
        return write(*re) + (std::signbit(*im) ? " - " : " + ") + write(std::fabs(*im)) + "i";
    }
    // Records lose their braces only at the top, whereas lists also lose their brackets one level
    // down.
    std::string out = bare && depth == 0 ? "" : "{";
    for (std::size_t i = 0; i < value.members.size(); ++i) {
        std::optional<std::string> member = value_text(value.members[i].value, number, depth + 1);
        if (!member) return std::nullopt;
        if (i) out += bare && depth == 0 ? "; " : ", ";
        out += value.members[i].key + ": " + *member;
    }
    return bare && depth == 0 ? out : out + "}";
}

}  // namespace

std::optional<std::string> explain_value_text(const JsonValue& value, NumberText number) {
    return value_text(value, number, 0);
}

namespace {

// Whether the template names the unit in words right after the value
// ("{out:radians} radians"): the unit is then said once, by that word.
bool unit_named_after(std::string_view rest, std::string_view unit) {
    // A symbol may appear more than once, for its different spellings, so the search goes on after
    // a name that doesn't fit.
    static constexpr std::pair<std::string_view, std::string_view> kNames[] = {
        {"rad", "radian"}, {"deg", "degree"}, {"\u00b0", "degree"}, {"m", "metre"}, {"m", "meter"},
        {"km", "kilometre"}, {"km", "kilometer"}, {"s", "second"}, {"m^2", "square metre"}, {"km^2", "square kilometre"},
    };
    if (!rest.starts_with(' ')) return false;
    rest.remove_prefix(1);
    for (const auto& [symbol, name] : kNames) {
        if (symbol != unit || !rest.starts_with(name)) continue;
        std::string_view after = rest.substr(name.size());
        if (after.starts_with('s')) after.remove_prefix(1);
        // The name must end here, after an optional plural s. For the unit "s", " seconds."
        // matches, but " secondary" does not, because a letter follows "second".
        if (after.empty() || !std::isalpha(static_cast<unsigned char>(after.front()))) return true;
    }
    return false;
}

}  // namespace

std::optional<std::string> fill_explanation(std::string_view tmpl, const JsonValue& values, NumberText number) {
    std::string result;
    bool complete = true;
    std::size_t pos = 0;
    while (true) {
        std::size_t open = tmpl.find('{', pos);
        if (open == std::string_view::npos) {
            result.append(tmpl.substr(pos));
            break;
        }
        result.append(tmpl.substr(pos, open - pos));
        std::size_t colon = tmpl.find(':', open + 1);
        // If there is no colon, close becomes npos too, and the test below treats the brace as
        // plain text.
        std::size_t close = colon == std::string_view::npos ? colon : tmpl.find('}', colon + 1);
        std::string_view kind, name;
        if (close != std::string_view::npos) {
            kind = tmpl.substr(open + 1, colon - open - 1);
            name = tmpl.substr(colon + 1, close - colon - 1);
        }
        bool known_kind = kind == "in" || kind == "out" || kind == "val" || kind == "unit";
        if (close == std::string_view::npos || !known_kind || !well_formed_name(name)) {
            // Only the brace itself is consumed. In "{a} {in:x}" the first brace pairs with the
            // later colon and gives the kind "a} {in"; stepping on by one character still lets
            // {in:x} be found.
            result += '{';
            pos = open + 1;
            continue;
        }
        // Moved past the closing brace before the lookups, so the continues below go on with the
        // next text, and the unit test sees what follows the placeholder.
        pos = close + 1;

        const JsonValue* entry = nullptr;
        if (kind == "in") {
            entry = entry_in(values, "inputs", name);
        } else if (kind == "out") {
            entry = entry_in(values, "outputs", name);
        } else {
            // For val and unit, an output takes precedence over an input of the same name.
            entry = entry_in(values, "outputs", name);
            if (!entry) entry = entry_in(values, "inputs", name);
        }
        if (!entry || entry->kind != JsonKind::Object) {
            complete = false;
            continue;
        }
        std::string unit = entry_unit(*entry);
        if (kind == "unit") {
            // A sentence that asks for a unit can't be completed for a value without one,
            // including one whose unit is "1".
            if (unit.empty()) complete = false;
            result += unit;
            continue;
        }
        const JsonValue* v = json_get(*entry, "value");
        std::optional<std::string> text = v ? explain_value_text(*v, number) : std::nullopt;
        if (!text) {
            complete = false;
            continue;
        }
        result += *text;
        // With the unit "rad", "{out:a} radians" reads "2 radians" and not "2 rad radians".
        if (!unit.empty() && !unit_named_after(tmpl.substr(pos), unit)) {
            result += ' ';
            result += unit;
        }
    }
    if (!complete) return std::nullopt;
    return result;
}

}  // namespace qv
