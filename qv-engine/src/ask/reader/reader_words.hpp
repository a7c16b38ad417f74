// The question reader's word helpers: its fixed word tables, the reading of
// a quantity phrase, the asking clause and the asked words, label words,
// list topic words, and the walks over a capability's unfilled inputs.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "qv-engine/src/ask/reader/reader_base.hpp"

namespace qv {

using WordSet = std::unordered_set<std::string>;
using FilledInputs = std::unordered_map<std::string, InputValue>;

bool is_phrase_break_word(std::string_view w);
bool is_leading_filler_word(std::string_view w);
bool is_qualifier_marker(std::string_view w);
bool is_qualifier_filler_word(std::string_view w);
bool is_question_verb(std::string_view w);
bool is_non_question_opener(std::string_view w);
// The word a contraction is made on ("what's" what, "I'm" i, "we're" we);
// any other word as it is.
std::string_view contraction_base(std::string_view lower_word);
// The word at `i` opens the asked phrase: a question verb, contracted or not
// ("what's"), or, in a question that has none, a verb of a request followed
// by what is requested ("I need the radii ...", "they want UTM").
bool opens_asked_phrase(const std::vector<Token>& tokens, std::size_t i);
// One of the 26 words that name a list as such. The normal form "sery" of
// "series" counts too, so that the word is a dataset word after normalising.
bool is_dataset_word(std::string_view w);

// How many tokens from `k` say how far a thing extends after its length
// ("long", "wide", "across", "on a side", "per side"); 0 where none do.
std::size_t extent_words_at(const std::vector<Token>& tokens, std::size_t k);
// The word a short form of the field stands for ("lat" latitude, "lon" and
// "lng" longitude), or empty.
std::string_view long_form_of(std::string_view w);
// ".", "?", "!" or ";" as a Symbol token.
bool is_sentence_mark(const Token& t);

struct NamePhrase {
    std::vector<std::string> head;       // at most 8
    std::vector<std::string> qualifier;  // at most 6
};

struct TopicWord {
    std::string word;
    std::optional<std::string> source;  // the hyphenated word the piece came from
};

// The phrase read from `start` up to min(count, end).
NamePhrase read_name_phrase(const std::vector<Token>& tokens, std::size_t start, std::size_t end);

// (index of the last question verb or 0, index of the first sentence mark after it or the count).
std::pair<std::size_t, std::size_t> question_clause(const std::vector<Token>& tokens);

// Whether the question is values alone followed by "to", "in", "as" or "a"
// and the name they are asked in, starting at `start` ("... 28 seconds S in
// decimal?"): that name is asked as a verb would ask it.
bool names_form_of_values(const std::vector<Token>& tokens, std::size_t start);

// The head words of the quantity the question asks for.
// The first word after an arrow that ends the question ("... -> estimate,
// variance"): the results asked, written after the data.
std::optional<std::size_t> asked_after_arrow(const std::vector<Token>& tokens);

// The first sentence mark after `start`, or the token count.
std::size_t clause_end_from(const std::vector<Token>& tokens, std::size_t start);

std::vector<std::string> asked_words(const std::vector<Token>& tokens);

std::vector<std::string> label_words(std::string_view text);

// Every Word token's lower text split at '-', without apostrophes, empty pieces dropped.
std::vector<std::string> question_words(const std::vector<Token>& tokens);

// The first phrase whose label words, in normal form, occur as a run of `words`.
std::optional<std::string> find_phrase_in_words(const std::vector<std::string>& phrases,
                                                const std::vector<std::string>& words);

std::vector<std::string> hyphen_parts(std::string_view word);

std::size_t count_shared_words(const WordSet& a, const WordSet& b);

bool is_list_topic_word(std::string_view normal_word);
std::vector<TopicWord> list_topic_words(std::string_view text);
// Stable; by word, then no source before a source, then source.
void sort_topic_words(std::vector<TopicWord>& words);
// The first word of words[pos...] that is a list topic word outside `excluded`;
// pos is left after it.
std::optional<std::string> first_list_topic_word(const std::vector<std::string>& words, std::size_t& pos,
                                                 const WordSet& excluded);
void add_topic_word(WordSet& set, std::string_view word);

// Unfilled inputs of one type group, in declared order.
// The input whose symbol is written: the exact spelling first, since "D" and
// "d" can be two inputs; otherwise the one input whose symbol it is in any case.
const ProcedureInput* input_with_symbol(const Procedure& p, std::string_view written);
std::vector<const ProcedureInput*> unfilled_list_inputs(const Procedure& p, const FilledInputs& filled);
std::vector<const ProcedureInput*> unfilled_number_inputs(const Procedure& p, const FilledInputs& filled);
std::vector<const ProcedureInput*> unfilled_choice_inputs(const Procedure& p, const FilledInputs& filled);

// Keys of the procedures with the same required, then the same full, input signature.
std::vector<std::string> capabilities_sharing_inputs(const AskIndex& index, const std::vector<ProcedureInput>& inputs);

bool capability_has_word(const AskIndex& index, std::size_t position, std::string_view word);

// A normal-form word set of content_words of `text`.
void insert_content_words(WordSet& set, std::string_view text);

// The pieces of a symbol between its underscores, in normal form
// ("n_kept": "n", "kept").
void insert_symbol_pieces(WordSet& set, std::string_view symbol);
// The symbol itself as well as its pieces.
void insert_symbol_and_pieces(WordSet& set, std::string_view symbol);

}  // namespace qv
