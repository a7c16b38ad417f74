/*
 * Carries out Python's arithmetic operators on PyValue operands, choosing a path by their tags.
 * The entry points for +, -, * and / take a work step first and then go to ring_op or truediv_op,
 * while // and % go straight to floor_divmod. These three try the exact paths for big integers and
 * fractions before the fallback to doubles, and a pair that no path takes ends in a type error.
 * Branch order therefore decides the type of the result. GovernedWork puts a limit on the shared
 * step counter for the length of one run.
 */
#include "qv-engine/src/py/arith.hpp"

#include "qv-engine/src/py/bitset.hpp"
#include "qv-engine/src/py/compare.hpp"
#include "qv-engine/src/py/services.hpp"

#include <cmath>
#include <new>
#include <string>

namespace qv {

// ---------------------------------------------------------------------------
// Work limit
// ---------------------------------------------------------------------------

GovernedWork::GovernedWork(std::uint64_t allowance) {
    WorkLimitState& w = work_limit_state();
    start_steps_ = w.work_steps;
    std::uint64_t max = std::numeric_limits<std::uint64_t>::max();
    // The limit is an absolute step count, held at the maximum where the sum would wrap: with 100
    // steps done, an allowance of 50 gives 150, and an allowance equal to the maximum leaves the
    // limit at the maximum.
    w.work_limit = allowance > max - w.work_steps ? max : w.work_steps + allowance;
    w.work_limit_hit = false;
}

GovernedWork::~GovernedWork() {
    if (!finished_) (void)finish();
}

WorkRunUsage GovernedWork::finish() {
    WorkLimitState& w = work_limit_state();
    w.work_limit = std::numeric_limits<std::uint64_t>::max();
    // Both figures are taken before the hit flag is cleared for the next run; the step counter
    // itself is not reset here, hence the subtraction.
    WorkRunUsage usage{w.work_steps - start_steps_, w.work_limit_hit};
    w.work_limit_hit = false;
    finished_ = true;
    return usage;
}

// ---------------------------------------------------------------------------
// Numeric helpers
// ---------------------------------------------------------------------------

bool is_plain_number(const PyValue& v) {
    switch (v.tag()) {
    case PyTag::Bool:
    case PyTag::Int:
    case PyTag::BigInt:
    case PyTag::Float:
    case PyTag::Mpf:
        return true;
    default:
        return false;
    }
}

bool is_rational(const PyValue& v) { return v.is_integer() || v.is(PyTag::Fraction); }

// Python's float // and %, where the remainder takes the divisor's sign. For -7.0 and 2.0, fmod
// gives -1.0 and d is -3.0; the signs differ, so m becomes 1.0 and d becomes -4.0, and -4 * 2 + 1
// is -7 again.
PyResultOf<std::pair<double, double>> float_divmod(double x, double y) {
    if (y == 0.0) return zero_division_error();
    double m = std::fmod(x, y);
    double d = (x - m) / y;
    if (m != 0.0) {
        if ((y < 0.0) != (m < 0.0)) {
            m += y;
            d -= 1.0;
        }
    } else {
        // An exact division leaves a zero with the divisor's sign, so 6.0 % -2.0 is -0.0.
        m = std::copysign(0.0, y);
    }
    double f;
    if (d != 0.0) {
        f = std::floor(d);
        // The division above should give a whole number but may be rounded to just below it; floor
        // would then be one too low, and this puts it back.
        if (d - f > 0.5) f += 1.0;
    } else {
        f = std::copysign(0.0, x / y);
    }
    return std::pair<double, double>{f, m};
}

// The four products are spelt out, so infinities and NaN come out just as this formula gives them,
// without the recovery steps that a library's complex multiplication may add.
std::complex<double> complex_product(std::complex<double> a, std::complex<double> b) {
    double ar = a.real(), ai = a.imag(), br = b.real(), bi = b.imag();
    return {ar * br - ai * bi, ai * br + ar * bi};
}

PyResultOf<std::complex<double>> complex_quotient(std::complex<double> a, std::complex<double> b) {
    double ar = a.real(), ai = a.imag(), c = b.real(), d = b.imag();
    double abs_c = std::fabs(c), abs_d = std::fabs(d);
    if (abs_c >= abs_d) {
        // The larger part is zero, so the whole divisor is; this must come before d / c.
        if (c == 0.0) return zero_division_error();
        double r = d / c;
        double den = c + d * r;
        return std::complex<double>((ar + ai * r) / den, (ai - ar * r) / den);
    }
    if (abs_d > abs_c) {
        double r = c / d;
        double den = c * r + d;
        return std::complex<double>((ar * r + ai) / den, (ai * r - ar) / den);
    }
    // Reached only when c or d is NaN, since both comparisons are then false.
    double nan = std::numeric_limits<double>::quiet_NaN();
    return std::complex<double>(nan, nan);
}

namespace {

enum class Op { Add, Sub, Mul, TrueDiv };

std::string_view op_text(Op op) {
    switch (op) {
    case Op::Add: return "+";
    case Op::Sub: return "-";
    case Op::Mul: return "*";
    case Op::TrueDiv: return "/";
    }
    return "?";
}

PyError unsupported_operand(std::string_view op) {
    return type_error("unsupported operand for " + std::string(op));
}

bool either(const PyValue& a, const PyValue& b, PyTag t) { return a.is(t) || b.is(t); }

bool is_fraction_and_float(const PyValue& a, const PyValue& b) {
    return (a.is(PyTag::Fraction) && b.is(PyTag::Float)) || (a.is(PyTag::Float) && b.is(PyTag::Fraction));
}

// A Fraction or any other rational as an exact rational.
mpq_class rational_of(const PyValue& v) {
    if (v.is(PyTag::Fraction)) return v.as_fraction();
    if (v.is(PyTag::BigInt)) return mpq_class(v.as_bigint());
    return mpq_class(bigint_from_i64(v.as_small_int()));
}

mpz_class integer_of(const PyValue& v) {
    if (v.is(PyTag::BigInt)) return v.as_bigint();
    return bigint_from_i64(v.as_small_int());
}

// Both operands as doubles, a first; the first failed conversion is the result.
PyResultOf<std::pair<double, double>> both_floats(const PyValue& a, const PyValue& b) {
    auto x = to_float(a);
    if (!x.ok()) return std::move(x).failure();
    auto y = to_float(b);
    if (!y.ok()) return std::move(y).failure();
    return std::pair<double, double>{x.value(), y.value()};
}

// Repetition results above these sizes are refused rather than left to
// exhaust memory.
constexpr std::size_t kMaxRepeatBytes = std::size_t{1} << 32;
constexpr std::size_t kMaxRepeatItems = std::size_t{1} << 28;

PyResult repeat_str(std::string_view text, std::int64_t n) {
    if (n <= 0 || text.empty()) return str_value_new("");
    auto count = static_cast<std::uint64_t>(n);
    // Dividing the cap avoids the wrap that count times size could have, and the return for empty
    // text above rules out a zero divisor. For 3 bytes the highest count let through is
    // 1,431,655,765.
    if (count > kMaxRepeatBytes / text.size()) return overflow_error();
    try {
        std::string out;
        out.reserve(text.size() * count);
        for (std::uint64_t i = 0; i < count; ++i) out.append(text);
        return str_value_new(std::move(out));
    } catch (const std::bad_alloc&) {
        return overflow_error();
    }
}

PyResult repeat_list(const PyValue& list, std::int64_t n) {
    std::vector<PyValue> items;
    {
        ReadBorrow read(list.as_list().borrow);
        items = list.as_list().items;
    }
    if (n <= 0 || items.empty()) return list_value_new({});
    auto count = static_cast<std::uint64_t>(n);
    if (count > kMaxRepeatItems / items.size()) return overflow_error();
    try {
        std::vector<PyValue> out;
        out.reserve(items.size() * count);
        for (std::uint64_t i = 0; i < count; ++i) out.insert(out.end(), items.begin(), items.end());
        return list_value_new(std::move(out));
    } catch (const std::bad_alloc&) {
        return overflow_error();
    }
}

// Returns a copy, so no borrow is held afterwards; in a + a the list is borrowed twice in turn,
// not twice at once.
std::vector<PyValue> list_items(const PyValue& list) {
    ReadBorrow read(list.as_list().borrow);
    return list.as_list().items;
}

// Step 10 of + and *: concatenation and repetition; nothing for other pairs.
std::optional<PyResult> sequence_op(const PyValue& a, const PyValue& b, Op op) {
    if (op == Op::Add) {
        if (a.is(PyTag::Str) && b.is(PyTag::Str)) {
            std::string out;
            out.reserve(a.str_byte_length() + b.str_byte_length());
            out.append(a.as_str());
            out.append(b.as_str());
            return PyResult(str_value_new(std::move(out)));
        }
        if (a.is(PyTag::List) && b.is(PyTag::List)) {
            std::vector<PyValue> out = list_items(a);
            std::vector<PyValue> tail = list_items(b);
            out.insert(out.end(), tail.begin(), tail.end());
            return PyResult(list_value_new(std::move(out)));
        }
        if (a.is(PyTag::Tuple) && b.is(PyTag::Tuple)) {
            std::vector<PyValue> out = a.as_tuple().items;
            const auto& tail = b.as_tuple().items;
            out.insert(out.end(), tail.begin(), tail.end());
            return PyResult(tuple_value_new(std::move(out)));
        }
        return std::nullopt;
    }
    if (op == Op::Mul) {
        // The count is an Int only: a Bool or BigInt count does not repeat.
        if (a.is(PyTag::Str) && b.is(PyTag::Int)) return repeat_str(a.as_str(), b.as_int());
        if (a.is(PyTag::Int) && b.is(PyTag::Str)) return repeat_str(b.as_str(), a.as_int());
        if (a.is(PyTag::List) && b.is(PyTag::Int)) return repeat_list(a, b.as_int());
        if (a.is(PyTag::Int) && b.is(PyTag::List)) return repeat_list(b, a.as_int());
    }
    return std::nullopt;
}

PyResult binary_op(const PyValue& a, const PyValue& b, Op op);

// +, - and * after the work step.
PyResult ring_op(const PyValue& a, const PyValue& b, Op op) {
    std::string_view text = op_text(op);
    {
        // The mpf and sym helpers are asked first, so they can claim a pair that a later branch
        // would also match. Not applicable means go on; a value or an error from a helper is
        // final.
        PyResult r = mpf_binary_op(a, b, text);
        if (!r.is_not_applicable()) return r;
    }
    {
        PyResult r = sym_binary_op(a, b, text);
        if (!r.is_not_applicable()) return r;
    }
    if (op == Op::Sub) {
        PyResult r = set_operator(a, b, '-');
        if (!r.is_not_applicable()) return r;
    }
    if (a.is_small_int() && b.is_small_int()) [[likely]] {
        std::int64_t x = a.as_small_int(), y = b.as_small_int(), z;
        // On overflow z holds the wrapped value and is dropped, and the operation is done again in
        // big integers: 9223372036854775807 + 1 takes that way and gives 9223372036854775808.
        bool overflow = op == Op::Add   ? __builtin_add_overflow(x, y, &z)
                        : op == Op::Sub ? __builtin_sub_overflow(x, y, &z)
                                        : __builtin_mul_overflow(x, y, &z);
        if (!overflow) [[likely]] return PyValue::from_int(z);
        mpz_class big = bigint_from_i64(x);
        if (op == Op::Add) big += y;
        else if (op == Op::Sub) big -= y;
        else big = bigint_mul_i64(big, y);
        return int_value_from_bigint(std::move(big));
    }
    if (either(a, b, PyTag::BigInt) && a.is_integer() && b.is_integer()) {
        mpz_class x = integer_of(a), y = integer_of(b);
        if (op == Op::Add) return int_value_from_bigint(mpz_class(x + y));
        if (op == Op::Sub) return int_value_from_bigint(mpz_class(x - y));
        // A product can be as long as both factors together, while a sum or difference grows by
        // one bit at most; only the product goes through the bounded maker.
        return int_value_bounded(x * y);
    }
    if (either(a, b, PyTag::Complex)) {
        auto x = value_to_complex(a);
        auto y = value_to_complex(b);
        // A side with no complex form is no error yet: the pair falls through to the branches
        // below.
        if (x && y) {
            if (op == Op::Add) return PyValue::from_complex(x->real() + y->real(), x->imag() + y->imag());
            if (op == Op::Sub) return PyValue::from_complex(x->real() - y->real(), x->imag() - y->imag());
            std::complex<double> z = complex_product(*x, *y);
            return PyValue::from_complex(z.real(), z.imag());
        }
    }
    // Stays exact: 1/2 + 1 is the fraction 3/2 and never passes through a double.
    if (either(a, b, PyTag::Fraction) && is_rational(a) && is_rational(b)) {
        mpq_class x = rational_of(a), y = rational_of(b);
        if (op == Op::Add) return fraction_value_new(x + y);
        if (op == Op::Sub) return fraction_value_new(x - y);
        return fraction_value_new(x * y);
    }
    if (is_fraction_and_float(a, b)) {
        auto xy = both_floats(a, b);
        if (!xy.ok()) return std::move(xy).failure();
        // Goes back through the public operator with two floats, so work_step is called a second
        // time for this pair. The new pair is Float and Float and cannot come here again.
        return binary_op(PyValue::from_float(xy.value().first), PyValue::from_float(xy.value().second), op);
    }
    if (auto seq = sequence_op(a, b, op)) return std::move(*seq);
    if (is_plain_number(a) && is_plain_number(b)) {
        auto xy = both_floats(a, b);
        if (!xy.ok()) return std::move(xy).failure();
        auto [x, y] = xy.value();
        if (op == Op::Add) return PyValue::from_float(x + y);
        if (op == Op::Sub) return PyValue::from_float(x - y);
        return PyValue::from_float(x * y);
    }
    return unsupported_operand(text);
}

// / after the work step.
PyResult truediv_op(const PyValue& a, const PyValue& b) {
    {
        PyResult r = mpf_binary_op(a, b, "/");
        if (!r.is_not_applicable()) return r;
    }
    {
        PyResult r = sym_binary_op(a, b, "/");
        if (!r.is_not_applicable()) return r;
    }
    if (either(a, b, PyTag::Complex)) {
        auto x = value_to_complex(a);
        auto y = value_to_complex(b);
        if (x && y) {
            auto q = complex_quotient(*x, *y);
            if (!q.ok()) return std::move(q).failure();
            return PyValue::from_complex(q.value().real(), q.value().imag());
        }
    }
    if (either(a, b, PyTag::Fraction) && is_rational(a) && is_rational(b)) {
        mpq_class y = rational_of(b);
        // GMP raises a divide-by-zero trap on a zero divisor, so the check must come before the
        // division.
        if (sgn(y) == 0) return zero_division_error();
        return fraction_value_new(rational_of(a) / y);
    }
    if (is_fraction_and_float(a, b)) {
        auto xy = both_floats(a, b);
        if (!xy.ok()) return std::move(xy).failure();
        return value_truediv(PyValue::from_float(xy.value().first), PyValue::from_float(xy.value().second));
    }
    if (either(a, b, PyTag::BigInt) && a.is_integer() && b.is_integer()) {
        mpz_class y = integer_of(b);
        if (sgn(y) == 0) return zero_division_error();
        // The quotient is kept exact and rounded to a double only once, so 10^400 / 10^399 gives
        // 10.0 although neither operand fits a double.
        mpq_class q(integer_of(a), y);
        // The two-argument constructor does not reduce, and GMP's rational functions expect lowest
        // terms and a positive denominator: 6 over -4 becomes -3/2.
        q.canonicalize();
        double x = rational_to_f64_nearest(q);
        if (std::isinf(x)) return overflow_error();
        return PyValue::from_float(x);
    }
    if (is_plain_number(a) && is_plain_number(b)) {
        // The divisor is converted and tested first, so a zero divisor is reported before a
        // dividend that fails to convert.
        auto y = to_float(b);
        if (!y.ok()) return std::move(y).failure();
        if (y.value() == 0.0) return zero_division_error();
        auto x = to_float(a);
        if (!x.ok()) return std::move(x).failure();
        return PyValue::from_float(x.value() / y.value());
    }
    return unsupported_operand("/");
}

PyResult binary_op(const PyValue& a, const PyValue& b, Op op) {
    switch (op) {
    case Op::Add: return value_add(a, b);
    case Op::Sub: return value_sub(a, b);
    case Op::Mul: return value_mul(a, b);
    case Op::TrueDiv: return value_truediv(a, b);
    }
    return unsupported_operand(op_text(op));
}

// // and % share their paths; `floor` picks the quotient, else the remainder.
PyResult floor_divmod(const PyValue& a, const PyValue& b, bool floor) {
    std::string_view text = floor ? "//" : "%";
    if (a.is_small_int() && b.is_small_int()) [[likely]] {
        std::int64_t x = a.as_small_int(), y = b.as_small_int();
        if (y == 0) return zero_division_error();
        // An int64 cannot hold this quotient: 2^63 is one above its maximum, and the C++ operation
        // would be undefined, for the remainder as well as for the quotient.
        if (x == std::numeric_limits<std::int64_t>::min() && y == -1) {
            if (!floor) return PyValue::from_int(0);
            return int_value_from_bigint(mpz_class(-bigint_from_i64(x)));
        }
        std::int64_t q = x / y, r = x % y;
        // C++ division truncates toward zero, while Python floors. For -7 and 2, q = -3 and r = -1
        // become -4 and 1; for 7 and -2, -3 and 1 become -4 and -1.
        if (r != 0 && ((r < 0) != (y < 0))) {
            q -= 1;
            r += y;
        }
        return PyValue::from_int(floor ? q : r);
    }
    if (either(a, b, PyTag::BigInt) && a.is_integer() && b.is_integer()) {
        mpz_class y = integer_of(b);
        if (sgn(y) == 0) return zero_division_error();
        mpz_class x = integer_of(a), q, r;
        // Rounds the quotient down itself, so r already has the divisor's sign and no correction
        // follows.
        mpz_fdiv_qr(q.get_mpz_t(), r.get_mpz_t(), x.get_mpz_t(), y.get_mpz_t());
        return int_value_from_bigint(std::move(floor ? q : r));
    }
    if (either(a, b, PyTag::Fraction) && is_rational(a) && is_rational(b)) {
        mpq_class y = rational_of(b);
        if (sgn(y) == 0) return zero_division_error();
        mpq_class x = rational_of(a);
        mpq_class ratio = x / y;
        mpz_class q;
        // Floors numerator over denominator: for -7/2 and 3/2 the ratio is -7/3 and q is -3, which
        // leaves the remainder -7/2 + 9/2 = 1.
        mpz_fdiv_q(q.get_mpz_t(), ratio.get_num_mpz_t(), ratio.get_den_mpz_t());
        if (floor) return int_value_from_bigint(std::move(q));
        return fraction_value_new(x - y * mpq_class(q));
    }
    if (is_fraction_and_float(a, b)) {
        auto xy = both_floats(a, b);
        if (!xy.ok()) return std::move(xy).failure();
        // Calls itself directly: unlike the paths of + and /, no work step is taken here or on
        // entry.
        return floor_divmod(PyValue::from_float(xy.value().first), PyValue::from_float(xy.value().second), floor);
    }
    if (is_plain_number(a) && is_plain_number(b)) {
        auto xy = both_floats(a, b);
        if (!xy.ok()) return std::move(xy).failure();
        auto qr = float_divmod(xy.value().first, xy.value().second);
        if (!qr.ok()) return std::move(qr).failure();
        return PyValue::from_float(floor ? qr.value().first : qr.value().second);
    }
    return unsupported_operand(text);
}

}  // namespace

// ---------------------------------------------------------------------------
// Operators
// ---------------------------------------------------------------------------

PyResult value_add(const PyValue& a, const PyValue& b) {
    // The step is taken before the operands are looked at, so when it fails, even a pair of
    // unsuitable types yields work_step's error.
    if (auto s = work_step(); !s.ok()) return std::move(s).failure();
    return ring_op(a, b, Op::Add);
}

PyResult value_sub(const PyValue& a, const PyValue& b) {
    if (auto s = work_step(); !s.ok()) return std::move(s).failure();
    return ring_op(a, b, Op::Sub);
}

PyResult value_mul(const PyValue& a, const PyValue& b) {
    if (auto s = work_step(); !s.ok()) return std::move(s).failure();
    return ring_op(a, b, Op::Mul);
}

PyResult value_truediv(const PyValue& a, const PyValue& b) {
    if (auto s = work_step(); !s.ok()) return std::move(s).failure();
    return truediv_op(a, b);
}

PyResult value_floordiv(const PyValue& a, const PyValue& b) { return floor_divmod(a, b, true); }

PyResult value_mod(const PyValue& a, const PyValue& b) { return floor_divmod(a, b, false); }

PyResult value_neg(const PyValue& a) {
    switch (a.tag()) {
    case PyTag::Bool:
        // A Bool negates as the integer it stands for: True gives -1 and False gives 0, as an Int
        // and not a Bool.
        return PyValue::from_int(a.as_bool() ? -1 : 0);
    case PyTag::Int:
        // The one int64 whose negation does not fit; 2^63 needs a big integer.
        if (a.as_int() == std::numeric_limits<std::int64_t>::min())
            return int_value_from_bigint(mpz_class(-bigint_from_i64(a.as_int())));
        return PyValue::from_int(-a.as_int());
    case PyTag::BigInt:
        return int_value_from_bigint(mpz_class(-a.as_bigint()));
    case PyTag::Float:
        return PyValue::from_float(-a.as_float());  // flips the sign bit only
    case PyTag::Complex:
        return PyValue::from_complex(-a.complex_re(), -a.complex_im());
    case PyTag::Fraction:
        return fraction_value_new(mpq_class(-a.as_fraction()));
    case PyTag::Sym:
        return sym_value_new(sym_neg(a.as_sym().expr));
    case PyTag::Poly:
        return poly_value_new(poly_neg(a.as_poly().value));
    case PyTag::Mpf: {
        const BigFloat& x = a.as_mpf().value.number;
        BigFloat negated(x.precision());
        mpfr_neg(negated.get(), x.get(), MPFR_RNDN);  // exact at the same precision
        return mpf_value_from_bigfloat(negated);
    }
    default:
        return unsupported_operand("unary -");
    }
}

}  // namespace qv
