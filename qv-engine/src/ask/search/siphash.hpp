// SipHash (Aumasson and Bernstein, "SipHash: a fast short-input PRF", 2012)
// with a chosen number of compression and finalization rounds: SipHash-1-3
// fingerprints model packs, SipHash-2-4 is the paper's own variant.
#pragma once

#include <cstdint>
#include <string_view>

namespace qv {

// The 64-bit SipHash-c-d of `data` under the key (k0, k1), the key halves
// read as little-endian words as in the paper.
std::uint64_t siphash(int c_rounds, int d_rounds, std::uint64_t k0, std::uint64_t k1, std::string_view data);

inline std::uint64_t siphash13(std::uint64_t k0, std::uint64_t k1, std::string_view data) {
    return siphash(1, 3, k0, k1, data);
}

inline std::uint64_t siphash24(std::uint64_t k0, std::uint64_t k1, std::string_view data) {
    return siphash(2, 4, k0, k1, data);
}

}  // namespace qv
