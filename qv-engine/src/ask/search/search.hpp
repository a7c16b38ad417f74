// Capability search: a few typed words in, the capabilities they fit out,
// ranked, as compact JSON search hits. Words are taken as typed: the last
// word of a query that does not end in white space also matches the words it
// begins, longer words match within a small edit distance, and a query that
// spells a capability key or part of a name gains a bonus for it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "qv-engine/src/ask/search/ask_index.hpp"
#include "qv-engine/src/pack/pack.hpp"

namespace qv {

// Similarities of a vocabulary word to a query word.
inline constexpr float kExactSimilarity = 1.0f;
inline constexpr float kOpenPrefixSimilarity = 0.85f;  // the open last word begins it
inline constexpr float kPrefixSimilarity = 0.7f;       // another word begins it
inline constexpr float kEditOneSimilarity = 0.65f;
inline constexpr float kEditTwoSimilarity = 0.5f;

// Bounds of the work per query.
inline constexpr std::size_t kMaxQueryChars = 200;
inline constexpr std::size_t kMaxQueryWords = 12;
inline constexpr std::size_t kMaxWordMatches = 40;
inline constexpr std::size_t kMaxSnippetChars = 160;

// Bonuses of the final ranking.
inline constexpr float kExactNameBonus = 4.0f;  // second pass: exact words of the name
inline constexpr float kNameWordBonus = 3.0f;   // best similarity of each name word
inline constexpr float kKeyBonus = 10.0f;       // the query spells the key
inline constexpr float kNamePartBonus = 3.0f;   // the query is part of the name
inline constexpr float kKeywordPhraseBonus = 3.0f;  // the query says a keyword of two words or more

struct WordMatch {
    std::string word;
    float similarity = 0.0f;
};

using MatchList = std::vector<WordMatch>;

struct ScoredCapability {
    std::size_t position = 0;  // in the index's capabilities
    float score = 0.0f;
};

struct SearchHit {
    std::string key;
    std::string name;
    std::string kind;
    std::string topic;
    double score = 0.0;  // to three decimals
    std::string snippet;
};

// The hits of `query` over the ask index of `pack`, at most `limit`, as
// compact JSON text; "[]" when nothing matches.
std::string find_capabilities(const ModelPack& pack, std::string_view query, std::size_t limit);

// The same over a given index, as records.
std::vector<SearchHit> search_capabilities(const AskIndex& index, std::string_view query, std::size_t limit);

// The vocabulary words that `word` (in normal form) matches, best first, at
// most 40.
MatchList match_vocabulary(const AskIndex& index, std::string_view word, bool is_open);

// The match lists of a query, in query order: one per kept word that is not
// a stop word (the open last word always counts) and one per part of at
// least 2 bytes of a hyphenated word.
std::vector<MatchList> query_match_lists(const AskIndex& index, std::string_view query);

// The capabilities with a positive score for the match lists, best first,
// ties by key.
std::vector<ScoredCapability> score_capabilities(const AskIndex& index, const std::vector<MatchList>& lists);

// {"key","name","kind","topic","score","snippet"} in this order, compact.
std::string search_hits_json(const std::vector<SearchHit>& hits);

// x times 1000, rounded half away from zero, divided by 1000.
double round_score(double x);

}  // namespace qv
