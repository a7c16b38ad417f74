/*
 * Turns a model name into its kind and evaluates that kind's shape, the factor KrigingVariogram
 * multiplies by the partial sill.
 */
#include "geospatial-analytics/src/procedures/statistics/variogram_models.hpp"

#include <cmath>

namespace geo {

bool variogram_kind_by_name(std::string_view name, VariogramKind& kind) {
    if (name == "exponential") kind = VariogramKind::exponential;
    else if (name == "gaussian") kind = VariogramKind::gaussian;
    else if (name == "spherical") kind = VariogramKind::spherical;
    else return false;
    return true;
}

double variogram_shape(VariogramKind kind, double h, double a) {
    switch (kind) {
        case VariogramKind::exponential:
            return 1 - std::exp((-3.0 * h) / a);
        case VariogramKind::gaussian: {
            // For a = 7, r is 4, so at h = a the shape is 1 - exp(-3.0625), about 0.953.
            const double r = (a * 4.0) / 7.0;
            return 1 - std::exp(-std::pow(h / r, 2));
        }
        case VariogramKind::spherical:
            break;
    }
    if (h <= a) return (1.5 * h) / a - 0.5 * std::pow(h / a, 3);
    return 1.0;
}

}  // namespace geo
