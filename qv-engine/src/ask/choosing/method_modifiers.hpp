// A word that modifies the noun naming how a capability computes ("Wood
// curvature", "by TIN linear interpolation", "with an adaptive kernel") names
// a kind of that method; a kind the capability's own words do not say is
// another method, and the reading is doubted naming it.
#pragma once

#include <string_view>

#include "qv-engine/src/ask/placement/value_reader_state.hpp"

namespace qv {

// Whether `normal_word` is a noun that names a way of computing whatever
// capability it stands in ("method", "model", "kernel", "correction").
bool is_method_noun(std::string_view normal_word);

// Whether `normal_word` qualifies a method without naming another one
// ("usual", "standard", "same").
bool is_plain_qualifier(std::string_view normal_word);

// Doubts the reading where a method noun of its capability (a common noun of
// its name or keywords that names no input, or a method noun) stands after a
// word the capability does not say, in a shape that names a method: a
// capitalised or coded word ("Swiss", "D8-LTD"), a phrase after
// "by/with/using", the phrase that opens the question or a clause, or any
// phrase of a method noun.
void check_method_modifiers(ValueReaderState& s, const ReaderContext& c);

}  // namespace qv
