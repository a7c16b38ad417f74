// A word no capability uses, set before the name of a result ("the kiglash
// x", "Brisket compactness index"), says which kind of that result is asked:
// a kind this program was never taught, so no result of its name answers it.
#pragma once

#include <optional>
#include <string>

#include "qv-engine/src/ask/placement/value_reader_state.hpp"
#include "qv-engine/src/ask/reader/reader_words.hpp"

namespace qv {

// The word of the asked phrase's head that no capability uses, that opens
// the question's sentence (after "the" at most) and stands right before
// words naming a result of this capability (a result's meaning or symbol)
// that are asked "of" something; none when there is no such word. A name ("the Zorblat x"), an owner
// ("Zorblat's"), a code in capitals or digits, a word the question writes
// again and a word of another language's tables are the person's own.
std::optional<std::string> unknown_kind_of_result(const ReaderContext& c, const NamePhrase& asked);

}  // namespace qv
