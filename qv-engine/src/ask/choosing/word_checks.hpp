// Checks of the question's words against the capability: unknown words,
// words that tell it from others, and the doubts that rest on words.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "qv-engine/src/ask/placement/value_reader_state.hpp"

namespace qv {

// A doubt that rests on words alone, with the capabilities that use them.
void add_word_doubt(CandidateReading& r, std::string text, std::vector<std::string> rivals);
// The doubt `text` about `word`, weighed against the other capabilities
// that use the word (in their name, keywords or meanings).
void add_doubt_of_word(CandidateReading& r, const AskIndex& index, std::string_view word, std::string text);
// Words that say which or how many ("every cell", "the cell itself", "the
// first row", "one station", "our two sites"): they pick among what is given
// and name nothing computed, though the texts of capabilities use them.
bool is_choosing_word(std::string_view normal_word);
// A word that picks items by the order of their values or by their place
// ("the largest city", "the outer ring"), lower-cased.
bool is_ranking_word(std::string_view lower_word);
// A word that asks for a conversion or politely asks ("convert", "please"):
// it says how the question is asked, not what it is about.
bool is_request_word(std::string_view normal_word);
// The words of a unit the question asks its answer in ("how many metres").
WordSet asked_unit_words(const std::vector<Token>& tokens);
// The place of capability `key` in the index; the number of capabilities
// when the index has none of that key.
std::size_t capability_position(const AskIndex& index, std::string_view key);
// A word this capability does not use that names another capability, or an
// input or a result of one: only such a word says the question may be
// another's. Words that say which or how many ("every", "itself") never do.
// With `filled`, only a capability that could hold the lists placed counts.
bool word_argues_for_a_rival(const ReaderContext& c, float threshold, std::string_view word,
                             const std::vector<NamedInput>* filled = nullptr);
// Whether `word`, which this capability does not use, may name another one:
// a word too common to weigh, or one that names another capability which
// could hold the lists placed, may; a specific word naming none that could
// hold them is the person's own ("which clinic" beside weighted points).
// "my antenna position in ECEF": a noun of where a point is ("position",
// "location"), written before "in" and a word of this capability's name,
// asks for the point this capability gives.
bool asks_point_in_own_frame(const ReaderContext& c, std::string_view word);

// "the Stockholm earth station": a word before the noun of a place a point
// of the question stands at (a station, a site, an observer) names that
// place, not what is computed.
bool names_a_place(const std::vector<Token>& tokens, std::string_view word);

bool word_names_a_rival(const ReaderContext& c, float threshold, std::string_view word,
                        const std::vector<NamedInput>* filled);
void check_unknown_words(ValueReaderState& s, const ReaderContext& c);
void check_distinguishing_words(ValueReaderState& s, const ReaderContext& c);

}  // namespace qv
