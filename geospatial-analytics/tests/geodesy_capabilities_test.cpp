// The geodesy and coordinate capabilities answered through the engine: each
// request is read by the model pack's declarations (units, choices, lists,
// integer bounds), run through the procedure table with its self-check, and
// compared with values from public reference tools. The command that gave
// each expected value stands above its row; "mpmath" rows evaluate the
// closed formulas at 40 digits, "Fraction" rows use Python's exact rationals.
#include "geospatial-analytics/src/lib.hpp"
#include "geospatial-analytics/src/procedures/framework/procedure_table.hpp"
#include "qv-engine/src/engine/engine.hpp"
#include "qv-engine/src/text/json.hpp"
#include "geospatial-analytics/tests/capability_cases.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace geo {
namespace {

using qv::JsonKind;
using qv::JsonValue;

// One solved case per capability, a second where the request reads another
// way (a unit, a case of letters, a clockwise ring).
const ReferenceCase kReferenceCases[] = {
    // echo "52.2 0.12 45 100000" | GeodSolve -p 12
    {R"({"key": "geo_geodesic_destination", "inputs": {"lat1": 52.2, "lon1": 0.12, "azimuth": 45,
         "distance": "100 km", "ellipsoid": "WGS84"}})",
     R"({"lat2": 52.830836466769355, "lon2": 1.169145950533097, "azimuth2": 45.832536554000029})"},
    {R"({"key": "geo_geodesic_destination", "inputs": {"lat1": 52.2, "lon1": 0.12, "azimuth": 45,
         "distance": "100000 m", "ellipsoid": "wgs84"}})",
     R"({"lat2": 52.830836466769355, "lon2": 1.169145950533097, "azimuth2": 45.832536554000029})"},
    // echo "-33.87 151.21 240 2000000" | GeodSolve -p 12 -e 6378137 1/298.257222101  (azi2 + 360)
    {R"({"key": "geo_geodesic_destination", "inputs": {"lat1": -33.87, "lon1": 151.21, "azimuth": 240,
         "distance": "2000 km", "ellipsoid": "GRS80"}})",
     R"({"lat2": -41.185431944161913, "lon2": 130.450314422852244, "azimuth2": 252.759395954161661})"},
    // echo "51.5 -0.13 40.71 -74.01" | GeodSolve -i -p 12, then
    // echo "51.5 -0.13 -71.626866931051822 2792903.15916996125" | GeodSolve -p 12
    {R"({"key": "geo_geodesic_midpoint", "inputs": {"lat1": 51.5, "lon1": -0.13, "lat2": 40.71,
         "lon2": -74.01, "ellipsoid": "WGS84"}})",
     R"({"lat_mid": 52.384955235592017, "lon_mid": -41.278590470811508, "distance": 5585806.3183399225})"},
    // printf "0 0\n0 1\n1 1\n1 0\n" | Planimeter -p 6
    {R"({"key": "geo_geodesic_polygon_area", "inputs": {"lats": [0, 0, 1, 1], "lons": "[0, 1, 1, 0]",
         "ellipsoid": "WGS84"}})",
     R"({"area": 12308778361.5, "perimeter": 443770.917248})"},
    // printf "48 2\n49.5 4.5\n47.2 6.1\n" | Planimeter -p 6 -e 6378137 1/298.257222101  (|area|)
    {R"({"key": "geo_geodesic_polygon_area", "inputs": {"lats": "48 49.5 47.2", "lons": [2, 4.5, 6.1],
         "ellipsoid": "GRS80"}})",
     R"({"area": 33669734803.1, "perimeter": 850957.62133})"},
    // mpmath: M = a(1 - e2)/W^1.5, N = a/sqrt(W), W = 1 - e2 sin^2(45 deg)
    {R"({"key": "geo_radii_of_curvature", "inputs": {"lat": 45, "ellipsoid": "WGS84"}})",
     R"({"M": 6367381.8156195489, "N": 6388838.2901211480, "R_gauss": 6378101.0302010182})"},
    // mpmath: N(60 deg) cos(60 deg) and that times pi/180
    {R"({"key": "geo_parallel_arc", "inputs": {"lat": 60, "lon1": 0, "lon2": 1, "ellipsoid": "WGS84"}})",
     R"({"distance": 55800.001572436129, "radius": 3197104.5869239472})"},
    // echo "40 0 41 0" | GeodSolve -i -p 12 -e 6378137 1/298.257222101
    {R"({"key": "geo_meridian_arc", "inputs": {"lat1": 40, "lat2": 41, "ellipsoid": "GRS80"}})",
     R"({"distance": 111044.2608778576})"},
    // printf "0 0\n0 1\n1 1\n1 0\n" | Planimeter -R -p 6  (a cell's edges are rhumb lines);
    // mpmath: area / (2 pi a^2 q(pi/2))
    {R"({"key": "geo_graticule_cell_area", "inputs": {"lat1": 0, "lat2": 1, "lon1": 0, "lon2": 1,
         "ellipsoid": "WGS84"}})",
     R"({"area": 12308463894.0, "fraction_of_ellipsoid": 2.4131137974748783e-05})"},
    // echo "10 45 1000" | cct -d 6 +proj=cart +ellps=WGS84
    {R"({"key": "geo_geodetic_to_ecef", "inputs": {"lat": 45, "lon": 10, "h": "1000 m", "ellipsoid": "WGS84"}})",
     R"({"X": 4449654.886668, "Y": 784594.211361, "Z": 4488055.515647})"},
    // echo "4449654.886668 784594.211361 4488055.515647" | cct -I -d 12 +proj=cart +ellps=WGS84
    {R"({"key": "geo_ecef_to_geodetic", "inputs": {"X": "4449654.886668 m", "Y": "784594.211361 m",
         "Z": "4488055.515647 m", "ellipsoid": "WGS84"}})",
     R"({"lat": 44.999999999999, "lon": 10.000000000002, "h": 999.999999967404})", 1e-10},
    // echo "7.658 45.976 4531" | cct -d 9 +proj=pipeline +step +proj=cart +ellps=WGS84
    //   +step +proj=topocentric +ellps=WGS84 +lon_0=7.75 +lat_0=46.017 +h_0=1673;  slant by mpmath
    {R"({"key": "geo_geodetic_to_enu", "inputs": {"lat0": 46.017, "lon0": 7.75, "h0": "1673 m", "lat": 45.976,
         "lon": 7.658, "h": "4531 m", "ellipsoid": "WGS84"}})",
     R"({"e": -7134.757195980, "n": -4556.321513846, "u": 2852.390423945, "slant_range": 8933.1381447807821})",
     1e-10},
    // echo "-7134.8 -4556.3 2852.4" | cct -I -d 12 with the pipeline above
    {R"({"key": "geo_enu_to_geodetic", "inputs": {"lat0": 46.017, "lon0": 7.75, "h0": "1673 m",
         "e": "-7134.8 m", "n": "-4556.3 m", "u": "2852.4 m", "ellipsoid": "WGS84"}})",
     R"({"lat": 45.976000193037, "lon": 7.657999447876, "h": 4531.009608619846})", 1e-10},
    // echo "-100 0 35786000" | cct -d 9 with the pipeline above at lon_0=-105 lat_0=40 h_0=1600;
    // mpmath: azimuth atan2(e, n), elevation atan2(u, hypot(e, n)), range |(e, n, u)|
    {R"({"key": "geo_look_angles", "inputs": {"lat0": 40, "lon0": -105, "h0": "1600 m", "lat": 0, "lon": -100,
         "h": "35786 km", "ellipsoid": "WGS84"}})",
     R"({"azimuth": 172.24322778198823, "elevation": 43.464349295914070, "slant_range": 37513689.207267248})",
     1e-10},
    // mpmath: atan((1 - e2) tan phi), atan((1 - f) tan phi), atan(sinh(psi)),
    // asin(q(phi)/q(pi/2)), (pi/2) m(phi)/m(pi/2) with m by quadrature of M
    {R"({"key": "geo_auxiliary_latitudes", "inputs": {"lat": 45, "ellipsoid": "WGS84"}})",
     R"({"geocentric": 44.807576784018037, "reduced": 44.903787849420220, "conformal": 44.807684056088815,
         "authalic": 44.871702873433941, "rectifying": 44.855681988906915})"},
    // echo "50 -5 58 3" | RhumbSolve -i -p 12
    {R"({"key": "geo_rhumb_line_inverse", "inputs": {"lat1": 50, "lon1": -5, "lat2": 58, "lon2": 3,
         "ellipsoid": "WGS84"}})",
     R"({"distance": 1032440.8687851018, "bearing": 30.406440337170242})"},
    // echo "50 -5 30.4 1000000" | RhumbSolve -p 12
    {R"({"key": "geo_rhumb_line_destination", "inputs": {"lat1": 50, "lon1": -5, "bearing": 30.4,
         "distance": "1000 km", "ellipsoid": "WGS84"}})",
     R"({"lat2": 57.749298748749297, "lon2": 2.721870445771934})"},
    // echo "51.5 -0.13" | GeoConvert -u (30n) and GeoConvert -m -p 0 (30UXC...); 6 * 30 - 183
    {R"({"key": "geo_utm_zone", "inputs": {"lat": 51.5, "lon": -0.13}})",
     R"({"zone": 30, "band": "U", "hemisphere": "N", "central_meridian": -3.0})"},
    // echo "50 10" | GeoConvert -m -p 0
    {R"({"key": "geo_mgrs_encode", "inputs": {"lat": 50, "lon": 10}})", R"({"mgrs": "32UNA7166639109"})"},
    // echo "-33.8568 151.2153" | GeoConvert -m -p 0
    {R"({"key": "geo_mgrs_encode", "inputs": {"lat": -33.8568, "lon": 151.2153}})", R"({"mgrs": "56HLH3490052288"})"},
    // Fraction: the halvings of [-180, 180] and [-90, 90] done exactly
    {R"({"key": "geo_geohash_encode", "inputs": {"lat": 57.64911, "lon": 10.40744, "precision": 11}})",
     R"({"geohash": "u4pruydqqvj", "lat_center": 57.64911063015461, "lon_center": 10.407439693808556,
         "lat_error": 6.705522537231445e-07, "lon_error": 6.705522537231445e-07})", 0.0},
    {R"({"key": "geo_geohash_decode", "inputs": {"geohash": "U4PRUYDQQVJ"}})",
     R"({"lat_center": 57.64911063015461, "lon_center": 10.407439693808556,
         "lat_error": 6.705522537231445e-07, "lon_error": 6.705522537231445e-07})", 0.0},
    // Fraction: float(51 + 28/60 + 38/3600); that float times pi/180
    {R"({"key": "geo_dms_to_decimal", "inputs": {"degrees": 51, "minutes": 28, "seconds": 38, "hemisphere": "N"}})",
     R"({"decimal": 51.477222222222224, "radians": 0.8984470175585699})"},
    // Fraction: x = 51.477222, d = int(x), m = int((x - d) 60), s = (x - d - m/60) 3600
    {R"({"key": "geo_decimal_to_dms", "inputs": {"decimal": 51.477222, "axis": "latitude"}})",
     R"({"degrees": 51, "minutes": 28, "seconds": 37.9992, "hemisphere": "N"})"},
    // Fraction: 0.042 * 50000 and that over 1000
    {R"({"key": "geo_map_scale_ground_distance", "inputs": {"map_distance": "4.2 cm", "scale": 50000}})",
     R"({"ground_distance": 2100.0, "ground_km": 2.1})", 0.0},
    // Fraction: 2500 / 0.06 and its reciprocal
    {R"({"key": "geo_map_scale_from_distances", "inputs": {"map_distance": "6 cm", "ground_distance": "2.5 km"}})",
     R"({"scale": 41666.666666666664, "rf": 2.4e-05})"},
};

