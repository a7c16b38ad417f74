/*
 * Converts the readings of one pixel or sensor into reflectance, temperature or ground size. Each
 * entry point validates and converts its arguments, charges its work steps and only then evaluates
 * its formula, so a refused input never reaches the arithmetic. The entry points are independent
 * and share no state; only the reflectance conversion uses the day-of-year series. Results leave
 * through rounded_float_dict.
 */
#include "geospatial-analytics/src/procedures/remote_sensing/radiometry.hpp"

#include "geospatial-analytics/src/procedures/support/runtime_floats.hpp"
#include "geospatial-analytics/src/procedures/support/angles.hpp"
#include "geospatial-analytics/src/procedures/support/input_checks.hpp"
#include "geospatial-analytics/src/procedures/support/rounding.hpp"
#include "geospatial-analytics/src/procedures/support/work_steps.hpp"

#include <cmath>

namespace geo {

using qv::PyTag;

double earth_sun_distance_factor(std::int64_t doy) {
    // Day 1 gives gamma = 0, so the sine terms vanish and f = 1.00011 + 0.034221 + 0.000719 =
    // 1.03505.
    const double gamma = ((2 * PI) * static_cast<double>(doy - 1)) / 365.0;
    double f = 1.00011 + 0.034221 * std::cos(gamma);
    f = f + 0.00128 * std::sin(gamma);
    f = f + 0.000719 * std::cos(2 * gamma);
    f = f + 0.000077 * std::sin(2 * gamma);
    return f;
}

PyResult proc_geo_toa_reflectance(const PyValue& radiance, const PyValue& esun, const PyValue& doy,
                                  const PyValue& sun_elevation) {
    QV_CHECK(check_nonnegative("the radiance", radiance));
    QV_CHECK(check_positive("ESUN", esun));
    // A Bool, Int or big integer from 1 to 366 (a big integer never is).
    const bool whole_day = doy.is_small_int() && 1 <= doy.as_small_int() && doy.as_small_int() <= 366;
    QV_CHECK(require(whole_day, "the day of year must be a whole number from 1 to 366"));
    QV_CHECK(check_finite("the sun elevation", sun_elevation));
    QV_TRY(double elevation, qv::to_float(sun_elevation));
    // Zero is excluded because the sine of the elevation is a divisor below; 90 is allowed and
    // gives a sine of 1.
    QV_CHECK(require(0 < elevation && elevation <= 90, "the sun must be above the horizon (elevation 0-90 degrees)"));
    QV_TRY(double L, qv::to_float(radiance));
    QV_TRY(double E, qv::to_float(esun));
    QV_CHECK(charge_steps(30));

    // The series yields the inverse square of the distance, so d2 is its reciprocal: on day 1, 1 /
    // 1.03505 = 0.96614, and the reported distance is the root, about 0.9829.
    const double d2 = 1.0 / earth_sun_distance_factor(doy.as_small_int());
    const double numerator = (PI * L) * d2;
    const double denominator = E * std::sin(elevation * DEG);
    return rounded_float_dict({{"earth_sun_distance", std::sqrt(d2)}, {"reflectance", numerator / denominator}});
}

PyResult proc_geo_brightness_temperature(const PyValue& radiance, const PyValue& K1, const PyValue& K2) {
    QV_CHECK(check_positive("the radiance", radiance));
    QV_CHECK(check_positive("K1 and K2", {K1, K2}));
    QV_TRY(double L, qv::to_float(radiance));
    QV_TRY(double k1, qv::to_float(K1));
    QV_TRY(double k2, qv::to_float(K2));
    QV_CHECK(charge_steps(4));
    // Both operands are positive, but the quotient can still overflow to infinity or underflow to
    // a subnormal or zero, so the branches below choose a form of the logarithm by its size.
    const double x = k1 / L;
    double T = 0;
    if (std::isinf(x)) {
        // K1/L past the double range: ln(K1/L + 1) is ln K1 - ln L to the last digit.
        T = k2 / (std::log(k1) - std::log(L));
    } else if (x < 0.5) {
        // 1 + K1/L would round the ratio's digits away: ln(1 + x) by log1p,
        // and below the normal numbers, where ln(1 + x) = x, T = K2 L / K1.
        if (std::isnormal(x)) {
            T = k2 / std::log1p(x);
        } else {
            // This branch also takes x == 0, where dividing by log1p(x) would give infinity;
            // working from L and k1 again avoids the digits already lost in x.
            QV_TRY(T, product_quotient(k2, L, k1));
        }
    } else {
        T = k2 / std::log(x + 1);
    }
    // A temperature that underflowed to zero is no answer.
    if (T == 0) return qv::overflow_error();
    return rounded_float_dict({{"T", T}});
}

PyResult proc_geo_ground_sample_distance(const PyValue& pixel_pitch, const PyValue& focal_length,
                                         const PyValue& altitude, const PyValue& pixels) {
    QV_CHECK(check_positive("the pixel pitch, focal length and altitude", {pixel_pitch, focal_length, altitude}));
    // A big integer that fails to convert falls back to 0 and is refused like any other count
    // below 1.
    const bool whole = pixels.is(PyTag::BigInt) ? 0 < qv::value_to_bigint(pixels).value_or(0)
                                                 : pixels.is_small_int() && 1 <= pixels.as_small_int();
    QV_CHECK(require(whole, "the number of pixels across must be a whole number >= 1"));
    QV_TRY(double p, qv::to_float(pixel_pitch));
    QV_TRY(double f, qv::to_float(focal_length));
    QV_TRY(double H, qv::to_float(altitude));
    QV_TRY(double count, qv::to_float(pixels));
    QV_CHECK(charge_steps(3));
    // A pitch of 5e-6, a focal length of 0.05 and an altitude of 1000 give 0.1 per pixel; 4000
    // pixels then span 400. The swath uses this unrounded gsd.
    QV_TRY(const double gsd, product_quotient(p, H, f));
    return rounded_float_dict({{"gsd", gsd}, {"swath", gsd * count}});
}

}  // namespace geo
