/*
 * Computes the ** operator for runtime values. value_pow offers the operands to one path after
 * another, from multiprecision and symbolic through complex, fraction and integer to doubles, and
 * the first that applies decides the result. The exact paths switch to float_pow when two integers
 * meet a negative exponent or a fraction's exponent is not whole, and float_pow passes a negative
 * base with a fractional exponent on to complex_pow. Exact powers are checked for size before they
 * are computed, so an oversized request ends in an error instead of a huge allocation.
 */
#include "qv-engine/src/py/power.hpp"

#include "qv-engine/src/py/arith.hpp"
#include "qv-engine/src/py/compare.hpp"
#include "qv-engine/src/py/op_paths.hpp"

#include <cmath>
#include <limits>
#include <optional>

namespace qv {

namespace {

PyError power_type_error() { return type_error("unsupported operand for **"); }

PyError beyond_64_bits() { return unsupported_error("an integer beyond 64 bits"); }

// The finiteness test is needed because trunc leaves an infinity unchanged, which would otherwise
// count as whole.
bool is_whole(double x) { return std::isfinite(x) && x == std::trunc(x); }

// The float path: both operands to doubles (a first), then float_pow.
PyResult float_path(const PyValue& a, const PyValue& b) {
    auto x = to_float(a);
    if (!x.ok()) return std::move(x).failure();
    auto y = to_float(b);
    if (!y.ok()) return std::move(y).failure();
    return float_pow(x.value(), y.value());
}

// base ** n by squaring in 64 bits (lowest bit first, no squaring after the
// highest bit); nothing when a product overflows.
std::optional<std::int64_t> pow_i64(std::int64_t base, std::uint64_t n) {
    std::int64_t result = 1;
    for (;;) {
        if ((n & 1) && __builtin_mul_overflow(result, base, &result)) return std::nullopt;
        n >>= 1;
        // Returning before the next squaring matters for range: 2^40 to the power 1 fits, though
        // squaring the base once more would overflow. For 3 ** 5 the result goes 3, 3, 243 while
        // the base goes 3, 9, 81.
        if (n == 0) return result;
        if (__builtin_mul_overflow(base, base, &base)) return std::nullopt;
    }
}

// Bool or Int to a Bool or Int power.
PyResult small_int_pow(std::int64_t a, std::int64_t n) {
    // A negative exponent gives a double even for integers: 2 ** -1 is 0.5.
    if (n < 0) {
        if (a == 0) return zero_division_error();
        return float_pow(static_cast<double>(a), static_cast<double>(n));
    }
    // The bases -1, 0 and 1 never grow, so they are settled before the limit on the exponent: (-1)
    // ** (2^40) is 1, not an error.
    if (a == -1) return PyValue::from_int((n & 1) ? -1 : 1);
    if (a == 0) return PyValue::from_int(n == 0 ? 1 : 0);
    if (a == 1) return PyValue::from_int(1);
    if (static_cast<std::uint64_t>(n) >= (std::uint64_t{1} << 32)) return beyond_64_bits();
    if (auto r = pow_i64(a, static_cast<std::uint64_t>(n))) return PyValue::from_int(*r);
    // Reached when a 64-bit product overflowed, as in 2 ** 64; the power is then recomputed from
    // the start on GMP integers.
    return bigint_pow(bigint_from_i64(a), static_cast<std::uint64_t>(n));
}

// Two integers of which at least one is a BigInt.
PyResult big_operand_pow(const PyValue& a, const PyValue& b) {
    // Both conversions are dereferenced unchecked, so callers must have established that a and b
    // are integers.
    mpz_class x = *value_to_bigint(a);
    mpz_class n = *value_to_bigint(b);
    if (sgn(n) < 0) return float_path(a, b);
    if (sgn(x) == 0) return PyValue::from_int(0);
    if (x == 1) return PyValue::from_int(1);
    if (x == -1) return PyValue::from_int(mpz_odd_p(n.get_mpz_t()) ? -1 : 1);
    // The exponent is known to be non-negative here, so once it fits a signed 64-bit integer the
    // cast to unsigned keeps its value. The bases 1 and -1 were answered above for exponents of
    // any size.
    if (!bigint_fits_i64(n)) return beyond_64_bits();
    return bigint_pow(x, static_cast<std::uint64_t>(bigint_to_i64(n)));
}

// Two integers.
PyResult integer_pow(const PyValue& a, const PyValue& b) {
    if (a.is_small_int() && b.is_small_int()) return small_int_pow(a.as_small_int(), b.as_small_int());
    return big_operand_pow(a, b);
}

PyResult fraction_result(PyResultOf<mpq_class> q) {
    if (!q.ok()) return std::move(q).failure();
    return fraction_value_new(q.take());
}

// Either operand a Fraction: exact when the exponent is whole, else the
// float path.
PyResult fraction_operand_pow(const PyValue& a, const PyValue& b) {
    // n is the exponent once it is known to be whole. A small integer exponent means that the base
    // is the Fraction, since the caller guarantees at least one.
    std::int64_t n;
    if (b.is_small_int()) {
        n = b.as_small_int();
    } else if (b.is(PyTag::Fraction) && b.as_fraction().get_den() == 1) {
        const mpz_class& num = b.as_fraction().get_num();
        if (!bigint_fits_i64(num)) return beyond_64_bits();
        n = bigint_to_i64(num);
    } else {
        // Taken by fractional exponents and also by an exponent held as a BigInt, which the tests
        // above do not accept.
        bool real_base = a.is_integer() || a.is(PyTag::Float) || a.is(PyTag::Fraction) || a.is(PyTag::Mpf);
        if (real_base) return float_path(a, b);
        return power_type_error();
    }
    // An integer base means the exponent came as a Fraction. Its negative powers stay exact here,
    // unlike those of two integers: 2 to a Fraction equal to -3 is 1/8, not 0.125.
    if (a.is_integer()) {
        if (n >= 0) return integer_pow(a, PyValue::from_int(n));
        return fraction_result(fraction_pow(mpq_class(*value_to_bigint(a)), n));
    }
    if (a.is(PyTag::Fraction)) return fraction_result(fraction_pow(a.as_fraction(), n));
    if (a.is(PyTag::Float) || a.is(PyTag::Mpf)) return float_path(a, b);
    return power_type_error();
}

// base ** n (n > 0) by squaring with complex products.
std::complex<double> complex_pow_whole(std::complex<double> base, unsigned n) {
    std::complex<double> result(1.0, 0.0);
    for (;;) {
        if (n & 1) result = complex_product(result, base);
        n >>= 1;
        if (n == 0) return result;
        base = complex_product(base, base);
    }
}

}  // namespace

PyResult bigint_pow(const mpz_class& a, std::uint64_t n) {
    if (n == 0) return PyValue::from_int(1);
    mpz_class magnitude = abs(a);
    bool negative = sgn(a) < 0 && (n & 1);
    if (magnitude <= 1) return PyValue::from_int(sgn(magnitude) == 0 ? 0 : (negative ? -1 : 1));
    // A magnitude of b bits is at least 2^(b-1), so its nth power needs more than (b-1)n bits. For
    // 1000 ** 5 that bound is 9 x 5 = 45, and the true size is 50 bits. The test therefore refuses
    // only results certain to pass the limit, and the 128-bit product cannot overflow.
    auto bits = static_cast<__int128>(mpz_sizeinbase(magnitude.get_mpz_t(), 2));
    if ((bits - 1) * static_cast<__int128>(n) > static_cast<__int128>(kMaxIntBits)) return beyond_64_bits();
    mpz_class r;
    mpz_pow_ui(r.get_mpz_t(), magnitude.get_mpz_t(), static_cast<unsigned long>(n));
    if (negative) r = -r;
    return int_value_from_bigint(std::move(r));
}

PyResultOf<mpq_class> fraction_pow(const mpq_class& q, std::int64_t n) {
    // Checking the range first also makes the negation of n below free of overflow.
    if (n < -kMaxExactPower || n > kMaxExactPower) return unsupported_error("an exact power beyond 100000");
    mpq_class base = q;
    if (n < 0) {
        if (sgn(q) == 0) return zero_division_error();
        // The division keeps the sign in the numerator: (-2/3) ** -3 becomes (-3/2) ** 3, which is
        // -27/8.
        base = 1 / q;
        n = -n;
    }
    // The bound on the exponent alone leaves a large numerator or denominator
    // free to grow past any memory (a 2^4000000 to the 100000th); hold each
    // part to the size rule of exact integers.
    auto e = static_cast<__int128>(n);
    auto num_bits = static_cast<__int128>(mpz_sizeinbase(base.get_num_mpz_t(), 2));
    auto den_bits = static_cast<__int128>(mpz_sizeinbase(base.get_den_mpz_t(), 2));
    auto limit = static_cast<__int128>(kMaxIntBits);
    if ((num_bits - 1) * e > limit || (den_bits - 1) * e > limit) return beyond_64_bits();
    mpz_class num, den;
    mpz_pow_ui(num.get_mpz_t(), base.get_num_mpz_t(), static_cast<unsigned long>(n));
    mpz_pow_ui(den.get_mpz_t(), base.get_den_mpz_t(), static_cast<unsigned long>(n));
    mpq_class r;
    // The parts are swapped in without canonicalizing, which is valid because the denominator is a
    // power of a positive number.
    mpz_swap(mpq_numref(r.get_mpq_t()), num.get_mpz_t());
    mpz_swap(mpq_denref(r.get_mpq_t()), den.get_mpz_t());  // powers of coprime parts stay reduced
    return r;
}

PyResult float_pow(double x, double y) {
    // The order of these tests sets the special cases: anything to the power 0 is 1, even NaN, and
    // 1 to the power NaN is 1, while other NaN operands give NaN.
    if (y == 0.0) return PyValue::from_float(1.0);
    if (std::isnan(x)) return PyValue::from_float(x);
    if (std::isnan(y)) return PyValue::from_float(x == 1.0 ? 1.0 : std::numeric_limits<double>::quiet_NaN());
    if (x == 0.0 && y < 0.0 && std::isfinite(y)) return zero_division_error();
    // A negative base with a fractional exponent has no real result, so it becomes complex: -8.0
    // ** (1/3), with the minus belonging to the base, is about 1 + 1.732i.
    if (x < 0.0 && std::isfinite(y) && !is_whole(y)) {
        auto z = complex_pow({x, 0.0}, {y, 0.0});
        if (!z.ok()) return std::move(z).failure();
        return PyValue::from_complex(z.value().real(), z.value().imag());
    }
    double r = std::pow(x, y);
    // Only finite operands can overflow; an infinity that comes from an infinite operand is a
    // proper result.
    if (std::isinf(r) && std::isfinite(x) && std::isfinite(y)) return overflow_error();
    return PyValue::from_float(r);
}

PyResultOf<std::complex<double>> complex_pow(std::complex<double> a, std::complex<double> b) {
    double ar = a.real(), ai = a.imag(), br = b.real(), bi = b.imag();
    std::complex<double> r;
    // Small whole exponents use repeated products instead of the polar form; the bound of 100 also
    // keeps the cast to int in range.
    if (bi == 0.0 && is_whole(br) && std::fabs(br) <= 100.0) {
        int n = static_cast<int>(br);
        if (n > 0) {
            r = complex_pow_whole(a, static_cast<unsigned>(n));
        } else if (n == 0) {
            r = {1.0, 0.0};
        } else {
            auto q = complex_quotient({1.0, 0.0}, complex_pow_whole(a, static_cast<unsigned>(-n)));
            if (!q.ok()) return q;
            r = q.value();
        }
    } else if (ar == 0.0 && ai == 0.0) {
        // Zero is handled apart because the polar form below would take the logarithm of a zero
        // length.
        if (br < 0.0 || bi != 0.0) return zero_division_error();
        r = {0.0, 0.0};
    } else {
        // Polar form: the length is vabs^br x exp(-at x bi) and the angle at x br + bi x
        // log(vabs). For i ** i, vabs is 1 and at is pi/2, giving length exp(-pi/2), about 0.2079,
        // and angle 0.
        double vabs = std::hypot(ar, ai);
        double len = std::pow(vabs, br);
        double at = std::atan2(ai, ar);
        double phase = at * br;
        if (bi != 0.0) {
            len /= std::exp(at * bi);
            phase += bi * std::log(vabs);
        }
        r = {len * std::cos(phase), len * std::sin(phase)};
    }
    bool inputs_finite = std::isfinite(ar) && std::isfinite(ai) && std::isfinite(br) && std::isfinite(bi);
    // A NaN part counts as overflow too when the inputs were finite; with a non-finite input the
    // result is returned as computed.
    if (inputs_finite && !(std::isfinite(r.real()) && std::isfinite(r.imag()))) return overflow_error();
    return r;
}

PyResult value_pow(const PyValue& a, const PyValue& b) {
    {
        PyResult r = mpf_binary_op(a, b, "**");
        if (!r.is_not_applicable()) return r;
    }
    {
        PyResult r = sym_binary_op(a, b, "**");
        if (!r.is_not_applicable()) return r;
    }
    if (a.is(PyTag::Complex) || b.is(PyTag::Complex)) {
        auto x = value_to_complex(a);
        auto y = value_to_complex(b);
        // A pair that does not convert is not refused here but continues to the tests below.
        if (x && y) {
            auto z = complex_pow(*x, *y);
            if (!z.ok()) return std::move(z).failure();
            return PyValue::from_complex(z.value().real(), z.value().imag());
        }
    }
    // This must precede the integer test's neighbours for doubles, so that a Fraction with a whole
    // exponent stays exact.
    if (a.is(PyTag::Fraction) || b.is(PyTag::Fraction)) return fraction_operand_pow(a, b);
    if (a.is_integer() && b.is_integer()) return integer_pow(a, b);
    if (is_plain_number(a) && is_plain_number(b)) return float_path(a, b);
    return power_type_error();
}

}  // namespace qv
