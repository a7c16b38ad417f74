// Quantities that give the size of a thing of the person's story: where
// they stand in the words, and the noun of the thing they size. Whether such
// a size is said aside is weighed by the leftover's rules (no input or
// result of its kind is about the noun, and every input of its kind holds
// a value); these only find the shape of the words.
#pragma once

#include <cmath>
#include <cstddef>
#include <optional>
#include <vector>

#include "qv-engine/src/ask/notation/tokens.hpp"
#include "qv-engine/src/ask/notation/text_values.hpp"
#include "qv-engine/src/units/units.hpp"

namespace qv {

// "the 60 x 40 m paddock", "a 60 m x 40 m pen", "plot (100 m x 100 m, ...)":
// the number at `position` is a side of a size written as two or three
// sides joined by "x", "×" or "by", the last with a unit of a quantity and
// every unit written of the same kind. `noun` is the word right after the
// last unit, or the noun before the bracket the size opens; `unit` is the
// last side's.
struct SideOfSize {
    std::size_t noun = 0;
    UnitReading unit;
    std::vector<std::size_t> sides;  // the number of each side
};
std::optional<SideOfSize> side_of_size(const std::vector<Token>& tokens, std::size_t position);

// "plot (100 m x 100 m, area 10000 m²)": whether the product of the
// sides is an area the question states with its unit and a rule placed
// (`placed` says which tokens were), so that the sides say it again.
template <class Placed>
bool sides_restate_an_area(const std::vector<Token>& tokens, const SideOfSize& side, Placed placed);

// "through 15° of latitude", "for 12 degrees of latitude north of -4.5°",
// "10 degrees of arc": an amount of an axis, which a stretch spans, never a
// position on it. Positions are written with the words that place them:
// "at 45 degrees of latitude", "from 10 to 25 degrees of latitude".
bool amount_of_axis(const std::vector<Token>& tokens, std::size_t position);

// "over the bounding box of the points": the question says the region of
// its data is the points' own, so no other size is that region.
bool names_points_own_region(const std::vector<Token>& tokens);

// "vessel 78 m long", "a runway 2.4 km wide:": a quantity said right after
// the noun of a thing with a word of how far it extends along the ground,
// the clause ending there, or written between a determiner and the noun
// ("the 88 m wide pond"). Gives the noun's position; the extent word's is
// the token after the unit. A word of height ("high", "deep") is not one: a
// thing's height may add to a height the capability takes.
std::optional<std::size_t> extent_of_noun_before(const std::vector<Token>& tokens, std::size_t position,
                                                 const UnitReading& unit);

// "Outbound job, draught 11.8 m.": a noun and the quantity right after it
// said as a clause of their own, between marks of the sentence. Gives the
// noun's position: what the quantity measures.
std::optional<std::size_t> noun_of_quantity_clause(const std::vector<Token>& tokens, std::size_t position,
                                                   const UnitReading& unit);

// Whether the quantity at `position` opens a noun phrase of its own: after
// a determiner, at the start of a clause, or after one word of description
// that follows either ("Short 70 cm link", "the long 2 m tape"). `describes`
// says whether a word may be such a description.
template <class Describes>
bool opens_noun_phrase(const std::vector<Token>& tokens, std::size_t position, Describes describes);

bool is_determiner(const Token& t);
bool opens_clause_at(const std::vector<Token>& tokens, std::size_t position);

template <class Describes>
bool opens_noun_phrase(const std::vector<Token>& tokens, std::size_t position, Describes describes) {
    if (opens_clause_at(tokens, position) || (position > 0 && is_determiner(tokens[position - 1]))) return true;
    if (position == 0 || tokens[position - 1].kind != TokenKind::Word || !describes(position - 1)) return false;
    return opens_clause_at(tokens, position - 1) || (position >= 2 && is_determiner(tokens[position - 2]));
}

template <class Placed>
bool sides_restate_an_area(const std::vector<Token>& tokens, const SideOfSize& side, Placed placed) {
    if (side.sides.size() != 2) return false;
    double product = side.unit.parsed.factor * side.unit.parsed.factor;
    for (std::size_t k : side.sides) product *= tokens[k].value;
    if (!std::isfinite(product) || product <= 0.0) return false;
    const std::optional<Dimension> area = add_dimensions(side.unit.parsed.dim, side.unit.parsed.dim);
    if (!area) return false;
    for (std::size_t k = 0; k < tokens.size(); ++k) {
        if (tokens[k].kind != TokenKind::Number || !placed(k)) continue;
        const std::optional<UnitReading> u = read_unit_tokens(tokens, k);
        if (!u || !dimension_eq(u->parsed.dim, *area) || u->parsed.offset != 0.0) continue;
        if (std::abs(tokens[k].value * u->parsed.factor - product) <= 1e-9 * product) return true;
    }
    return false;
}

}  // namespace qv
