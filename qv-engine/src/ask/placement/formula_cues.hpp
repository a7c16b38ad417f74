// What a question says for the formula capabilities, read once per question
// from the pack's terms and labels: reader notes, situation tags, stated
// quantities, and the quantity kind and role asked for.
#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "qv-engine/src/ask/placement/value_context.hpp"

namespace qv {

struct StatedQuantity {
    std::string text;  // "12" or "12 m/s"
    std::vector<ContextWord> context;
    Dimension dimension;
};

struct AskedLabel {
    std::string kind;
    std::string role;
    std::vector<std::string> words;
};

struct FormulaCues {
    std::vector<std::string> words;
    std::vector<std::string> notes;
    std::set<std::string> tags;
    std::vector<StatedQuantity> quantities;
    std::optional<AskedLabel> asked;
    WordSet asked_set;
    std::vector<std::string> residual;  // ascending bytes
};

FormulaCues read_formula_cues(const ModelPack& pack, const std::vector<Token>& tokens);

// Whether the phrase's label words occur as a run of `words`.
bool phrase_occurs(std::string_view phrase, const std::vector<std::string>& words);

// The pack terms' list under `key` (null when missing or not a list).
const std::vector<JsonValue>* terms_list(const ModelPack& pack, std::string_view key);

}  // namespace qv
