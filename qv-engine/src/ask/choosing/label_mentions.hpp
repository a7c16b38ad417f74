// Labels of the items a question names, and every later mention of them.
//
// A label is a word that names an item whose value the reading took: a
// letter or two with or without a number ("A", "P2", "WP1"), "#4", or a name written
// as a place's ("Metro", "Zorblat"), written right before the item's value
// ("A (12.4, 8.1)", "A is Berlin (52.5, 13.4)", "T1 120 of 400", "A: 3 km",
// "Metro has 8900000"), or in brackets after it ("Berlin (A) 52.5 N").
// Items are named only when two or more labels are. Any other place where a
// label is written again ("from B to A", "all but D", "I doubt C") says
// something about its item; some rule must read it (a role, an exclusion,
// a kept item), or the reading is in doubt, naming the mention. A letter
// written only where a label takes a role ("from C to A" where C names
// nothing) is in doubt too.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "qv-engine/src/ask/notation/tokens.hpp"

namespace qv {

struct LabelMention {
    std::size_t at = 0;  // the token of the label
    std::string label;   // as written, without a possessive "'s"
    bool value_unread = false;  // written as an item's label, before a value the reading did not take
    bool names_nothing = false;  // a letter written where a label takes a role, naming no item ("from C to A")
    bool numbered = false;  // a noun and a number ("site 3"), which the reading sets aside unless a rule reads it
};

// The label as a name of items, or empty: "A", "P2", "Zorblat"; not the
// hemisphere letters, nor a word that is not a name.
std::string label_name(const Token& t);

// Every mention of a label of the question that is not where the label
// names its item, nor a run of labels restating their order; `placed` says
// for each token whether a rule placed it in an input.
std::vector<LabelMention> label_mentions(const std::vector<Token>& tokens, const std::vector<bool>& placed);

}  // namespace qv
