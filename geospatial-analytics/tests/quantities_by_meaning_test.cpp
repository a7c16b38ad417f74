// Questions that give projected coordinates without a unit, ranges of one
// axis, codes in quotes, angles written out in words, quantities named by
// what they mean (radiance, day of year, band names, grid spacing, sun
// position, pixel size) and values a word of the result stands before.
// A row that solves must give its capability and the reference values; a row
// marked `today` is not read yet and must never solve wrong.
//
// Reference values, each computed once:
//   Mercator inverse: echo 600000 4200000 | proj -I -f %.12f +proj=merc +lon_0=15 +ellps=WGS84
//   LCC inverse: echo 150000 -250000 | proj -I -f %.12f +proj=lcc +lat_1=33 +lat_2=45 +lat_0=23 +lon_0=-96 +ellps=GRS80
//   Web Mercator inverse: lat = atan(sinh(y / a)), lon = x / a with a = 6378137 (python3)
//   meridian arc: echo -5 0 25 0 | GeodSolve -i -p 9
//   parallel arc: N(45) cos 45 * 10 degrees in radians on WGS84 (python3)
//   geohash: the textbook bisection of 'u33dc0' (python3)
//   tile: the slippy-map formula at zoom 10 (python3)
//   DMS: 12 + 30/60 + 36/3600
//   conformal latitude: 2 atan(tan(pi/4 + phi/2) ((1 - e sin phi) / (1 + e sin phi))^(e/2)) - pi/2 on WGS84
//   slope, hillshade: Horn's gradients, gdaldem's hillshade formula (python3)
//   TOA: pi L d^2 / (ESUN sin(elev)), Spencer's Earth-Sun distance (python3)
//   water indices: (a - b) / (a + b) of the band pairs
//   GSD: pitch * height / focal length, swath = GSD * pixels
//   radii: a(1 - e2) / W^3 and a / W at -27.5 on WGS84
//   UTM inverse: echo "33n 400000 5800000" | GeoConvert -p 9
//   triangle: printf '0 0\n0 10\n10 0\n' | Planimeter -p 9 -e 6378137 1/298.257222101
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "geospatial-analytics/src/lib.hpp"
#include "geospatial-analytics/tests/solving_questions.hpp"
#include "qv-engine/src/ask/ask_entry.hpp"

#include <gtest/gtest.h>

