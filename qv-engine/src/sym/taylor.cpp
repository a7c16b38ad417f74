/*
 * Computes the power series of an expression in t by walking its tree, each node yielding a vector
 * of n + 1 coefficients. TaylorWalker evaluates the operands, checks the domain and picks the
 * rule, while SeriesOps does the arithmetic on vectors of one shared length. Symbols enter as a
 * value and a slope from the lookup. The first failure among the operands is handed up unchanged.
 * Functions take their leading coefficient from the maths library and find the higher ones by
 * recurrences, in which coefficient i needs only lower coefficients of the result.
 */
#include "qv-engine/src/sym/taylor.hpp"

#include "qv-engine/src/py/compare.hpp"
#include "qv-engine/src/sym/build.hpp"

#include <cmath>

namespace qv {

namespace {

using Series = TaylorSeries;
using Outcome = std::variant<Series, EvalFailure>;

bool ok(const Outcome& o) { return std::holds_alternative<Series>(o); }

// Every series passed in must hold size coefficients, and size must be at least 1, because the
// loops index by size without checking the vectors.
struct SeriesOps {
    std::size_t size;  // n + 1

    Series constant(double v) const {
        Series s(size, 0.0);
        s[0] = v;
        return s;
    }
    // The product is cut off at the highest kept power. With size 2, {1, 2} times {3, 4} is {3,
    // 10}, and the t^2 term 8 is dropped.
    Series mul(const Series& x, const Series& y) const {
        Series r(size, 0.0);
        for (std::size_t j = 0; j < size; ++j) {
            double acc = 0.0;
            for (std::size_t k = 0; k <= j; ++k) acc += x[k] * y[j - k];
            r[j] = acc;
        }
        return r;
    }
    // Solves a*b = 1 one power at a time, which needs a non-zero a[0] to divide by. For {1, 1, 0}
    // the result is {1, -1, 1}, the start of 1/(1 + t).
    std::optional<Series> recip(const Series& a) const {
        if (a[0] == 0.0) return std::nullopt;
        Series b(size, 0.0);
        b[0] = 1.0 / a[0];
        for (std::size_t i = 1; i < size; ++i) {
            double acc = 0.0;
            for (std::size_t k = 1; k <= i; ++k) acc += a[k] * b[i - k];
            b[i] = -acc / a[0];
        }
        return b;
    }
    // Follows from a*b' = e*a'*b by comparing powers of t. For a = {1, 1, 0} and e = 0.5 the
    // result is {1, 0.5, -0.125}. Each step divides by a[0], so zero is refused.
    std::optional<Series> pow_real(const Series& a, double e) const {
        if (a[0] == 0.0) return std::nullopt;
        Series b(size, 0.0);
        b[0] = std::pow(a[0], e);
        for (std::size_t i = 1; i < size; ++i) {
            double acc = 0.0;
            for (std::size_t k = 1; k <= i; ++k)
                acc += ((e + 1) * static_cast<double>(k) - static_cast<double>(i)) * a[k] * b[i - k];
            b[i] = acc / (static_cast<double>(i) * a[0]);
        }
        return b;
    }
    // b with b' = a' * c and b_0 = v.
    Series integrate(const Series& a, const Series& c, double v) const {
        Series b(size, 0.0);
        b[0] = v;
        for (std::size_t i = 1; i < size; ++i) {
            double acc = 0.0;
            // The sum is the coefficient of t^(i-1) in a'*c, and dividing by i integrates it. The
            // constant term is lost in a derivative, which is why the caller passes it as v.
            for (std::size_t k = 1; k <= i; ++k) acc += static_cast<double>(k) * a[k] * c[i - k];
            b[i] = acc / static_cast<double>(i);
        }
        return b;
    }
    // The same recurrence as integrate, with the result in the place of c, since b' = a'*b. That
    // works because k starts at 1, so b[i - k] has already been computed.
    Series exp(const Series& a) const {
        Series b(size, 0.0);
        b[0] = std::exp(a[0]);
        for (std::size_t i = 1; i < size; ++i) {
            double acc = 0.0;
            for (std::size_t k = 1; k <= i; ++k) acc += static_cast<double>(k) * a[k] * b[i - k];
            b[i] = acc / static_cast<double>(i);
        }
        return b;
    }
    // The two series must advance together: s[i] is built from lower coefficients of c, and c[i]
    // from lower ones of s. The hyperbolic pair differs only in its starting values and in the
    // sign of the second recurrence.
    std::pair<Series, Series> sin_cos(const Series& a, bool hyperbolic) const {
        Series s(size, 0.0), c(size, 0.0);
        s[0] = hyperbolic ? std::sinh(a[0]) : std::sin(a[0]);
        c[0] = hyperbolic ? std::cosh(a[0]) : std::cos(a[0]);
        for (std::size_t i = 1; i < size; ++i) {
            double as = 0.0;
            for (std::size_t k = 1; k <= i; ++k) as += static_cast<double>(k) * a[k] * c[i - k];
            s[i] = as / static_cast<double>(i);
            double ac = 0.0;
            for (std::size_t k = 1; k <= i; ++k) ac += static_cast<double>(k) * a[k] * s[i - k];
            c[i] = (hyperbolic ? ac : -ac) / static_cast<double>(i);
        }
        return {s, c};
    }
    Series plus(Series a, const Series& b, double sign = 1.0) const {
        for (std::size_t i = 0; i < size; ++i) a[i] = a[i] + sign * b[i];
        return a;
    }
};

struct TaylorWalker {
    const TaylorLookup& lookup;
    SeriesOps ops;

