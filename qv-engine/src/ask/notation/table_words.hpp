// Whether the languages' vocabulary tables spell a word out at all, of any
// class: a word the reader knows, never a unit it cannot read.
#pragma once

#include <string_view>

namespace qv {

bool is_table_word(std::string_view word);

}  // namespace qv
