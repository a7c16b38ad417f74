/*
 * Checks a formula's JSON tree recursively and returns the first broken rule as text, or nothing
 * when the tree is sound. Each node is tested for its shape, then for its argument count against a
 * table of tags, then for the kind of each argument, descending into children in order. Passing
 * this check is what lets the layout index arguments directly. Reading an atom's text is separate
 * and tolerant: it never fails, whatever the node holds.
 */
#include "desktop/src/math/math_tree.hpp"

#include <cmath>
#include <string_view>

namespace desk {

namespace {

using qv::JsonKind;
using qv::JsonValue;

bool is_node(const JsonValue& v) {
    return v.kind == JsonKind::Array && !v.items.empty() && v.items[0].kind == JsonKind::String;
}

bool is_text(const JsonValue& v) { return v.kind == JsonKind::String; }

// How many arguments a tag takes: exact, or at least `min` when `exact` is false.
struct Arity {
    std::size_t min = 0;
    bool exact = false;
};

// No value means an unknown tag. Where the minimum is 0 although an argument is needed, as for
// "g", "s" and the atoms, check reports the lack itself with a more specific message.
std::optional<Arity> arity_of(std::string_view tag) {
    if (tag == "L" || tag == "d" || tag == "^_") return Arity{3, true};
    if (tag == "^" || tag == "_" || tag == "a") return Arity{2, true};
    if (tag == "f") return Arity{2, false};
    if (tag == "m") return Arity{3, false};
    if (tag == "q" || tag == "g" || tag == "s") return Arity{tag == "q" ? 1u : 0u, false};
    if (tag.size() == 1 && std::string_view("iknoprt").find(tag[0]) != std::string_view::npos) return Arity{0, false};
    return std::nullopt;
}

std::string text_error(std::string_view tag) { return std::string(tag) + ": text"; }

std::optional<std::string> check(const JsonValue& node) {
    if (!is_node(node)) return "not a node: " + qv::json_write(node);
    const std::string& tag = node.items[0].text;
    const std::size_t args = node.items.size() - 1;
    std::optional<Arity> arity = arity_of(tag);
    // An unknown tag and a wrong count share one message: "^" with only a base gives "unknown node
    // ^ with 1 arguments".
    if (!arity || args < arity->min || (arity->exact && args != arity->min)) {
        return "unknown node " + tag + " with " + std::to_string(args) + " arguments";
    }
    auto arg = [&](std::size_t k) -> const JsonValue& { return node.items[k]; };
    auto check_children = [&](std::size_t from, std::size_t to) -> std::optional<std::string> {
        for (std::size_t k = from; k <= to; ++k) {
            if (std::optional<std::string> e = check(arg(k))) return e;
        }
        return std::nullopt;
    };
    if (tag == "L") {
        if (!is_text(arg(1))) return text_error(tag);
        for (std::size_t k = 2; k <= 3; ++k) {
            // A big operator must always have both limit places, but null marks one as unused.
            if (arg(k).kind == JsonKind::Null) continue;
            if (std::optional<std::string> e = check(arg(k))) return e;
        }
        return std::nullopt;
    }
    if (tag == "^" || tag == "_" || tag == "f") return check_children(1, 2);
    if (tag == "^_") return check_children(1, 3);
    if (tag == "a") {
        if (!is_text(arg(1))) return text_error(tag);
        return check(arg(2));
    }
    if (tag == "d") {
        if (!is_text(arg(1)) || !is_text(arg(2))) return text_error(tag);
        return check(arg(3));
    }
    if (tag == "g") {
        if (args < 1 || arg(1).kind != JsonKind::Array) return std::string("g: row");
        for (const JsonValue& child : arg(1).items) {
            if (std::optional<std::string> e = check(child)) return e;
        }
        return std::nullopt;
    }
    // Arguments past the second are not examined. An index that is written must be a node, so null
    // fails here, unlike a limit of "L".
    if (tag == "q") return check_children(1, args >= 2 ? 2 : 1);
    if (tag == "s") {
        // The layout multiplies this number into a width, so an infinite one would push everything
        // after it out of place.
        std::optional<double> em = args >= 1 ? qv::json_number_f64(arg(1)) : std::nullopt;
        if (!em || !std::isfinite(*em)) return std::string("s: em");
        return std::nullopt;
    }
    if (tag == "m") {
        if (arg(1).kind != JsonKind::Array) return std::string("m: rows");
        // Rows may differ in length, and a row or the whole matrix may be empty; only the cells
        // present are checked.
        for (const JsonValue& row : arg(1).items) {
            if (row.kind != JsonKind::Array) return std::string("m: row");
            for (const JsonValue& cell : row.items) {
                if (std::optional<std::string> e = check(cell)) return e;
            }
        }
        if (!is_text(arg(2)) || !is_text(arg(3))) return text_error(tag);
        return std::nullopt;
    }
    // The atoms i k n o p r t.
    if (args < 1 || !is_text(arg(1))) return text_error(tag);
    return std::nullopt;
}

}  // namespace

std::optional<std::string> check_math_tree(const JsonValue& tree) { return check(tree); }

const std::string& node_text(const JsonValue& node, std::size_t argument) {
    // The result is a reference, so the fallback must outlive the call. A returned text belongs to
    // the node and is valid only as long as the node is.
    static const std::string empty;
    if (node.kind != JsonKind::Array || argument >= node.items.size()) return empty;
    const JsonValue& v = node.items[argument];
    return v.kind == JsonKind::String ? v.text : empty;
}

}  // namespace desk