    Outcome eval(const SymExpr& e) const {
        switch (e.kind) {
        case SymKind::Number: return ops.constant(rational_to_f64_nearest(e.number));
        case SymKind::Pi: return ops.constant(3.141592653589793);
        case SymKind::E: return ops.constant(2.718281828459045);
        case SymKind::Symbol: {
            // An empty std::function throws when called, so it is tested first. Without a lookup,
            // every symbol is undefined.
            auto vs = lookup ? lookup(e.name) : std::nullopt;
            if (!vs) return EvalFailure::Undefined;
            Series s = ops.constant(vs->first);
            // With n = 0 there is no slot for the slope.
            if (ops.size > 1) s[1] = vs->second;
            return s;
        }
        case SymKind::Add: {
            Series acc(ops.size, 0.0);
            for (const SymRef& t : e.args) {
                Outcome r = eval(*t);
                if (!ok(r)) return r;
                acc = ops.plus(std::move(acc), std::get<Series>(r));
            }
            return acc;
        }
        case SymKind::Mul: {
            Series acc = ops.constant(1.0);
            for (const SymRef& f : e.args) {
                Outcome r = eval(*f);
                if (!ok(r)) return r;
                acc = ops.mul(acc, std::get<Series>(r));
            }
            return acc;
        }
        case SymKind::Pow: return power(e);
        case SymKind::Func: return function(e);
        case SymKind::ComplexInfinity:
        case SymKind::NaN: return EvalFailure::Undefined;
        }
        return EvalFailure::Undefined;
    }

    // There are three routes: exp(x*log(b)) for an exponent that is not a plain number, repeated
    // multiplication for whole numbers, and the real power recurrence for other fractions.
    Outcome power(const SymExpr& e) const {
        Outcome rb = eval(*e.args[0]);
        if (!ok(rb)) return rb;
        const Series& b = std::get<Series>(rb);
        const SymExpr& x = *e.args[1];
        if (x.kind != SymKind::Number) {
            // Evaluating the logarithm as an expression reuses the checks in function() for a zero
            // or negative base.
            SymRef log_base = sym_func(SymFunction::Log, e.args[0]);
            Outcome rl = eval(*log_base);
            if (!ok(rl)) return rl;
            Outcome rx = eval(x);
            if (!ok(rx)) return rx;
            return ops.exp(ops.mul(std::get<Series>(rx), std::get<Series>(rl)));
        }
        // Whole exponents stay clear of pow_real, which cannot start from a zero leading
        // coefficient. So x**2 works at x = 0, and negative bases work too.
        if (x.number.get_den() == 1) {
            const mpz_class& k = x.number.get_num();
            // The limit makes get_si and the negation below exact, and holds the loop to at most
            // 32 rounds.
            if (abs(k) >= mpz_class(1UL << 32)) return EvalFailure::Overflow;
            long kk = k.get_si();
            unsigned long m = kk < 0 ? static_cast<unsigned long>(-kk) : static_cast<unsigned long>(kk);
            // Repeated squaring: |k| may be up to 2^32 - 1.
            Series acc = ops.constant(1.0), base = b;
            while (m) {
                // For an exponent of 5, binary 101, acc takes base at the first and third rounds,
                // that is b and then b^4. The squaring after the last bit is skipped, as nothing
                // would use it.
                if (m & 1) acc = ops.mul(acc, base);
                m >>= 1;
                if (m) base = ops.mul(base, base);
            }
            // A negative exponent inverts the finished positive power, so a base with a zero
            // leading coefficient is reported as a division by zero.
            if (kk < 0) {
                auto r = ops.recip(acc);
                if (!r) return EvalFailure::ZeroDivision;
                return *r;
            }
            return acc;
        }
        if (b[0] < 0) return EvalFailure::NonReal;
        auto r = ops.pow_real(b, rational_to_f64_nearest(x.number));
        if (!r) return EvalFailure::ZeroDivision;
        return *r;
    }

