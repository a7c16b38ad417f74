// float, int, abs, round, len, sum, += and the overflow-safe norm.
#include "qv-engine/src/py/builtins.hpp"

#include "qv-engine/src/text/decimal_text.hpp"

#include "qv-engine/src/py/compare.hpp"
#include "qv-engine/src/py/pymath_core.hpp"
#include "qv-engine/src/py/services.hpp"
#include "qv-engine/src/py/arith.hpp"
#include "qv-engine/src/py/text.hpp"
#include "qv-engine/src/text/unicode.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <span>
#include <string>

namespace qv {

namespace {

bool is_ascii_digit(char c) { return c >= '0' && c <= '9'; }

// ---------------------------------------------------------------------------
// Float text
// ---------------------------------------------------------------------------

// The dialect's float() text rules: white space trimmed, one sign, then the
// engine's decimal reader (inf, infinity or nan in any case, or a decimal
// literal), with "_" allowed only between digits. Nothing when the text is
// not one.
std::optional<double> read_float_text(std::string_view text) {
    std::string_view s = uni_trim_white_space(text);
    // The sign is kept apart from the digits and multiplied in at the end, so "-0" comes out as
    // -0.0.
    double sign = 1.0;
    if (!s.empty() && (s[0] == '+' || s[0] == '-')) {
        if (s[0] == '-') sign = -1.0;
        s.remove_prefix(1);
    }
    std::string plain;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '_') {
            // The first two tests guard the reads of s[i - 1] and s[i + 1]. "1_000" passes as
            // "1000", while "1__0" and "1_.5" fail because one neighbour of an underscore is not a
            // digit.
            if (i == 0 || i + 1 == s.size() || !is_ascii_digit(s[i - 1]) || !is_ascii_digit(s[i + 1]))
                return std::nullopt;
            continue;
        }
        plain += s[i];
    }
    // The sign was taken above: a second one is not a number.
    if (!plain.empty() && (plain[0] == '+' || plain[0] == '-')) return std::nullopt;
    std::optional<double> x = read_decimal(plain);
    if (!x) return std::nullopt;
    return sign * *x;
}

// ---------------------------------------------------------------------------
// Integers
// ---------------------------------------------------------------------------

// A finite double truncated toward zero, exactly.
PyValue int_of_finite_double(double x) {
    // x must be finite, since mpz_set_d below has no integer to give for a NaN or an infinity.
    // Callers sort those out first.
    double t = std::trunc(x);
    // The upper bound is strict because 2^63 is a double but does not fit in an int64, while -2^63
    // does fit. Casting a double outside this range is undefined, so 9223372036854775808.0 goes
    // through GMP instead.
    if (t >= -9223372036854775808.0 && t < 9223372036854775808.0)
        return PyValue::from_int(static_cast<std::int64_t>(t));
    mpz_class n;
    mpz_set_d(n.get_mpz_t(), t);  // exact: t is an integer
    return int_value_from_bigint(std::move(n));
}

// NaN and infinity are turned into errors here, which gives int_of_finite_double the finite
// argument it needs.
PyResult int_of_float(double x) {
    if (std::isnan(x)) return value_error("cannot convert float NaN to integer");
    if (std::isinf(x)) return overflow_error();
    return int_of_finite_double(x);
}