namespace {

using Row = geo_test::OutcomeRow;

const std::vector<Row>& rows() {
    static const std::vector<Row> table = {
        {"Inverse Mercator: easting 600000, northing 4200000, central meridian 15, latitude of true scale 0, "
         "WGS84. Latitude and longitude?",
         "geo_mercator_inverse", {{"lat", 35.446906680955}, {"lon", 20.389891704717}}},
        {"Lambert conformal conic inverse of the point 150000, -250000: standard parallels 33 and 45, latitude of "
         "origin 23, central meridian -96, GRS80",
         "geo_lambert_conformal_conic_inverse", {{"lat", 20.813814762853}, {"lon", -94.618455500084}}},
        {"Which latitude and longitude is the Web Mercator point (1000000, 7000000)?", "geo_web_mercator_inverse",
         {{"lat", 53.09181876959621}, {"lon", 8.983152841195215}}},
        {"web mercator x 1000000 y 7000000 to lat/lon", "geo_web_mercator_inverse",
         {{"lat", 53.09181876959621}, {"lon", 8.983152841195215}}},
        {"meridian distance from 5 S to 25 N on WGS84", "geo_meridian_arc", {{"distance", 3318939.620204383}}},
        {"How far is it along the 45th parallel between longitude 5 and longitude 15 on WGS84?", "geo_parallel_arc",
         {{"distance", 788468.3509397812}}},
        {"Decode the geohash 'u33dc0'", "geo_geohash_decode",
         {{"lat_center", 52.51739501953125}, {"lon_center", 13.4088134765625}}},
        {"Slippy tile containing 52.52, 13.405 at z=10", "geo_web_map_tile", {{"tile_x", 550}, {"tile_y", 335}}},
        {"12 deg 30 min 36 sec east in decimal degrees", "geo_dms_to_decimal", {{"decimal", 12.51}}, "NEEDS_INPUT"},
        {"What is the conformal latitude for phi = 50 degrees on WGS84?", "geo_auxiliary_latitudes",
         {{"conformal", 49.810513715901536}}},
        {"slope of a 10 m DEM window [[210, 214, 219], [206, 211, 216], [203, 207, 212]]", "geo_slope_aspect_horn",
         {{"slope_deg", 30.541505272932262}, {"aspect_deg", 233.61564818416412}}},
        {"relief shading of [[210, 214, 219], [206, 211, 216], [203, 207, 212]] with 10 m grid spacing, sun azimuth "
         "315 and sun altitude 45",
         "geo_hillshade", {{"hillshade", 169.02229135292035}}},
        {"At-sensor radiance 60.2 on day 200 of the year, ESUN 1553, sun elevation 52 degrees: top-of-atmosphere "
         "reflectance?",
         "geo_toa_reflectance", {{"reflectance", 0.15972386780130046}}},
        {"MNDWI for a pixel with green reflectance 0.08, NIR 0.28, shortwave infrared 1 0.19 and shortwave infrared 2 "
         "0.12",
         "geo_water_burn_built_indices", {{"MNDWI", -0.4074074074074074}, {"NBR", 0.4}}},
        {"Camera with 3.3 micron pixels and a 10 mm lens flying 150 m above ground, 4000 pixels across: ground "
         "sample distance and swath?",
         "geo_ground_sample_distance", {{"gsd", 0.0495}, {"swath", 198.0}}},
        {"If 12 mm on the map corresponds to 600 m on the ground, what is the map scale?",
         "geo_map_scale_from_distances", {{"scale", 50000.0}}},
        {"Radii of curvature M and N at latitude 27.5 S on WGS84", "geo_radii_of_curvature",
         {{"M", 6349027.623386514}, {"N", 6382693.701925625}}},
        {"Area enclosed by 0 N 0 E, 0 N 10 E and 10 N 0 E on GRS80", "geo_geodesic_polygon_area",
         {{"area", 618642563572.6217}, {"perimeter", 3784158.840323823}}},
        {"UTM zone 33 north, easting 400000, northing 5800000 to latitude and longitude on WGS84", "geo_utm_inverse",
         {{"lat", 52.34117534714299}, {"lon", 13.53212180052679}}},
    };
    return table;
}

TEST(QuantitiesByMeaning, SolveRightOrNotAtAll) {
    for (const Row& row : rows()) geo_test::expect_outcome(row);
}

// What the reader takes from a question, solved or not: a letter that
// belongs to a value ("N" of a northing) is no hemisphere beside the written
// "south", and a point written after a point is the next vertex, not a
// height ("0 N" read as newtons).
TEST(QuantitiesByMeaning, LettersAndPointsStayWithTheirValues) {
    const qv::DomainModel& model = geo::domain_model();
    struct Case {
        const char* question;
        const char* key;
        const char* inputs;  // the reply's inputs as JSON
    };
    const Case cases[] = {
        {"UTM zone 55 south, easting 320000 E, northing 5812000 N: latitude and longitude on WGS84", "geo_utm_inverse",
         R"({"easting":"320000 m","northing":"5812000 m","zone":55,"hemisphere":"S","ellipsoid":"WGS84"})"},
        {"Area enclosed by 0 N 0 E, 0 N 10 E and 10 N 0 E on GRS80", "geo_geodesic_polygon_area",
         R"({"lats":[0.0,0.0,10.0],"lons":[0.0,10.0,0.0],"ellipsoid":"GRS80"})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.question);
        const qv::JsonValue reply = qv::answer_question(model, c.question);
        EXPECT_EQ(qv::json_get_string(reply, "capability"), c.key) << qv::json_write(reply);
        const qv::JsonValue* inputs = qv::json_get(reply, "inputs");
        ASSERT_NE(inputs, nullptr);
        EXPECT_EQ(qv::json_write(*inputs), c.inputs);
    }
}

}  // namespace
