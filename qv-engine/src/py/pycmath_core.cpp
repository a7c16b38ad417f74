/*
 * Computes complex elementary functions on finite arguments with real library calls, switching
 * formulas where a direct one would overflow, underflow or lose digits. Each public function tests
 * for finite parts itself or hands over to one that does. The circular functions and asin and atan
 * multiply the argument by i, call the hyperbolic partner and, except for cos, rotate the result
 * back. Failures travel inside the outcome, so z has a meaning only when failure is none.
 */
#include "qv-engine/src/py/pycmath_core.hpp"

#include <cmath>

namespace qv {

namespace {

constexpr double e = 2.718281828459045;
constexpr double ln2 = 0.6931471805599453;
constexpr double two_ln2 = 1.3862943611198906;
constexpr double ln2_times_53 = 36.7368005696771;
constexpr double ln10 = 2.302585092994046;
constexpr double half_pi = 1.5707963267948966;
constexpr double scale_up = 9007199254740992.0;      // 2^53
constexpr double scale_down = 7.450580596923828e-9;  // 2^-27

bool finite(Complex64 z) { return std::isfinite(z.re) && std::isfinite(z.im); }

CmathOutcome ok(double re, double im) { return {{re, im}, CmathFailure::none, {}}; }
CmathOutcome refused(std::string_view name) { return {{}, CmathFailure::nonfinite, name}; }
CmathOutcome domain() { return {{}, CmathFailure::domain, {}}; }

// Testing for infinity is enough even when the other part is NaN: exp of (1000, 0) computes inf ·
// 1 for the real part and 0 · inf = NaN for the imaginary part, and is still reported as range.
CmathOutcome overflow_checked(double re, double im) {
    if (std::isinf(re) || std::isinf(im)) return {{}, CmathFailure::range, {}};
    return ok(re, im);
}

// (a, b) -> (b, -a): the rotation by which sin, tan, asin, atan come from
// their hyperbolic partners.
CmathOutcome rotate_back(CmathOutcome r) {
    if (r.failure == CmathFailure::none) r.z = {r.z.im, -r.z.re};
    return r;
}

// i z = (-y, x)
Complex64 times_i(Complex64 z) { return {-z.im, z.re}; }

// Square root of a finite z.
Complex64 sqrt_finite(Complex64 z) {
    // Without this exit s would be 0 and d would be 0/0. The sign of a zero imaginary part is
    // kept.
    if (z.re == 0.0 && z.im == 0.0) return {0.0, z.im};
    double u = std::fabs(z.re);
    double v = std::fabs(z.im);
    double s;
    if (u < cm_tiny && v < cm_tiny) {
        // Scale both parts up by 2^53 so that the subnormal bits survive.
        double us = u * scale_up;
        // Gives s = sqrt((u + |z|) / 2): the root of the factor 2^53 is 2^26.5, and 2^-27 removes
        // it together with the root of the 2.
        s = std::sqrt(us + std::hypot(us, v * scale_up)) * scale_down;
    } else {
        // Dividing by 8 keeps the sum and the hypot from overflowing. For 3+4i, u is 0.375 and the
        // hypot 0.625, so s = 2 · sqrt(1) = 2 and d = 4 / 4 = 1, giving 2+1i.
        u /= 8.0;
        s = 2.0 * std::sqrt(u + std::hypot(u, v / 8.0));
    }
    double d = v / (2.0 * s);
    if (z.re >= 0.0) return {s, std::copysign(d, z.im)};
    // For a negative real part the two sizes swap places, so the real part of the root stays
    // non-negative: -3+4i gives 1+2i.
    return {d, std::copysign(s, z.im)};
}

}  // namespace

CmathOutcome cmath_exp(Complex64 z) {
    if (!finite(z)) return refused("exp");
    if (z.re > cm_log_large) {
        // exp(z.re) may overflow although its product with a small cosine or sine fits. One factor
        // e is held back and multiplied in last: for a real part of 710, exp(709) is still finite.
        double l = std::exp(z.re - 1.0);
        return overflow_checked(std::cos(z.im) * l * e, std::sin(z.im) * l * e);
    }
    double l = std::exp(z.re);
    return overflow_checked(std::cos(z.im) * l, std::sin(z.im) * l);
}

CmathOutcome cmath_log(Complex64 z) {
    if (!finite(z)) return refused("log");
    double u = std::fabs(z.re);
    double v = std::fabs(z.im);
    double re;
    if (u > cm_large || v > cm_large) {
        // Halving both parts keeps hypot finite, and adding ln2 undoes it in the logarithm.
        re = std::log(std::hypot(u / 2.0, v / 2.0)) + ln2;
    } else if (u < cm_tiny && v < cm_tiny) {
        // Zero has both parts below cm_tiny, so this branch is the only place that has to catch
        // it.
        if (z.re == 0.0 && z.im == 0.0) return domain();
        re = std::log(std::hypot(u * scale_up, v * scale_up)) - ln2_times_53;
    } else {
        double h = std::hypot(u, v);
        if (0.71 <= h && h <= 1.73) {
            // Near the unit circle log(h) loses its digits; log1p keeps them.
            double am = u > v ? u : v;
            double an = u > v ? v : u;
            // The argument of log1p equals |z|² - 1, and half the result is log|z|. For 0.6+0.8i
            // it is -0.2 · 1.8 + 0.36 = 0 up to rounding, so the logarithm is about 0.
            re = std::log1p((am - 1.0) * (am + 1.0) + an * an) / 2.0;
        } else {
            re = std::log(h);
        }
    }
    return ok(re, std::atan2(z.im, z.re));
}

CmathOutcome cmath_log10(Complex64 z) {
    CmathOutcome r = cmath_log(z);
    if (r.failure == CmathFailure::none) r.z = {r.z.re / ln10, r.z.im / ln10};
    return r;
}

CmathOutcome cmath_sqrt(Complex64 z) {
    if (!finite(z)) return refused("sqrt");
    Complex64 s = sqrt_finite(z);
    return ok(s.re, s.im);
}

CmathOutcome cmath_acos(Complex64 z) {
    if (!finite(z)) return refused("acos");
    if (std::fabs(z.re) > cm_large || std::fabs(z.im) > cm_large) {
        // For huge z the size is log(2|z|): the hypot gives |z|/2, and two_ln2 restores a factor
        // of 4. The imaginary part takes the sign opposite to that of z.im.
        double im = std::log(std::hypot(z.re / 2.0, z.im / 2.0)) + two_ln2;
        return ok(std::atan2(std::fabs(z.im), z.re), std::copysign(im, -z.im));
    }
    // s1 and s2 are the roots of 1 - z and 1 + z. Negating z.im, rather than subtracting it from
    // 0, keeps the sign of a zero, which picks the side of the branch cut: acos of (2, 0.0) has a
    // negative imaginary part.
    Complex64 s1 = sqrt_finite({1.0 - z.re, -z.im});
    Complex64 s2 = sqrt_finite({1.0 + z.re, z.im});
    return ok(2.0 * std::atan2(s1.re, s2.re), std::asinh(s2.re * s1.im - s2.im * s1.re));
}

CmathOutcome cmath_acosh(Complex64 z) {
    if (!finite(z)) return refused("acosh");
    if (std::fabs(z.re) > cm_large || std::fabs(z.im) > cm_large) {
        return ok(std::log(std::hypot(z.re / 2.0, z.im / 2.0)) + two_ln2, std::atan2(z.im, z.re));
    }
    // The roots of z - 1 and z + 1 are taken apart because forming z² - 1 would overflow long
    // before z reaches cm_large.
    Complex64 s1 = sqrt_finite({z.re - 1.0, z.im});
    Complex64 s2 = sqrt_finite({z.re + 1.0, z.im});
    return ok(std::asinh(s1.re * s2.re + s1.im * s2.im), 2.0 * std::atan2(s1.im, s2.re));
}

CmathOutcome cmath_asinh(Complex64 z) {
    if (!finite(z)) return refused("asinh");
    if (std::fabs(z.re) > cm_large || std::fabs(z.im) > cm_large) {
        double re = std::log(std::hypot(z.re / 2.0, z.im / 2.0)) + two_ln2;
        return ok(std::copysign(re, z.re), std::atan2(z.im, std::fabs(z.re)));
    }
    // s1 and s2 are the roots of 1 - iz and 1 + iz, written out by parts.
    Complex64 s1 = sqrt_finite({1.0 + z.im, -z.re});
    Complex64 s2 = sqrt_finite({1.0 - z.im, z.re});
    return ok(std::asinh(s1.re * s2.im - s2.re * s1.im),
              std::atan2(z.im, s1.re * s2.re - s1.im * s2.im));
}

CmathOutcome cmath_atanh(Complex64 z) {
    if (!finite(z)) return refused("atanh");
    if (z.re < 0.0) {
        // Odd function: reduce to the right half-plane.
        CmathOutcome r = cmath_atanh({-z.re, -z.im});
        if (r.failure == CmathFailure::none) r.z = {-r.z.re, -r.z.im};
        return r;
    }
    double x = z.re;
    double y = z.im;
    double v = std::fabs(y);
    if (x > cm_sqrt_large || v > cm_sqrt_large) {
        double h = std::hypot(x / 2.0, y / 2.0);
        // The real part tends to x / |z|². With h = |z| / 2 this is x / 4 / h / h, divided in
        // steps because h · h could overflow.
        return ok(x / 4.0 / h / h, std::copysign(half_pi, y));
    }
    // Next to the pole at 1, v · v in the general formula can underflow and the quotient overflow,
    // so v enters through its square root instead. The pole at -1 arrives here through the
    // reflection above.
    if (x == 1.0 && v < cm_sqrt_tiny) {
        if (y == 0.0) return domain();
        return ok(-std::log(std::sqrt(v) / std::sqrt(std::hypot(v, 2.0))),
                  std::copysign(std::atan2(2.0, -v) / 2.0, y));
    }
    // For x = 0.5 and y = 0 the quotient is 2 / 0.25 = 8, and log1p(8) / 4 is about 0.5493, which
    // is atanh(0.5).
    return ok(std::log1p(4.0 * x / ((1.0 - x) * (1.0 - x) + v * v)) / 4.0,
              -std::atan2(-2.0 * y, (1.0 - x) * (1.0 + x) - v * v) / 2.0);
}

CmathOutcome cmath_asin(Complex64 z) { return rotate_back(cmath_asinh(times_i(z))); }
CmathOutcome cmath_atan(Complex64 z) { return rotate_back(cmath_atanh(times_i(z))); }

CmathOutcome cmath_cosh(Complex64 z) {
    if (!finite(z)) return refused("cosh");
    if (std::fabs(z.re) > cm_log_large) {
        // Moves the real part one step towards zero and multiplies by e at the end, after the
        // cosine or sine has had its chance to shrink the product. At this size the smaller
        // exponential is far below rounding.
        double x1 = z.re - std::copysign(1.0, z.re);
        return overflow_checked(std::cosh(x1) * std::cos(z.im) * e, std::sinh(x1) * std::sin(z.im) * e);
    }
    return overflow_checked(std::cosh(z.re) * std::cos(z.im), std::sinh(z.re) * std::sin(z.im));
}

CmathOutcome cmath_sinh(Complex64 z) {
    if (!finite(z)) return refused("sinh");
    if (std::fabs(z.re) > cm_log_large) {
        double x1 = z.re - std::copysign(1.0, z.re);
        return overflow_checked(std::sinh(x1) * std::cos(z.im) * e, std::cosh(x1) * std::sin(z.im) * e);
    }
    return overflow_checked(std::sinh(z.re) * std::cos(z.im), std::cosh(z.re) * std::sin(z.im));
}

CmathOutcome cmath_tanh(Complex64 z) {
    if (!finite(z)) return refused("tanh");
    double x = z.re;
    double y = z.im;
    if (std::fabs(x) > cm_log_large) {
        // The exponential underflows to 0 for such x, so the imaginary part is a zero that still
        // carries the sign of sin(y) · cos(y).
        return ok(std::copysign(1.0, x), 4.0 * std::sin(y) * std::cos(y) * std::exp(-2.0 * std::fabs(x)));
    }
    double tx = std::tanh(x);
    // No double is an exact odd multiple of pi/2, so ty stays finite.
    double ty = std::tan(y);
    double cx = 1.0 / std::cosh(x);
    double txty = tx * ty;
    double d = 1.0 + txty * txty;
    // cx is multiplied in twice, not squared first, so that a tiny square does not underflow
    // before a large ty / d can offset it.
    return ok(tx * (1.0 + ty * ty) / d, ((ty / d) * cx) * cx);
}

// cos(z) equals cosh(iz) as it stands, so this one needs no rotation back.
CmathOutcome cmath_cos(Complex64 z) { return cmath_cosh(times_i(z)); }
CmathOutcome cmath_sin(Complex64 z) { return rotate_back(cmath_sinh(times_i(z))); }
CmathOutcome cmath_tan(Complex64 z) { return rotate_back(cmath_tanh(times_i(z))); }

}  // namespace qv
