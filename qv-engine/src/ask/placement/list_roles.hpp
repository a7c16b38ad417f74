// Lists named by the words of "<what> at <where> is <values>": "density at
// 1, 2, 3, 4, 5 km from the centre is 12000, 8100, ...", "at 1, 2, 3 km from
// the centre the density is 12000, 8100, ...". The list after "at" with a
// length after it is where the values are measured; the list after "is"
// is what is measured there, named by the subject of "is".
#pragma once

#include <optional>
#include <vector>

#include "qv-engine/src/ask/notation/tokens.hpp"
#include "qv-engine/src/ask/placement/value_context.hpp"
#include "qv-engine/src/pack/pack.hpp"

namespace qv {

// The words that name the list starting at token `start` by such a
// sentence, in place of the words around it; none when the list is not
// written so.
std::optional<std::vector<ContextWord>> worded_list_context(const std::vector<Token>& tokens, std::size_t start);

// "for distances 1, 2, 4, 8 km and densities 9000, 7000, ...": the noun
// right before each list names it where that noun is the thing an input
// is ("distances from the centre", "population densities at those
// distances"), not merely a word of its description. For each list start,
// the index into `inputs` it names; none unless every list is named by
// exactly one input and no two by the same.
std::optional<std::vector<std::size_t>> lists_named_by_nouns(const std::vector<Token>& tokens,
                                                             const std::vector<std::size_t>& starts,
                                                             const std::vector<const ProcedureInput*>& inputs);

}  // namespace qv
