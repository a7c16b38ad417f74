/*
 * Checks the small helpers that the procedures share: argument checks, angle wrapping, ellipsoid
 * constants, rounding, integer ranges, line fits, linear solving, quadrature, exact summation and
 * per-thread constants. Most tests walk a table of cases and compare either the text from outcome
 * ("ok" or the error message) or the resulting doubles. Many comparisons of doubles are exact, so
 * a change in the order of arithmetic can fail a test even when the result is just as accurate.
 * Where no short table would do, the helper is compared with a slower reference over inputs drawn
 * from a fixed seed, so a failure repeats on the next run.
 */
#include "geospatial-analytics/tests/procedures/body_results.hpp"
#include "geospatial-analytics/src/procedures/support/angles.hpp"
#include "geospatial-analytics/src/procedures/support/module_constant.hpp"
#include "geospatial-analytics/src/procedures/support/input_checks.hpp"
#include "geospatial-analytics/src/procedures/support/ellipsoid.hpp"
#include "geospatial-analytics/src/procedures/support/rounding.hpp"
#include "geospatial-analytics/src/procedures/support/integer_range.hpp"
#include "geospatial-analytics/src/procedures/support/line_fit.hpp"
#include "geospatial-analytics/src/procedures/support/least_squares.hpp"
#include "geospatial-analytics/src/procedures/support/quadrature.hpp"
#include "geospatial-analytics/src/procedures/support/double_maths.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace {

using qv::PyErrorKind;
using qv::PyTag;
using qv::PyValue;

constexpr double inf = std::numeric_limits<double>::infinity();
// NaN compares unequal even to itself, so an expected NaN is tested with std::isnan and cannot sit
// in an expected column.
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

using body_results::F;
using body_results::I;
using body_results::S;
using body_results::outcome;

// The checks run while the table is being built; the loop only compares the stored statuses. The
// label in what is printed on failure to tell the rows apart.
TEST(ProcedureChecks, NumberChecksRefuseEveryNonFiniteOrWrongSignedValue) {
    mpz_class huge;
    // Every finite double is below 2^1024, so this Int is the smallest power of two that has no
    // finite double. It must be refused as not finite, while the Int 3 passes.
    mpz_ui_pow_ui(huge.get_mpz_t(), 2, 1024);
    struct Case {
        const char* what;
        qv::PyStatus status;
        std::string expected;
    };
    // Signs are judged by comparison, not by the sign bit: -0.0 equals zero, so it fails the
    // positive check and passes the nonnegative one. There is no tolerance either, as 1e-300 is
    // positive and -1e-300 is negative. A Bool is refused although an Int is accepted.
    const Case cases[] = {
        {"Bool", geo::check_finite("x", {qv::py_bool(true)}), "x must be a finite number"},
        {"Int", geo::check_finite("x", {I(3)}), "ok"},
        {"second value NaN", geo::check_finite("x", {F(1.0), F(nan)}), "x must be a finite number"},
        {"infinity", geo::check_finite("x", F(-inf)), "x must be a finite number"},
        {"2^1024", geo::check_finite("x", qv::int_value_from_bigint(huge)), "x must be a finite number"},
        {"str", geo::check_finite("x", S("10")), "x must be a finite number"},
        {"None", geo::check_finite("x", PyValue()), "x must be a finite number"},
        {"positive 0.0", geo::check_positive("the distance", F(0.0)), "the distance must be a positive number"},
        {"positive -0.0", geo::check_positive("the distance", F(-0.0)), "the distance must be a positive number"},
        {"positive 1e-300", geo::check_positive("d", F(1e-300)), "ok"},
        {"nonnegative -0.0", geo::check_nonnegative("r", F(-0.0)), "ok"},
        {"nonnegative -1e-300", geo::check_nonnegative("r", F(-1e-300)), "r must be zero or positive"},
        {"items of a list", geo::check_positive_items("each w", qv::py_float_list({1.0, 2.0, -1.0})),
         "each w must be a positive number"},
    };
    for (const Case& c : cases) EXPECT_EQ(outcome(c.status), c.expected) << c.what;
}

