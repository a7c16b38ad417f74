// Whole formulas: one tree laid out at a size, and the main formula fitted
// to a width (broken at wide spaces, then scaled down to no less than 70 %).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "desktop/src/math/math_box.hpp"

namespace desk {

inline constexpr float kFormulaSize = 21.0f;
inline constexpr float kConditionSize = 15.5f;
// Below this the block fits formulas to this width anyway and clips the rest.
inline constexpr float kFormulaMinWidth = 80.0f;

struct FormulaExtent {
    float width = 0, ascent = 0, descent = 0;
};

struct FormulaLayout {
    std::optional<std::string> error;  // set when the tree cannot be typeset
    FormulaExtent extent;
};

// Checks the tree and lays it out in display style at `size` with the
// installed window fonts; the items are dropped. A tree that lays out to
// nothing or to non-finite extents fails with "empty or not finite: {} x {}+{}".
FormulaLayout layout_formula(const qv::JsonValue& tree, float size);

// The main formula's lines for a width: the whole tree when it fits,
// otherwise rows of its segments (a segment ends at a space of at least
// 0.99 em), filled greedily with 21 points between segments, each line
// shrunk when still too wide. The tree must have passed the check.
std::vector<MathBox> formula_lines(const MathContext& ctx, const qv::JsonValue& tree, float available_width);

// A condition typeset at 15.5 points, shrunk to no less than 11.625 when
// wider than the width.
MathBox condition_box(const MathContext& ctx, const qv::JsonValue& tree, float available_width);

// Writes a layout length the way the error texts show it: shortest digits,
// "0" for zero, "inf" and "NaN" for the non-finite values.
std::string length_text(float value);

}  // namespace desk
