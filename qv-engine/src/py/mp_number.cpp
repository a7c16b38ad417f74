/*
 * Converts runtime values to MPFR numbers and back, rounds numbers to an exact bit count, and
 * keeps the working precision and the constants cell of each thread. A conversion reads the
 * thread's precision, computes at whole words, and hands its number to mpf_value_from_bigfloat,
 * which picks a Float or rounds and boxes an Mpf. Precision, cell and borrow flag live in one
 * thread-local object made on first use, and reaching for it after its destruction panics. Scope
 * objects pair a precision change with its restore and a borrow with its release, so both must end
 * in reverse order of their start.
 */
#include "qv-engine/src/py/mp_number.hpp"

#include "qv-engine/src/platform/panic.hpp"
#include "qv-engine/src/py/compare.hpp"
#include "qv-engine/src/py/text.hpp"

#include <climits>
#include <cmath>
#include <string>
#include <utility>

namespace qv {

// The rounding code below indexes and masks raw limbs with the constants 63 and 64, so another
// limb size would corrupt significands without an error.
static_assert(GMP_NUMB_BITS == 64, "64-bit limbs are assumed");

// ---------------------------------------------------------------------------
// Numbers
// ---------------------------------------------------------------------------

namespace {

// Far beyond the capped working precision with its guard bits: a number of
// this size is 2 MiB, so no derived count can ask GMP for more than it has.
constexpr std::uint64_t kMaxFacilityBits = std::uint64_t{1} << 24;

// MPFR's exponent range is per thread; it is widened to the signed 32-bit
// range before the thread's first number is made.
thread_local bool exponent_range_set = false;

// The flag reduces later calls to one test. The limits must match the INT32_MAX check in
// mp_round_in_place, which handles a carry out of the significand.
void ensure_exponent_range() {
    if (exponent_range_set) return;
    mpfr_set_emax(INT32_MAX);
    mpfr_set_emin(INT32_MIN);
    exponent_range_set = true;
}

}  // namespace

// Clamping comes before the addition so that bits + 63 cannot wrap. 0 and 1 give 64, 65 gives 128,
// and a request above the cap gets the cap, itself a multiple of 64.
mpfr_prec_t mp_facility_bits(std::uint64_t bits) {
    if (bits == 0) bits = 1;
    if (bits > kMaxFacilityBits) bits = kMaxFacilityBits;
    return static_cast<mpfr_prec_t>((bits + 63) / 64 * 64);
}

BigFloat::BigFloat(mpfr_prec_t precision) {
    ensure_exponent_range();
    // A precision below 1 becomes 1 before the cast; cast directly, a negative one would turn into
    // a huge unsigned count and be clamped to the cap.
    mpfr_init2(value_, mp_facility_bits(precision < 1 ? 1 : static_cast<std::uint64_t>(precision)));
}

BigFloat::BigFloat(const BigFloat& other) {
    ensure_exponent_range();
    mpfr_init2(value_, other.precision());
    // Both numbers have the same precision here, so the copy is exact and the rounding mode has no
    // effect.
    mpfr_set(value_, other.value_, MPFR_RNDN);
}

BigFloat::BigFloat(BigFloat&& other) noexcept {
    // The source keeps a valid one-word number so it can still be assigned.
    mpfr_init2(value_, 64);
    // The swap exchanges precision and limb storage together, leaving the source with a 64-bit NaN
    // that its own destructor frees.
    mpfr_swap(value_, other.value_);
}

BigFloat& BigFloat::operator=(const BigFloat& other) {
    if (this != &other) {
        // mpfr_set_prec discards the old value, which is why self-assignment has to be caught
        // first: it would turn the number into NaN.
        mpfr_set_prec(value_, other.precision());
        mpfr_set(value_, other.value_, MPFR_RNDN);
    }
    return *this;
}

BigFloat& BigFloat::operator=(BigFloat&& other) noexcept {
    // The old number moves into the source and is freed when the source is destroyed or
    // reassigned.
    if (this != &other) mpfr_swap(value_, other.value_);
    return *this;
}

BigFloat::~BigFloat() { mpfr_clear(value_); }

// mpfr_init2 leaves a new variable as NaN, so construction alone is enough.
BigFloat mp_nan(std::uint64_t bits) { return BigFloat(mp_facility_bits(bits)); }

BigFloat mp_zero(std::uint64_t bits, bool negative) {
    BigFloat x(mp_facility_bits(bits));
    mpfr_set_zero(x.get(), negative ? -1 : 1);
    return x;
}

BigFloat mp_inf(std::uint64_t bits, bool negative) {
    BigFloat x(mp_facility_bits(bits));
    mpfr_set_inf(x.get(), negative ? -1 : 1);
    return x;
}

BigFloat mp_from_i64(std::int64_t i, std::uint64_t bits) {
    BigFloat x(mp_facility_bits(bits));
    // Exact in spite of the rounding mode: a signed 64-bit magnitude fits the 64-bit minimum
    // precision.
    mpfr_set_sj(x.get(), i, MPFR_RNDN);
    return x;
}

BigFloat mp_from_f64(double d, std::uint64_t bits) {
    BigFloat x(mp_facility_bits(bits));
    mpfr_set_d(x.get(), d, MPFR_RNDN);
    return x;
}

// ---------------------------------------------------------------------------
// Per-thread state
// ---------------------------------------------------------------------------

namespace {

// Holds everything that has to die together at thread exit. Its constructor widens the exponent
// range, so a thread that has touched its context is ready for numbers.
struct MpThreadState {
    MpContext context;
    MpConstants constants;
    bool constants_borrowed = false;

