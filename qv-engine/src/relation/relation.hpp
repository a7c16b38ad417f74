// Solving a formula relation of the pack for one of its symbols: sign words of
// the given symbols, the admissible real values of the target from the
// relation's forms, each made as accurate as the formulas allow and tested
// against the relation's residual, classified as one ConditionResult; and the
// sentences that explain a failure.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "qv-engine/src/answer/answer.hpp"
#include "qv-engine/src/expr/expr.hpp"
#include "qv-engine/src/pack/pack.hpp"

namespace qv {

struct RelFound {
    double value = 0.0;
    double err = 0.0;  // bound on the absolute error; +infinity when unknown
};
struct RelSignViolation {
    std::string name;
    double value = 0.0;
};
struct RelRejected {
    std::string name;
    std::vector<double> values;
};
struct RelNoRealValue {
    std::string name;
};
struct RelAmbiguous {
    std::string name;
    std::vector<double> values;
};
struct RelOutOfRange {
    double magnitude = 0.0;  // log10 |value|
    std::string name;
};
struct RelUnreliable {
    std::string name;
};
struct RelWrongSignMagnitude {
    double sign = 1.0;
    double magnitude = 0.0;
    std::string name;
};

using ConditionResult = std::variant<RelFound, RelSignViolation, RelRejected, RelNoRealValue,
                                     RelAmbiguous, RelOutOfRange, RelUnreliable,
                                     RelWrongSignMagnitude>;

// The name a failure is about (empty for RelFound).
std::string_view condition_result_name(const ConditionResult& result);

using GivenTexts = std::map<std::string, std::string, std::less<>>;

ConditionResult solve_relation_target(const Relation& relation, std::string_view target,
                                      const SymbolValues& values);

// (r, s): consistent when r <= 1e-9 or r <= 4 s. Nothing when a term fails.
std::optional<std::pair<double, double>> relation_residual_check(const Relation& relation,
                                                                 const SymbolValues& values);
bool residual_consistent(const std::pair<double, double>& rs);

std::string condition_failure_message(const std::vector<RelationSymbol>& symbols, const ModelPack& pack,
                                      const ConditionResult& failure, const GivenTexts& given_texts);

// format_significant to 4 digits, then a blank and the unit when there is one.
std::string value_with_unit(double v, std::string_view unit);

// [SECTION] Texts of the relation path

std::vector<std::string> other_symbol_names(const std::vector<std::string>& names,
                                            const std::optional<std::string>& target);
std::vector<std::pair<std::string, double>> si_pairs(const std::vector<std::string>& names,
                                                     const SymbolValues& values);
const RelationSymbol* relation_symbol(const Relation& relation, std::string_view name);
std::vector<std::string> tag_words(const std::vector<std::string>& words);
std::string kind_si_unit(const ModelPack& pack, std::string_view kind);
std::vector<AnswerInput> given_input_records(const std::vector<std::string>& names, const Relation& relation,
                                             const ModelPack& pack, const SymbolValues& values,
                                             const GivenTexts& given_texts);
std::vector<std::string> value_texts(const std::vector<double>& values);
std::vector<std::string> example_assignments(const Relation& relation, const ModelPack& pack,
                                             std::string_view target);
std::vector<std::string> input_descriptions(const std::vector<std::string>& names, const Relation& relation,
                                            const ModelPack& pack);

// The relation path of solve_capability.
EngineAnswer solve_relation(const ModelPack& pack, const Relation& relation,
                            const std::vector<NamedInput>& inputs, const std::optional<std::string>& target);

// A name given for a relation quantity: the symbol it names, or nothing.
std::optional<std::string> resolve_symbol_name(std::string_view given, const Relation& relation,
                                               const ModelPack& pack);

}  // namespace qv
