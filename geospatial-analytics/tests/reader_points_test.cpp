// Questions that state their points as people write them: hemisphere
// letters, labelled pairs, places with their coordinates in parentheses,
// heights after a point, roles from the words before each point (from, to,
// origin, observer, target), an ellipsoid left unnamed.
// Each must read as its capability and give the reference values; the
// questions that cannot be read safely must not solve.
#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "geospatial-analytics/src/lib.hpp"
#include "geospatial-analytics/tests/answer_values.hpp"
#include "qv-engine/src/ask/ask_entry.hpp"

#include <gtest/gtest.h>

namespace {

struct Expected {
    std::string_view output;
    double value;
};

struct PointQuestion {
    std::string_view question;
    std::string_view key;
    bool wgs84_assumed;
    std::vector<Expected> values;
};

// Reference values:
//   echo "48.85 2.35 41.90 12.50" | GeodSolve -i -p 12, then GeodSolve -p 12 over half the distance
//   echo "38.72 -9.14 40.42 -3.70" | GeodSolve -i -p 12 -e 6378137 1/298.257222101, then the direct half
//   echo "-33 151 60 500000" | GeodSolve -p 12
//   echo "47.37 8.54 410" | CartConvert -p 9
//   echo "47.40 8.60 500" | CartConvert -l 47.37 8.54 410 -p 9
//   echo "40.7484 -73.9857" | GeoConvert -u -p 6
//   echo "52.3 0.3 3000" | CartConvert -l 52.2 0.12 20 -p 9, azimuth atan2(e, n), elevation atan2(u, hypot(e, n))
//   echo "60.39 5.32" | GeoConvert -u (zone 32, the Norway exception)
// The destination's 500 km is its one length: it fills the distance by its unit alone.
const std::vector<PointQuestion>& point_questions() {
    static const std::vector<PointQuestion> rows = {
        {"Midpoint between 48.85 N 2.35 E and 41.90 N 12.50 E", "geo_geodesic_midpoint", true,
         {{"lat_mid", 45.488521900656}, {"lon_mid", 7.73702704690588}, {"distance", 1106678.32529031}}},
        {"What is the midpoint between Lisbon (38.72, -9.14) and Madrid (40.42, -3.70) on GRS80?",
         "geo_geodesic_midpoint", false,
         {{"lat_mid", 39.6019033366936}, {"lon_mid", -6.45324103359168}, {"distance", 503996.307938462}}},
        {"Where do I end up after 500 km along the geodesic from 33 S 151 E on an initial azimuth of 60 degrees?",
         "geo_geodesic_destination", true,
         {{"lat2", -30.6632433190621}, {"lon2", 155.518220325776}, {"azimuth2", 57.6155854228524}}},
        {"ECEF coordinates of 47.37 N 8.54 E at 410 m height", "geo_geodetic_to_ecef", true,
         {{"X", 4279806.43222883}, {"Y", 642676.280498980}, {"Z", 4670022.80392423}}},
        {"East, north and up of the point 47.40 N 8.60 E, 500 m relative to the origin 47.37 N 8.54 E, 410 m",
         "geo_geodetic_to_enu", true, {{"e", 4529.544654722}, {"n", 3337.357020870}, {"u", 87.520501605}}},
        {"UTM easting and northing of 40.7484 N, 73.9857 W", "geo_utm_forward", true,
         {{"easting", 585628.409088}, {"northing", 4511322.447496}, {"zone", 18.0}}},
        {"Look angles from the observer at latitude 52.2, longitude 0.12, 20 m to the target at latitude 52.3, "
         "longitude 0.3, 3000 m",
         "geo_look_angles", true,
         {{"azimuth", 47.7786376025064}, {"elevation", 10.1117974662275}, {"slant_range", 16850.6418235894}}},
        {"UTM zone of 60.39 N 5.32 E", "geo_utm_zone", false, {{"zone", 32.0}}},
    };
    return rows;
}

TEST(ReaderPoints, PointsRolesAndTheAssumedEllipsoidReadAndSolve) {
    const qv::DomainModel& model = geo::domain_model();
    for (const PointQuestion& row : point_questions()) {
        SCOPED_TRACE(std::string(row.question));
        const qv::JsonValue reply = qv::answer_question(model, row.question);
        ASSERT_EQ(qv::json_get_string(reply, "capability"), row.key) << qv::json_write(reply);
        ASSERT_EQ(qv::json_get_string(reply, "outcome"), "SOLVED") << qv::json_write(reply);
        for (const Expected& e : row.values) {
            const qv::JsonValue* got = geo_test::output_value(reply, e.output);
            ASSERT_NE(got, nullptr) << e.output;
            std::optional<double> x = qv::json_number_f64(*got);
            ASSERT_TRUE(x) << e.output;
            EXPECT_NEAR(*x, e.value, 1e-9 * std::fabs(e.value) + 1e-9) << e.output;
        }
        const qv::JsonValue* answer = qv::json_get(reply, "answer");
        const qv::JsonValue* assumptions = answer ? qv::json_get(*answer, "assumptions") : nullptr;
        const bool says_wgs84 = assumptions && !assumptions->items.empty() &&
                                qv::json_write(assumptions->items.front()) ==
                                    "\"WGS84, since the question names no ellipsoid\"";
        EXPECT_EQ(says_wgs84, row.wgs84_assumed) << qv::json_write(reply);
        EXPECT_EQ(qv::json_get(reply, "assumed") != nullptr, row.wgs84_assumed);
    }
}

// An ellipsoid or datum the capability does not offer, points whose roles
// the words leave open, and more points than the capability takes are
// never solved by guessing.
TEST(ReaderPoints, UnsafeReadingsDoNotSolve) {
    const qv::DomainModel& model = geo::domain_model();
    const char* questions[] = {
        "Midpoint between 48.85 N 2.35 E and 41.90 N 12.50 E on the Clarke 1866 ellipsoid",
        "ECEF coordinates of 47.37 N 8.54 E at 410 m height on the ED50 datum",
        "Midpoint of 48.85 N 2.35 E and 41.90 N 12.50 E on a sphere",
        "East, north and up of 47.40 N 8.60 E, 500 m and 47.37 N 8.54 E, 410 m",
        "UTM easting of 40.7484 N, 73.9857 W and 41.2 N, 74.1 W",
        // longitude first said once, beside one pair or after them all
        "distance from -74.006, 40.7128 to -0.1278, 51.5074 (lon/lat)",
        "midpoint of -74.006, 40.7128 and -0.1278, 51.5074 (lon, lat)",
        "distance from (-74.006, 40.7128) to (-0.1278, 51.5074) in lon/lat",
        "distance from -74.006, 40.7128 (lon, lat) to -0.1278, 51.5074",
        // a bearing at one end of a line whose bearing is constant
        "initial bearing from 40.7128, -74.006 to 51.5074, -0.1278",
        "final bearing from 40.7128, -74.006 to 51.5074, -0.1278",
        // a map's centre not named, or named before a pair read as the projected point
        "forward azimuth from 40.7128, -74.006 to 51.5074, -0.1278",
        "azimuthal equidistant projection centred on 51.5074, -0.1278: x, y of 40.7128, -74.006",
        "orthographic projection centred on 51.5, -0.13, sphere radius 6371 km: x, y of 40.7, -74.0",
    };
    for (const char* q : questions) {
        const qv::JsonValue reply = qv::answer_question(model, q);
        EXPECT_NE(qv::json_get_string(reply, "outcome"), "SOLVED") << q << "\n" << qv::json_write(reply);
    }
}

}  // namespace
