/*
 * Assembles the answer record of a procedure from its outputs, its inputs and the residual of its
 * self-check. collect_answer_values gives each output the unit of its declared kind; build_answer
 * takes such values, picks out the primary one and lets the residual decide whether values are
 * shown. The inputs used are listed in three groups: numeric ones in the order given, declared
 * texts in the procedure's order, then the remaining texts.
 */
#include "qv-engine/src/engine/answer_build.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace qv {

std::string kind_unit(const ModelPack& pack, std::string_view kind) {
    if (kind == "number") return {};
    const QuantityKind* k = find_kind(pack, kind);
    return k ? k->unit : std::string();
}

namespace {

// The first match counts. The pointer leads into the procedure and is valid only as long as its
// outputs are unchanged.
const ProcedureOutput* declared_output(const Procedure& procedure, std::string_view symbol) {
    for (const ProcedureOutput& o : procedure.outputs) {
        if (o.symbol == symbol) return &o;
    }
    return nullptr;
}

const ProcedureInput* declared_input(const Procedure& procedure, std::string_view symbol) {
    for (const ProcedureInput& i : procedure.inputs) {
        if (i.symbol == symbol) return &i;
    }
    return nullptr;
}

}  // namespace

std::vector<AnswerValue> collect_answer_values(const Procedure& procedure, const ModelPack& pack,
                                               const std::vector<OutputEntry>& outputs) {
    std::vector<AnswerValue> values;
    values.reserve(outputs.size());
    for (const OutputEntry& out : outputs) {
        const ProcedureOutput* declared = declared_output(procedure, out.name);
        // An output that the procedure does not declare is kept, with an empty unit.
        values.push_back(AnswerValue{out.name, out.value, declared ? kind_unit(pack, declared->kind) : std::string()});
    }
    return values;
}

// Takes its arguments by value so that the lists can be moved into the answer. The procedure, the
// pack and the two input maps are only references and must outlive the call.
EngineAnswer build_answer(BuildAnswerArgs args) {
    const Procedure& procedure = args.procedure;
    const ProcedureOutput* primary = declared_output(procedure, procedure.primary);

    std::optional<double> primary_value;
    // Must run before args.values is moved away below. Only the first entry with the primary name
    // is looked at: when it is not a finite number, the primary value stays empty, and the outcome
    // can still be SOLVED.
    for (const AnswerValue& v : args.values) {
        if (v.name != procedure.primary) continue;
        std::optional<double> x = json_number_f64(v.value);
        if (x && std::isfinite(*x)) primary_value = *x;
        break;
    }

    // NaN fails the comparison, so a self-check whose second run failed withholds too.
    bool passed = args.residual <= kResidualThreshold;

    EngineAnswer answer;
    answer.outcome = std::string(passed ? kSolved : kInternalError);
    if (!passed) answer.message = std::string(kWithheldMessage);
    // A failed self-check withholds the value here and the list of values below. The unit, the si
    // list, the texts and the inputs are filled in either case.
    if (passed) answer.value = primary_value;
    answer.unit = kind_unit(args.pack, primary ? primary->kind : std::string_view());
    answer.solved_for = procedure.primary;
    answer.target = procedure.primary;
    answer.si = std::move(args.si);
    if (passed) answer.values = std::move(args.values);
    answer.phrase = primary ? primary->meaning : std::string();
    answer.assumptions = procedure.assumptions;
    answer.name = procedure.name;
    answer.equation = procedure.method;

    for (const std::string& symbol : args.order) {
        const ProcedureInput* declared = declared_input(procedure, symbol);
        auto it = args.si_values.find(symbol);
        // A symbol without a value is still listed, with NaN in place of its number.
        double value = it == args.si_values.end() ? std::numeric_limits<double>::quiet_NaN() : it->second;
        answer.inputs_used.push_back(
            AnswerInput{symbol, declared ? kind_unit(args.pack, declared->kind) : std::string(), value, {}});
    }
    // Symbols already written, so that one declared twice among the inputs is listed once.
    std::vector<std::string> listed;
    for (const ProcedureInput& declared : procedure.inputs) {
        auto it = args.text_inputs.find(declared.symbol);
        if (it == args.text_inputs.end()) continue;
        if (std::find(listed.begin(), listed.end(), declared.symbol) != listed.end()) continue;
        listed.push_back(declared.symbol);
        answer.inputs_used.push_back(
            AnswerInput{declared.symbol, {}, std::numeric_limits<double>::quiet_NaN(), it->second});
    }
    // text_inputs is ordered by byte order of the names.
    for (const auto& [symbol, text] : args.text_inputs) {
        // The loop above has written the declared ones; skipping them here lists each text once.
        if (declared_input(procedure, symbol)) continue;
        answer.inputs_used.push_back(AnswerInput{symbol, {}, std::numeric_limits<double>::quiet_NaN(), text});
    }
    return answer;
}

EngineAnswer answer_invalid_input(const Procedure& procedure, const SiList& si, std::string_view message) {
    EngineAnswer answer;
    answer.outcome = std::string(kInvalidInput);
    // The full stop is added here, so the message must come without one: "Pump" and "flow is zero"
    // give "Pump: flow is zero."
    answer.message = procedure.name + ": " + std::string(message) + ".";
    answer.solved_for = procedure.primary;
    answer.si = si;
    return answer;
}

EngineAnswer answer_internal_error() {
    return answer_with_outcome(kInternalError, std::string(kInternalErrorMessage));
}

}  // namespace qv
