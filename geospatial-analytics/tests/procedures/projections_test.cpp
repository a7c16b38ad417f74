// The projection bodies on their own: the order of their checks and the
// messages users read, the edges of their domains, and the places where a
// formula would lose its digits.
#include "geospatial-analytics/src/procedures/projections/azimuthal.hpp"
#include "geospatial-analytics/src/procedures/projections/conic.hpp"
#include "geospatial-analytics/src/procedures/projections/cylindrical.hpp"
#include "geospatial-analytics/src/procedures/projections/mercator.hpp"
#include "geospatial-analytics/src/procedures/projections/tissot.hpp"
#include "geospatial-analytics/src/procedures/projections/transverse_mercator_grid.hpp"
#include "geospatial-analytics/src/procedures/projections/web_mercator.hpp"

#include "geospatial-analytics/tests/procedures/body_results.hpp"
#include "geospatial-analytics/src/procedures/support/angles.hpp"

#include <cmath>
#include <functional>
#include <limits>

namespace {

using namespace body_results;
using geo::PyResult;

// A NaN compares false with any number, so a range test written as "reject if below or above"
// would let it through; the rows using it expect the message of a finiteness check instead.
const double NaN = std::numeric_limits<double>::quiet_NaN();
// Infinity passes a bare "greater than zero" test. The gnomonic row with R infinite still expects
// the positive-number message, so that check has to cover finiteness as well.
const double INF = std::numeric_limits<double>::infinity();
const qv::PyValue Z = F(0.0);  // an absent FE or FN

// One row of the refusal table: a label, a call to make later, and the message that call must
// produce.
struct Refusal {
    const char* what;
    // Held as a callable so that building the table at static initialisation runs no projection;
    // the call happens inside the test, where a failure is reported against its row.
    std::function<PyResult()> run;
    // Compared as a whole string, so rewording a message in a procedure means changing its row
    // here too.
    const char* message;
};

// The first failing check decides the message.
const Refusal kRefusals[] = {
    {"web mercator beyond 85.06", [] { return geo::proc_geo_web_mercator_forward(F(85.07), F(0)); },
     "the latitude must lie within 85.06 degrees of the equator"},
    {"web mercator pole before the limit", [] { return geo::proc_geo_web_mercator_forward(F(90), F(0)); },
     "lat must lie strictly between -90 and 90 degrees"},
    {"web mercator lon 541", [] { return geo::proc_geo_web_mercator_forward(F(10), F(541)); },
     "lon must be a longitude in degrees (-540 to 540)"},
    {"web mercator inverse NaN y", [] { return geo::proc_geo_web_mercator_inverse(F(0), F(NaN)); },
     "x and y must be a finite number"},
    {"web mercator inverse past the square", [] { return geo::proc_geo_web_mercator_inverse(F(20037508.35), F(0)); },
     "x and y must lie within the web-map square (about 20037.5 km)"},
    {"tile zoom 25", [] { return geo::proc_geo_web_map_tile(F(10), F(10), I(25)); },
     "the zoom must be a whole number from 0 to 24"},
    {"tile zoom as a float", [] { return geo::proc_geo_web_map_tile(F(10), F(10), F(3.0)); },
     "the zoom must be a whole number from 0 to 24"},
    {"tile latitude first", [] { return geo::proc_geo_web_map_tile(F(85.06), F(10), I(-1)); },
     "the latitude must lie within 85.0511 degrees of the equator"},
    {"mercator ellipsoid first", [] { return geo::proc_geo_mercator_forward(F(95), F(0), F(0), F(0), S("Clarke")); },
     "the ellipsoid must be WGS84 or GRS80"},
    {"mercator near the pole", [] { return geo::proc_geo_mercator_forward(F(89.6), F(0), F(0), F(0), S("WGS84")); },
     "the latitude must lie within 89.5 degrees of the equator"},
    {"mercator at the pole", [] { return geo::proc_geo_mercator_forward(F(-90), F(0), F(0), F(0), S("WGS84")); },
     "lat must lie strictly between -90 and 90 degrees"},
    {"mercator lat_ts 85.5", [] { return geo::proc_geo_mercator_forward(F(10), F(0), F(0), F(85.5), S("WGS84")); },
     "the standard parallel must lie within 85 degrees of the equator"},
    {"mercator lat_ts infinite", [] { return geo::proc_geo_mercator_forward(F(10), F(0), F(0), F(INF), S("WGS84")); },
     "lat_ts must be a finite number"},
    {"mercator inverse northing before easting",
     [] { return geo::proc_geo_mercator_inverse(F(1e9), F(1e9), F(0), F(0), S("WGS84")); },
     "the northing lies too far from the equator"},
    {"mercator inverse easting", [] { return geo::proc_geo_mercator_inverse(F(1e9), F(0), F(0), F(0), S("WGS84")); },
     "the easting lies outside the projection"},
    {"tm lat0 at the pole",
     [] { return geo::proc_geo_transverse_mercator_forward(F(10), F(0), F(90), F(0), F(1), S("WGS84"), Z, Z); },
     "lat0 must lie strictly between -90 and 90 degrees"},
    {"tm k0 zero",
     [] { return geo::proc_geo_transverse_mercator_forward(F(10), F(0), F(0), F(0), F(0), S("WGS84"), Z, Z); },
     "k0 must be a positive number"},
    {"tm infinite FN",
     [] { return geo::proc_geo_transverse_mercator_forward(F(10), F(0), F(0), F(0), F(1), S("WGS84"), Z, F(INF)); },
     "the false easting and northing must be a finite number"},
    {"tm beyond 89",
     [] { return geo::proc_geo_transverse_mercator_forward(F(89.000001), F(0), F(0), F(0), F(1), S("WGS84"), Z, Z); },
     "the latitude must lie within 89 degrees of the equator"},
    {"tm beyond 10 degrees of longitude",
     [] { return geo::proc_geo_transverse_mercator_forward(F(10), F(10.000001), F(0), F(0), F(1), S("WGS84"), Z, Z); },
     "the point must lie within 10 degrees of longitude of the central meridian"},
    {"utm 84.5", [] { return geo::proc_geo_utm_forward(F(84.5), F(0), S("WGS84")); },
     "UTM covers latitudes from 80 S to 84 N (polar regions use UPS)"},
    {"utm 90.5", [] { return geo::proc_geo_utm_forward(F(90.5), F(0), S("WGS84")); },
     "lat must lie between -90 and 90 degrees"},
    {"utm inverse zone before hemisphere",
     [] { return geo::proc_geo_utm_inverse(F(500000), F(0), I(61), S("X"), S("WGS84")); },
     "the zone must be a whole number from 1 to 60"},
    {"utm inverse float zone", [] { return geo::proc_geo_utm_inverse(F(500000), F(0), F(30.0), S("N"), S("WGS84")); },
     "the zone must be a whole number from 1 to 60"},
    {"utm inverse hemisphere text",
     [] { return geo::proc_geo_utm_inverse(F(500000), F(0), I(30), S("n"), S("WGS84")); },
     "the hemisphere must be N or S"},
    {"utm inverse easting first", [] { return geo::proc_geo_utm_inverse(F(50000), F(-1), I(30), S("N"), S("WGS84")); },
     "the easting must lie between 100 km and 900 km"},
    {"utm inverse northing NaN", [] { return geo::proc_geo_utm_inverse(F(500000), F(NaN), I(30), S("N"), S("WGS84")); },
     "easting and northing must be a finite number"},
    {"utm inverse at a pole", [] { return geo::proc_geo_utm_inverse(F(500000), F(0), I(30), S("S"), S("WGS84")); },
     "the coordinates lie outside the UTM latitude range"},
    {"lcc symmetric parallels",
     [] {
         // The arguments run lat, lon, lat1, lat2, lat0, lon0, ellipsoid, FE, FN. Parallels of 30
         // and -30 each pass their own range check, but together they give a cone constant of
         // zero, which the formulas divide by.
         return geo::proc_geo_lambert_conformal_conic_forward(F(40), F(0), F(30), F(-30), F(0), F(0), S("GRS80"), Z, Z);
     },
     "the standard parallels must not be symmetric about the equator"},
    {"lcc lat2 beyond 89",
     [] {
         // lat1 is a valid 30 here, so the message has to name lat2 as the parallel at fault.
         return geo::proc_geo_lambert_conformal_conic_forward(F(40), F(0), F(30), F(89.5), F(0), F(0), S("GRS80"), Z,
                                                              Z);
     },
     "lat2 must lie within 89 degrees of the equator"},
    {"lcc opposite pole",
     [] {
         // Parallels at 33 and 45 put the apex on the north side, and the map radius grows without
         // bound towards the south pole; latitude -80 is already inside the refused zone.
         return geo::proc_geo_lambert_conformal_conic_forward(F(-80), F(0), F(33), F(45), F(23), F(0), S("GRS80"), Z,
                                                              Z);
     },
     "the point lies too close to the pole opposite the cone's apex"},
    {"lcc opposite pole, southern cone",
     [] {
         // The previous row with the signs of the latitudes turned round: the apex is now on the
         // south side, so it is the north that runs off to infinity.
         return geo::proc_geo_lambert_conformal_conic_forward(F(80), F(0), F(-33), F(-45), F(-23), F(0), S("GRS80"), Z,
                                                              Z);
     },
     "the point lies too close to the pole opposite the cone's apex"},
    {"lcc inverse far beyond the map",  // sinh of the isometric latitude would overflow
     [] {
         // 1e300 is finite and passes a finiteness check. With a cone constant near 0.63 the
         // isometric latitude comes to about -1070, while sinh of a double overflows a little past
         // 710 in magnitude.
         return geo::proc_geo_lambert_conformal_conic_inverse(F(1e300), F(0), F(33), F(45), F(23), F(-96), S("GRS80"),
                                                              Z, Z);
     },
     "x and y lie too far from the map's origin"},
    {"lcc inverse far beyond the map, west",
     [] {
         // With both coordinates at -1e300 the distance from the apex is about 1.4e300, still a
         // finite double, although the square of either coordinate is not.
         return geo::proc_geo_lambert_conformal_conic_inverse(F(-1e300), F(-1e300), F(33), F(45), F(23), F(-96),
                                                              S("GRS80"), Z, Z);
     },
     "x and y lie too far from the map's origin"},
    {"albers inverse between apex and pole arc",
     [] {
         // The pole maps to an arc about 4,040 km from the apex, and no latitude maps inside it.
         // The apex lies near y = 9.93e6, so y = 1e7 is only some 70 km past it and falls in that
         // gap.
         return geo::proc_geo_albers_equal_area_inverse(F(0), F(1e7), F(29.5), F(45.5), F(23), F(-96), S("GRS80"), Z,
                                                        Z);
     },
     "the point lies outside the projected area"},
    {"albers lat0 checked after lat2",
     [] {
         // Two inputs are bad at once, lat2 as NaN and lat0 as 95, so the message shows which
         // check ran first.
         return geo::proc_geo_albers_equal_area_forward(F(40), F(0), F(29.5), F(NaN), F(95), F(0), S("GRS80"), Z, Z);
     },
     "lat2 must be a finite number"},
    {"laea polar centre",
     [] { return geo::proc_geo_lambert_azimuthal_equal_area_forward(F(50), F(0), F(89.5), F(0), S("GRS80"), Z, Z); },
     "the centre must lie within 89 degrees of the equator (the polar aspect is not supported)"},
    {"laea 121 degrees from the centre",
     [] { return geo::proc_geo_lambert_azimuthal_equal_area_forward(F(0), F(121), F(0), F(0), S("GRS80"), Z, Z); },
     "the point must lie within 120 degrees of the centre"},
    {"polar stereographic pole text",
     [] { return geo::proc_geo_polar_stereographic_forward(F(75), F(0), S("North"), F(70), F(0), S("WGS84"), Z, Z); },
     "the pole must be north or south"},
    {"polar stereographic hemisphere before lat_ts",
     [] { return geo::proc_geo_polar_stereographic_forward(F(-10), F(0), S("north"), F(NaN), F(0), S("WGS84"), Z, Z); },
     "the point must lie in the hemisphere of the pole"},
    {"polar stereographic lat_ts of the other pole",
     [] { return geo::proc_geo_polar_stereographic_forward(F(75), F(0), S("north"), F(-70), F(0), S("WGS84"), Z, Z); },
     "the standard parallel must lie 30 to 89.99 degrees from the equator in the pole's hemisphere"},
    {"aeqd FE before the points",
     [] { return geo::proc_geo_azimuthal_equidistant_forward(F(10), F(0), F(95), F(0), S("WGS84"), F(NaN), Z); },
     "the false easting and northing must be a finite number"},
    {"aeqd the centre itself",
     [] { return geo::proc_geo_azimuthal_equidistant_forward(F(10), F(20), F(10), F(20), S("WGS84"), Z, Z); },
     "the two points must be distinct"},
    {"aeqd polar centre after the pair",
     [] { return geo::proc_geo_azimuthal_equidistant_forward(F(10), F(20), F(89.5), F(0), S("WGS84"), Z, Z); },
     "the centre must lie within 89 degrees of the equator"},
    {"orthographic far side", [] { return geo::proc_geo_orthographic_forward(F(-45), F(180), F(45), F(0), F(1)); },
     "the point lies on the far side of the globe (not visible in the orthographic view)"},
    {"gnomonic horizon", [] { return geo::proc_geo_gnomonic_forward(F(0), F(90), F(0), F(0), F(1)); },
     "the point must lie within about 84 degrees of the centre"},
    {"gnomonic infinite R", [] { return geo::proc_geo_gnomonic_forward(F(0), F(10), F(0), F(0), F(INF)); },
     "the radius R must be a positive number"},
    {"equirectangular lat_ts 90",
     [] { return geo::proc_geo_equirectangular_forward(F(10), F(0), F(90), F(0), F(0), F(1)); },
     "lat_ts must lie strictly between -90 and 90 degrees"},
    {"cylindrical equal-area R 0",
     [] { return geo::proc_geo_cylindrical_equal_area_forward(F(10), F(0), F(0), F(0), F(0)); },
     "the radius R must be a positive number"},
    {"mollweide pole", [] { return geo::proc_geo_mollweide_forward(F(90), F(0), F(0), F(1)); },
     "lat must lie strictly between -90 and 90 degrees"},
    {"sinusoidal beyond 89.9", [] { return geo::proc_geo_sinusoidal_forward(F(89.95), F(0), F(0), S("WGS84")); },
     "the latitude must lie within 89.9 degrees of the equator"},
    {"tissot projection before latitude", [] { return geo::proc_geo_tissot_indicatrix(S("Mercator"), F(95), F(0)); },
     "the projection must be one of mercator, equirectangular, cylindrical_equal_area, sinusoidal, mollweide"},
    {"tissot 80.5", [] { return geo::proc_geo_tissot_indicatrix(S("mercator"), F(80.5), F(0)); },
     "the latitude must lie within 80 degrees of the equator"},
    {"tissot lon 181", [] { return geo::proc_geo_tissot_indicatrix(S("mollweide"), F(10), F(181)); },
     "the longitude from the central meridian must lie between -180 and 180"},
};

// An accepted input gives the outcome "ok", so a check that stops refusing shows up as "ok"
// against the expected message.
TEST(Projections, RefusalsNameTheInput) {
    for (const Refusal& r : kRefusals) {
        // EXPECT rather than ASSERT: a mismatch in one row does not hide those after it, and the
        // label says which row failed.
        EXPECT_EQ(outcome(r.run()), r.message) << r.what;
    }
}

// The column is floor((lon + 180) / 360 * 2^zoom), held to the last column. Longitude 180 at zoom
// 3 gives a fraction of 1 and so 8, which must come back as 7 because the columns run from 0 to 7.
TEST(WebMapTile, EdgesOfTheGrid) {
    struct Case {
        double lat, lon;
        // Zoom is an integer here because the procedure refuses a float zoom, even a whole one
        // such as 3.0.
        std::int64_t zoom, x, y;
        // One digit per zoom level, highest bit first, each being the x bit plus twice the y bit.
        // For x = 7 (111) and y = 3 (011) the digits are 1, 3, 3.
        const char* quadkey;
    } cases[] = {
        {51.5, -0.13, 0, 0, 0, ""},     {0, 0, 1, 1, 1, "3"},  // both fractions exactly 1/2
        {10, 180, 3, 7, 3, "133"},                             // 180 E stays in the last column
        {10, -180, 3, 0, 3, "022"},                            // 180 W is the first column
        {10, 540, 3, 7, 3, "133"}, {-33.87, 151.21, 8, 235, 153, "31123013"},
        {85.0511, -180, 2, 0, 0, "00"},
    };
    // Longitude 540 must wrap to 180 and not to -180: the same meridian, but column 7 instead of
    // column 0. For Sydney's row, 331.21 / 360 * 256 is about 235.5, hence column 235.
    for (const Case& c : cases) {
        const PyResult r = geo::proc_geo_web_map_tile(F(c.lat), F(c.lon), I(c.zoom));
        // The checks below are shared by all the rows, so the trace is what tells which tile
        // failed.
        SCOPED_TRACE(testing::Message() << c.lat << " " << c.lon << " " << c.zoom);
        // The order of the keys is checked as well as their names.
        EXPECT_EQ(keys(r), "tile_x tile_y quadkey");
        // The numeric comparison below would not tell 7 from 7.0, so the type is checked
        // separately.
        EXPECT_EQ(kind(r, "tile_x"), "int");
        EXPECT_EQ(num(r, "tile_x"), c.x);
        EXPECT_EQ(num(r, "tile_y"), c.y);
        EXPECT_EQ(text(r, "quadkey"), c.quadkey);
    }
    // 24 is the deepest zoom accepted (25 is refused above), so this is the longest quadkey.
    EXPECT_EQ(text(geo::proc_geo_web_map_tile(F(40), F(-74), I(24)), "quadkey").size(), 24u);
}

// -0.0 == 0.0 is true, so an equality check cannot see a negative zero; the sign bit has to be
// read as well.
TEST(Projections, ZerosComeOutPositive) {
    const PyResult w = geo::proc_geo_web_mercator_forward(F(-0.0), F(-0.0));
    EXPECT_TRUE(std::signbit(num(w, "x")) == false && num(w, "x") == 0.0);
    EXPECT_FALSE(std::signbit(num(w, "y")));
    // The point lies on the centre's own meridian, so x is R cos(lat) sin(0), a zero that is
    // computed instead of passed in.
    const PyResult o = geo::proc_geo_orthographic_forward(F(-20), F(30), F(10), F(30), F(1));
    EXPECT_EQ(num(o, "x"), 0.0);
    EXPECT_FALSE(std::signbit(num(o, "x")));
}

TEST(Utm, DictOrderHemispheresAndTheAntimeridian) {
    // 1e-9 degrees south of the equator is about 0.1 mm. The northing must therefore be just under
    // the southern false northing of 10,000,000 m, not a tiny negative number.
    const PyResult r = geo::proc_geo_utm_forward(F(-1e-9), F(3), S("WGS84"));
    EXPECT_EQ(keys(r), "easting northing k gamma zone hemisphere");
    EXPECT_EQ(kind(r, "zone"), "int");
    EXPECT_EQ(text(r, "hemisphere"), "S");
    EXPECT_LT(num(r, "northing"), 10000000.0);
    EXPECT_GT(num(r, "northing"), 9999999.99);
    // The equator itself counts as north, so its northing starts from 0 and not from 10,000,000.
    EXPECT_EQ(text(geo::proc_geo_utm_forward(F(0), F(3), S("WGS84")), "hemisphere"), "N");

    // UTM is transverse Mercator on the zone's meridian.
    const PyResult u = geo::proc_geo_utm_forward(F(51.5), F(-0.13), S("WGS84"));
    // Longitude -0.13 falls in zone 30: floor(179.87 / 6) + 1 = 30, whose central meridian is 6 *
    // 30 - 183 = -3. Scale 0.9996 and false easting 500,000 complete the UTM settings.
    const PyResult t = geo::proc_geo_transverse_mercator_forward(F(51.5), F(-0.13), F(0), F(-3), F(0.9996), S("WGS84"),
                                                                 F(500000), F(0));
    // Exact equality, not a tolerance: both procedures must go through the same arithmetic, so a
    // separate formula for UTM could fail here in the last digit.
    EXPECT_EQ(num(u, "easting"), num(t, "x"));
    EXPECT_EQ(num(u, "northing"), num(t, "y"));

    // Easting 900 km at the equator of zone 60 lies beyond 180 E: wrapped west.
    const PyResult w = geo::proc_geo_utm_inverse(F(900000), F(0), I(60), S("N"), S("WGS84"));
    EXPECT_EQ(num(w, "lat"), 0.0);
    // Zone 60 is centred on 177 E. An easting of 900 km is 400 km east of that, about 3.6 degrees
    // at the equator, so 180.6 has to come back as about -179.4.
    EXPECT_GT(num(w, "lon"), -180.0);
    EXPECT_LT(num(w, "lon"), -176.0);
    // In the southern hemisphere a northing of 10,000,000 is the equator, and an easting of
    // 500,000 is the central meridian, 3 E for zone 31. Both offsets must cancel exactly.
    const PyResult s = geo::proc_geo_utm_inverse(F(500000), F(10000000), I(31), S("S"), S("GRS80"));
    EXPECT_EQ(num(s, "lat"), 0.0);
    EXPECT_EQ(num(s, "lon"), 3.0);
}

// Forward then inverse returns the point, in both hemispheres of the cones.
TEST(Projections, InversesReturnThePoint) {
    // The rows cover a northern and a southern cone, false offsets that the inverse must take off
    // first, an origin on the equator outside both parallels, and a single standard parallel.
    struct Cone {
        // Angles are in degrees; fe and fn are in metres and are added to the projected x and y.
        double lat, lon, lat1, lat2, lat0, lon0, fe, fn;
    } cones[] = {{40, -100, 33, 45, 23, -96, 0, 0},
                 {-40, -100, -33, -45, -23, -96, 0, 0},
                 {46.8, 2.35, 44, 49, 46.5, 3, 700000, 6600000},
                 {-25, 135, -18, -36, 0, 132, 0, 0},
                 {45, 10, 45, 45, 45, 10, 0, 0}};  // one standard parallel
    // In the last row lat1 equals lat2, where the two-parallel formula for the cone constant
    // becomes 0 / 0; the constant must then come from the sine of the one parallel.
    for (const Cone& c : cones) {
        SCOPED_TRACE(testing::Message() << c.lat << " " << c.lat1 << " " << c.lat2);
        const PyResult l = geo::proc_geo_lambert_conformal_conic_forward(
            F(c.lat), F(c.lon), F(c.lat1), F(c.lat2), F(c.lat0), F(c.lon0), S("GRS80"), F(c.fe), F(c.fn));
        // The forward x and y go back in unrounded and with the same parallels, origin and
        // offsets; a different value in any of these would describe another map.
        const PyResult li = geo::proc_geo_lambert_conformal_conic_inverse(
            F(num(l, "x")), F(num(l, "y")), F(c.lat1), F(c.lat2), F(c.lat0), F(c.lon0), S("GRS80"), F(c.fe), F(c.fn));
        // 1e-9 degrees is about 0.1 mm on the ground.
        EXPECT_NEAR(num(li, "lat"), c.lat, 1e-9);
        EXPECT_NEAR(num(li, "lon"), c.lon, 1e-9);
        const PyResult a = geo::proc_geo_albers_equal_area_forward(F(c.lat), F(c.lon), F(c.lat1), F(c.lat2), F(c.lat0),
                                                                   F(c.lon0), S("GRS80"), F(c.fe), F(c.fn));
        // On an equal-area map the stretch along the parallel is undone along the meridian, so the
        // two scales multiply to 1 wherever the point lies.
        EXPECT_NEAR(num(a, "k") * num(a, "h"), 1.0, 1e-11);
        const PyResult ai = geo::proc_geo_albers_equal_area_inverse(
            F(num(a, "x")), F(num(a, "y")), F(c.lat1), F(c.lat2), F(c.lat0), F(c.lon0), S("GRS80"), F(c.fe), F(c.fn));
        EXPECT_NEAR(num(ai, "lat"), c.lat, 1e-9);
        EXPECT_NEAR(num(ai, "lon"), c.lon, 1e-9);
    }
    // 89.5 is the last latitude accepted. Longitude 170 seen from a central meridian of -170 is a
    // difference of 340, which wraps to -20, so the point is placed west of the centre.
    const PyResult m = geo::proc_geo_mercator_forward(F(89.5), F(170), F(-170), F(-15), S("GRS80"));
    const PyResult mi = geo::proc_geo_mercator_inverse(F(num(m, "x")), F(num(m, "y")), F(-170), F(-15), S("GRS80"));
    EXPECT_NEAR(num(mi, "lat"), 89.5, 1e-9);
    // The inverse first reaches -170 - 20 = -190 and must wrap it back to 170.
    EXPECT_NEAR(num(mi, "lon"), 170, 1e-9);
    // Beyond the Albers apex the point is still on the map, half a turn round.
    const PyResult b =
        geo::proc_geo_albers_equal_area_inverse(F(0), F(2e7), F(29.5), F(45.5), F(23), F(-96), S("GRS80"), Z, Z);
    // y = 2e7 lies about 10,070 km beyond the apex, outside the pole arc, so a latitude exists.
    // The angle at the apex is 180 degrees, which divided by the cone constant of about 0.603 is
    // some 299 degrees of longitude, then wrapped.
    EXPECT_EQ(outcome(b), "ok");
}

// Near a pole the Mollweide Newton step cancels (and divides by zero within
// 3e-7 degrees); the angle then comes from its distance to the pole.
// mpmath at 60 digits: 2e - sin 2e = 2 pi sin^2(d/2), theta = pi/2 - e.
TEST(Mollweide, KeepsItsDigitsUpToThePole) {
    struct Case {
        // Expected values for R = 1 and 10 degrees from the central meridian, with x = (2 sqrt 2 /
        // pi) * lon * cos(theta) and y = sqrt 2 * sin(theta). In the first row theta is about
        // 3.3e-7 short of pi/2, which gives x near 5.18e-8.
        double lat, x, y;
    } cases[] = {{89.99999999, 5.18303864444856e-8, 1.41421356237302},
                 {89.9999999, 2.40575342962506e-7, 1.41421356237144},
                 {89.99999, 5.18303864388471e-6, 1.41421356160377}};
    for (const Case& c : cases) {
        const PyResult r = geo::proc_geo_mollweide_forward(F(c.lat), F(10), F(0), F(1));
        // x shrinks in step with the distance of theta from pi/2, while y falls short of sqrt 2
        // only by its square, so x is where lost digits show.
        EXPECT_NEAR(num(r, "x"), c.x, 1e-13) << c.lat;
        EXPECT_NEAR(num(r, "y"), c.y, 5e-12) << c.lat;  // twelve digits
        const PyResult s = geo::proc_geo_mollweide_forward(F(-c.lat), F(10), F(0), F(1));
        // The southern point must be the exact mirror image, so the branch near the pole has to
        // treat both signs alike.
        EXPECT_EQ(num(s, "y"), -num(r, "y"));
    }
    // The procedure refuses latitude 90, so the pole itself is tested by calling the helper, which
    // takes radians and must return the end value exactly.
    EXPECT_EQ(geo::mollweide_theta(geo::PI / 2), geo::PI / 2);
}

TEST(Tissot, EqualAreaAndConformalRows) {
    // s is the area scale, which is 1 everywhere on an equal-area map. The point is taken well off
    // the equator and the central meridian, where shapes are distorted but areas must not be.
    for (const char* p : {"cylindrical_equal_area", "sinusoidal", "mollweide"}) {
        EXPECT_NEAR(num(geo::proc_geo_tissot_indicatrix(S(p), F(-37), F(-120)), "s"), 1.0, 1e-11) << p;
    }
    // Latitude -80 and longitude 180 are the ends of the accepted ranges. Mercator is conformal,
    // so the ellipse is a circle: a and b must be the same double for omega to be exactly 0.
    const PyResult m = geo::proc_geo_tissot_indicatrix(S("mercator"), F(-80), F(180));
    EXPECT_EQ(num(m, "a"), num(m, "b"));
    EXPECT_EQ(num(m, "omega"), 0.0);
    const PyResult e = geo::proc_geo_tissot_indicatrix(S("equirectangular"), F(60), F(0));
    // At latitude 60 the parallel is stretched by 1 / cos 60 = 2 and the meridian by 1. The
    // angular distortion is 2 asin((2 - 1) / (2 + 1)), about 38.94 degrees; dividing by DEG turns
    // radians into degrees.
    EXPECT_NEAR(num(e, "omega"), 2 * std::asin(1.0 / 3) / geo::DEG, 1e-10);
}

}  // namespace
