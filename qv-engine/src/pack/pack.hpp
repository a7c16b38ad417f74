// The model pack: the engine's description of one model (quantity kinds,
// phrases that name quantities, capabilities with their declared inputs and
// outputs, formula relations, documented questions and the question reader's
// word lists), read once from the JSON document the model carries.
//
// The records are plain values built only by load_pack and never changed
// afterwards; every reader borrows them. The hash maps are seeded at random
// when built, so their iteration order differs between runs: look entries up
// by name, never depend on the order.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "qv-engine/src/expr/expr.hpp"
#include "qv-engine/src/text/json.hpp"
#include "qv-engine/src/units/units.hpp"

namespace qv {

// String hash mixed with a seed drawn per map from the building thread's
// seed source.
struct SeededStringHash {
    std::uint64_t seed = 0;
    std::size_t operator()(const std::string& s) const;
};

// A fresh seed from the calling thread's seed source.
std::uint64_t next_map_seed();

template <class V>
using SeededMap = std::unordered_map<std::string, V, SeededStringHash>;

template <class V>
SeededMap<V> make_seeded_map() {
    return SeededMap<V>(0, SeededStringHash{next_map_seed()});
}

// The entry under `name`, or null.
template <class V>
const V* seeded_map_find(const SeededMap<V>& map, std::string_view name) {
    auto it = map.find(std::string(name));
    return it == map.end() ? nullptr : &it->second;
}

// [SECTION] Kinds and labels

struct QuantityKind {
    std::string name;
    Dimension dim;
    std::string unit;         // SI unit text ("m/s^2", "1" for dimensionless)
    bool difference = false;  // measures a difference: offset units convert without their offset
};

// A phrase of question text naming a quantity: its kind and role word.
struct PackLabel {
    std::string kind;
    std::string role;
};

// [SECTION] Procedures

// A bound of an integer input, with the text it was written as (180 stays
// "180", 180.0 stays "180.0").
struct InputBound {
    double value = 0.0;
    std::string text;
};

// `meaning` is the text people see (input labels, answer phrases, figure
// titles). `words` are the phrases by which people ask for the quantity,
// which only the question reader uses; `reading` is the text the reader
// matches: the words joined with "; ", or the meaning when there are none
// (`reader_text`).
// Values a question may state beside an input that the capability does
// not use by its definition ("lengths" of the edges of a network whose
// lengths it computes from coordinates), and the note that says so.
struct IgnoredValues {
    std::string stated;
    std::string note;
};

struct ProcedureInput {
    std::string symbol;
    std::string kind;     // a kind name, or "number"
    std::string meaning;
    bool required = true;
    std::string type;     // number, integer, choice, boolean, vector, matrix, edges, text
    std::vector<std::string> choices;
    std::optional<InputBound> min;
    std::optional<InputBound> max;
    std::optional<std::uint64_t> min_length;
    std::optional<std::uint64_t> max_length;
    // A matrix with one row and one column per entry of another input (a
    // weights matrix for the values y): that input's symbol, and the refusal
    // when the shape differs, "{}" standing twice for the count. The shape is
    // checked before any entry of the matrix is read.
    std::string square_of;
    std::string square_message;
    std::vector<std::string> words;
    std::string reading;  // empty without words
    std::vector<IgnoredValues> ignores;
};

struct ProcedureOutput {
    std::string symbol;
    std::string kind;  // a kind name, or "number", "text", "boolean"
    std::string meaning;
    std::optional<ExprNode> expr;
    std::vector<std::string> words;  // as for an input
    std::string reading;
};

// The text the question reader matches for an input or output.
inline const std::string& reader_text(const ProcedureInput& in) { return in.reading.empty() ? in.meaning : in.reading; }
inline const std::string& reader_text(const ProcedureOutput& out) {
    return out.reading.empty() ? out.meaning : out.reading;
}

struct ProcedureCondition {
    std::string text;
    ExprNode diff;
    std::string op;  // ">", "<", ">=", "<=", "!="
};

struct ProcedureEquation {
    ExprNode lhs;
    ExprNode rhs;
};

// One capability.
struct Procedure {
    std::string key;
    std::string name;
    std::vector<ProcedureInput> inputs;
    std::vector<ProcedureOutput> outputs;
    std::vector<ProcedureCondition> conditions;
    std::vector<ProcedureEquation> equations;
    std::string method;
    std::string primary;
    std::vector<std::string> assumptions;
    std::string structured_example;
    bool native = false;
    std::string topic;
    std::vector<std::string> keywords;
    std::vector<std::string> templates;
    std::vector<std::string> questions;
};

// [SECTION] Relations

struct SymbolDefault {
    double value = 0.0;
    std::string unit;
    std::optional<std::string> assumption;
    std::vector<std::string> unless;
};

struct RelationSymbol {
    std::string name;
    std::string kind;
    std::string role = "plain";
    std::string sign = "any";  // positive, nonnegative or any
    std::string desc;
    std::optional<SymbolDefault> default_value;
};

struct RelationForm {
    ExprNode form;
    std::optional<ExprNode> alt;
    std::vector<ExprNode> variants;
    std::vector<ExprNode> terms;
    std::vector<ExprNode> bounded_terms;
};

// A formula relation that can be solved for any one of its symbols.
struct Relation {
    std::string key;
    std::string name;
    std::string equation;
    std::string lhs;
    std::vector<RelationSymbol> symbols;  // in the order of the document's `order`
    SeededMap<std::vector<RelationForm>> forms = make_seeded_map<std::vector<RelationForm>>();
    std::vector<std::string> assumptions;
    std::vector<std::string> requires_words;  // `requires`: situation words
    std::vector<std::string> excludes;
    bool dimensions_consistent = false;
    std::vector<ExprNode> residual_terms;
    std::vector<ExprNode> residual_bounded;
    std::string family;
    std::vector<std::string> examples;
};

// [SECTION] The pack

struct ModelPack {
    std::string distribution;
    std::string model;
    std::string version;
    SeededMap<QuantityKind> kinds = make_seeded_map<QuantityKind>();
    SeededMap<PackLabel> labels = make_seeded_map<PackLabel>();
    std::vector<Procedure> procedures;
    std::vector<Relation> relations;
    std::vector<JsonValue> forms;  // documented questions, as written
    JsonValue terms;               // the question reader's word lists; null when absent
};

// The kind of that name, or null.
const QuantityKind* find_kind(const ModelPack& pack, std::string_view name);

// The first relation of that key, or null.
const Relation* find_relation_by_key(const ModelPack& pack, std::string_view key);

// Either a pack or the text of the first fault.
struct PackLoad {
    std::optional<ModelPack> pack;
    std::string error;  // set exactly when pack is empty

    explicit operator bool() const { return pack.has_value(); }
};

// Reads the pack document. Stops at the first fault; the steps run in a fixed
// order (JSON, kinds, relations, procedures, labels, texts, terms, forms) so
// the error names exactly one fault.
PackLoad load_pack(std::string_view text);

}  // namespace qv
