// Plain evaluation of expression trees in complex double precision.
#include "qv-engine/src/expr/expr.hpp"
#include "qv-engine/src/expr/expr_math.hpp"

#include <algorithm>
#include <cmath>

namespace qv {

namespace {

using Result = ExprResult<ExprValue>;
using expr_math::multiply;

// Evaluates a tree by visiting its nodes: Evaluator calls eval_expr again for the children and
// hands the argument of a function call to apply. The first child that fails ends the walk, and
// its error travels up unchanged. An imaginary part of exactly 0 marks a value as real and steers
// it to the real library functions. Overflow in the arithmetic is not a failure but an infinity or
// NaN inside a successful result, so a caller that needs a finite number has to test for it.
constexpr double kHalfPi = 1.5707963267948966;

ExprValue sin_of(ExprValue z) {
    if (z.im == 0.0) return {std::sin(z.re), 0.0};
    return {std::sin(z.re) * std::cosh(z.im), std::cos(z.re) * std::sinh(z.im)};
}

ExprValue cos_of(ExprValue z) {
    if (z.im == 0.0) return {std::cos(z.re), 0.0};
    return {std::cos(z.re) * std::cosh(z.im), -(std::sin(z.re) * std::sinh(z.im))};
}

// Always the complex quotient, for real arguments too.
ExprValue tan_of(ExprValue z) {
    const ExprValue s = sin_of(z), c = cos_of(z);
    // The quotient is s * conj(c) / |c|^2; for a real argument it reduces to sin * cos / cos^2
    // with a zero imaginary part.
    const double n = c.re * c.re + c.im * c.im;
    return {(s.re * c.re + s.im * c.im) / n, (s.im * c.re - s.re * c.im) / n};
}

// -i log(iz + (1 - z^2)^(1/2)) away from the real interval [-1, 1].
ExprValue asin_of(ExprValue z) {
    if (z.im == 0.0 && std::fabs(z.re) <= 1.0) return {std::asin(z.re), 0.0};
    const ExprValue z2 = multiply(z, z);
    // Writing 0.0 - z2.im keeps a zero imaginary part at +0, where negation would give -0 and put
    // the root on the other side of the branch cut. For z = 2 the root is then +1.732i and the
    // result 1.571 - 1.317i.
    const ExprValue root = expr_math::power({1.0 - z2.re, 0.0 - z2.im}, {0.5, 0.0});
    const ExprValue iz{-z.im, z.re};
    const ExprValue l = expr_math::log({iz.re + root.re, iz.im + root.im});
    // Multiplying l by -i swaps its parts and negates the old real one.
    return {l.im, -l.re};
}

ExprValue acos_of(ExprValue z) {
    if (z.im == 0.0 && std::fabs(z.re) <= 1.0) return {std::acos(z.re), 0.0};
    const ExprValue s = asin_of(z);
    return {kHalfPi - s.re, 0.0 - s.im};
}

ExprValue exp_of(ExprValue z) {
    // Without this branch an overflowing real exponential would get the imaginary part infinity *
    // sin(0), which is NaN.
    if (z.im == 0.0) return {std::exp(z.re), 0.0};
    const double g = std::exp(z.re);
    return {g * std::cos(z.im), g * std::sin(z.im)};
}

Result apply(ExprFunction f, ExprValue z) {
    switch (f) {
        case ExprFunction::Sin: return Result::success(sin_of(z));
        case ExprFunction::Cos: return Result::success(cos_of(z));
        case ExprFunction::Tan: return Result::success(tan_of(z));
        case ExprFunction::Asin: return Result::success(asin_of(z));
        case ExprFunction::Acos: return Result::success(acos_of(z));
        case ExprFunction::Atan:
            if (z.im != 0.0) return Result::failure("complex atan");
            return Result::success({std::atan(z.re), 0.0});
        case ExprFunction::Exp: return Result::success(exp_of(z));
        case ExprFunction::Expm1: {
            // expm1 keeps the digits of a small argument: at 1e-20 it returns 1e-20, where exp(z)
            // - 1 would give 0.
            if (z.im == 0.0) return Result::success({std::expm1(z.re), 0.0});
            const ExprValue e = exp_of(z);
            return Result::success({e.re - 1.0, e.im});
        }
        case ExprFunction::Log: return Result::success(expr_math::log(z));
        case ExprFunction::Log1p:
            if (z.im == 0.0 && z.re > -1.0) return Result::success({std::log1p(z.re), 0.0});
            // A real argument of -1 or less lands here as well: log1p(-3) is log(-2), about 0.693
            // + 3.142i.
            return Result::success(expr_math::log({1.0 + z.re, z.im}));
        case ExprFunction::Abs: return Result::success({std::hypot(z.re, z.im), 0.0});
        // The hyperbolic functions are real: the imaginary part is not used.
        case ExprFunction::Sinh: return Result::success({std::sinh(z.re), 0.0});
        case ExprFunction::Cosh: return Result::success({std::cosh(z.re), 0.0});
        case ExprFunction::Tanh: return Result::success({std::tanh(z.re), 0.0});
        case ExprFunction::LambertW0:
        case ExprFunction::LambertWm1: {
            // A tiny imaginary part, as rounding may leave, is dropped instead of refused. The
            // limit is 1e-12 up to |re| = 1 and grows with |re| beyond that, to 1e-10 at 100.
            if (std::fabs(z.im) > 1e-12 * std::fmax(1.0, std::fabs(z.re)))
                return Result::failure("LambertW of a complex number");
            ExprResult<double> w = lambert_w(z.re, f == ExprFunction::LambertWm1);
            if (!w.ok) return Result::failure(std::move(w.error));
            return Result::success({w.value, 0.0});
        }
    }
    return Result::failure("unsupported function");
}

// Matches the form of the node, not its value: a ratio 2/6 or a literal 0.333 takes the general
// power.
bool is_cube_root_exponent(const ExprNode& exponent) {
    const auto* r = std::get_if<ExprRatio>(&exponent.node);
    return r != nullptr && r->q == 3.0 && (r->p == 1.0 || r->p == -1.0);
}

struct Evaluator {
    const SymbolValues& values;

