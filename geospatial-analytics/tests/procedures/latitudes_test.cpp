/*
 * Checks the latitude functions on the ellipsoid and the transverse Mercator series built on them.
 * Values are held against closed-form landmarks, against reference output and against each other,
 * for instance a function against its inverse. The plain functions take an ellipsoid structure and
 * radians, while the procedures take runtime values and degrees, so tests convert with DEG where
 * the two meet. Results rounded to twelve significant digits are compared exactly; unrounded ones
 * mostly get a tolerance near the rounding error of a double.
 */
#include "geospatial-analytics/src/procedures/geodesy/latitudes.hpp"

#include "geospatial-analytics/src/procedures/geodesy/conformal_latitude.hpp"
#include "geospatial-analytics/src/procedures/cartography/transverse_mercator.hpp"
#include "geospatial-analytics/tests/procedures/body_results.hpp"
#include "geospatial-analytics/src/procedures/support/angles.hpp"
#include "geospatial-analytics/src/procedures/support/rounding.hpp"

#include <cmath>

namespace {

using namespace body_results;
using geo::DEG;
using geo::PI;

// Unwraps the lookup result without a check, so a test must pass a name that the lookup accepts.
geo::Ellipsoid ellipsoid(const char* name) { return geo::ellipsoid_by_name(S(name)).take(); }

TEST(LatitudeFunctions, MeridianDistanceAndAuthalicQAtTheirLandmarks) {
    const auto W = ellipsoid("WGS84");
    EXPECT_EQ(geo::meridian_distance(W, 0.0), 0.0);
    // Rounding to twelve digits is what allows an exact comparison: the forward series test below
    // has the same quarter meridian as 10001965.729312722.
    EXPECT_EQ(geo::round_significant_12(geo::meridian_distance(W, PI / 2)), 10001965.7293);  // quarter meridian
    // Exact equality on purpose: the function must be odd to the last bit, not merely within a
    // tolerance.
    EXPECT_EQ(geo::meridian_distance(W, -0.7), -geo::meridian_distance(W, 0.7));
    EXPECT_EQ(geo::authalic_q(W, 0.0), 0.0);
    EXPECT_EQ(geo::round_significant_12(geo::authalic_q(W, PI / 2)), 1.9955310875);
    EXPECT_EQ(geo::authalic_q(W, -PI / 2), -geo::authalic_q(W, PI / 2));
}

TEST(LatitudeFunctions, FunctionValuesUseTheirFirstArgumentOnly) {
    const qv::PyValue E = geo::ellipsoid_parameters(S("WGS84")).take();
    // The arguments are copied into a vector because the call wants a pointer and a count; an
    // empty list gives a count of zero.
    const auto call = [](const qv::PyValue& fn, std::initializer_list<qv::PyValue> args) {
        std::vector<qv::PyValue> a(args);
        return fn.as_function().call(a.data(), a.size());
    };
    const qv::PyValue m = geo::conic_m_fn(E), q = geo::conic_q_fn(E);
    EXPECT_EQ(call(m, {F(0.0)}).value().as_float(), 1.0);
    EXPECT_EQ(call(m, {F(0.5), S("ignored")}).value().as_float(), call(m, {F(0.5)}).value().as_float());
    EXPECT_EQ(call(q, {F(0.5)}).value().as_float(), geo::authalic_q(ellipsoid("WGS84"), 0.5));
    // With no argument the function must return a type error instead of reading a first argument
    // that is not there.
    EXPECT_EQ(outcome(call(q, {})), "Type(\"a number is required\")");

    // rho over cone constants with the standard parallels 29.5 and 45.5.
    const double m1 = call(m, {F(29.5 * DEG)}).value().as_float(), m2 = call(m, {F(45.5 * DEG)}).value().as_float();
    const double q1 = call(q, {F(29.5 * DEG)}).value().as_float(), q2 = call(q, {F(45.5 * DEG)}).value().as_float();
    // At the first standard parallel C - n * q1 leaves m1 * m1, so the radius a * sqrt(C - n * q)
    // / n shrinks to a * m1 / n, the value expected below.
    const double n = (m1 * m1 - m2 * m2) / (q2 - q1), C = m1 * m1 + n * q1;
    const qv::PyValue rho = geo::albers_constants_fn(E, F(C), F(n), q);
    EXPECT_NEAR(call(rho, {F(29.5 * DEG)}).value().as_float(), 6378137.0 * m1 / n, 1e-6);
    // With C = -1 and positive n and q, the term under the square root is negative, which must
    // surface as a domain error.
    EXPECT_EQ(outcome(call(geo::albers_constants_fn(E, F(-1.0), F(n), q), {F(0.3)})), "math domain error");
    // A number in place of q is accepted when the function is built; the error appears only once
    // it is called.
    EXPECT_EQ(outcome(call(geo::albers_constants_fn(E, F(C), F(n), F(1.0)), {F(0.3)})),
              "Type(\"object is not callable\")");
}

TEST(ConformalLatitude, TauRoutinesInvertEachOtherAndAgreeWithIsometricLatitude) {
    const auto W = ellipsoid("WGS84");
    EXPECT_EQ(geo::conformal_tau(W, 0.0), 0.0);
    EXPECT_LT(geo::conformal_tau(W, 1.0), 1.0);
    EXPECT_GT(geo::conformal_tau(W, 1.0), 0.99);
    EXPECT_EQ(geo::inverse_conformal_tau(W, 0.0), 0.0);
    for (double t : {-3.0, -0.2, 1e-8, 0.7, 5.0, 1e6}) {
        // The tolerance is absolute for small t and relative for large t: 1e-15 at 0.7 but 1e-9 at
        // 1e6.
        EXPECT_NEAR(geo::inverse_conformal_tau(W, geo::conformal_tau(W, t)), t, 1e-15 * std::max(1.0, std::fabs(t)));
        const double phi = std::atan(t);
        // Uses tan(phi) and not t, since near the pole the rounding of phi alone shifts the
        // tangent by more than the tolerance allows.
        EXPECT_NEAR(geo::isometric_latitude(W, phi), std::asinh(geo::conformal_tau(W, std::tan(phi))),
                    4e-16 * std::max(1.0, std::fabs(std::asinh(t))));
    }
    // 90 * DEG is a double near pi/2 and not pi/2 itself, so its tangent is huge but finite and
    // the result must be too.
    EXPECT_TRUE(std::isfinite(geo::isometric_latitude(W, 90 * DEG)));
}

TEST(AuxiliaryLatitudes, FiveLatitudesOfTheTables) {
    struct Case {
        double lat;
        const char* ell;
        double geocentric, reduced, conformal, authalic, rectifying;
    } cases[] = {
        {45, "WGS84", 44.807576784, 44.9037878494, 44.8076840561, 44.8717028734, 44.8556819889},
        {-30, "GRS80", -29.833635809, -29.9167477128, -29.8336820417, -29.8889970339, -29.8751479354},
        {0, "WGS84", 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        const auto r = geo::proc_geo_auxiliary_latitudes(F(c.lat), S(c.ell));
        EXPECT_EQ(keys(r), "geocentric reduced conformal authalic rectifying");
        EXPECT_EQ(num(r, "geocentric"), c.geocentric) << c.lat;
        EXPECT_EQ(num(r, "reduced"), c.reduced) << c.lat;
        EXPECT_EQ(num(r, "conformal"), c.conformal) << c.lat;
        EXPECT_EQ(num(r, "authalic"), c.authalic) << c.lat;
        EXPECT_EQ(num(r, "rectifying"), c.rectifying) << c.lat;
    }
    // A point 1e-6 degrees short of the pole must not be rounded up to 90; twelve digits still
    // resolve 1e-10 degrees there.
    const auto r = geo::proc_geo_auxiliary_latitudes(F(89.999999), S("WGS84"));
    for (const char* key : {"geocentric", "reduced", "conformal", "authalic", "rectifying"}) {
        EXPECT_LT(num(r, key), 90.0) << key;
        EXPECT_GT(num(r, key), 89.9999) << key;
    }
}

// The ellipsoid is checked before the latitude, so NaN with a lower-case name reports the name.
// Both poles are refused, as a float or as an integer.
TEST(AuxiliaryLatitudes, RefusesInOrder) {
    EXPECT_EQ(outcome(geo::proc_geo_auxiliary_latitudes(F(NAN), S("wgs84"))), "the ellipsoid must be WGS84 or GRS80");
    EXPECT_EQ(outcome(geo::proc_geo_auxiliary_latitudes(S("45"), S("WGS84"))), "lat must be a finite number");
    EXPECT_EQ(outcome(geo::proc_geo_auxiliary_latitudes(F(90), S("GRS80"))),
              "lat must lie strictly between -90 and 90 degrees");
    EXPECT_EQ(outcome(geo::proc_geo_auxiliary_latitudes(I(-90), S("GRS80"))),
              "lat must lie strictly between -90 and 90 degrees");
}

TEST(TransverseMercator, CoefficientsOfTheSphereAndOfWGS84) {
    const auto zero = geo::transverse_mercator_core(0.0);
    for (int j = 0; j < 6; ++j) {
        EXPECT_EQ(zero.alpha[j], 0.0);
        EXPECT_EQ(zero.beta[j], 0.0);
    }
    EXPECT_EQ(zero.A_over_a, 1.0);
    const double n = ellipsoid("WGS84").n;
    const auto c = geo::transverse_mercator_core(n);
    EXPECT_LT(c.A_over_a, 1.0);
    // The leading term is n / 2 and the next is of order n * n, which therefore serves as the
    // tolerance.
    EXPECT_NEAR(c.alpha[0], n / 2, n * n);
    EXPECT_NEAR(c.beta[0], n / 2, n * n);
    // Index j holds a coefficient of order n^(j+1), hence a bound that tightens with j.
    for (int j = 1; j < 6; ++j) {
        EXPECT_LT(std::fabs(c.alpha[j]), std::pow(n, j + 1)) << j;
        EXPECT_LT(std::fabs(c.beta[j]), std::pow(n, j + 1)) << j;
    }
}

TEST(TransverseMercator, ForwardSeriesAgreesWithTransverseMercatorProj) {
    // echo "LAT LON" | TransverseMercatorProj -s -k 1 -l 0 -p 9
    //   easting northing gamma(degrees) k
    struct Case {
        double lat, lon, easting, northing, gamma, k;
    } cases[] = {
        {0, 0, 0, 0, 0, 1},
        {45, 3, 236540.642358151, 4989325.234792830, 2.122299716578242, 1.000687773087724},
        {-30, -2.5, -241254.257076806, -3322746.129080523, 1.250604300079569, 1.000717869354665},
        {89, 10, 19394.510792676, 9891968.408413542, 9.998507686811678, 1.000004592243737},
        {0, 10, 1118928.895722537, 0, 0, 1.015533021866031},
        {90, 3, 0, 10001965.729312722, 3, 1},
        {60, -7, -390112.746412250, 6674749.393904069, -6.069750492969107, 1.001864778089786},
    };
    const auto W = ellipsoid("WGS84");
    for (const Case& c : cases) {
        const auto p = geo::transverse_mercator_forward_series(W, c.lat * DEG, c.lon * DEG);
        // The series returns the northing in x and the easting in y, the reverse of the usual
        // plotting axes.
        EXPECT_NEAR(p.y, c.easting, 1e-6) << c.lat << " " << c.lon;
        EXPECT_NEAR(p.x, c.northing, 1e-6) << c.lat << " " << c.lon;
        EXPECT_NEAR(p.gamma / DEG, c.gamma, 1e-12) << c.lat << " " << c.lon;
        EXPECT_NEAR(p.k, c.k, 1e-14) << c.lat << " " << c.lon;
    }
    // Symmetry in latitude and in longitude.
    const auto a = geo::transverse_mercator_forward_series(W, 0.6, 0.1);
    const auto b = geo::transverse_mercator_forward_series(W, -0.6, -0.1);
    // Flipping both signs negates the two coordinates but leaves gamma unchanged, because gamma is
    // odd in latitude and odd in longitude.
    EXPECT_EQ(a.x, -b.x);
    EXPECT_EQ(a.y, -b.y);
    EXPECT_EQ(a.gamma, b.gamma);
    EXPECT_EQ(a.k, b.k);
    // The runtime form gives the four values as a tuple.
    const auto t = geo::transverse_mercator_forward_series(geo::ellipsoid_parameters(S("WGS84")).take(), F(0.6), F(0.1));
    ASSERT_TRUE(t.ok());
    // Stops the test on a wrong size, so that the index below is valid; item 1 is y, the easting.
    ASSERT_EQ(t.value().as_tuple().items.size(), 4u);
    EXPECT_EQ(t.value().as_tuple().items[1].as_float(), a.y);
}

}  // namespace
