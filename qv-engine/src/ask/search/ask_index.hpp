// The ask index: the read-only index over one model pack that the capability
// search and the question reader work on. One IndexedCapability per relation
// and procedure with its words in fields of fixed factors, a weight per word
// that favours rare words, the sorted vocabulary, the indexed documented
// forms, the words of each capability name, the input symbols, and the
// procedures by input signature.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "qv-engine/src/ask/forms/form_match.hpp"
#include "qv-engine/src/pack/pack.hpp"

namespace qv {

// Field factors, in the order of a capability's fields.
inline constexpr float kNameFactor = 4.0f;
inline constexpr float kKeyFactor = 3.5f;
inline constexpr float kKeywordsFactor = 3.0f;     // procedures only
inline constexpr float kTopicFactor = 2.0f;
inline constexpr float kMeaningsFactor = 1.5f;
inline constexpr float kExamplesFactor = 1.0f;
inline constexpr float kMethodFactor = 0.7f;


// Hashing that lets texts be looked up by string_view.
struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
template <class V>
using TextMap = std::unordered_map<std::string, V, TextHash, std::equal_to<>>;
using TextSet = std::unordered_set<std::string, TextHash, std::equal_to<>>;

struct WordField {
    float factor = 0.0f;
    TextSet words;  // content words of the field's texts
};

struct IndexedCapability {
    std::string key;
    std::string name;
    std::string kind;   // "formula" or "procedure"
    std::string topic;  // "_" as blanks; "other" / "formulas" when empty
    std::vector<WordField> fields;  // seven for a procedure, six for a relation
    std::vector<std::string> texts; // snippet sources: templates, questions, method (or examples, equation)
    TextMap<std::uint32_t> first_text;  // each content word of the texts: the first text holding it
    std::string description;        // method, or equation
    std::string key_lower;          // key and name lower-cased, for the search's bonuses
    std::string name_lower;
    // the keywords of two words or more, each as its words in normal form:
    // the phrases people search with ("how far apart")
    std::vector<std::vector<std::string>> keyword_phrases;
};

struct NameWords {
    std::vector<std::string> words;  // distinct content words of the name, sorted
    float total_weight = 0.0f;       // their weights summed in that order
};

// A field of one capability that holds a word, reduced to the largest
// factor among the capability's fields that hold it.
struct WordPosting {
    std::uint32_t capability = 0;
    float factor = 0.0f;
};

using InputSignature = std::vector<std::pair<std::string, std::string>>;


struct AskIndex {
    std::vector<IndexedCapability> capabilities;  // relations, then procedures, in pack order
    std::vector<std::string> vocabulary;          // every field word, sorted by bytes
    std::vector<FormIndexEntry> forms;
    std::vector<NameWords> name_words;            // parallel to capabilities
    TextMap<float> word_weights;
    TextSet input_symbols;  // lower-cased
    std::map<InputSignature, std::vector<std::string>> capabilities_by_signature;

    // Search aids derived from the fields: the vocabulary as characters (its
    // first 40, for the edit distance) and, per word, the capabilities whose
    // fields hold it, in capability order.
    std::vector<std::u32string> vocabulary_chars;
    TextMap<std::vector<WordPosting>> postings;
};

// Reads the whole pack; one build per pack and fingerprint.
AskIndex build_ask_index(const ModelPack& pack);

// The (type, kind) pairs of the inputs, "number" for an empty type, sorted;
// optional inputs left out when required_only.
InputSignature input_signature(const std::vector<ProcedureInput>& inputs, bool required_only);

// SipHash-1-3 (keys 0) over the model and version, the number of forms, the
// relation keys, and each procedure's key, name, template and input counts.
std::uint64_t pack_fingerprint(const ModelPack& pack);

// The weight of a word: 0 when it is not in the vocabulary.
float word_weight(const AskIndex& index, std::string_view word);

}  // namespace qv