// Reads an optional sign and decimal digits with single underscores between them. The whole text
// is checked before GMP sees it, and the sign is applied last.
PyResult int_of_text(const PyValue& value) {
    std::string_view s = uni_trim_white_space(value.as_str());
    bool negative = false;
    if (!s.empty() && (s[0] == '+' || s[0] == '-')) {
        negative = s[0] == '-';
        s.remove_prefix(1);
    }
    // Together with the digit test in the loop, these conditions allow an underscore only between
    // two digits. The empty test comes first because front() and back() need a character; it also
    // refuses a lone "+" or "-".
    bool valid = !s.empty() && s.front() != '_' && s.back() != '_' &&
                 s.find("__") == std::string_view::npos;
    std::string digits;
    for (char c : s) {
        if (c == '_') continue;
        if (!is_ascii_digit(c)) valid = false;
        digits += c;
    }
    // This return must come before the mpz_class constructor, which throws on text that is not a
    // number. A malformed text that is also too long is therefore reported as invalid, not as over
    // the limit.
    if (!valid) return value_error("invalid literal for int() with base 10: " + value_repr(value));
    // Underscores and the sign were dropped from the count, but leading zeros still count towards
    // the limit.
    if (digits.size() > kMaxIntStrDigits)
        return value_error("Exceeds the limit (4300 digits) for integer string conversion: value has " +
                           std::to_string(digits.size()) +
                           " digits; use sys.set_int_max_str_digits() to increase the limit");
    mpz_class n(digits, 10);
    if (negative) n = -n;
    return int_value_from_bigint(std::move(n));
}

// Exact quotient of a Fraction truncated toward zero.
PyValue trunc_fraction(const mpq_class& q) {
    mpz_class t;
    // The tdiv form rounds toward zero, so -7/2 gives -3 where a floor division would give -4.
    mpz_tdiv_q(t.get_mpz_t(), q.get_num_mpz_t(), q.get_den_mpz_t());
    return int_value_from_bigint(std::move(t));
}

// Nearest integer of a Fraction, ties to the even one.
PyValue round_fraction(const mpq_class& q) {
    mpz_class floor;
    // Rounding down, also for negatives, keeps the rest in [0, 1), so the half test below needs no
    // case for the sign. For -5/2 the floor is -3 and the rest 1/2.
    mpz_fdiv_q(floor.get_mpz_t(), q.get_num_mpz_t(), q.get_den_mpz_t());
    // r = q - floor = (num - floor*den) / den; compare 2*(num - floor*den) with den.
    mpz_class twice_rest = 2 * (q.get_num() - floor * q.get_den());
    int c = cmp(twice_rest, q.get_den());
    // On a tie only an odd floor moves up: 5/2 stays at 2, 7/2 goes from 3 to 4, and -5/2 goes
    // from -3 to -2.
    if (c > 0 || (c == 0 && mpz_odd_p(floor.get_mpz_t()))) floor += 1;
    return int_value_from_bigint(std::move(floor));
}

}  // namespace

// Text is read here because to_float refuses a Str. The other kinds take to_float's result or pass
// on its error, such as the overflow of a BigInt beyond the double range.
PyResult builtin_float(const PyValue& value) {
    if (value.is(PyTag::Str)) {
        auto x = read_float_text(value.as_str());
        if (!x) return value_error("could not convert string to float: " + value_repr(value));
        return PyValue::from_float(*x);
    }
    auto x = to_float(value);
    if (!x.ok()) return std::move(x).failure();
    return PyValue::from_float(x.value());
}

// Integers come back as they are and a Fraction is truncated exactly. A double is used just for
// the kinds that have no exact rational at hand.
PyResult builtin_int(const PyValue& value) {
    switch (value.tag()) {
    case PyTag::Bool: return PyValue::from_int(value.as_small_int());
    case PyTag::Int:
    case PyTag::BigInt: return value;
    case PyTag::Float: return int_of_float(value.as_float());
    case PyTag::Fraction: return trunc_fraction(value.as_fraction());
    // A numeric symbol is truncated from its exact rational, so no digits are lost on the way. Any
    // other expression falls through and is evaluated as a double, which fails if it has no
    // numeric value.
    case PyTag::Sym:
        if (const SymExpr& e = *value.as_sym().expr; sym_is_number(e)) return trunc_fraction(sym_number_value(e));
        [[fallthrough]];
    case PyTag::Mpf: {
        auto x = to_float(value);
        if (!x.ok()) return std::move(x).failure();
        return int_of_float(x.value());
    }
    case PyTag::Str: return int_of_text(value);
    default: return type_error("unsupported operand for int");
    }
}

