#include "qv-engine/src/ask/search/siphash.hpp"

#include <gtest/gtest.h>

#include <string>

namespace qv {
namespace {

std::string counting_bytes(std::size_t n) {
    std::string s;
    for (std::size_t k = 0; k < n; ++k) s.push_back(static_cast<char>(k));
    return s;
}

// The test vector of the SipHash paper (appendix A): key 00 01 .. 0f,
// message 00 01 .. 0e.
TEST(SipHash, PaperVector24) {
    EXPECT_EQ(siphash24(0x0706050403020100ULL, 0x0f0e0d0c0b0a0908ULL, counting_bytes(15)), 0xa129ca6149be45e5ULL);
}

// SipHash-1-3 under the zero key: the string hash of CPython 3.11 (whose
// algorithm is siphash13) with PYTHONHASHSEED=0, which zeroes the key:
//   PYTHONHASHSEED=0 python3 -c "print(hash(b'a') & 0xffffffffffffffff)"
TEST(SipHash, ZeroKey13) {
    const std::pair<std::string, std::uint64_t> cases[] = {
        {"a", 4644417185603328019ULL},
        {"abcdefgh", 4574395652268504554ULL},  // one whole block, then the length block
        {"hello world, siphash", 10848750596734098677ULL},
        {counting_bytes(15), 17514137373579004394ULL},
        {counting_bytes(64), 8493894268803903686ULL},
    };
    for (const auto& [data, hash] : cases) EXPECT_EQ(siphash13(0, 0, data), hash) << data.size() << " bytes";
}

}  // namespace
}  // namespace qv
