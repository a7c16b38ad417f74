// Evaluation with an absolute rounding-error bound: each node adds the
// rounding of its own operation (a relative eps of its value) to the error of
// its operands carried through the operation's derivative. The relation
// solver uses the bound to choose among equivalent formulas and to decide
// whether a root is distinguishable from zero.
#include "qv-engine/src/expr/expr.hpp"
#include "qv-engine/src/expr/expr_math.hpp"

#include <cmath>
#include <limits>

namespace qv {

namespace {

using Result = ExprResult<BoundedValue>;
using expr_math::modulus;

constexpr double kEps = 2.220446049250313e-16;         // 2^-52
constexpr double kTwoEps = 4.440892098500626e-16;      // 2^-51
constexpr double kMinNormal = 2.2250738585072014e-308;
constexpr double kTwoE = 5.43656365691809;
constexpr double kInfinity = std::numeric_limits<double>::infinity();

ExprValue value_of(const BoundedValue& b) { return {b.re, b.im}; }

// The factor by which a function magnifies an absolute error of its
// argument z, given its value w.
double derivative_bound(ExprFunction f, ExprValue z, ExprValue w) {
    switch (f) {
        case ExprFunction::Sin:
        case ExprFunction::Cos:
        case ExprFunction::Abs:
        case ExprFunction::Tanh: return 1.0;
        case ExprFunction::Tan: {
            const double m = modulus(w);
            return 1.0 + m * m;
        }
        case ExprFunction::Asin:
        case ExprFunction::Acos:
            return 1.0 / std::fmax(std::sqrt(std::fabs(1.0 - z.re * z.re)), kMinNormal);
        case ExprFunction::Atan: return 1.0 / (1.0 + z.re * z.re);
        case ExprFunction::Exp: return modulus(w);
        case ExprFunction::Expm1: return std::fmax(modulus(w) + 1.0, std::exp(z.re));
        case ExprFunction::Log: return 1.0 / modulus(z);
        case ExprFunction::Log1p: return 1.0 / std::fmax(std::fabs(1.0 + z.re), kMinNormal);
        case ExprFunction::Sinh:
        case ExprFunction::Cosh: return std::cosh(z.re);
        case ExprFunction::LambertW0:
        case ExprFunction::LambertWm1:
            return 1.0 / std::fmax(std::fabs((1.0 + w.re) * std::exp(w.re)), kMinNormal);
    }
    return kInfinity;
}

// Near the square-root singularities (asin and acos at +-1, LambertW at
// -1/e) the error grows like the square root of the argument's error, which
// caps the derivative bound. fmin takes the other operand when one is NaN.
double propagated_error(ExprFunction f, ExprValue z, double err_z, ExprValue w) {
    const double linear = derivative_bound(f, z, w) * err_z;
    switch (f) {
        case ExprFunction::Asin:
        case ExprFunction::Acos: return std::fmin(linear, std::sqrt(2.0 * err_z));
        case ExprFunction::LambertW0:
        case ExprFunction::LambertWm1: return std::fmin(linear, std::sqrt(kTwoE * err_z));
        default: return linear;
    }
}

struct BoundedEvaluator {
    const SymbolValues& values;
    const ExprNode& self;

    static Result scalar(double re, double im) {
        return Result::success({re, im, kEps * std::hypot(re, im)});
    }

    Result operator()(const ExprNum& n) const { return scalar(n.value, 0.0); }
    Result operator()(const ExprRatio& r) const { return scalar(r.p / r.q, 0.0); }
    Result operator()(const ExprComplex& c) const { return scalar(c.re, c.im); }

    Result operator()(const ExprSymbol& s) const {
        const auto it = values.find(s.name);
        if (it == values.end()) return Result::failure("no value for " + s.name);
        return scalar(it->second, 0.0);
    }

    Result operator()(const ExprSum& s) const {
        BoundedValue acc{0.0, 0.0, 0.0};
        double err_sum = 0.0, abs_sum = 0.0;
        for (const ExprNode& term : s.terms) {
            Result t = eval_expr_bounded(term, values);
            if (!t.ok) return t;
            acc.re += t.value.re;
            acc.im += t.value.im;
            err_sum += t.value.err;
            abs_sum += modulus(value_of(t.value));
        }
        acc.err = err_sum + kEps * abs_sum;
        return Result::success(acc);
    }

    Result operator()(const ExprProduct& p) const {
        std::vector<BoundedValue> factors;
        factors.reserve(p.factors.size());
        ExprValue product{1.0, 0.0};
        for (const ExprNode& factor : p.factors) {
            Result f = eval_expr_bounded(factor, values);
            if (!f.ok) return f;
            product = expr_math::multiply(product, value_of(f.value));
            factors.push_back(f.value);
        }
        // Relative errors add over the nonzero factors; a zero (or NaN)
        // factor's error is scaled by the moduli of all the others.
        double relative = 0.0, absolute = 0.0;
        for (std::size_t i = 0; i < factors.size(); ++i) {
            const double m = modulus(value_of(factors[i]));
            if (m > 0.0) {
                relative += factors[i].err / m;
                continue;
            }
            double others = 1.0;
            for (std::size_t j = 0; j < factors.size(); ++j)
                if (j != i) others *= modulus(value_of(factors[j]));
            absolute += factors[i].err * others;
        }
        const double err = modulus(product) * (kEps + relative) + absolute;
        return Result::success({product.re, product.im, err});
    }

    Result operator()(const ExprPower& p) const {
        Result b = eval_expr_bounded(*p.base, values);
        if (!b.ok) return b;
        Result x = eval_expr_bounded(*p.exponent, values);
        if (!x.ok) return x;
        const ExprValue w = expr_math::power(value_of(b.value), value_of(x.value));
        const double mb = modulus(value_of(b.value));
        const double mw = modulus(w);
        double err;
        if (x.value.re < 0.0 && b.value.err >= mb) {
            err = kInfinity;  // the base may be zero under a negative exponent
        } else if (mb > 0.0) {
            err = kEps * mw + mw * (x.value.err * std::fabs(std::log(mb)) +
                                    b.value.err * modulus(value_of(x.value)) / mb);
        } else {
            err = kEps * mw;
            if (b.value.err > 0.0) err += std::pow(b.value.err, std::fmax(x.value.re, 0.0));
        }
        return Result::success({w.re, w.im, err});
    }

    Result operator()(const ExprCall& c) const {
        if (c.args.empty())
            return Result::failure("no argument for " + std::string(expr_function_name(c.function)));
        Result z = eval_expr_bounded(c.args.front(), values);
        if (!z.ok) return z;
        ExprResult<ExprValue> w = eval_expr(self, values);
        if (!w.ok) return Result::failure(std::move(w.error));
        const double err =
            propagated_error(c.function, value_of(z.value), z.value.err, w.value) +
            kTwoEps * modulus(w.value);
        return Result::success({w.value.re, w.value.im, err});
    }
};

}  // namespace

ExprResult<BoundedValue> eval_expr_bounded(const ExprNode& node, const SymbolValues& values) {
    return std::visit(BoundedEvaluator{values, node}, node.node);
}

}  // namespace qv
