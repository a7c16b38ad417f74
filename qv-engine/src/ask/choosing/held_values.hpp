// Whether a question holds values of the kinds a capability's inputs take:
// a capability that needs a network's edges, a grid of heights or a list
// of several values is no candidate for a question that writes none.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "qv-engine/src/ask/notation/tokens.hpp"
#include "qv-engine/src/ask/notation/typed_things.hpp"
#include "qv-engine/src/pack/pack.hpp"

namespace qv {

// Whether `question` may hold a list: more than two points, or more than two
// numbers and quantities beside its points. Numbers of names ("S-104",
// "WGS84") and the numbers of typed things that are no value of a list (a
// date, a zone, a scale) do not count; a number the typed things do not
// cover counts, whatever it is.
bool holds_a_list(std::string_view question, const std::vector<TypedThing>& things);

// Whether the capability takes, among its required inputs, a value only a
// list can give: a network's edges, a matrix, or a list of three values or more.
bool takes_a_list(const Procedure& procedure);

// Whether a number input among `needs` takes a quantity of a dimension (a
// height, a map's length) of which no number of `tokens` is written in a
// unit: the question cannot fill it. A needed number of no dimension (a
// count, a latitude) may be any plain number.
bool holds_no_quantity_of_a_needed_kind(const ModelPack& pack, const Procedure& procedure,
                                       const std::vector<std::string>& needs, const std::vector<Token>& tokens);

}  // namespace qv
