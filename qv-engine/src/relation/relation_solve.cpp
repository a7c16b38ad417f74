// solve_relation_target: the admissible real values of a relation's target
// from the forms that give it. Each form proposes one candidate, chosen among
// its formula, alternative and variants for accuracy and reliability, refined
// on the relation's residual, and admitted only when it keeps the target's
// sign and passes the consistency check.
#include <cmath>
#include <limits>

#include "qv-engine/src/relation/relation.hpp"

namespace qv {

namespace {

// Doubles as the "no usable bound" marker: an infinite error loses each comparison for the
// smallest error, and solve_relation_target accepts a value carrying it without the zero test.
constexpr double kInf = std::numeric_limits<double>::infinity();
// Below this magnitude a double is subnormal and has lost digits, so process_form reports such a
// result as out of range instead of using it.
constexpr double kSmallestNormal = 2.2250738585072014e-308;

// Zero breaks "positive" but not "nonnegative". An unknown sign word, including "any", sets no
// limit, and NaN breaks neither because its comparisons are false.
bool breaks_sign(std::string_view sign, double v) {
    if (sign == "nonnegative") return v < 0;
    if (sign == "positive") return v <= 0;
    return false;
}

bool finite_value(const ExprResult<ExprValue>& v) {
    return v.ok && std::isfinite(v.value.re) && std::isfinite(v.value.im);
}

// Working state of one solve, over all forms.
struct SolveState {
    // Forms append here in order, and process_form compares a new candidate with the earlier ones,
    // so the first form to reach a value keeps its digits and its bound.
    std::vector<std::pair<double, double>> admitted;  // value, error bound
    std::vector<double> rejected;
    // The flags below matter only when nothing was admitted. They are kept side by side because
    // solve_relation_target ranks them once the last form has run.
    bool out_of_range = false;
    double out_of_range_magnitude = 0.0;
    bool wrong_sign = false;
    double wrong_sign_sign = 1.0;
    double wrong_sign_magnitude = 0.0;
    bool unreliable = false;