TEST(ProcedureChecks, LatitudeLongitudeAndProjectionPointChecks) {
    struct Case {
        const char* what;
        qv::PyStatus status;
        std::string expected;
    };
    // Both ends of the longitude range are included. In check_lat_lon the limit itself is allowed
    // (-89.5 with limit 89.5), but the poles never are: latitude 90 with limit 90 is not beyond
    // the limit and still gets the "strictly between" message. Latitude 86 with limit 85.06 gets
    // the message that quotes the limit.
    const Case cases[] = {
        {"lon Int 540", geo::check_longitude("lon", I(540)), "ok"},
        {"lon -540.0", geo::check_longitude("lon", F(-540.0)), "ok"},
        {"lon 540.0000001", geo::check_longitude("lon", F(540.0000001)),
         "lon must be a longitude in degrees (-540 to 540)"},
        {"lon Int -541", geo::check_longitude("lon", I(-541)), "lon must be a longitude in degrees (-540 to 540)"},
        {"lon str", geo::check_longitude("lon", S("10")), "lon must be a finite number"},
        {"lat 90 inclusive", geo::check_latitude("lat", F(90.0), true), "ok"},
        {"lat 90 exclusive", geo::check_latitude("lat", F(90.0), false),
         "lat must lie strictly between -90 and 90 degrees"},
        {"lat -90.5 inclusive", geo::check_latitude("the origin's lat", F(-90.5), true),
         "the origin's lat must lie between -90 and 90 degrees"},
        {"lat NaN", geo::check_latitude("lat1", F(nan), false), "lat1 must be a finite number"},
        {"limit 85.06", geo::check_lat_lon(F(86), F(0), F(85.06)),
         "the latitude must lie within 85.06 degrees of the equator"},
        {"limit Int 90, lat at the pole", geo::check_lat_lon(F(90), F(0), I(90)),
         "lat must lie strictly between -90 and 90 degrees"},
        {"bad lon", geo::check_lat_lon(F(10), F(600), I(90)), "lon must be a longitude in degrees (-540 to 540)"},
        {"at the limit", geo::check_lat_lon(F(-89.5), F(0), F(89.5)), "ok"},
    };
    for (const Case& c : cases) EXPECT_EQ(outcome(c.status), c.expected) << c.what;
}

// The condition may be a runtime value and is judged by its truth: an empty list counts as false
// and a non-empty string as true. The message may be one too, so the Int 42 is reported as the
// text 42.
TEST(ProcedureChecks, RequireUsesTruthAndStrOfMessage) {
    EXPECT_EQ(outcome(geo::require(false, "the polygon has no area")), "the polygon has no area");
    EXPECT_EQ(outcome(geo::require(qv::py_list({}), I(42))), "42");
    EXPECT_EQ(outcome(geo::require(S("x"), S("never"))), "ok");
}

TEST(AngleNormalisers, WrapAndNormaliseKeepTheirRangesAndSigns) {
    struct Case {
        double x, wrapped, normalised;
    };
    // Wrapped values lie in (-180, 180], so -180 and -540 both give 180; normalised values lie in
    // [0, 360). For -1e-20 the sum 360 - 1e-20 rounds to 360.0, which is outside the range, so the
    // azimuth must come out as 0.0. The last row is one step of the double grid below 360, and
    // wrapping it leaves exactly that step, about -5.7e-14.
    const Case cases[] = {
        {190, -170, 190},   {-190, 170, 170},  {180, 180, 180},    {-180, 180, 180}, {540, 180, 180},
        {-540, 180, 180},   {-0.0, 0.0, 0.0},  {-90, -90, 270},    {360, 0, 0},      {-360, 0, 0},
        {725, 5, 5},        {-1e-20, -1e-20, 0.0},  {359.99999999999994, -5.684341886080802e-14, 359.99999999999994},
    };
    for (const Case& c : cases) {
        double w = geo::wrap_longitude(c.x);
        double a = geo::normalize_azimuth(c.x);
        EXPECT_EQ(w, c.wrapped) << c.x;
        EXPECT_EQ(a, c.normalised) << c.x;
        // EXPECT_EQ treats -0.0 and 0.0 as equal, so the sign of a zero needs its own check. An
        // azimuth may never carry a minus sign, and a wrapped longitude may not when it is zero.
        EXPECT_FALSE(std::signbit(a)) << c.x;
        if (c.wrapped == 0) {
            EXPECT_FALSE(std::signbit(w)) << c.x;
        }
    }
    // The double form has no way to report an error, so infinity comes back as NaN. The runtime
    // form returns a Type error for a string.
    EXPECT_TRUE(std::isnan(geo::wrap_longitude(inf)));
    auto bad = geo::wrap_longitude(S("10"));
    ASSERT_TRUE(bad.is_error());
    EXPECT_EQ(bad.error().kind, PyErrorKind::Type);
}