    MpThreadState() { ensure_exponent_range(); }
    ~MpThreadState();
};

// Trivially destructible, so it can still be read after the state is gone.
thread_local bool mp_thread_state_gone = false;

MpThreadState::~MpThreadState() {
    // Releases this thread's MPFR caches and leaves those of other threads alone; the flag is set
    // afterwards so that late users meet the panic in mp_thread_state.
    mpfr_free_cache2(MPFR_FREE_LOCAL_CACHE);
    mp_thread_state_gone = true;
}

MpThreadState& mp_thread_state() {
    // The flag is tested before the local is touched, because another thread-local destructor may
    // run after this state is destroyed and would otherwise use a dead object.
    if (mp_thread_state_gone) panic("mpmath constants");
    thread_local MpThreadState state;
    return state;
}

}  // namespace

MpContext& mp_context() { return mp_thread_state().context; }

namespace {

// The double's integer part as a bit count: NaN and negatives give 0, 2^64 and
// beyond the largest count.
std::uint64_t saturating_count(double d) {
    // Written as a negated comparison so that NaN, which compares false with everything, also
    // gives 0.
    if (!(d > 0)) return 0;
    // The literal is 2^64, and converting a double that large to a 64-bit integer is undefined, so
    // it must be caught before the cast.
    if (d >= 18446744073709551616.0) return UINT64_MAX;
    return static_cast<std::uint64_t>(d);
}

std::uint64_t digits_to_bits(double d) {
    // One digit is added before multiplying by the bits per decimal digit: 30 digits give 31 x
    // 3.3219 = 102.98, so 103 bits. NaN passes through the arithmetic and becomes 0 in
    // saturating_count.
    double bits = std::round((std::trunc(d) + 1) * 3.3219280948873626);
    return saturating_count(bits);
}

std::uint64_t saturating_add(std::uint64_t a, std::uint64_t b) {
    // Compares against the room left instead of adding first, since the sum itself could wrap.
    return a > UINT64_MAX - b ? UINT64_MAX : a + b;
}

}  // namespace

// The context is written once, after the conversion and the limit check have passed, so a failure
// leaves the precision as it was.
PyResultOf<std::uint64_t> mp_enter_precision(std::string_view keyword, const PyValue& value) {
    auto converted = to_float(value);
    if (!converted.ok()) return std::move(converted).failure();
    double d = converted.value();
    MpContext& context = mp_context();
    std::uint64_t old = context.precision;
    std::uint64_t p;
    if (keyword == "workdps") {
        p = digits_to_bits(d);
    } else if (keyword == "workprec") {
        p = saturating_count(d);
    } else if (keyword == "extradps") {
        std::uint64_t c = digits_to_bits(d);
        std::uint64_t raised = saturating_add(old, c < 1 ? 1 : c);
        // Zero digits already convert to 3 bits, so taking 3 off makes extradps(0) neutral. With
        // 53 bits and 10 extra digits the sum is 53 + 37 = 90, giving 87.
        p = raised < 3 ? 0 : raised - 3;
    } else {
        p = saturating_add(old, saturating_count(d));
    }
    // Saturation pays off here: an infinite value arrives as UINT64_MAX and is refused instead of
    // wrapping to a small precision.
    if (p > kMpMaxPrecision) {
        return value_error(std::string(keyword) + "(" + value_repr(value) + ") asks for more than " +
                           std::to_string(kMpMaxPrecision) + " bits of working precision");
    }
    // A count of 0, as from workprec(0) or NaN, becomes 1 bit.
    context.precision = p < 1 ? 1 : p;
    return old;
}

void mp_restore_precision(std::uint64_t bits) {
    mp_context().precision = bits < 1 ? 1 : (bits > kMpMaxPrecision ? kMpMaxPrecision : bits);
}

PyResultOf<MpPrecisionScope> MpPrecisionScope::enter(std::string_view keyword, const PyValue& value) {
    auto previous = mp_enter_precision(keyword, value);
    // No scope exists on failure, so nothing is restored; that is right because the precision was
    // not changed.
    if (!previous.ok()) return std::move(previous).failure();
    return MpPrecisionScope(previous.value());
}

MpPrecisionScope::MpPrecisionScope(MpPrecisionScope&& other) noexcept
    : previous_(other.previous_), active_(other.active_) {
    // Disarms the source. Without this the temporary that passes through the result would restore
    // the old precision while the block is still running.
    other.active_ = false;
}

MpPrecisionScope::~MpPrecisionScope() {
    // Writes back the value recorded at entry, whatever the precision is now, so nested scopes
    // must end innermost first.
    if (active_) mp_restore_precision(previous_);
}

MpConstantsBorrow::MpConstantsBorrow() {
    MpThreadState& state = mp_thread_state();
    // The flag belongs to the thread, so the check also catches a borrow made deep inside a call
    // whose caller still holds one.
    if (state.constants_borrowed) panic("mpmath constants borrowed twice");
    state.constants_borrowed = true;
    ++state.constants.computations;
    cell_ = &state.constants;
}

MpConstantsBorrow::~MpConstantsBorrow() { mp_thread_state().constants_borrowed = false; }

void drop_mp_constants(MpConstants& constants) {
    mpfr_free_cache2(MPFR_FREE_LOCAL_CACHE);
    // Restarts the borrow count as well; MPFR computes its constants again when it next needs
    // them.
    constants.computations = 0;
}

// ---------------------------------------------------------------------------
// Rounding and conversions
// ---------------------------------------------------------------------------

void mp_round_in_place(BigFloat& x, std::uint64_t c) {
    // NaN, infinities and zeros have no meaningful limbs, so they must leave before the words are
    // read.
    if (!x.is_regular() || c == 0) return;
    std::size_t n = x.words();
    // Besides saving work, this guarantees c / 64 <= n - 1, so the word index computed below
    // cannot underflow.
    if (static_cast<std::uint64_t>(n) * 64 <= c) return;
    mp_limb_t* w = x.limbs();  // least significant first
    // The rounding bit sits at position c counted from 0 at the top bit.
    std::size_t idx = n - 1 - static_cast<std::size_t>(c / 64);
    unsigned from_top = static_cast<unsigned>(c % 64);
    // With two words and c = 100, idx is 0 and from_top is 36: the low word keeps its top 36 bits,
    // the rounding bit is bit 27, and the last kept bit is bit 28.
    mp_limb_t mask = mp_limb_t{1} << (63 - from_top);
    bool round_bit = (w[idx] & mask) != 0;
    bool sticky = (w[idx] & (mask - 1)) != 0;
    for (std::size_t j = 0; j < idx && !sticky; ++j) sticky = w[j] != 0;
    // The last kept bit, at position c - 1.
    std::size_t unit_idx = from_top > 0 ? idx : idx + 1;
    // When c is a multiple of 64 the rounding bit opens a word, so the last kept bit is bit 0 of
    // the word above. Shifting the mask left would give 0 there.
    mp_limb_t unit = from_top > 0 ? mask << 1 : mp_limb_t{1};
    bool last_bit = (w[unit_idx] & unit) != 0;

    // Clears the rounding bit and everything below it. For a mask at bit 63 the shift gives 0 and
    // the subtraction wraps to all ones, which clears the whole word as needed.
    w[idx] &= ~((mask << 1) - 1);
    for (std::size_t j = 0; j < idx; ++j) w[j] = 0;
    // Dropped bits of exactly one half round up only if the last kept bit is odd, which is the tie
    // to even.
    if (!(round_bit && (sticky || last_bit))) return;

    mp_limb_t carry = unit;
    for (std::size_t j = unit_idx; j < n && carry != 0; ++j) {
        w[j] += carry;
        // An unsigned sum smaller than its addend has wrapped, so 1 goes on to the next word.
        carry = w[j] < carry ? 1 : 0;
    }
    if (carry == 0) return;
    // All kept bits were ones: the significand becomes 1000... one place up.
    w[n - 1] = mp_limb_t{1} << 63;
    mpfr_exp_t e = mpfr_get_exp(x.get());
    // The limit is tested before e + 1 is formed; mpfr_set_exp reports failure if the thread's
    // range refuses the new exponent.
    if (e >= INT32_MAX || mpfr_set_exp(x.get(), e + 1) != 0) {
        mpfr_set_inf(x.get(), mpfr_signbit(x.get()) ? -1 : 1);
    }
}

BigFloat mp_round_to_precision(BigFloat x, std::uint64_t c) {
    mp_round_in_place(x, c);
    return x;
}

double bigfloat_to_f64(const BigFloat& x) {
    if (x.is_nan()) return std::nan("");
    if (x.is_inf()) return x.is_negative() ? -HUGE_VAL : HUGE_VAL;
    if (x.is_zero()) return 0.0;
    std::size_t n = x.words();
    const mp_limb_t* w = x.limbs();
    mp_limb_t h = w[n - 1];
    bool sticky = false;
    // Words below the top one matter only for telling an exact half from something above it.
    for (std::size_t j = 0; j + 1 < n && !sticky; ++j) sticky = w[j] != 0;
    std::uint64_t q = h >> 11;
    std::uint64_t low = h & 0x7FF;
    // The low 11 bits are the dropped part and 0x400 is their half. If q grows to 2^53 it is still
    // an exact double.
    if (low > 0x400 || (low == 0x400 && (sticky || (q & 1) != 0))) ++q;
    // The significand is a fraction below 1 while q is a 53-bit integer, hence the 53. For 1.0, q
    // is 2^52 and the MPFR exponent is 1, so the scale is 2^-52.
    long e = static_cast<long>(mpfr_get_exp(x.get())) - 53;
    // Beyond these the result is already infinite or zero.
    if (e > 4000) e = 4000;
    if (e < -4000) e = -4000;
    double r = std::scalbln(static_cast<double>(q), e);
    return x.is_negative() ? -r : r;
}

bool mp_decimal_text_ok(std::string_view s) {
    std::size_t i = 0, n = s.size();
    if (i < n && (s[i] == '+' || s[i] == '-')) ++i;
    std::string_view rest = s.substr(i);
    auto is_word = [&](std::string_view word) {
        if (rest.size() != word.size()) return false;
        // Lowers ASCII letters by hand, so the locale plays no part; the length test above already
        // refuses "infinity".
        for (std::size_t k = 0; k < word.size(); ++k) {
            char ch = rest[k];
            if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
            if (ch != word[k]) return false;
        }
        return true;
    };
    if (is_word("inf") || is_word("nan")) return true;
    auto digits = [&] {
        std::size_t start = i;
        while (i < n && s[i] >= '0' && s[i] <= '9') ++i;
        return i - start;
    };
    std::size_t mantissa_digits = digits();
    if (i < n && s[i] == '.') {
        ++i;
        mantissa_digits += digits();
    }
    // Digits on both sides of the point are counted together: "5." and ".5" pass, while "." and
    // "e5" fail.
    if (mantissa_digits == 0) return false;
    if (i < n && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < n && (s[i] == '+' || s[i] == '-')) ++i;
        if (digits() == 0) return false;
    }
    // Trailing characters, spaces included, make the text invalid, so callers strip it first.
    return i == n;
}

