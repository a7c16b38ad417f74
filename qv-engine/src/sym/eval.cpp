/*
 * Evaluates an expression tree to a double by a recursive walk, and gives either the number or the
 * reason there is none. Operands are evaluated from left to right, and the first failure ends the
 * walk and is passed up unchanged. The rule set chosen by the caller decides whether infinities
 * and NaN may pass and which failure a division by zero reports. The entry points differ only in
 * the rules and the symbol lookup they hand to the walk; turning a failure into a Python error is
 * a separate step.
 */
#include "qv-engine/src/sym/eval.hpp"

#include "qv-engine/src/py/compare.hpp"

#include <climits>
#include <cmath>

namespace qv {

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kE = 2.718281828459045;

// Square and multiply over the bits of |n|; the reciprocal for negative n.
double power_by_squaring(double x, long long n) {
    // The magnitude is taken in unsigned arithmetic, because negating the smallest long long would
    // overflow.
    unsigned long long k = n < 0 ? 0ULL - static_cast<unsigned long long>(n) : static_cast<unsigned long long>(n);
    double result = 1.0;
    double base = x;
    while (k) {
        // For n = 10, binary 1010, the set bits pick x**2 and x**8, whose product is x**10. For n
        // = 0 the loop does not run and the result is 1, even for x = 0.
        if (k & 1) result *= base;
        k >>= 1;
        if (k) base *= base;
    }
    return n < 0 ? 1.0 / result : result;
}

struct Walker {
    // Held by reference, so the lookup must outlive the walk.
    const SymbolLookup& lookup;
    EvalRules rules;

    // True for Strict as well as Checked. The two differ in finish and in the running test of sums
    // and products.
    bool checked() const { return rules != EvalRules::Plain; }

    // The result of one node: Plain and Strict refuse non-finite values.
    EvalOutcome finish(double v) const {
        // exp(1000) overflows to infinity: Checked returns that infinity, the other two report
        // Undefined.
        if (rules != EvalRules::Checked && !std::isfinite(v)) return EvalFailure::Undefined;
        return v;
    }

    EvalOutcome eval(const SymExpr& e) const {
        switch (e.kind) {
        case SymKind::Number: return finish(rational_to_f64_nearest(e.number));
        case SymKind::Pi: return kPi;
        case SymKind::E: return kE;
        case SymKind::Symbol: {
            // An empty lookup is allowed and leaves every symbol without a value.
            auto v = lookup ? lookup(e.name) : std::nullopt;
            if (!v) return EvalFailure::Undefined;
            return finish(*v);
        }
        case SymKind::ComplexInfinity:
        case SymKind::NaN: return EvalFailure::Undefined;
        case SymKind::Add:
        case SymKind::Mul: {
            bool add = e.kind == SymKind::Add;
            double acc = add ? 0.0 : 1.0;
            for (std::size_t i = 0; i < e.args.size(); ++i) {
                EvalOutcome r = eval(*e.args[i]);
                if (!eval_ok(r)) return r;
                double v = std::get<double>(r);
                // Starting from the first operand instead of 0.0 keeps the sign of zero: a sum
                // whose operands are all -0.0 stays -0.0, whereas 0.0 + -0.0 is 0.0.
                if (checked() && i == 0) {
                    acc = v;
                } else {
                    acc = add ? acc + v : acc * v;
                }
                // Strict stops at the operand that makes the running value non-finite, so a
                // failure in a later operand is not reached. Plain goes on and tests only the
                // final value.
                if (rules == EvalRules::Strict && !std::isfinite(acc)) return EvalFailure::Undefined;
            }
            return finish(acc);
        }
        case SymKind::Pow: return power(e);
        case SymKind::Func: return function(e);
        }
        return EvalFailure::Undefined;
    }

