// Running sums of many terms that need no list of them.
//
// CompensatedSum is Sum2 of Ogita, Rump and Oishi ("Accurate sum and dot
// product", SIAM J. Sci. Comput. 26, 2005): p + sigma is the sum to within
// gamma(n)^2 * sum |x| (gamma(n) = n eps / (1 - n eps)), which most often
// proves the correctly rounded sum at the cost of a few additions per term.
// ExactAccumulator adds every term exactly into a fixed-point number of
// 32-bit chunks spanning the whole double range (a long accumulator after
// Kulisch, "Computer Arithmetic and Validity", de Gruyter 2008) and always
// gives math.fsum of its terms. Finite terms only.
#pragma once

#include "qv-engine/src/py/pymath_core.hpp"

#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace geo {

// The correctly rounded value of p + sigma, a sum of `count` terms whose
// magnitudes add to `magnitude` carried by Sum2, when its error bound proves
// it; nothing when the sum lies too near a rounding boundary (or is zero or
// tiny).
inline std::optional<double> proven_rounded_sum(double p, double sigma, double magnitude, double count) {
    const double eps = 0x1p-53;
    if (!(count > 0 && count * eps < 0.01)) return std::nullopt;
    const double gamma = count * eps / (1 - count * eps);
    // Doubled for the rounding of the bound itself.
    const double bound = 2 * (gamma * gamma) * magnitude;
    // r + e = p + sigma exactly; the exact sum lies within bound of it.
    const double r = p + sigma;
    const double z = r - p;
    const double e = (p - (r - z)) + (sigma - z);
    if (!(std::isfinite(r) && r != 0.0 && std::isfinite(magnitude) && magnitude > 1e-250)) return std::nullopt;
    // The neighbours of r (finite, not zero) by one step of its bits.
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(r);
    const double above = std::bit_cast<double>(r > 0 ? bits + 1 : bits - 1);
    const double below = std::bit_cast<double>(r > 0 ? bits - 1 : bits + 1);
    const double up = above - r;
    const double down = r - below;
    // Strictly inside the rounding interval of r: r is the rounded sum.
    if (e + 4 * bound < up / 2 && -e + 4 * bound < down / 2) return r;
    return std::nullopt;
}

class CompensatedSum {
public:
    void add(double x) {
        const double t = p_ + x;
        const double z = t - p_;
        sigma_ += (p_ - (t - z)) + (x - z);  // the exact error of p + x
        p_ = t;
        magnitude_ += std::fabs(x);
        ++count_;
    }

    // The correctly rounded sum when the error bound proves it.
    std::optional<double> rounded() const {
        return proven_rounded_sum(p_, sigma_, magnitude_, static_cast<double>(count_));
    }

private:
    double p_ = 0.0;
    double sigma_ = 0.0;
    double magnitude_ = 0.0;
    std::size_t count_ = 0;
};

class ExactAccumulator {
public:
    // x = m 2^e with m a 53-bit integer, laid over three 32-bit chunks of
    // the fixed-point number whose lowest bit is 2^-1074.
    void add(double x) {
        if (x == 0.0) return;
        if (!std::isfinite(x)) {  // an infinity or NaN has no chunks: the total is theirs (inf - inf is NaN)
            specials_ += x;
            has_specials_ = true;
            return;
        }
        int e = 0;
        const double f = std::frexp(x, &e);  // x = f 2^e, 0.5 <= |f| < 1
        auto m = static_cast<std::int64_t>(std::ldexp(f, 53));
        const int shift = e - 53 + 1074;  // position of the lowest bit of m
        if (shift < 0) {                   // subnormal: m is exact below 2^-1074 only as 0 bits
            m >>= -shift;
            add_at(0, 0, m);
        } else {
            add_at(static_cast<std::size_t>(shift / 32), shift % 32, m);
        }
        if (++pending_ == kCarryEvery) normalise();
    }

    // The partials are exact doubles (each chunk below 2^32 after the
    // carries), so their correctly rounded sum is that of the terms.
    double value() const {
        if (has_specials_) return specials_;
        ExactAccumulator copy = *this;
        copy.normalise();
        // A negative total leaves its sign in the top chunk over positive
        // lower chunks: sum the magnitude instead, whose chunks are all small.
        const bool negative = copy.chunks_[kChunks - 1] < 0;
        if (negative) {
            for (std::int64_t& c : copy.chunks_) c = -c;
            copy.normalise();
        }
        std::vector<double> parts;
        for (std::size_t k = 0; k < kChunks; ++k) {
            if (copy.chunks_[k] != 0) {
                parts.push_back(std::ldexp(static_cast<double>(copy.chunks_[k]), static_cast<int>(32 * k) - 1074));
            }
        }
        const double sum = qv::fsum_doubles(parts);
        return negative ? -sum : sum;
    }

private:
    double specials_ = 0.0;
    bool has_specials_ = false;
    static constexpr std::size_t kChunks = 2100 / 32 + 3;
    static constexpr std::uint32_t kCarryEvery = 1u << 28;

    void add_at(std::size_t k, int offset, std::int64_t m) {
        const bool negative = m < 0;
        const unsigned __int128 v = static_cast<unsigned __int128>(negative ? -m : m) << offset;
        const std::int64_t sign = negative ? -1 : 1;
        chunks_[k] += sign * static_cast<std::int64_t>(static_cast<std::uint32_t>(v));
        chunks_[k + 1] += sign * static_cast<std::int64_t>(static_cast<std::uint32_t>(v >> 32));
        chunks_[k + 2] += sign * static_cast<std::int64_t>(static_cast<std::uint32_t>(v >> 64));
    }

    // Carries so that every chunk but the top one lies in [0, 2^32).
    void normalise() {
        for (std::size_t k = 0; k + 1 < kChunks; ++k) {
            const std::int64_t carry = chunks_[k] >> 32;  // floor division by 2^32
            chunks_[k] -= carry * (std::int64_t{1} << 32);
            chunks_[k + 1] += carry;
        }
        pending_ = 0;
    }

    std::int64_t chunks_[kChunks] = {};
    std::uint32_t pending_ = 0;
};

}  // namespace geo
