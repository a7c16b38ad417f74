// Verification of the value slots proposed for a documented question: where
// a variant question (a check) differs from the form at exactly one token,
// the candidates at that token must be inputs whose documented value changed,
// and reading the check through each candidate must give the check's value.
// Also the equality of documented values that this rests on.
#pragma once

#include <cstddef>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "qv-engine/src/ask/forms/form_match.hpp"
#include "qv-engine/src/ask/notation/tokens.hpp"
#include "qv-engine/src/text/json.hpp"
#include "qv-engine/src/pack/pack.hpp"

namespace qv {

struct SlotPlace {
    std::size_t position = 0;
    SlotKind kind;
};

// Input name to the place and reading of its slot candidate.
using CandidateMap = std::map<std::string, SlotPlace, std::less<>>;
using NameSet = std::vector<std::string>;  // distinct names, in the order met

// Positions in [from, to) where the two token texts differ, ascending.
std::vector<std::size_t> differing_token_positions(std::span<const Token> a, std::span<const Token> b,
                                                   std::size_t from, std::size_t to);

NameSet candidates_at_position(const CandidateMap& map, std::size_t position);

// Names of the form's inputs that the check lacks or gives another value,
// then names only the check gives.
NameSet changed_input_names(const JsonValue& form_inputs, const JsonValue& check_inputs, bool is_formula);

// Whether every candidate name changed in the check and reads back as the
// check's documented value.
bool verify_slot_candidates(const NameSet& names, const NameSet& changed, const CandidateMap& map,
                            const ModelPack& pack, std::string_view form_key,
                            std::span<const Token> check_tokens, const JsonValue& check_inputs,
                            bool is_formula);

// Keeps the candidates that some check verified and none rejected.
void keep_verified_candidates(CandidateMap& map, const NameSet& verified, const NameSet& rejected);

// Documented values agree: numbers within a relative 1e-6, lists entry by
// entry (a text read as a list), other texts token by token; with is_formula
// both must be {"si": x} objects.
bool form_values_agree(const JsonValue& a, const JsonValue& b, bool is_formula);

// Position by position: numbers within a relative 1e-9, other tokens by text.
bool token_lists_agree(std::span<const Token> a, std::span<const Token> b);

// The symbol of that name of a relation, or null.
const RelationSymbol* find_relation_symbol(const Relation& relation, std::string_view name);

}  // namespace qv
