// A word that modifies the noun naming how a capability computes ("Wood
// curvature", "by TIN linear interpolation", "with an adaptive kernel") names
// a kind of that method; a kind the capability's own words do not say is
// another method, and the reading is doubted naming it.
#pragma once

#include <span>
#include <string_view>

#include "qv-engine/src/ask/placement/value_reader_state.hpp"

namespace qv {

// Whether `normal_word` is a noun that names a way of computing whatever
// capability it stands in ("method", "model", "kernel", "correction").
bool is_method_noun(std::string_view normal_word);

// "(GRS80, lat1 = 44, lat2 = 49, ...)": after the noun at `noun`, two inputs
// of the capability at least given by their symbols, so that the name before
// the noun names that set of parameters, no method.
bool states_parameters_after(const Procedure& p, std::span<const Token> tokens, std::size_t noun);

// Whether `normal_word` qualifies a method without naming another one
// ("usual", "standard", "same").
bool is_plain_qualifier(std::string_view normal_word);

// Doubts the reading where a noun of its capability's computing stands after
// a word the capability does not say, in a shape that names a method: a code
// before a noun of its name ("D8-LTD flow direction"); a phrase after
// "by/with/using" ("by TIN linear interpolation"); a method noun after a
// colon ("...: the vector ruggedness measure") or after "in the" ("in the
// mathematical sense"); a direction's noun in brackets or after a colon
// ("(astronomical azimuth)"); a result its name lists, after a colon
// ("Segregation: spatial dissimilarity"); or the one word that opens the
// question before a noun of its name and what it is of ("Wood curvature of").
// A noun of the name is a common word of the phrase that opens it and names
// no input: "density" of a density gradient names its data, "Albers" a person.
void check_method_modifiers(ValueReaderState& s, const ReaderContext& c);

}  // namespace qv