// Keeps the kind of the operand, except that a Bool becomes an Int and a Complex gives a Float.
PyResult builtin_abs(const PyValue& value) {
    switch (value.tag()) {
    case PyTag::Bool: return PyValue::from_int(value.as_small_int());
    case PyTag::Int: {
        std::int64_t i = value.as_int();
        // The smallest int64 has no positive counterpart: 2^63 is one past the largest value, so
        // -i would overflow. The negation is done in GMP instead.
        if (i == std::numeric_limits<std::int64_t>::min()) return int_value_from_bigint(-bigint_from_i64(i));
        return PyValue::from_int(i < 0 ? -i : i);
    }
    case PyTag::BigInt: return int_value_from_bigint(mpz_class(abs(value.as_bigint())));
    case PyTag::Float: return PyValue::from_float(std::fabs(value.as_float()));
    case PyTag::Complex: {
        double re = std::fabs(value.complex_re());
        double im = std::fabs(value.complex_im());
        // Infinity is tested before NaN, so a number with one infinite and one NaN part has an
        // infinite magnitude.
        if (std::isinf(re) || std::isinf(im)) return PyValue::from_float(std::numeric_limits<double>::infinity());
        if (std::isnan(re) || std::isnan(im)) return PyValue::from_float(std::numeric_limits<double>::quiet_NaN());
        double parts[2] = {re, im};
        // Both parts are finite and not NaN by now, so the flag is false and the larger part is
        // the maximum the norm asks for.
        double r = vector_norm(parts, 2, std::fmax(re, im), false);
        // Finite parts can still have a norm beyond the double range. Parts of 1.5e308 each would
        // give about 2.1e308, which is reported as overflow instead of returned as infinity.
        if (std::isinf(r)) return overflow_error();
        return PyValue::from_float(r);
    }
    case PyTag::Fraction: return fraction_value_new(mpq_class(abs(value.as_fraction())));
    case PyTag::Mpf: {
        const BigFloat& x = value.as_mpf().value.number;
        // The copy has the precision of x, so taking the absolute value is exact and the rounding
        // mode has no effect.
        BigFloat magnitude(x.precision());
        mpfr_abs(magnitude.get(), x.get(), MPFR_RNDN);
        return mpf_value_from_bigfloat(magnitude);
    }
    default: return type_error("unsupported operand for abs");
    }
}

// Integers and Fractions are rounded without passing through a double. Other kinds, Bool among
// them, go through to_float, so True gives 1 and a Str gives its type error.
PyResult builtin_round(const PyValue& value) {
    switch (value.tag()) {
    case PyTag::Int:
    case PyTag::BigInt: return value;
    case PyTag::Fraction: return round_fraction(value.as_fraction());
    default: {
        auto x = to_float(value);
        if (!x.ok()) return std::move(x).failure();
        double f = x.value();
        // Both tests must come before int_of_finite_double, which needs a finite argument.
        if (std::isnan(f)) return value_error("cannot convert float NaN to integer");
        if (std::isinf(f)) return overflow_error();
        // Ties to even in the default rounding mode.
        return int_of_finite_double(std::nearbyint(f));
    }
    }
}

PyResult builtin_len(const PyValue& value) {
    std::size_t n = 0;
    switch (value.tag()) {
    case PyTag::Str: n = utf8_length(value.as_str()); break;
    case PyTag::List: {
        // The borrow lasts to the end of this block, so it covers the size read and is released
        // before the result is made. A Tuple is read without one.
        ReadBorrow read(value.as_list().borrow);
        n = value.as_list().items.size();
        break;
    }
    case PyTag::Tuple: n = value.as_tuple().items.size(); break;
    case PyTag::Set: {
        ReadBorrow read(value.as_set().borrow);
        n = value.as_set().members.size();
        break;
    }
    case PyTag::Dict: {
        ReadBorrow read(value.as_dict().borrow);
        n = value.as_dict().entries.size();
        break;
    }
    default: return type_error("object has no len()");
    }
    return PyValue::from_int(static_cast<std::int64_t>(n));
}

