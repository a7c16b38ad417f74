// The compound kinds of a formula: fractions, roots, fences with
// delimiters drawn to any height, big operators, accents and matrices.
// Lines, rules and curves are items in the formula colour.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "desktop/src/math/math_box.hpp"
#include "desktop/src/math/math_tree.hpp"
#include "qv-engine/src/text/utf8.hpp"

namespace desk {

namespace {

using qv::JsonValue;

constexpr float kPi = std::numbers::pi_v<float>;

MathBox empty_box(float width) {
    MathBox box;
    box.width = width;
    return box;
}

}  // namespace

// [SECTION] Fractions

MathBox layout_fraction(const MathContext& ctx, const JsonValue& numerator, const JsonValue& denominator, bool bar,
                        const MathStyle& style) {
    const float s = style.size;
    // A display fraction keeps its children at full size but turns display off, so a fraction
    // nested inside it falls to script_size. Outside display the children shrink at once.
    MathStyle child{style.display ? s : script_size(style), style.base_size, false};
    MathBox N = layout_node(ctx, numerator, child);
    MathBox D = layout_node(ctx, denominator, child);
    const float W = max_ignoring_nan(N.width, D.width) + 2 * 0.12f * s;
    // Positions count from the baseline, with y growing downwards, and the bar's centre lies h
    // above it. At s = 20 in display, h = 6, t = 1.1 and g = 3.2: the bar runs from y = -6.55 to
    // -5.45, the numerator's lowest point sits at -9.75 and the denominator's top at -2.25.
    const float h = 0.3f * s;
    const float t = std::max(0.055f * s, 1.0f);
    const float half = t / 2;
    const float g = (style.display ? 0.16f : 0.1f) * s;
    MathBox box;
    // The offsets are worked out before the boxes are moved into place_box. They don't depend on
    // `bar`, so a stack without a bar keeps the same spacing.
    float nx = (W - N.width) / 2, ny = -(h + half + g + N.descent);
    float dx = (W - D.width) / 2, dy = half - h + g + D.ascent;
    place_box(box, std::move(N), nx, ny);
    place_box(box, std::move(D), dx, dy);
    if (bar) box.items.push_back(MathFilledRect{{0.06f * s, -h - half}, {W - 0.06f * s, half - h}});
    box.width = W;
    return box;
}

// [SECTION] Roots

MathBox layout_root(const MathContext& ctx, const JsonValue& radicand, const JsonValue* index, const MathStyle& style) {
    const float s = style.size, b = style.base_size;
    MathBox R = layout_node(ctx, radicand, style);
    const float u = 0.62f * s;
    const float A = R.ascent + 0.16f * s;
    const float D = R.descent + 0.04f * s;
    MathBox box;
    float O = 0;
    if (index != nullptr) {
        // The index shrinks twice by 0.71, with half the base size as the floor at each step. For
        // s = b = 20 this gives 14.2, then 10.082; for s = 14.2 and b = 20 the first step gives
        // 10.082 and the second stops at 10.
        MathStyle two_down{std::max(0.71f * std::max(0.71f * s, 0.5f * b), 0.5f * b), b, false};
        MathBox I = layout_node(ctx, *index, two_down);
        // The index may reach over the first 0.35 u of the sign. Only what is wider than that
        // pushes the sign right by O, and a narrow index leaves O at 0.
        O = std::max(I.width - 0.35f * u, 0.0f);
        float iy = -(0.15f * A + I.descent + 0.1f * s);
        place_box(box, std::move(I), 0, iy);
    }
    const float stroke = std::max(0.06f * s, 1.0f);
    const float rw = R.width;
    // A short tick, down to D, up to the overbar at A and along it. The bar ends 0.1 s past the
    // radicand's width and the radicand starts 0.05 s in, so 0.05 s of bar stands out on either
    // side.
    box.items.push_back(MathPolyline{{{O, -0.3f * A},
                                      {O + 0.18f * u, -0.4f * A},
                                      {O + 0.48f * u, D},
                                      {O + u, -A},
                                      {O + u + rw + 0.1f * s, -A}},
                                     stroke});
    place_box(box, std::move(R), O + u + 0.05f * s, 0);
    box.ascent = max_ignoring_nan(box.ascent, A + stroke);
    box.descent = max_ignoring_nan(box.descent, D);
    box.width = O + u + rw + 0.16f * s;
    return box;
}

// [SECTION] Fences and stretched delimiters

std::vector<MathPoint> parenthesis_points(float top, float bottom, float width, bool closing) {
    // Half a sine wave in 16 steps. The ends stay at 0.3 of the width for a closing sign and 0.7
    // for an opening one, and the middle bows to 0.75 or 0.25.
    std::vector<MathPoint> points;
    const float H = bottom - top;
    for (int k = 0; k <= 16; ++k) {
        float tau = static_cast<float>(k) / 16.0f;
        float bow = 0.45f * width * std::sin(kPi * tau);
        float x = closing ? 0.3f * width + bow : 0.7f * width - bow;
        points.push_back({x, top + tau * H});
    }
    return points;
}

// Draws a delimiter as strokes from asc above the baseline to desc below it, so it takes the
// height asked for while its width and stroke depend on s alone. asc + desc must be above zero,
// since the brace divides by half of it. Callers add their own clearance first.
MathBox stretch_delimiter(const MathContext& ctx, std::string_view text, float asc, float desc, float s) {
    const float W = 0.45f * s;
    const float top = -asc, bottom = desc, middle = (desc - asc) / 2, H = asc + desc;
    const float stroke = std::max(0.075f * s, 1.3f);
    MathBox box;
    box.width = W;
    box.ascent = asc;
    box.descent = desc;
    auto line = [&](std::vector<MathPoint> points) { box.items.push_back(MathPolyline{std::move(points), stroke}); };
    auto brace = [&](bool closing) {
        std::vector<MathPoint> points;
        for (int k = 0; k <= 48; ++k) {
            float y = top + (static_cast<float>(k) / 48.0f) * H;
            float u = std::min(std::fabs(y - middle) / (H / 2), 1.0f);
            // u is 0 at the middle and 1 at either end. The shaft stays at 0.45 of the width,
            // eases out to 0.82 past u = 0.82 and eases in to the tip at 0.08 under u = 0.18. The
            // factor v * v * (3 - 2 * v) is flat at both ends, so the pieces join without a kink:
            // at u = 0.91, v = 0.5 and f = 0.635.
            float f = 0.45f;
            if (u > 0.82f) {
                float v = (u - 0.82f) / 0.18f;
                f = 0.45f + 0.37f * v * v * (3 - 2 * v);
            } else if (u < 0.18f) {
                float v = (0.18f - u) / 0.18f;
                f = 0.45f - 0.37f * v * v * (3 - 2 * v);
            }
            points.push_back({(closing ? 1 - f : f) * W, y});
        }
        line(std::move(points));
    };
    if (text == "(") {
        line(parenthesis_points(top, bottom, W, false));
    } else if (text == ")") {
        line(parenthesis_points(top, bottom, W, true));
    } else if (text == "[") {
        line({{0.8f * W, top}, {0.35f * W, top}, {0.35f * W, bottom}, {0.8f * W, bottom}});
    } else if (text == "]") {
        line({{0.2f * W, top}, {0.65f * W, top}, {0.65f * W, bottom}, {0.2f * W, bottom}});
    } else if (text == "⌈") {
        line({{0.8f * W, top}, {0.35f * W, top}, {0.35f * W, bottom}});
    } else if (text == "⌊") {
        line({{0.35f * W, top}, {0.35f * W, bottom}, {0.8f * W, bottom}});
    } else if (text == "⌉") {
        line({{0.2f * W, top}, {0.65f * W, top}, {0.65f * W, bottom}});
    } else if (text == "⌋") {
        line({{0.65f * W, top}, {0.65f * W, bottom}, {0.2f * W, bottom}});
    } else if (text == "‖") {
        line({{0.35f * W, top}, {0.35f * W, bottom}});
        line({{0.65f * W, top}, {0.65f * W, bottom}});
    } else if (text == "|") {
        line({{0.5f * W, top}, {0.5f * W, bottom}});
    } else if (text == "⟨") {
        line({{0.8f * W, top}, {0.25f * W, middle}, {0.8f * W, bottom}});
    } else if (text == "⟩") {
        line({{0.2f * W, top}, {0.75f * W, middle}, {0.2f * W, bottom}});
    } else if (text == "{") {
        brace(false);
    } else if (text == "}") {
        brace(true);
    } else {
        // A sign with no drawn shape comes from the font at size s, and the asc and desc asked for
        // are not applied.
        return layout_atom(ctx, text, MathFamily::Math, s, ctx.colour);
    }
    return box;
}

// Sets body between two delimiters on one baseline, left to right. The tall flag, TA and TD are
// read from body first, so the right delimiter can still be sized after body has been moved.
MathBox layout_fences(const MathContext& ctx, std::string_view left, std::string_view right, MathBox&& body, float s) {
    // At s = 20 the limit is 23. A body of 18 + 8 passes it and gets delimiters reaching 19.6
    // above and 9.6 below the baseline; a body of 14 + 5 keeps the font's own signs.
    const bool tall = body.ascent + body.descent > 1.15f * s;
    const float TA = max_ignoring_nan(body.ascent, 0.74f * s);
    const float TD = max_ignoring_nan(body.descent, 0.22f * s);
    auto delimiter = [&](std::string_view text) {
        if (text.empty()) return empty_box(0.05f * s);
        if (tall) return stretch_delimiter(ctx, text, TA + 0.08f * s, TD + 0.08f * s, s);
        return layout_atom(ctx, text, MathFamily::Math, s, ctx.colour);
    };
    const float gap = (tall ? 0.1f : 0.04f) * s;
    MathBox box;
    float pen = 0;
    auto append = [&](MathBox&& b) {
        float w = b.width;
        place_box(box, std::move(b), pen, 0);
        pen += w;
    };
    append(delimiter(left));
    pen += gap;
    append(std::move(body));
    pen += gap;
    append(delimiter(right));
    box.width = pen;
    return box;
}

// [SECTION] Big operators

MathBox layout_big_operator(const MathContext& ctx, std::string_view name, const JsonValue* lower,
                            const JsonValue* upper, const MathStyle& style) {
    const float s = style.size;
    MathStyle script = script_style(style);
    std::optional<MathBox> U, L;
    if (upper != nullptr) U = layout_node(ctx, *upper, script);
    if (lower != nullptr) L = layout_node(ctx, *lower, script);
    MathBox op;
    bool limits_around = true;
    bool integral = false;
    // The count is of characters, not bytes: "∫" takes three bytes but is one character and goes
    // to the symbol branch. A name such as "lim" is set as text and keeps its limits above and
    // below in any style.
    if (qv::utf8_length(name) >= 2) {
        op = layout_atom(ctx, name, MathFamily::Math, s, ctx.colour);
    } else {
        integral = name == "∫" || name == "∬" || name == "∭" || name == "∮" || name == "∯";
        // A display integral reaches over a root or a fraction beside it.
        float k = style.display ? (integral ? 2.2f : 1.45f) : (integral ? 1.25f : 1.1f);
        MathBox symbol = layout_atom(ctx, name, MathFamily::Math, s * k, ctx.colour);
        float a = (integral ? 0.93f : 0.77f) * s * k;
        float d = (integral ? 0.26f : 0.25f) * s * k;
        // For a display sum at s = 20, a = 22.33, d = 7.25 and shift = 1.54, so the symbol spans
        // from 20.79 above the baseline to 8.79 below it and its middle lies 6 above.
        float shift = (a - d) / 2 - 0.3f * s;
        float width = symbol.width;
        symbol.ascent = 0;
        symbol.descent = 0;
        // The glyph moves down by `shift`, centred on the axis 0.3 s above the baseline.
        place_box(op, std::move(symbol), 0, shift);
        op.ascent = a - shift;
        // The sums' glyphs reach a little below their nominal depth: keep a
        // fraction bar under them clear.
        op.descent = d + shift + (integral ? 0.0f : 0.08f * s);
        op.width = width;
        limits_around = !integral && style.display;
    }
    MathBox box;
    if (limits_around) {
        float w = op.width;
        if (U) w = max_ignoring_nan(w, U->width);
        if (L) w = max_ignoring_nan(w, L->width);
        float op_ascent = op.ascent, op_descent = op.descent, op_width = op.width;
        place_box(box, std::move(op), (w - op_width) / 2, 0);
        if (U) {
            // The gap is counted from the limit's near edge, its descent here and its ascent for
            // the lower one, so 0.12 s stays free however tall the limit is.
            float uy = -(op_ascent + 0.12f * s + U->descent);
            float ux = (w - U->width) / 2;
            place_box(box, std::move(*U), ux, uy);
        }
        if (L) {
            float ly = op_descent + 0.12f * s + L->ascent;
            float lx = (w - L->width) / 2;
            place_box(box, std::move(*L), lx, ly);
        }
        box.width = w + 0.1f * s;
        return box;
    }
    // An integral's upper limit starts at the symbol's right edge and its lower limit is drawn
    // back by 0.18 s. Other symbols push the upper limit out by 0.04 s instead.
    const float e = integral ? 0.0f : 0.04f * s;
    const float c = integral ? 0.18f * s : 0.0f;
    const float sym_width = op.width, sym_ascent = op.ascent, sym_descent = op.descent;
    place_box(box, std::move(op), 0, 0);
    float widest = 0;
    if (U) {
        widest = max_ignoring_nan(widest, U->width);
        // The baseline lies 0.35 s below the symbol's top, raised by the limit's descent up to 0.1
        // s. With s = 20, a symbol ascent of 22 and a limit descent of 5, uy = -(22 - 7 + 2) =
        // -17.
        float uy = -(sym_ascent - 0.35f * s + std::min(U->descent, 0.1f * s));
        place_box(box, std::move(*U), sym_width + e, uy);
    }
    if (L) {
        widest = max_ignoring_nan(widest, L->width);
        float ly = sym_descent - 0.1f * s + 0.5f * L->ascent;
        place_box(box, std::move(*L), sym_width - c, ly);
    }
    box.width = sym_width + widest + 0.12f * s;
    return box;
}

// [SECTION] Accents

MathBox layout_accent(const MathContext& ctx, std::string_view name, const JsonValue& body, const MathStyle& style) {
    const float s = style.size;
    MathBox X = layout_node(ctx, body, style);
    const float cx = 0.5f * X.width + (X.single_letter ? 0.08f * s : 0.0f);
    const float T = X.ascent + 0.1f * s;
    // Half the accent's width. At s = 20 a body 10 wide gives 4.5, and the result stays between
    // 3.6 and 40, so a very wide body is covered over its middle only.
    const float hw = std::clamp(0.45f * X.width, 0.18f * s, 2 * s);
    const float w = std::max(0.05f * s, 1.0f);
    if (name == "hat") {
        X.items.push_back(MathPolyline{{{cx - hw, -T}, {cx, -T - 0.16f * s}, {cx + hw, -T}}, w});
    } else if (name == "bar") {
        X.items.push_back(MathFilledRect{{cx - hw, -T - w}, {cx + hw, -T}});
    } else if (name == "vec") {
        float y = -T - 0.08f * s;
        X.items.push_back(MathPolyline{{{cx - hw, y}, {cx + hw, y}}, w});
        X.items.push_back(
            MathPolyline{{{cx + hw - 0.12f * s, y - 0.08f * s}, {cx + hw, y}, {cx + hw - 0.12f * s, y + 0.08f * s}}, w});
    } else if (name == "dot") {
        X.items.push_back(MathFilledCircle{{cx, -T - 0.06f * s}, 0.055f * s});
    } else if (name == "ddot") {
        X.items.push_back(MathFilledCircle{{cx - 0.12f * s, -T - 0.06f * s}, 0.055f * s});
        X.items.push_back(MathFilledCircle{{cx + 0.12f * s, -T - 0.06f * s}, 0.055f * s});
    } else if (name == "ring") {
        X.items.push_back(MathCircle{{cx, -T - 0.09f * s}, 0.08f * s, 0.8f * w});
    } else {
        // Names not matched above get a tilde: 12 steps of 30 degrees make one full sine wave
        // across 2 hw, rising first because y grows downwards.
        std::vector<MathPoint> tilde;
        for (int k = 0; k <= 12; ++k) {
            float angle = static_cast<float>(k) * 30.0f * kPi / 180.0f;
            tilde.push_back({cx - hw + static_cast<float>(k) * 2 * hw / 12, -T - 0.08f * s - 0.06f * s * std::sin(angle)});
        }
        X.items.push_back(MathPolyline{std::move(tilde), w});
    }
    // The same 0.22 s is reserved for each accent shape. Raising the ascent lets an outer accent
    // stand above this one, and clearing the flag centres that outer accent without the 0.08 s
    // shift.
    X.ascent = max_ignoring_nan(X.ascent, T + 0.22f * s);
    X.single_letter = false;
    return X;
}

// [SECTION] Matrices

MathBox layout_matrix(const MathContext& ctx, const JsonValue& rows, std::string_view left, std::string_view right,
                      std::string_view alignment, const MathStyle& style) {
    const float s = style.size;
    MathStyle cell_style{s, style.base_size, false};
    std::vector<std::vector<MathBox>> cells;
    std::size_t columns = 0;
    for (const JsonValue& row : rows.items) {
        std::vector<MathBox> laid;
        for (const JsonValue& cell : row.items) laid.push_back(layout_node(ctx, cell, cell_style));
        // Rows may differ in length: the longest sets the column count, and a short row leaves its
        // last columns blank.
        columns = std::max(columns, laid.size());
        cells.push_back(std::move(laid));
    }
    std::vector<float> column_width(columns, 0.0f);
    std::vector<float> row_ascent, row_descent;
    for (const std::vector<MathBox>& row : cells) {
        float a = 0.7f * s, d = 0.2f * s;
        for (std::size_t k = 0; k < row.size(); ++k) {
            column_width[k] = max_ignoring_nan(column_width[k], row[k].width);
            a = max_ignoring_nan(a, row[k].ascent);
            d = max_ignoring_nan(d, row[k].descent);
        }
        row_ascent.push_back(a);
        row_descent.push_back(d);
    }
    MathBox matrix;
    if (cells.empty()) {
        matrix.ascent = 0.3f * s;
    } else {
        float H = 0;
        for (std::size_t r = 0; r < cells.size(); ++r) H += row_ascent[r] + row_descent[r];
        H += static_cast<float>(cells.size() - 1) * 0.28f * s;
        // The block is centred 0.3 s above the baseline, the height at which layout_fraction puts
        // its bar. Two rows of the least height at s = 20 are 18 each, so H = 41.6, top = -26.8
        // and the row baselines fall at -12.8 and 10.8.
        const float top = -(0.3f * s + H / 2);
        // Column starts and each column's alignment: 'l' left, 'r' right, 'c' centred.
        std::vector<float> start(columns, 0.0f);
        std::vector<char> align(columns, 'c');
        float x = 0;
        for (std::size_t k = 0; k < columns; ++k) {
            start[k] = x;
            float gap = 0.8f * s;
            if (alignment == "l") {
                align[k] = 'l';
                gap = s;
            } else if (alignment == "rl") {
                align[k] = k % 2 == 0 ? 'r' : 'l';
                gap = k % 2 == 0 ? s : 0.0f;
            }
            x += column_width[k] + (k + 1 < columns ? gap : 0.0f);
        }
        float y = top;
        for (std::size_t r = 0; r < cells.size(); ++r) {
            float baseline = y + row_ascent[r];
            for (std::size_t k = 0; k < cells[r].size(); ++k) {
                MathBox& cell = cells[r][k];
                float offset = align[k] == 'l' ? 0.0f
                               : align[k] == 'r' ? column_width[k] - cell.width
                                                 : (column_width[k] - cell.width) / 2;
                place_box(matrix, std::move(cell), start[k] + offset, baseline);
            }
            y += row_ascent[r] + row_descent[r] + 0.28f * s;
        }
        matrix.width = x;
        matrix.ascent = 0.3f * s + H / 2;
        matrix.descent = std::max(0.0f, H / 2 - 0.3f * s);
    }
    if (left.empty() && right.empty()) return matrix;
    MathBox box;
    float pen = 0;
    auto append = [&](MathBox&& b) {
        float w = b.width;
        place_box(box, std::move(b), pen, 0);
        pen += w;
    };
    // Read before matrix is moved, and 0.06 s longer at both ends so the delimiters reach past the
    // cells. A side without a delimiter still gets the 0.18 s margin.
    const float asc = matrix.ascent + 0.06f * s, desc = matrix.descent + 0.06f * s;
    if (!left.empty()) append(stretch_delimiter(ctx, left, asc, desc, s));
    pen += 0.18f * s;
    append(std::move(matrix));
    pen += 0.18f * s;
    if (!right.empty()) append(stretch_delimiter(ctx, right, asc, desc, s));
    box.width = pen;
    return box;
}

}  // namespace desk
