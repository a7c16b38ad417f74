// The tests of a stated number that no input took, shared by the files that
// weigh it: the words beside it, the things it may measure besides the
// inputs, and the values it may say again.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "qv-engine/src/ask/placement/leftover_numbers.hpp"

namespace qv {

// The words beside a number (number_context.cpp).
bool is_finite_whole(double x);
bool numbers_work(std::string_view w);
bool numbers_place(std::string_view w);
bool names_item(std::string_view w);
bool is_plural_noun(std::string_view w);
const WordSet& capability_words(const Procedure& p, bool all);
std::optional<std::size_t> numbering_word_at(const std::vector<Token>& tokens, std::size_t position,
                                             bool letter_code = false);
bool ends_a_name(const std::vector<Token>& tokens, std::size_t position);
std::optional<std::size_t> ordinal_end(const std::vector<Token>& tokens, std::size_t position);
bool in_arithmetic(const std::vector<Token>& tokens, std::size_t position);

// The word of a name and the last token of the numbers that number it.
struct ProperNameRun {
    std::size_t word = 0;
    std::size_t last = 0;
};
std::optional<ProperNameRun> proper_name_run(const std::vector<Token>& tokens, std::size_t position, const AskIndex& index,
                                            const Procedure& p);
bool nested_item_number(const std::vector<Token>& tokens, std::size_t position, const Procedure& p);

// The inputs a leftover number may compete for (leftover_numbers.cpp).
bool name_states_quantity(const Procedure& p, const Dimension& dim);
bool takes_degrees(const ModelPack& pack, const ProcedureInput& in, const Dimension& dim);

// A number that says again a value an input holds (restated_numbers.cpp).
bool names_the_meridian(const ReaderContext& c, std::size_t position);
bool restates_axis_span(const ValueReaderState& s, const ReaderContext& c, std::size_t position);
bool restates_code_length(const ValueReaderState& s, const std::vector<Token>& tokens, std::size_t position);
bool restates_held_quantity(const ValueReaderState& s, const ReaderContext& c, const UnplacedNumber& n);

// A quantity that measures a thing besides the inputs (measured_other_things.cpp).
bool says_where_or_how(std::string_view w);
bool measures_other_thing(const ValueReaderState& s, const ReaderContext& c, std::size_t position, const UnitReading& unit,
                          std::size_t noun);

}  // namespace qv
