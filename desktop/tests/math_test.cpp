// The formula typesetter without a window: the tree check, the box metrics
// of atoms, rows, scripts and constructions at size 20, whole formulas and
// their line breaking, and every formula of the shipped catalog.
#include <gtest/gtest.h>

#include <cmath>

#include "desktop/src/app/data.hpp"
#include "desktop/src/math/math_box.hpp"
#include "desktop/src/math/math_draw.hpp"
#include "desktop/src/math/math_formula.hpp"
#include "desktop/src/math/math_tree.hpp"

namespace desk {
namespace {

qv::JsonValue tree(std::string_view text) {
    qv::JsonParseResult parsed = qv::json_parse(text);
    EXPECT_FALSE(parsed.error) << text;
    return parsed.value;
}

TEST(MathTreeCheck, ErrorTextsAndAcceptedForms) {
    struct Case {
        const char* tree;
        const char* error;  // "" when the tree passes
    };
    const Case cases[] = {
        {R"j(["g", []])j", ""},
        {R"j(["g"])j", "g: row"},
        {R"j(["g", [1]])j", "not a node: 1"},
        {R"j(["i"])j", "i: text"},
        {R"j(["i", "x", 5])j", ""},
        {R"j(["^", ["i", "x"]])j", "unknown node ^ with 1 arguments"},
        {R"j(["^_", ["i", "d"], ["i", "i"], ["n", "2"]])j", ""},
        {R"j(["^_", ["i", "d"], ["i", "i"]])j", "unknown node ^_ with 2 arguments"},
        {R"j(["s", "x"])j", "s: em"},
        {R"j(["s"])j", "s: em"},
        {R"j(["s", 1e999])j", "s: em"},
        {R"j(["s", 0.25])j", ""},
        {R"j(["L", "∑", null, null])j", ""},
        {R"j(["L", 5, null, null])j", "L: text"},
        {R"j(["m", [[["n", "1"]]], "[", "]"])j", ""},
        {R"j(["m", 5, "[", "]"])j", "m: rows"},
        {R"j(["m", [5], "[", "]"])j", "m: row"},
        {R"j(["m", [[["n", "1"]]], "[", 7])j", "m: text"},
        {R"j(["xy", ["n", "1"]])j", "unknown node xy with 1 arguments"},
        {R"j(null)j", "not a node: null"},
        {R"j([])j", "not a node: []"},
        {R"j(["d", "(", 1, ["i", "x"]])j", "d: text"},
        {R"j(["a", "hat", 3])j", "not a node: 3"},
        {R"j(["f", ["n", "1"]])j", "unknown node f with 1 arguments"},
        // The first error met, depth first, is the one reported.
        {R"j(["g", [["i"], ["q"]]])j", "i: text"},
    };
    for (const Case& c : cases) {
        std::optional<std::string> error = check_math_tree(tree(c.tree));
        EXPECT_EQ(error.value_or(""), c.error) << c.tree;
    }
}

TEST(MathStyles, ScriptSizeKeepsHalfTheBase) {
    EXPECT_FLOAT_EQ(script_size({20, 20, true}), 14.2f);    // 0.71 s
    EXPECT_FLOAT_EQ(script_size({14.2f, 20, false}), 10.082f);
    EXPECT_FLOAT_EQ(script_size({10.082f, 20, false}), 10.0f);  // never below half the base
    EXPECT_FLOAT_EQ(script_size({20, std::nanf(""), false}), 14.2f);
}

class MathLayout : public ::testing::Test {
protected:
    HeadlessFonts fonts;
    MathContext ctx;

    MathBox lay(std::string_view text, float size = 20, bool display = true) {
        qv::JsonValue node = tree(text);
        EXPECT_FALSE(check_math_tree(node)) << text;
        return layout_node(ctx, node, {size, size, display});
    }
    static std::vector<const MathPolyline*> polylines(const MathBox& box) {
        std::vector<const MathPolyline*> lines;
        for (const MathItem& item : box.items) {
            if (const auto* line = std::get_if<MathPolyline>(&item)) lines.push_back(line);
        }
        return lines;
    }
    static std::size_t texts(const MathBox& box) {
        std::size_t n = 0;
        for (const MathItem& item : box.items) n += std::holds_alternative<MathText>(item);
        return n;
    }
};

TEST_F(MathLayout, AtomMetricsFollowTheirCharacters) {
    struct Case {
        const char* node;
        float ascent, descent;
        bool single_letter;
    };
    const Case cases[] = {
        {R"j(["i", "x"])j", 10.8f, 0.4f, true},  {R"j(["i", "xy"])j", 10.8f, 4.4f, false},
        {R"j(["n", "2"])j", 14.8f, 0.4f, false}, {R"j(["i", "y"])j", 10.8f, 4.4f, true},
        {R"j(["i", "β"])j", 10.8f, 4.4f, true},  {R"j(["i", "Φ"])j", 14.8f, 0.4f, true},
        {R"j(["o", "="])j", 10.8f, 0.4f, false},
    };
    for (const Case& c : cases) {
        MathBox box = lay(c.node);
        EXPECT_NEAR(box.ascent, c.ascent, 1e-4) << c.node;
        EXPECT_NEAR(box.descent, c.descent, 1e-4) << c.node;
        EXPECT_EQ(box.single_letter, c.single_letter) << c.node;
        EXPECT_GT(box.width, 0.0f) << c.node;
    }
    MathBox empty = lay(R"j(["g", []])j");
    EXPECT_EQ(empty.width, 0.0f);
    EXPECT_TRUE(empty.items.empty());
}

TEST_F(MathLayout, RowSpacingByOperatorAndWord) {
    const float s = 20;
    auto atoms = [&](std::initializer_list<const char*> nodes) {
        float w = 0;
        for (const char* n : nodes) w += lay(n).width;
        return w;
    };
    struct Case {
        const char* row;
        std::initializer_list<const char*> parts;
        float extra;  // the spacing the row adds, in s
        bool display;
    };
    const Case cases[] = {
        {R"j(["g", [["o", "−"], ["i", "p"]]])j", {R"j(["o", "−"])j", R"j(["i", "p"])j"}, 0.0f, true},
        {R"j(["g", [["i", "a"], ["o", "−"], ["i", "b"]]])j", {R"j(["i", "a"])j", R"j(["o", "−"])j", R"j(["i", "b"])j"}, 0.44f, true},
        {R"j(["g", [["o", "="], ["i", "b"]]])j", {R"j(["o", "="])j", R"j(["i", "b"])j"}, 0.56f, true},
        {R"j(["g", [["i", "a"], ["o", "mod"], ["i", "b"]]])j", {R"j(["i", "a"])j", R"j(["o", "mod"])j", R"j(["i", "b"])j"}, 0.56f, true},
        {R"j(["g", [["r", "("], ["o", "+"], ["i", "b"]]])j", {R"j(["r", "("])j", R"j(["o", "+"])j", R"j(["i", "b"])j"}, 0.0f, true},
        {R"j(["g", [["r", ")"], ["o", "+"], ["i", "b"]]])j", {R"j(["r", ")"])j", R"j(["o", "+"])j", R"j(["i", "b"])j"}, 0.44f, true},
        {R"j(["g", [["r", "sin"], ["i", "x"]]])j", {R"j(["r", "sin"])j", R"j(["i", "x"])j"}, 0.2f, true},
        {R"j(["g", [["r", "sin"], ["r", "("], ["i", "x"], ["r", ")"]]])j",
         {R"j(["r", "sin"])j", R"j(["r", "("])j", R"j(["i", "x"])j", R"j(["r", ")"])j"}, 0.0f, true},
        {R"j(["g", [["r", "atan2"], ["i", "x"]]])j", {R"j(["r", "atan2"])j", R"j(["i", "x"])j"}, 0.0f, true},
        {R"j(["g", [["n", "1"], ["p", ","], ["n", "2"]]])j", {R"j(["n", "1"])j", R"j(["p", ","])j", R"j(["n", "2"])j"}, 0.17f, true},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(lay(c.row).width - atoms(c.parts), c.extra * s, 1e-3) << c.row;
    }
    // Below 0.99 of the base size operator gaps shrink to 0.6; punctuation does not.
    qv::JsonValue small = tree(R"j(["g", [["i", "a"], ["o", "="], ["i", "b"], ["p", ","], ["i", "c"]]])j");
    MathBox script = layout_node(ctx, small, {10, 20, false});
    float parts = 0;
    for (const char* n : {R"j(["i", "a"])j", R"j(["o", "="])j", R"j(["i", "b"])j", R"j(["p", ","])j", R"j(["i", "c"])j"}) {
        parts += layout_node(ctx, tree(n), {10, 20, false}).width;
    }
    EXPECT_NEAR(script.width - parts, 2 * 0.28f * 10 * 0.6f + 0.17f * 10, 1e-3);
}

TEST_F(MathLayout, ScriptsAndPrimes) {
    const float s = 20;
    MathBox f = lay(R"j(["i", "f"])j");
    MathBox prime = layout_atom(ctx, "′", MathFamily::Math, 0.92f * s, ctx.colour);
    MathBox primed = lay(R"j(["^", ["i", "f"], ["r", "′"]])j");
    EXPECT_NEAR(primed.width, f.width + 0.17f * s + prime.width, 1e-3);
    EXPECT_EQ(texts(primed), 2u);  // no superscript box
    EXPECT_FALSE(primed.single_letter);
    // A prime then a superscript 2, shifted as after a base that is not a single letter.
    MathBox two = layout_node(ctx, tree(R"j(["n", "2"])j"), {14.2f, 20, false});
    MathBox primed_two = lay(R"j(["^", ["i", "f"], ["g", [["r", "′"], ["n", "2"]]]])j");
    EXPECT_NEAR(primed_two.width, f.width + 0.17f * s + prime.width + 0.02f * s + two.width + 0.04f * s, 1e-3);

    // x²: the superscript at 0.71 s, 0.06 s right of a single letter.
    MathBox x = lay(R"j(["i", "x"])j");
    MathBox squared = lay(R"j(["^", ["i", "x"], ["n", "2"]])j");
    EXPECT_NEAR(squared.width, x.width + 0.06f * s + two.width + 0.04f * s, 1e-3);
    EXPECT_NEAR(squared.ascent, 0.42f * s + 0.74f * 14.2f, 1e-3);
    // A script below half the base size is set at half of it.
    MathBox deep = layout_node(ctx, tree(R"j(["^", ["i", "x"], ["^", ["i", "y"], ["i", "z"]]])j"), {20, 20, true});
    EXPECT_GT(deep.width, 0.0f);
}

TEST_F(MathLayout, FractionsRootsAndFences) {
    // Display fractions keep the size; inside a superscript they drop to the script size.
    MathBox n = lay(R"j(["n", "1"])j");
    MathBox frac = lay(R"j(["f", ["n", "1"], ["n", "2"]])j");
    EXPECT_NEAR(frac.width, n.width + 2 * 0.12f * 20, 1e-3);
    MathBox inline_frac = lay(R"j(["f", ["n", "1"], ["n", "2"]])j", 20, false);
    EXPECT_LT(inline_frac.width, frac.width);
    // The bar: at least 1 point thick, 0.055 s above 18.2 points; no bar with the switch 0.
    for (auto [size, thickness] : {std::pair{10.0f, 1.0f}, std::pair{40.0f, 2.2f}}) {
        MathBox f = lay(R"j(["f", ["n", "1"], ["n", "2"]])j", size);
        const MathFilledRect* bar = nullptr;
        for (const MathItem& item : f.items) {
            if (const auto* r = std::get_if<MathFilledRect>(&item)) bar = r;
        }
        ASSERT_NE(bar, nullptr);
        EXPECT_NEAR(bar->max.y - bar->min.y, thickness, 1e-4) << size;
    }
    MathBox no_bar = lay(R"j(["f", ["n", "1"], ["n", "2"], 0])j");
    EXPECT_EQ(no_bar.width, frac.width);
    EXPECT_EQ(no_bar.items.size(), frac.items.size() - 1);

    // Roots: the sign starts at 0; a wide index moves it by its width − 0.217 s.
    MathBox root = lay(R"j(["q", ["i", "x"]])j");
    ASSERT_EQ(polylines(root).size(), 1u);
    EXPECT_FLOAT_EQ(polylines(root)[0]->points[0].x, 0.0f);
    MathBox index = layout_node(ctx, tree(R"j(["n", "12345"])j"), {10.082f, 20, false});
    MathBox indexed = lay(R"j(["q", ["i", "x"], ["n", "12345"]])j");
    EXPECT_NEAR(polylines(indexed)[0]->points[0].x, index.width - 0.217f * 20, 1e-3);

    // Fences: glyphs around a short body, 17-point bows 0.45 s wide around a tall one.
    MathBox short_fence = lay(R"j(["d", "(", ")", ["i", "x"]])j");
    EXPECT_TRUE(polylines(short_fence).empty());
    EXPECT_EQ(texts(short_fence), 3u);
    MathBox tall = lay(R"j(["d", "(", ")", ["f", ["n", "1"], ["n", "2"]]])j");
    ASSERT_EQ(polylines(tall).size(), 2u);
    EXPECT_EQ(polylines(tall)[0]->points.size(), 17u);
    EXPECT_NEAR(tall.width, frac.width + 2 * 0.45f * 20 + 2 * 0.1f * 20, 1e-3);
    MathBox half = lay(R"j(["d", "", ")", ["i", "x"]])j");
    MathBox x = lay(R"j(["i", "x"])j");
    MathBox paren = lay(R"j(["r", ")"])j");
    EXPECT_NEAR(half.width, 0.05f * 20 + 2 * 0.04f * 20 + x.width + paren.width, 1e-3);
    // Slashes are not stretched, however tall the body.
    EXPECT_TRUE(polylines(lay(R"j(["d", "/", "/", ["f", ["n", "1"], ["n", "2"]]])j")).empty());
}

TEST_F(MathLayout, BigOperatorsAccentsAndMatrices) {
    const float s = 20;
    MathBox i_box = layout_node(ctx, tree(R"j(["i", "i"])j"), {14.2f, 20, false});
    // ∑ in display style: limits centred under a symbol 1.45 times the size; inline at its right at 1.1.
    MathBox display = lay(R"j(["_", ["L", "∑", null, null], ["i", "i"]])j");
    MathBox inline_sum = lay(R"j(["_", ["L", "∑", null, null], ["i", "i"]])j", 20, false);
    MathBox sum_display = layout_atom(ctx, "∑", MathFamily::Math, 1.45f * s, ctx.colour);
    MathBox sum_inline = layout_atom(ctx, "∑", MathFamily::Math, 1.1f * s, ctx.colour);
    EXPECT_NEAR(display.width, std::max(sum_display.width, i_box.width) + 0.1f * s, 1e-3);
    EXPECT_NEAR(inline_sum.width, sum_inline.width + i_box.width + 0.12f * s, 1e-3);
    // ∫ keeps its limits at the right, the lower one 0.18 s left of the upper one.
    MathBox integral = lay(R"j(["L", "∫", ["n", "0"], ["n", "1"]])j");
    std::vector<float> xs;
    for (const MathItem& item : integral.items) {
        if (const auto* t = std::get_if<MathText>(&item)) xs.push_back(t->pos.x);
    }
    ASSERT_EQ(xs.size(), 3u);
    EXPECT_NEAR(xs[1] - xs[2], 0.18f * s, 1e-3);  // the upper limit, then the lower one further left
    // min: the lower limit centred under the word at any style.
    MathBox min = lay(R"j(["L", "min", ["i", "j"], null])j", 20, false);
    EXPECT_GT(min.descent, 0.22f * s);

    // The hat is centred 0.08 s right of the middle of a single letter; an unknown name draws the tilde.
    MathBox x = lay(R"j(["i", "x"])j");
    MathBox hat = lay(R"j(["a", "hat", ["i", "x"]])j");
    ASSERT_EQ(polylines(hat).size(), 1u);
    EXPECT_NEAR(polylines(hat)[0]->points[1].x, 0.5f * x.width + 0.08f * s, 1e-3);
    EXPECT_EQ(polylines(lay(R"j(["a", "tilde", ["i", "x"]])j"))[0]->points.size(), 13u);

    // A column vector between stretched brackets; a case table with a brace and no right side.
    MathBox vector = lay(R"j(["m", [[["i", "e"]], [["i", "n"]], [["i", "u"]]], "[", "]", "c"])j");
    EXPECT_EQ(polylines(vector).size(), 2u);
    EXPECT_NEAR(vector.ascent, 0.3f * s + (3 * 0.9f * s + 2 * 0.28f * s) / 2 + 0.06f * s, 1e-3);
    MathBox cases = lay(R"j(["m", [[["n", "1"], ["t", "if"]], [["n", "0"], ["t", "else"]]], "{", "", "l"])j");
    ASSERT_EQ(polylines(cases).size(), 1u);
    EXPECT_EQ(polylines(cases)[0]->points.size(), 49u);
}

TEST_F(MathLayout, WholeFormulasAndTheirErrors) {
    EXPECT_EQ(layout_formula(tree(R"j(["g", []])j"), 21).error.value_or(""), "empty or not finite: 0 x 0+0");
    EXPECT_EQ(layout_formula(tree(R"j(["g", [["i"]]])j"), 21).error.value_or(""), "i: text");
    FormulaLayout ok = layout_formula(tree(R"j(["g", [["i", "x"], ["o", "="], ["n", "1"]]])j"), 21);
    EXPECT_FALSE(ok.error);
    EXPECT_GT(ok.extent.width, 0.0f);
}

TEST_F(MathLayout, LongFormulasBreakAtWideSpacesThenShrink) {
    // Three segments separated by wide spaces; small spaces never break.
    qv::JsonValue wide = tree(R"j(["g", [["i", "a"], ["o", "="], ["n", "1234567890"], ["s", 1.0],
        ["i", "b"], ["o", "="], ["n", "1234567890"], ["s", 0.25], ["n", "1"], ["s", 1.0],
        ["i", "c"], ["o", "="], ["n", "1234567890"]]])j");
    MathBox whole = layout_node(ctx, wide, {21, 21, true});
    std::vector<MathBox> one = formula_lines(ctx, wide, whole.width + 1);
    EXPECT_EQ(one.size(), 1u);
    std::vector<MathBox> three = formula_lines(ctx, wide, whole.width / 3.0f);
    EXPECT_EQ(three.size(), 3u);
    for (const MathBox& line : three) EXPECT_LE(line.width, whole.width / 3.0f + 1e-3);
    // No wide space: one line, shrunk to no less than 70 %.
    qv::JsonValue tight = tree(R"j(["g", [["n", "123456789012345678901234567890"]]])j");
    MathBox full = layout_node(ctx, tight, {21, 21, true});
    std::vector<MathBox> shrunk = formula_lines(ctx, tight, full.width * 0.5f);
    ASSERT_EQ(shrunk.size(), 1u);
    const float floor_size = 0.7f * 21.0f;
    EXPECT_NEAR(shrunk[0].width, layout_node(ctx, tight, {floor_size, floor_size, true}).width, 1e-3);
    // Narrower than 80 points still fits to 80.
    qv::JsonValue short_tree = tree(R"j(["g", [["i", "x"]]])j");
    EXPECT_EQ(formula_lines(ctx, short_tree, 10).size(), 1u);
    // A condition shrinks to no less than 11.625 points.
    qv::JsonValue condition = tree(R"j(["g", [["n", "0"], ["o", "≤"], ["t", "a long condition in words"], ["o", "≤"], ["n", "90"]]])j");
    MathBox at_full = layout_node(ctx, condition, {15.5f, 15.5f, false});
    MathBox fitted = condition_box(ctx, condition, 80);
    EXPECT_LT(fitted.width, at_full.width);
    EXPECT_NEAR(fitted.width, layout_node(ctx, condition, {11.625f, 11.625f, false}).width, 1e-3);
}

// Every formula of the shipped catalog passes the check and lays out, and
// the catalog carries one per capability.
TEST_F(MathLayout, EveryCatalogFormulaTypesets) {
    const ModelCatalog& catalog = force_model_catalog(0);
    ASSERT_EQ(catalog.caps.size(), 99u);
    std::size_t conditions = 0, with_trees = 0, entries = 0, left_aligned = 0;
    for (const auto& [key, cap] : catalog.caps) {
        ASSERT_TRUE(cap.math.has_value()) << key;
        if (!cap.cond_math.empty()) ++with_trees;
        entries += cap.cond_math.size();
        if (qv::json_write(*cap.math).find(R"("{","","l"])") != std::string::npos) ++left_aligned;
        FormulaLayout laid = layout_formula(*cap.math, kFormulaSize);
        EXPECT_FALSE(laid.error) << key << ": " << laid.error.value_or("");
        EXPECT_TRUE(cap.cond_math.empty() || cap.cond_math.size() == cap.conditions.size()) << key;
        for (const std::optional<qv::JsonValue>& c : cap.cond_math) {
            if (!c) continue;
            ++conditions;
            FormulaLayout laid_condition = layout_formula(*c, kConditionSize);
            EXPECT_FALSE(laid_condition.error) << key << " (condition): " << laid_condition.error.value_or("");
        }
    }
    // The condition trees: 27 capabilities, 48 entries, 30 trees and 18 null;
    // the case tables are left aligned.
    EXPECT_EQ(with_trees, 27u);
    EXPECT_EQ(entries, 48u);
    EXPECT_EQ(conditions, 30u);
    EXPECT_EQ(left_aligned, 2u);
}

}  // namespace
// Conditions shown as text take the signs of the typeset ones, so that one
// list never mixes "<=" with "≤" or "-90" with "−80".
TEST(ConditionText, OneNotationForComparisonsAndMinus) {
    struct Case {
        const char* written;
        const char* shown;
    };
    for (const Case& c : {
             Case{"0 < distance <= 15000 km", "0 < distance \u2264 15000 km"},
             Case{"latitude from -90 to 90 (the poles included)", "latitude from \u221290 to 90 (the poles included)"},
             Case{"heights from -100 km to 100000 km", "heights from \u2212100 km to 100000 km"},
             Case{"-0.5 <= r <= 1, n >= 3, a != b", "\u22120.5 \u2264 r \u2264 1, n \u2265 3, a \u2260 b"},
             Case{"lat in [-85.05, 85.05], x<=-3", "lat in [\u221285.05, 85.05], x\u2264\u22123"},
             // hyphens inside words and between numbers stay
             Case{"a 1-based index, north-east, 10-20 m", "a 1-based index, north-east, 10-20 m"},
             Case{"", ""},
         }) {
        EXPECT_EQ(condition_text_for_reading(c.written), c.shown) << c.written;
    }
}

}  // namespace desk
