// The words and notations the question reader weighs, as a libFuzzer
// dictionary: made from the model's pack (capability names, the phrases of
// inputs and outputs, choices, keywords, kinds and their units) and from the
// reader's own tables (the field's names and unit words, the role words, the
// unit symbols), with labels in the forms items are named by and numbers in
// the notations the reader reads. Nothing here is a kept list of words:
// a new capability, unit or role word in the tables is in the next
// dictionary made.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "qv-engine/src/pack/pack.hpp"

namespace qv_fuzz {

// libFuzzer takes dictionary entries of at most this many bytes.
inline constexpr std::size_t kMaxDictionaryEntry = 64;

// Sorted, without repeats, each at most kMaxDictionaryEntry bytes.
std::vector<std::string> reader_dictionary(const qv::ModelPack& pack);

// One entry as a line of a dictionary file: "text" with \\, \" and \xNN.
std::string dictionary_line(std::string_view entry);

}  // namespace qv_fuzz