TEST(Ellipsoids, DerivedQuantitiesMatchToTheLastBitInKeyOrder) {
    struct Row {
        const char* name;
        double f, b, e2, e, ep2, n;
    };
    // The two ellipsoids share the same a, which is why Row leaves it out, and their f first
    // differs in the ninth significant digit. Their b differ by only about 0.0001, so a loose
    // tolerance could not tell one from the other.
    const Row rows[] = {
        {"WGS84", 0.0033528106647474805, 6356752.314245179, 0.0066943799901413165, 0.08181919084262149,
         0.006739496742276434, 0.0016792203863837047},
        {"GRS80", 0.003352810681182319, 6356752.314140356, 0.006694380022900787, 0.08181919104281579,
         0.006739496775478957, 0.0016792203946287448},
    };
    for (const Row& r : rows) {
        auto dict = geo::ellipsoid_parameters(S(r.name));
        ASSERT_TRUE(dict.ok()) << r.name;
        const auto& entries = dict.value().as_dict().entries;
        const char* keys[] = {"a", "f", "b", "e2", "e", "ep2", "n"};
        const double values[] = {6378137.0, r.f, r.b, r.e2, r.e, r.ep2, r.n};
        ASSERT_EQ(entries.size(), 7u);
        // Entries are read by position, so the order of the keys is part of what callers may rely
        // on, along with the values.
        for (std::size_t i = 0; i < 7; ++i) {
            EXPECT_EQ(entries[i].first.as_str(), keys[i]) << r.name;
            EXPECT_EQ(entries[i].second.as_float(), values[i]) << r.name << " " << keys[i];
        }
        // The caller owns the dict: changing it leaves the next call alone.
        qv::dict_set_item(dict.value(), S("a"), F(1.0));
        auto again = geo::ellipsoid_by_name(S(r.name));
        ASSERT_TRUE(again.ok());
        EXPECT_EQ(again.value().a, 6378137.0);
        // Reading the dict back must give the same bits, so passing an ellipsoid through its
        // runtime form loses nothing.
        auto read_back = geo::ellipsoid_from_dict(geo::ellipsoid_parameters(S(r.name)).value());
        ASSERT_TRUE(read_back.ok());
        EXPECT_EQ(read_back.value().ep2, r.ep2);
    }
    // Names match exactly, with no trimming or change of case. None and a number get the same
    // message as an unknown name, not a type error.
    for (PyValue bad : {S("wgs84"), S(""), S(" WGS84"), S("WGS 84"), PyValue(), F(84)}) {
        EXPECT_EQ(outcome(geo::ellipsoid_parameters(bad)), "the ellipsoid must be WGS84 or GRS80");
    }
}

