// "GSD at 400 ft", "the swath at 120 m": a value right after "at" that
// follows the name of one of the capability's results is where that result
// is taken, an input's value; the result's words before it say what is
// asked, not which input the value is, and are no words of its context.
#pragma once

#include <cstddef>
#include <vector>

#include "qv-engine/src/ask/notation/tokens.hpp"
#include "qv-engine/src/ask/placement/value_context.hpp"
#include "qv-engine/src/pack/pack.hpp"

namespace qv {

void drop_result_words_before_at(std::vector<ContextWord>& context, std::size_t position, const Procedure& p,
                                 const std::vector<Token>& tokens);

// "on bearing 300 (geodesic)": a bracket right after a value whose words
// are all words of the capability's own name says how it is computed, not
// which input the value is; those words are no words of its context.
// `after` is the first token after the value and its unit.
void drop_method_words_in_brackets(std::vector<ContextWord>& context, std::size_t after, const Procedure& p,
                                   const std::vector<Token>& tokens);

}  // namespace qv
