// Multiprecision numbers of the value runtime: the number itself, the Mpf
// value that shares it, the thread's working precision, and the conversions
// between runtime values and numbers.
//
// [SECTION] Numbers (BigFloat)
// [SECTION] Per-thread state: working precision and the constants cell
// [SECTION] Rounding and conversions
// [SECTION] Mpf values
//
// A number lives in an MPFR variable whose precision is always a whole count
// of 64-bit words: the facility computes at words, and the program rounds to
// the exact bit count itself (mp_round_to_precision), to nearest with ties to
// even. Its value is 0.m x 2^e with e a signed 32-bit exponent; the exponent
// range of MPFR is widened to that range in every thread that uses it.
#pragma once

#include "qv-engine/src/py/value.hpp"

#include <gmpxx.h>
#include <mpfr.h>

#include <cstdint>
#include <optional>
#include <string_view>

namespace qv {

// ---------------------------------------------------------------------------
// [SECTION] Numbers (BigFloat)
// ---------------------------------------------------------------------------

// The facility precision serving a request of `bits`: whole words, at least one.
mpfr_prec_t mp_facility_bits(std::uint64_t bits);

// A radix-2 multiprecision float owning its MPFR number. The precision given
// is rounded up to whole 64-bit words; a new number is NaN.
class BigFloat {
public:
    explicit BigFloat(mpfr_prec_t precision);
    BigFloat(const BigFloat& other);
    BigFloat(BigFloat&& other) noexcept;
    BigFloat& operator=(const BigFloat& other);
    BigFloat& operator=(BigFloat&& other) noexcept;
    ~BigFloat();

    mpfr_ptr get() { return value_; }
    mpfr_srcptr get() const { return value_; }
    // In bits, a multiple of 64.
    mpfr_prec_t precision() const { return mpfr_get_prec(value_); }
    std::size_t words() const { return static_cast<std::size_t>(precision() / 64); }
    // The significand words, least significant first (regular numbers only).
    mp_limb_t* limbs() { return value_->_mpfr_d; }
    const mp_limb_t* limbs() const { return value_->_mpfr_d; }

