// Multiprecision evaluation of an expression for the callables called at a
// working precision of 54 bits or more. Every operation runs at the working
// precision Z and is rounded to it; rational constants are rounded to the
// precision the callable was made at.
#include "qv-engine/src/py/mp_arith.hpp"
#include "qv-engine/src/py/mp_constants.hpp"
#include "qv-engine/src/sym/callable.hpp"

#include <mpfr.h>

namespace qv {

namespace {

// Recursive walk in which the first EvalFailure met is returned unchanged through each level above
// it. The struct holds references to the names, the arguments and the constants, so it must not
// outlive the call that set them up. Names and arguments belong together by index.
struct MpWalker {
    const std::vector<std::string>& variables;
    const std::vector<BigFloat>& arguments;
    std::uint64_t p_constants;
    std::uint64_t z;
    MpConstants& constants;

    BigFloat rounded(BigFloat x) const { return mp_round_to_precision(std::move(x), z); }

    BigFloat int_power(const BigFloat& base, unsigned long k) const {
        // Rounds twice: MPFR rounds into a buffer of mp_facility_bits(z) bits, then rounded()
        // brings the result to z itself.
        BigFloat r(mp_facility_bits(z));
        mpfr_pow_ui(r.get(), base.get(), k, MPFR_RNDN);
        return rounded(std::move(r));
    }
    // The facility makes integers from whole words: below 64 bits its 1 would be
    // NaN, so integers are converted at 64 bits at least.
    BigFloat one() const { return mp_from_i64(1, std::max<std::uint64_t>(z, 64)); }
    BigFloat reciprocal(const BigFloat& x) const { return rounded(mp_div(one(), x, z)); }

    MpOutcome eval(const SymExpr& e) const {
        switch (e.kind) {
        case SymKind::Number: {
            // The numerator and the denominator are each rounded to p before the division, so a
            // numerator wider than p has already lost its low bits by then. The quotient gets 64
            // spare bits and is rounded last: 1/3 at p = 53 is divided at 117 bits.
            std::uint64_t p = std::max<std::uint64_t>(p_constants, 1);
            BigFloat num = mp_round_to_precision(mp_from_bigint(e.number.get_num(), std::max<std::uint64_t>(z, 64)), p);
            if (e.number.get_den() == 1) return num;
            BigFloat den = mp_from_bigint(e.number.get_den(), std::max<std::uint64_t>(z, 64));
            return mp_round_to_precision(mp_div(num, den, p + 64), p);
        }
        case SymKind::Pi: return rounded(mp_pi(z, constants));
        case SymKind::E: return rounded(mp_e(z, constants));
        case SymKind::Symbol:
            // The first matching name wins if one occurs twice. The argument is handed back as it
            // was given, without rounding to z, and a name that has no argument at its index is
            // Undefined.
            for (std::size_t i = 0; i < variables.size(); ++i) {
                if (variables[i] == e.name) {
                    if (i < arguments.size()) return arguments[i];
                    return EvalFailure::Undefined;
                }
            }
            return EvalFailure::Undefined;
        case SymKind::Add:
        case SymKind::Mul: {
            // A left fold that rounds after each step, so the order of the operands can change the
            // last bits. The node must have at least one operand.
            MpOutcome first = eval(*e.args[0]);
            if (!std::holds_alternative<BigFloat>(first)) return first;
            BigFloat acc = std::get<BigFloat>(std::move(first));
            for (std::size_t i = 1; i < e.args.size(); ++i) {
                MpOutcome r = eval(*e.args[i]);
                if (!std::holds_alternative<BigFloat>(r)) return r;
                const BigFloat& v = std::get<BigFloat>(r);
                acc = rounded(e.kind == SymKind::Add ? mp_add(acc, v, z) : mp_mul(acc, v, z));
            }
            return acc;
        }
        case SymKind::Pow: return power(e);
        case SymKind::Func: {
            MpOutcome r = eval(*e.args[0]);
            if (!std::holds_alternative<BigFloat>(r)) return r;
            MpApplied a = mp_apply_function(static_cast<int>(e.func), std::get<BigFloat>(r), z, constants);
            if (auto* f = std::get_if<EvalFailure>(&a)) return *f;
            return rounded(std::get<BigFloat>(std::move(a)));
        }
        case SymKind::ComplexInfinity:
        case SymKind::NaN: return EvalFailure::Undefined;
        }
        return EvalFailure::Undefined;
    }

