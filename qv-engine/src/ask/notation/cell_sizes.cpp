// The size of a grid cell in degrees: "1° x 1°", "0.5° × 0.5°", "1 by 1
// degree", "a 0.25-degree grid cell", "a 0.25° grid". No capability takes such a size; the
// cell's edges are what the question states as values, so the size is
// context, said beside the answer.
#include "qv-engine/src/ask/notation/notation_readers.hpp"

namespace qv {

namespace {

// A degree mark or word right after a number ending at e: the position after it.
std::optional<std::size_t> degree_after(const NotationText& t, std::size_t e) {
    if (t[e] == kDegreeSign) return e + 1;
    std::size_t k = t[e] == '-' ? e + 1 : skip_blanks(t, e);
    const std::string w = word_at(t, k);
    if (w == "degree" || w == "degrees" || w == "deg") return k + w.size();
    return std::nullopt;
}

bool names_a_cell(const std::string& w) {
    return w == "cell" || w == "cells" || w == "grid" || w == "square" || w == "squares" || w == "box" ||
           w == "boxes" || w == "tile" || w == "tiles" || w == "graticule" || w == "block" || w == "quadrangle";
}

}  // namespace

std::optional<TypedThing> read_cell_size(const NotationText& t, std::size_t i) {
    if (!number_starts_at(t, i)) return std::nullopt;
    std::optional<DigitsRead> a = read_digits(t, i);
    if (!a) return std::nullopt;
    std::optional<std::size_t> a_deg = degree_after(t, a->end);
    std::size_t k = skip_blanks(t, a_deg.value_or(a->end));
    const bool by = word_at(t, k) == "by";
    if (t[k] == 'x' || t[k] == 0x00D7 || by) {
        k = skip_blanks(t, k + (by ? 2 : 1));
        std::optional<DigitsRead> b = read_digits(t, k);
        if (!b || b->value != a->value) return std::nullopt;  // a square cell: "1° x 1°"
        std::optional<std::size_t> b_deg = degree_after(t, b->end);
        if (!b_deg || is_alnum_at(t, *b_deg)) return std::nullopt;
        TypedThing c = typed_thing(ThingKind::Context, i, *b_deg, 0.0);
        c.context = ContextKind::CellSize;
        return c;
    }
    // "a 0.25-degree grid cell", "a 0.25° grid", "a 1 degree cell": the size
    // written before the cell's name
    if (!a_deg) return std::nullopt;
    const bool before_a_name = t[a->end] == '-' || t[a->end] == kDegreeSign ||
                               word_at(t, skip_blanks(t, a->end)) == "degree";
    if (!before_a_name) return std::nullopt;
    if (!names_a_cell(word_at(t, skip_blanks(t, *a_deg)))) return std::nullopt;
    TypedThing c = typed_thing(ThingKind::Context, i, *a_deg, 0.0);
    c.context = ContextKind::CellSize;
    return c;
}

}  // namespace qv
