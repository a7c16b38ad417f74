// Constants of the multiprecision numbers: pi, e and ln 2 from the facility,
// the per-thread fixed-point caches of ln 2 and pi/2 that the exponential and
// trigonometric series read, the per-thread cache of the runtime value pi at
// each working precision, and the mpmath module's attributes.
//
// Both caches are lists in the order entries were added, emptied as a whole
// when full, never changed entry by entry, and borrowed by one reader at a
// time (a second borrow is a broken invariant).
#pragma once

#include "qv-engine/src/py/mp_number.hpp"
#include "qv-engine/src/py/value.hpp"

#include <gmpxx.h>

#include <cstdint>
#include <optional>
#include <string_view>

namespace qv {

// A fixed-point number V x 2^-f; the fractional bit count f travels with the
// caller, not with the value.
using MpFixed = mpz_class;

enum class MpFixedKind : std::uint8_t {
    ln2 = 0,           // ln 2 with w + 32 fractional bits
    half_pi = 1,       // pi/2 with w + 32 fractional bits
    half_pi_wide = 2,  // pi/2 with w + 96 fractional bits
};

// Entries kept by MpFixedConstants and MpPiCache before they are emptied.
inline constexpr std::size_t kMpFixedConstantsMax = 64;
inline constexpr std::size_t kMpPiCacheMax = 32;

// pi and e at p bits, rounded to nearest; NaN when the facility fails.
BigFloat mp_pi(std::uint64_t p, MpConstants& constants);
BigFloat mp_e(std::uint64_t p, MpConstants& constants);

// The constant of a kind for a caller working with w fractional bits, from
// the thread's cache or computed (truncated toward zero) and stored; nothing
// when the facility fails.
std::optional<MpFixed> mp_fixed_constant(MpFixedKind kind, std::uint64_t w, MpConstants& constants);

// pi (a Float at 53 bits or less, else the shared Mpf of the thread's cache),
// inf, nan and eps (Floats at every precision); any other name fails with
// Unsupported "mpmath.{name}".
PyResult mpmath_getattr(std::string_view name);

// Cache sizes, for tests and diagnostics.
std::size_t mp_fixed_constants_size();
std::size_t mp_pi_cache_size();
// The number of fixed-point constants computed (cache misses) in this thread.
std::uint64_t mp_fixed_constants_computed();

}  // namespace qv