BigFloat parse_bigfloat(std::string_view text, std::uint64_t bits, MpConstants&) {
    BigFloat x(mp_facility_bits(bits < 64 ? 64 : bits));
    // The number is still NaN from its construction, which is the result for text outside the
    // grammar.
    if (!mp_decimal_text_ok(text)) return x;  // NaN
    // mpfr_set_str needs a terminated string, which a string_view does not promise.
    std::string owned(text);
    if (mpfr_set_str(x.get(), owned.c_str(), 10, MPFR_RNDN) != 0) mpfr_set_nan(x.get());
    return x;
}

BigFloat parse_bigfloat(std::string_view text, std::uint64_t bits) {
    // Holds the thread's cell for the whole parse. Code that already has a borrow must call the
    // overload taking the handle, or this panics.
    MpConstantsBorrow constants;
    return parse_bigfloat(text, bits, constants.get());
}

std::optional<BigFloat> value_to_bigfloat(const PyValue& v) {
    std::uint64_t working = mp_precision();
    std::uint64_t f = working > 64 ? working : 64;
    switch (v.tag()) {
    case PyTag::Bool:
    case PyTag::Int:
        return mp_from_i64(v.as_small_int(), f);
    case PyTag::Float:
        return mp_from_f64(v.as_float(), f);
    case PyTag::BigInt: {
        // The same number as reading its decimal text: correctly rounded.
        BigFloat x(mp_facility_bits(f));
        mpfr_set_z(x.get(), v.as_bigint().get_mpz_t(), MPFR_RNDN);
        return x;
    }
    case PyTag::Fraction: {
        const mpq_class& q = v.as_fraction();
        BigFloat num(mp_facility_bits(f));
        BigFloat den(mp_facility_bits(f));
        mpfr_set_z(num.get(), q.get_num_mpz_t(), MPFR_RNDN);
        mpfr_set_z(den.get(), q.get_den_mpz_t(), MPFR_RNDN);
        BigFloat x(mp_facility_bits(f));
        // If both parts fit in f bits, as in 1/3, the division is the only rounding.
        mpfr_div(x.get(), num.get(), den.get(), MPFR_RNDN);
        return x;
    }
    case PyTag::Mpf:
        // Copies the number at its own precision, which can differ from f.
        return v.as_mpf().value.number;
    default:
        return std::nullopt;
    }
}

