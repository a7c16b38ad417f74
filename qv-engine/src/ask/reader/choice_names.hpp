// The other names people give a choice's value: "plate carrée" is the
// equirectangular projection, "Sanson-Flamsteed" the sinusoidal one, and a
// datum its ellipsoid ("NAD83" is on GRS80).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "qv-engine/src/pack/pack.hpp"

namespace qv {

// The choice of `in` that the question's words (question_words) name by
// another name, or null when they name none or more than one.
const std::string* choice_named_otherwise(const ProcedureInput& in, const std::vector<std::string>& words);

// Whether the normal-form word is a word of another name of one of the
// capability's choices ("plate", "carrée").
bool in_other_choice_name(const Procedure& p, std::string_view normal_word);

}  // namespace qv