TEST(GeodesyCapabilities, AgreeWithTheReferenceTools) {
    for (const ReferenceCase& c : kReferenceCases) {
        SCOPED_TRACE(c.request);
        expect_values(solve(c.request), c);
    }
}

// Every row of the topics above whose body is attached is answered by at
// least one case above; the other topics keep their reference cases beside
// their own tests.
TEST(GeodesyCapabilities, EveryAttachedRowHasAReferenceCase) {
    std::set<std::string> covered = keys_with_reference_cases();
    for (const ReferenceCase& c : kReferenceCases) {
        qv::JsonParseResult parsed = qv::json_parse(c.request);
        covered.insert(std::string(qv::json_get_string(parsed.value, "key")));
    }
    const std::set<std::string> topics = {"ellipsoidal geodesy", "coordinate systems and conversions",
                                          "coordinate notation", "cartography"};
    for (const NativeProcedure& row : native_procedures()) {
        const qv::Procedure* p = qv::find_procedure_by_key(domain_model().pack.procedures, row.key);
        if (row.body && p && topics.count(p->topic)) {
            EXPECT_TRUE(covered.count(std::string(row.key))) << row.key;
        }
    }
}

// The answer record carries the pack's texts and the units of the declared
// kinds: the primary value with its unit, a text primary without a value.
TEST(GeodesyCapabilities, AnswerCarriesThePackDeclarations) {
    qv::EngineAnswer d = solve(kReferenceCases[0].request);
    ASSERT_EQ(d.outcome, "SOLVED");
    EXPECT_EQ(d.name, "Geodesic destination point on the ellipsoid (direct problem)");
    EXPECT_EQ(d.solved_for, "lat2");
    ASSERT_TRUE(d.value.has_value());
    EXPECT_NEAR(*d.value, 52.8308364668, 1e-10);
    EXPECT_EQ(d.unit, "");
    EXPECT_EQ(d.assumptions, (std::vector<std::string>{"start latitude strictly between -90 and 90",
                                                       "0 < distance <= 15000 km"}));
    EXPECT_EQ(d.equation.rfind("Bessel's auxiliary sphere: solve b*I1(sigma) = s", 0), 0u);

    qv::EngineAnswer area = solve(kReferenceCases[4].request);
    ASSERT_EQ(area.outcome, "SOLVED");
    EXPECT_EQ(area.unit, "m^2");
    EXPECT_EQ(value_named(area, "perimeter")->unit, "m");

    qv::EngineAnswer mgrs = solve(R"({"key": "geo_mgrs_encode", "inputs": {"lat": 50, "lon": 10}})");
    ASSERT_EQ(mgrs.outcome, "SOLVED");
    EXPECT_FALSE(mgrs.value.has_value());
    EXPECT_EQ(mgrs.solved_for, "mgrs");
}

