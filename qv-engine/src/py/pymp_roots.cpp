// findroot by bisection, the real zeta function, and polyroots in doubles
// (Durand-Kerner with Newton polishing). The multiprecision polyroots path is
// in pymp_polyroots_mp.cpp.
#include "qv-engine/src/py/builtins.hpp"
#include "qv-engine/src/py/compare.hpp"
#include "qv-engine/src/py/pymp.hpp"
#include "qv-engine/src/py/text.hpp"
#include "qv-engine/src/text/num.hpp"

#include <algorithm>
#include <cmath>
#include <complex>

namespace qv {

// ---------------------------------------------------------------------------
// findroot
// ---------------------------------------------------------------------------

PyResultOf<double> call_float_function(const PyValue& f, double x) {
    // The tag is tested before the call, so an argument that is no function gives a type error
    // here. An error from the call itself is handed on unchanged.
    if (!f.is(PyTag::Function)) return type_error("object is not callable");
    PyValue arg = PyValue::from_float(x);
    PyResult r = value_call(f, &arg, 1);
    if (!r.ok()) return std::move(r).failure();
    return to_float(r.value());
}

namespace {

// Zero takes the sign of its sign bit and does not give 0, so callers test for an exact zero
// first. A NaN comes back as itself and so compares equal to nothing.
double sign_of(double v) { return std::isnan(v) ? v : (std::signbit(v) ? -1.0 : 1.0); }

PyError findroot_error(std::string what) { return unsupported_error("mpmath.findroot" + what); }

// A NaN or infinite value would pass the sign test and the bisection would
// return a meaningless midpoint as a root.
PyResultOf<double> finite_value(const PyValue& f, double x) {
    auto v = call_float_function(f, x);
    if (!v.ok()) return v;
    if (!std::isfinite(v.value())) return findroot_error(": the function has no finite value at " + float_repr(x));
    return v;
}

}  // namespace

// The bracket may be given in either order. The loop keeps f(a) and f(b) of opposite sign and
// halves the distance between the ends: for x*x - 2 on [1, 2] the first midpoint 1.5 gives 0.25,
// so b becomes 1.5 and the next midpoint is 1.25. An error from f ends the search at once.
PyResult mpmath_findroot(const PyValue& f, const PyValue& bracket) {
    auto ends = value_iter_to_vec(bracket);
    if (!ends.ok()) return std::move(ends).failure();
    if (ends.value().size() != 2) return findroot_error(" without a bracket");
    auto ra = to_float(ends.value()[0]);
    if (!ra.ok()) return std::move(ra).failure();
    auto rb = to_float(ends.value()[1]);
    if (!rb.ok()) return std::move(rb).failure();
    double a = ra.value(), b = rb.value();
    if (!std::isfinite(a) || !std::isfinite(b)) return findroot_error(": the bracket ends must be finite numbers");
    auto rfa = finite_value(f, a);
    if (!rfa.ok()) return std::move(rfa).failure();
    auto rfb = finite_value(f, b);
    if (!rfb.ok()) return std::move(rfb).failure();
    double fa = rfa.value(), fb = rfb.value();
    // An exact zero at an end is returned before the sign test, because sign_of(0.0) is 1 and
    // would hide a root whose other end is positive.
    if (fa == 0) return PyValue::from_float(a);
    if (fb == 0) return PyValue::from_float(b);
    if (sign_of(fa) == sign_of(fb)) return findroot_error(": no sign change in the bracket");
    for (int i = 0; i < 200; ++i) {
        double m = (b + a) * 0.5;
        // Once the midpoint rounds onto an end, no double lies strictly between a and b and
        // further halving cannot help. The cap of 200 matters for roots close to zero, where
        // doubles lie so densely that halving could go on much longer.
        if (m <= std::min(a, b) || m >= std::max(a, b)) return PyValue::from_float(m);
        auto rfm = finite_value(f, m);
        if (!rfm.ok()) return std::move(rfm).failure();
        double fm = rfm.value();
        if (fm == 0) return PyValue::from_float(m);
        // The end with the same sign as the midpoint moves, so the sign change stays inside. No
        // new value is kept for b, because the test needs just the sign at a.
        if (sign_of(fm) == sign_of(fa)) {
            a = m;
            fa = fm;
        } else {
            b = m;
        }
    }
    return PyValue::from_float((b + a) * 0.5);
}

// ---------------------------------------------------------------------------
// zeta
// ---------------------------------------------------------------------------

PyResultOf<double> zeta_real(double s) {
    // Euler-Maclaurin summation with the cut at 12: the terms for k = 1 to 11 are added directly,
    // and the tail is replaced by 12^(1-s)/(s-1), half of 12^-s and ten correction terms from the
    // table c. A NaN passes the range tests and comes out as NaN.
    if (s == 1) return value_error("zeta(1) is a pole");
    if (s < 1) return unsupported_error("mpmath.zeta for s <= 1");
    // Already at s = 60 the term 2^-60 is below half a unit in the last place of 1, so the sum
    // rounds to 1.0 and the long summation is not needed.
    if (s > 60) return (std::pow(2.0, -s) + 1) + std::pow(3.0, -s);
    // B_2j / (2j)!; c_3 and c_7 one unit in the last place from the nearest
    // doubles, as the reference summation has them.
    static constexpr double c[11] = {0.0,
                                     0.08333333333333333,
                                     -0.001388888888888889,
                                     3.3068783068783064e-05,
                                     -8.267195767195768e-07,
                                     2.08767569878681e-08,
                                     -5.284190138687493e-10,
                                     1.338253653068468e-11,
                                     -3.3896802963225827e-13,
                                     8.586062056277845e-15,
                                     -2.174868698558062e-16};
    double S = 0.0;
    // Counting down from 11 adds the smallest terms first, which keeps more of their low bits;
    // another order could change the last digits.
    for (int k = 11; k >= 1; --k) S += std::pow(static_cast<double>(k), -s);
    double A = std::pow(12.0, 1 - s), B = 0.5 * std::pow(12.0, -s), C = std::pow(12.0, -1 - s);
    double R = ((B + A / (s - 1)) + S) + (c[1] * s) * C;
    // P holds s(s+1)...(s+2j-2) and Cj holds 12^(1-s-2j), both carried from one j to the next. For
    // j = 2, P becomes s(s+1)(s+2) and Cj becomes 12^(-3-s).
    double P = s, Cj = C;
    for (int j = 2; j <= 10; ++j) {
        P = ((s + 2 * j - 3) * (s + 2 * j - 2)) * P;
        Cj = Cj / 144;
        R = (c[j] * P) * Cj + R;
    }
    return R;
}

// ---------------------------------------------------------------------------
// polyroots: entry and the double path
// ---------------------------------------------------------------------------

namespace {

using Cx = std::complex<double>;

// Smith's division; a zero divisor leaves the dividend.
Cx smith_div(Cx a, Cx b) {
    // Scaling by the larger part of b avoids br*br + bi*bi, which could overflow or underflow. For
    // (1+2i)/(3+4i), r is 0.75 and t is 6.25, which gives 0.44+0.08i.
    double ar = a.real(), ai = a.imag(), br = b.real(), bi = b.imag();
    if (std::fabs(bi) <= std::fabs(br)) {
        if (br == 0) return a;
        double r = bi / br, t = bi * r + br;
        return {(ar + ai * r) / t, (ai - ar * r) / t};
    }
    if (std::fabs(br) <= std::fabs(bi)) {
        double r = br / bi, t = br * r + bi;
        return {(ar * r + ai) / t, (ai * r - ar) / t};
    }
    // Reached when both comparisons fail, which takes a NaN in the divisor.
    return {NAN, NAN};
}

Cx cmul(Cx x, Cx y) {
    return {x.real() * y.real() - x.imag() * y.imag(), x.real() * y.imag() + x.imag() * y.real()};
}

double magnitude(Cx z) { return std::hypot(z.real(), z.imag()); }

PyError degree_cap_error() {
    return unsupported_error("mpmath.polyroots of a degree above " + std::to_string(kPolyrootsMaxDegree));
}

PyError steps_cap_error() {
    return unsupported_error("mpmath.polyroots with maxsteps above " + std::to_string(kPolyrootsMaxSteps));
}

}  // namespace


// The coefficients run from the highest power down to the constant. They are checked for
// infinities and NaN in mpmath_polyroots, not here. With error set, the result is a tuple of the
// root list and an error estimate.
PyResult polyroots_f64(const std::vector<PyValue>& values, std::int64_t maxsteps, bool error) {
    if (maxsteps > kPolyrootsMaxSteps) return steps_cap_error();
    std::vector<Cx> c;
    for (const PyValue& v : values) {
        if (v.is(PyTag::Complex)) {
            c.push_back(v.as_complex());
            continue;
        }
        auto x = to_float(v);
        if (!x.ok()) return std::move(x).failure();
        c.emplace_back(x.value(), 0.0);
    }
    if (c.empty()) return list_value_new({});
    // A zero leading coefficient is refused even if later ones are not zero, because the scaling
    // below divides by it. A single coefficient, zero or not, has no roots and gives an empty
    // list.
    if (c[0] == Cx(0.0, 0.0)) {
        if (c.size() == 1) return list_value_new({});
        return value_error("Input to polyroots must not be the zero polynomial");
    }
    if (c.size() == 1) return list_value_new({});
    std::size_t d = c.size() - 1;
    if (d > kPolyrootsMaxDegree) return degree_cap_error();
    std::vector<Cx> a(c.size());
    for (std::size_t k = 0; k < c.size(); ++k) a[k] = smith_div(c[k], c[0]);
    std::vector<Cx> g(d);
    g[0] = 1.0;
    // The starting points are powers of 0.4+0.9i: 1, 0.4+0.9i, -0.65+0.72i and so on. They are
    // distinct and not symmetric about the real axis, so the estimates can move to complex roots
    // even when the coefficients are real.
    for (std::size_t k = 1; k < d; ++k) g[k] = cmul(g[k - 1], Cx(0.4, 0.9));
    double s = 1.0;
    for (const Cx& ak : a) {
        double m = magnitude(ak);
        if (!std::isnan(m) && m > s) s = m;
    }
    double tol = 1e-15 * s;
    std::vector<double> e(d, 1.0);
    // A small or negative maxsteps still gives 200 sweeps; a value above 50 raises the number.
    std::int64_t sweeps = 4 * std::max<std::int64_t>(50, maxsteps);
    auto horner = [&](Cx p) {
        Cx x = 0.0;
        for (std::size_t k = 0; k <= d; ++k) x = cmul(x, p) + a[k];
        return x;
    };
    for (std::int64_t step = 0; step < sweeps; ++step) {
        double m = 0.0;
        for (double ek : e) {
            // NaN corrections are passed over. If all of them are NaN, m stays 0 and the loop
            // ends, and the finiteness check after the polishing then refuses the result.
            if (!std::isnan(ek) && ek > m) m = ek;
        }
        if (m < tol) break;
        // Roots are updated in place, so later ones in a sweep already use the new values of
        // earlier ones. For x^2 - 3x + 2, g[0] = 1 has correction 0 and stays; g[1] = p then gets
        // (p-1)(p-2)/(p-1) = p-2 as its correction and lands on 2.
        for (std::size_t i = 0; i < d; ++i) {
            Cx p = g[i];
            Cx x = horner(p);
            for (std::size_t j = 0; j < d; ++j) {
                if (j != i) x = smith_div(x, p - g[j]);
            }
            g[i] = p - x;
            e[i] = magnitude(x);
        }
    }
    for (Cx& z : g) {
        for (int step = 0; step < 3; ++step) {
            Cx dp = 0.0;
            // Horner's scheme for the derivative: x^2 - 3x + 2 gives 2, then 2z - 3. A zero
            // derivative, as at an exact double root, ends the polishing and keeps the estimate.
            for (std::size_t k = 0; k < d; ++k) dp = cmul(dp, z) + a[k] * static_cast<double>(d - k);
            if (dp == Cx(0.0, 0.0)) break;
            Cx q = smith_div(horner(z), dp);
            if (!std::isfinite(q.real()) || !std::isfinite(q.imag())) break;
            z -= q;
        }
    }
    for (const Cx& z : g) {
        if (!std::isfinite(z.real()) || !std::isfinite(z.imag())) return unsupported_error("polyroots did not converge");
    }
    for (Cx& z : g) {
        double r = magnitude(z);
        if (r < 1e-14) {
            z = 0.0;
            continue;
        }
        // A part below 1e-10 times the larger of 1 and the root's size is taken as rounding noise:
        // 3+2e-11i has u = 3e-10 and becomes the real root 3. A true part that small is lost too.
        double u = 1e-10 * std::max(1.0, r);
        if (std::fabs(z.imag()) < u) {
            z.imag(0.0);
        } else if (std::fabs(z.real()) < u) {
            z.real(0.0);
        }
    }
    // Real roots come first in rising order, then complex ones by the size of their imaginary
    // part. Conjugates that tie exactly keep the order of the iteration, since the sort is stable.
    std::stable_sort(g.begin(), g.end(), [](const Cx& x, const Cx& y) {
        double ix = std::fabs(x.imag()), iy = std::fabs(y.imag());
        if (ix != iy) return ix < iy;
        if (x.real() != y.real()) return x.real() < y.real();
        return std::signbit(x.real()) && !std::signbit(y.real());
    });
    std::vector<PyValue> roots;
    for (const Cx& z : g) roots.push_back(z.imag() == 0 ? PyValue::from_float(z.real()) : PyValue::from_complex(z.real(), z.imag()));
    PyValue list = list_value_new(std::move(roots));
    if (!error) return list;
    double m = 0.0;
    // The estimate is the largest correction of the last sweep, before the polishing, and is at
    // least 2^-52.
    for (double ek : e) {
        if (!std::isnan(ek) && ek > m) m = ek;
    }
    return tuple_value_new({list, PyValue::from_float(std::max(std::ldexp(1.0, -52), m))});
}

namespace {

// The refusal of the first coefficient that is an infinity or NaN: roots of
// such a polynomial are no numbers, and the iteration would still give some.
std::optional<PyError> non_finite_coefficient(const std::vector<PyValue>& values) {
    for (std::size_t i = 0; i < values.size(); ++i) {
        const PyValue& v = values[i];
        bool finite = true;
        if (v.is(PyTag::Complex)) {
            finite = std::isfinite(v.complex_re()) && std::isfinite(v.complex_im());
        } else if (v.is(PyTag::Mpf)) {
            // An Mpf is tested at its own precision, since a finite one may be too large for a
            // double. A value that to_float rejects is not refused here; its conversion error is
            // left to the solver.
            finite = mpfr_number_p(v.as_mpf().value.number.get()) != 0;
        } else if (auto x = to_float(v); x.ok()) {
            finite = std::isfinite(x.value());
        }
        if (!finite) {
            return value_error("polyroots: coefficient " + std::to_string(i + 1) + " is " + value_repr(v) +
                               ", not a finite number");
        }
    }
    return std::nullopt;
}

}  // namespace

// From 54 bits on, with known keywords, the multiprecision solver is tried first; otherwise the
// double solver runs directly. The first branch converts the keywords before the coefficients and
// the second the other way round, which decides the error reported when both are bad.
PyResult mpmath_polyroots(const PyValue& coefficients, const KwArg* kwargs, std::size_t kwcount) {
    const PyValue* kw_steps = find_kwarg(kwargs, kwcount, "maxsteps");
    const PyValue* kw_extra = find_kwarg(kwargs, kwcount, "extraprec");
    const PyValue* kw_error = find_kwarg(kwargs, kwcount, "error");
    if (mp_precision() >= 54 && polyroots_keywords_known(kwargs, kwcount)) {
        std::int64_t maxsteps = 50;
        if (kw_steps) {
            auto m = value_to_i64(*kw_steps);
            if (!m.ok()) return std::move(m).failure();
            maxsteps = std::max<std::int64_t>(0, m.value());
        }
        std::uint64_t extraprec = 10;
        if (kw_extra) {
            auto x = to_float(*kw_extra);
            if (!x.ok()) return std::move(x).failure();
            double v = x.value();
            // The negated test also sends NaN to 0. Values from 2^64 on saturate, because casting
            // them would be undefined; 10.9 becomes 10.
            extraprec = !(v > 0) ? 0 : (v >= 18446744073709551616.0 ? UINT64_MAX : static_cast<std::uint64_t>(v));
        }
        bool error = kw_error && value_truthy(*kw_error);
        auto values = value_iter_to_vec(coefficients);
        if (!values.ok()) return std::move(values).failure();
        if (std::optional<PyError> refused = non_finite_coefficient(values.value())) return std::move(*refused);
        // An empty result means that polyroots_mp gave no answer of its own, and the double solver
        // takes over.
        if (auto r = polyroots_mp(values.value(), static_cast<std::uint64_t>(maxsteps), extraprec, error)) return std::move(*r);
        return polyroots_f64(values.value(), maxsteps, error);
    }
    auto values = value_iter_to_vec(coefficients);
    if (!values.ok()) return std::move(values).failure();
    if (std::optional<PyError> refused = non_finite_coefficient(values.value())) return std::move(*refused);
    std::int64_t maxsteps = 50;
    if (kw_steps) {
        auto m = value_to_i64(*kw_steps);
        if (!m.ok()) return std::move(m).failure();
        maxsteps = m.value();
    }
    bool error = kw_error && value_truthy(*kw_error);
    return polyroots_f64(values.value(), maxsteps, error);
}

}  // namespace qv