TEST(OutputRounding, TwelveSignificantDigitsOfFloatsOnly) {
    struct Case {
        double x, expected;
    };
    // The count is of significant digits, not decimals: 123456789012345.6 loses its last three
    // whole digits, while 1e-20 / 3 keeps twelve digits far behind the decimal point. Infinity
    // passes through, and -0.0 loses its sign.
    const Case cases[] = {
        {0.1 + 0.2, 0.3},
        {6356752.314245179, 6356752.31425},
        {1.0 / 3, 0.333333333333},
        {1e-20 / 3, 3.33333333333e-21},
        {123456789012345.6, 123456789012000.0},
        {2.675, 2.675},
        {1e-300, 1e-300},
        {-0.0, 0.0},
        {inf, inf},
    };
    for (const Case& c : cases) {
        auto r = geo::round_significant_12(F(c.x));
        ASSERT_TRUE(r.ok());
        EXPECT_EQ(r.value().as_float(), c.expected) << c.x;
        EXPECT_FALSE(std::signbit(r.value().as_float())) << c.x;
    }
    EXPECT_TRUE(std::isnan(geo::round_significant_12(nan)));

    // Non-floats pass; a tuple becomes a list tidied at every depth.
    auto mixed = geo::round_significant_12(qv::py_tuple({F(1.0000000000001), I(2), qv::py_list({F(0.1 + 0.2)})}));
    ASSERT_TRUE(mixed.ok());
    EXPECT_EQ(qv::value_repr(mixed.value()), "[1.0, 2, [0.3]]");
    for (PyValue same : {qv::py_bool(true), I(7), S("u4pruydqqvj"), PyValue()}) {
        auto r = geo::round_significant_12(same);
        ASSERT_TRUE(r.ok());
        EXPECT_EQ(qv::value_repr(r.value()), qv::value_repr(same));
    }
    // A fraction does not pass through like an Int: it becomes a Float and is then rounded, so
    // even a zero fraction prints as 0.0 and not 0.
    auto third = geo::round_significant_12(qv::fraction_value_new(mpq_class(1, 3)));
    ASSERT_TRUE(third.ok());
    EXPECT_EQ(third.value().as_float(), 0.333333333333);
    auto zero = geo::round_significant_12(qv::fraction_value_new(mpq_class(0)));
    ASSERT_TRUE(zero.ok());
    EXPECT_EQ(qv::value_repr(zero.value()), "0.0");

    // The order of the keys survives, z before a here. A dict inside the dict is refused with a
    // Type error, unlike a nested list, which is tidied.
    auto dict = geo::round_dict_significant_12(qv::py_dict({{S("z"), F(-0.0)}, {S("a"), F(0.1 + 0.2)}}));
    ASSERT_TRUE(dict.ok());
    EXPECT_EQ(qv::value_repr(dict.value()), "{'z': 0.0, 'a': 0.3}");
    auto bad = geo::round_dict_significant_12(qv::py_dict({{S("m"), qv::py_dict({})}}));
    ASSERT_TRUE(bad.is_error());
    EXPECT_EQ(bad.error().kind, PyErrorKind::Type);
}

// The digits as printed and read back: what the rounding must equal bit for bit.
double printed_twelve_digits(double x) {
    char text[40];
    // One digit before the point and eleven after it make twelve significant digits. The longest
    // text, such as -1.79769313486e+308, has 19 characters and fits the buffer.
    std::snprintf(text, sizeof text, "%.11e", x);
    // Adding 0.0 turns -0.0 into 0.0 and changes no other value, which matches the rounding's own
    // rule for zero.
    return std::strtod(text, nullptr) + 0.0;
}

