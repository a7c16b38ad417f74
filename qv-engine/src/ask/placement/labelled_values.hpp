// Values written each after the label of its item: "SC1 31.5, SC2 29.8,
// SC3 24.1", "D0;2.4 D1;3.1 D2;3.8", "Sydney 5,450,000, Melbourne 5,210,000,
// Gold Coast 730,000". The values are one list, in the order written; the
// labels name the items and are set aside, said beside the answer.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "qv-engine/src/ask/notation/tokens.hpp"
#include "qv-engine/src/ask/placement/value_reader_state.hpp"

namespace qv {

struct LabelledValues {
    std::vector<double> values;
    std::vector<std::string> labels;   // as written, one per value
    std::vector<std::size_t> covered;  // labels, values and the marks between them
    std::vector<std::size_t> label_tokens;
};

// The run of at least three labelled values from t, none of its tokens used:
// every value has a label, all labels of one form (codes of one prefix, "SC1",
// "SC2", or capitalised names) and no label twice. A run that breaks off on
// an item written otherwise is nothing: a list is read whole or not at all.
std::optional<LabelledValues> labelled_values_at(const std::vector<Token>& tokens, const TokenMarks& used,
                                                 std::size_t t);

// Values after the numbers of their items, counted on from 0 or 1 and each
// with a colon: "0: 210, 1: 340, 2: 95" (three at least, one mark between
// the items throughout). The numbers name the items; the values are the list.
std::optional<LabelledValues> numbered_values_at(const std::vector<Token>& tokens, const TokenMarks& used,
                                                 std::size_t t);

// A word in small letters, `shortest` letters or more, that is neither a unit
// nor a word of running text: what a value counts ("residents", "minority").
bool counted_word(const Token& t, std::size_t shortest);

// The label of an item at k: a code ("SC1", "D0"), a capitalised name of up
// to three words ("Gold Coast") or, where `letters`, one capital ("A"); its
// text, its code's letters and its length in tokens.
struct ItemLabel {
    bool code = false;
    std::string text;
    std::string prefix;
    std::size_t length = 0;
};
std::optional<ItemLabel> item_label_at(const std::vector<Token>& tokens, const TokenMarks& used, std::size_t k,
                                       bool letters = false);

// The labels set aside, said beside the answer: "Not used: SC1, SC2, SC3 (labels)".
void set_aside_labels(ValueReaderState& s, const std::vector<std::string>& labels, std::size_t position);

}  // namespace qv
