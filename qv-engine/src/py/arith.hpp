// Arithmetic operators of runtime values and the per-thread work limit.
//
// [SECTION] Work limit
// [SECTION] Operators
// [SECTION] Numeric helpers
//
// Each operator tries its paths in a fixed order: the common pairs first (a
// float with a float, Bool or Int; two 64-bit integers), then the
// multiprecision path (an Mpf operand) and the symbolic path (a Sym or Poly
// operand) of py/op_paths.hpp, then the other plain kinds: big integers,
// complex, Fractions, sequences, and last the float fallback. Exact integer results are in normal form (Int
// when they fit in 64 bits, BigInt otherwise). Nothing throws: every failure
// is a PyError in the result.
#pragma once

#include "qv-engine/src/py/op_paths.hpp"
#include "qv-engine/src/py/value.hpp"

#include <complex>
#include <cstdint>
#include <limits>
#include <string_view>
#include <utility>

namespace qv {

// ---------------------------------------------------------------------------
// [SECTION] Work limit
// ---------------------------------------------------------------------------

// The thread's count of counted operations (+, -, *, /, <, <=) and the
// largest count at which one may still compute. The limit is absolute: a
// governed run sets it to the current count plus its allowance.
struct WorkLimitState {
    std::uint64_t work_steps = 0;
    std::uint64_t work_limit = std::numeric_limits<std::uint64_t>::max();  // unlimited
    bool work_limit_hit = false;
};

inline WorkLimitState& work_limit_state() {
    thread_local WorkLimitState state;
    return state;
}

// Counts one step before anything else is looked at; past the limit it sets
// the hit flag and fails with Unsupported "work limit".
inline PyStatus work_step() {
    WorkLimitState& w = work_limit_state();
    ++w.work_steps;
    if (w.work_steps > w.work_limit) [[unlikely]] {
        w.work_limit_hit = true;
        return unsupported_error("work limit");
    }
    return py_ok();
}

// What a governed run used: the steps it took and whether it was refused.
struct WorkRunUsage {
    std::uint64_t steps = 0;
    bool limit_hit = false;
};

// A run under an allowance of steps. The limit is set on construction
// (saturating at 2^64 - 1, the hit flag cleared) and lifted again by finish()
// or, if finish() was never called, by the destructor.
class GovernedWork {
public:
    explicit GovernedWork(std::uint64_t allowance);
    ~GovernedWork();
    GovernedWork(const GovernedWork&) = delete;
    GovernedWork& operator=(const GovernedWork&) = delete;

    // Lifts the limit, reads and clears the hit flag, and reports the usage.
    WorkRunUsage finish();

private:
    std::uint64_t start_steps_;
    bool finished_ = false;
};

// ---------------------------------------------------------------------------
// [SECTION] Operators
// ---------------------------------------------------------------------------

PyResult value_add(const PyValue& a, const PyValue& b);       // a + b, counts a step
PyResult value_sub(const PyValue& a, const PyValue& b);       // a - b, counts a step
PyResult value_mul(const PyValue& a, const PyValue& b);       // a * b, counts a step
PyResult value_truediv(const PyValue& a, const PyValue& b);   // a / b, counts a step
PyResult value_floordiv(const PyValue& a, const PyValue& b);  // a // b
PyResult value_mod(const PyValue& a, const PyValue& b);       // a % b
PyResult value_neg(const PyValue& a);                         // -a

// ---------------------------------------------------------------------------
// [SECTION] Numeric helpers
// ---------------------------------------------------------------------------

// Bool, Int, BigInt, Float and Mpf: the kinds the float fallback accepts.
bool is_plain_number(const PyValue& v);
// Bool, Int, BigInt and Fraction: the exact kinds.
bool is_rational(const PyValue& v);

// Floor quotient and remainder of doubles, the remainder with the sign of y;
// ZeroDivision when y is zero.
PyResultOf<std::pair<double, double>> float_divmod(double x, double y);

// (ar·br - ai·bi, ai·br + ar·bi) in plain double arithmetic: no recovery of
// infinities from NaN parts.
std::complex<double> complex_product(std::complex<double> a, std::complex<double> b);
// Smith's division; ZeroDivision for a zero divisor, (NaN, NaN) when the
// divisor has a NaN part.
PyResultOf<std::complex<double>> complex_quotient(std::complex<double> a, std::complex<double> b);

}  // namespace qv
