// The relation path of solve_capability: reads the given quantities, chooses
// the target, applies defaults, solves, checks consistency and builds the
// answer.
#include <algorithm>
#include <cmath>
#include <string>

#include "qv-engine/src/text/message_text.hpp"
#include "qv-engine/src/coerce/coerce.hpp"
#include "qv-engine/src/coerce/quantity_read.hpp"
#include "qv-engine/src/text/num.hpp"
#include "qv-engine/src/py/text.hpp"
#include "qv-engine/src/text/unicode.hpp"
#include "qv-engine/src/relation/relation.hpp"

namespace qv {

namespace {

std::string joined(const std::vector<std::string>& parts) { return join_texts(parts, ", "); }

// "v (speed, m/s), r (length/radius, m)".
std::string relation_descriptions(const Relation& relation, const ModelPack& pack) {
    std::vector<std::string> parts;
    for (const RelationSymbol& s : relation.symbols) {
        // The role "plain" is left out, so a plain speed reads "v (speed, m/s)" while a length
        // with the role "radius" reads "r (length/radius, m)".
        parts.push_back(s.name + " (" + underscores_as_blanks(s.kind) + (s.role == "plain" ? "" : "/" + s.role) +
                        ", " + kind_si_unit(pack, s.kind) + ")");
    }
    return joined(parts);
}

// The outcome code and fallback text of a failed solve.
std::pair<std::string_view, std::string> failure_code_and_fallback(const Relation& relation,
                                                                   const ConditionResult& failure) {
    // Taken before the cases split because most of the texts below need it; a RelSignViolation
    // carries its own name and value instead.
    std::string name(condition_result_name(failure));
    if (auto* r = std::get_if<RelSignViolation>(&failure)) {
        // The lookup may give null, in which case the sign word is printed as empty text rather
        // than dereferenced.
        const RelationSymbol* s = relation_symbol(relation, r->name);
        return {kInvalidInput, r->name + " = " + format_significant(r->value, 6) + " violates '" +
                                   (s ? s->sign : std::string()) + "'."};
    }
    if (auto* r = std::get_if<RelAmbiguous>(&failure)) {
        return {kAmbiguous, std::to_string(r->values.size()) + " admissible values for " + name + " (" +
                                joined(value_texts(r->values)) + "); the branch is not determined."};
    }
    if (std::holds_alternative<RelOutOfRange>(failure)) {
        return {kOutOfScope, "no admissible real value for " + name + "."};
    }
    if (std::holds_alternative<RelUnreliable>(failure)) {
        return {kOutOfScope, name + " cannot be computed reliably."};
    }
    // RelRejected, RelNoRealValue and RelWrongSignMagnitude end here as invalid input. A RelFound
    // would land here too, so callers must pass failures.
    return {kInvalidInput, "no admissible real value for " + name + "."};
}

// Gives empty text for a null symbol, and falls back to the kind's name when the symbol has no
// description.
std::string target_phrase(const RelationSymbol* s) {
    if (!s) return {};
    return s->desc.empty() ? underscores_as_blanks(s->kind) : s->desc;
}

}  // namespace

// Tries five readings from the most exact to the loosest, and the order decides which one wins. A
// reading that fits several symbols gives nothing rather than picking one. A name with a slash, or
// one found among the pack's labels, is settled in its own step and does not reach the later ones.
std::optional<std::string> resolve_symbol_name(std::string_view given, const Relation& relation,
                                               const ModelPack& pack) {
    // 1. The name itself.
    if (const RelationSymbol* s = relation_symbol(relation, given)) return s->name;

    // 2. "kind/role".
    if (std::size_t slash = given.find('/'); slash != std::string_view::npos) {
        // Splits at the first slash and compares both halves exactly, without trimming or lowering
        // case. An empty role means "plain", so "length/" names the plain length.
        std::string_view kind = given.substr(0, slash);
        std::string_view role = given.substr(slash + 1);
        if (role.empty()) role = "plain";
        const RelationSymbol* match = nullptr;
        int count = 0;
        for (const RelationSymbol& s : relation.symbols) {
            if (s.kind == kind && s.role == role) {
                match = &s;
                ++count;
            }
        }
        if (count == 1) return match->name;
        return std::nullopt;
    }

    // 3. A kind name, written with blanks or underscores in any case.
    std::string normalized = underscores_as_blanks(uni_lower(uni_trim_white_space(given)));
    // The lookup by kind needs underscores while labels and descriptions use the form with blanks,
    // so both are kept: " Kinetic Energy" gives "kinetic energy" in normalized and
    // "kinetic_energy" here.
    std::string as_kind = normalized;
    for (char& c : as_kind) {
        if (c == ' ') c = '_';
    }
    // Null means no symbol or more than one. The pointer refers into relation.symbols, so it stays
    // valid after the lambda returns.
    auto one_symbol_of_kind = [&](std::string_view kind) -> const RelationSymbol* {
        const RelationSymbol* match = nullptr;
        int count = 0;
        for (const RelationSymbol& s : relation.symbols) {
            if (s.kind == kind) {
                match = &s;
                ++count;
            }
        }
        return count == 1 ? match : nullptr;
    };
    if (const RelationSymbol* s = one_symbol_of_kind(as_kind)) return s->name;

    // 4. A phrase of the pack's labels.
    if (const PackLabel* label = seeded_map_find(pack.labels, normalized)) {
        const RelationSymbol* match = nullptr;
        int count = 0;
        for (const RelationSymbol& s : relation.symbols) {
            if (s.kind == label->kind && s.role == label->role) {
                match = &s;
                ++count;
            }
        }
        if (count == 1) return match->name;
        if (count > 1) return std::nullopt;
        // No symbol has the label's role, so the kind alone is enough if it is unique: a label for
        // length/radius still names the relation's single length, whatever role that has.
        if (const RelationSymbol* s = one_symbol_of_kind(label->kind)) return s->name;
        return std::nullopt;
    }

    // 5. A symbol's description.
    const RelationSymbol* match = nullptr;
    int count = 0;
    for (const RelationSymbol& s : relation.symbols) {
        if (uni_lower(s.desc) == normalized) {
            match = &s;
            ++count;
        }
    }
    if (count == 1) return match->name;
    return std::nullopt;
}

// Works in stages that depend on their order: inputs, named target, defaults, inferred target,
// solving, residual check, cancellation check, answer. Each stage returns early with its own
// outcome when it cannot go on. The maps known and given_texts and the list order describe the
// same symbols and must be changed together.
EngineAnswer solve_relation(const ModelPack& pack, const Relation& relation, const std::vector<NamedInput>& inputs,
                            const std::optional<std::string>& target_given) {
    const std::string descriptions = relation_descriptions(relation, pack);
    SymbolValues known;
    // Lists each known symbol once, inputs first and defaults after them; the si pairs and the
    // input records of the answer follow this order.
    std::vector<std::string> order;
    GivenTexts given_texts;
    std::vector<std::string> assumptions = relation.assumptions;

    // 2. The given quantities.
    for (const NamedInput& input : inputs) {
        std::optional<std::string> name = resolve_symbol_name(input.name, relation, pack);
        if (!name) {
            return answer_with_outcome(kInvalidInput, "'" + clipped_quote(input.name) + "' is not an input of " + relation.key +
                                                          ". It takes: " + descriptions + ".");
        }
        // Used without a null check because resolve_symbol_name gives back names taken from this
        // relation's own symbols.
        const RelationSymbol* symbol = relation_symbol(relation, *name);
        const QuantityKind* kind = find_kind(pack, symbol->kind);
        if (!kind) {
            // A symbol of a kind the pack does not define has no dimension to check against.
            return answer_with_outcome(kInvalidInput, input.name + " has the kind " + symbol->kind +
                                                          ", which this model does not define.");
        }
        QuantityRead q = read_quantity_si(input.name, input.value, *kind);
        if (!q.si) return std::move(q.refusal);
        // Two inputs can name one symbol, such as "r" and "length/radius". The later one replaces
        // the value and the text but keeps the first one's place, so order holds no duplicates.
        if (known.find(*name) == known.end()) order.push_back(*name);
        known.insert_or_assign(*name, *q.si);
        // Keeps the number and unit as they were read, not the SI value, so messages can quote
        // them. Trimming drops the blank left over when the unit is empty.
        given_texts.insert_or_assign(
            *name, std::string(uni_trim_white_space(format_significant(q.read->number, 6) + " " + q.read->unit)));
    }

    // 3. The target the caller named.
    std::optional<std::string> target;
    if (target_given) {
        std::optional<std::string> name = resolve_symbol_name(*target_given, relation, pack);
        if (!name) {
            return answer_with_outcome(kInvalidInput, "target '" + *target_given + "' is not a quantity of " +
                                                          relation.key + ". It has: " + descriptions + ".");
        }
        // Tested before defaults are applied, so asking for a symbol that merely has a default is
        // not a conflict.
        if (known.count(*name)) {
            return answer_with_outcome(kInvalidInput, *name + " is given as an input and asked for as the target.");
        }
        target = *name;
    }

    // 4. Defaults.
    for (const RelationSymbol& s : relation.symbols) {
        // A given value wins over the default, and a named target gets none, since it would then
        // count as known and leave nothing to compute.
        if (known.count(s.name) || (target && *target == s.name) || !s.default_value) continue;
        UnitParse unit = parse_unit(s.default_value->unit);
        // A default whose unit does not parse is skipped, so the symbol stays among the unknowns.
        if (!unit) continue;
        // The factor is applied before the offset: 20 in a unit with factor 1 and offset 273.15
        // becomes 293.15.
        known.insert_or_assign(s.name, s.default_value->value * unit.unit->factor + unit.unit->offset);
        order.push_back(s.name);
        const std::optional<std::string>& assumption = s.default_value->assumption;
        given_texts.insert_or_assign(s.name, "default: " + assumption.value_or(std::string()));
        assumptions.push_back(assumption ? *assumption : "default " + s.name);
    }

    // 5, 6. The unknowns and the target.
    std::vector<std::string> unknowns;
    for (const RelationSymbol& s : relation.symbols) {
        if (!known.count(s.name)) unknowns.push_back(s.name);
    }
    // A single unknown is the target. With several, the left-hand side is chosen if it is unknown:
    // for F = m a with just m given, F becomes the target and a is reported as missing. With just
    // F given, no target is chosen and both m and a are asked for.
    if (!target) {
        if (unknowns.size() == 1) {
            target = unknowns.front();
        } else if (std::find(unknowns.begin(), unknowns.end(), relation.lhs) != unknowns.end()) {
            target = relation.lhs;
        }
    }

    // 7, 8. Nothing to compute, or too much.
    if (unknowns.empty()) {
        return answer_with_outcome(kInvalidInput, "every quantity of " + relation.key +
                                                      " is given; leave out the one to compute (or pass target=).");
    }
    std::vector<std::string> missing = other_symbol_names(unknowns, target);
    // Past this test target is set, which the dereferences below rely on. Without a target the
    // example call is built for the left-hand side.
    if (!target || !missing.empty()) {
        return answer_with_outcome(
            kNeedsInput, relation.key + " needs " + joined(input_descriptions(missing, relation, pack)) +
                             ". Example: solve(" + str_repr(relation.key) + ", " +
                             joined(example_assignments(relation, pack, target ? *target : relation.lhs)) + ").");
    }

    // 9, 10. Solve.
    std::vector<std::pair<std::string, double>> si = si_pairs(order, known);
    // Prefers the explanation from condition_failure_message and uses the fallback when that is
    // empty. It captures by reference and copies si, so it must not be called once si has been
    // moved into the final answer.
    auto refuse = [&](const ConditionResult& failure) {
        auto [code, fallback] = failure_code_and_fallback(relation, failure);
        std::string text = condition_failure_message(relation.symbols, pack, failure, given_texts);
        EngineAnswer answer = answer_with_outcome(code, relation.name + ": " + (text.empty() ? fallback : text));
        answer.solved_for = *target;
        answer.si = si;
        return answer;
    };
    ConditionResult result = solve_relation_target(relation, *target, known);
    auto* found = std::get_if<RelFound>(&result);
    if (!found) return refuse(result);

    // 11. Consistency of the value found.
    double v = found->value;
    // The value goes into a copy, because known must keep holding inputs and defaults alone for
    // the input records built at the end.
    SymbolValues with_target = known;
    with_target.insert_or_assign(*target, v);
    auto check = relation_residual_check(relation, with_target);
    // No residual means a term could not be evaluated with this value, so it is refused like a
    // target without a real value.
    if (!check) return refuse(RelNoRealValue{*target});
    bool consistent = residual_consistent(*check);

    const RelationSymbol* target_symbol = relation_symbol(relation, *target);
    const std::string phrase = target_phrase(target_symbol);
    const std::string unit = kind_si_unit(pack, target_symbol ? target_symbol->kind : std::string());

    // 12. Cancellation.
    double relative = v == 0 ? 0.0 : found->err / std::fabs(v);
    if (consistent && relative > 1e-5 && relation.dimensions_consistent) {
        // Counts the decimal digits the error bound leaves certain: a relative error of 3e-4 gives
        // 3.52, so 3 digits; 0.05 gives 1.3, so 1 digit and the message without a number.
        double digits = std::floor(-std::log10(relative));
        // An unknown error is infinite and makes digits minus infinity. The test turns that, and
        // any negative count, into 0 before the cast, which would be undefined for an infinite
        // value.
        int d = digits > 0 ? static_cast<int>(digits) : 0;
        std::string message;
        if (d <= 1) {
            message = relation.name + ": with these inputs " + phrase + " (" + *target +
                      ") cannot be computed reliably: nearly equal quantities cancel in the formula. Give the inputs "
                      "with more significant digits, or check that they are not almost equal by mistake.";
        } else {
            // The unit "1" marks a quantity without dimension and is not printed.
            std::string unit_part = unit.empty() || unit == "1" ? std::string() : " " + unit;
            message = relation.name + ": with these inputs only about " + std::to_string(d) +
                      " significant digits of " + phrase + " (" + *target +
                      ") are certain (nearly equal quantities cancel in the formula): " + phrase +
                      " \xE2\x89\x88 " + format_significant(v, static_cast<unsigned>(d)) + unit_part +
                      ". Give the inputs with more significant digits, or check that they are not almost equal by "
                      "mistake.";
        }
        // The rounded value appears in the text alone; answer.value is left unset.
        EngineAnswer answer = answer_with_outcome(kOutOfScope, std::move(message));
        answer.solved_for = *target;
        answer.si = si;
        return answer;
    }

    // 13, 14. The answer.
    if (!relation.requires_words.empty()) {
        assumptions.push_back("the situation is: " + joined(tag_words(relation.requires_words)));
    }
    EngineAnswer answer;
    // A value that fails the residual test is reported as an internal error with no value, but the
    // remaining fields are still filled in.
    answer.outcome = std::string(consistent ? kSolved : kInternalError);
    if (consistent) answer.value = v;
    answer.unit = unit;
    answer.solved_for = *target;
    answer.target = *target;
    answer.si = std::move(si);
    answer.phrase = phrase;
    answer.assumptions = std::move(assumptions);
    answer.name = relation.name;
    answer.equation = relation.equation;
    answer.inputs_used = given_input_records(order, relation, pack, known, given_texts);
    return answer;
}

}  // namespace qv
