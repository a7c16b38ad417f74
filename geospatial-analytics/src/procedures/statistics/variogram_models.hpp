// The semivariogram models shared by kriging and the variogram fit:
// gamma(h) = c0 + c f(h; a) with nugget c0, partial sill c and range a, the
// shape f rising from 0 at h = 0 to 1 (practical range for "exponential" and
// "gaussian", the sill reached at a for "spherical"; pykrige's forms).
#pragma once

#include <string_view>

namespace geo {

enum class VariogramKind { exponential, gaussian, spherical };

// "exponential", "gaussian" or "spherical" exactly; false for anything else.
bool variogram_kind_by_name(std::string_view name, VariogramKind& kind);

// f(h; a): 1 - exp(-3h/a); 1 - exp(-(h/r)^2) with r = 4a/7; or
// 1.5 h/a - 0.5 (h/a)^3 up to a and 1 beyond.
double variogram_shape(VariogramKind kind, double h, double a);

// The variogram of kriging: 0 at distance 0 exactly (a sample reproduces
// itself), c0 + c f(h; a) at every other distance.
struct KrigingVariogram {
    double c0;
    double c;
    VariogramKind kind;
    double a;
    double operator()(double h) const { return h == 0 ? 0.0 : c0 + c * variogram_shape(kind, h, a); }
};

}  // namespace geo
