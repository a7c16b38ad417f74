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
