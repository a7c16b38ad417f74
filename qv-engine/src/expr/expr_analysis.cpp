// What can be said about a tree's value when plain evaluation cannot give it
// reliably: whether it is known to within half its size, its base-10
// magnitude and its sign, the latter two found from the structure of sums,
// products, powers and exponentials so that values beyond the double range
// (exp(1000), 10^400 + 1) still have them.
#include "qv-engine/src/expr/expr.hpp"
#include "qv-engine/src/expr/expr_math.hpp"

#include <cmath>
#include <limits>

namespace qv {

namespace {

// Recurses over the node kinds of a tree and falls back on plain or bounded evaluation where the
// structure says nothing more. Magnitudes are decimal logarithms held in doubles, so a product
// adds them, a power multiplies by its exponent and an exponential divides its argument by ln 10.
// An empty optional means that no answer was found, not that the value is zero. The reliability
// test follows the same recursion with error bounds, and the sign of a sum uses the magnitudes to
// find its deciding term.
constexpr double kLn10 = 2.302585092994046;

// The test for arguments lets both callers take args.front() directly; an exp without arguments
// falls through to plain evaluation, which fails.
bool is_exp_call(const ExprNode& node) {
    const auto* c = std::get_if<ExprCall>(&node.node);
    return c != nullptr && c->function == ExprFunction::Exp && !c->args.empty();
}

// A finite real value of a tree that does not fail: the exponent of a power,
// the argument of exp.
std::optional<double> finite_real(const ExprNode& node, const SymbolValues& values) {
    const ExprResult<ExprValue> v = eval_expr(node, values);
    if (!v.ok || !std::isfinite(v.value.re) || v.value.im != 0.0) return std::nullopt;
    return v.value.re;
}

std::optional<double> value_magnitude(const ExprNode& node, const SymbolValues& values) {
    const ExprResult<ExprValue> v = eval_expr(node, values);
    if (!v.ok || !std::isfinite(v.value.re) || !std::isfinite(v.value.im)) return std::nullopt;
    const double m = expr_math::modulus(v.value);
    // Zero has no logarithm, so a value that is 0, or cancels or underflows to 0, yields no
    // magnitude.
    if (!(m > 0.0)) return std::nullopt;
    return std::log10(m);
}

std::optional<double> plain_sign(const ExprNode& node, const SymbolValues& values) {
    const ExprResult<ExprValue> v = eval_expr(node, values);
    if (!v.ok || v.value.im != 0.0 || !std::isfinite(v.value.re) || v.value.re == 0.0)
        return std::nullopt;
    return v.value.re > 0.0 ? 1.0 : -1.0;
}

// A sum whose largest term exceeds every other by more than 17 decades has
// that term's magnitude: the others cannot reach its last digit.
std::optional<double> sum_magnitude(const ExprSum& s, const SymbolValues& values) {
    std::vector<double> magnitudes;
    magnitudes.reserve(s.terms.size());
    for (const ExprNode& term : s.terms) {
        const std::optional<double> m = expr_magnitude(term, values);
        // A term of unknown size could be the largest, so one such term leaves the whole sum
        // undecided.
        if (!m) return std::nullopt;
        magnitudes.push_back(*m);
    }
    const double neg_inf = -std::numeric_limits<double>::infinity();
    double m1 = neg_inf;
    for (double m : magnitudes) m1 = std::fmax(m1, m);
    double m2 = neg_inf;
    int at_m1 = 0;
    // For 10^400 + 1 the magnitudes are 400 and 0, so m1 = 400, m2 = 0 and the result is 400.
    // Terms that tie for the largest might cancel, hence the count in at_m1. A single term leaves
    // m2 at minus infinity and passes.
    for (double m : magnitudes) {
        if (m == m1)
            ++at_m1;
        else if (m > m2)
            m2 = m;
    }
    if (at_m1 == 1 && m1 - m2 > 17.0) return m1;
    return std::nullopt;
}

}  // namespace

bool expr_value_known(const ExprNode& node, const SymbolValues& values) {
    const ExprResult<BoundedValue> b = eval_expr_bounded(node, values);
    if (!b.ok) return false;
    const BoundedValue& v = b.value;
    if (!std::isfinite(v.re) || !std::isfinite(v.im) || !std::isfinite(v.err)) return false;
    const double m = std::hypot(v.re, v.im);
    // 1 + (-1) evaluates to 0 with a bound of 4 * 2^-52, so it is not known, while a literal 0 has
    // bound 0 and is.
    return v.err <= 0.5 * m || (m == 0.0 && v.err == 0.0);
}

std::optional<double> expr_magnitude(const ExprNode& node, const SymbolValues& values) {
    if (const auto* s = std::get_if<ExprSum>(&node.node)) {
        if (std::optional<double> m = value_magnitude(node, values)) return m;
        return sum_magnitude(*s, values);
    }
    if (const auto* p = std::get_if<ExprProduct>(&node.node)) {
        // exp(1000) * 10^-400 gives 434.3 - 400 = 34.3, although one factor overflows and the
        // other underflows. An empty product keeps 0, the magnitude of 1.
        double total = 0.0;
        for (const ExprNode& factor : p->factors) {
            const std::optional<double> m = expr_magnitude(factor, values);
            if (!m) return std::nullopt;
            total += *m;
        }
        return total;
    }
    if (const auto* p = std::get_if<ExprPower>(&node.node)) {
        // |b^t| = |b|^t needs a real t, which finite_real ensures; under a complex exponent the
        // modulus would depend on the angle of the base too. (10^200)^3 gives 3 * 200 = 600.
        const std::optional<double> t = finite_real(*p->exponent, values);
        if (!t) return std::nullopt;
        const std::optional<double> g = expr_magnitude(*p->base, values);
        if (!g) return std::nullopt;
        return *t * *g;
    }
    if (is_exp_call(node)) {
        const std::optional<double> a =
            finite_real(std::get<ExprCall>(node.node).args.front(), values);
        if (!a) return std::nullopt;
        return *a / kLn10;
    }
    return value_magnitude(node, values);
}

bool expr_magnitude_reliable(const ExprNode& node, const SymbolValues& values) {
    if (const auto* s = std::get_if<ExprSum>(&node.node)) {
        if (expr_value_known(node, values)) return true;
        if (!expr_magnitude(node, values)) return false;
        for (const ExprNode& term : s->terms)
            if (!expr_magnitude_reliable(term, values)) return false;
        return true;
    }
    if (const auto* p = std::get_if<ExprProduct>(&node.node)) {
        for (const ExprNode& factor : p->factors)
            if (!expr_magnitude_reliable(factor, values)) return false;
        return true;
    }
    if (const auto* p = std::get_if<ExprPower>(&node.node)) {
        // The magnitude t g is reliable when the exponent's error moves it by
        // at most half a decade (or a relative 1e-9 of a large magnitude).
        const ExprResult<BoundedValue> x = eval_expr_bounded(*p->exponent, values);
        if (!x.ok || x.value.im != 0.0 || !std::isfinite(x.value.re) || !std::isfinite(x.value.err))
            return false;
        if (!expr_magnitude_reliable(*p->base, values)) return false;
        // A base known to be exactly 0 is reliable yet has no magnitude; g = 0 then lets the test
        // below pass, so a true result does not promise that expr_magnitude returns a number.
        const double g = expr_magnitude(*p->base, values).value_or(0.0);
        const double t = x.value.re;
        // With g = 10 and t = 300, an exponent error of 0.01 moves the magnitude by 0.1 and
        // passes, while 0.1 moves it by 1 and fails. The relative limit takes over once |t g|
        // exceeds 5e8.
        return x.value.err * std::fabs(g) <= std::fmax(1e-9 * std::fabs(t * g), 0.5);
    }
    if (is_exp_call(node)) {
        const ExprResult<BoundedValue> a =
            eval_expr_bounded(std::get<ExprCall>(node.node).args.front(), values);
        if (!a.ok || a.value.im != 0.0 || !std::isfinite(a.value.re) || !std::isfinite(a.value.err))
            return false;
        const double k = a.value.re / kLn10;
        const double d = a.value.err / kLn10;
        return d <= std::fmax(1e-9 * std::fabs(k), 0.5);
    }
    // An error of at most half the value keeps the true modulus within 0.5 to 1.5 times the
    // computed one, which shifts its log10 by about 0.3 at most.
    return expr_value_known(node, values);
}

std::optional<double> expr_sign(const ExprNode& node, const SymbolValues& values) {
    if (const auto* c = std::get_if<ExprCall>(&node.node)) {
        // The argument is not evaluated, so exp(-1000) has a sign although its value underflows to
        // 0.
        if (c->function == ExprFunction::Exp) return 1.0;
        return plain_sign(node, values);
    }
    if (const auto* p = std::get_if<ExprProduct>(&node.node)) {
        double sign = 1.0;
        for (const ExprNode& factor : p->factors) {
            const std::optional<double> s = expr_sign(factor, values);
            if (!s) return std::nullopt;
            sign *= *s;
        }
        return sign;
    }
    if (const auto* p = std::get_if<ExprPower>(&node.node)) {
        const std::optional<double> base_sign = expr_sign(*p->base, values);
        if (!base_sign) return std::nullopt;
        if (*base_sign > 0.0) return 1.0;
        // A negative base keeps a sign only under an integer exponent.
        const std::optional<double> t = finite_real(*p->exponent, values);
        if (!t || *t != std::trunc(*t)) return std::nullopt;
        // fmod keeps the sign of t, so an odd negative exponent gives -1; comparing with 0 covers
        // both cases.
        return std::fmod(*t, 2.0) == 0.0 ? 1.0 : -1.0;
    }
    if (const auto* s = std::get_if<ExprSum>(&node.node)) {
        if (std::optional<double> sign = plain_sign(node, values)) return sign;
        // Otherwise the term that sets the sum's magnitude sets its sign.
        const std::optional<double> m = expr_magnitude(node, values);
        if (!m) return std::nullopt;
        for (const ExprNode& term : s->terms) {
            const std::optional<double> tm = expr_magnitude(term, values);
            // Exact equality works because sum_magnitude returns one term's magnitude unchanged
            // and evaluating that term again gives the same double. In 1 + (-1) * 10^400 the
            // second term matches 400 and its sign is -1.
            if (tm && *tm == *m) return expr_sign(term, values);
        }
        return std::nullopt;
    }
    return plain_sign(node, values);
}

// Depth-first search that stops at the first hit. A new node kind with children needs its own
// branch here, or the final return hides what lies below it.
bool expr_uses_log1p(const ExprNode& node) {
    if (const auto* c = std::get_if<ExprCall>(&node.node)) {
        if (c->function == ExprFunction::Log1p) return true;
        for (const ExprNode& arg : c->args)
            if (expr_uses_log1p(arg)) return true;
        return false;
    }
    if (const auto* s = std::get_if<ExprSum>(&node.node)) {
        for (const ExprNode& term : s->terms)
            if (expr_uses_log1p(term)) return true;
        return false;
    }
    if (const auto* p = std::get_if<ExprProduct>(&node.node)) {
        for (const ExprNode& factor : p->factors)
            if (expr_uses_log1p(factor)) return true;
        return false;
    }
    if (const auto* p = std::get_if<ExprPower>(&node.node))
        return expr_uses_log1p(*p->base) || expr_uses_log1p(*p->exponent);
    return false;
}

std::optional<std::pair<double, double>> eval_terms_with(const std::vector<ExprNode>& terms,
                                                         const SymbolValues& values,
                                                         std::string_view symbol, double value) {
    // The substitution is made in a copy, so the caller's map keeps its own value for the symbol,
    // or its lack of one.
    SymbolValues with = values;
    if (auto it = with.find(symbol); it != with.end())
        it->second = value;
    else
        with.emplace(std::string(symbol), value);
    double sum = 0.0, err = 0.0;
    for (const ExprNode& term : terms) {
        const ExprResult<BoundedValue> b = eval_expr_bounded(term, with);
        // An infinite error bound does not fail the call; it reaches the caller in the second
        // member of the pair.
        if (!b.ok || !std::isfinite(b.value.re) || b.value.im != 0.0) return std::nullopt;
        sum += b.value.re;
        err += b.value.err;
    }
    return std::make_pair(sum, err);
}

}  // namespace qv