    // Integrates a'/sqrt(1 - a^2). The derivative has a pole where a[0] is 1 or -1, so the ends of
    // the interval are refused along with everything outside it.
    Outcome asin_series(const Series& a) const {
        if (std::fabs(a[0]) >= 1) return EvalFailure::NonReal;
        Series one_minus = ops.plus(ops.constant(1.0), ops.mul(a, a), -1.0);
        auto q = ops.pow_real(one_minus, -0.5);
        if (!q) return EvalFailure::ZeroDivision;
        return ops.integrate(a, *q, std::asin(a[0]));
    }

    Outcome function(const SymExpr& e) const {
        Outcome ra = eval(*e.args[0]);
        if (!ok(ra)) return ra;
        const Series& a = std::get<Series>(ra);
        using F = SymFunction;
        switch (e.func) {
        case F::Sin: return ops.sin_cos(a, false).first;
        case F::Cos: return ops.sin_cos(a, false).second;
        case F::Tan:
        case F::Sec:
        case F::Csc:
        case F::Cot: {
            auto [s, c] = ops.sin_cos(a, false);
            bool by_cos = e.func == F::Tan || e.func == F::Sec;
            // All four functions are quotients over cos or sin: tan and sec divide by cos, cot and
            // csc by sin. A zero leading coefficient in the divisor is a pole.
            auto inv = ops.recip(by_cos ? c : s);
            if (!inv) return EvalFailure::ZeroDivision;
            if (e.func == F::Sec || e.func == F::Csc) return *inv;
            return ops.mul(e.func == F::Tan ? s : c, *inv);
        }
        case F::Asin: return asin_series(a);
        case F::Acos: {
            Outcome r = asin_series(a);
            if (!ok(r)) return r;
            Series s = std::get<Series>(r);
            // acos is a constant minus asin, so the higher coefficients only change sign. The
            // leading one is then overwritten with the true value.
            for (double& v : s) v = -v;
            s[0] = std::acos(a[0]);
            return s;
        }
        case F::Atan: {
            auto q = ops.recip(ops.plus(ops.constant(1.0), ops.mul(a, a)));
            if (!q) return EvalFailure::ZeroDivision;
            return ops.integrate(a, *q, std::atan(a[0]));
        }
        case F::Sinh: return ops.sin_cos(a, true).first;
        case F::Cosh: return ops.sin_cos(a, true).second;
        case F::Tanh: {
            auto [s, c] = ops.sin_cos(a, true);
            auto inv = ops.recip(c);
            if (!inv) return EvalFailure::ZeroDivision;
            return ops.mul(s, *inv);
        }
        case F::Exp: return ops.exp(a);
        case F::Log: {
            // Zero and negative values are told apart here, before std::log is called. A NaN
            // passes both tests and carries on into the result.
            if (a[0] == 0.0) return EvalFailure::ZeroDivision;
            if (a[0] < 0) return EvalFailure::NonReal;
            auto inv = ops.recip(a);
            if (!inv) return EvalFailure::ZeroDivision;
            return ops.integrate(a, *inv, std::log(a[0]));
        }
        case F::Abs: {
            if (a[0] == 0.0) return EvalFailure::Undefined;
            // Near a non-zero a[0] the absolute value is just a multiplication by 1 or -1, so the
            // whole series is scaled. A NaN serves as its own factor and makes every coefficient
            // NaN.
            double sign = std::isnan(a[0]) ? a[0] : std::copysign(1.0, a[0]);
            Series s = a;
            for (double& v : s) v *= sign;
            return s;
        }
        }
        return EvalFailure::Undefined;
    }
};

}  // namespace

// The series has one coefficient more than the order, so n = 2 gives three. The walker only refers
// to the lookup, which has to live until this call returns.
std::variant<TaylorSeries, EvalFailure> sym_eval_taylor(const SymExpr& e, const TaylorLookup& lookup, std::uint64_t n) {
    TaylorWalker w{lookup, SeriesOps{static_cast<std::size_t>(n) + 1}};
    return w.eval(e);
}

}  // namespace qv
