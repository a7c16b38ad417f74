// The methods of Match and Pattern values.

#include <optional>

#include "qv-engine/src/py/pyre.hpp"
#include "qv-engine/src/text/unicode.hpp"

namespace qv {

// ---------------------------------------------------------------------------
// [SECTION] Match methods
// ---------------------------------------------------------------------------

namespace {

// The group number of a group argument: a Str naming a named group or an Int
// from 0 to the group count; anything else names no group.
std::optional<std::size_t> group_number(const PyMatch& m, const PyValue& arg) {
    // named_groups and group_count come from the pattern that made this match, so a name or number
    // is judged against that pattern's own groups.
    const PyPattern& p = m.pattern_body();
    if (arg.is(PyTag::Str)) {
        for (const auto& [name, number] : p.named_groups) {
            if (name == arg.as_str()) return number;
        }
        // A Str is looked up as a name and nothing else, so "1" does not select group 1.
        return std::nullopt;
    }
    // The upper bound is inclusive because group 0 is the whole match: with two groups in the
    // pattern, 0, 1 and 2 are accepted and 3 is not. The callers index m.groups with the result
    // without a further check.
    if (arg.is(PyTag::Int) && arg.as_int() >= 0 &&
        static_cast<std::uint64_t>(arg.as_int()) <= p.group_count) {
        return static_cast<std::size_t>(arg.as_int());
    }
    return std::nullopt;
}

// A group that took no part gives None, while one that matched the empty string gives an empty
// Str, so the two cases stay distinct.
PyValue group_value(const PyMatch& m, std::size_t group) {
    if (!m.groups[group].present) return PyValue::none();
    return str_value_new(m.group_text(group));
}

// Character position of a group's start or end; -1 when it did not take part.
std::int64_t group_position(const PyMatch& m, std::size_t group, bool end) {
    // Spans hold byte offsets into the subject, but callers expect character positions, so
    // utf8_index converts them. In "éa" the "a" starts at byte 2, because "é" takes two bytes, and
    // the result is 1.
    const ReSpan& s = m.groups[group];
    if (!s.present) return -1;
    return static_cast<std::int64_t>(utf8_index(m.subject_text(), end ? s.end : s.start));
}

}  // namespace

// Resolves the argument with group_number and reads the text with group_value; an argument that
// names no group becomes an index error, not None.
PyResult match_group_value(const PyValue& match, const PyValue& group) {
    const PyMatch& m = match.body<PyMatch>();
    const std::optional<std::size_t> g = group_number(m, group);
    if (!g) return index_error();
    return group_value(m, *g);
}

PyResult match_call_method(const PyValue& match, std::string_view name, const PyValue* args,
                           std::size_t count) {
    const PyMatch& m = match.body<PyMatch>();
    if (name == "group") {
        // With no argument the whole match is returned, and with one argument the bare value
        // rather than a tuple of one.
        if (count == 0) return group_value(m, 0);
        if (count == 1) return match_group_value(match, args[0]);
        // Two or more arguments give a tuple in argument order, repeats included. The first
        // argument that names no group ends the call with its error, and the items gathered so far
        // are dropped.
        std::vector<PyValue> items;
        items.reserve(count);
        for (std::size_t i = 0; i < count; ++i) {
            PyResult item = match_group_value(match, args[i]);
            if (!item.ok()) return item;
            items.push_back(item.take());
        }
        return tuple_value_new(std::move(items));
    }
    if (name == "start" || name == "end" || name == "span") {
        // Without an argument the position is that of the whole match, group 0.
        std::size_t g = 0;
        if (count > 0) {
            const std::optional<std::size_t> found = group_number(m, args[0]);
            if (!found) return index_error();
            g = *found;
        }
        if (name == "start") return PyValue::from_int(group_position(m, g, false));
        if (name == "end") return PyValue::from_int(group_position(m, g, true));
        // A group that took no part gives (-1, -1), since both ends go through group_position.
        return tuple_value_new({PyValue::from_int(group_position(m, g, false)),
                                PyValue::from_int(group_position(m, g, true))});
    }
    if (name == "groups") {
        // The optional argument replaces None for groups that took no part.
        const PyValue fallback = count > 0 ? args[0] : PyValue::none();
        std::vector<PyValue> items;
        // Entry 0 is the whole match and is left out here. The subtraction relies on groups having
        // at least that entry, as the size is unsigned.
        items.reserve(m.groups.size() - 1);
        for (std::size_t g = 1; g < m.groups.size(); ++g) {
            items.push_back(m.groups[g].present ? group_value(m, g) : fallback);
        }
        return tuple_value_new(std::move(items));
    }
    if (name == "groupdict") {
        const PyValue fallback = count > 0 ? args[0] : PyValue::none();
        std::vector<std::pair<PyValue, PyValue>> entries;
        // Only named groups appear, in the order in which the pattern keeps them.
        for (const auto& [group_name, number] : m.pattern_body().named_groups) {
            entries.emplace_back(str_value_new(std::string_view(group_name)),
                                 m.groups[number].present ? group_value(m, number) : fallback);
        }
        return dict_value_new(std::move(entries));
    }
    return unsupported_error("Match." + std::string(name));
}

// ---------------------------------------------------------------------------
// [SECTION] Pattern methods
// ---------------------------------------------------------------------------

PyResult pattern_call_method(const PyValue& pattern, std::string_view name, const PyValue* args,
                             std::size_t count) {
    if (name == "sub") {
        if (count < 2) return type_error("sub()");
        if (!args[1].is(PyTag::Str)) return type_error("a str is required");
        return re_sub(pattern, args[0], args[1]);
    }
    // The name is checked before the arguments, so an unknown method is reported as unsupported
    // even when it is called with none.
    const bool is_match_op = name == "search" || name == "match" || name == "fullmatch";
    if (!is_match_op && name != "split" && name != "findall") {
        return unsupported_error("re." + std::string(name));
    }
    if (count == 0) return type_error(std::string(name) + "()");
    if (!args[0].is(PyTag::Str)) return type_error("a str is required");
    std::int64_t n = 0;  // the start position, or the maximum number of splits
    // Without a second argument n stays 0. A value that cannot be read as a 64-bit integer ends
    // the call before any matching.
    if (count > 1) {
        PyResultOf<std::int64_t> read = value_to_i64(args[1]);
        if (!read.ok()) return std::move(read).failure();
        n = read.value();
    }
    if (is_match_op) return re_match_op(pattern, name, args[0], n);
    if (name == "split") return re_split(pattern, args[0].as_str(), n);
    return re_findall(pattern, args[0].as_str(), n);
}

}  // namespace qv
