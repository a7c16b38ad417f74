// Numbers that name things of the person's own rather than state values:
// an item after a noun no input is named by ("sprint 14", "nest 17"), a
// year before what it dates ("the 2021 address register"), a place along a
// line ("km 12", "km 42.6 to 44.1") and the numbers of a written code
// ("DI-2026-08"). Each is said aside only where no open input of the
// capability could take it; otherwise it stays a value no input took.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "qv-engine/src/ask/placement/value_reader_state.hpp"

namespace qv {

// "(sprint 14)", "nest 17 is written", "Timetable 2027,": a whole number
// right after a noun, where the name ends, that is no word of the
// capability and names no input of any (a noun some input's words hold may
// set a method's parameter: "order 2", "power 3", "base 36").
bool names_by_other_noun(const ReaderContext& c, std::size_t position);

// The number weighed as a leftover when it names a thing of the person's
// own (with `codes`, also a number of a written code); nothing otherwise.
std::optional<LeftoverValue> weigh_own_name(const ValueReaderState& s, const ReaderContext& c, std::size_t position,
                                            bool codes);

// The words and tests of the leftover weighing these readers share.
namespace leftover {
bool ends_a_name(const std::vector<Token>& tokens, std::size_t position);
bool is_plural_noun(std::string_view w);
bool names_item_or_work(std::string_view w);  // nouns of items, of work and of places read by their own rules
bool says_where_or_how(std::string_view w);
const WordSet& capability_words(const Procedure& p, bool all);
const WordSet& pack_input_words(const ModelPack& pack);
std::string item_name(const std::vector<Token>& tokens, std::size_t position);
bool may_name_input(const ModelPack& pack, const Procedure& p, const FilledInputs& filled, const std::string& name,
                    bool by_noun);
bool has_open_number(const Procedure& p, const FilledInputs& filled);
}  // namespace leftover

}  // namespace qv
