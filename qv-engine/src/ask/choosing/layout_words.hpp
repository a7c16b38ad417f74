// Words that say how pasted numbers are laid out ("W rows: 0 1 1 ...",
// "rows in the same order as the wards", "row by row") are no convention of
// the weights: "row" chooses row-standardised weights only beside a word of
// standardising ("row-standardised", "standardised by rows", "row
// transform"). The words are rows of one table.
#pragma once

#include <string>
#include <vector>

namespace qv {

// `words` (question_words, lower case) with each layout noun that no word of
// standardising stands beside blanked, so that no choice is named by it.
std::vector<std::string> without_layout_nouns(std::vector<std::string> words);

}  // namespace qv
