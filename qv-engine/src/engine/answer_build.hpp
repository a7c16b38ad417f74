// Turning a procedure's outputs into the answer record: units of the outputs'
// kinds, the primary value, the capability's texts, the inputs used, and the
// withholding of every value when the result failed its self-check. Also the
// two fixed answers of the procedure path (a refusal after the inputs were
// read, an engine defect).
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "qv-engine/src/engine/engine.hpp"

namespace qv {

// A residual at or below this passes the self-check.
inline constexpr double kResidualThreshold = 1e-9;

inline constexpr std::string_view kWithheldMessage =
    "I computed a value but it did not pass the checks, so I am not showing it.";
inline constexpr std::string_view kInternalErrorMessage =
    "Internal error: this is a defect in the engine, not a property of your question. "
    "Please report it with the question.";

// Empty for "number" and for names that are not kinds of the pack.
std::string kind_unit(const ModelPack& pack, std::string_view kind);

std::vector<AnswerValue> collect_answer_values(const Procedure& procedure, const ModelPack& pack,
                                               const std::vector<OutputEntry>& outputs);

using SiList = std::vector<std::pair<std::string, double>>;
using TextInputs = std::map<std::string, std::string, std::less<>>;

struct BuildAnswerArgs {
    const Procedure& procedure;
    const ModelPack& pack;
    std::vector<AnswerValue> values;
    SiList si;
    std::vector<std::string> order;  // symbols of the numeric inputs, first given first
    double residual = 0.0;
    const SymbolValues& si_values;
    const TextInputs& text_inputs;
};

EngineAnswer build_answer(BuildAnswerArgs args);

// "{name}: {message}." with the si list and solved_for kept.
EngineAnswer answer_invalid_input(const Procedure& procedure, const SiList& si, std::string_view message);

EngineAnswer answer_internal_error();

}  // namespace qv
