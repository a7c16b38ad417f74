// The box model of the formula typesetter: a laid-out piece of a formula is
// a list of drawing items in local coordinates plus its width, ascent and
// descent. The origin is on the baseline at the box's left edge, x grows to
// the right and y downwards (a point above the baseline has a negative y).
// Lengths are in points and proportional to the font size s.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "qv-engine/src/text/json.hpp"

struct ImFont;

namespace desk {

struct MathPoint {
    float x = 0, y = 0;
};

// A single line of text in one font at one size; its top-left corner is
// `pos`. The text is shared: boxes are moved into their parents, never copied.
struct MathText {
    std::shared_ptr<const std::string> text;
    ImFont* font = nullptr;  // none when no toolkit fonts are installed
    float size = 0;
    std::uint32_t colour = 0xFFFFFFFF;  // the toolkit's packed colour
    MathPoint pos;
};
struct MathFilledRect {
    MathPoint min, max;
};
struct MathPolyline {
    std::vector<MathPoint> points;
    float width = 1;
};
struct MathFilledCircle {
    MathPoint centre;
    float radius = 0;
};
struct MathCircle {
    MathPoint centre;
    float radius = 0;
    float width = 1;
};
using MathItem = std::variant<MathText, MathFilledRect, MathPolyline, MathFilledCircle, MathCircle>;

struct MathBox {
    std::vector<MathItem> items;
    float width = 0;
    float ascent = 0;
    float descent = 0;
    bool single_letter = false;  // an identifier of exactly one character
};

struct MathStyle {
    float size = 0;       // the font size s
    float base_size = 0;  // the formula's top-level size; scripts stay at or above half of it
    bool display = false;
};

// The font families a formula uses.
enum class MathFamily : std::uint8_t { Math, MathItalic, MathBold, Prose };

struct MathContext {
    std::uint32_t colour = 0xFFFFFFFF;
    std::uint32_t prose_colour = 0xFFFFFFFF;
};

// max(0.71 s, 0.5 b); 0.71 s when 0.5 b is not a number.
float script_size(const MathStyle& style);
MathStyle script_style(const MathStyle& style);

// Character classes of the atoms (a text is in a class when any of its
// characters is).
bool is_tall_text(std::string_view text);
bool is_deep_text(std::string_view text);
bool is_binary_operator(std::string_view text);
bool is_prime(std::string_view text);

// max and min that ignore a candidate that is not a number.
float max_ignoring_nan(float a, float b);
float min_ignoring_nan(float a, float b);

// Moves `child` into `parent` at (dx, dy): extents grow, items are
// translated and appended; the parent's width is the caller's.
void place_box(MathBox& parent, MathBox&& child, float dx, float dy);

// [SECTION] Layout (math_layout.cpp)

MathBox layout_node(const MathContext& ctx, const qv::JsonValue& node, const MathStyle& style);
MathBox layout_atom(const MathContext& ctx, std::string_view text, MathFamily family, float size,
                    std::uint32_t colour);
MathBox layout_row(const MathContext& ctx, const std::vector<qv::JsonValue>& children, const MathStyle& style);
MathBox layout_scripts(const MathContext& ctx, const qv::JsonValue& base, const qv::JsonValue* sub,
                       const qv::JsonValue* sup, const MathStyle& style);

// [SECTION] Constructions (math_constructs.cpp)

MathBox layout_fraction(const MathContext& ctx, const qv::JsonValue& numerator, const qv::JsonValue& denominator,
                        bool bar, const MathStyle& style);
MathBox layout_root(const MathContext& ctx, const qv::JsonValue& radicand, const qv::JsonValue* index,
                    const MathStyle& style);
MathBox layout_fences(const MathContext& ctx, std::string_view left, std::string_view right, MathBox&& body,
                      float s);
MathBox stretch_delimiter(const MathContext& ctx, std::string_view text, float ascent, float descent, float s);
std::vector<MathPoint> parenthesis_points(float top, float bottom, float width, bool closing);
MathBox layout_big_operator(const MathContext& ctx, std::string_view name, const qv::JsonValue* lower,
                            const qv::JsonValue* upper, const MathStyle& style);
MathBox layout_accent(const MathContext& ctx, std::string_view name, const qv::JsonValue& body,
                      const MathStyle& style);
MathBox layout_matrix(const MathContext& ctx, const qv::JsonValue& rows, std::string_view left,
                      std::string_view right, std::string_view alignment, const MathStyle& style);

}  // namespace desk
