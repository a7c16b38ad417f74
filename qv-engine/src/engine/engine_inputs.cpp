// read_capability_inputs: the procedure path of solve_capability. Reads every
// named input by its declared type and kind, converts quantities to SI units,
// refuses what cannot be read with a message naming the input, checks the
// required inputs and the declared conditions, then computes through the
// model's run function or the outputs' expressions.
#include <cmath>
#include <limits>
#include <string>

#include "qv-engine/src/text/message_text.hpp"
#include "qv-engine/src/engine/answer_build.hpp"
#include "qv-engine/src/coerce/coerce.hpp"
#include "qv-engine/src/text/decimal_text.hpp"
#include "qv-engine/src/engine/engine.hpp"
#include "qv-engine/src/coerce/quantity_read.hpp"
#include "qv-engine/src/text/num.hpp"
#include "qv-engine/src/text/unicode.hpp"

namespace qv {

namespace {

// [SECTION] Plain numbers

// The text of a plain number: white space anywhere is dropped; "a/b" is a
// quotient of two decimals; otherwise no letter but the exponent's.
std::optional<double> plain_number_from_text(std::string_view text) {
    // Each kept character is copied with its original bytes while white space is skipped, so "1
    // 200" is read as "1200". Letters are only flagged here, because the quotient branch below
    // doesn't look at the flag and leaves its two halves to read_decimal.
    std::string t;
    bool letters = false;
    for (std::size_t pos = 0; pos < text.size();) {
        std::size_t start = pos;
        char32_t c = utf8_next(text, pos);
        if (uni_is_white_space(c)) continue;
        // Setting bit 0x20 folds ASCII capitals onto small letters, so one range test covers both
        // cases. Beyond ASCII the Unicode alphabetic property decides. Both forms of e are exempt
        // because they may introduce an exponent, as in "2e3".
        if (c != 'e' && c != 'E' && ((c < 128 && ((c | 0x20) >= 'a' && (c | 0x20) <= 'z')) ||
                                     (c >= 128 && uni_is_alphabetic(c)))) {
            letters = true;
        }
        t.append(text.substr(start, pos - start));
    }
    std::size_t slash = t.find('/');
    if (slash != std::string::npos) {
        std::optional<double> num = read_decimal(std::string_view(t).substr(0, slash));
        std::optional<double> den = read_decimal(std::string_view(t).substr(slash + 1));
        // A zero divisor is refused here, so the quotient never becomes an infinity or NaN through
        // division by zero: "3/4" gives 0.75 and "3/0" gives nothing.
        if (!num || !den || *den == 0.0) return std::nullopt;
        return *num / *den;
    }
    if (t.empty() || letters) return std::nullopt;
    return read_decimal(t);
}

// Gives nothing where the value can't be taken as a number, and the caller turns that into a
// refusal naming the input. A JSON true or false counts as 1 or 0; other JSON kinds are not
// converted.
std::optional<double> plain_number(const InputValue& value) {
    switch (value.kind()) {
        case InputValue::Kind::Integer:
            return static_cast<double>(value.as_integer());
        case InputValue::Kind::Float:
            return value.as_float();
        case InputValue::Kind::Json:
            if (value.as_json().kind == JsonKind::Bool) return value.as_json().boolean ? 1.0 : 0.0;
            return std::nullopt;
        case InputValue::Kind::Text:
            return plain_number_from_text(value.as_text());
    }
    return std::nullopt;
}

// [SECTION] Conditions and expression outputs

bool condition_holds(const ProcedureCondition& condition, const SymbolValues& values) {
    // NaN stands for "no usable real value". A failed evaluation or a result with a real imaginary
    // part leaves it in place, and the condition then counts as not holding.
    double x = std::numeric_limits<double>::quiet_NaN();
    ExprResult<ExprValue> v = eval_expr(condition.diff, values);
    // The allowed imaginary part grows with the real part but never drops below 1e-12: at re =
    // 1000 up to 1e-9 passes as rounding noise, at re = 0.001 up to 1e-12.
    if (v.ok && std::fabs(v.value.im) <= 1e-12 * std::max(1.0, std::fabs(v.value.re))) x = v.value.re;
    if (std::isnan(x)) return false;
    const std::string& op = condition.op;
    if (op == ">") return x > 0;
    if (op == "<") return x < 0;
    if (op == ">=") return x >= 0;
    if (op == "<=") return x <= 0;
    // Unlike the order tests, which compare with zero exactly, this one has a tolerance: a
    // difference of 5e-13 counts as equal, so the condition fails.
    if (op == "!=") return std::fabs(x) > 1e-12;
    return false;
}

// Returns the largest relative mismatch between the two sides over the procedure's equations, 0
// when there are none. A side that can't be evaluated counts as an infinite mismatch. For sides
// 1000 and 1001 the difference 1 is divided by 2001, giving about 0.0005; the divisor is at least
// 1, so tiny sides are compared absolutely.
double equations_residual(const Procedure& procedure, const SymbolValues& values) {
    double worst = 0.0;
    for (const ProcedureEquation& eq : procedure.equations) {
        ExprResult<ExprValue> lhs = eval_expr(eq.lhs, values);
        ExprResult<ExprValue> rhs = eval_expr(eq.rhs, values);
        double r = HUGE_VAL;
        if (lhs.ok && rhs.ok) {
            double diff = std::hypot(lhs.value.re - rhs.value.re, lhs.value.im - rhs.value.im);
            double scale = std::hypot(lhs.value.re, lhs.value.im) + std::hypot(rhs.value.re, rhs.value.im);
            r = diff / std::max(scale, 1.0);
        }
        if (!std::isnan(r) && r > worst) worst = r;
    }
    return worst;
}

}  // namespace

// Looks the key up and hands over to read_procedure_inputs. solve_capability does its own lookup
// and calls that function directly.
EngineAnswer read_capability_inputs(const DomainModel& model, std::string_view key,
                                    const std::vector<NamedInput>& inputs) {
    const Procedure* found = find_procedure_by_key(model.pack.procedures, key);
    if (!found) return answer_with_outcome(kInvalidInput, "unknown capability '" + clipped_quote(key) + "'");
    return read_procedure_inputs(model, *found, key, inputs);
}

// Works in stages, and the first refusal ends the call: read the given inputs, read the postponed
// matrices, check for missing inputs, check whole numbers, check conditions, compute. Later stages
// rely on earlier ones, so conditions see only values that have already been converted. The key
// serves the messages and the model's run function; the procedure itself has already been chosen.
EngineAnswer read_procedure_inputs(const DomainModel& model, const Procedure& procedure, std::string_view key,
                                   const std::vector<NamedInput>& inputs) {
    const ModelPack& pack = model.pack;

    // native_inputs receives each accepted input, numbers included, while si_values holds only the
    // numbers that expressions can use. order lists the keys of si_values by first appearance, and
    // text_inputs keeps the text values for the answer.
    NativeInputs native_inputs;
    SymbolValues si_values;
    std::vector<std::string> order;
    TextInputs text_inputs;
    // Builds the list from what has been read so far, so a refusal halfway through can still show
    // the earlier values. The at() lookup relies on each symbol in order having an entry in
    // si_values.
    auto si_list = [&] {
        SiList si;
        si.reserve(order.size());
        for (const std::string& symbol : order) si.emplace_back(symbol, si_values.at(symbol));
        return si;
    };

    // A matrix shaped by another input's length is read after the other
    // inputs, so that its shape is known to be wrong before any of its
    // entries is read.
    std::vector<std::pair<const NamedInput*, const ProcedureInput*>> shaped_later;
    auto given_named = [&](const std::string& symbol) {
        for (const NamedInput& other : inputs) {
            if (other.name == symbol) return true;
        }
        return false;
    };
    // Returns a refusal, or nothing once the value is stored. A repeated name replaces the value
    // stored before it.
    auto coerce_and_keep = [&](const NamedInput& given, const ProcedureInput& declared,
                               std::optional<std::size_t> square) -> std::optional<EngineAnswer> {
        CoerceResult coerced = coerce_input(declared, given.value, square);
        if (coerced.not_square) {
            const std::string n = std::to_string(*square);
            std::string message = declared.square_message.empty()
                                      ? declared.symbol + " must be {} x {}"
                                      : declared.square_message;
            // Fills each placeholder with the expected size: for a partner of length 3, "A must be
            // {} x {}" becomes "A must be 3 x 3". The loop ends because the inserted digits
            // contain no braces.
            for (std::size_t at; (at = message.find("{}")) != std::string::npos;) message.replace(at, 2, n);
            return answer_invalid_input(procedure, si_list(), message);
        }
        if (!coerced) {
            if (!coerced.message.empty()) return answer_with_outcome(kInvalidInput, coerced.message + ".");
            return answer_with_outcome(kInvalidInput, given.name + ": expected a " + declared.type + ", got " +
                                                          input_value_literal(given.value) + ".");
        }
        // The text has to be copied out before the next statement moves the coerced input away.
        if (coerced.input->kind() == TypedInput::Kind::Text) {
            text_inputs.insert_or_assign(given.name, coerced.input->as_text());
        }
        native_inputs.insert_or_assign(given.name, std::move(*coerced.input));
        return std::nullopt;
    };

    for (const NamedInput& given : inputs) {
        const ProcedureInput* declared = nullptr;
        for (const ProcedureInput& in : procedure.inputs) {
            if (in.symbol == given.name) {
                declared = &in;
                break;
            }
        }
        if (!declared) {
            std::string takes;
            for (std::size_t i = 0; i < procedure.inputs.size(); ++i) {
                if (i) takes += ", ";
                takes += procedure.inputs[i].symbol + " (" + procedure.inputs[i].meaning + ")";
            }
            return answer_with_outcome(kInvalidInput, "'" + clipped_quote(given.name) + "' is not an input of " + std::string(key) +
                                                          ". It takes: " + takes + ".");
        }

        if (declared->type.empty() || declared->type == "number") {
            // A null kind means a plain number without unit conversion. This covers the kind
            // "number" as well as a kind for which find_kind gives null.
            const QuantityKind* kind = declared->kind == "number" ? nullptr : find_kind(pack, declared->kind);
            double si = 0.0;
            if (!kind) {
                std::optional<double> x = plain_number(given.value);
                if (!x) {
                    return answer_with_outcome(kInvalidInput,
                                               given.name + "=" + input_value_literal(given.value) + " is not a number.");
                }
                si = *x;
            } else {
                QuantityRead q = read_quantity_si(given.name, given.value, *kind);
                if (!q.si) return std::move(q.refusal);
                si = *q.si;
            }
            // A repeated input keeps its first place but takes the later value: x=1, y=2, x=3
            // leaves the order x, y with x at 3. Without this test x would be listed twice.
            if (si_values.find(given.name) == si_values.end()) order.push_back(given.name);
            si_values.insert_or_assign(given.name, si);
            native_inputs.insert_or_assign(given.name, TypedInput::number(si));
            continue;
        }

        // Without a run function behind the procedure, outputs come from expressions over
        // si_values, which hold only numbers. A choice is still accepted, but it goes to
        // native_inputs and not to the expressions.
        if (declared->type != "choice" && !procedure.native) {
            return answer_with_outcome(kInvalidInput, given.name + ": a " + declared->type +
                                                          " input is not supported by this build.");
        }
        // Postponed only if the partner is among the given inputs, whatever their order. Otherwise
        // there is no length to wait for, and the matrix is read at once without a size.
        if (declared->type == "matrix" && !declared->square_of.empty() && given_named(declared->square_of)) {
            shaped_later.emplace_back(&given, declared);
            continue;
        }
        if (auto refused = coerce_and_keep(given, *declared, std::nullopt)) return std::move(*refused);
    }
    for (const auto& [given, declared] : shaped_later) {
        // The size stays empty unless the partner was stored as a vector; the matrix is then read
        // without a size to compare with.
        std::optional<std::size_t> square;
        auto partner = native_inputs.find(declared->square_of);
        if (partner != native_inputs.end() && partner->second.kind() == TypedInput::Kind::Vector) {
            square = partner->second.as_vector().size();
        }
        if (auto refused = coerce_and_keep(*given, *declared, square)) return std::move(*refused);
    }

    // Required inputs, in declaration order.
    std::string missing_symbols, missing_meanings;
    for (const ProcedureInput& in : procedure.inputs) {
        // Numbers are stored in native_inputs too, so this one lookup covers inputs of each type.
        if (!in.required || native_inputs.count(in.symbol)) continue;
        if (!missing_symbols.empty()) {
            missing_symbols += ", ";
            missing_meanings += "; ";
        }
        missing_symbols += in.symbol;
        missing_meanings += in.meaning;
    }
    if (!missing_symbols.empty()) {
        return answer_with_outcome(kNeedsInput, std::string(key) + " needs " + missing_symbols + " (" +
                                                    missing_meanings + "). Example: " +
                                                    procedure.structured_example + ".");
    }

    SiList si = si_list();

    for (const ProcedureInput& in : procedure.inputs) {
        if (in.kind != "integer") continue;
        auto it = si_values.find(in.symbol);
        // An optional input that was not given has no value to test.
        if (it == si_values.end()) continue;
        // NaN fails; infinities equal their truncation and pass.
        if (it->second != std::trunc(it->second)) {
            return answer_invalid_input(procedure, si, in.symbol + " must be a whole number");
        }
    }

    for (const ProcedureCondition& condition : procedure.conditions) {
        if (!condition_holds(condition, si_values)) {
            return answer_invalid_input(procedure, si,
                                        "the condition " + condition.text + " does not hold for these inputs");
        }
    }

    if (procedure.native) {
        // A missing run function, or an outcome that is neither a refusal nor a solution, is
        // reported as an internal error, since changing the inputs would not cure it.
        if (!model.run) return answer_internal_error();
        NativeOutcome outcome = model.run(key, native_inputs);
        if (auto* invalid = std::get_if<NativeInvalid>(&outcome)) {
            return answer_invalid_input(procedure, si, invalid->message);
        }
        auto* solved = std::get_if<NativeSolved>(&outcome);
        if (!solved) return answer_internal_error();
        std::vector<AnswerValue> values = collect_answer_values(procedure, pack, solved->outputs);
        // order and si are moved out here, so si_list must not be called after this point.
        // si_values is passed as it stands.
        return build_answer(BuildAnswerArgs{procedure, pack, std::move(values), std::move(si), std::move(order),
                                            solved->residual, si_values, text_inputs});
    }

    std::vector<AnswerValue> values;
    // Output expressions are evaluated over si_values alone, so one output can't refer to another.
    // This copy gathers inputs and outputs together for the equation check at the end.
    SymbolValues with_outputs = si_values;
    for (const ProcedureOutput& output : procedure.outputs) {
        if (!output.expr) return answer_internal_error();
        ExprResult<ExprValue> v = eval_expr(*output.expr, si_values);
        if (!v.ok || !std::isfinite(v.value.re) || !std::isfinite(v.value.im)) return answer_internal_error();
        double re = v.value.re;
        // An output with re = 0 and im = 2, such as the square root of -4, is refused; an
        // imaginary part within the tolerance is dropped as rounding noise.
        if (std::fabs(v.value.im) > 1e-12 * std::max(1.0, std::fabs(re))) {
            return answer_invalid_input(procedure, si, output.symbol + " has no real value for these inputs");
        }
        // Zero may be the true result or an underflow, so the order of magnitude is asked for
        // separately. A log10 of -400.3 is reported as about 1e-401, while an unknown or infinite
        // magnitude lets the value through.
        if (re == 0.0 || std::fpclassify(re) == FP_SUBNORMAL) {
            std::optional<double> m = expr_magnitude(*output.expr, si_values);
            if (m && std::isfinite(*m) && *m < -307) {
                return answer_invalid_input(
                    procedure, si,
                    "with these inputs, " + output.symbol + " comes out at about 1e" +
                        std::to_string(static_cast<long long>(std::floor(*m))) +
                        ", smaller than the smallest number this program can represent (about 1e-308): it is "
                        "effectively zero");
            }
        }
        // Adding 0.0 turns a negative zero into plain zero, so the answer doesn't show "-0".
        values.push_back(AnswerValue{output.symbol, json_from_f64(re + 0.0), kind_unit(pack, output.kind)});
        with_outputs.insert_or_assign(output.symbol, re + 0.0);
    }
    double residual = equations_residual(procedure, with_outputs);
    return build_answer(BuildAnswerArgs{procedure, pack, std::move(values), std::move(si), std::move(order), residual,
                                        si_values, text_inputs});
}

}  // namespace qv