TEST(OutputRounding, EqualsThePrintedDigitsAtEveryMagnitudeAndTie) {
    // Some of these are exact ties after the twelfth digit, such as 123456789012.5 and
    // 123456789013.5, whose even neighbours lie on opposite sides. 999999999999.5 and
    // 9999999999995.0 carry through every digit into the next power of ten. The last row adds the
    // largest and the smallest positive double.
    std::vector<double> values = {
        123456789012.5,    123456789013.5,    0.5,   2.5,    1234567890125.0, 1234567890135.0,
        999999999999.5,    9999999999995.0,   1e11,  1e12,   1e-11,           1e33,
        99999999999.95,    0.1,               1e22,  1e23,   4.35e-11,        6378137.0,
        9007199254740993.0, 1.7976931348623157e308, 5e-324, 1e-300,
    };
    // Doubles of every binary exponent, and numbers a whisker off a decimal
    // half-way point.
    std::mt19937_64 rng(12);
    std::uniform_real_distribution<double> mantissa(1.0, 2.0);
    // From -1074 to 1023 covers the subnormal doubles as well as the normal ones, up to the
    // largest exponent, with 40 random mantissas each.
    for (int e = -1074; e <= 1023; ++e) {
        for (int k = 0; k < 40; ++k) values.push_back(std::ldexp(mantissa(rng), e));
    }
    std::uniform_int_distribution<std::int64_t> digits(100000000000, 999999999999);
    for (int k = 0; k < 20000; ++k) {
        // Twelve digits plus 0.5 is exact in a double, but scaling by 10^-25 to 10^24 usually
        // rounds, so the product may fall on either side of the true half-way point. The two
        // neighbours pushed next make sure that both sides are tried.
        const double half_way = (static_cast<double>(digits(rng)) + 0.5) * std::pow(10.0, k % 50 - 25);
        values.push_back(half_way);
        values.push_back(std::nextafter(half_way, 0.0));
        values.push_back(std::nextafter(half_way, inf));
    }
    for (double x : values) {
        for (double v : {x, -x}) EXPECT_EQ(geo::round_significant_12(v), printed_twelve_digits(v)) << v;
    }
}

TEST(Hypot, EqualsTheRuntimeNormBitForBit) {
    auto runtime_norm = [](double x, double y) {
        const std::array<double, 2> m{std::fabs(x), std::fabs(y)};
        // The NaN flag is passed separately because std::max finds a NaN only in its first
        // argument: for (1, NaN) it returns 1.
        return qv::euclidean_norm(m, std::max(m[0], m[1]), std::isnan(x) || std::isnan(y));
    };
    // Squaring directly would overflow for 1e300 and underflow for 1e-310, so these pairs show
    // whether the values are scaled first. Others pair very unequal sizes, or mix infinity and
    // NaN.
    std::vector<std::pair<double, double>> pairs = {
        {3, 4}, {0, 5}, {-5, 0}, {0, 0}, {1e-310, 1e-310}, {1e300, 1e300}, {1, 1e-200}, {1e-150, 1e150},
        {0x1p1000, 0x1p1000}, {0x1p-1000, 3}, {inf, nan}, {nan, 1}, {1, nan}, {-inf, 2},
    };
    std::mt19937_64 rng(7);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    std::uniform_int_distribution<int> exponent(-1070, 1020), gap(0, 600);
    for (int k = 0; k < 200000; ++k) {
        const int e = exponent(rng);
        // Every third pair makes y up to 600 binary places smaller than x, possibly down to zero;
        // the other pairs share one exponent, where both squares matter to the last bit.
        pairs.emplace_back(std::ldexp(unit(rng), e), std::ldexp(unit(rng), e - gap(rng) * (k % 3 == 0)));
    }
    for (auto [x, y] : pairs) {
        const double ours = geo::hypot2(x, y), theirs = runtime_norm(x, y);
        if (std::isnan(theirs)) {
            EXPECT_TRUE(std::isnan(ours)) << x << " " << y;
        } else {
            EXPECT_EQ(ours, theirs) << x << " " << y;
        }
    }
}

TEST(RoundHalfEven, TiesToEvenWithSignsAndWholeNumbersKept) {
    // 0.49999999999999994 is the largest double below 0.5, and adding 0.5 and taking the floor
    // would wrongly give 1. 4503599627370495.5 is 2^52 - 0.5, the largest double with a fractional
    // part, and goes to the even 2^52. Above that every double is whole and must stay unchanged,
    // which adding a half could spoil.
    const double cases[] = {2.5, 3.5, -2.5, -3.5, 0.5, -0.5, -0.4, 0.49999999999999994, 1.5e-300,
                            4503599627370495.5, 4503599627370497.0, -9007199254740993.0, 1e300, inf, -inf};
    for (double x : cases) {
        const double r = geo::round_half_even(x);
        EXPECT_EQ(r, std::nearbyint(x)) << x;
        // Small negatives such as -0.4 and -0.5 round to -0.0, and only the sign bit shows that
        // the minus sign was kept.
        EXPECT_EQ(std::signbit(r), std::signbit(std::nearbyint(x))) << x;
    }
    EXPECT_TRUE(std::isnan(geo::round_half_even(nan)));
}

