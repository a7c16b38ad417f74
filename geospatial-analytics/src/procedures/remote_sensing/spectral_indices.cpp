/*
 * Computes band-ratio indices for one pixel after checking that every band is a reflectance. Both
 * entry points run check_reflectance first, which bounds the bands to [0, 1], and the later
 * denominator checks rely on that range. Simple two-band ratios go through normalized_difference,
 * which charges its own steps and refuses a zero sum. A single failing index ends the whole call,
 * so no partial dictionary is returned.
 */
#include "geospatial-analytics/src/procedures/remote_sensing/spectral_indices.hpp"
#include "geospatial-analytics/src/procedures/support/input_checks.hpp"
#include "geospatial-analytics/src/procedures/support/rounding.hpp"
#include "geospatial-analytics/src/procedures/support/work_steps.hpp"

#include <cmath>
#include <string>

namespace geo {

PyStatus check_reflectance(std::string_view name, std::initializer_list<PyValue> values) {
    for (const PyValue& v : values) {
        // Finiteness is tested before the range so that a NaN or infinity gets its own message;
        // the first bad value ends the loop.
        QV_CHECK(check_finite(name, v));
        QV_TRY(double x, qv::to_float(v));
        QV_CHECK(charge_steps(2));
        QV_CHECK(require(0 <= x && x <= 1, std::string(name) + " must be a reflectance between 0 and 1"));
    }
    return qv::py_ok();
}

PyResultOf<double> normalized_difference(double a, double b) {
    QV_CHECK(charge_steps(5));
    // For non-negative bands the sum is zero only when both are zero. Otherwise the result lies in
    // [-1, 1]: 0.5 and 0.1 give 0.4 / 0.6 = 0.667.
    QV_CHECK(require(a + b != 0, "a normalized difference needs a non-zero sum of the bands"));
    return (a - b) / (a + b);
}

PyResult proc_geo_vegetation_indices(const PyValue& red, const PyValue& nir, const PyValue& blue, const PyValue& L) {
    QV_CHECK(check_reflectance("each band", {red, nir, blue}));
    QV_CHECK(check_finite("L", L));
    QV_TRY(double l, qv::to_float(L));
    QV_CHECK(require(0 <= l && l <= 1, "the soil adjustment factor L must lie between 0 and 1"));
    QV_TRY(double R, qv::to_float(red));
    QV_TRY(double N, qv::to_float(nir));
    QV_TRY(double B, qv::to_float(blue));
    QV_CHECK(charge_steps(40));
    const double evi_denominator = ((N + 6 * R) - 7.5 * B) + 1;
    // A bright blue band can push this below zero: N = R = 0 with B = 1 gives -6.5. For N = 0.5, R
    // = 0.1, B = 0.05 it is 1.725 and EVI is 1 / 1.725 = 0.58.
    QV_CHECK(require(0 < evi_denominator, "the EVI denominator must be positive"));
    // Since the bands are non-negative, this fails only when N, R and l are all zero, which would
    // make SAVI divide by zero.
    QV_CHECK(require(0 < (N + R) + l && 0 < (N + R) + 0.16, "the band sums must be positive"));
    const double two_n1 = 2 * N + 1;
    // Algebraically this is (2N - 1)^2 + 8R, which is not negative for R >= 0. N = 0.5 and R = 0.1
    // give 4 - 3.2 = 0.8, hence MSAVI = 0.5 * (2 - 0.894) = 0.553.
    const double radicand = std::pow(two_n1, 2.0) - 8 * (N - R);

    // Two black bands with l > 0 pass the checks above and are refused here.
    QV_TRY(double ndvi, normalized_difference(N, R));
    const double evi = (2.5 * (N - R)) / evi_denominator;
    const double savi = ((1 + l) * (N - R)) / ((N + R) + l);
    const double osavi = (N - R) / ((N + R) + 0.16);
    const double msavi = 0.5 * ((2 * N + 1) - std::sqrt(radicand));
    const double evi2 = (2.5 * (N - R)) / ((N + 2.4 * R) + 1);
    return rounded_float_dict({{"NDVI", ndvi}, {"EVI", evi}, {"SAVI", savi}, {"OSAVI", osavi},
                               {"MSAVI", msavi}, {"EVI2", evi2}});
}

PyResult proc_geo_water_burn_built_indices(const PyValue& green, const PyValue& nir, const PyValue& swir1,
                                           const PyValue& swir2) {
    QV_CHECK(check_reflectance("each band", {green, nir, swir1, swir2}));
    QV_TRY(double G, qv::to_float(green));
    QV_TRY(double N, qv::to_float(nir));
    QV_TRY(double S1, qv::to_float(swir1));
    QV_TRY(double S2, qv::to_float(swir2));
    QV_TRY(double ndwi, normalized_difference(G, N));
    QV_TRY(double mndwi, normalized_difference(G, S1));
    QV_TRY(double ndmi, normalized_difference(N, S1));
    QV_TRY(double nbr, normalized_difference(N, S2));
    // The same bands as NDMI in the opposite order, so NDBI is its negative.
    QV_TRY(double ndbi, normalized_difference(S1, N));
    return rounded_float_dict({{"NDWI", ndwi}, {"MNDWI", mndwi}, {"NDMI", ndmi}, {"NBR", nbr}, {"NDBI", ndbi}});
}

}  // namespace geo
