/*
 * Holds the 16-point Gauss-Legendre rule for [-1, 1], chooses how many panels an arc is cut into,
 * and lets a runtime function serve as the integrand.
 */
#include "geospatial-analytics/src/procedures/support/quadrature.hpp"
#include "geospatial-analytics/src/procedures/support/angles.hpp"

#include <cmath>

namespace geo {

using qv::PyTag;

// The nodes are the correctly rounded abscissae; the weights are kept as
// stored, a few units off in their last digits, because results depend on them.
const std::array<double, 16> kGaussLegendreNodes = {
    0.9894009349916499,   0.9445750230732326,   0.8656312023878318,   0.755404408355003,
    0.6178762444026438,   0.45801677765722737,  0.2816035507792589,   0.09501250983763744,
    -0.09501250983763744, -0.2816035507792589,  -0.45801677765722737, -0.6178762444026438,
    -0.755404408355003,   -0.8656312023878318,  -0.9445750230732326,  -0.9894009349916499,
};
// Weight i belongs to node i, so the two tables must keep the same order. The weights sum to about
// 2, the length of [-1, 1].
const std::array<double, 16> kGaussLegendreWeights = {
    0.027152459411754058, 0.062253523938647776, 0.0951585116824929,  0.12462897125553395,
    0.14959598881657682,  0.16915651939500256,  0.1826034150449236,  0.18945061045506847,
    0.18945061045506847,  0.1826034150449236,   0.16915651939500256, 0.14959598881657682,
    0.12462897125553395,  0.0951585116824929,   0.062253523938647776, 0.027152459411754058,
};

// One panel per started arc of pi / 4, and at least one, so equal bounds still give 1. From 0 to 1
// the ratio is about 1.27, which truncates to 1 and is raised to 2. The order of the bounds does
// not matter.
std::int64_t gauss_legendre_panels(double a, double b) {
    const double quarter_turns = std::fabs(b - a) / (PI / 4);
    // Below 2^62 the truncated value fits a 64-bit integer with room for the added 1.
    if (quarter_turns < 0x1p62) {
        // The ceiling by truncation: no library call for the common arcs.
        const auto whole = static_cast<std::int64_t>(quarter_turns);
        return std::max<std::int64_t>(1, static_cast<double>(whole) < quarter_turns ? whole + 1 : whole);
    }
    const double panels = std::ceil(quarter_turns);
    return std::max<std::int64_t>(1, static_cast<std::int64_t>(panels));
}

PyError integration_bounds_error() { return qv::value_error("the integration bounds must be finite"); }

// Wraps the function in a lambda for the overload that takes a C++ callable. Each node reaches the
// function as a Float, and an error from the call or from converting its result is returned by the
// lambda in place of a value.
PyResultOf<double> gauss_legendre_integral(const PyValue& fn, double a, double b) {
    if (!fn.is(PyTag::Function)) return qv::type_error("object is not callable");
    // A reference into fn, which the lambda uses only while this call runs.
    const qv::PyCallable& call = fn.as_function().call;
    return gauss_legendre_integral(
        [&](double t) -> PyResultOf<double> {
            PyValue arg = PyValue::from_float(t);
            QV_TRY(PyValue y, call(&arg, 1));
            return qv::to_float(y);
        },
        a, b);
}

}  // namespace geo
