/*
 * Computes a keyed 64-bit hash of a byte string with a caller-chosen number of rounds. The key
 * seeds four state words, each 8-byte block is mixed in, and a last block carries the leftover
 * bytes and the length. Finalization rounds then fold the state into one value.
 */
#include "qv-engine/src/ask/search/siphash.hpp"

#include <bit>

namespace qv {

namespace {

struct SipState {
    std::uint64_t v0, v1, v2, v3;

    // The statements feed one another, so their order is part of the result.
    void round() {
        v0 += v1;
        v1 = std::rotl(v1, 13);
        v1 ^= v0;
        v0 = std::rotl(v0, 32);
        v2 += v3;
        v3 = std::rotl(v3, 16);
        v3 ^= v2;
        v0 += v3;
        v3 = std::rotl(v3, 21);
        v3 ^= v0;
        v2 += v1;
        v1 = std::rotl(v1, 17);
        v1 ^= v2;
        v2 = std::rotl(v2, 32);
    }

    void compress(std::uint64_t m, int rounds) {
        v3 ^= m;
        for (int r = 0; r < rounds; ++r) round();
        v0 ^= m;
    }
};

// Assembling by shifts gives the same value on any host byte order; n must be at most 8, and 0
// yields 0.
std::uint64_t load_le(const unsigned char* p, std::size_t n) {
    std::uint64_t m = 0;
    for (std::size_t k = 0; k < n; ++k) m |= static_cast<std::uint64_t>(p[k]) << (8 * k);
    return m;
}

}  // namespace

std::uint64_t siphash(int c_rounds, int d_rounds, std::uint64_t k0, std::uint64_t k1, std::string_view data) {
    SipState s{k0 ^ 0x736f6d6570736575ULL, k1 ^ 0x646f72616e646f6dULL, k0 ^ 0x6c7967656e657261ULL,
               k1 ^ 0x7465646279746573ULL};
    const auto* bytes = reinterpret_cast<const unsigned char*>(data.data());
    // For 11 bytes, whole is 8: one full block, then a last block with 3 bytes and the length 11.
    const std::size_t whole = data.size() - data.size() % 8;
    for (std::size_t at = 0; at < whole; at += 8) s.compress(load_le(bytes + at, 8), c_rounds);
    // The last block holds the remaining bytes and the length modulo 256 in its top byte.
    const std::uint64_t last = load_le(bytes + whole, data.size() - whole) | (static_cast<std::uint64_t>(data.size()) << 56);
    s.compress(last, c_rounds);
    s.v2 ^= 0xff;
    for (int r = 0; r < d_rounds; ++r) s.round();
    return s.v0 ^ s.v1 ^ s.v2 ^ s.v3;
}

}  // namespace qv