// ---------------------------------------------------------------------------
// Mpf values
// ---------------------------------------------------------------------------

PyValue mpf_value_new(Mpf value) {
    auto* box = new PyMpfBox;
    box->value = std::move(value);
    return PyValue::from_box(PyTag::Mpf, box);
}

PyValue mpf_value_from_bigfloat(BigFloat&& x) {
    std::uint64_t working = mp_precision();
    // Rounds to 53 bits whatever smaller precision is set: at 20 bits the Float still carries a
    // full double significand.
    if (working <= 53) return PyValue::from_float(bigfloat_to_f64(x));
    mp_round_in_place(x, working);
    return mpf_value_new(Mpf{std::move(x)});
}

PyValue mpf_value_from_bigfloat(const BigFloat& x) {
    // Tested here first so that the Float case does not pay for copying the number.
    if (mp_precision() <= 53) return PyValue::from_float(bigfloat_to_f64(x));
    return mpf_value_from_bigfloat(BigFloat(x));
}

bool mpf_is_nan(const Mpf& x) { return x.number.is_nan(); }
bool mpf_is_inf(const Mpf& x) { return x.number.is_inf(); }
bool mpf_is_zero(const Mpf& x) { return x.number.is_zero(); }

namespace {

std::string_view strip_ascii_space(std::string_view s) {
    constexpr std::string_view space = " \t\n\r\f\v";
    std::size_t b = s.find_first_not_of(space);
    if (b == std::string_view::npos) return {};
    std::size_t e = s.find_last_not_of(space);
    return s.substr(b, e - b + 1);
}

}  // namespace

PyResult mpmath_mpf(const PyValue& x) {
    std::uint64_t p = mp_precision();
    if (p <= 53) {
        auto d = to_float(x);
        if (!d.ok()) return std::move(d).failure();
        return PyValue::from_float(d.value());
    }
    if (x.is(PyTag::Str)) {
        // Empty or all-space text becomes an empty view, fails the grammar, and so arrives as NaN.
        BigFloat n = parse_bigfloat(strip_ascii_space(x.as_str()), p);
        if (n.is_nan()) return value_error("cannot create mpf from " + value_repr(x));
        return mpf_value_from_bigfloat(std::move(n));
    }
    auto n = value_to_bigfloat(x);
    if (!n) return type_error("cannot create mpf from this value");
    // An Mpf made at a higher precision is rounded again here, to the precision in force now.
    return mpf_value_from_bigfloat(std::move(*n));
}

}  // namespace qv