    MpOutcome signed_int_power(const BigFloat& base, long long k) const {
        // The magnitude is taken in unsigned arithmetic because negating INT64_MIN as a signed
        // value would overflow. A negative exponent costs a second rounding: 2 to the -3 becomes 8
        // and then 1/8. Both callers rule out a zero base with a negative exponent first.
        unsigned long long m = k < 0 ? 0ULL - static_cast<unsigned long long>(k) : static_cast<unsigned long long>(k);
        BigFloat r = int_power(base, static_cast<unsigned long>(m));
        if (k < 0) return reciprocal(r);
        return r;
    }

    MpOutcome power(const SymExpr& e) const {
        MpOutcome rb = eval(*e.args[0]);
        if (!std::holds_alternative<BigFloat>(rb)) return rb;
        const BigFloat& b = std::get<BigFloat>(rb);
        const SymExpr& x = *e.args[1];
        bool b_finite_zero = b.is_zero();
        // Negative zero must count as zero and not as negative, or it would miss the zero-base
        // cases below.
        bool b_negative = b.is_negative() && !b.is_zero();
        // An exponent that is literally an integer or 1/2 is recognised on the node as an exact
        // rational, before rounding to p_constants could alter it. An integer beyond 64 bits is
        // Overflow whatever the base is, even 1. Exponent 0 gives 1 for a zero base too, as
        // mpfr_pow_ui defines it.
        if (x.kind == SymKind::Number && x.number.get_den() == 1) {
            if (!bigint_fits_i64(x.number.get_num())) return EvalFailure::Overflow;
            long long k = x.number.get_num().get_si();
            if (b_finite_zero && k < 0) return EvalFailure::ZeroDivision;
            return signed_int_power(b, k);
        }
        if (x.kind == SymKind::Number && x.number == mpq_class(1, 2)) {
            if (b_negative) return EvalFailure::NonReal;
            BigFloat r(mp_facility_bits(z));
            mpfr_sqrt(r.get(), b.get(), MPFR_RNDN);
            return rounded(std::move(r));
        }
        MpOutcome ry = eval(x);
        if (!std::holds_alternative<BigFloat>(ry)) return ry;
        const BigFloat& y = std::get<BigFloat>(ry);
        // A zero base is settled entirely here and never reaches mp_pow: negative exponents divide
        // by zero, a zero exponent gives one, and the rest give zero.
        if (b_finite_zero) {
            if (y.is_nan()) return mp_zero(z);
            if (y.is_inf()) return y.is_negative() ? MpOutcome(EvalFailure::ZeroDivision) : MpOutcome(mp_zero(z));
            if (y.is_zero()) return one();
            if (y.is_negative()) return EvalFailure::ZeroDivision;
            return mp_zero(z);
        }
        if (b_negative) {
            // The exponent was computed, so it may be an integer only after evaluation. MPFR does
            // not count infinities as integers, so they end as NonReal.
            if (mpfr_integer_p(y.get())) {
                double d = bigfloat_to_f64(y);
                // The bounds are plus and minus 2^63. Values at or past them are clamped before
                // the cast, which would be undefined for a double outside the 64-bit range.
                long long k = d >= 9.2233720368547758e18 ? INT64_MAX : (d <= -9.2233720368547758e18 ? INT64_MIN : static_cast<long long>(d));
                return signed_int_power(b, k);
            }
            return EvalFailure::NonReal;
        }
        return rounded(mp_pow(b, y, z, constants));
    }
};

}  // namespace

MpOutcome sym_eval_mpf(const SymExpr& e, const std::vector<std::string>& variables,
                       const std::vector<BigFloat>& arguments, std::uint64_t p_constants) {
    // The borrow comes before the walker because the walker keeps a reference to its constants.
    // The working precision is read once here and stays the same for the whole walk.
    MpConstantsBorrow borrow;
    MpWalker w{variables, arguments, p_constants, mp_precision(), borrow.get()};
    return w.eval(e);
}

}  // namespace qv
