// A figure quoted as someone's claim is checked by the question, never read
// as its input: the answer comes from the data and says the claim beside it.
// A quoted value with no word of a claim stays an input.
#include <cmath>
#include <string>
#include <vector>

#include "geospatial-analytics/src/lib.hpp"
#include "geospatial-analytics/tests/answer_values.hpp"
#include "qv-engine/src/ask/ask_entry.hpp"

#include <gtest/gtest.h>

namespace {

struct ClaimCase {
    std::string question;
    const char* key;
    const char* symbol;
    double value;  // from geographiclib, or the camera's formula
    std::vector<std::string> notes;
};

constexpr const char* kCamera =
    "Pixel pitch 2.4 \u00b5m, focal length 8.8 mm, flying height 100 m, 5472 pixels across: GSD and swath?";
constexpr const char* kPaddock =
    "Corners on WGS84: 52.000 N 1.000 W, 52.000 N 0.998 W, 52.001 N 0.998 W, 52.001 N 1.000 W. "
    "Geodesic area and perimeter?";

TEST(QuotedClaimsQuestions, ClaimIsSaidBesideTheAnswerFromTheData) {
    const std::string camera = kCamera;
    const std::string paddock = kPaddock;
    const std::vector<ClaimCase> cases = {
        {"The image is credited as '30 cm'. Checking with the press kit: detector pitch 8 \u00b5m, focal length "
         "13.3 m, altitude 617 km, 35,420 pixels across. What GSD and swath does that give?",
         "geo_ground_sample_distance", "gsd", 8e-6 * 617000.0 / 13.3, {"Not used: '30 cm' (claim)"}},
        {"The vendor advertised 'roughly 2 cm' per pixel. " + camera, "geo_ground_sample_distance", "gsd",
         2.4e-6 * 100.0 / 8.8e-3, {"Not used: 'roughly 2 cm' (claim)"}},
        {"Our intern claims it's \"about 1,100 km\". Along the meridian on WGS84, how long is the arc from 40 N to "
         "50 N?",
         "geo_meridian_arc", "distance", 1111318.0113336346, {"Not used: \"about 1,100 km\" (claim)"}},
        {"The brochure quoted 'c. 2 ha' for the paddock. " + paddock, "geo_geodesic_polygon_area", "area",
         15283.07318687439, {"Not used: 'c. 2 ha' (claim)"}},
        // the rest of a sentence said inside the quote is the claim's own
        {"The tour operator said it is 'roughly 1,100 km as the crow flies'. Along the meridian on WGS84, how long "
         "is the arc from 40 N to 50 N?",
         "geo_meridian_arc", "distance", 1111318.0113336346, {"Not used: 'roughly 1,100 km as the crow flies' (claim)"}},
        {"Our columnist wrote that the farm was, she said, 'about 2 ha in total'. " + paddock,
         "geo_geodesic_polygon_area", "area", 15283.07318687439, {"Not used: 'about 2 ha in total' (claim)"}},
        {"The airline advertised 'nearly 900 km nonstop'. Geodesic distance on WGS84 between 48.8566 N 2.3522 E "
         "and 41.9028 N 12.4964 E?",
         "geo_geodesic_midpoint", "distance", 1106600.877466913, {"Not used: 'nearly 900 km nonstop' (claim)"}},
        // a quoted value with no word of a claim is the input it names
        {"Pixel pitch '2.4 \u00b5m', " + camera.substr(camera.find("focal")), "geo_ground_sample_distance",
         "swath", 5472 * 2.4e-6 * 100.0 / 8.8e-3, {}},
    };
    const qv::DomainModel& model = geo::domain_model();
    for (const ClaimCase& c : cases) {
        SCOPED_TRACE(c.question);
        const qv::JsonValue reply = qv::answer_question(model, c.question);
        ASSERT_EQ(qv::json_get_string(reply, "outcome"), "SOLVED") << qv::json_write(reply);
        EXPECT_EQ(qv::json_get_string(reply, "capability"), c.key);
        const qv::JsonValue* got = geo_test::output_value(reply, c.symbol);
        ASSERT_NE(got, nullptr);
        EXPECT_NEAR(*qv::json_number_f64(*got), c.value, 1e-7 * std::abs(c.value));
        EXPECT_EQ(geo_test::notes_of(reply), c.notes);
    }
}

// A bound the result is checked against, a share that defines the variable
// and the sample a concentration is stated on describe the data: the answer
// comes from the data, and each is said beside it as what it was taken for.
TEST(QuotedClaimsQuestions, QualifiersOfTheDataAreSaidBesideTheAnswer) {
    constexpr const char* kRamp = "3x3 DEM, 1 m cells, north row first: 10.0 10.1 10.2 / 9.95 10.05 10.15 / 9.9 10.0 10.1. ";
    const std::vector<ClaimCase> cases = {
        {"Harvest planning: ground-based machines only up to 35 %. 3x3 cells from the 10 m DEM around landing L3 "
         "(north row first, m):\n612.4 615.9 620.1\n608.7 612.0 616.8\n604.2 607.9 612.5\nSlope in per cent and in "
         "degrees at the centre (Horn's method), and the aspect?",
         "geo_slope_aspect_horn", "slope_percent", 56.5696473385, {"Not used: 35 % (limit the result is compared with)"}},
        {std::string(kRamp) + "Horn slope in degrees, machines only up to 35 %?", "geo_slope_aspect_horn", "slope_deg",
         6.379370208442826, {"Not used: 35 % (limit the result is compared with)"}},
        // numpy: z-scores of the values, row-standardised weights, (n-1) z_i sum_j w_ij z_j / sum z^2
        {"LISA request: rent-burdened share (% of households paying over 30% of income) for 5 small areas is 41.1, "
         "46.8, 47.2, 33.5, 35.0; neighbours matrix (binary) [[0, 1, 0, 1, 0], [1, 0, 1, 0, 1], [0, 1, 0, 0, 1], "
         "[1, 0, 0, 0, 1], [0, 1, 1, 1, 0]]. Need the local Moran's I of each area and its HH/LH/LL/HL quadrant.",
         "geo_local_morans_i", "", 0.0,
         {"Not used: over 30% of income (size limit of what is counted), 5 (areas)"}},
        {"Soil survey, sample points on the grid (x, y in m; potassium in mg K2O per 100 g soil): (10, 20) 118, "
         "(40, 25) 96, (25, 50) 152, (15, 40) 141. IDW estimate at (25, 35) with power 2?",
         "geo_idw_interpolation", "estimate", 133.07129094412335, {"Not used: 100 g (base of the rate)"}},
        {"Soil survey, sample points on the grid (x, y in m; nitrate in \u00b5g/100 ml): (10, 20) 118, (40, 25) 96, "
         "(25, 50) 152, (15, 40) 141. IDW estimate at (25, 35) with power 2?",
         "geo_idw_interpolation", "estimate", 133.07129094412335, {"Not used: 100 ml (base of the rate)"}},
        // where a place lies from another feature, beside a capability that takes no length (pyproj, geographiclib)
        {"The new benchmark sits 2.5 m above the old well head, at 51.4778 N, 0.0015 W (WGS84). What are its UTM "
         "coordinates?",
         "geo_utm_forward", "easting", 708213.9506022302, {"Not used: 2.5 m (where it lies from another feature)"}},
        {"The cache is buried 30 cm beneath the big oak at 47.6205 N 122.3493 W on WGS84; UTM easting and northing?",
         "geo_utm_forward", "northing", 5274326.873711083, {"Not used: -30 cm (where it lies from another feature)"}},
        {"The trig point 3 m above the car park is at 54.4541 N, 3.2116 W. Distance on WGS84 to 54.5 N, 3.1 W?",
         "geo_geodesic_midpoint", "distance", 8856.664407571076, {"Not used: 3 m (where it lies from another feature)"}},
    };
    const qv::DomainModel& model = geo::domain_model();
    for (const ClaimCase& c : cases) {
        SCOPED_TRACE(c.question);
        const qv::JsonValue reply = qv::answer_question(model, c.question);
        ASSERT_EQ(qv::json_get_string(reply, "outcome"), "SOLVED") << qv::json_write(reply);
        EXPECT_EQ(qv::json_get_string(reply, "capability"), c.key);
        if (*c.symbol != 0) {
            const qv::JsonValue* got = geo_test::output_value(reply, c.symbol);
            ASSERT_NE(got, nullptr);
            EXPECT_NEAR(*qv::json_number_f64(*got), c.value, 1e-7 * std::abs(c.value));
        }
        EXPECT_EQ(geo_test::notes_of(reply), c.notes);
    }
    // a bound that leaves data out, or one beside data it could filter, still refuses; so does a
    // length from a surface heights are measured from, or beside a capability that takes a height
    for (const std::string question : {
             std::string("The marker is 1.2 m below the ground at 47.6205 N 122.3493 W on WGS84; UTM easting and "
                         "northing?"),
             std::string("The find lay 40 cm below the old spoil heap, at 30.3216 N, 35.4513 E, ellipsoidal height "
                         "812 m on WGS84. ECEF X, Y, Z?"),
             std::string(kRamp) + "Horn slope in per cent, ignoring cells over 8 %?",
             std::string("Rainfall at five gauges (x, y in km): (2,3) 12.4 mm, (8,1) 18.0 mm, (5,7) 9.6 mm, (1,9) 15.2 "
                         "mm, (9,8) 21.5 mm. IDW estimate at (5,4), power 2, gauges only up to 20 mm."),
             std::string("Soil survey, sample points on the grid (x, y in m; nitrate in \u00b5g): (10, 20) 118, "
                         "(40, 25) 96, (25, 50) 152, (15, 40) 141. IDW estimate at (25, 35) with power 2 within 100 m?"),
         }) {
        SCOPED_TRACE(question);
        EXPECT_NE(qv::json_get_string(qv::answer_question(model, question), "outcome"), "SOLVED");
    }
}

// Words inside the quote beyond the figure may say how the values relate
// ("north of Lagos" orders the two latitudes), and a quote that is not said
// as a claim may be the input itself: both refuse rather than drop or guess
// a value.
TEST(QuotedClaimsQuestions, QuotesThatMayHoldMeaningRefuse) {
    const qv::DomainModel& model = geo::domain_model();
    for (const std::string question : {
             std::string("A minister said Oslo (59.9139 N) is 'about 6,000 km north of Lagos' (6.5244 N). Along a "
                         "meridian on WGS84, how long is the arc between those two latitudes?"),
             std::string("The datasheet says '2.4 \u00b5m' pixels. Focal length 8.8 mm, flying height 100 m, 5472 "
                         "pixels across: GSD and swath?"),
             std::string("Pixel pitch 2.4 \u00b5m, focal length 8.8 mm, 5472 pixels across, flown 'about 100 m' up: "
                         "GSD and swath?"),
             // words of where one place lies from another may order the points
             std::string("The press release claims the two towns are 'about 400 km apart'. Geodesic distance on "
                         "WGS84 between 48.8566 N 2.3522 E and 41.9028 N 12.4964 E?"),
             // said words after the unit make the figure the claim's, and the input is then missing
             std::string("The brochure says the pitch is 'about 2.4 \u00b5m wide', focal length 8.8 mm, flying height "
                         "100 m, 5472 pixels across: GSD and swath?"),
         }) {
        SCOPED_TRACE(question);
        const qv::JsonValue reply = qv::answer_question(model, question);
        EXPECT_NE(qv::json_get_string(reply, "outcome"), "SOLVED") << qv::json_write(reply);
    }
}

}  // namespace