// Adds from left to right in up to three stages that share `i` and `total`: exact integers, then
// compensated doubles if everything left is a plain number, otherwise value_add for the rest. The
// items are copied out first, so no borrow on the source is held while adding.
PyResult builtin_sum(const PyValue& iterable, PyValue start) {
    auto items_result = value_iter_to_vec(iterable);
    if (!items_result.ok()) return std::move(items_result).failure();
    const std::vector<PyValue>& items = items_result.value();
    // A missing start counts as the integer 0, which is also the sum of an empty iterable.
    PyValue total = start.is_no_value() ? PyValue::from_int(0) : std::move(start);
    std::size_t i = 0;

    // Integers exactly, while both sides are integers.
    while (i < items.size() && (total.is(PyTag::Int) || total.is(PyTag::BigInt)) && items[i].is_integer()) {
        auto sum = value_add(total, items[i]);
        if (!sum.ok()) return std::move(sum).failure();
        // The total may grow from Int to BigInt here; the loop condition accepts both, so the
        // exact stage goes on.
        total = std::move(sum).take();
        ++i;
    }
    if (i == items.size()) return total;

    // A run of plain numbers: compensated doubles, uncounted.
    bool all_plain = is_plain_number(total);
    for (std::size_t k = i; all_plain && k < items.size(); ++k) all_plain = is_plain_number(items[k]);
    if (all_plain) {
        auto first = to_float(total);
        if (!first.ok()) return std::move(first).failure();
        double s = first.value();
        // `c` gathers the low bits that each addition to `s` loses. The branch subtracts starting
        // from the larger operand, which is what makes the lost part recoverable. For 1.0, 1e100,
        // 1.0, -1e100 the running `s` ends at 0 while `c` has collected 2, so the sum is 2.0 and
        // not 0.0.
        double c = 0.0;
        for (; i < items.size(); ++i) {
            auto t_result = to_float(items[i]);
            if (!t_result.ok()) return std::move(t_result).failure();
            double t = t_result.value();
            double v = s + t;
            if (std::fabs(t) <= std::fabs(s))
                c += (s - v) + t;
            else
                c += (t - v) + s;
            s = v;
        }
        // Once an infinity has been added, `c` can become NaN through inf - inf, so it is left out
        // and `s` stands alone. A zero `c` is skipped too, since adding it would turn -0.0 into
        // 0.0.
        return PyValue::from_float(std::isfinite(c) && c != 0.0 ? s + c : s);
    }

    for (; i < items.size(); ++i) {
        auto sum = value_add(total, items[i]);
        if (!sum.ok()) return std::move(sum).failure();
        total = std::move(sum).take();
    }
    return total;
}

// A List on the left is extended in place and the same value is returned, so other holders of that
// list see the new items. Every other pairing gives the result of value_add.
PyResult value_iadd(const PyValue& a, const PyValue& b) {
    if (a.is(PyTag::List) && (b.is(PyTag::List) || b.is(PyTag::Tuple))) {
        // Copied out first, so a list extended by itself doubles.
        std::vector<PyValue> extra;
        if (b.is(PyTag::List)) {
            // This read borrow ends before the write borrow below begins. When a and b are the
            // same list, the two would otherwise overlap on it.
            ReadBorrow read(b.as_list().borrow);
            extra = b.as_list().items;
        } else {
            extra = b.as_tuple().items;
        }
        PyList& list = a.as_list();
        WriteBorrow write(list.borrow);
        list.items.insert(list.items.end(), std::make_move_iterator(extra.begin()),
                          std::make_move_iterator(extra.end()));
        return a;
    }
    return value_add(a, b);
}

// `max` has to be the largest absolute value among the n values; builtin_abs, for example, passes
// the larger of its two parts. The span only points at `values`, so the array must outlive the
// call.
double vector_norm(const double* values, std::size_t n, double max, bool found_nan) {
    return euclidean_norm(std::span<const double>(values, n), max, found_nan);
}

}  // namespace qv