    bool is_nan() const { return mpfr_nan_p(value_) != 0; }
    bool is_inf() const { return mpfr_inf_p(value_) != 0; }
    bool is_zero() const { return mpfr_zero_p(value_) != 0; }
    // Finite and not zero.
    bool is_regular() const { return mpfr_regular_p(value_) != 0; }
    // The sign is minus (a negative zero and minus infinity included; not NaN).
    bool is_negative() const { return !is_nan() && mpfr_signbit(value_) != 0; }

private:
    mpfr_t value_;
};

// Makers at a bit count (stored at whole words).
BigFloat mp_nan(std::uint64_t bits);
BigFloat mp_zero(std::uint64_t bits, bool negative = false);
BigFloat mp_inf(std::uint64_t bits, bool negative);
BigFloat mp_from_i64(std::int64_t i, std::uint64_t bits);
// Exact: 53 bits always fit a word.
BigFloat mp_from_f64(double d, std::uint64_t bits);

// ---------------------------------------------------------------------------
// [SECTION] Per-thread state: working precision and the constants cell
// ---------------------------------------------------------------------------

// The thread's working precision in bits: 53 when a thread starts, at least 1
// after every change. Below 54 bits multiprecision results are Floats.
struct MpContext {
    std::uint64_t precision = 53;
};
// The thread's context; its first use in a thread also widens MPFR's exponent
// range to the signed 32-bit range for that thread.
MpContext& mp_context();
inline std::uint64_t mp_precision() { return mp_context().precision; }

// The highest working precision a keyword may set (about 78,900 digits).
// Every function of one number stays well under a second there; precisions
// of millions of bits take minutes, and counts near 2^40 exhaust memory.
inline constexpr std::uint64_t kMpMaxPrecision = std::uint64_t{1} << 18;

// Sets the working precision from one of the keywords workdps, workprec,
// extradps, extraprec (any other name adds bits as extraprec does) and gives
// the previous one. The value goes through to_float; its error is returned
// unchanged and the precision stays as it was. A precision above
// kMpMaxPrecision is refused: Value "workprec(inf) asks for more than 262144
// bits of working precision".
PyResultOf<std::uint64_t> mp_enter_precision(std::string_view keyword, const PyValue& value);
// Sets the precision back (kept within 1 to kMpMaxPrecision bits).
void mp_restore_precision(std::uint64_t bits);

// A block at another working precision: restores the previous precision when
// it goes out of scope, on every path.
//
//     QV_TRY(MpPrecisionScope scope, MpPrecisionScope::enter("workdps", py_int(30)));
class MpPrecisionScope {
public:
    static PyResultOf<MpPrecisionScope> enter(std::string_view keyword, const PyValue& value);
    MpPrecisionScope(MpPrecisionScope&& other) noexcept;
    MpPrecisionScope& operator=(MpPrecisionScope&&) = delete;
    MpPrecisionScope(const MpPrecisionScope&) = delete;
    ~MpPrecisionScope();
    std::uint64_t previous() const { return previous_; }

private:
    explicit MpPrecisionScope(std::uint64_t previous) : previous_(previous) {}
    std::uint64_t previous_;
    bool active_ = true;
};

// The thread's cell for the facility's constants and transcendental state.
// MPFR keeps its own constant caches per thread; this cell stands for them:
// it is borrowed exclusively for one computation (a second borrow is a broken
// invariant), so a computation holds one handle and passes it down. The
// caches are freed when the thread exits.
struct MpConstants {
    std::uint64_t computations = 0;  // borrows so far, for diagnostics
};

class MpConstantsBorrow {
public:
    MpConstantsBorrow();
    ~MpConstantsBorrow();
    MpConstantsBorrow(const MpConstantsBorrow&) = delete;
    MpConstantsBorrow& operator=(const MpConstantsBorrow&) = delete;
    MpConstants& get() { return *cell_; }

private:
    MpConstants* cell_;
};

// Frees the facility's constant caches of this thread.
void drop_mp_constants(MpConstants& constants);

// ---------------------------------------------------------------------------
// [SECTION] Rounding and conversions
// ---------------------------------------------------------------------------

// x rounded to c significant bits, to nearest with ties to even; the word
// count is kept. NaN, infinities, zeros, c = 0 and numbers already short
// enough come back unchanged. A carry past the largest exponent gives
// infinity of the number's sign.
void mp_round_in_place(BigFloat& x, std::uint64_t c);
BigFloat mp_round_to_precision(BigFloat x, std::uint64_t c);

// The nearest double: the top 53 bits rounded to nearest (ties to even, the
// lower words sticky), then scaled through the subnormals; a zero gives +0.0.
double bigfloat_to_f64(const BigFloat& x);

// Decimal text at `bits` bits, rounded to nearest: an optional sign, then
// digits with an optional point and exponent, or inf / nan in any case. The
// grammar is checked here before MPFR reads the text (MPFR alone would also
// take hexadecimal, "@inf@" and the like). Text that is no number gives NaN.
BigFloat parse_bigfloat(std::string_view text, std::uint64_t bits, MpConstants& constants);
BigFloat parse_bigfloat(std::string_view text, std::uint64_t bits);
// The grammar above.
bool mp_decimal_text_ok(std::string_view text);

// Bool, Int and Float exactly, BigInt rounded, Fraction as the quotient of its
// rounded parts, all at max(P, 64) bits; an Mpf's own number unchanged;
// nothing for every other kind.
std::optional<BigFloat> value_to_bigfloat(const PyValue& v);

// ---------------------------------------------------------------------------
// [SECTION] Mpf values
// ---------------------------------------------------------------------------

// The body of an Mpf value; never changed once its box is made.
struct Mpf {
    BigFloat number{64};
};

struct PyMpfBox : PyBox {
    Mpf value;
};

PyValue mpf_value_new(Mpf value);
// A Float of the nearest double while the working precision is at most 53
// bits, otherwise an Mpf holding the number rounded to the working precision.
PyValue mpf_value_from_bigfloat(BigFloat&& x);
PyValue mpf_value_from_bigfloat(const BigFloat& x);

bool mpf_is_nan(const Mpf& x);
bool mpf_is_inf(const Mpf& x);
bool mpf_is_zero(const Mpf& x);

// The mpmath constructor mpf: at 53 bits or less the Float of to_float; text
// is read at the working precision ("cannot create mpf from {repr}" when it is
// no number); other values through value_to_bigfloat ("cannot create mpf from
// this value" when they have none).
PyResult mpmath_mpf(const PyValue& x);

inline PyMpfBox& PyValue::as_mpf() const {
    assert(tag_ == PyTag::Mpf);
    return *static_cast<PyMpfBox*>(payload_.r.box);
}

}  // namespace qv