struct Refusal {
    const char* request;
    const char* outcome;
    const char* message;
};

// Refusals reach the user as "{name}: {message}." for a body's ValueError,
// or in the engine's own words where the pack's declarations decide first.
const Refusal kRefusals[] = {
    {R"({"key": "geo_geodesic_destination", "inputs": {"lat1": 52.2, "lon1": 0.12, "azimuth": 45,
         "distance": "15000.001 km", "ellipsoid": "WGS84"}})",
     "INVALID_INPUT", "Geodesic destination point on the ellipsoid (direct problem): the distance must be at most 15000 km."},
    {R"({"key": "geo_geodesic_destination", "inputs": {"lat1": 95, "lon1": 0.12, "azimuth": 45,
         "distance": "1 km", "ellipsoid": "WGS84"}})",
     "INVALID_INPUT",
     "Geodesic destination point on the ellipsoid (direct problem): lat1 must lie strictly between -90 and 90 degrees."},
    {R"({"key": "geo_geodesic_destination", "inputs": {"lat1": 52.2, "lon1": 0.12, "azimuth": 45,
         "distance": "1 km", "ellipsoid": "Clarke"}})",
     "INVALID_INPUT", "ellipsoid: one of WGS84, GRS80; got 'Clarke'."},
    {R"({"key": "geo_geodesic_destination", "inputs": {"lat1": 52.2, "lon1": 0.12, "azimuth": 45,
         "ellipsoid": "WGS84"}})",
     "NEEDS_INPUT",
     "geo_geodesic_destination needs distance (geodesic distance travelled). Example: solve('geo_geodesic_destination', "
     "lat1=52.2, lon1=0.12, azimuth=45, distance='100 km', ellipsoid='WGS84')."},
    {R"({"key": "geo_geodesic_midpoint", "inputs": {"lat1": 10, "lon1": 20, "lat2": 10, "lon2": 20,
         "ellipsoid": "WGS84"}})",
     "INVALID_INPUT", "Midpoint of a geodesic on the ellipsoid: the two points must be distinct."},
    {R"({"key": "geo_geodesic_polygon_area", "inputs": {"lats": [0, 0, 1, 1], "lons": [0, 1, 1],
         "ellipsoid": "WGS84"}})",
     "INVALID_INPUT", "Area and perimeter of a geodesic polygon on the ellipsoid: give one longitude per latitude."},
    {R"({"key": "geo_geodesic_polygon_area", "inputs": {"lats": [0, 1], "lons": [0, 1], "ellipsoid": "WGS84"}})",
     "INVALID_INPUT", "lats: needs at least 3 entries, got 2."},
    {R"({"key": "geo_geodesic_polygon_area", "inputs": {"lats": [80, 80, 80, 80], "lons": [0, 90, 180, 270],
         "ellipsoid": "WGS84"}})",
     "INVALID_INPUT", "Area and perimeter of a geodesic polygon on the ellipsoid: the polygon must not enclose a pole."},
    {R"({"key": "geo_look_angles", "inputs": {"lat0": 40, "lon0": -105, "h0": "1600 m", "lat": 40, "lon": -105,
         "h": "1600 m", "ellipsoid": "WGS84"}})",
     "INVALID_INPUT",
     "Look angles: azimuth, elevation and range from an observer to a target: the target must differ from the observer."},
    {R"({"key": "geo_geodetic_to_ecef", "inputs": {"lat": 45, "lon": 10, "h": "-101 km", "ellipsoid": "WGS84"}})",
     "INVALID_INPUT",
     "Geodetic to geocentric (ECEF) coordinates: the height must lie between -100 km and 100000 km."},
    {R"({"key": "geo_rhumb_line_inverse", "inputs": {"lat1": 10, "lon1": -180, "lat2": 10, "lon2": 180,
         "ellipsoid": "WGS84"}})",
     "INVALID_INPUT", "Rhumb-line (loxodrome) distance and bearing on the ellipsoid: the two points must be distinct."},
    {R"({"key": "geo_mgrs_encode", "inputs": {"lat": 85, "lon": 10}})", "INVALID_INPUT",
     "MGRS grid reference of a point (1 m): UTM covers latitudes from 80 S to 84 N (polar regions use UPS)."},
    {R"({"key": "geo_geohash_encode", "inputs": {"lat": 1, "lon": 2, "precision": 13}})", "INVALID_INPUT",
     "precision: must be at most 12, got 13."},
    {R"({"key": "geo_geohash_decode", "inputs": {"geohash": "u4pruaqqvj"}})", "INVALID_INPUT",
     "Decode a geohash: cell centre and size: a geohash uses the characters 0-9 and b-z without a, i, l, o."},
    {R"({"key": "geo_dms_to_decimal", "inputs": {"degrees": 51, "minutes": 60, "seconds": 0, "hemisphere": "N"}})",
     "INVALID_INPUT", "minutes: must be at most 59, got 60."},
    {R"({"key": "geo_dms_to_decimal", "inputs": {"degrees": 90, "minutes": 0, "seconds": 0.1, "hemisphere": "n"}})",
     "INVALID_INPUT",
     "Degrees, minutes and seconds to decimal degrees: a latitude is at most 90 and a longitude at most 180 degrees."},
    {R"({"key": "geo_map_scale_from_distances", "inputs": {"map_distance": "1 km", "ground_distance": "1000 m"}})",
     "INVALID_INPUT",
     "Map scale (representative fraction) from a map and a ground distance: the ground distance must exceed the map "
     "distance."},
    // Results that overflow or underflow are refused, not SOLVED with nulls.
    {R"({"key": "geo_map_scale_ground_distance", "inputs": {"map_distance": 1e308, "scale": 50000}})",
     "INVALID_INPUT",
     "Ground distance from a map distance and a representative fraction: ground_distance is not a finite number for "
     "these values of map_distance and scale (too large or too small to compute)."},
    {R"({"key": "geo_map_scale_ground_distance", "inputs": {"map_distance": "1e300 m", "scale": 1e300}})",
     "INVALID_INPUT",
     "Ground distance from a map distance and a representative fraction: ground_distance is not a finite number for "
     "these values of map_distance and scale (too large or too small to compute)."},
    {R"({"key": "geo_map_scale_from_distances", "inputs": {"map_distance": "1e-300 m", "ground_distance": "1e300 m"}})",
     "INVALID_INPUT",
     "Map scale (representative fraction) from a map and a ground distance: scale is not a finite number for these "
     "values of map_distance and ground_distance (too large or too small to compute)."},
    {R"({"key": "geo_map_scale_from_distances", "inputs": {"map_distance": "5e-324 m", "ground_distance": 1e308}})",
     "INVALID_INPUT",
     "Map scale (representative fraction) from a map and a ground distance: scale is not a finite number for these "
     "values of map_distance and ground_distance (too large or too small to compute)."},
    // Results that underflow are refused as well: a distance or an area of 0.
    {R"({"key": "geo_map_scale_ground_distance", "inputs": {"map_distance": 1e-119, "scale": 5e-324}})",
     "INVALID_INPUT",
     "Ground distance from a map distance and a representative fraction: the ground distance is too small to "
     "represent (below about 1e-308 m)."},
    {R"({"key": "geo_graticule_cell_area", "inputs": {"lat1": -5e-324, "lat2": 5e-324, "lon1": 61, "lon2": 84,
         "ellipsoid": "GRS80"}})",
     "INVALID_INPUT",
     "Area of a latitude-longitude cell on the ellipsoid: lat1 and lat2 are too close together for the cell's area "
     "to be computed."},
    {R"({"key": "geo_graticule_cell_area", "inputs": {"lat1": 45, "lat2": 45.00000000000001, "lon1": 0, "lon2": 1,
         "ellipsoid": "WGS84"}})",
     "INVALID_INPUT",
     "Area of a latitude-longitude cell on the ellipsoid: lat1 and lat2 are too close together for the cell's area "
     "to be computed."},
    // Rings whose true area is zero leave only rounding noise in the sum of
    // the edge integrals: there and back along one geodesic, and a bow-tie
    // whose two halves mirror each other.
    {R"({"key": "geo_geodesic_polygon_area", "inputs": {"lats": [10, 11, 10, 11], "lons": [20, 21, 20, 21],
         "ellipsoid": "WGS84"}})",
     "INVALID_INPUT", "Area and perimeter of a geodesic polygon on the ellipsoid: the polygon has no area."},
    {R"({"key": "geo_geodesic_polygon_area", "inputs": {"lats": [0, 1, 0, 1], "lons": [0, 1, 1, 0],
         "ellipsoid": "WGS84"}})",
     "INVALID_INPUT", "Area and perimeter of a geodesic polygon on the ellipsoid: the polygon has no area."},
    {R"({"key": "geo_geodesic_polygon_area", "inputs": {"lats": [30, 31, 32], "lons": [40, 40, 40],
         "ellipsoid": "GRS80"}})",
     "INVALID_INPUT", "Area and perimeter of a geodesic polygon on the ellipsoid: the polygon has no area."},
};

