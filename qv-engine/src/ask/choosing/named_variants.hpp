// Methods, variants and conventions a question names, weighed against the
// capability read: a named method is answered only by its capability, a
// variant this program does not compute is refused by name, and a word that
// sets a choice of the capability ("each location its own neighbour") sets it.
#pragma once

#include <string_view>

#include "qv-engine/src/ask/placement/value_reader_state.hpp"

namespace qv {

// Whether the question names a method that capability `key` computes
// ("rhumb line", "loxodrome" of the rhumb-line inverse).
bool names_own_method(const std::vector<Token>& tokens, std::string_view key);

// The words of a convention this capability follows ("clockwise from north",
// "0-based", "no scale bar" where the scale is asked) restate how it reads its
// values: they are read, numbers and negations in them too.
void read_own_conventions(ValueReaderState& s, const ReaderContext& c);

// A named method another capability computes, or a named variant this one
// does not, doubts the reading; a named convention that selects a choice of
// this capability fills it.
void check_named_variants(ValueReaderState& s, const ReaderContext& c);

}  // namespace qv
