// Points written in prose as a list of items, each after the label that
// names it or bare, perhaps with a value after it:
//
//   "T1: (105, 212)"         "1: 0.0, 0.0; 2: 3.1, 2.6"    "[0, 0] [85, 40]"
//   "(0,0) 1.2 g/t, (100,0) 0.8"   "Q1: (0.0, 0.0) 42%"      "12.4/8.1, 15/9.7"
//   "0.4 0.3; 1.1 0.8"       "8.5 12 | 27 9.4"             "5 4, 12 11, 18 8"
//   "(0; 0) (1250; 80)"      "0.1, 0.1, 12.4 | 0.5, 0.2, 15.1"
//
// Every item of a list is written alike: one form of label or none, one
// body (a tuple in brackets, or numbers with one mark between them), one
// mark between items, different from the mark inside an item. A list is
// read whole or not at all; the labels name the items and are read so, no
// value of their own. Numbered rows whose numbers all name other rows
// ("0: 1, 2" over "1: 0, 2") may list neighbours: no points are read from them.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "qv-engine/src/ask/notation/tokens.hpp"
#include "qv-engine/src/ask/placement/value_reader_state.hpp"

namespace qv {

struct ItemList {
    std::vector<std::vector<double>> coordinates;  // one entry per item, two or three numbers each
    std::vector<double> values;                    // the value after each point, when every one has one
    std::vector<std::string> labels;               // as written, one per item, when they are labelled
    std::vector<std::size_t> covered;              // every token of the list, labels and marks included
    std::size_t begin = 0;
    std::size_t end = 0;  // one past the list's last token
};

// The list of at least three items from t, none of its tokens used.
std::optional<ItemList> item_list_at(const std::vector<Token>& tokens, const TokenMarks& used, std::size_t t);

// Lists of points written so, placed on the capability's coordinate lists
// (x and y, with z or weights beside them when every point has a value), and
// the numbering a heading gives them ("points 0 to 8:"), which counts them.
void read_item_lists(ValueReaderState& s, const ReaderContext& c);

}  // namespace qv
