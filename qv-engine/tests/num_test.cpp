#include "qv-engine/src/text/num.hpp"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(Num, FormatSignificant) {
    struct Case {
        double x;
        unsigned n;
        const char* text;
    } cases[] = {
        {0.1, 6, "0.1"},
        {123456, 6, "123456"},
        {1234567, 6, "1.23457e+06"},
        {123456789, 6, "1.23457e+08"},
        {1e-05, 6, "1e-05"},
        {0.0001, 6, "0.0001"},
        {0.0001234, 6, "0.0001234"},
        {0.000012345, 3, "1.23e-05"},
        {123.456, 6, "123.456"},
        {100, 3, "100"},
        {1e100, 6, "1e+100"},
        {-42.0, 6, "-42"},
        {-1234567, 3, "-1.23e+06"},
        // Ties of the exact binary value go to even.
        {2.5, 1, "2"},
        {3.5, 1, "4"},
        {1234.5, 4, "1234"},
        {0.125, 2, "0.12"},
        {0.375, 2, "0.38"},
        // 2.675 is 2.67499999... in binary: no tie, rounds down.
        {2.675, 3, "2.67"},
        // A carry into a new digit moves the exponent before the form is chosen.
        {9.9999999, 3, "10"},
        {999.96, 4, "1000"},
        {99999.5, 5, "1e+05"},
        {9.9999e-5, 3, "0.0001"},
        // 0 digits count as 1.
        {2.5, 0, "2"},
        {1234567, 0, "1e+06"},
        {5e-324, 3, "4.94e-324"},
        {1.7976931348623157e308, 17, "1.7976931348623157e+308"},
        // The exact binary value of 0.1, all 55 digits, zeros after it dropped.
        {0.1, 60, "0.1000000000000000055511151231257827021181583404541015625"},
        {1e22, 30, "10000000000000000000000"},
        {0.0, 6, "0"},
        {-0.0, 6, "-0"},
        {std::nan(""), 6, "nan"},
        {-std::nan(""), 6, "nan"},
        {kInf, 6, "inf"},
        {-kInf, 6, "-inf"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(qv::format_significant(c.x, c.n), c.text) << c.x << " at " << c.n;
    }
}

TEST(Num, FormatSignificantAtHugeCounts) {
    // Exact values from Python's decimal.Decimal(x).
    // 2^-1074 has 751 significant digits; a count far beyond shows all of
    // them exactly, with the padding zeros dropped.
    std::string tiny = qv::format_significant(5e-324, qv::kMaxSignificantDigits);
    EXPECT_EQ(tiny.substr(0, 20), "4.940656458412465441");
    EXPECT_EQ(tiny.substr(tiny.size() - 14), "447265625e-324");
    EXPECT_EQ(tiny.size(), 751u + 1 + 5);

    // 1/3 is exact after 54 significant digits; counts past the limit are clamped.
    std::string third = qv::format_significant(1.0 / 3, qv::kMaxSignificantDigits);
    EXPECT_EQ(third, "0.333333333333333314829616256247390992939472198486328125");
    EXPECT_EQ(qv::format_significant(1.0 / 3, 1u << 30), third);
    // 1e300 is an integer of 301 digits: written plain at 400 digits.
    EXPECT_EQ(qv::format_significant(1e300, 400),
              "1000000000000000052504760255204420248704468581108159154915854115511802457988908195786371375080447864043704443832883878176942523235360430575644792184786706982848387200926575803737830233794788090059368953234970799945081119038967640880074652742780142494579258788820056842838115669472196386865459400540160");
}

TEST(Num, FloatRepr) {
    struct Case {
        double x;
        const char* text;
    } cases[] = {
        {0.1, "0.1"},
        {1.0, "1.0"},
        {5.0, "5.0"},
        {-2.5, "-2.5"},
        {123.45, "123.45"},
        {100000.0, "100000.0"},
        {1e15, "1000000000000000.0"},
        {9999999999999998.0, "9999999999999998.0"},
        {1e16, "1e+16"},
        {1.5e300, "1.5e+300"},
        {1e22, "1e+22"},
        {0.001, "0.001"},
        {0.0001, "0.0001"},
        {0.00012345, "0.00012345"},
        {1e-05, "1e-05"},
        {9.999999999999999e-05, "9.999999999999999e-05"},
        {1.5e-07, "1.5e-07"},
        {2.5e-100, "2.5e-100"},
        {5e-324, "5e-324"},
        {1.7976931348623157e308, "1.7976931348623157e+308"},
        {0.0, "0.0"},
        {-0.0, "-0.0"},
        {std::nan(""), "nan"},
        {kInf, "inf"},
        {-kInf, "-inf"},
    };
    for (const Case& c : cases) EXPECT_EQ(qv::float_repr(c.x), c.text) << c.x;
}

