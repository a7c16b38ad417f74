// The asked words against a capability and the question, shared by the
// checks of the target output and of the asked quantity.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "qv-engine/src/ask/placement/value_reader_state.hpp"

namespace qv {

constexpr float kPrimaryBonus = 1.5f;

const ProcedureOutput* output_with_symbol(const Procedure& p, std::string_view symbol);

// What a word labels: the capability's name, a read input, a stated value.
bool in_capability_name(const Procedure& p, std::string_view word);
bool labels_read_input(const Procedure& p, const std::vector<NamedInput>& read, std::string_view word);
bool labels_stated_value(const std::vector<Token>& tokens, std::string_view word);
bool names_stated_values(const std::vector<Token>& tokens, std::string_view piece);
bool labels_read_input_word(const Procedure& p, const std::vector<NamedInput>& read, const std::vector<Token>& tokens,
                            std::string_view word);

// What the question states rather than asks.
bool names_stated_thing(const std::vector<Token>& tokens, const TokenMarks& used, bool every_value_placed,
                        std::string_view word);
bool stands_for_the_verb(const Procedure& p, const std::vector<Token>& tokens, const std::string& w);
bool initial_of_named_result(const Procedure& p, const std::vector<Token>& tokens, std::string_view letter);
bool names_measured_data(const std::vector<Token>& tokens, bool every_value_placed, std::string_view word);
bool codes_set_aside_label(const std::vector<Token>& tokens, const TokenMarks& used, std::string_view word);
bool states_input(const CandidateReading& r, std::string_view symbol);
std::vector<std::string> capabilities_giving(const ModelPack& pack, std::string_view symbol);
bool stop_or_dataset(std::string_view w);
bool states_a_choice(const Procedure& p, const CandidateReading& r, std::string_view word);
bool names_capability(const Procedure& p, const std::vector<Token>& tokens);

// Yes-or-no clauses.
bool asks_yes_or_no(const std::vector<Token>& tokens, std::size_t verb, std::size_t clause_end);
bool yes_or_no_asks_own_result(const ValueReaderState& s, const ReaderContext& c, std::size_t verb,
                               std::size_t clause_end);

// A thing asked of the capability by name, in a place, or of another capability.
bool asked_of_named_capability(const ReaderContext& c, float threshold, const CandidateReading& r,
                               const NamePhrase& asked, const std::string& w);
bool heads_unknown_asked_word(const ReaderContext& c, const NamePhrase& asked, const std::string& w);
std::optional<std::string> thing_asked_in_place(const ReaderContext& c, float threshold, const CandidateReading& r,
                                                const NamePhrase& asked, const WordSet& vocabulary);
bool reads_items(const Procedure& p);
bool names_another_result_of(const ReaderContext& c, const std::vector<std::string>& head, const std::string& word);
bool heads_context(const AskIndex& index, const CandidateReading& r, std::string_view word, bool opened_by_verb,
                   bool head_names_target);
NamePhrase earlier_asked_phrase(const std::vector<Token>& tokens, std::size_t verb);

}  // namespace qv
