// Negated choices and defaults, and the words that negate.
#pragma once

#include <string>
#include <string_view>

#include "qv-engine/src/ask/placement/value_reader_state.hpp"

namespace qv {

// A word that negates or turns what follows it ("not", "without", "rather").
bool is_meaning_changing_word(std::string_view normal_word);
// Negated choices and defaults; a doubt for a negation of the capability's words.
void read_negations(ValueReaderState& s, const ReaderContext& c);

}  // namespace qv
