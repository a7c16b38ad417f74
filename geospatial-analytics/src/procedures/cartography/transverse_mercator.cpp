#include "geospatial-analytics/src/procedures/cartography/transverse_mercator.hpp"

#include "geospatial-analytics/src/procedures/geodesy/conformal_latitude.hpp"
#include "geospatial-analytics/src/procedures/support/double_maths.hpp"

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

namespace geo {

namespace {

TransverseMercatorCoefficients series_coefficients(double n) {
    const double n2 = std::pow(n, 2), n3 = std::pow(n, 3), n4 = std::pow(n, 4);
    const double n5 = std::pow(n, 5), n6 = std::pow(n, 6);
    TransverseMercatorCoefficients c;
    // Terms in increasing powers of n, each (numerator n^k) / denominator;
    // negative terms are subtracted.
    c.alpha[0] = n / 2 - (2 * n2) / 3 + (5 * n3) / 16 + (41 * n4) / 180 - (127 * n5) / 288 +
                 (7891 * n6) / 37800;
    c.alpha[1] = (13 * n2) / 48 - (3 * n3) / 5 + (557 * n4) / 1440 + (281 * n5) / 630 -
                 (1983433 * n6) / 1935360;
    c.alpha[2] = (61 * n3) / 240 - (103 * n4) / 140 + (15061 * n5) / 26880 + (167603 * n6) / 181440;
    c.alpha[3] = (49561 * n4) / 161280 - (179 * n5) / 168 + (6601661 * n6) / 7257600;
    c.alpha[4] = (34729 * n5) / 80640 - (3418889 * n6) / 1995840;
    c.alpha[5] = (212378941 * n6) / 319334400;
    c.beta[0] = n / 2 - (2 * n2) / 3 + (37 * n3) / 96 - n4 / 360 - (81 * n5) / 512 + (96199 * n6) / 604800;
    c.beta[1] = n2 / 48 + n3 / 15 - (437 * n4) / 1440 + (46 * n5) / 105 - (1118711 * n6) / 3870720;
    c.beta[2] = (17 * n3) / 480 - (37 * n4) / 840 - (209 * n5) / 4480 + (5569 * n6) / 90720;
    c.beta[3] = (4397 * n4) / 161280 - (11 * n5) / 504 - (830251 * n6) / 7257600;
    c.beta[4] = (4583 * n5) / 161280 - (108847 * n6) / 3991680;
    c.beta[5] = (20648693 * n6) / 638668800;
    c.A_over_a = (1 / (1 + n)) * (((1 + n2 / 4) + n4 / 64) + n6 / 256);
    return c;
}

}  // namespace

TransverseMercatorCoefficients transverse_mercator_core(double n) {
    // A program uses one or two ellipsoids: each thread keeps the
    // coefficients of the last n it was asked for.
    thread_local double last_n = std::numeric_limits<double>::quiet_NaN();
    thread_local TransverseMercatorCoefficients last{};
    if (std::bit_cast<std::uint64_t>(n) != std::bit_cast<std::uint64_t>(last_n)) {
        last = series_coefficients(n);
        last_n = n;
    }
    return last;
}

TransverseMercatorPoint transverse_mercator_forward_series(const Ellipsoid& E, double phi, double lambda) {
    const TransverseMercatorCoefficients c = transverse_mercator_core(E.n);
    const double A = c.A_over_a * E.a;
    const double tau = std::tan(phi);
    const double taup = conformal_tau(E, tau);
    const double clam = std::cos(lambda), slam = std::sin(lambda);
    const double xip = std::atan2(taup, clam);
    const double etap = std::asinh(slam / hypot2(taup, clam));
    double xi = xip, eta = etap, p = 1.0, q = 0.0;
    // The functions of 2j xi' and 2j eta' by angle addition from those of
    // 2 xi' and 2 eta': four library calls in place of twenty-four. The terms
    // carry factors below 1e-3, so the few units in the last place that the
    // recurrence may add stay far below the last place of the sums.
    const double s2 = std::sin(2 * xip), c2 = std::cos(2 * xip);
    const double sh2 = std::sinh(2 * etap), ch2 = std::cosh(2 * etap);
    double sn = s2, cs = c2, sh = sh2, ch = ch2;
    for (int j = 1; j <= 6; ++j) {
        const double a = c.alpha[j - 1];
        xi += a * sn * ch;
        eta += a * cs * sh;
        p += (2 * j) * a * cs * ch;
        q += (2 * j) * a * sn * sh;
        const double sn_next = sn * c2 + cs * s2, cs_next = cs * c2 - sn * s2;
        const double sh_next = sh * ch2 + ch * sh2, ch_next = ch * ch2 + sh * sh2;
        sn = sn_next;
        cs = cs_next;
        sh = sh_next;
        ch = ch_next;
    }
    const double gamma = std::atan(taup / std::sqrt(1 + taup * taup) * std::tan(lambda)) + std::atan2(q, p);
    const double k = ((c.A_over_a * std::sqrt(1 + (1 - E.e2) * tau * tau)) / hypot2(taup, clam)) *
                     hypot2(p, q);
    return {A * xi, A * eta, gamma, k};
}

PyResult transverse_mercator_core(const PyValue& n) {
    QV_TRY(double nv, qv::to_float(n));
    const TransverseMercatorCoefficients c = transverse_mercator_core(nv);
    return qv::py_tuple({qv::py_float_list({c.alpha.begin(), c.alpha.end()}),
                         qv::py_float_list({c.beta.begin(), c.beta.end()}), qv::py_float(c.A_over_a)});
}

PyResult transverse_mercator_forward_series(const PyValue& E, const PyValue& phi, const PyValue& lambda) {
    QV_TRY(Ellipsoid ell, ellipsoid_from_dict(E));
    QV_TRY(double ph, qv::to_float(phi));
    QV_TRY(double lam, qv::to_float(lambda));
    const TransverseMercatorPoint r = transverse_mercator_forward_series(ell, ph, lam);
    return qv::py_tuple({qv::py_float(r.x), qv::py_float(r.y), qv::py_float(r.gamma), qv::py_float(r.k)});
}

}  // namespace geo
