/*
 * Projects degrees to web-map metres and back with spherical formulas, and finds the tile that
 * holds a point. The tile function does not go through metres: it forms fractions of the square
 * directly from the same asinh(tan) northing, scales them by the tile count and interleaves the
 * column and row bits into the quadkey.
 */
#include "geospatial-analytics/src/procedures/projections/web_mercator.hpp"

#include "geospatial-analytics/src/procedures/projections/frame.hpp"
#include "geospatial-analytics/src/procedures/support/angles.hpp"
#include "geospatial-analytics/src/procedures/support/input_checks.hpp"
#include "geospatial-analytics/src/procedures/support/rounding.hpp"

#include <algorithm>
#include <cmath>
#include <string>

namespace geo {

PyResult proc_geo_web_mercator_forward(const PyValue& lat, const PyValue& lon) {
    // 85.06 rather than the square's 85.0511: the forward answers a little
    // beyond the edge of the tiled square.
    QV_CHECK(check_lat_lon(lat, lon, latitude_limit(85.06)));
    QV_TRY(const auto inputs, input_doubles(lat, lon));
    const auto [phi_deg, lam_deg] = inputs;
    const double R = WEB_MERCATOR_RADIUS;
    const double x = (R * wrap_longitude_from_meridian(lam_deg)) * DEG;
    // asinh(tan(phi)) equals ln(tan(pi/4 + phi/2)) but is exactly 0 at the equator and symmetric
    // in sign, without a logarithm near 1.
    const double y = R * std::asinh(std::tan(phi_deg * DEG));
    return rounded_float_dict({{"x", x}, {"y", y}});
}

PyResult proc_geo_web_mercator_inverse(const PyValue& x, const PyValue& y) {
    QV_CHECK(check_finite("x and y", {x, y}));
    QV_TRY(const auto inputs, input_doubles(x, y));
    const auto [xv, yv] = inputs;
    const double R = WEB_MERCATOR_RADIUS;
    const double h = R * PI;
    // x gets slack for rounding alone, while y may pass the edge by about 2 km.
    QV_CHECK(require(std::fabs(xv) <= h * (1 + 1e-12) && std::fabs(yv) <= h * 1.0001,
                     "x and y must lie within the web-map square (about 20037.5 km)"));
    const double lat = std::atan(std::sinh(yv / R)) / DEG;
    const double lon = (xv / R) / DEG;  // the x bound keeps it within 180 degrees
    return rounded_float_dict({{"lat", lat}, {"lon", lon}});
}

PyResult proc_geo_web_map_tile(const PyValue& lat, const PyValue& lon, const PyValue& zoom) {
    QV_CHECK(check_lat_lon(lat, lon, latitude_limit(85.0511)));
    std::int64_t z = -1;
    if (zoom.is_small_int()) z = zoom.as_small_int();  // a Bool counts as 0 or 1; a BigInt is never in range
    // A zoom of another type keeps z at -1 and fails here. The test must precede the shift below,
    // which is undefined for a negative count.
    QV_CHECK(require(0 <= z && z <= 24, "the zoom must be a whole number from 0 to 24"));
    QV_TRY(const auto inputs, input_doubles(lat, lon));
    const auto [phi_deg, lam_deg] = inputs;
    const std::int64_t n = std::int64_t{1} << z;
    const double fx = (wrap_longitude_from_meridian(lam_deg) + 180.0) / 360.0;
    // Rows run southward: fy is near 0 at the northern edge and 0.5 at the equator.
    const double fy = 0.5 - std::asinh(std::tan(phi_deg * DEG)) / (2 * PI);
    // fx is 1 at 180 E and fy may leave [0, 1) by a rounding: clamp into the grid.
    auto cell = [n](double f) {
        const double c = std::floor(f * static_cast<double>(n));
        return std::min(n - 1, std::max<std::int64_t>(0, static_cast<std::int64_t>(c)));
    };
    const std::int64_t tile_x = cell(fx), tile_y = cell(fy);
    std::string quadkey;
    // Goes from the highest bit down, so the first digit is the coarsest quadrant. At zoom 3,
    // tile_x 3 (011) and tile_y 5 (101) give 2, 1, 3, hence "213"; zoom 0 gives an empty string.
    for (std::int64_t i = z; i >= 1; --i) {
        const std::int64_t mask = std::int64_t{1} << (i - 1);
        quadkey += static_cast<char>('0' + ((tile_x & mask) ? 1 : 0) + ((tile_y & mask) ? 2 : 0));
    }
    return qv::py_dict({{qv::py_str("tile_x"), qv::py_int(tile_x)},
                        {qv::py_str("tile_y"), qv::py_int(tile_y)},
                        {qv::py_str("quadkey"), qv::py_str(quadkey)}});
}

}  // namespace geo
