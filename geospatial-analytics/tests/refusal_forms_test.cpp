// What a refusal carries into its form: every value it holds sits in the input
// the question means, or is left out. A spacing of a profile's points gives
// their distances (never the heights as distances); lists labelled as the two
// coordinates of points are coordinates, whatever the capability calls its
// values; a pair order or role the reader cannot tell leaves the points out.
// Questions are written around made-up names and nouns.
#include <string>
#include <vector>

#include "geospatial-analytics/src/lib.hpp"
#include "geospatial-analytics/tests/judged_cases.hpp"
#include "geospatial-analytics/tests/made_up_words.hpp"
#include "qv-engine/src/ask/ask_entry.hpp"
#include "qv-engine/src/text/json.hpp"

#include <gtest/gtest.h>

namespace {

using geo_test::MadeUpWords;
using geo_test::list_of;
using geo_test::same_value;
using qv::JsonValue;

JsonValue ask(const std::string& question) { return qv::answer_question(geo::domain_model(), question); }

// Gives null both when the reply carries no "inputs" object and when that object lacks the symbol,
// so a test may treat null as "left out of the form". The pointer refers into the reply, which is
// why each test keeps its reply in a named variable.
const JsonValue* input_of(const JsonValue& reply, const std::string& symbol) {
    const JsonValue* inputs = qv::json_get(reply, "inputs");
    return inputs ? qv::json_get(*inputs, symbol) : nullptr;
}

// A comma goes in only once something has been written, so one value comes out bare and an empty
// list gives an empty string.
std::string joined(const std::vector<double>& xs) {
    std::string out;
    for (double x : xs) out += (out.empty() ? "" : ", ") + geo_test::num(x, 0);
    return out;
}

// The question states only the heights and one spacing, and the distances have to be worked out
// from these. The outcome is not checked: what counts is that the form holds both lists, whether
// the reply solves or refuses.
TEST(RefusalForms, SpacingGivesTheProfileDistancesInEveryPhrasing) {
    MadeUpWords words(8107);
    const char* phrasings[] = {"with {} spacing", "spaced {} apart", "at {} intervals", "with a spacing of {}",
                               "every {}", "with the points {} apart"};
    for (int round = 0; round < 36; ++round) {
        words.next_question();
        const double step = 10.0 * static_cast<double>(1 + words.below(20));
        std::vector<double> heights, distances;
        // The bound is drawn again on each pass. The first five points are certain, and from k = 5
        // on the list ends at the first draw that is no more than k - 5. Both lists grow in the
        // same pass, so they stay equally long.
        for (std::size_t k = 0; k < 5 + words.below(4); ++k) {
            heights.push_back(static_cast<double>(90 + words.below(40)));
            // The first point lies at distance 0, so a step of 40 gives 0, 40, 80, 120, 160 for
            // five points.
            distances.push_back(step * static_cast<double>(k));
        }
        std::string spacing = words.pick(phrasings);
        // Each phrasing must hold "{}": without it find gives npos and replace throws. A step of
        // 40 turns "spaced {} apart" into "spaced 40 m apart".
        spacing.replace(spacing.find("{}"), 2, geo_test::num(step, 0) + " m");
        const std::string q = "Can an observer 2 m tall at the start of the " + words.noun() + " profile near " +
                              words.name() + " " + joined(heights) + " " + spacing +
                              " see a target 1 m tall at the end? Flat earth.";
        const JsonValue reply = ask(q);
        SCOPED_TRACE(q + "\n  " + geo_test::reply_text(reply));
        EXPECT_EQ(qv::json_get_string(reply, "capability"), "geo_line_of_sight_profile");
        const JsonValue* d = input_of(reply, "d");
        const JsonValue* z = input_of(reply, "z");
        // Stops the test here, since both pointers are dereferenced below.
        ASSERT_TRUE(d && z);
        EXPECT_TRUE(same_value(*d, list_of(distances)));
        EXPECT_TRUE(same_value(*z, list_of(heights)));
    }
}

// Five points 40 m apart end at 4 * 40 = 160, the last distance written, so both statements agree
// and the lists must come through as they stand, without the observer's 1.7 or the target's 2
// among them.
TEST(RefusalForms, StatedDistancesThatKeepTheSpacingStay) {
    // the twin: distances written out, and the spacing says them again
    const JsonValue reply = ask("Line of sight along the profile: distances 0, 40, 80, 120, 160 m, heights 210, 214, "
                                "226, 219, 215 m, points 40 m apart; observer 1.7 m, target 2 m, flat earth.");
    SCOPED_TRACE(geo_test::reply_text(reply));
    const JsonValue* d = input_of(reply, "d");
    const JsonValue* z = input_of(reply, "z");
    ASSERT_TRUE(d && z);
    EXPECT_TRUE(same_value(*d, list_of({0, 40, 80, 120, 160})));
    EXPECT_TRUE(same_value(*z, list_of({210, 214, 226, 219, 215})));
}

// The letter y is the trap: this capability calls its values y, while the question uses y for a
// coordinate and names the values apart. No weights are stated either, so the question must not
// solve.
TEST(RefusalForms, CoordinateListsNeverFillTheValuesOfACapabilityWithoutPoints) {
    MadeUpWords words(8108);
    for (int round = 0; round < 12; ++round) {
        words.next_question();
        std::vector<double> xs, ys, values;
        for (std::size_t k = 0; k < 6; ++k) {
            xs.push_back(static_cast<double>(k));
            ys.push_back(static_cast<double>(words.below(3)));
            values.push_back(static_cast<double>(1 + words.below(30)));
        }
        const std::string q = "Gi* hot spots of the " + words.noun() + " at " + words.name() + ": x = " + joined(xs) +
                              "; y = " + joined(ys) + "; values = " + joined(values);
        const JsonValue reply = ask(q);
        SCOPED_TRACE(q + "\n  " + geo_test::reply_text(reply));
        EXPECT_NE(qv::json_get_string(reply, "outcome"), "SOLVED");
        // A form without y passes; one that has it must hold the list labelled "values", never the
        // coordinates.
        if (const JsonValue* y = input_of(reply, "y")) EXPECT_TRUE(same_value(*y, list_of(values)));
    }
}

TEST(RefusalForms, ALabelledListIsTheCapabilitysOwnWhereNoPointsAreStated) {
    // the twin: "y" alone, or x and y both the capability's own variables
    EXPECT_EQ(geo_test::judge({"Gi* hot spots with binary weights [[0,1,0,0],[1,0,1,0],[0,1,0,1],[0,0,1,0]]: y = 2, 3, 9, 4",
                               "geo_local_getis_ord_gi",
                               {{"y", list_of({2, 3, 9, 4})},
                                {"W", qv::json_parse("[[0,1,0,0],[1,0,1,0],[0,1,0,1],[0,0,1,0]]").value},
                                {"statistic", geo_test::text("gi_star")}}}),
              "");
    // The samples are the corners of a square, (0, 0), (10, 0), (0, 10) and (10, 10). Here y is a
    // coordinate the capability takes, so it must be neither dropped nor filled from z.
    const JsonValue idw = ask("IDW power 2 at (3, 4): x = 0, 10, 0, 10; y = 0, 0, 10, 10; z = 5, 7, 6, 8");
    SCOPED_TRACE(geo_test::reply_text(idw));
    const JsonValue* y = input_of(idw, "y");
    ASSERT_TRUE(y);
    EXPECT_TRUE(same_value(*y, list_of({0, 0, 10, 10})));
}

TEST(RefusalForms, APairOrderTheReaderCannotTellLeavesThePointsOut) {
    MadeUpWords words(8109);
    // GeoJSON puts longitude first, while the words after it ask for "(lat, lon)", so the two
    // orders pull against each other.
    const std::string q = "{\"type\": \"LineString\", \"coordinates\": [[2.3522, 48.8566], [13.405, 52.52]]} from " +
                          words.name() + " to " + words.name() + "\ngeodesic length on WGS84 and the midpoint (lat, lon)?";
    const JsonValue reply = ask(q);
    SCOPED_TRACE(geo_test::reply_text(reply));
    if (qv::json_get_string(reply, "outcome") == "SOLVED") return;  // read whole: judged by the reading sets
    // Leaving lat1 out is accepted; 2.3522 there would mean the pair was read the wrong way round.
    if (const JsonValue* lat1 = input_of(reply, "lat1")) EXPECT_TRUE(same_value(*lat1, qv::json_from_f64(48.8566)));
}

TEST(RefusalForms, ListsPartedBySemicolonsAreReadWhole) {
    MadeUpWords words(8110);
    for (int round = 0; round < 8; ++round) {
        words.next_question();
        std::vector<double> xs, ys, zs;
        for (std::size_t k = 0; k < 5; ++k) {
            xs.push_back(static_cast<double>(20 * k + words.below(15)));
            ys.push_back(static_cast<double>(words.below(100)));
            zs.push_back(static_cast<double>(300 + words.below(100)));
        }
        auto semis = [](const std::vector<double>& v) {
            std::string out;
            for (double x : v) out += (out.empty() ? "" : "; ") + geo_test::num(x, 0);
            return out;
        };
        // Semicolons part the numbers and line breaks part the lists. The last sentence uses x and
        // y again for the point to estimate, and its 50s must not replace or join the sample
        // lists.
        const std::string q = "The " + words.noun() + " of " + words.name() + " (local x, y in metres):\nx = " + semis(xs) +
                              "\ny = " + semis(ys) + "\nz = " + semis(zs) +
                              "\nEstimate z at x = 50, y = 50 by inverse distance weighting with power 2.";
        const JsonValue reply = ask(q);
        SCOPED_TRACE(q + "\n  " + geo_test::reply_text(reply));
        for (const auto& [symbol, want] : {std::pair{"x", xs}, std::pair{"y", ys}, std::pair{"z", zs}}) {
            const JsonValue* got = input_of(reply, symbol);
            ASSERT_TRUE(got);
            EXPECT_TRUE(same_value(*got, list_of(want)));
        }
    }
}

// A draw of 12345 gives latitude 30 + 12.345 = 42.345. The 10 of "10-digit" is a further number
// that must not end up as the latitude.
TEST(RefusalForms, ALoneCoordinateBesideUnplacedNumbersLeavesTheForm) {
    MadeUpWords words(8111);
    for (int round = 0; round < 8; ++round) {
        words.next_question();
        const double lat = 30.0 + static_cast<double>(words.below(20000)) / 1000.0;
        const double lon = -100.0 - static_cast<double>(words.below(20000)) / 1000.0;
        const std::string q = "The " + words.noun() + " app shows " + geo_test::num(lat, 6) + ", " + geo_test::num(lon, 6) +
                              " for " + words.name() + ". Convert to a 10-digit MGRS for the " + words.noun() + ".";
        const JsonValue reply = ask(q);
        SCOPED_TRACE(q + "\n  " + geo_test::reply_text(reply));
        // Only a wrong latitude fails; a form that leaves it out is accepted.
        if (const JsonValue* got = input_of(reply, "lat")) EXPECT_TRUE(same_value(*got, qv::json_from_f64(lat)));
    }
    // the twin: a central meridian read alone is no lone coordinate of a point
    const JsonValue tm = ask("Local TM projection: central meridian 99° W, scale factor 1.0000, false easting 500000 m, "
                             "WGS84. x, y of the point 19.5012 N 99.0871 W?");
    SCOPED_TRACE(geo_test::reply_text(tm));
    const JsonValue* lon0 = input_of(tm, "lon0");
    ASSERT_TRUE(lon0);
    // West is negative, so 99° W reads as -99; the point's own longitude, 99.0871 W, must not take
    // its place.
    EXPECT_TRUE(same_value(*lon0, qv::json_from_f64(-99.0)));
}

}  // namespace