TEST(Num, FormatComplexPart) {
    struct Case {
        double x;
        const char* text;
    } cases[] = {
        {3.0, "3"},     {-2.0, "-2"},   {-0.0, "-0"},  {0.0, "0"},
        {1.5, "1.5"},   {1e15, "1000000000000000"},    {1e22, "1e+22"},
        {1e16, "1e+16"}, {std::nan(""), "nan"},        {kInf, "inf"}, {-kInf, "-inf"},
    };
    for (const Case& c : cases) EXPECT_EQ(qv::format_complex_part(c.x), c.text) << c.x;
}

// Random bit patterns: float_repr reads back exactly and no shorter text
// would; 17 significant digits always read back too.
TEST(Num, TextsReadBackExactly) {
    std::mt19937_64 rng(20240531);
    for (int i = 0; i < 20000; ++i) {
        std::uint64_t bits = rng();
        double x;
        std::memcpy(&x, &bits, sizeof x);
        if (!std::isfinite(x)) continue;
        std::string repr = qv::float_repr(x);
        ASSERT_EQ(std::strtod(repr.c_str(), nullptr), x) << repr;
        std::string sig = qv::format_significant(x, 17);
        ASSERT_EQ(std::strtod(sig.c_str(), nullptr), x) << sig;

        qv::ShortestDecimal d = qv::shortest_decimal(x);
        if (d.len > 1) {
            std::string shorter = qv::format_significant(x, static_cast<unsigned>(d.len - 1));
            ASSERT_NE(std::strtod(shorter.c_str(), nullptr), x) << repr << " vs " << shorter;
        }
    }
}

}  // namespace

namespace {

// The digits and exponent of std::to_chars' shortest scientific text.
std::pair<std::string, int> to_chars_shortest(double x) {
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, std::fabs(x), std::chars_format::scientific);
    std::string text(buf, end);
    const std::size_t e = text.find('e');
    std::string digits;
    for (char c : text.substr(0, e)) {
        if (c != '.') digits.push_back(c);
    }
    return {digits, std::stoi(text.substr(e + 1))};
}

}  // namespace

// Twelve-digit decimals, as rounded outputs are, take a shorter path than
// other numbers: both give to_chars' shortest digits, on both sides of every
// decade and power of two, with trailing zeros, and one step off a decimal.
TEST(Num, ShortestDigitsOfTwelveDigitDecimals) {
    std::mt19937_64 rng(20261214);
    std::uniform_int_distribution<std::int64_t> mantissa(100000000000, 999999999999);
    std::uniform_int_distribution<int> exponent(-14, 36);
    std::vector<double> xs = {1e-11, 9.99999999999e-12, 1e-12, 9.99999999999e32, 1e33, 1e22, 1e23, 0.5,
                              123.0, 556412.800244, 5709335.01926, 1e11, 999999999999.0, 999999999999.5,
                              0x1p-30, 0x1p40, 4503599627370496.0, 0.1, 0.3, 1.0 / 3};
    for (int i = 0; i < 200000; ++i) {
        const std::string text = std::to_string(mantissa(rng)) + "e" + std::to_string(exponent(rng) - 11);
        const double x = std::strtod(text.c_str(), nullptr);
        xs.push_back(x);
        xs.push_back(std::nextafter(x, 0.0));
        xs.push_back(std::round(x));
    }
    for (double x : xs) {
        const qv::ShortestDecimal d = qv::shortest_decimal(x);
        const auto [digits, e] = to_chars_shortest(x);
        ASSERT_EQ(std::string(d.digits, static_cast<std::size_t>(d.len)), digits) << x;
        ASSERT_EQ(d.exponent, e) << x;
    }
}
