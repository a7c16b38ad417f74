// Directions, zones and grids written in another convention than the
// capability's own: read where the conversion is exact ("30 west of north"
// is the azimuth 330, band S lies north of the equator), refused naming the
// words where it is not.
//
// Reference values: GeographicLib's Geodesic.WGS84.Direct (destinations),
// pyproj's UTM zone 33 inverse, the hillshade as the dot product of the
// window's Horn normal with the sun's unit vector (numpy), and the slope
// atan(|Horn gradient|) of the window turned by hand.
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "geospatial-analytics/src/lib.hpp"
#include "geospatial-analytics/tests/question_reading.hpp"
#include "geospatial-analytics/tests/solving_questions.hpp"
#include "qv-engine/src/ask/ask_entry.hpp"

#include <gtest/gtest.h>

namespace {

struct Expected {
    const char* symbol;
    double value;
};

struct Solved {
    std::string question;
    const char* key;
    std::vector<Expected> values;
};

TEST(DirectionConventions, ExactConversionsSolveWithTheReferenceValues) {
    constexpr const char* kWindow = "[[2452.25, 2463, 2473.75], [2450, 2461, 2472], [2447.75, 2459, 2470.25]]";
    const std::vector<Solved> cases = {
        {"Geodesic destination from 48.8566 N 2.3522 E, bearing 30 west of north, distance 25 km, WGS84",
         "geo_geodesic_destination",
         {{"lat2", 49.05115802985689}, {"lon2", 2.18119412130879}}},
        {"Geodesic destination from 48.8566 N 2.3522 E on an azimuth of 30° W of N for 25 km on WGS84",
         "geo_geodesic_destination",
         {{"lat2", 49.05115802985689}, {"lon2", 2.18119412130879}}},
        {"Geodesic destination from 48.8566 N 2.3522 E, azimuth 60 degrees clockwise from east, distance 25 km, "
         "WGS84",
         "geo_geodesic_destination",
         {{"lat2", 48.661783699045095}, {"lon2", 2.5218847257581287}}},
        {"Geodesic destination from 48.8566 N 2.3522 E, bearing 20 degrees west of south, distance 25 km, WGS84",
         "geo_geodesic_destination",
         {{"lat2", 48.64528892870971}, {"lon2", 2.236166758361088}}},
        {std::string("Hillshade: window = ") + kWindow + ", cell_size = 5 m, sun azimuth 20 west of south, "
                                                         "sun_altitude = 45",
         "geo_hillshade",
         {{"illumination", 0.6143934561071469}, {"hillshade", 156.67033130732247}}},
        {"Geodesic destination from 48.8566 N 2.3522 E, bearing N 30 W, distance 25 km, WGS84",
         "geo_geodesic_destination",
         {{"lat2", 49.05115802985689}, {"lon2", 2.18119412130879}}},
        {"Geodesic destination from 48.8566 N 2.3522 E, bearing S 30° E, distance 25 km, WGS84",
         "geo_geodesic_destination",
         {{"lat2", 48.661783699045095}, {"lon2", 2.5218847257581287}}},
        // a window written south first (or east first) turned: its centre's results are unchanged by the turn
        {"Hillshade of the window [[2447.75, 2459, 2470.25], [2450, 2461, 2472], [2452.25, 2463, 2473.75]] listed "
         "from the southern row up, cell size 5 m, sun azimuth 315, sun altitude 45",
         "geo_hillshade",
         {{"illumination", 0.6560985960122898}, {"hillshade", 167.3051419831339}}},
        {"slope aspect horn, cellsize 30 m, window 512 518 526 / 505 511 519 / 497 503 510 (first row south)",
         "geo_slope_aspect_horn",
         {{"slope_deg", 18.8922366318682}, {"aspect_deg", 317.9609361341637}}},
        {"slope aspect horn, cellsize 30 m, window 512 518 526 / 505 511 519 / 497 503 510 (first row north, first "
         "column east)",
         "geo_slope_aspect_horn",
         {{"slope_deg", 18.8922366318682}, {"aspect_deg", 137.96093613416375}}},
        {"Slope and aspect of the window [[7, 5, 3], [8, 6, 5], [9, 8, 7]], rows numbered from 0 at the southern "
         "edge, cell size 10 m",
         "geo_slope_aspect_horn",
         {{"slope_deg", 11.976725812374069}, {"aspect_deg", 135.0}}},
        {"Slope and aspect of the window [[3, 5, 7], [5, 6, 8], [7, 8, 9]] with east on the left, cell size 10 m",
         "geo_slope_aspect_horn",
         {{"slope_deg", 11.976725812374069}, {"aspect_deg", 45.0}}},
        {"Lat/lon of UTM zone 33, band S, E 500000, N 4000000", "geo_utm_inverse",
         {{"lat", 36.14471809881776}, {"lon", 15.0}}},
    };
    for (const Solved& c : cases) {
        std::vector<geo_test::NearValue> near;
        for (const Expected& e : c.values) near.push_back({e.symbol, e.value, 1e-7 * std::max(1.0, std::fabs(e.value))});
        geo_test::expect_solves_near(c.question, c.key, near);
    }
}

// Each names the words it cannot read: the same question without them solves
// (the cases above and the documented forms).
TEST(DirectionConventions, ConventionsWithoutAnExactReadingAreRefusedByName) {
    constexpr const char* kDem = "9 8 7 / 8 6 5 / 7 5 3";
    struct Refused {
        std::string question;
        const char* named;  // a part of the refusal's message
    };
    const std::vector<Refused> cases = {
        {"Geodesic destination from 48.8566 N 2.3522 E, bearing 60 from east, distance 25 km, WGS84",
         "which way it turns"},
        {"Geodesic destination from 48.8566 N 2.3522 E, azimuth 45 grid, distance 10 km, WGS84", "grid bearing"},
        {"Geodesic destination from 48.8566 N 2.3522 E, azimuth 45 measured counter-clockwise from east, "
         "distance 10 km, WGS84",
         "counter-clockwise"},
        {"UTM zone of the point at latitude 48.85, longitude 357.65 (west positive)", "positive to the west"},
        {"Geodesic destination from polar distance 41.15, longitude 2.35 E, azimuth 45, distance 10 km, WGS84",
         "polar distance"},
        // a result asked in another convention than the one it is computed in
        {"Look angles from 47.1 N 8.2 E, 500 m to 47.12 N 8.25 E, 650 m, WGS84, azimuth measured from south",
         "another base than north"},
        {"NED of 47.12 N 8.25 E, 650 m, relative to 47.1 N 8.2 E, 500 m, WGS84", "north-east-down"},
        {std::string("D8 flow direction of the DEM, north row first: ") + kDem + ", cell size 10 m, TauDEM codes",
         "another scheme of D8 codes"},
        {std::string("D8 flow direction of the DEM, north row first: ") + kDem +
             ", cell size 10 m, diagonal distance 1 cell",
         "diagonal distances of one cell"},
        {std::string("D8 flow accumulation of the DEM, north row first: ") + kDem +
             ", cell size 10 m, zero at the ridges",
         "0 at the ridges"},
        {std::string("D8 flow accumulation of the DEM, north row first: ") + kDem +
             ", cell size 10 m, with the ridge cells at zero",
         "0 at the ridges"},
        // a grid's results cell by cell would come in the other order than the question's
        {std::string("D8 flow direction of the DEM (cell 10 m), rows numbered from 0 at the southern edge: ") + kDem,
         "south first"},
        // "from the south" may be the sun's: no window is turned for it
        {"Hillshade of the window [[2452.25, 2463, 2473.75], [2450, 2461, 2472], [2447.75, 2459, 2470.25]], cell "
         "size 5 m, with the sun from the south at 45 degrees altitude, azimuth 180",
         "south first"},
        {"Slope and aspect of the window [[7, 5, 3], [8, 6, 5], [9, 8, 7]], first row is the south, north row "
         "first, cell size 10 m",
         "south first"},
        {"Hillshade: window = [[2452.25, 2463, 2473.75], [2450, 2461, 2472], [2447.75, 2459, 2470.25]], "
         "cell_size = 5 m, sun azimuth 45 (math convention), sun_altitude = 45",
         "counter-clockwise from east"},
        {"Hillshade: window = [[2452.25, 2463, 2473.75], [2450, 2461, 2472], [2447.75, 2459, 2470.25]], "
         "cell_size = 5 m, sun azimuth 20 (from south), sun_altitude = 45",
         "which way it turns"},
        {"ENU of 47.12 N 8.25 E, 650 m, relative to 47.1 N 8.2 E, 500 m, WGS84, as north, east, down",
         "north-east-down"},
        {"Web map tile at zoom 12 for 48.8566 N 2.3522 E, y from the bottom", "TMS"},
        {"Slope and aspect of the window [[50, 45, 50], [30, 30, 30], [8, 10, 10]] (col, row), cell size 10 m",
         "column by column"},
        {"Slope and aspect of the window [[50, 45, 50], [30, 30, 30], [8, 10, 10]], transposed, cell size 10 m",
         "column by column"},
    };
    for (const Refused& c : cases) {
        SCOPED_TRACE(c.question);
        const qv::JsonValue reply = qv::answer_question(geo::domain_model(), c.question);
        const std::string text = qv::json_write(reply);
        EXPECT_NE(qv::json_get_string(reply, "outcome"), "SOLVED") << text;
        EXPECT_NE(text.find(c.named), std::string::npos) << text;
    }
}

// A point pattern on a planar grid measures its directions from that grid's
// north: "from grid north" restates the capability's own convention there,
// while a capability of true directions stays in doubt, and so does a
// magnetic north anywhere.
TEST(DirectionConventions, GridNorthIsTheOwnNorthOfPointsOnAGrid) {
    const std::string points = "(212, 118), (236, 131), (251, 152), (279, 161), (298, 182), (226, 142), (264, 139), "
                               "(289, 176), (314, 197), (243, 166), (305, 171)";
    // reference: the shared reading set's values for these points
    for (const std::string& said : {std::string("as a bearing from grid north"),
                                    std::string("(bearing clockwise from grid north)")}) {
        geo_test::expect_solves_near("Pierce points on the mine grid (m): " + points +
                                         ". Standard deviational ellipse: semi-major and semi-minor axes and the "
                                         "orientation of the long axis " + said + ".",
                                     "geo_standard_deviational_ellipse",
                                     {{"sx", 60.4569706485, 1e-6}, {"sy", 14.2213793038, 1e-6},
                                      {"orientation", 56.4968646807, 1e-6}});
    }
    const std::vector<std::pair<std::string, const char*>> refused = {
        {"Standard deviational ellipse of " + points + ": orientation from magnetic north?", "magnetic"},
        {"Standard deviational ellipse of " + points + ": orientation counterclockwise from grid north?",
         "counter-clockwise"},
        {"Rhumb line destination from 50 N 1 W, bearing 225 from grid north, 100 nmi, WGS84", "a grid direction"},
        {"Geodesic destination from 40 N 10 E, azimuth 45 clockwise from grid north, distance 100 km on WGS84",
         "a grid direction"},
    };
    for (const auto& [question, named] : refused) {
        const qv::JsonValue reply = qv::answer_question(geo::domain_model(), question);
        EXPECT_NE(geo_test::outcome_of(reply), "SOLVED") << question;
        EXPECT_NE(std::string(qv::json_get_string(reply, "message")).find(named), std::string::npos)
            << question << "\n" << qv::json_get_string(reply, "message");
    }
}

}  // namespace
