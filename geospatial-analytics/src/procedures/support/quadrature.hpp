// Composite 16-point Gauss-Legendre quadrature.
#pragma once

#include "geospatial-analytics/src/procedures/support/runtime_names.hpp"
#include "geospatial-analytics/src/procedures/support/double_maths.hpp"
#include "geospatial-analytics/src/procedures/support/work_steps.hpp"

#include <array>
#include <concepts>
#include <cstdint>
#include <utility>

namespace geo {

// The 16 abscissae on [-1, 1] in descending order and their weights, as
// stored (the weights sum to 2.0000000000000004).
extern const std::array<double, 16> kGaussLegendreNodes;
extern const std::array<double, 16> kGaussLegendreWeights;

// Panels of at most pi/4 radians: max(1, ceil(|b - a| / (pi/4))).
std::int64_t gauss_legendre_panels(double a, double b);

// Integral of fn from a to b by the composite 16-point rule on equal panels,
// the 16n terms (w * half) * fn(mid + half * x) summed exactly once. Equal
// bounds give 0.0 without calling fn; a non-finite bound is a ValueError.
// fn maps a double to a double, or to a PyResultOf<double> whose first error
// ends the integration. `value_steps` is the work of one value of fn on
// doubles, counted with the rule's own steps before the integration.
template <class Fn>
    requires std::invocable<Fn&, double>
PyResultOf<double> gauss_legendre_integral(Fn&& fn, double a, double b, std::uint64_t value_steps = 0);

// The same rule for an integrand of sin and cos of its argument: fn(s, c)
// gets the sine and cosine of two nodes at once, as DoublePairs, and gives
// the two values, each lane computed as for one node. The sines and cosines
// come by angle addition from those of each panel's midpoint and of the node
// offsets (the same in every panel), 8 + n sincos pairs in place of 16n
// sines; each may differ from the library sine of the rounded node in its
// last bit.
template <class Fn>
    requires std::invocable<Fn&, DoublePair, DoublePair>
PyResultOf<double> gauss_legendre_integral_sin_cos(Fn&& fn, double a, double b, std::uint64_t value_steps = 0);

// The runtime form: fn a function value called with one Float.
PyResultOf<double> gauss_legendre_integral(const PyValue& fn, double a, double b);

// Template definitions
// ---------------------------------------------------------------------------

PyError integration_bounds_error();

namespace detail {

// sin u = u + u z sine_tail(z) and cos u = 1 + z cosine_tail(z) with z = u^2,
// by Taylor's series to within 1e-20 for |u| <= pi/8, the largest node offset
// of a panel of at most pi/4: each about as accurate as the library's, for a
// fraction of its time.
template <class T>
inline T sine_tail(T z) {
    return -1.0 / 6 +
           z * (1.0 / 120 +
                z * (-1.0 / 5040 +
                     z * (1.0 / 362880 + z * (-1.0 / 39916800 + z * (1.0 / 6227020800 - z * (1.0 / 1307674368000))))));
}
template <class T>
inline T cosine_tail(T z) {
    return -0.5 +
           z * (1.0 / 24 +
                z * (-1.0 / 720 +
                     z * (1.0 / 40320 +
                          z * (-1.0 / 3628800 + z * (1.0 / 479001600 + z * (-1.0 / 87178291200 + z / 20922789888000))))));
}

// The frame of the composite rule: the bounds checked, the work counted, n
// equal panels of half width `half`, and the 16n terms summed exactly once.
// make_panel(half) gives the callable that writes one panel's 16 terms from
// its midpoint and returns the first error of the integrand.
template <class MakePanel>
PyResultOf<double> gauss_legendre_sum(double a, double b, std::uint64_t value_steps, MakePanel&& make_panel) {
    if (a == b) return 0.0;
    if (!std::isfinite(a) || !std::isfinite(b)) return integration_bounds_error();
    const std::int64_t n = gauss_legendre_panels(a, b);
    // Panel count and width 4, each panel 5, each node 4 and fn's own.
    QV_CHECK(charge_steps(4 + static_cast<std::uint64_t>(n) * (5 + 16 * (4 + value_steps))));
    const double h = (b - a) / static_cast<double>(n);
    const double half = h / 2;
    // Geodesic arcs need at most eight panels: keep their terms on the stack.
    std::array<double, 128> small;
    std::vector<double> large;
    const std::size_t count = static_cast<std::size_t>(n) * 16;
    if (count > small.size()) large.resize(count);
    double* terms = count > small.size() ? large.data() : small.data();
    auto panel = make_panel(half);
    for (std::int64_t i = 0; i < n; ++i) {
        const double mid = (a + static_cast<double>(i) * h) + h / 2;
        QV_CHECK(panel(mid, terms + 16 * i));
    }
    return exact_sum({terms, count});
}

}  // namespace detail

template <class Fn>
    requires std::invocable<Fn&, double>
PyResultOf<double> gauss_legendre_integral(Fn&& fn, double a, double b, std::uint64_t value_steps) {
    return detail::gauss_legendre_sum(a, b, value_steps, [&fn](double half) {
        return [&fn, half](double mid, double* terms) -> PyStatus {
            for (std::size_t j = 0; j < 16; ++j) {
                const double t = mid + half * kGaussLegendreNodes[j];
                double value;
                if constexpr (std::is_same_v<std::invoke_result_t<Fn&, double>, PyResultOf<double>>) {
                    QV_TRY(value, fn(t));
                } else {
                    value = fn(t);
                }
                terms[j] = (kGaussLegendreWeights[j] * half) * value;
            }
            return qv::py_ok();
        };
    });
}

template <class Fn>
    requires std::invocable<Fn&, DoublePair, DoublePair>
PyResultOf<double> gauss_legendre_integral_sin_cos(Fn&& fn, double a, double b, std::uint64_t value_steps) {
    return detail::gauss_legendre_sum(a, b, value_steps, [&fn](double half) {
        // The nodes are symmetric: node 15 - j is -node j, with equal weights.
        // Offsets j and j + 1 share a pair; each lane is the scalar series.
        struct Offsets {
            DoublePair s, c, weight;
        };
        std::array<Offsets, 4> offsets;
        for (std::size_t j = 0; j < 8; j += 2) {
            const DoublePair u = half * DoublePair{kGaussLegendreNodes[j], kGaussLegendreNodes[j + 1]};
            const DoublePair z = u * u;
            offsets[j / 2] = {u + u * (z * detail::sine_tail(z)), 1 + z * detail::cosine_tail(z),
                              DoublePair{kGaussLegendreWeights[j], kGaussLegendreWeights[j + 1]} * half};
        }
        return [&fn, offsets](double mid, double* terms) -> PyStatus {
            const double sm = std::sin(mid), cm = std::cos(mid);
            for (const Offsets& o : offsets) {
                const DoublePair sc = sm * o.c, cs = cm * o.s, cc = cm * o.c, ss = sm * o.s;
                // Nodes j, j + 1 (mid + offset) and 15 - j, 14 - j (mid - offset).
                const DoublePair ahead = o.weight * fn(sc + cs, cc - ss);
                const DoublePair behind = o.weight * fn(sc - cs, cc + ss);
                const std::size_t j = static_cast<std::size_t>(&o - offsets.data()) * 2;
                terms[j] = ahead[0];
                terms[j + 1] = ahead[1];
                terms[15 - j] = behind[0];
                terms[14 - j] = behind[1];
            }
            return qv::py_ok();
        };
    });
}

}  // namespace geo