    // The magnitude is a base-10 exponent, so 309.2 means about 1e309 and -310 about 1e-310. A
    // later form overwrites an earlier one.
    void set_out_of_range(double m) {
        out_of_range = true;
        out_of_range_magnitude = m;
    }
};

// A form that gives no finite value: what its magnitude and sign say.
void examine_no_finite_value(const RelationForm& form, const SymbolValues& values, std::string_view sign,
                             SolveState& state) {
    // Takes the first expression whose magnitude can be relied on, the main formula before the
    // variants. The alternative is not consulted.
    const ExprNode* node = nullptr;
    if (expr_magnitude_reliable(form.form, values)) {
        node = &form.form;
    } else {
        for (const ExprNode& v : form.variants) {
            if (expr_magnitude_reliable(v, values)) {
                node = &v;
                break;
            }
        }
    }
    if (!node) {
        // With no reliable magnitude, the failure is blamed on cancellation only for a formula
        // that uses log1p. Otherwise the state stays untouched and the form counts as having no
        // real value.
        if (expr_uses_log1p(form.form)) state.unreliable = true;
        return;
    }
    std::optional<double> m = expr_magnitude(*node, values);
    // Only an overflow is reported from here. The negated comparison also turns away a NaN
    // magnitude.
    if (!m || !(*m > 307)) return;
    std::optional<double> s = expr_sign(*node, values);
    // The result is known to be huge but its sign is not, so neither "too large" nor "wrong sign"
    // can be claimed.
    if (!s) {
        state.unreliable = true;
    } else if ((sign == "nonnegative" && *s < 0) || (sign == "positive" && !(*s > 0))) {
        state.wrong_sign = true;
        state.wrong_sign_sign = *s;
        state.wrong_sign_magnitude = *m;
    } else {
        state.set_out_of_range(*m);
    }
}

// The refined value and the bound on its distance from the root. An infinite err means that the
// residual gave no estimate.
struct Refined {
    double value;
    double err;
};

// Newton steps with a central difference on the residual sum, at most 6.
Refined refine_on_residual(const Relation& relation, const SymbolValues& values, std::string_view target,
                           double re) {
    auto residual = [&](double x) { return eval_terms_with(relation.residual_terms, values, target, x); };
    // If the residual cannot be evaluated here or at a later probe, the starting value is returned
    // unchanged with an infinite error, which drops steps already taken.
    auto at_re = residual(re);
    if (!at_re) return {re, kInf};
    double x = re;
    double S = at_re->first;
    double E = at_re->second;
    double D = std::numeric_limits<double>::quiet_NaN();
    for (int round = 0; round < 6; ++round) {
        // The probe distance is relative, so x = 2 gives h = 2e-7. The 1e-300 floor keeps h above
        // zero for a tiny x, since h is a divisor below.
        double h = 1e-7 * std::max(std::fabs(x), 1e-300);
        auto plus = residual(x + h);
        auto minus = residual(x - h);
        if (!plus || !minus) return {re, kInf};
        D = (plus->first - minus->first) / (2 * h);
        // Stops when the residual is within twice its own error bound, as a further step would
        // chase rounding noise. D is computed before this test because the error estimate after
        // the loop needs it.
        if (S == 0 || 2 * E >= std::fabs(S) || D == 0 || !std::isfinite(D)) break;
        double next = x - S / D;
        // Refinement may polish a root but not jump to another one: at x = 2 a step above 0.002
        // ends the loop.
        if (!std::isfinite(next) || std::fabs(next - x) > 1e-3 * std::max(std::fabs(x), 1e-300)) break;
        auto at_next = residual(next);
        if (!at_next) return {re, kInf};
        // A step is taken only if it shrinks the residual, so x, S and E always belong to the best
        // point so far.
        if (std::fabs(at_next->first) >= std::fabs(S)) break;
        x = next;
        S = at_next->first;
        E = at_next->second;
    }
    // Dividing the leftover residual by the slope turns it into a distance in x: E = 1e-12, S =
    // 3e-12 and D = 4 give 1e-12. A flat or non-finite slope gives no bound.
    double err = (D == 0 || !std::isfinite(D)) ? kInf : (E + std::fabs(S)) / std::fabs(D);
    return {x, err};
}

void process_form(const Relation& relation, const RelationForm& form, std::string_view target,
                  std::string_view sign, const SymbolValues& values, SolveState& state) {
    // a. Choice of expression.
    const ExprNode* chosen = nullptr;
    // Holds the value of the chosen expression. Whenever chosen changes, current must change with
    // it, because the later steps read both.
    ExprValue current;
    ExprResult<ExprValue> plain = eval_expr(form.form, values);
    if (finite_value(plain)) {
        chosen = &form.form;
        current = plain.value;
    } else {
        const ExprNode* remembered = nullptr;
        ExprValue remembered_value;
        for (const ExprNode& v : form.variants) {
            ExprResult<ExprValue> r = eval_expr(v, values);
            if (finite_value(r)) {
                remembered = &v;
                remembered_value = r.value;
                break;
            }
        }
        // The alternative outranks a working variant although the variants are tried first. The
        // variant found above is used only when the alternative is missing or not finite.
        ExprResult<ExprValue> alt = form.alt ? eval_expr(*form.alt, values) : ExprResult<ExprValue>::failure("");
        if (form.alt && finite_value(alt)) {
            chosen = &*form.alt;
            current = alt.value;
        } else if (remembered) {
            chosen = remembered;
            current = remembered_value;
        } else {
            examine_no_finite_value(form, values, sign, state);  // l.
            return;
        }
    }

    // b. The most accurate formula.
    for (const ExprNode& v : form.variants) {
        // Compares relative error bounds: a current value 2 with bound 2e-10 (1e-10) loses to a
        // variant with bound 2e-16 (1e-16). The chosen side is bounded again in each round because
        // an earlier variant may have replaced it.
        ExprResult<BoundedValue> bv = eval_expr_bounded(v, values);
        ExprResult<BoundedValue> bc = eval_expr_bounded(*chosen, values);
        if (!bv.ok || !bc.ok) continue;
        double current_modulus = std::hypot(current.re, current.im);
        // A current value of zero has no relative error, so infinity lets a nonzero variant with a
        // finite ratio replace it.
        double chosen_rel = current_modulus == 0 ? kInf : bc.value.err / current_modulus;
        double modulus = std::hypot(bv.value.re, bv.value.im);
        if (!std::isfinite(modulus) || modulus == 0) continue;
        double variant_rel = bv.value.err / modulus;
        if (chosen_rel > variant_rel) {
            chosen = &v;
            current = ExprValue{bv.value.re, bv.value.im};
        }
    }

    // c. Reliability.
    if (!expr_magnitude_reliable(*chosen, values)) {
        for (const ExprNode& v : form.variants) {
            if (!expr_magnitude_reliable(v, values)) continue;
            ExprResult<ExprValue> r = eval_expr(v, values);
            if (!finite_value(r)) continue;
            chosen = &v;
            current = r.value;
            break;
        }
    }

    // d. Values at the edge of the float range.
    double re = current.re;
    double im = current.im;
    if (im == 0 && re != 0 && std::fabs(re) < kSmallestNormal) {
        state.set_out_of_range(std::log10(std::fabs(re)));
        return;
    }
    // An exact zero can be a true zero, an underflow or a total cancellation. The magnitude tells
    // them apart where it can: below -307 the true value was too small to represent.
    if (re == 0 && im == 0) {
        if (!expr_magnitude_reliable(*chosen, values) && expr_uses_log1p(*chosen)) {
            bool any_reliable = expr_magnitude_reliable(form.form, values);
            for (const ExprNode& v : form.variants) any_reliable = any_reliable || expr_magnitude_reliable(v, values);
            if (!any_reliable) {
                state.unreliable = true;
                return;
            }
            // A target that may be zero skips this branch and goes on with zero as its candidate.
            // A positive target cannot be zero, so the reason has to be recorded here.
            if (sign == "positive") {
                std::optional<double> m = expr_magnitude(form.form, values);
                if (m && *m < -307) {
                    state.set_out_of_range(*m);
                } else {
                    state.unreliable = true;
                }
                return;
            }
        }
        if (sign == "positive") {
            std::optional<double> m = expr_magnitude(*chosen, values);
            if (m && *m < -307) {
                state.set_out_of_range(*m);
                return;
            }
        }
    }

    // e. Realness.
    if (std::fabs(im) > 1e-9 * std::max(std::fabs(re), 1.0)) return;

    // f. Zero within its error; g. refinement on the residual.
    ExprResult<BoundedValue> bounded = eval_expr_bounded(*chosen, values);
    // err stays infinite for a candidate that skips refinement, so its admission bound comes from
    // the formula alone.
    double candidate = re;
    double err = kInf;
    // A value no larger than its own bound cannot be told from zero: 1e-17 with bound 3e-17
    // becomes 0. Newton steps on it would only follow noise.
    if (bounded.ok && re != 0 && bounded.value.err >= std::fabs(re)) {
        candidate = 0.0;
    } else if (re != 0) {
        Refined refined = refine_on_residual(relation, values, target, re);
        candidate = refined.value;
        err = refined.err;
    }
    if (candidate == 0) candidate = 0.0;  // -0 counts as +0

    // h. Target sign.
    if (breaks_sign(sign, candidate)) {
        // Kept so that the final answer can name the impossible value if no form succeeds.
        state.rejected.push_back(candidate);
        return;
    }

    // i. Consistency.
    SymbolValues with_target = values;
    with_target.insert_or_assign(std::string(target), candidate);
    auto check = relation_residual_check(relation, with_target);
    if (!check || !residual_consistent(*check)) return;

    // j. Duplicates.
    for (const auto& [a, _] : state.admitted) {
        // Two forms often reach the same root with different rounding. Near 1000 the limit is
        // 1e-3, so 1000 and 1000.0005 count as one; below 1 it is a fixed 1e-6.
        if (std::fabs(candidate - a) <= 1e-6 * std::max(std::fabs(a), 1.0)) return;
    }

    // k. Admission.
    double chosen_err = bounded.ok ? bounded.value.err : kInf;
    // Both numbers bound the same candidate, so the tighter one is kept. A NaN from the refinement
    // falls back to the formula's bound.
    double bound = std::isnan(err) ? chosen_err : std::min(chosen_err, err);
    state.admitted.emplace_back(candidate, bound);
}

}  // namespace

// Takes the pair from relation_residual_check: relative residual, then relative error bound. With
// a bound of 1e-8, a residual of 3e-8 passes and 5e-8 fails. A NaN residual fails both tests.
bool residual_consistent(const std::pair<double, double>& rs) {
    return rs.first <= 1e-9 || rs.first <= 4 * rs.second;
}

std::optional<std::pair<double, double>> relation_residual_check(const Relation& relation,
                                                                 const SymbolValues& values) {
    // Terms are summed as complex numbers while their moduli are added separately, which gives a
    // scale that survives cancellation: terms 5 and -4 leave 1 against 9, a relative residual of
    // about 0.11.
    double sum_re = 0, sum_im = 0, moduli = 0, bounds = 0;
    for (const ExprNode& term : relation.residual_terms) {
        ExprResult<BoundedValue> v = eval_expr_bounded(term, values);
        if (!v.ok || !std::isfinite(v.value.re) || !std::isfinite(v.value.im)) return std::nullopt;
        sum_re += v.value.re;
        sum_im += v.value.im;
        moduli += std::hypot(v.value.re, v.value.im);
        bounds += v.value.err;
    }
    double bounded_moduli = 0;
    for (const ExprNode& term : relation.residual_bounded) {
        ExprResult<ExprValue> v = eval_expr(term, values);
        if (!finite_value(v)) return std::nullopt;
        bounded_moduli += std::hypot(v.value.re, v.value.im);
    }
    // The bounded terms do not enter the sum. They can only enlarge the scale, which makes the
    // relative residual smaller.
    double scale = std::max(moduli, bounded_moduli);
    // With no scale there is nothing to divide by, and the pair of zeros passes
    // residual_consistent.
    if (!(scale > 0)) return std::make_pair(0.0, 0.0);
    return std::make_pair(std::hypot(sum_re, sum_im) / scale, bounds / scale);
}

ConditionResult solve_relation_target(const Relation& relation, std::string_view target,
                                      const SymbolValues& values) {
    // 1. Given signs.
    for (const RelationSymbol& s : relation.symbols) {
        // Inputs are checked before solving, so a bad input is reported as such and not as a
        // failure of the target. The first offender in symbol order is returned.
        auto it = values.find(s.name);
        if (it != values.end() && breaks_sign(s.sign, it->second)) return RelSignViolation{s.name, it->second};
    }
    const RelationSymbol* target_symbol = relation_symbol(relation, target);
    std::string_view sign = target_symbol ? std::string_view(target_symbol->sign) : std::string_view("any");
    const std::vector<RelationForm>* forms = seeded_map_find(relation.forms, target);
    if (!forms || forms->empty()) return RelNoRealValue{std::string(target)};

    SolveState state;
    for (const RelationForm& form : *forms) process_form(relation, form, target, sign, values, state);

    const std::string name(target);
    if (state.admitted.size() == 1) {
        auto [v, e] = state.admitted.front();
        // One admitted value is not yet an answer: if its finite bound reaches its size, as with
        // 1e-9 and bound 3e-9, it counts as zero. That is a rejection for a positive target and a
        // found zero otherwise.
        if (!std::isfinite(e) || e < std::fabs(v)) return RelFound{v, e};
        if (sign == "positive") return RelRejected{name, {0.0}};
        return RelFound{0.0, e};
    }
    if (state.admitted.size() > 1) {
        std::vector<double> vs;
        for (const auto& [v, _] : state.admitted) vs.push_back(v);
        return RelAmbiguous{name, std::move(vs)};
    }
    // The order sets which explanation wins when forms failed in different ways: range, wrong
    // sign, cancellation, a rejected value, and last the plain absence of a real value.
    if (state.out_of_range) return RelOutOfRange{state.out_of_range_magnitude, name};
    if (state.wrong_sign) return RelWrongSignMagnitude{state.wrong_sign_sign, state.wrong_sign_magnitude, name};
    if (state.unreliable) return RelUnreliable{name};
    if (!state.rejected.empty()) return RelRejected{name, state.rejected};
    return RelNoRealValue{name};
}

}  // namespace qv
