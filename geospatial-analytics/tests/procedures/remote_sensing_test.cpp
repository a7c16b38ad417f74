// The remote-sensing bodies called directly: their checks in order, the
// values only a direct call can give (NaN, Bools, days and pixel counts past
// the pack's bounds), and the exact values of the worked examples.
#include "geospatial-analytics/src/procedures/remote_sensing/classification_accuracy.hpp"
#include "geospatial-analytics/src/procedures/remote_sensing/radiometry.hpp"
#include "geospatial-analytics/src/procedures/remote_sensing/spectral_indices.hpp"

#include "geospatial-analytics/tests/procedures/body_results.hpp"
#include "geospatial-analytics/src/procedures/support/rounding.hpp"

#include <cmath>
#include <vector>

namespace {

using namespace body_results;
using qv::PyValue;

// Shared by the vegetation and the water index checks, so both procedures must refuse an
// out-of-range band in the same words.
const char* kBand = "each band must be a reflectance between 0 and 1";

// Several inputs break more than one rule on purpose; the message returned then shows which check
// runs first. Reordering the checks changes these results even when the same inputs are still
// refused.
TEST(SpectralIndices, ChecksInOrder) {
    const auto veg = [](PyValue r, PyValue n, PyValue b, PyValue L) {
        return outcome(geo::proc_geo_vegetation_indices(r, n, b, L));
    };
    EXPECT_EQ(veg(F(1.5), F(0.3), F(0.1), F(7)), kBand);  // the band before L
    EXPECT_EQ(veg(F(0.1), F(-0.01), F(0.1), F(0.5)), kBand);
    EXPECT_EQ(veg(F(0.1), F(0.3), F(NAN), F(0.5)), "each band must be a finite number");
    // A Bool is refused as a band and not read as 1, which would otherwise be within range.
    EXPECT_EQ(veg(F(0.1), qv::py_bool(true), F(0.1), F(0.5)), "each band must be a finite number");
    EXPECT_EQ(veg(F(0.1), F(0.3), F(0.1), F(INFINITY)), "L must be a finite number");
    EXPECT_EQ(veg(F(0.1), F(0.3), F(0.1), F(1.2)), "the soil adjustment factor L must lie between 0 and 1");
    // The denominator is n + 6r - 7.5b + 1, here 0.5 + 0 - 1.5 + 1 = 0. With b at 0.3 in the next
    // case it is -0.75, so a negative value is refused as well as zero.
    EXPECT_EQ(veg(F(0), F(0.5), F(0.2), F(0.5)), "the EVI denominator must be positive");  // exactly 0.0
    EXPECT_EQ(veg(F(0), F(0.5), F(0.3), F(0.5)), "the EVI denominator must be positive");
    // With L at 0 the sum n + r + L vanishes and this check answers. In the next case L = 0.5
    // keeps that sum positive, and the plain n + r = 0 is caught by the normalized difference
    // instead.
    EXPECT_EQ(veg(F(0), F(0), F(0), F(0)), "the band sums must be positive");
    EXPECT_EQ(veg(F(0), F(0), F(0), F(0.5)), "a normalized difference needs a non-zero sum of the bands");
    // Both ends of the ranges for the bands and for L are allowed.
    for (double edge : {0.0, 1.0}) EXPECT_EQ(veg(F(edge), F(1), F(0), F(edge)), "ok");

    const auto water = [](double g, double n, double s1, double s2) {
        return outcome(geo::proc_geo_water_burn_built_indices(F(g), F(n), F(s1), F(s2)));
    };
    EXPECT_EQ(water(0, 0, 0.2, 0.1), "a normalized difference needs a non-zero sum of the bands");
    // g + n and g + s1 are both 0.2, so the first two indices pass; n + s1 is 0 and stops the
    // third. One undefined index refuses the whole call.
    EXPECT_EQ(water(0.2, 0, 0, 0.1), "a normalized difference needs a non-zero sum of the bands");  // at NDMI
    EXPECT_EQ(water(0.2, 1.01, 0, 0.1), kBand);
}

// The inputs give simple fractions, so the expected values can be worked out by hand and rounded
// the same way as the results. NDVI is 0.05 / 0.45 = 1/9, and EVI is 2.5 * 0.05 / 1.7 = 5/68.
TEST(SpectralIndices, WorkedExamplesToTwelveDigits) {
    const auto v = geo::proc_geo_vegetation_indices(F(0.2), F(0.25), F(0.1), F(0.5));
    EXPECT_EQ(keys(v), "NDVI EVI SAVI OSAVI MSAVI EVI2");
    EXPECT_EQ(num(v, "NDVI"), geo::round_significant_12(1.0 / 9));
    EXPECT_EQ(num(v, "EVI"), geo::round_significant_12(5.0 / 68));
    // The factor is 1 + L: 1.5 * 0.05 / (0.45 + 0.5) = 3/38.
    EXPECT_EQ(num(v, "SAVI"), geo::round_significant_12(3.0 / 38));
    // Plain 0.05 / (0.45 + 0.16), with no factor of 1.16 in front.
    EXPECT_EQ(num(v, "OSAVI"), geo::round_significant_12(5.0 / 61));
    EXPECT_EQ(num(v, "EVI2"), geo::round_significant_12(25.0 / 346));
    const auto w = geo::proc_geo_water_burn_built_indices(F(0.07), F(0.35), F(0.2), F(0.1));
    EXPECT_EQ(keys(w), "NDWI MNDWI NDMI NBR NDBI");
    EXPECT_EQ(num(w, "NDWI"), geo::round_significant_12(-2.0 / 3));
    EXPECT_EQ(num(w, "MNDWI"), geo::round_significant_12(-13.0 / 27));
    EXPECT_EQ(num(w, "NDMI"), geo::round_significant_12(3.0 / 11));
    EXPECT_EQ(num(w, "NBR"), geo::round_significant_12(5.0 / 9));
    // The two share a denominator and have opposite numerators, so they match exactly apart from
    // the sign.
    EXPECT_EQ(num(w, "NDBI"), -num(w, "NDMI"));
}

TEST(Radiometry, ChecksInOrder) {
    const auto toa = [](PyValue L, PyValue esun, PyValue doy, PyValue el) {
        return outcome(geo::proc_geo_toa_reflectance(L, esun, doy, el));
    };
    const char* day = "the day of year must be a whole number from 1 to 366";
    const char* sun = "the sun must be above the horizon (elevation 0-90 degrees)";
    // All four arguments are bad here. The following cases mend them from left to right, so each
    // message proves that its check comes before the ones to its right.
    EXPECT_EQ(toa(F(-1), F(0), I(0), F(0)), "the radiance must be zero or positive");
    EXPECT_EQ(toa(F(10), F(0), I(0), F(0)), "ESUN must be a positive number");
    // F(100) is refused although its value is whole, while I(100) passes below: the day has to be
    // an integer by type.
    for (PyValue bad : {I(0), I(367), F(100), F(100.5)}) EXPECT_EQ(toa(F(10), F(1500), bad, F(0)), day);
    EXPECT_EQ(toa(F(10), F(1500), I(100), F(NAN)), "the sun elevation must be a finite number");
    for (double el : {0.0, -5.0, 90.5}) EXPECT_EQ(toa(F(10), F(1500), I(100), F(el)), sun);
    // Zero radiance, day 366 and a sun at 90 degrees are all valid limits. The brightness
    // temperature below differs in refusing zero radiance, since it divides by it.
    EXPECT_EQ(toa(F(0), F(1500), I(366), F(90)), "ok");

    const auto bt = [](double L, double k1, double k2) {
        return outcome(geo::proc_geo_brightness_temperature(F(L), F(k1), F(k2)));
    };
    EXPECT_EQ(bt(0, 774.8853, 1321.0789), "the radiance must be a positive number");
    EXPECT_EQ(bt(10, -1, 1321.0789), "K1 and K2 must be a positive number");
    EXPECT_EQ(bt(10, 774.8853, 0), "K1 and K2 must be a positive number");
    // K1/L so small that ln(1 + K1/L) is 0: not an answer.
    EXPECT_NE(bt(1e300, 1e-10, 1000), "ok");

    const auto gsd = [](PyValue p, PyValue f, PyValue h, PyValue n) {
        return outcome(geo::proc_geo_ground_sample_distance(p, f, h, n));
    };
    const char* lengths = "the pixel pitch, focal length and altitude must be a positive number";
    // The pixel count is bad as well, which shows that the three lengths are checked first.
    EXPECT_EQ(gsd(F(-2.4e-6), F(0.0088), F(120), I(0)), lengths);
    EXPECT_EQ(gsd(F(2.4e-6), F(0), F(120), I(10)), lengths);
    EXPECT_EQ(gsd(F(2.4e-6), F(0.0088), F(0), I(10)), lengths);
    for (PyValue bad : {I(0), I(-3), F(10)}) {
        EXPECT_EQ(gsd(F(2.4e-6), F(0.0088), F(120), bad), "the number of pixels across must be a whole number >= 1");
    }
}

TEST(Radiometry, EarthSunDistanceOverTheYear) {
    // doy 1: the sine terms vanish.
    EXPECT_EQ(geo::earth_sun_distance_factor(1), 1.00011 + 0.034221 + 0.000719);
    // The factor grows as the distance shrinks, so its maximum marks the nearest day and its
    // minimum the farthest. Strict comparisons keep the earlier day on a tie.
    std::int64_t nearest = 1, farthest = 1;
    for (std::int64_t d = 1; d <= 366; ++d) {
        if (geo::earth_sun_distance_factor(d) > geo::earth_sun_distance_factor(nearest)) nearest = d;
        if (geo::earth_sun_distance_factor(d) < geo::earth_sun_distance_factor(farthest)) farthest = d;
    }
    EXPECT_EQ(nearest, 3);
    EXPECT_EQ(farthest, 186);
    const auto first = geo::proc_geo_toa_reflectance(F(85), F(1536), I(1), F(60));
    const auto last = geo::proc_geo_toa_reflectance(F(85), F(1536), I(366), F(60));
    // The yearly angle comes back to its start after 365 days, which puts day 366 where day 1 was.
    EXPECT_EQ(num(first, "earth_sun_distance"), num(last, "earth_sun_distance"));
    const auto one = geo::proc_geo_ground_sample_distance(F(2.4e-6), F(0.0088), F(120), I(1));
    // The swath is the ground size of one pixel times the pixel count, so one pixel makes them
    // equal: 2.4e-6 * 120 / 0.0088, about 0.0327 m.
    EXPECT_EQ(num(one, "gsd"), num(one, "swath"));
}

// Builds the matrix as a list of float lists. Rows may differ in length and entries may be
// fractional or NaN, which the refusal cases rely on.
PyValue counts(std::vector<std::vector<double>> rows) {
    std::vector<PyValue> out;
    for (const auto& r : rows) out.push_back(qv::py_float_list(r));
    return qv::py_list(std::move(out));
}

TEST(ClassificationAccuracy, ChecksInOrder) {
    const auto acc = [](PyValue m) { return outcome(geo::proc_geo_classification_accuracy(m)); };
    const char* square = "the confusion matrix must be square with at least 2 classes";
    const char* whole = "the matrix entries must be whole counts";
    EXPECT_EQ(acc(qv::py_list({})), square);
    EXPECT_EQ(acc(counts({{5}})), square);
    EXPECT_EQ(acc(counts({{1, 2, 3}, {4, 5, 6}})), square);
    for (double bad : {2.5, -1.0, double(INFINITY), double(NAN)}) EXPECT_EQ(acc(counts({{3, bad}, {1, 2}})), whole) << bad;
    EXPECT_EQ(acc(counts({{0, 0}, {0, 0}})), "the matrix must contain samples");
    // The second class has an empty row and an empty column, which would leave its accuracies as
    // 0/0. The all-zero matrix breaks this rule too, but the check for samples answers first.
    EXPECT_EQ(acc(counts({{5, 0}, {0, 0}})), "every class needs reference and map samples");
    // Whole counts held as floats are accepted, and zeros off the diagonal do no harm while each
    // row and column has a sample.
    EXPECT_EQ(acc(counts({{3.0, 0}, {0, 4}})), "ok");
}

TEST(ClassificationAccuracy, AgreementAndTransposition) {
    const auto perfect = geo::proc_geo_classification_accuracy(counts({{10, 0}, {0, 10}}));
    EXPECT_EQ(num(perfect, "overall"), 1.0);
    EXPECT_EQ(num(perfect, "kappa"), 1.0);
    const auto chance = geo::proc_geo_classification_accuracy(counts({{5, 5}, {5, 5}}));
    // Observed agreement is 10/20, and the agreement expected from the row and column sums is also
    // 0.5, so kappa is (0.5 - 0.5) / (1 - 0.5) = 0.
    EXPECT_EQ(num(chance, "kappa"), 0.0);
    // Transposing swaps producer's and user's accuracy and keeps the rest.
    const auto m = geo::proc_geo_classification_accuracy(
        counts({{65, 4, 22, 24}, {6, 81, 5, 8}, {0, 11, 85, 19}, {4, 7, 3, 90}}));
    const auto t = geo::proc_geo_classification_accuracy(
        counts({{65, 6, 0, 4}, {4, 81, 11, 7}, {22, 5, 85, 3}, {24, 8, 19, 90}}));
    // Stops the test before value() is called below on a result that holds an error.
    ASSERT_TRUE(m.ok() && t.ok());
    EXPECT_EQ(keys(m), "overall kappa producers users");
    // The diagonal, 65 + 81 + 85 + 90 = 321, over all 434 samples.
    EXPECT_EQ(num(m, "overall"), geo::round_significant_12(321.0 / 434));
    // Expected agreement uses the product of each class's row and column sums, which transposing
    // leaves unchanged.
    EXPECT_EQ(num(m, "kappa"), num(t, "kappa"));
    EXPECT_TRUE(qv::value_eq(qv::dict_get(m.value(), "producers").value(), qv::dict_get(t.value(), "users").value()));
    EXPECT_TRUE(qv::value_eq(qv::dict_get(m.value(), "users").value(), qv::dict_get(t.value(), "producers").value()));
}

}  // namespace
