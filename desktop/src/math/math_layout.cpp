// Atoms, rows with their operator spacing, and sub- and superscripts with
// primes. Every length is a fraction of the current size s; an atom's
// ascent and descent are fixed fractions chosen by the characters it holds,
// not the font's own metrics, so formulas line up the same in every font.
#include <imgui.h>

#include <cfloat>
#include <cmath>

#include "desktop/src/math/math_box.hpp"
#include "desktop/src/math/math_tree.hpp"
#include "desktop/src/app/fonts.hpp"
#include "qv-engine/src/text/unicode.hpp"
#include "qv-engine/src/text/utf8.hpp"

namespace desk {

namespace {

using qv::JsonKind;
using qv::JsonValue;

// Decodes the text one code point at a time, so the set may hold characters that take several
// bytes in UTF-8. Empty text contains nothing and gives false.
bool contains_any(std::string_view text, std::u32string_view set) {
    std::size_t pos = 0;
    while (pos < text.size()) {
        if (set.find(qv::utf8_next(text, pos)) != std::u32string_view::npos) return true;
    }
    return false;
}

FontFamily font_family_of(MathFamily family) {
    switch (family) {
        case MathFamily::Math:
            return FontFamily::Math;
        case MathFamily::MathItalic:
            return FontFamily::MathItalic;
        case MathFamily::MathBold:
            return FontFamily::MathBold;
        case MathFamily::Prose:
            return FontFamily::Proportional;
    }
    return FontFamily::Math;
}

bool is_node(const JsonValue& v) {
    return v.kind == JsonKind::Array && !v.items.empty() && v.items[0].kind == JsonKind::String;
}

const std::string& tag_of(const JsonValue& node) { return node.items[0].text; }

// Kinds after which a word operator ("sin", "ln") keeps a space.
bool spaced_before_word(std::string_view kind) {
    // These are node tags, apart from "close", which is the state layout_row records after a
    // closing bracket. Since "r", "o" and "p" are absent, a word gets no extra space here after
    // another upright atom, an operator (which brings its own gap) or a "p" atom.
    static constexpr std::string_view kinds[] = {"^", "_", "^_", "a", "d", "f", "g", "i", "k", "n", "q", "close"};
    for (std::string_view k : kinds) {
        if (k == kind) return true;
    }
    return false;
}

// A word is an "r" atom of two or more characters, all alphabetic: "sin" is one, while "d", "12"
// and "x1" are not.
bool is_word(const JsonValue& node) {
    if (tag_of(node) != "r") return false;
    const std::string& text = node_text(node, 1);
    if (qv::utf8_length(text) < 2) return false;
    std::size_t pos = 0;
    while (pos < text.size()) {
        if (!qv::uni_is_alphabetic(qv::utf8_next(text, pos))) return false;
    }
    return true;
}

// A box with no items: in a row it only moves the pen by its width.
MathBox empty_box(float width) {
    MathBox box;
    box.width = width;
    return box;
}

}  // namespace

// [SECTION] Box helpers

float max_ignoring_nan(float a, float b) {
    // A NaN operand loses to the other one, so one bad measure does not spread through the layout:
    // NaN and 2 give 2. Only two NaNs give NaN.
    if (std::isnan(b)) return a;
    if (std::isnan(a)) return b;
    return a > b ? a : b;
}

float min_ignoring_nan(float a, float b) {
    if (std::isnan(b)) return a;
    if (std::isnan(a)) return b;
    return a < b ? a : b;
}

// Scripts shrink to 0.71 of the current size but not below half the base size. From a base of 20
// the first level is 14.2, the second 10.08, and the third would be 7.16 but is held at 10. A NaN
// base size drops the floor.
float script_size(const MathStyle& style) {
    float half = 0.5f * style.base_size;
    if (std::isnan(half)) return 0.71f * style.size;
    return std::max(0.71f * style.size, half);
}

// The base size is passed on unchanged, so the floor in script_size refers to the formula's own
// size at every depth. Display is switched off, which narrows the operator gaps in layout_row.
MathStyle script_style(const MathStyle& style) { return {script_size(style), style.base_size, false}; }

// One tall character is enough to make the whole text tall: digits, capitals, letters with
// ascenders, brackets and large signs. "xa" stays low and "xb" is tall.
bool is_tall_text(std::string_view text) {
    std::size_t pos = 0;
    while (pos < text.size()) {
        char32_t c = qv::utf8_next(text, pos);
        if ((c >= U'0' && c <= U'9') || qv::uni_is_uppercase(c)) return true;
        if (std::u32string_view(U"bdfhklt()[]{}|/∑∏∫√‖⌊⌋⌈⌉ℓ∂").find(c) != std::u32string_view::npos) return true;
    }
    return false;
}

// Brackets and the bar are in this set and in the tall one, so an atom holding them gets both the
// larger ascent and the larger descent.
bool is_deep_text(std::string_view text) { return contains_any(text, U"gjpqyβγζημξρφχψ()[]{}|/,;∫⌊⌋"); }

// Only a single character qualifies. A sign outside the set, such as "=", is spaced as a relation
// in layout_row, with the wider gap and no unary case.
bool is_binary_operator(std::string_view text) {
    if (qv::utf8_length(text) != 1) return false;
    return contains_any(text, U"+−·×÷±∓∩∪∖∧∨⊕⊗⊙∘∗∙⊔");
}

bool is_prime(std::string_view text) { return text == "′" || text == "″" || text == "‴"; }

// Moves the child's items into the parent, offset by dx and dy, and grows the parent's ascent and
// descent to cover them. y points down, so a child of ascent 10 placed at dy -4 reaches 14 above
// the parent's baseline. The parent's width is left alone: each caller must set it.
void place_box(MathBox& parent, MathBox&& child, float dx, float dy) {
    parent.ascent = max_ignoring_nan(parent.ascent, child.ascent - dy);
    parent.descent = max_ignoring_nan(parent.descent, child.descent + dy);
    auto shift = [dx, dy](MathPoint& p) {
        p.x += dx;
        p.y += dy;
    };
    parent.items.reserve(parent.items.size() + child.items.size());
    for (MathItem& item : child.items) {
        std::visit(
            [&](auto& it) {
                using T = std::decay_t<decltype(it)>;
                if constexpr (std::is_same_v<T, MathText>) {
                    shift(it.pos);
                } else if constexpr (std::is_same_v<T, MathFilledRect>) {
                    shift(it.min);
                    shift(it.max);
                } else if constexpr (std::is_same_v<T, MathPolyline>) {
                    for (MathPoint& p : it.points) shift(p);
                } else {
                    // Every remaining item type lands here, so a new type without a centre does
                    // not compile until it gets its own branch.
                    shift(it.centre);
                }
            },
            item);
        parent.items.push_back(std::move(item));
    }
    child.items.clear();
}

// [SECTION] Atoms

MathBox layout_atom(const MathContext&, std::string_view text, MathFamily family, float size, std::uint32_t colour) {
    MathBox box;
    ImFont* font = font_for(font_family_of(family), size);
    float width = 0;
    // Used when there is no loaded font or the text is empty. Otherwise the font's ascent, stored
    // for its own FontSize, is scaled to the wanted size: an ascent of 30 at FontSize 32 becomes
    // 15 at size 16.
    float baseline = 0.93f * size;
    if (font != nullptr && font->FontSize > 0) {
        width = font->CalcTextSizeA(size, FLT_MAX, 0.0f, text.data(), text.data() + text.size()).x;
        if (!text.empty()) baseline = font->Ascent * size / font->FontSize;
    }
    box.width = width;
    // Text is positioned by its top edge, so the negative offset puts the baseline at y 0, where
    // all boxes are aligned. The string is copied into shared storage, since the view may not
    // outlive the caller.
    box.items.push_back(MathText{std::make_shared<const std::string>(text), font, size, colour, {0, -baseline}});
    box.ascent = (is_tall_text(text) ? 0.74f : 0.54f) * size;
    box.descent = (is_deep_text(text) ? 0.22f : 0.02f) * size;
    return box;
}

// [SECTION] Nodes

MathBox layout_node(const MathContext& ctx, const JsonValue& node, const MathStyle& style) {
    // Picks the layout by tag. The arguments are indexed without bounds tests, so the tree must
    // have passed check_math_tree first; an unknown tag gives a default box.
    const float s = style.size;
    const std::string& tag = tag_of(node);
    const std::size_t args = node.items.size() - 1;
    auto arg = [&](std::size_t k) -> const JsonValue& { return node.items[k]; };
    // A missing argument and an explicit null both count as absent, for a root's index and a big
    // operator's limits.
    auto optional_arg = [&](std::size_t k) -> const JsonValue* {
        return k <= args && arg(k).kind != JsonKind::Null ? &arg(k) : nullptr;
    };
    if (tag == "n" || tag == "o" || tag == "p" || tag == "r") {
        return layout_atom(ctx, node_text(node, 1), MathFamily::Math, s, ctx.colour);
    }
    if (tag == "i") {
        const std::string& text = node_text(node, 1);
        MathBox box = layout_atom(ctx, text, MathFamily::MathItalic, s, ctx.colour);
        // Set here so that layout_scripts can treat a lone italic letter differently from other
        // bases. Characters are counted, not bytes, so a Greek letter qualifies.
        box.single_letter = qv::utf8_length(text) == 1;
        return box;
    }
    if (tag == "k") return layout_atom(ctx, node_text(node, 1), MathFamily::MathBold, s, ctx.colour);
    if (tag == "t") return layout_atom(ctx, node_text(node, 1), MathFamily::Prose, 0.94f * s, ctx.prose_colour);
    if (tag == "s") {
        std::optional<double> em = args >= 1 ? qv::json_number_f64(arg(1)) : std::nullopt;
        return empty_box(static_cast<float>(em.value_or(0.0)) * s);
    }
    if (tag == "g") return layout_row(ctx, arg(1).items, style);
    if (tag == "_") return layout_scripts(ctx, arg(1), &arg(2), nullptr, style);
    if (tag == "^") return layout_scripts(ctx, arg(1), nullptr, &arg(2), style);
    if (tag == "^_") return layout_scripts(ctx, arg(1), &arg(2), &arg(3), style);
    if (tag == "f") {
        // The bar goes only when the third argument is a number whose text is "0"; leaving the
        // argument out keeps it.
        bool bar = !(args >= 3 && arg(3).kind == JsonKind::Number && arg(3).text == "0");
        return layout_fraction(ctx, arg(1), arg(2), bar, style);
    }
    if (tag == "q") return layout_root(ctx, arg(1), optional_arg(2), style);
    if (tag == "d") {
        // The body comes first, because the fences are built around a finished box.
        MathBox body = layout_node(ctx, arg(3), style);
        return layout_fences(ctx, node_text(node, 1), node_text(node, 2), std::move(body), s);
    }
    if (tag == "L") return layout_big_operator(ctx, node_text(node, 1), optional_arg(2), optional_arg(3), style);
    if (tag == "a") return layout_accent(ctx, node_text(node, 1), arg(2), style);
    if (tag == "m") {
        std::string_view alignment = args >= 4 && arg(4).kind == JsonKind::String ? std::string_view(arg(4).text) : "c";
        return layout_matrix(ctx, arg(1), node_text(node, 2), node_text(node, 3), alignment, style);
    }
    return MathBox{};
}

// [SECTION] Rows

MathBox layout_row(const MathContext& ctx, const std::vector<JsonValue>& children, const MathStyle& style) {
    const float s = style.size;
    // Display spacing applies at about the base size or when the style asks for it. At size 20 a
    // relation gets 0.28 * 20 = 5.6 on each side; in a script of size 14.2 it gets 0.6 of its
    // share, about 2.4.
    const bool display = s >= 0.99f * style.base_size || style.display;
    MathBox row;
    float pen = 0;
    auto append = [&](MathBox&& b) {
        float w = b.width;
        place_box(row, std::move(b), pen, 0);
        pen += w;
    };
    auto space = [&](float w) { append(empty_box(w)); };
    std::optional<std::string> previous;
    for (std::size_t k = 0; k < children.size(); ++k) {
        const JsonValue& node = children[k];
        // A child that is not a node is passed over and leaves the previous kind as it was.
        if (!is_node(node)) continue;
        const std::string& tag = tag_of(node);
        if (tag == "o") {
            const std::string& text = node_text(node, 1);
            // With no operand before it, a binary operator is a sign and takes no gap: the minus
            // in "−x" or "(−x" touches the x, while in "a−b" it has 0.22 of the size on both
            // sides. A relation keeps its gap even at the start of a row.
            bool unary = !previous || *previous == "open" || *previous == "o" || *previous == "p" || *previous == "s";
            float gap = 0.28f;
            if (is_binary_operator(text)) gap = unary ? 0.0f : 0.22f;
            gap *= s * (display ? 1.0f : 0.6f);
            space(gap);
            append(layout_atom(ctx, text, MathFamily::Math, s, ctx.colour));
            space(gap);
            previous = "o";
            continue;
        }
        bool word = is_word(node);
        if (word && previous && spaced_before_word(*previous)) space(0.2f * s);
        append(layout_node(ctx, node, style));
        if (tag == "p") space(0.17f * s);
        // The space after a word depends on the next node's raw tag: "sin" before an "i" atom gets
        // one, but before "(", which is an "r" atom, it does not.
        if (word && k + 1 < children.size() && is_node(children[k + 1])) {
            const std::string& next = tag_of(children[k + 1]);
            if (next != "close" && spaced_before_word(next)) space(0.2f * s);
        }
        previous = tag;
        // Brackets are plain "r" atoms, so their role is recorded by text. This makes an operator
        // after "(" unary and lets a word after ")" have its space.
        if (tag == "r") {
            const std::string& text = node_text(node, 1);
            if (text == "(" || text == "[" || text == "{") previous = "open";
            if (text == ")" || text == "]" || text == "}") previous = "close";
        }
    }
    // place_box does not track width, so the pen's final position becomes the row's width,
    // trailing gaps included.
    row.width = pen;
    row.single_letter = false;
    return row;
}

// [SECTION] Scripts

MathBox layout_scripts(const MathContext& ctx, const JsonValue& base, const JsonValue* sub, const JsonValue* sup,
                       const MathStyle& style) {
    const float s = style.size;
    // Scripts on a big operator become its lower and upper limits, with only the symbol taken from
    // the base.
    if (tag_of(base) == "L") return layout_big_operator(ctx, node_text(base, 1), sub, sup, style);
    MathBox B = layout_node(ctx, base, style);

    // A leading prime sits close to its base, like the letter's own mark.
    std::optional<JsonValue> rest;
    // The prime may be the whole superscript or the first node of a superscript row. Only that
    // first node is taken; later primes stay with the rest of the row.
    if (sup != nullptr) {
        const JsonValue* prime_node = nullptr;
        bool in_row = false;
        if (tag_of(*sup) == "r" && is_prime(node_text(*sup, 1))) {
            prime_node = sup;
        } else if (tag_of(*sup) == "g" && !sup->items[1].items.empty()) {
            const JsonValue& first = sup->items[1].items[0];
            if (is_node(first) && tag_of(first) == "r" && is_prime(node_text(first, 1))) {
                prime_node = &first;
                in_row = true;
            }
        }
        if (prime_node != nullptr) {
            // The prime is set at 0.92 of the full size, not at script size.
            MathBox prime = layout_atom(ctx, node_text(*prime_node, 1), MathFamily::Math, 0.92f * s, ctx.colour);
            // The prime tucks in against a letter; only an italic f's hook
            // needs it further out.
            const bool hooked = B.single_letter && tag_of(base) == "i" && node_text(base, 1) == "f";
            float offset = (hooked ? 0.17f : B.single_letter ? 0.05f : 0.04f) * s;
            float prime_width = prime.width;
            place_box(B, std::move(prime), B.width + offset, -0.06f * s);
            B.width += offset + prime_width;
            // The base now ends in a prime, so a superscript that follows uses the narrow gap
            // instead of the one for a lone letter.
            B.single_letter = false;
            if (in_row && sup->items[1].items.size() > 1) {
                // The nodes after the prime become a new row, set as an ordinary superscript: for
                // f with prime and 2, the 2 is raised beside the primed f. "rest" is declared
                // outside this block because sup points into it until the layout is done.
                std::vector<JsonValue> others(sup->items[1].items.begin() + 1, sup->items[1].items.end());
                rest = qv::json_array({qv::json_string("g"), qv::json_array(std::move(others))});
            }
            sup = rest ? &*rest : nullptr;
            if (sup == nullptr && sub == nullptr) return B;
        }
    }

    MathStyle script = script_style(style);
    std::optional<MathBox> P, S;
    if (sup != nullptr) P = layout_node(ctx, *sup, script);
    if (sub != nullptr) S = layout_node(ctx, *sub, script);
    float sup_shift = 0, sub_shift = 0;
    if (P) {
        // The largest of three shifts wins: a minimum, one that follows a tall base, and one that
        // keeps the script's bottom 0.25 of the size above the baseline. At size 20, x with
        // superscript 2 compares 8.4, 10.8 - 6 = 4.8 and 0.28 + 5 = 5.28, and rises by 8.4.
        sup_shift = max_ignoring_nan(max_ignoring_nan(0.42f * s, B.ascent - 0.3f * s), P->descent + 0.25f * s);
    }
    if (S) {
        // The same for the subscript: a minimum, one that follows a deep base, and one that keeps
        // the script's top at most 0.55 of the size above the baseline.
        sub_shift = max_ignoring_nan(max_ignoring_nan(0.18f * s, B.descent + 0.06f * s), S->ascent - 0.55f * s);
    }
    if (P && S) {
        sub_shift = max_ignoring_nan(sub_shift, 0.25f * s);
        // The clear height between the two scripts; when it is too small only the subscript moves.
        // At size 20, x with superscript y and subscript 2 has the upper one ending at 8.4 - 3.12
        // = 5.28 and the lower one starting at 10.51 - 5 = 5.51. The gap of -0.23 is short of 2.4,
        // so the subscript drops by another 2.63.
        float gap = (sup_shift - P->descent) - (S->ascent - sub_shift);
        if (gap < 0.12f * s) sub_shift += 0.12f * s - gap;
    }
    // Only the superscript uses this wider step after a lone letter; the subscript stays at 0.02
    // of the size.
    const float dx = (B.single_letter ? 0.06f : 0.02f) * s;
    float extra = 0;
    MathBox out;
    float base_width = B.width;
    place_box(out, std::move(B), 0, 0);
    if (P) {
        extra = max_ignoring_nan(extra, dx + P->width);
        place_box(out, std::move(*P), base_width + dx, -sup_shift);
    }
    if (S) {
        extra = max_ignoring_nan(extra, 0.02f * s + S->width);
        place_box(out, std::move(*S), base_width + 0.02f * s, sub_shift);
    }
    // The scripts share one column, so the wider of the two sets the width, plus a small margin.
    out.width = base_width + extra + 0.04f * s;
    out.single_letter = false;
    return out;
}

}  // namespace desk
