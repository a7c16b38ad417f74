// TEMPORARY: the declarations of the search and form index this reader uses,
// until that branch lands. Replaced by its headers at the merge.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "qv-engine/src/engine.hpp"
#include "qv-engine/src/json.hpp"
#include "qv-engine/src/pack.hpp"
#include "qv-engine/src/units.hpp"

namespace qv {

// The values are written out, so a new kind goes at the end to leave the existing numbers
// unchanged.
enum class TokenKind : std::uint8_t { Word = 0, Number = 1, List = 2, Symbol = 3 };
struct Token {
    std::string lower;
    std::string text;
    double value = 0.0;
    bool space_before = false;
    TokenKind kind = TokenKind::Word;
};
std::vector<Token> tokenize_text(std::string_view text);
// Vocabulary lookups expect words in this normal form, so query words pass through it before
// matching.
std::string normalize_word(std::string_view word);
std::vector<std::string> content_words(std::string_view text);
std::pair<std::size_t, std::size_t> trim_question_tokens(const std::vector<Token>& tokens);
bool is_stop_word(std::string_view word);

struct UnitReading {
    std::string unit_text;
    std::size_t token_count = 0;
    ParsedUnit parsed;
};
std::optional<UnitReading> read_unit_tokens(const std::vector<Token>& tokens, std::size_t count, std::size_t position);
std::optional<JsonValue> parse_list_value(std::string_view text);
JsonValue input_value_to_json(const InputValue& value);
bool dimension_eq(const Dimension& a, const Dimension& b);
bool is_dimensionless(const Dimension& d);

// The set has no transparent hash here, so a lookup needs a std::string rather than a string_view.
struct WordField {
    float factor = 0.0f;
    std::unordered_set<std::string> words;
};
struct IndexedCapability {
    std::string key, name, kind, topic;
    std::vector<WordField> fields;
    std::vector<std::string> texts;
    std::string description;
};
using InputSignature = std::vector<std::pair<std::string, std::string>>;

enum class SlotKind : std::uint8_t { Numeric, Percent, Literal, Quantity, ListElement, WholeList, ListText };
// An empty fixed_value differs from one that holds a JSON null, so test the optional itself and
// not the value inside.
struct FormSlot {
    std::string name;
    std::optional<JsonValue> fixed_value;
    SlotKind kind = SlotKind::Numeric;
    std::size_t position = 0;
};
struct FormIndexEntry {
    std::vector<Token> tokens;
    std::vector<std::uint8_t> exact;
    std::string outcome;
    std::string key;
    std::vector<FormSlot> slots;
    // Being optional, an absent target stays distinct from an empty string.
    std::optional<std::string> target;
};
struct AskIndex {
    std::vector<IndexedCapability> capabilities;
    std::vector<std::string> vocabulary;
    std::vector<FormIndexEntry> forms;
    std::unordered_map<std::string, float> word_weights;
    std::unordered_set<std::string> input_symbols;
    // Keys compare pair by pair, so the same inputs in another order are another key. Build the
    // lookup key with input_signature, which sorts the pairs.
    std::map<InputSignature, std::vector<std::string>> capabilities_by_signature;
};
// The pointer shares ownership of a constant index; keep it for as long as references into the
// index are in use.
std::shared_ptr<const AskIndex> shared_ask_index(const ModelPack& pack);
InputSignature input_signature(const std::vector<ProcedureInput>& inputs, bool required_only);

struct WordMatch {
    std::string word;
    float similarity = 0.0f;
};
// The position is only meaningful with the index that was scored.
struct ScoredCapability {
    std::size_t position = 0;
    float score = 0.0f;
};
// Each inner list holds the matches of one query word or word part. The best match per list counts
// for a capability, and the lists add up.
std::vector<ScoredCapability> score_capabilities(const AskIndex& index,
                                                 const std::vector<std::vector<WordMatch>>& query);
// The optional keeps "no result" apart from a result with no inputs, so check it before looking at
// the vector.
std::optional<std::vector<NamedInput>> match_form_tokens(const FormIndexEntry& entry,
                                                         const std::vector<Token>& question);

}  // namespace qv