TEST(GeodesyCapabilities, RefusalsAsTheUserSeesThem) {
    for (const Refusal& r : kRefusals) {
        SCOPED_TRACE(r.request);
        qv::EngineAnswer answer = solve(r.request);
        EXPECT_EQ(answer.outcome, r.outcome);
        EXPECT_EQ(answer.message, r.message);
        EXPECT_TRUE(answer.values.empty());
    }
}

// The bound of the destination's distance is itself allowed.
TEST(GeodesyCapabilities, DestinationAtTheDistanceBound) {
    qv::EngineAnswer answer = solve(R"({"key": "geo_geodesic_destination", "inputs": {"lat1": 52.2, "lon1": 0.12,
        "azimuth": 45, "distance": "15000 km", "ellipsoid": "WGS84"}})");
    EXPECT_EQ(answer.outcome, "SOLVED") << answer.message;
}

// Longitudes one ulp inside +-180 sit in zone 60 (lon + 180 rounds to 360
// there), and the MGRS reference names that zone.
TEST(GeodesyCapabilities, ZoneAtTheAntimeridianSeam) {
    for (const char* lon : {"179.99999999999997", "-180.00000000000003"}) {
        SCOPED_TRACE(lon);
        qv::EngineAnswer zone = solve(std::string(R"({"key": "geo_utm_zone", "inputs": {"lat": 0, "lon": )") + lon + "}}");
        ASSERT_EQ(zone.outcome, "SOLVED") << zone.message;
        EXPECT_EQ(qv::json_write(value_named(zone, "zone")->value), "60");
        EXPECT_EQ(qv::json_write(value_named(zone, "central_meridian")->value), "177.0");
        qv::EngineAnswer mgrs = solve(std::string(R"({"key": "geo_mgrs_encode", "inputs": {"lat": 0, "lon": )") + lon + "}}");
        ASSERT_EQ(mgrs.outcome, "SOLVED") << mgrs.message;
        EXPECT_EQ(value_named(mgrs, "mgrs")->value.text.substr(0, 3), "60N");
    }
}

// A polygon of about one square metre is well above what the integrals
// resolve and is answered. Reference: mpmath, the cell between the parallels
// and meridians, (a^2 (1 - e^2) / 2) (q(45.000009) - q(45)) dlambda =
// 1.0015409768064 m^2; the geodesic edges move it by about 1e-8 m^2.
// (pyproj Geod(ellps='WGS84').polygon_area_perimeter gives 1.00154097844.)
TEST(GeodesyCapabilities, SquareMetrePolygonIsResolved) {
    qv::EngineAnswer area = solve(R"({"key": "geo_geodesic_polygon_area", "inputs": {"lats": [45, 45.000009, 45.000009, 45],
        "lons": [10, 10, 10.0000127, 10.0000127], "ellipsoid": "WGS84"}})");
    ASSERT_EQ(area.outcome, "SOLVED") << area.message;
    EXPECT_NEAR(*qv::json_number_f64(value_named(area, "area")->value), 1.0015409768064, 3e-8);
}

}  // namespace
}  // namespace geo