TEST(IntegerRanges, StepsBothWaysAndEmptyRanges) {
    using V = std::vector<std::int64_t>;
    // The step comes first, then the start, then the stop, which is left out. So (-1, 3, 0) counts
    // 3, 2, 1, and a step of zero gives an empty list rather than a loop without end.
    EXPECT_EQ(geo::integer_range(1, 0, 4), (V{0, 1, 2, 3}));
    EXPECT_EQ(geo::integer_range(1, 0, 0), V{});
    EXPECT_EQ(geo::integer_range(-1, 3, 0), (V{3, 2, 1}));
    EXPECT_EQ(geo::integer_range(0, 0, 5), V{});
    EXPECT_EQ(geo::integer_range(2, 1, 6), (V{1, 3, 5}));
    EXPECT_EQ(geo::range_to_list(1, 5, 7).size(), 2u);
}

TEST(LinearRegression, FitsLinesAndRefusesEqualXs) {
    auto fit = geo::linear_regression(std::vector<double>{1, 2, 3}, std::vector<double>{2, 4, 6});
    ASSERT_TRUE(fit.ok());
    EXPECT_EQ(fit.value().intercept, 0.0);
    EXPECT_EQ(fit.value().slope, 2.0);
    EXPECT_EQ(fit.value().r_squared, 1.0);

    // Constant y: r_squared is 1 by rule, not 0/0.
    auto flat = geo::linear_regression(qv::py_float_list({1, 2, 3}), qv::py_float_list({5, 5, 5}));
    ASSERT_TRUE(flat.ok());
    // The runtime form returns a tuple in the order intercept, slope, r_squared.
    EXPECT_EQ(qv::value_repr(flat.value()), "(5.0, 0.0, 1.0)");

    // By hand: the means are 1.5 and 2.75, the sum of squares in x is 5 and the cross sum 5.5, so
    // the slope is 1.1 and the intercept 2.75 - 1.65 = 1.1. With 8.75 as the sum of squares in y,
    // r_squared is 5.5^2 / (5 * 8.75) = 0.6914.
    auto noisy = geo::linear_regression(std::vector<double>{0, 1, 2, 3}, std::vector<double>{1, 3, 2, 5});
    ASSERT_TRUE(noisy.ok());
    EXPECT_DOUBLE_EQ(noisy.value().slope, 1.1);
    EXPECT_DOUBLE_EQ(noisy.value().intercept, 1.1);
    EXPECT_NEAR(noisy.value().r_squared, 0.6914285714285714, 1e-15);

    EXPECT_EQ(outcome(geo::linear_regression(std::vector<double>{4, 4, 4}, std::vector<double>{1, 2, 3})),
              "the x values must not all be equal");
    // A single point has no spread in x, so it is refused with the same message as equal x values.
    EXPECT_EQ(outcome(geo::linear_regression(std::vector<double>{4}, std::vector<double>{1})),
              "the x values must not all be equal");
    // No points at all is a different error kind, ZeroDivision, so a caller cannot expect the "all
    // be equal" message for empty input.
    auto empty = geo::linear_regression(std::vector<double>{}, std::vector<double>{});
    ASSERT_TRUE(empty.is_error());
    EXPECT_EQ(empty.error().kind, PyErrorKind::ZeroDivision);
}