    Result operator()(const ExprNum& n) const { return Result::success({n.value, 0.0}); }
    Result operator()(const ExprRatio& r) const { return Result::success({r.p / r.q, 0.0}); }
    Result operator()(const ExprComplex& c) const { return Result::success({c.re, c.im}); }

    Result operator()(const ExprSymbol& s) const {
        const auto it = values.find(s.name);
        if (it == values.end()) return Result::failure("no value for " + s.name);
        return Result::success({it->second, 0.0});
    }

    Result operator()(const ExprSum& s) const {
        ExprValue acc{0.0, 0.0};
        for (const ExprNode& term : s.terms) {
            Result t = eval_expr(term, values);
            if (!t.ok) return t;
            acc.re += t.value.re;
            acc.im += t.value.im;
        }
        return Result::success(acc);
    }

    Result operator()(const ExprProduct& p) const {
        ExprValue acc{1.0, 0.0};
        for (const ExprNode& factor : p.factors) {
            Result f = eval_expr(factor, values);
            if (!f.ok) return f;
            // Factors combine from left to right, so 1e200 * 1e200 * 1e-300 is already infinite
            // before the last factor arrives.
            acc = multiply(acc, f.value);
        }
        return Result::success(acc);
    }

    Result operator()(const ExprPower& p) const {
        // x^(1/3) and x^(-1/3) of a non-negative real x are the real cube root,
        // exact where it can be (8^(1/3) = 2).
        if (is_cube_root_exponent(*p.exponent)) {
            const auto& r = std::get<ExprRatio>(p.exponent->node);
            Result b = eval_expr(*p.base, values);
            if (!b.ok) return b;
            if (b.value.re >= 0.0 && b.value.im == 0.0) {
                const double root = std::cbrt(b.value.re);
                return Result::success({r.p == 1.0 ? root : 1.0 / root, 0.0});
            }
            // Any other base takes the principal power, so (-8)^(1/3) is 1 + 1.732i and not -2.
            return Result::success(expr_math::power(b.value, {r.p / 3.0, 0.0}));
        }
        Result b = eval_expr(*p.base, values);
        if (!b.ok) return b;
        Result e = eval_expr(*p.exponent, values);
        if (!e.ok) return e;
        return Result::success(expr_math::power(b.value, e.value));
    }

    Result operator()(const ExprCall& c) const {
        if (c.args.empty())
            return Result::failure("no argument for " + std::string(expr_function_name(c.function)));
        // Further arguments are ignored; the branch of LambertW comes from the function value, not
        // from a second argument.
        const ExprNode& arg = c.args.front();
        // log(b^e) as e ln b, so that the logarithm of a power that overflows
        // stays finite.
        if (c.function == ExprFunction::Log) {
            if (const auto* p = std::get_if<ExprPower>(&arg.node)) {
                Result b = eval_expr(*p->base, values);
                if (!b.ok) return b;
                Result e = eval_expr(*p->exponent, values);
                if (!e.ok) return e;
                // The shortcut needs a positive base and a real exponent: log((-1)^2) is 0, but 2
                // log(-1) would be 2 pi i. For 10^400 it gives 400 * 2.3026 = 921.03.
                if (b.value.re > 0.0 && b.value.im == 0.0 && e.value.im == 0.0)
                    return Result::success({e.value.re * std::log(b.value.re), 0.0});
                return Result::success(expr_math::log(expr_math::power(b.value, e.value)));
            }
        }
        Result z = eval_expr(arg, values);
        if (!z.ok) return z;
        return apply(c.function, z.value);
    }
};

}  // namespace

ExprResult<ExprValue> eval_expr(const ExprNode& node, const SymbolValues& values) {
    return std::visit(Evaluator{values}, node.node);
}

}  // namespace qv