    EvalOutcome power(const SymExpr& e) const {
        EvalOutcome rb = eval(*e.args[0]);
        if (!eval_ok(rb)) return rb;
        double v = std::get<double>(rb);
        const SymExpr& x = *e.args[1];
        if (x.kind == SymKind::Number && x.number.get_den() == 1) {
            long long n;
            const mpz_class& num = x.number.get_num();
            if (mpz_cmp_si(num.get_mpz_t(), INT_MAX) > 0 || mpz_cmp_si(num.get_mpz_t(), INT_MIN) < 0) {
                if (!checked()) return EvalFailure::Undefined;
                n = sgn(num) > 0 ? INT_MAX : INT_MIN;
            } else {
                n = num.get_si();
            }
            // Tested before the power is taken, since the reciprocal of 0 would otherwise give an
            // infinity, which Checked lets through.
            if (v == 0.0 && n < 0) return checked() ? EvalFailure::ZeroDivision : EvalFailure::Undefined;
            // The shortcut's overflow to infinity is refused like any other
            // non-finite result (float(pi**1000) has no value).
            return finish(power_by_squaring(v, n));
        }
        // An exponent of exactly 1/2 goes to sqrt instead of pow, and only a negative base is
        // refused.
        if (x.kind == SymKind::Number && x.number == mpq_class(1, 2)) {
            if (v < 0) return EvalFailure::NonReal;
            return finish(std::sqrt(v));
        }
        EvalOutcome rx = eval(x);
        if (!eval_ok(rx)) return rx;
        double w = std::get<double>(rx);
        if (checked()) {
            if (v == 0.0 && w < 0) return EvalFailure::ZeroDivision;
            // A negative base with a fractional exponent, such as (-8)**0.3, has no real value.
            // The isfinite test matters for a NaN exponent, which compares unequal to its own
            // truncation and would be reported as NonReal.
            if (std::isfinite(w) && std::trunc(w) != w && v < 0) return EvalFailure::NonReal;
        } else {
            if (v < 0 && w != std::trunc(w)) return EvalFailure::NonReal;
            if (v == 0.0 && w < 0) return EvalFailure::Undefined;
        }
        return finish(std::pow(v, w));
    }

    EvalOutcome function(const SymExpr& e) const {
        EvalOutcome ru = eval(*e.args[0]);
        if (!eval_ok(ru)) return ru;
        double x = std::get<double>(ru);
        using F = SymFunction;
        switch (e.func) {
        case F::Sin: return finish(std::sin(x));
        case F::Cos: return finish(std::cos(x));
        case F::Tan: return finish(std::tan(x));
        case F::Sec: return finish(1.0 / std::cos(x));
        case F::Csc:
        case F::Cot: {
            double s = std::sin(x);
            // Without this test, Checked would return an infinity for csc(0). Plain needs no test,
            // because finish turns that infinity into Undefined.
            if (checked() && s == 0.0) return EvalFailure::ZeroDivision;
            return finish(e.func == F::Csc ? 1.0 / s : std::cos(x) / s);
        }
        case F::Asin:
        case F::Acos:
            if (std::fabs(x) > 1) return EvalFailure::NonReal;
            return finish(e.func == F::Asin ? std::asin(x) : std::acos(x));
        case F::Atan: return finish(std::atan(x));
        case F::Sinh: return finish(std::sinh(x));
        case F::Cosh: return finish(std::cosh(x));
        case F::Tanh: return finish(std::tanh(x));
        case F::Exp: return finish(std::exp(x));
        case F::Log:
            if (x < 0) return EvalFailure::NonReal;
            if (x == 0) {
                // Checked yields minus infinity for log(0), while under Strict finish turns it
                // into Undefined.
                if (checked()) return finish(-HUGE_VAL);
                return EvalFailure::Undefined;
            }
            return finish(std::log(x));
        case F::Abs: return finish(std::fabs(x));
        }
        return EvalFailure::Undefined;
    }
};

}  // namespace

EvalOutcome sym_eval_float(const SymExpr& e, const SymbolLookup& lookup, EvalRules rules) {
    return Walker{lookup, rules}.eval(e);
}

EvalOutcome sym_eval_f64_checked(const SymExpr& e, const SymbolLookup& lookup) {
    return sym_eval_float(e, lookup, EvalRules::Checked);
}

std::optional<double> sym_eval_f64(const SymExpr& e) {
    // The empty lookup means that an expression in which a symbol is reached has no value here.
    // The reason for a failure is dropped.
    EvalOutcome r = sym_eval_float(e, SymbolLookup{}, EvalRules::Plain);
    if (!eval_ok(r)) return std::nullopt;
    return std::get<double>(r);
}

std::vector<SymRef> free_symbols(const SymExpr& e) {
    std::vector<SymRef> out;
    for (const std::string& n : free_symbol_names(e)) out.push_back(sym_symbol(n));
    return out;
}

// The flag affects division by zero alone: set, it becomes a Value error that names
// ZeroDivisionError in its text; clear, it is a real zero division error.
PyError sym_eval_error(EvalFailure failure, bool zero_division_named) {
    switch (failure) {
    case EvalFailure::ZeroDivision:
        if (zero_division_named) return value_error("the expression is not defined there (ZeroDivisionError)");
        return zero_division_error();
    case EvalFailure::NonReal: return value_error("the expression is not real there");
    case EvalFailure::Overflow: return value_error("the expression is not defined there (OverflowError)");
    case EvalFailure::Undefined: break;
    }
    return value_error("the expression is not defined there (ValueError)");
}

}  // namespace qv
