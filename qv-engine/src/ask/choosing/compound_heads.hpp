// The head noun of a compound in a capability's name ("line" of "rhumb
// line"): said alone, it names any line ("the AB line"), so it tells the
// capability only beside the word that makes the compound.
#pragma once

#include <string_view>

#include "qv-engine/src/ask/reader/reader_words.hpp"

namespace qv {

// Whether `word` (normal form) ends a compound of `name` whose first word
// the question's words (normal forms) do not say.
bool head_said_without_its_compound(std::string_view name, std::string_view word, const WordSet& question);

}  // namespace qv
