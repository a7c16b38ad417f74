// Questions with their points pasted as programs and data formats print
// them: labelled arrays, GeoJSON, WKT, Python in a code fence, bracketed
// pairs, a point and its value per line, an expectation "E[I]". Each solves
// to the values computed apart (pyproj, GeographicLib, numpy); a format read
// only in part is refused.
#include <string>

#include "geospatial-analytics/src/lib.hpp"
#include "geospatial-analytics/tests/question_reading.hpp"
#include "geospatial-analytics/tests/solving_questions.hpp"
#include "qv-engine/src/ask/ask_entry.hpp"

#include <gtest/gtest.h>

namespace {

using geo_test::Expected;
using geo_test::SolvingQuestion;

TEST(DataFormatQuestions, SolveToTheValuesComputedApart) {
    const SolvingQuestion cases[] = {
        {"GeoServer logs [x, y] = [1113194.91, 6800125.45] in EPSG:3857. Which latitude and longitude is that?",
         "geo_web_mercator_inverse", {{"lat", {51.99999997568034}}, {"lon", {10.00000001857055}}}},
        {"Input [lat, lon] = [45.7640, 4.8357] (Lyon). Lambert conformal conic with lat1 = 44, lat2 = 49, "
         "lat0 = 46.5, lon0 = 3, FE = 700000, FN = 6600000 on GRS80: x and y?",
         "geo_lambert_conformal_conic_forward", {{"x", {842666.6591871722}}, {"y", {6519924.3668056615}}}},
        // GeoJSON writes longitude first; a feature's name is no value
        {"Our sinusoidal tiles are on WGS84 with lon0 = 0. Feature: {\"type\": \"Feature\", \"geometry\": "
         "{\"type\": \"Point\", \"coordinates\": [116.3975, 39.9087]}, \"properties\": {\"name\": \"Beijing\"}}. "
         "Its x and y?",
         "geo_sinusoidal_forward", {{"x", {9952856.64477664}}, {"y", {4419391.648475443}}}},
        {"Web Mercator x and y of the GeoJSON point {\"type\": \"Point\", \"coordinates\": [-0.1276, 51.5072]}",
         "geo_web_mercator_forward", {{"x", {-14204.367025221705}}, {"y", {6711506.705400525}}}},
        // extended WKT of PostGIS: EPSG:4326 writes longitude first
        {"PostGIS returns SRID=4326;POINT(-0.1276 51.5072) for the depot. Web Mercator x and y?",
         "geo_web_mercator_forward", {{"x", {-14204.367025221705}}, {"y", {6711506.705400525}}}},
        {"UTM easting and northing of SRID=4326;POINT(151.21 -33.87) on WGS84", "geo_utm_forward",
         {{"easting", {334435.7061418298}}, {"northing", {6250816.397804656}}}},
        // GeoJSON's third element is the height above the WGS 84 ellipsoid in metres
        {"Geodetic to ECEF on WGS84 of {\"type\": \"Point\", \"coordinates\": [4.3517, 50.8503, 76.2]}",
         "geo_geodetic_to_ecef", {{"X", {4023374.7461913805}}, {"Y", {306170.27324660536}}, {"Z", {4923106.334633648}}}},
        {"ENU of {\"type\": \"Point\", \"coordinates\": [5.121, 52.101, 14.0]} relative to the origin "
         "{\"type\": \"Point\", \"coordinates\": [5.12, 52.1, 10.5]} on WGS84",
         "geo_geodetic_to_enu", {{"e", {68.52349793779837}}, {"n", {111.26997820584882}}, {"u", {3.498661661867878}}}},
        // a closed ring's last position is its first again
        {"Geodesic area on WGS84 of the field {\"type\": \"Polygon\", \"coordinates\": [[[5.0, 52.0], [5.01, 52.0], "
         "[5.01, 52.01], [5.0, 52.01], [5.0, 52.0]]]}",
         "geo_geodesic_polygon_area", {{"area", {764077.6182508469}}, {"perimeter", {3598.756245530293}}}},
        {"Fixture for kNN weights:\n```\nsample_points = [(1.0, 1.0), (2.0, 5.0), (6.0, 2.0), (7.0, 7.0), (3.0, "
         "3.0)]\nk = 2\n```\nWhat is s0 and is W symmetric?",
         "geo_knn_weights",
         {{"s0", {10}}, {"W", {0, 1, 0, 0, 1, 1, 0, 0, 0, 1, 0, 1, 0, 0, 1, 0, 1, 1, 0, 0, 1, 1, 0, 0, 0}}}},
        {"Douglas-Peucker with tolerance 1.0 of LINESTRING (0 0, 2 0.3, 4 -0.2, 6 3, 8 7, 10 7.2): which "
         "vertices are kept?",
         "geo_douglas_peucker_simplification", {{"kept", {0, 2, 4, 5}}, {"n_kept", {4}}}},
        {"Polsby-Popper compactness of the parcel POLYGON ((0 0, 10 0, 10 4, 6 4, 6 8, 0 8, 0 0))",
         "geo_polygon_compactness", {{"area", {64}}, {"perimeter", {36}}}},
        {"Mean centre and standard distance of the sites [2,3] [5,7] [8,1] [4,4]", "geo_mean_center_standard_distance",
         {{"mean_x", {4.75}}, {"mean_y", {3.75}}}},
        // a point's label, its coordinates and its value on each line
        {"IDW with power 2 at (5, 5), borehole readings:\nP1: (0, 0) 12.0\nP2: (10, 0) 18.0\nP3: (0, 10) 15.0\n"
         "P4: (10, 10) 21.0\nP5: (4, 7) 16.5",
         "geo_idw_interpolation", {{"estimate", {16.5}}}},
        {"Magnetometer readings (nT), x and y in m:\n(0, 0) -> 10\n(4, 0) -> 20\n(0, 4) -> 30\nIDW power 1 at (1, 1)?",
         "geo_idw_interpolation", {{"estimate", {17.08203932499369}}}},
        // records of named numbers, as an API returns them; their names are no values
        {"Geodesic polygon area on WGS84 of the stops [{\"name\": \"A\", \"lat\": 52.0, \"lon\": 5.0}, "
         "{\"name\": \"B\", \"lat\": 52.0, \"lon\": 5.01}, {\"name\": \"C\", \"lat\": 52.01, \"lon\": 5.01}, "
         "{\"name\": \"D\", \"lat\": 52.01, \"lon\": 5.0}]",
         "geo_geodesic_polygon_area", {{"area", {764077.6182508469}}}},
        {"samples = [{\"x\": 1, \"y\": 2, \"nT\": 10}, {\"x\": 4, \"y\": 5, \"nT\": 20}, {\"x\": 7, \"y\": 1, "
         "\"nT\": 30}]\nIDW (power 2) at (3, 3)?",
         "geo_idw_interpolation", {{"estimate", {7.5 / 0.45}}}},
        // a unit declared once in a bracket after the frame's names holds for
        // every value of the run, the large X and Y as much as Z
        {"Receiver log, after the cm -> m step:\n{\"ecefX\": 1334012.5, \"ecefY\": -4653870.25, \"ecefZ\": "
         "4138271.75}\n(GRS80 ECEF, metres). What lat / lon / ellipsoidal height should the converter print?",
         "geo_ecef_to_geodetic", {{"lat", {40.71356864323247}}, {"lon", {-74.0052708934722}}, {"h", {-142.8647603597492}}}},
        {"ECEF X = 1334.0125, Y = -4653.87025, Z = 4138.27175 (WGS84 geocentric, km). Latitude, longitude and "
         "ellipsoidal height?",
         "geo_ecef_to_geodetic", {{"lat", {40.713568642299514}}, {"h", {-142.86480487324297}}}},
        {"ECEF X = 4376640.4, Y = -15268610.3, Z = 13576988.6 (ft, WGS84). Latitude, longitude and ellipsoidal height?",
         "geo_ecef_to_geodetic", {{"lat", {40.7135382408115}}, {"lon", {-74.00542024555378}}, {"h", {-147.5649662259966}}}},
        // PROJ's polar aspects: lat_0=90 or -90 is the pole; a latitude of true
        // scale said again in words agrees with lat_ts
        {"Antarctic grid: +proj=stere +lat_0=-90 +lat_ts=-71 +lon_0=0 +ellps=WGS84 (south polar stereographic, true "
         "scale at 71\u00b0 S). Where does McMurdo, lat -77.85, lon 166.67, land: x, y and k?",
         "geo_polar_stereographic_forward",
         {{"x", {305467.16273227485}}, {"y", {-1289201.537713634}}, {"k", {0.9837858000362388}}}},
        {"Greenland basemap +proj=stere +lat_0=90 +lat_ts=70 +lon_0=-45 +ellps=WGS84. Project Kangerlussuaq, lat "
         "67.0086, lon -50.6892: x, y and the scale factor k?",
         "geo_polar_stereographic_forward",
         {{"x", {-250131.65869514248}}, {"y", {-2510784.767126984}}, {"k", {1.0099510758815244}}}},
        // a script's comments: the asked line after "#" is asked as any other
        {"# NAD83 Conus Albers: aea, GRS80, lat_1=29.5, lat_2=45.5, lat_0=23, lon_0=-96, x_0=0, y_0=0\n"
         "pt = (1000000.0, 500000.0)  # x, y in metres\n# inverse -> (lat, lon)?",
         "geo_albers_equal_area_inverse", {{"lat", {27.08564356563745}}, {"lon", {-85.95864803282332}}}},
        {"# Lambert conformal conic: GRS80, lat_1=33, lat_2=45, lat_0=39, lon_0=-96, x_0=0, y_0=0\n"
         "pt = (-1500000.0, 300000.0)  # x, y in metres\n# inverse -> (lat, lon)?",
         "geo_lambert_conformal_conic_inverse", {{"lat", {40.37673209066234}}, {"lon", {-113.87054126651813}}}},
        // WKT with its axes said beside it
        {"Web Mercator x, y of POINT (151.2099 -33.8651) (WKT, lon lat)", "geo_web_mercator_forward",
         {{"x", {16832609.070901815}}, {"y", {-4010702.6033305153}}}},
        {"Sinusoidal x and y on WGS84, lon0 = 0, of POINT (10 45) (lon/lat)", "geo_sinusoidal_forward",
         {{"x", {788468.350939781}}, {"y", {4984944.377978485}}}},
        {"UTM easting and northing on WGS84 of POINT (51.5072 -0.1276) (lat, lon order)", "geo_utm_forward",
         {{"easting", {699330.9839436183}}, {"northing", {5710142.066597832}}}},
        // WKT whose axes the question says elsewhere; a line of two points is a geodesic's two ends
        {"Convert (POINT (153.0251 -27.4698), WKT, lon lat) to EPSG:3857 metres.", "geo_web_mercator_forward",
         {{"x", {17034676.21058977}}, {"y", {-3182290.6656223023}}}},
        {"How far apart, along the geodesic, are the two weirs at LINESTRING (0.12 52.2, 0.5 52.3)? Coordinates are "
         "lon lat on WGS 84.",
         "geo_geodesic_midpoint", {{"distance", {28236.844897007122}}}},
        {"Midpoint along the geodesic of LINESTRING (-3.7038 40.4168, 2.1734 41.3851)? The axis order is lon/lat, "
         "WGS 84.",
         "geo_geodesic_midpoint", {{"lat_mid", {40.9384257488449}}, {"lon_mid", {-0.7866470534004395}}}},
        {"Geodesic distance of LINESTRING (52.52 13.405, 48.2082 16.3738)? Coordinates are lat lon, WGS 84.",
         "geo_geodesic_midpoint", {{"distance", {523970.19890535367}}}},
        // a bracketed pair whose sentence says its axes
        {"I exported a site as [-8238310.24, 4970071.58] in EPSG:3857 (x, y). Latitude and longitude?",
         "geo_web_mercator_inverse", {{"lat", {40.71280000583932}}, {"lon", {-74.00600003910363}}}},
        {"In EPSG:3857 (x, y) the beacon is [-13580977.88, 4439107.25]. Give latitude and longitude.",
         "geo_web_mercator_inverse", {{"lat", {37.00000331988679}}, {"lon", {-122.00000002893137}}}},
        {"Field GPS gives [ -33.8688, 151.2093 ] as [lat, lon]. What is it in Web Mercator x and y?",
         "geo_web_mercator_forward", {{"x", {16832542.27920734}}, {"y", {-4011198.647307572}}}},
        {"Web Mercator x and y of the pump at [174.7633, -36.8485] (lon, lat)?", "geo_web_mercator_forward",
         {{"x", {19454561.565352105}}, {"y", {-4418010.626814979}}}},
        // pairs of points called cells are points, no grid of elevations
        {"Mean centre of our four depot cells (km, local grid): [[3.5, 7.25], [8, 2.5], [6.5, 9], [1, 4]]?",
         "geo_mean_center_standard_distance", {{"mean_x", {4.75}}, {"mean_y", {5.6875}}}},
        {"Mean centre of our seven small cells (km, local grid): [[1.2, 3.4], [2.0, 4.1], [3.3, 2.2], [4.0, 5.5], "
         "[2.7, 3.9], [1.9, 2.8], [3.1, 4.4]]",
         "geo_mean_center_standard_distance", {{"mean_x", {2.6}}, {"mean_y", {3.757142857142857}}}},
        // a function the question defines: its parameters say which value is which
        {"def to_3857(lat, lon): ...\n# what should to_3857(-33.8651, 151.2099) return? (x, y) in metres",
         "geo_web_mercator_forward", {{"x", {16832609.070901815}}, {"y", {-4010702.6033305153}}}},
        {"def to_3857(lon, lat): ...\n# what should to_3857(151.2099, -33.8651) return? (x, y) in metres",
         "geo_web_mercator_forward", {{"x", {16832609.070901815}}, {"y", {-4010702.6033305153}}}},
        {"function toWebMercator(lat, lon) { /* ... */ }\n// expected toWebMercator(48.8584, 2.2945) -> x, y in "
         "metres (EPSG:3857)?",
         "geo_web_mercator_forward", {{"x", {255422.57162516622}}, {"y", {6250868.901479606}}}},
        {"def from_3857(x, y): ...\nassert from_3857(-8238310.24, 4970071.58) == ?  # lat, lon in degrees",
         "geo_web_mercator_inverse", {{"lat", {40.71280000583932}}, {"lon", {-74.00600003910363}}}},
        {"def to_utm(lat, lon): ...\n# to_utm(51.5072, -0.1276) on WGS84 -> easting, northing?", "geo_utm_forward",
         {{"easting", {699330.9839436183}}, {"northing", {5710142.066597832}}}},
        // the count said again before the noun it counts
        {"Prototype kNN graph.\npts = [[1, 1], [2, 5], [6, 2], [7, 7], [3, 3]]  # (x, y)\nk = 2\nI need the 0/1 "
         "weight matrix (row i marks i's 2 nearest neighbours), s0 and whether it is symmetric.",
         "geo_knn_weights", {{"s0", {10}}, {"W", {0, 1, 0, 0, 1, 1, 0, 0, 0, 1, 0, 1, 0, 0, 1, 0, 1, 1, 0, 0, 1, 1, 0, 0, 0}}}},
        // an expectation written with brackets
        {"Four quadrats of a 2 \u00d7 2 lattice, numbered row by row, with counts\n3 5\n4 8\nand binary rook "
         "contiguity weights (no row standardisation). What are Moran's I and E[I]?",
         "geo_morans_i", {{"I", {-0.07142857142857142}}, {"EI", {-1.0 / 3.0}}}},
    };
    for (const SolvingQuestion& c : cases) geo_test::expect_solves(c);
}

// Formats read only in part are refused: a hole, heights along a line, a word property,
// an open ring, a named CRS, more values than names.
TEST(DataFormatQuestions, FormatsReadInPartAreRefused) {
    const char* questions[] = {
        "Geodesic area on WGS84 of {\"type\": \"Polygon\", \"coordinates\": [[[5.0, 52.0], [5.1, 52.0], [5.1, 52.1], "
        "[5.0, 52.0]], [[5.05, 52.01], [5.06, 52.01], [5.06, 52.02], [5.05, 52.01]]]}",
        "Geodetic to ECEF on WGS84 of {\"type\": \"LineString\", \"coordinates\": [[4.35, 50.85, 76.2], [4.36, 50.86, "
        "80.0]]}",
        "IDW power 1 at (2, 2) of {\"type\": \"FeatureCollection\", \"features\": [{\"type\": \"Feature\", "
        "\"geometry\": {\"type\": \"Point\", \"coordinates\": [0, 0]}, \"properties\": {\"depth\": 3.5, \"kind\": "
        "\"clay\"}}, {\"type\": \"Feature\", \"geometry\": {\"type\": \"Point\", \"coordinates\": [4, 0]}, "
        "\"properties\": {\"depth\": 5.0, \"kind\": \"sand\"}}, {\"type\": \"Feature\", \"geometry\": {\"type\": "
        "\"Point\", \"coordinates\": [0, 4]}, \"properties\": {\"depth\": 4.0, \"kind\": \"clay\"}}]}",
        "Polsby-Popper compactness of POLYGON ((0 0, 10 0, 10 4, 0 8))",
        "Web Mercator x and y of {\"type\": \"Point\", \"coordinates\": [-0.1276, 51.5072], \"crs\": {\"type\": "
        "\"name\", \"properties\": {\"name\": \"EPSG:27700\"}}}",
        "Sinusoidal on WGS84 of [lat, lon] = [45.764, 4.8357, 120]",
        // a pole, a true-scale latitude or a unit that disagrees, an oblique centre
        "+proj=stere +lat_0=-90 +lat_ts=71 +lon_0=0 +ellps=WGS84 (north polar stereographic). Project lat 78.2232, "
        "lon 15.6267: x, y and k?",
        "+proj=stere +lat_0=90 +lat_ts=71 +lon_0=0 +ellps=WGS84 (north polar stereographic, true scale at 70\u00b0 "
        "N). Project lat 78.2232, lon 15.6267: x, y and k?",
        "+proj=stere +lat_0=52 +lat_ts=71 +lon_0=0 +ellps=WGS84. Project lat 77.85, lon 16.67: x, y and k?",
        // WKT whose axes are not said, or said twice
        "Web Mercator x, y of POINT (151.2099 -33.8651)",
        "Web Mercator x, y of POINT (151.2099 -33.8651) (lon lat lon)",
        "Web Mercator x, y of POINT (151.2099 -33.8651) (lon lat), asked as lat lon",
        "Geodesic distance of LINESTRING (13.405 52.52, 16.3738 48.2082) on WGS 84?",
        // a pair whose order another sentence says, or beside a second pair
        "Web Mercator x and y of [174.7633, -36.8485]. The order is (lon, lat).",
        "Web Mercator x and y of [174.7633, -36.8485] and [151.2, -33.9] (lon, lat)?",
        // parameters that name no input, a call with a value too many
        "def convert(a, b): ...\n# convert(-33.8651, 151.2099) to Web Mercator: x, y in metres?",
        "def to_3857(lat, lon, h): ...\n# to_3857(-33.8651, 151.2099, 12.5): x, y in metres?",
        "Prototype kNN graph.\npts = [[1, 1], [2, 5], [6, 2], [7, 7], [3, 3]]  # (x, y)\nk = 2\nI need the 0/1 "
        "weight matrix (row i marks i's 3 nearest neighbours), s0 and whether it is symmetric.",
        // a PROJ parameter the projection does not take
        "# Albers: aea, GRS80, lat_1=29.5, lat_2=45.5, lat_0=23, lon_0=-96, x_0=0, y_0=0, k_0=0.9996\n"
        "pt = (-762409.05, 1893843.60)  # x, y in metres\n# inverse -> (lat, lon)?",
        "{\"ecefX\": 1334012.5, \"ecefY\": -4653870.25, \"ecefZ\": 4138271.75} (WGS84 ECEF, metres, feet). "
        "lat / lon / ellipsoidal height?",
    };
    for (const char* q : questions) {
        const qv::JsonValue reply = qv::answer_question(geo::domain_model(), q);
        EXPECT_NE(geo_test::outcome_of(reply), "SOLVED") << q << "\n" << qv::json_write(reply);
    }
}

}  // namespace