TEST(LinearSolver, SolvesPivotsAndRefusesSingularSystems) {
    using M = std::vector<std::vector<double>>;
    using V = std::vector<double>;
    struct Case {
        const char* what;
        M A;
        V b;
        V expected;
    };
    // The row swap case starts with a zero pivot: its equations read y = 3 and x = 5, solvable
    // only by exchanging rows. The tiny case shows that a pivot of 1e-20 is accepted, so a fixed
    // cut-off above that size would wrongly refuse it. No equations give an empty solution, not an
    // error.
    const Case cases[] = {
        {"one equation", {{2}}, {4}, {2.0}},
        {"row swap", {{0, 1}, {1, 0}}, {3, 5}, {5.0, 3.0}},
        // The last digits follow from the order of operations.
        {"three equations", {{2, 1, -1}, {-3, -1, 2}, {-2, 1, 2}}, {8, -11, -3}, {2.0, 3.0000000000000004, -0.9999999999999999}},
        {"tiny but regular", {{1e-20, 0}, {0, 1e-20}}, {1e-20, 2e-20}, {1.0, 2.0}},
        {"empty", {}, {}, {}},
    };
    for (const Case& c : cases) {
        auto x = geo::solve_least_squares(c.A, c.b);
        ASSERT_TRUE(x.ok()) << c.what;
        EXPECT_EQ(x.value(), c.expected) << c.what;
    }
    const std::string singular = "the equations are singular (the data do not determine the parameters)";
    // The second row is twice the first, so elimination leaves an exact zero pivot and the system
    // is refused, although this b happens to be consistent.
    EXPECT_EQ(outcome(geo::solve_least_squares(M{{1, 2}, {2, 4}}, V{1, 2})), singular);
    EXPECT_EQ(outcome(geo::solve_least_squares(M{{0, 0}, {0, 0}}, V{1, 2})), singular);

    // Runtime form: Int and Bool entries become Floats; a short b is an Index error.
    auto runtime = geo::solve_least_squares(qv::py_list({qv::py_list({I(2), qv::py_bool(false)}),
                                                         qv::py_list({I(0), I(1)})}),
                                            qv::py_list({I(4), I(3)}));
    ASSERT_TRUE(runtime.ok());
    EXPECT_EQ(qv::value_repr(runtime.value()), "[2.0, 3.0]");
    auto short_b = geo::solve_least_squares(qv::py_list({qv::py_float_list({1, 0}), qv::py_float_list({0, 1})}),
                                            qv::py_float_list({1}));
    ASSERT_TRUE(short_b.is_error());
    EXPECT_EQ(short_b.error().kind, PyErrorKind::Index);
}

TEST(GaussLegendre, WeightsAndPanelsShowInTheLastDigits) {
    auto one = geo::gauss_legendre_integral([](double) { return 1.0; }, 0.0, 1.0);
    ASSERT_TRUE(one.ok());
    // The integral is exactly 1, and the result is one step of the double grid above it. That last
    // digit comes from the rounded nodes and weights and the order of summing, so a change to any
    // of them shows here.
    EXPECT_EQ(one.value(), 1.0000000000000002);
    auto sine = geo::gauss_legendre_integral([](double t) { return std::sin(t); }, 0.0, geo::PI);
    ASSERT_TRUE(sine.ok());
    EXPECT_EQ(sine.value(), 2.0000000000000004);
    // Swapped bounds give exactly the negated result, to the last digit.
    auto back = geo::gauss_legendre_integral([](double t) { return std::sin(t); }, geo::PI, 0.0);
    ASSERT_TRUE(back.ok());
    EXPECT_EQ(back.value(), -2.0000000000000004);

    // A panel is at most a quarter of PI wide, with the count rounded up: a width of exactly PI /
    // 4 needs one panel and the next double above it needs two. For 2.618 the ratio is about 3.33,
    // which gives 4.
    EXPECT_EQ(geo::gauss_legendre_panels(0.0, geo::PI / 4), 1);
    EXPECT_EQ(geo::gauss_legendre_panels(0.0, std::nextafter(geo::PI / 4, 1.0)), 2);
    EXPECT_EQ(geo::gauss_legendre_panels(0.0, 2.618), 4);

    // Equal bounds never call the function; its first error ends the sum.
    int calls = 0;
    auto failing = [&](double) -> qv::PyResultOf<double> {
        ++calls;
        return qv::value_error("math domain error");
    };
    auto zero = geo::gauss_legendre_integral(failing, 0.5, 0.5);
    ASSERT_TRUE(zero.ok());
    EXPECT_EQ(zero.value(), 0.0);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(outcome(geo::gauss_legendre_integral(failing, 0.0, 1.0)), "math domain error");
    // The count was still 0 after the equal bounds, so a 1 here means that the first failure
    // stopped the sum before a second evaluation.
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(geo::gauss_legendre_integral([](double) { return 1.0; }, 0.0, inf).is_error());

    // A runtime function value gives the same sum as the native callable.
    PyValue fn = qv::function_value_new([](const PyValue* args, std::size_t) -> qv::PyResult {
        return qv::py_float(std::sin(args[0].as_float()));
    });
    auto through_value = geo::gauss_legendre_integral(fn, 0.0, geo::PI);
    ASSERT_TRUE(through_value.ok());
    EXPECT_EQ(through_value.value(), 2.0000000000000004);
}

}  // namespace

