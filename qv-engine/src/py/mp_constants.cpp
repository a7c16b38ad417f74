/*
 * Computes pi, e and ln 2 with MPFR and keeps the costly forms in two per-thread caches:
 * fixed-point integers keyed by kind and bits, and the runtime value of pi keyed by precision.
 * Both follow the same path: borrow the cache, search it linearly, compute on a miss, empty the
 * cache if it is full, then store. The borrow lasts through the computation, so code run during a
 * miss must not come back to the same cache, or it panics.
 */
#include "qv-engine/src/py/mp_constants.hpp"

#include "qv-engine/src/platform/panic.hpp"
#include "qv-engine/src/py/mp_series.hpp"

#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace qv {

namespace {

// A per-thread cache with its borrow flag. `gone` outlives the cache (it is
// trivially destructible), so a use after the thread's destructors have run
// is caught instead of touching freed memory.
template <class Entry>
struct CacheCell {
    std::vector<Entry> entries;
    bool borrowed = false;
    bool* gone;
    explicit CacheCell(bool* gone_flag) : gone(gone_flag) {}
    ~CacheCell() { *gone = true; }
};

template <class Entry>
class CacheBorrow {
public:
    explicit CacheBorrow(CacheCell<Entry>& cell, const char* what) : cell_(cell) {
        // The flag catches re-entry on the same thread, where a nested push_back or clear would
        // invalidate the entries the outer user is walking.
        if (cell_.borrowed) panic(std::string(what) + " borrowed twice");
        cell_.borrowed = true;
    }
    ~CacheBorrow() { cell_.borrowed = false; }
    CacheBorrow(const CacheBorrow&) = delete;
    CacheBorrow& operator=(const CacheBorrow&) = delete;
    std::vector<Entry>& entries() { return cell_.entries; }

private:
    CacheCell<Entry>& cell_;
};

struct FixedEntry {
    std::uint64_t bits;
    MpFixedKind kind;
    MpFixed value;
};

struct PiEntry {
    std::uint64_t precision;
    PyValue value;
};

thread_local bool fixed_constants_gone = false;
thread_local bool pi_cache_gone = false;
// Counts successful computations, not cached entries: it keeps growing when the cache is emptied.
thread_local std::uint64_t fixed_constants_computed = 0;

CacheCell<FixedEntry>& fixed_constants_cell() {
    // The flag has to be read before the cell is named, because a destroyed thread_local is not
    // constructed again.
    if (fixed_constants_gone) panic("mpmath constants");
    thread_local CacheCell<FixedEntry> cell(&fixed_constants_gone);
    return cell;
}

CacheCell<PiEntry>& pi_cache_cell() {
    if (pi_cache_gone) panic("mpmath constants");
    thread_local CacheCell<PiEntry> cell(&pi_cache_gone);
    return cell;
}

// The facility's constant at p bits, rounded to p.
template <class Compute>
BigFloat facility_constant(std::uint64_t p, Compute compute) {
    // Rounds twice: MPFR first fills whole words, then the value is cut to exactly p bits.
    BigFloat x(mp_facility_bits(p));
    compute(x.get(), MPFR_RNDN);
    mp_round_in_place(x, p);
    return x;
}

std::optional<MpFixed> compute_fixed_constant(MpFixedKind kind, std::uint64_t w, MpConstants& constants) {
    // The value carries more fraction bits than asked for: w = 100 gives 196 for half_pi_wide and
    // 132 for the other kinds.
    std::uint64_t f = kind == MpFixedKind::half_pi_wide ? w + 96 : w + 32;
    BigFloat c = kind == MpFixedKind::ln2
                     ? facility_constant(f, [](mpfr_ptr x, mpfr_rnd_t r) { mpfr_const_log2(x, r); })
                     : mp_pi(f, constants);
    if (!c.is_regular()) return std::nullopt;
    std::optional<MpFixed> v = mp_number_to_fixed(c, f);
    // Kinds other than ln2 start from pi. Shifting right by one bit, rounding down, makes it pi/2
    // at the same scale f.
    if (v && kind != MpFixedKind::ln2) mpz_fdiv_q_2exp(v->get_mpz_t(), v->get_mpz_t(), 1);
    return v;
}

}  // namespace

BigFloat mp_pi(std::uint64_t p, MpConstants&) {
    return facility_constant(p, [](mpfr_ptr x, mpfr_rnd_t r) { mpfr_const_pi(x, r); });
}

BigFloat mp_e(std::uint64_t p, MpConstants&) {
    return facility_constant(p, [](mpfr_ptr x, mpfr_rnd_t r) {
        // 1 is exact at any precision, and MPFR allows the exponential to overwrite its own
        // argument.
        mpfr_set_ui(x, 1, r);
        mpfr_exp(x, x, r);
    });
}

std::optional<MpFixed> mp_fixed_constant(MpFixedKind kind, std::uint64_t w, MpConstants& constants) {
    CacheBorrow<FixedEntry> cache(fixed_constants_cell(), "mpmath fixed constants");
    for (const FixedEntry& e : cache.entries()) {
        if (e.kind == kind && e.bits == w) return e.value;
    }
    std::optional<MpFixed> v = compute_fixed_constant(kind, w, constants);
    // A failure is neither stored nor counted, so the next call with the same key tries again.
    if (!v) return std::nullopt;
    ++fixed_constants_computed;
    // A full cache is dropped whole instead of evicting one entry. The value being returned is
    // held in v, so it is unaffected.
    if (cache.entries().size() >= kMpFixedConstantsMax) cache.entries().clear();
    cache.entries().push_back(FixedEntry{w, kind, *v});
    return v;
}

PyResult mpmath_getattr(std::string_view name) {
    if (name == "pi") {
        std::uint64_t p = mp_precision();
        // Up to 53 bits a double holds pi as well as an Mpf would, so this path leaves the cache
        // alone.
        if (p <= 53) return PyValue::from_float(3.141592653589793);
        CacheBorrow<PiEntry> cache(pi_cache_cell(), "mpmath pi cache");
        for (const PiEntry& e : cache.entries()) {
            if (e.precision == p) return e.value;
        }
        // The lambda's scope ends the constants borrow before the result is turned into a runtime
        // value.
        BigFloat pi = [&] {
            MpConstantsBorrow constants;
            return mp_pi(p, constants.get());
        }();
        PyValue value = mpf_value_from_bigfloat(std::move(pi));
        if (cache.entries().size() >= kMpPiCacheMax) cache.entries().clear();
        // The precision is part of the entry because the working precision can change between
        // calls, and a pi made at 100 bits must not serve 200.
        cache.entries().push_back(PiEntry{p, value});
        return value;
    }
    if (name == "inf") return PyValue::from_float(HUGE_VAL);
    if (name == "nan") return PyValue::from_float(std::nan(""));
    if (name == "eps") return PyValue::from_float(0x1p-52);
    return unsupported_error("mpmath." + std::string(name));
}

std::size_t mp_fixed_constants_size() {
    // Borrows like any other user, so calling it while a constant is being computed on this thread
    // panics.
    CacheBorrow<FixedEntry> cache(fixed_constants_cell(), "mpmath fixed constants");
    return cache.entries().size();
}

std::size_t mp_pi_cache_size() {
    CacheBorrow<PiEntry> cache(pi_cache_cell(), "mpmath pi cache");
    return cache.entries().size();
}

std::uint64_t mp_fixed_constants_computed() { return fixed_constants_computed; }

}  // namespace qv
