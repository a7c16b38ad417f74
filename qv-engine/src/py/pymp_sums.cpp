// Numerical integration and sums of the mpmath module.
//
// quad works in doubles on complex values. A finite interval takes the
// tanh-sinh (double-exponential) rule level by level, each level halving the
// step and reusing the previous level's sum, with an error estimate from the
// last three levels; an infinite interval (or a method other than tanh-sinh)
// takes an adaptive subdivision with the 7-point Gauss / 15-point Kronrod
// pair. fsum adds in multiprecision from 54 bits of working precision on.
//
// Notation: a, b interval ends; c centre; H half-width; h step 2^-k of level
// k; I_k the estimate of level k; L1_k its sum of absolute terms.
#include "qv-engine/src/py/builtins.hpp"
#include "qv-engine/src/py/compare.hpp"
#include "qv-engine/src/py/mp_arith.hpp"
#include "qv-engine/src/py/pymp.hpp"
#include "qv-engine/src/py/text.hpp"

#include <cmath>
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace qv {

namespace {

// A complex integrand value, combined part by part.
struct C2 {
    double re = 0.0;
    double im = 0.0;
};

C2 operator+(C2 x, C2 y) { return {x.re + y.re, x.im + y.im}; }
C2 operator-(C2 x, C2 y) { return {x.re - y.re, x.im - y.im}; }
C2 scaled(double s, C2 x) { return {s * x.re, s * x.im}; }
double magnitude(C2 x) { return std::hypot(x.re, x.im); }
bool finite(C2 x) { return std::isfinite(x.re) && std::isfinite(x.im); }

constexpr double kHalfPi = 1.5707963267948966;

// x^n by repeated squaring and multiplying; the reciprocal for n < 0.
double powi(double x, std::int64_t n) {
    bool reciprocal = n < 0;
    // Negating in unsigned arithmetic also works for the smallest 64-bit integer. For n = -5, m is
    // 5, r collects x and x^4, and the reciprocal of x^5 is returned. If the positive power
    // overflows, the result is 0.
    std::uint64_t m = reciprocal ? 0 - static_cast<std::uint64_t>(n) : static_cast<std::uint64_t>(n);
    double r = 1.0;
    while (true) {
        if ((m & 1) != 0) r *= x;
        m >>= 1;
        if (m == 0) break;
        x *= x;
    }
    return reciprocal ? 1 / r : r;
}

// f(x) for one Float argument: a Complex gives its parts, anything else goes
// through to_float.
PyResultOf<C2> call_callable_complex(const PyValue& f, double x) {
    PyValue arg = PyValue::from_float(x);
    PyResult r = value_call(f, &arg, 1);
    if (!r.ok()) return std::move(r).failure();
    const PyValue& v = r.value();
    if (v.is(PyTag::Complex)) return C2{v.complex_re(), v.complex_im()};
    auto d = to_float(v);
    if (!d.ok()) return std::move(d).failure();
    return C2{d.value(), 0.0};
}

// The integrand at a tanh-sinh node. A node that rounded onto an end (or
// beyond) may be a singularity: its errors and non-finite values count as 0.
PyResultOf<C2> call_callable_guarded(double a, double b, const PyValue& f, double x) {
    // Errors inside the interval are handed on. fmin and fmax let the same test serve an interval
    // given in reverse.
    if (std::fmin(a, b) < x && x < std::fmax(a, b)) return call_callable_complex(f, x);
    PyResultOf<C2> v = call_callable_complex(f, x);
    if (!v.ok() || !finite(v.value())) return C2{};
    return v;
}

// Neumaier's compensated sum, one part at a time.
struct CompensatedSum {
    // s is the running sum and e gathers the low bits lost in the additions; the total is s + e,
    // which the caller forms. Starting from 1e100, adding 1 and then -1e100 leaves s = 0 and e =
    // 1.
    double s = 0.0;
    double e = 0.0;
    void add(double y) {
        double t = s + y;
        if (std::fabs(y) > std::fabs(s) || std::isnan(y) || std::isnan(s)) {
            e += (y - t) + s;
        } else {
            e += (s - t) + y;
        }
        s = t;
    }
};

struct IntervalResult {
    C2 value;
    double error = 0.0;
};

// ---------------------------------------------------------------------------
// Tanh-sinh
// ---------------------------------------------------------------------------

PyResultOf<IntervalResult> tanh_sinh(const PyValue& f, double a, double b, std::uint64_t m, std::uint64_t p) {
    // The rule substitutes x = c + H tanh((pi/2) sinh t), which turns the interval into the whole
    // t axis with weights that fall off extremely fast. m must be at least 1, because the last
    // level is read at the end. If the tolerance is not met after m levels, the last estimate is
    // returned with its error, not as a failure.
    double c = (a + b) * 0.5;
    double H = (b - a) * 0.5;
    auto pe = static_cast<std::int64_t>(p);
    // eps is the error at which refinement stops and cut is how near to an end, relative to H, the
    // nodes may come. At 53 bits they are 2^-55 and 2^-63.
    double eps = powi(2.0, -pe - 2);
    double cut = powi(2.0, -pe - 10);
    double W = H * kHalfPi;

    std::vector<C2> levels;  // I_1, I_2, ...
    double l1_prev = 0.0;
    double err = 0.0;
    for (std::uint64_t k = 1; k <= m; ++k) {
        double h = powi(2.0, -static_cast<std::int64_t>(k));
        CompensatedSum re, im;
        double abs_sum = 0.0;
        // Level 1: t = 0.5, 1.0, ..., 20.5; level k: t = (2j + 1) h.
        std::uint64_t first_j, last_j;
        if (k == 1) {
            // The node t = 0 belongs to level 1 alone and has weight W. It is called without the
            // guard, so an error at the centre ends the integration.
            PyResultOf<C2> fc = call_callable_complex(f, c);
            if (!fc.ok()) return std::move(fc).failure();
            re.s = fc.value().re * W;
            im.s = fc.value().im * W;
            abs_sum = magnitude(fc.value()) * std::fabs(W);
            first_j = 1, last_j = 41;
        } else {
            // The cap on the shift keeps it within 64 bits. The bound lets t run to about 40, but
            // the cut below ends the loop well before that.
            first_j = 0, last_j = 20 * (std::uint64_t{1} << std::min<std::uint64_t>(k, 40));
        }
        for (std::uint64_t j = first_j; j <= last_j; ++j) {
            // Even multiples of h were sampled by earlier levels, so levels from 2 on take the odd
            // ones.
            double t = k == 1 ? 0.5 * static_cast<double>(j) : static_cast<double>(2 * j + 1) * h;
            double u = kHalfPi * std::sinh(t);
            // q is 1 - tanh(u) in a form without cancellation, so distances to the ends stay
            // accurate even when tiny. On [0, 1], t = 0.5 gives u = 0.8185, q = 0.3257 and dx =
            // 0.1629, hence nodes near 0.837 and 0.163.
            double q = 2 / (std::exp(2 * u) + 1);
            // q falls as t grows, so later nodes would lie closer still to the ends and none of
            // them is needed.
            if (q <= cut) break;
            double cu = std::cosh(u);
            double w = std::cosh(t) * W / (cu * cu);
            double dx = q * H;
            PyResultOf<C2> f1 = call_callable_guarded(a, b, f, b - dx);
            if (!f1.ok()) return std::move(f1).failure();
            PyResultOf<C2> f2 = call_callable_guarded(a, b, f, a + dx);
            if (!f2.ok()) return std::move(f2).failure();
            C2 term = scaled(w, f1.value() + f2.value());
            re.add(term.re);
            im.add(term.im);
            abs_sum += std::fabs(w) * (magnitude(f1.value()) + magnitude(f2.value()));
        }
        C2 Ik{re.s + re.e, im.s + im.e};
        double L1 = abs_sum;
        if (k > 1) {
            // The previous estimate already contains its step 2h. Dividing by 2h and then scaling
            // by h leaves half of it plus h times the new terms, so no old node is called again.
            Ik = Ik + scaled(1 / (2 * h), levels.back());
            L1 = L1 + l1_prev / (2 * h);
        }
        Ik = scaled(h, Ik);
        L1 = h * L1;
        levels.push_back(Ik);
        l1_prev = L1;

        if (k == 2) {
            err = magnitude(Ik - levels[0]);
        } else if (k >= 3) {
            // levels[k - 1] is the current estimate, so these are the two before it.
            C2 I1 = levels[k - 2], I2 = levels[k - 3];
            // Three equal estimates are caught first, since their differences would put the
            // logarithm of 0 into both D1 and D2.
            if (Ik.re == I1.re && Ik.im == I1.im && Ik.re == I2.re && Ik.im == I2.im) {
                err = 0.0;
            } else {
                double D1 = std::log10(magnitude(Ik - I1));
                double D2 = std::log10(magnitude(Ik - I2));
                // Extrapolates the number of correct digits, which about doubles from level to
                // level. Differences of 1e-6 and 1e-3 give D1 = -6 and D2 = -3, so D1 * D1 / D2 is
                // -12 and the error is taken as 1e-12. The exponent is held between -p and 0.
                double D4 = std::fmin(0.0, std::fmax(std::fmax(D1 * D1 / D2, 2 * D1), -static_cast<double>(p)));
                double tr = std::trunc(D4);
                std::int64_t n = std::isnan(tr) ? 0 : static_cast<std::int64_t>(std::fmax(std::fmin(tr, 2147483647.0), -2147483648.0));
                err = powi(10.0, n);
            }
            double scale = std::fmax(std::fmax(magnitude(Ik), L1), 2.2250738585072014e-308);
            // Doubles cannot agree much better than this, so such agreement counts as reaching eps
            // and stops the refinement. L1 is part of the scale because an integral whose positive
            // and negative parts cancel may be near 0 while its rounding error follows the size of
            // the terms.
            if (magnitude(Ik - I1) <= 1e-14 * scale && magnitude(Ik - I2) <= 1e-13 * scale) {
                err = std::fmin(err, eps);
            }
        }
        // Level 1 has no estimate yet: its error of 0 says nothing, so the
        // stop test starts at level 2.
        if (k >= 2 && err <= eps) break;
    }
    return IntervalResult{levels.back(), err};
}

// ---------------------------------------------------------------------------
// Gauss-Kronrod
// ---------------------------------------------------------------------------

// Kronrod nodes x_1 > ... > x_7 > 0 with their weights; the Gauss weights of
// x_2, x_4, x_6; the centre weights.
constexpr double kKronrodNodes[7] = {
    0.991455371120812639206854697526329, 0.949107912342758524526189684047851,
    0.864864423359769072789712788640926, 0.741531185599394439863864773280788,
    0.586087235467691130294144845693013, 0.405845151377397166906606412076961,
    0.207784955007898467600689403773245,
};
constexpr double kKronrodWeights[7] = {
    0.022935322010529224963732008058970, 0.063092092629978553290700663189204,
    0.104790010322250183839876322541518, 0.140653259715525918745189590510238,
    0.169004726639267902826583426598550, 0.190350578064785409913256402421014,
    0.204432940075298892414161999234649,
};
constexpr double kGaussWeights[3] = {
    0.129484966168869693270611432679082, 0.279705391489276667901467771423780,
    0.381830050505118944950369775488975,
};
constexpr double kKronrodCentre = 0.20948214108472782;
constexpr double kGaussCentre = 0.4179591836734694;

enum class GkMap : std::uint8_t { identity, lower_bounded, upper_bounded };

// The integrand of the adaptive rule: f itself, or f on a half-line mapped
// onto (0, 1].
struct GkIntegrand {
    // Held by reference, so the function value must outlive the integrand.
    const PyValue& f;
    GkMap map;
    double end;  // a for lower_bounded, b for upper_bounded

    PyResultOf<C2> operator()(double t) const {
        if (map == GkMap::identity) return call_callable_complex(f, t);
        // t = 1 is the finite end and t near 0 is far out. The substitution brings a factor 1 / (t
        // * t): at t = 0.25 the point lies 3 from the end and the factor is 16. The Kronrod nodes
        // lie strictly inside, so t = 0 itself is not a node.
        double x = map == GkMap::lower_bounded ? end + (1 - t) / t : end - (1 - t) / t;
        PyResultOf<C2> v = call_callable_complex(f, x);
        if (!v.ok()) return v;
        double tt = t * t;
        return C2{v.value().re / tt, v.value().im / tt};
    }
};

struct GkSegment {
    double a, b;
    C2 value;
    double error;
};

// Both rules share the same 15 calls: K uses all nodes, and G uses the centre and the pairs with
// odd i. Their difference serves as the error estimate, with the real and imaginary parts added as
// absolute values.
PyResultOf<GkSegment> gauss_kronrod_15(const GkIntegrand& g, double a, double b) {
    double c = (a + b) * 0.5;
    double h = (b - a) * 0.5;
    PyResultOf<C2> fc = g(c);
    if (!fc.ok()) return std::move(fc).failure();
    C2 K = scaled(kKronrodCentre, fc.value());
    C2 G = scaled(kGaussCentre, fc.value());
    for (int i = 0; i < 7; ++i) {
        PyResultOf<C2> lo = g(c - h * kKronrodNodes[i]);
        if (!lo.ok()) return std::move(lo).failure();
        PyResultOf<C2> hi = g(c + h * kKronrodNodes[i]);
        if (!hi.ok()) return std::move(hi).failure();
        C2 s = lo.value() + hi.value();
        K = K + scaled(kKronrodWeights[i], s);
        if (i % 2 == 1) G = G + scaled(kGaussWeights[i / 2], s);
    }
    C2 diff = scaled(h, K - G);
    return GkSegment{a, b, scaled(h, K), std::fabs(diff.re) + std::fabs(diff.im)};
}

// Doubles in their total order (a NaN error counts as the largest).
std::int64_t total_order_key(double x) {
    // For a negative number the xor flips all bits but the sign, so that comparing the keys as
    // integers orders the doubles. Plain comparisons with NaN are false and could let a NaN
    // segment go unnoticed.
    std::int64_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    return bits ^ static_cast<std::int64_t>(static_cast<std::uint64_t>(bits >> 63) >> 1);
}

constexpr int kMaxBisections = 4000;

// Repeatedly halves the segment with the largest error until the summed error is within 1e-14 of
// the integral's size. Reaching the limit on bisections, or a segment too narrow to split, also
// ends the work; the caller then gets the best sum with its larger error, not a failure.
PyResultOf<IntervalResult> quad_gk_adaptive(const GkIntegrand& g, double a, double b) {
    std::vector<GkSegment> segments;
    PyResultOf<GkSegment> first = gauss_kronrod_15(g, a, b);
    if (!first.ok()) return std::move(first).failure();
    segments.push_back(first.value());
    // The totals are added up anew from the current segments, so no rounding drift builds up from
    // replacing old parts.
    auto sums = [&] {
        IntervalResult r;
        for (const GkSegment& s : segments) {
            r.value = r.value + s.value;
            r.error += s.error;
        }
        return r;
    };
    int bisections = 0;
    while (true) {
        IntervalResult total = sums();
        double tol = std::fmax(1e-14 * magnitude(total.value), 1e-300);
        if (total.error <= tol) return total;
        std::size_t worst = 0;
        for (std::size_t i = 1; i < segments.size(); ++i) {
            if (total_order_key(segments[i].error) >= total_order_key(segments[worst].error)) worst = i;
        }
        // The segment is copied out before its slot is overwritten by the last one. The order in
        // the vector does not matter, so this removes it without shifting the rest.
        GkSegment seg = segments[worst];
        segments[worst] = segments.back();
        segments.pop_back();
        double mid = (seg.a + seg.b) * 0.5;
        // When the midpoint rounds onto an end, the segment cannot be divided. It is evaluated
        // once more, put back so that the sum stays complete, and the work ends.
        if (seg.a < mid && mid < seg.b) {
            PyResultOf<GkSegment> left = gauss_kronrod_15(g, seg.a, mid);
            if (!left.ok()) return std::move(left).failure();
            PyResultOf<GkSegment> right = gauss_kronrod_15(g, mid, seg.b);
            if (!right.ok()) return std::move(right).failure();
            segments.push_back(left.value());
            segments.push_back(right.value());
            if (++bisections == kMaxBisections) return sums();
        } else {
            PyResultOf<GkSegment> again = gauss_kronrod_15(g, seg.a, seg.b);
            if (!again.ok()) return std::move(again).failure();
            segments.push_back(again.value());
            return sums();
        }
    }
}

// Equal ends give 0 without a call. Reversed ends are swapped and the sign is changed, so past
// that point an infinite a is minus infinity and an infinite b is plus infinity. The whole line is
// split at 0 into two half-lines.
PyResultOf<IntervalResult> quad_gk_interval(const PyValue& f, double a, double b) {
    if (a == b) return IntervalResult{};
    if (a > b) {
        PyResultOf<IntervalResult> r = quad_gk_interval(f, b, a);
        if (!r.ok()) return r;
        return IntervalResult{scaled(-1.0, r.value().value), r.value().error};
    }
    bool a_inf = std::isinf(a), b_inf = std::isinf(b);
    if (!a_inf && !b_inf) return quad_gk_adaptive(GkIntegrand{f, GkMap::identity, 0.0}, a, b);
    if (a_inf && !b_inf) return quad_gk_adaptive(GkIntegrand{f, GkMap::upper_bounded, b}, 0.0, 1.0);
    if (!a_inf && b_inf) return quad_gk_adaptive(GkIntegrand{f, GkMap::lower_bounded, a}, 0.0, 1.0);
    PyResultOf<IntervalResult> left = quad_gk_adaptive(GkIntegrand{f, GkMap::upper_bounded, 0.0}, 0.0, 1.0);
    if (!left.ok()) return left;
    PyResultOf<IntervalResult> right = quad_gk_adaptive(GkIntegrand{f, GkMap::lower_bounded, 0.0}, 0.0, 1.0);
    if (!right.ok()) return right;
    return IntervalResult{left.value().value + right.value().value, left.value().error + right.value().error};
}

std::uint64_t count_of(double d) {
    if (!(d > 0)) return 0;
    if (d >= 18446744073709551616.0) return UINT64_MAX;
    return static_cast<std::uint64_t>(d);
}

}  // namespace

// Reads args[0] and args[1] without testing the count, so the caller must pass both. Neighbouring
// points form intervals whose results are added: 0, 1, 2 means [0, 1] and then [1, 2], which lets
// a singularity sit on an interval end.
PyResult mpmath_quad(const PyValue* args, std::size_t count, const KwArg* kwargs, std::size_t kwcount) {
    (void)count;
    const PyValue& f = args[0];
    auto items = value_iter_to_vec(args[1]);
    if (!items.ok()) return std::move(items).failure();
    std::vector<double> points;
    for (const PyValue& v : items.value()) {
        auto d = to_float(v);
        if (!d.ok()) return std::move(d).failure();
        points.push_back(d.value());
    }
    if (points.size() < 2) return type_error("quad needs at least two points");

    const PyValue* method = find_kwarg(kwargs, kwcount, "method");
    // Any given method other than the text "tanh-sinh" selects the Gauss-Kronrod rule, for finite
    // intervals too.
    bool tanh_sinh_rule = method == nullptr || (method->is(PyTag::Str) && method->as_str() == "tanh-sinh");
    std::uint64_t p = mp_precision();
    std::uint64_t m;
    const PyValue* maxdegree = find_kwarg(kwargs, kwcount, "maxdegree");
    // A falsy maxdegree such as 0 counts as not given.
    if (maxdegree != nullptr && value_truthy(*maxdegree)) {
        auto d = to_float(*maxdegree);
        if (!d.ok()) return std::move(d).failure();
        m = count_of(d.value());
        if (m > kQuadMaxDegree) {
            return value_error("quad: maxdegree " + value_repr(*maxdegree) + " is more than " +
                               std::to_string(kQuadMaxDegree) + " levels");
        }
    } else {
        // At 53 bits the logarithm is 0.82, so the default is 4 + 2 = 6 levels; at 120 bits it is
        // 2, which gives 8. Below 30 bits fmax keeps it at 6.
        m = static_cast<std::uint64_t>(std::trunc(4 + std::fmax(0.0, std::log2(static_cast<double>(p) / 30)))) + 2;
        m = std::min(m, kQuadMaxDegree);
    }
    // A truthy maxdegree can still count as 0, for instance 0.5 or a negative number, and
    // tanh_sinh needs at least one level.
    if (m == 0) m = 1;

    C2 total;
    double total_error = 0.0;
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        double a = points[i], b = points[i + 1];
        // Without this skip, two equal infinite points would be worth no more than 0 but still
        // take the infinite-interval path.
        if (a == b) continue;
        PyResultOf<IntervalResult> r = (!std::isfinite(a) || !std::isfinite(b) || !tanh_sinh_rule)
                                           ? quad_gk_interval(f, a, b)
                                           : tanh_sinh(f, a, b, m, p);
        if (!r.ok()) return std::move(r).failure();
        total = total + r.value().value;
        total_error += r.value().error;
    }
    // A total with a zero imaginary part becomes a Float even if the function returned Complex
    // values.
    PyValue value = total.im == 0 ? PyValue::from_float(total.re) : PyValue::from_complex(total.re, total.im);
    const PyValue* with_error = find_kwarg(kwargs, kwcount, "error");
    if (with_error != nullptr && value_truthy(*with_error)) {
        return tuple_value_new({std::move(value), PyValue::from_float(total_error)});
    }
    return value;
}

PyResult mp_fsum(const std::vector<PyValue>& items) {
    std::uint64_t p = mp_precision();
    if (p < 54) return py_not_applicable;
    // The 64 extra bits absorb the rounding of the single additions.
    std::uint64_t bits = p + 64;
    BigFloat s = mp_zero(bits);
    // Points into s, so it must not be used after s is moved from at the end.
    mpfr_ptr sum = s.get();
    for (const PyValue& item : items) {
        // Each addition rounds once at `bits`; the common kinds are added
        // without first copying them into a number of their own.
        switch (item.tag()) {
        case PyTag::Mpf: mpfr_add(sum, sum, item.as_mpf().value.number.get(), MPFR_RNDN); break;
        case PyTag::Float: mpfr_add_d(sum, sum, item.as_float(), MPFR_RNDN); break;
        case PyTag::Int:
        case PyTag::Bool: mpfr_add_si(sum, sum, item.as_small_int(), MPFR_RNDN); break;
        default: {
            std::optional<BigFloat> x = value_to_bigfloat(item);
            if (!x) return type_error("fsum of a non-number");
            mpfr_add(sum, sum, x->get(), MPFR_RNDN);
        }
        }
    }
    return mpf_value_from_bigfloat(std::move(s));
}

}  // namespace qv
