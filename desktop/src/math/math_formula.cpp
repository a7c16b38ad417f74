/*
 * Fits formulas to a width by laying them out, comparing the result and laying them out again
 * smaller where needed. The main formula stays whole if it fits; otherwise it is cut at wide
 * spaces, packed into lines and each wide line scaled. A condition is scaled but not broken. A
 * separate entry checks a tree and reports its extents or an error text.
 */
#include "desktop/src/math/math_formula.hpp"

#include <charconv>
#include <cmath>

#include "desktop/src/math/math_tree.hpp"

namespace desk {

namespace {

using qv::JsonKind;
using qv::JsonValue;

// Size and base size start equal, so floors taken from the base, such as the one for the index in
// layout_root, shrink along with a scaled line.
MathStyle display_style(float size) { return {size, size, true}; }

JsonValue row_of(std::vector<JsonValue> children) {
    return qv::json_array({qv::json_string("g"), qv::json_array(std::move(children))});
}

// One em, which formula_lines counts as kFormulaSize in line_width; the two must change together.
JsonValue wide_space() {
    return qv::json_array({qv::json_string("s"), *qv::json_number_from_text("1")});
}

// A row child that ends a segment: ["s", x] with x at least 0.99.
bool is_break(const JsonValue& node) {
    if (node.kind != JsonKind::Array || node.items.size() < 2 || node.items[0].kind != JsonKind::String ||
        node.items[0].text != "s") {
        return false;
    }
    std::optional<double> em = qv::json_number_f64(node.items[1]);
    return em && *em >= 0.99;
}

}  // namespace

std::string length_text(float value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
    char buffer[32];
    // to_chars writes no closing null, so the text is built from the range it returns. A failed
    // call gives an empty text.
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    std::string text(buffer, ec == std::errc() ? end : buffer);
    return text == "-0" ? "-0" : text;
}

FormulaLayout layout_formula(const JsonValue& tree, float size) {
    FormulaLayout result;
    if (std::optional<std::string> error = check_math_tree(tree)) {
        result.error = std::move(error);
        return result;
    }
    MathContext ctx;
    MathBox box = layout_node(ctx, tree, display_style(size));
    result.extent = {box.width, box.ascent, box.descent};
    if (!std::isfinite(box.width) || !std::isfinite(box.ascent) || !std::isfinite(box.descent) || box.width <= 0) {
        result.error = "empty or not finite: " + length_text(box.width) + " x " + length_text(box.ascent) + "+" +
                       length_text(box.descent);
    }
    return result;
}

std::vector<MathBox> formula_lines(const MathContext& ctx, const JsonValue& tree, float available_width) {
    const float avail = std::max(available_width, kFormulaMinWidth);
    std::vector<MathBox> lines;
    MathBox whole = layout_node(ctx, tree, display_style(kFormulaSize));
    if (whole.width <= avail) {
        lines.push_back(std::move(whole));
        return lines;
    }
    // Segments of the row, split at its wide spaces.
    std::vector<std::vector<JsonValue>> segments(1);
    if (tree.items[0].text == "g") {
        for (const JsonValue& child : tree.items[1].items) {
            // A break opens a new segment only after some content, so a leading wide space, or a
            // second one in a row, stays in the segment that follows.
            if (is_break(child) && !segments.back().empty()) {
                segments.emplace_back();
                continue;
            }
            segments.back().push_back(child);
        }
    } else {
        segments.back().push_back(tree);
    }
    if (segments.back().empty() && segments.size() > 1) segments.pop_back();
    // Greedy filling, measured at the full size.
    std::vector<std::vector<JsonValue>> line_children;
    float line_width = 0;
    for (std::vector<JsonValue>& segment : segments) {
        JsonValue row = row_of(segment);
        float width = layout_node(ctx, row, display_style(kFormulaSize)).width;
        // With 300 available and segments of 150, 120 and 100, the second fits as 21 + 150 + 120 =
        // 291 and the third starts a new line. A line's first segment is taken even when too wide
        // and left to the scaling below.
        if (!line_children.empty() && !line_children.back().empty() &&
            kFormulaSize + line_width + width > avail) {
            line_children.emplace_back();
            line_width = 0;
        }
        if (line_children.empty()) line_children.emplace_back();
        if (!line_children.back().empty()) {
            line_children.back().push_back(wide_space());
            line_width += kFormulaSize;
        }
        line_children.back().push_back(std::move(row));
        line_width += width;
    }
    for (std::vector<JsonValue>& children : line_children) {
        JsonValue row = row_of(std::move(children));
        MathBox line = layout_node(ctx, row, display_style(kFormulaSize));
        if (line.width > avail) {
            float size = std::max(avail / line.width, 0.7f) * kFormulaSize;
            line = layout_node(ctx, row, display_style(size));
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

MathBox condition_box(const MathContext& ctx, const JsonValue& tree, float available_width) {
    const float avail = std::max(available_width, kFormulaMinWidth);
    MathBox box = layout_node(ctx, tree, {kConditionSize, kConditionSize, false});
    if (box.width > avail) {
        // A condition 200 wide in 160 is laid out again at 15.5 * 160 / 200 = 12.4 points.
        float size = std::max(kConditionSize * avail / box.width, 0.75f * kConditionSize);
        box = layout_node(ctx, tree, {size, size, false});
    }
    return box;
}

}  // namespace desk
