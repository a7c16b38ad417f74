// Questions typed the way a GIS user writes them, for each geodesy, coordinate,
// map-scale and notation capability: "=" assignments, values after their words,
// lengths with units and polygons as lists. Each reads as its capability with
// the outcome given; a solved one gives the key output where it is easy to
// know. The NEEDS_INPUT rows are phrasings the question reader does not read,
// kept so that the table shows what still cannot be asked this way.
#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "geospatial-analytics/src/lib.hpp"
#include "geospatial-analytics/tests/answer_values.hpp"
#include "qv-engine/src/ask/ask_entry.hpp"

#include <gtest/gtest.h>

namespace {

using geo_test::output_value;

// One row of the table: a question as typed, the capability and outcome it must lead to, and
// optionally one output to compare. The test below hands the question to the engine, checks the
// reply's capability and outcome, and then uses the last three fields only as far as they are
// filled. The rows are initialised by position, so a new field or a changed order means editing
// them all. The pointers refer to string literals, which live as long as the program, so nothing
// here is owned or freed.
struct NaturalQuestion {
    // Passed to the engine exactly as written, including line breaks, degree signs and missing
    // punctuation, since these are part of what is being tested. It also labels failures, so two
    // rows with the same wording could not be told apart in the test output.
    const char* question;
    // Compared for NEEDS_INPUT rows too: a question that cannot be answered must still be
    // recognised as belonging to this capability. Several rows share a key, because each
    // capability is asked in more than one wording.
    const char* key;
    // Either SOLVED or NEEDS_INPUT in this table, matched as a whole string. A phrasing that the
    // reader later learns to solve will therefore fail its NEEDS_INPUT row until the row is
    // changed.
    const char* outcome;
    // With nullptr the row stops after capability and outcome, so a SOLVED row without an output
    // says nothing about whether the computed value is right. Only one output can be named per
    // row; to compare a second one, add another row, as the two Bergen-like questions at 60.39,
    // 5.32 do for "zone" and "band".
    const char* output;       // a key output to compare, or nullptr
    // Ignored when there is no output or when a text is given; those rows hold 0.0 as a filler. If
    // an output is named and the text is left as nullptr, the 0.0 becomes a real expectation and
    // the output must be zero to within 1e-9.
    double number;            // its value when numeric
    // A non-null text takes precedence over the number and must match in full. For a geohash that
    // includes the length: precision 11 gives the eleven characters of u4pruydqqvj, and precision
    // 5 gives u09tu.
    const char* text;         // its value when a text
};

// Expected numbers are in the unit of the output, not of the question: 4.2 cm at 1:50000 is 210000
// cm, entered as 2100 for metres. Signs follow the hemisphere, so 122 deg 25 min 9.8 sec W is
// -(122 + 25/60 + 9.8/3600) = -122.419389. Some rows pick points where a simple rule fails:
// longitude 5.32 would fall in zone 31 by six-degree steps, but at latitude 60.39 the UTM grid
// widens zone 32 westwards, hence 32.
const NaturalQuestion NATURAL_QUESTIONS[] = {
    {"Convert latitude 52.52, longitude 13.4, height 34 m to ECEF on WGS84",
     "geo_geodetic_to_ecef", "SOLVED", nullptr, 0.0, nullptr},
    {"ECEF coordinates of lat = -33.87, lon = 151.21, h = 58 m, ellipsoid = GRS80",
     "geo_geodetic_to_ecef", "SOLVED", nullptr, 0.0, nullptr},
    {"What are the ECEF X, Y and Z of lat 40.7, lon -74.01 at 10 m ellipsoidal height on WGS84?",
     "geo_geodetic_to_ecef", "SOLVED", nullptr, 0.0, nullptr},
    {"Convert ECEF X = 4201000 m, Y = 168000 m, Z = 4780000 m to latitude, longitude and height on WGS84",
     "geo_ecef_to_geodetic", "SOLVED", nullptr, 0.0, nullptr},
    {"What is the geodetic latitude of the ECEF point X 4201000 m, Y 168000 m, Z 4780000 m on GRS80?",
     "geo_ecef_to_geodetic", "SOLVED", nullptr, 0.0, nullptr},
    {"geodetic coordinates from geocentric X = -2700000 m, Y = -4290000 m, Z = 3855000 m (WGS84)",
     "geo_ecef_to_geodetic", "SOLVED", nullptr, 0.0, nullptr},
    {"ENU coordinates of lat = 48.86, lon = 2.29, h = 324 m relative to origin lat0 = 48.85, lon0 = 2.35, h0 = 35 m on WGS84",
     "geo_geodetic_to_enu", "SOLVED", nullptr, 0.0, nullptr},
    {"Convert the point at latitude 52.1, longitude 0.2, height 30 m to local east-north-up coordinates around the origin latitude 52.2, longitude 0.12, height 15 m, WGS84",
     "geo_geodetic_to_enu", "SOLVED", nullptr, 0.0, nullptr},
    {"What are the east, north and up offsets of lat 52.1, lon 0.2, h 30 m from lat0 52.2, lon0 0.12, h0 15 m on GRS80?",
     "geo_geodetic_to_enu", "SOLVED", nullptr, 0.0, nullptr},
    {"Convert ENU e = 500 m, n = 300 m, u = 20 m around lat0 = 48.85, lon0 = 2.35, h0 = 35 m to geodetic coordinates on WGS84",
     "geo_enu_to_geodetic", "SOLVED", nullptr, 0.0, nullptr},
    {"What latitude and longitude lie 1200 m east, -800 m north and 45 m up from the origin lat0 40.7, lon0 -74.01, h0 10 m on WGS84?",
     "geo_enu_to_geodetic", "SOLVED", nullptr, 0.0, nullptr},
    {"geodetic position of local east = -250 m, north = 640 m, up = 12 m from origin latitude 51.5, longitude -0.13, height 11 m, GRS80",
     "geo_enu_to_geodetic", "SOLVED", nullptr, 0.0, nullptr},
    {"Azimuth and elevation from observer lat0 = 40, lon0 = -105, h0 = 1600 m to target lat = 0, lon = -100, h = 35786 km on WGS84",
     "geo_look_angles", "SOLVED", nullptr, 0.0, nullptr},
    {"What are the look angles from an observer at latitude 40, longitude -105, height 1600 m to a target at latitude 0, longitude -100, height 35786000 m on WGS84?",
     "geo_look_angles", "SOLVED", nullptr, 0.0, nullptr},
    {"slant range from lat0 = 45.8, lon0 = 6.86, h0 = 1035 m to lat = 45.83, lon = 6.87, h = 4808 m, GRS80",
     "geo_look_angles", "SOLVED", nullptr, 0.0, nullptr},
    {"What is the geocentric latitude of geodetic latitude 45 on WGS84?",
     "geo_auxiliary_latitudes", "SOLVED", nullptr, 0.0, nullptr},
    {"auxiliary latitudes for lat = 52.5, ellipsoid = GRS80",
     "geo_auxiliary_latitudes", "SOLVED", nullptr, 0.0, nullptr},
    {"conformal latitude at latitude 37.5 degrees on WGS84",
     "geo_auxiliary_latitudes", "SOLVED", nullptr, 0.0, nullptr},
    {"What is the UTM zone of latitude 60.39 and longitude 5.32?",
     "geo_utm_zone", "SOLVED", "zone", 32, nullptr},
    {"UTM zone for lat = 60.39, lon = 5.32",
     "geo_utm_zone", "SOLVED", "band", 0.0, "V"},
    {"Which UTM zone is latitude 40.7, longitude -74.01 in?",
     "geo_utm_zone", "SOLVED", "zone", 18, nullptr},
    {"Geodesic destination from lat1 = -33.87, lon1 = 151.21 with azimuth 240 and distance 2000 km on WGS84",
     "geo_geodesic_destination", "SOLVED", nullptr, 0.0, nullptr},
    {"Where do I end up travelling 100 km along the geodesic from latitude 52.2, longitude 0.12 at azimuth 45 on WGS84?",
     "geo_geodesic_destination", "SOLVED", nullptr, 0.0, nullptr},
    {"direct geodesic problem: start lat1 = 48.85, lon1 = 2.35, azimuth = 300, distance = 1500 km, GRS80",
     "geo_geodesic_destination", "SOLVED", nullptr, 0.0, nullptr},
    {"Midpoint of the geodesic between lat1 = 35.68, lon1 = 139.69 and lat2 = 37.77, lon2 = -122.42 on WGS84",
     "geo_geodesic_midpoint", "SOLVED", nullptr, 0.0, nullptr},
    {"What is the geodesic midpoint between latitude 51.5, longitude -0.13 and latitude 40.71, longitude -74.01 on GRS80?",
     "geo_geodesic_midpoint", "SOLVED", nullptr, 0.0, nullptr},
    {"geodesic midpoint of 48.85, 2.35 and 52.52, 13.4 on WGS84",
     "geo_geodesic_midpoint", "SOLVED", nullptr, 0.0, nullptr},
    {"Area of the geodesic polygon with lats = [10, 10, 11, 11] and lons = [20, 21, 21, 20] on WGS84",
     "geo_geodesic_polygon_area", "SOLVED", nullptr, 0.0, nullptr},
    {"What is the area of a polygon with latitudes [0, 0, 2] and longitudes [0, 2, 0] on GRS80?",
     "geo_geodesic_polygon_area", "SOLVED", nullptr, 0.0, nullptr},
    {"geodesic polygon perimeter for lats [0, 0, 2] and lons [0, 2, 0], WGS84",
     "geo_geodesic_polygon_area", "SOLVED", nullptr, 0.0, nullptr},
    {"Radii of curvature at latitude 52.5 on WGS84",
     "geo_radii_of_curvature", "SOLVED", nullptr, 0.0, nullptr},
    {"What is the meridional radius of curvature at lat = 30 on GRS80?",
     "geo_radii_of_curvature", "SOLVED", nullptr, 0.0, nullptr},
    {"prime vertical radius of curvature at latitude 30 degrees, WGS84",
     "geo_radii_of_curvature", "SOLVED", nullptr, 0.0, nullptr},
    {"Arc length along the parallel at latitude 45 from longitude 10 to longitude 20 on WGS84",
     "geo_parallel_arc", "SOLVED", nullptr, 0.0, nullptr},
    {"What is the distance along the parallel of lat = 60 between lon1 = -5 and lon2 = 5 on GRS80?",
     "geo_parallel_arc", "SOLVED", nullptr, 0.0, nullptr},
    {"length of the parallel arc at latitude 30 from lon1 -5 to lon2 5, WGS84",
     "geo_parallel_arc", "SOLVED", nullptr, 0.0, nullptr},
    {"Meridian arc length from latitude 0 to latitude 90 on WGS84",
     "geo_meridian_arc", "SOLVED", "distance", 10001965.7293, nullptr},
    {"What is the meridian arc length between lat1 = 45 and lat2 = 46 on GRS80?",
     "geo_meridian_arc", "SOLVED", nullptr, 0.0, nullptr},
    {"meridian distance from lat1 45 to lat2 46, WGS84",
     "geo_meridian_arc", "SOLVED", nullptr, 0.0, nullptr},
    {"Area of the cell from lat1 = 0 to lat2 = 1 and lon1 = 0 to lon2 = 1 on WGS84",
     "geo_graticule_cell_area", "SOLVED", "area", 12308463894.0, nullptr},
    {"What is the area of the latitude-longitude cell between latitudes 60 and 61 and longitudes 5 and 6 on GRS80?",
     "geo_graticule_cell_area", "SOLVED", nullptr, 0.0, nullptr},
    {"graticule cell area for lat1 = 60, lat2 = 61, lon1 = 5, lon2 = 6, WGS84",
     "geo_graticule_cell_area", "SOLVED", nullptr, 0.0, nullptr},
    {"Rhumb line distance and bearing from lat1 = 50, lon1 = -5 to lat2 = 58, lon2 = 3 on WGS84",
     "geo_rhumb_line_inverse", "SOLVED", nullptr, 0.0, nullptr},
    {"What is the loxodrome distance between latitude 50, longitude -5 and latitude 58, longitude 3 on GRS80?",
     "geo_rhumb_line_inverse", "SOLVED", nullptr, 0.0, nullptr},
    {"constant bearing of the rhumb line from 40.7, -74.01 to 51.5, -0.13, WGS84",
     "geo_rhumb_line_inverse", "SOLVED", nullptr, 0.0, nullptr},
    {"Rhumb line destination from lat1 = 45, lon1 = 10 with bearing 90 and distance 200 km on WGS84",
     "geo_rhumb_line_destination", "SOLVED", "lat2", 45.0, nullptr},
    {"Where do I arrive after 350 km on a rhumb line with bearing 135 from latitude -20, longitude 57.5 on GRS80?",
     "geo_rhumb_line_destination", "SOLVED", nullptr, 0.0, nullptr},
    {"loxodrome destination: lat1 = 0, lon1 = 0, bearing = 45, distance = 500 km, WGS84",
     "geo_rhumb_line_destination", "SOLVED", nullptr, 0.0, nullptr},
    // a ratio such as 1:50000 is read through the documented ratio forms
    {"Ground distance of 4.2 cm on a map at scale 1:50000",
     "geo_map_scale_ground_distance", "SOLVED", "ground_distance", 2100.0, nullptr},
    {"What is the ground distance for a map distance of 3 cm at a scale of 25000?",
     "geo_map_scale_ground_distance", "SOLVED", "ground_distance", 750.0, nullptr},
    {"map_distance = 4.2 cm, scale = 50000: ground distance?",
     "geo_map_scale_ground_distance", "SOLVED", "ground_distance", 2100.0, nullptr},
    {"What is the map scale if 2 cm on the map is 1 km on the ground?",
     "geo_map_scale_from_distances", "SOLVED", "scale", 50000.0, nullptr},
    {"map scale from map_distance = 8 cm and ground_distance = 4 km",
     "geo_map_scale_from_distances", "SOLVED", "scale", 50000.0, nullptr},
    {"scale of a map where a map distance of 3 cm corresponds to a ground distance of 1.5 km",
     "geo_map_scale_from_distances", "SOLVED", "scale", 50000.0, nullptr},
    {"MGRS grid reference of latitude 48.8584 and longitude 2.2945",
     "geo_mgrs_encode", "SOLVED", "mgrs", 0.0, "31UDQ4825211954"},
    {"What is the MGRS reference for lat = 40.6892, lon = -74.0445?",
     "geo_mgrs_encode", "SOLVED", nullptr, 0.0, nullptr},
    {"Convert latitude 50, longitude 10 to MGRS",
     "geo_mgrs_encode", "SOLVED", nullptr, 0.0, nullptr},
    {"geohash of lat = 57.64911, lon = 10.40744 with precision 11",
     "geo_geohash_encode", "SOLVED", "geohash", 0.0, "u4pruydqqvj"},
    {"What is the geohash of latitude 57.64911 and longitude 10.40744 with precision 11?",
     "geo_geohash_encode", "SOLVED", "geohash", 0.0, "u4pruydqqvj"},
    {"Encode lat 48.8584, lon 2.2945 as a geohash of precision 5",
     "geo_geohash_encode", "SOLVED", "geohash", 0.0, "u09tu"},
    // the code after "geohash" is the geohash, not a word the question asks about
    {"Decode geohash u4pruydqqvj",
     "geo_geohash_decode", "SOLVED", "lat_center", 57.64911063015461, nullptr},
    {"What are the latitude and longitude of geohash: u09tunquc?",
     "geo_geohash_decode", "SOLVED", nullptr, 0.0, nullptr},
    // a code of letters and digits right after "geohash" is read without a sign
    {"What are the latitude and longitude of the geohash u09tunquc?",
     "geo_geohash_decode", "SOLVED", "lat_center", 48.85841131210327, nullptr},
    // a geohash that begins with digits is one word, not a number with a unit
    {"geohash = 9q8yyk8yt, decode it",
     "geo_geohash_decode", "SOLVED", "lat_center", 37.774879932403564, nullptr},
    {"Convert 51 degrees 28 minutes 38 seconds N to decimal degrees",
     "geo_dms_to_decimal", "SOLVED", "decimal", 51.477222222222224, nullptr},
    {"degrees = 51, minutes = 28, seconds = 38, hemisphere = N to decimal",
     "geo_dms_to_decimal", "SOLVED", "decimal", 51.477222222222224, nullptr},
    {"What is 122 deg 25 min 9.8 sec W in decimal degrees?",
     "geo_dms_to_decimal", "SOLVED", "decimal", -122.41938888888889, nullptr},
    {"Convert -33.8688 degrees latitude to degrees, minutes and seconds",
     "geo_decimal_to_dms", "SOLVED", "hemisphere", 0.0, "S"},
    // a choice after "=" is read only when the end, a mark or "and" follows it, not "to"
    {"decimal = -74.0445, axis = longitude to DMS",
     "geo_decimal_to_dms", "NEEDS_INPUT", nullptr, 0.0, nullptr},
    {"What is longitude 151.2093 in degrees minutes seconds?",
     "geo_decimal_to_dms", "SOLVED", "seconds", 33.48, nullptr},
    // a worksheet's parts asked with no verb; the field's initials and letters
    // (values from PROJ's tmerc, gnom, lcc and utm)
    {"Exercise 6.2\nGiven: transverse Mercator on GRS 80; central meridian 15° E; latitude of origin 0°; scale "
     "factor on the central meridian 0.9996; false easting 500 000 m; false northing 0.\nFor Stockholm (59.3293° N, "
     "18.0686° E):\n(a) easting\n(b) northing\n(c) grid convergence",
     "geo_transverse_mercator_forward", "SOLVED", "x", 674571.8664491447, nullptr},
    {"Q5 (gnomonic). Given a sphere with R = 6371 km and a gnomonic projection tangent at 45° N, 10° E. (a) x and "
     "(b) y of Warsaw (52.2297° N, 21.0122° E).",
     "geo_gnomonic_forward", "SOLVED", "y", 866379.7617310286, nullptr},
    {"Surveyor's check: TM with CM 27 E, k0 0.9999, lat of origin 0, WGS84. Where is 30 S 28.5 E?",
     "geo_transverse_mercator_forward", "SOLVED", "x", 144723.2753156931, nullptr},
    {"Lambert conformal conic, std parallels 33 and 45, lat0 23, CM -96, GRS80: E and N of 39.7392 N 104.9903 W?",
     "geo_lambert_conformal_conic_forward", "SOLVED", "y", 1906200.1180894165, nullptr},
    {"Project 48.8566 N 2.3522 E to UTM on WGS84, give N/E", "geo_utm_forward", "SOLVED", "northing",
     5411717.1768689, nullptr},
    // "long", "lon" and "lat" as the field writes them
    {"Convert long 151.2093 to degrees, minutes, seconds", "geo_decimal_to_dms", "SOLVED", "seconds", 33.48, nullptr},
    {"Nest site at lat 33.87 S - DMS for my notebook?", "geo_decimal_to_dms", "SOLVED", "minutes", 52.0, nullptr},
    {"What is long -74.0445 in DMS?", "geo_decimal_to_dms", "SOLVED", "hemisphere", 0.0, "W"},
    // parts that are no list ("(a)" alone) ask nothing
    {"Given a sphere with R = 6371 km and a gnomonic projection tangent at 45° N, 10° E. (a) Warsaw (52.2297° N, "
     "21.0122° E).",
     "geo_gnomonic_forward", "NEEDS_INPUT", nullptr, 0.0, nullptr},
};

// Runs the whole table as a single test. Mismatches in capability, outcome or value are recorded
// and the loop goes on, while a missing or non-numeric output ends the test at that row, leaving
// the rows after it unasked. After such a stop, a short list of failures does not mean that the
// remaining rows pass.
TEST(NaturalQuestions, ReadAsTheirCapabilityWithTheirOutcome) {
    // Fetched once and held by const reference, so every row is put to the same model and the loop
    // cannot alter it through this name.
    const qv::DomainModel& model = geo::domain_model();
    // Rows are asked in table order and none depends on the reply to another, so rows can be
    // added, removed or moved freely. The reference avoids copying the row.
    for (const NaturalQuestion& c : NATURAL_QUESTIONS) {
        // All rows fail at the same source lines, so without this trace a message would not show
        // which question caused it. The trace lasts for one pass of the loop and is attached to
        // each failure raised within it.
        SCOPED_TRACE(c.question);
        // Kept in a local for the rest of the pass because the output looked up below is used
        // through a pointer, and the failure messages print the full reply.
        qv::JsonValue reply = qv::answer_question(model, c.question);
        // The capability is checked apart from the outcome so that a failure shows whether the
        // question was taken for something else or was recognised but not solved. The reply is
        // written out only when the check fails, so passing rows do not pay for it.
        EXPECT_EQ(qv::json_get_string(reply, "capability"), c.key) << qv::json_write(reply);
        // This check does not stop the row. If a row expected to be SOLVED comes back otherwise,
        // the output is still looked up, and its absence then ends the test at the assertion
        // below.
        EXPECT_EQ(qv::json_get_string(reply, "outcome"), c.outcome) << qv::json_write(reply);
        // The NEEDS_INPUT rows all leave here, as they name no output, and so do the SOLVED rows
        // whose value is not easy to know. Naming an output on a row that is not solved would
        // demand a value from a reply that is expected to ask for more input.
        if (!c.output) continue;
        // The lookup reports an output that is not there as a null pointer, so the result must be
        // tested before either branch below reads through it.
        const qv::JsonValue* got = output_value(reply, c.output);
        // ASSERT rather than EXPECT, because going on would dereference null. It returns from the
        // test function, not just from this pass of the loop.
        ASSERT_NE(got, nullptr) << "no output " << c.output << " in " << qv::json_write(reply);
        // The row decides how to compare, not the type of the value in the reply: band, mgrs,
        // geohash and hemisphere are given as texts, and the other outputs as numbers.
        if (c.text) {
            // An exact comparison with no tolerance, so letter case and every digit of a grid
            // reference count.
            EXPECT_EQ(got->text, c.text) << c.output;
        } else {
            // The conversion yields an optional, which is empty when the output cannot be read as
            // a number.
            std::optional<double> x = qv::json_number_f64(*got);
            // Must come before the dereference in the next check, since reading an empty optional
            // is undefined. The message prints the output itself, which shows what stood there
            // instead of a number.
            ASSERT_TRUE(x.has_value()) << c.output << ": " << qv::json_write(*got);
            // The tolerance is relative for large values and never drops below 1e-9. The meridian
            // arc of 10001965.7293 may be off by about 0.01, the scale 50000 by 0.00005, and the
            // cell area 12308463894 by about 12.3. The absolute value matters for results such as
            // -122.419: without it the maximum would pick 1.0 and shrink the allowance from about
            // 1.2e-7 to 1e-9. Whole numbers such as zone 32 are in effect compared exactly.
            EXPECT_NEAR(*x, c.number, 1e-9 * std::max(1.0, std::fabs(c.number))) << c.output;
        }
    }
}

}  // namespace