namespace {

// The filtered sum must give the exactly rounded sum bit for bit, on sums the
// filter decides and on the cancelling and half-way sums it hands on.
TEST(ExactSum, MatchesTheExactlyRoundedSumBitForBit) {
    // 1 + 2^-53 lies midway between 1 and the next double, so the even neighbour 1.0 wins. A
    // further 2^-105 tips the sum over to 1 + 2^-52, although that term is far too small to change
    // a running total in plain doubles.
    std::vector<std::vector<double>> sums = {
        {},
        {1e100, 1.0, -1e100},                       // total cancellation of the large terms
        {1.0, 0x1p-53},                             // exactly half-way: ties to even
        {1.0, 0x1p-53, 0x1p-105},                   // just above half-way
        {0.1, 0.2, 0.3, -0.6},
        {-0.0, -0.0},
        {1e308, 1e308},
    };
    // A small linear generator with a fixed start. Dropping the low 11 bits leaves 53, and
    // dividing by 2^53 gives a double in [0, 1) without rounding.
    std::uint64_t state = 12345;
    auto next = [&] {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<double>(state >> 11) / 9007199254740992.0;
    };
    for (int trial = 0; trial < 2000; ++trial) {
        std::vector<double> xs;
        const int n = 1 + trial % 70;
        for (int i = 0; i < n; ++i) {
            // The scale runs from 2^-30 to 2^29, so terms of very different sizes and both signs
            // meet in one sum of 1 to 70 values.
            double x = (next() - 0.5) * std::ldexp(1.0, static_cast<int>(next() * 60) - 30);
            xs.push_back(x);
        }
        if (trial % 3 == 0) {
            // Cancel the sum down to a few residual bits.
            double s = qv::fsum_doubles(xs);
            xs.push_back(-s);
            xs.push_back(std::ldexp(next(), -60));
        }
        sums.push_back(std::move(xs));
    }
    for (const auto& xs : sums) {
        const double expected = qv::fsum_doubles(xs);
        const double got = geo::exact_sum(xs);
        if (std::isnan(expected)) {
            EXPECT_TRUE(std::isnan(got));
            continue;
        }
        EXPECT_EQ(got, expected) << xs.size();
        EXPECT_EQ(std::signbit(got), std::signbit(expected)) << xs.size();
    }
}

}  // namespace

namespace {

// Each call builds a new list, so two reads that return the same box show that the builder ran
// once and its value was kept.
PyValue build_alphabet() { return qv::py_list({qv::py_str("0"), qv::py_str("1")}); }

TEST(ModuleConstants, OneValuePerThreadBuiltOnFirstRead) {
    PyValue first = geo::module_constant<build_alphabet>();
    PyValue again = geo::module_constant<build_alphabet>();
    EXPECT_EQ(first.box(), again.box());
    const qv::PyBox* other = nullptr;
    // Only the address leaves the worker, and it is compared but never read through, since the
    // value may be gone once that thread ends. first still holds its own box, so the two addresses
    // could match only if the threads shared one value.
    std::thread worker([&] { other = geo::module_constant<build_alphabet>().box(); });
    worker.join();
    EXPECT_NE(other, first.box());
    // The constant is PI / 180, the factor from degrees to radians, checked to the last bit.
    EXPECT_EQ(geo::deg_constant().as_float(), 0.017453292519943295);
}

}  // namespace
