// Words beside a plain question that give no input: a claim about the
// result, said loosely or with a letter of the person's own ("the book says
// roughly 430 km", "my teacher says s is 400 km"), is compared beside the
// answer; a tag on the person's want ("... is what I need, isn't it?")
// reads; a span of longitude with neither meridian said fills the two
// longitudes where any two meridians that far apart give the same; nouns
// opening each list's phrase name the lists. Each twin, where the words are
// the input the capability needs or a value is in doubt, is read as that
// input or refused.
#include <string>
#include <vector>

#include "geospatial-analytics/tests/judged_cases.hpp"
#include "geospatial-analytics/tests/made_up_words.hpp"
#include "geospatial-analytics/tests/question_replies.hpp"

#include <gtest/gtest.h>

namespace {

using geo_test::ask_briefly;
using geo_test::BriefReply;
using geo_test::Case;
using geo_test::list_of;
using geo_test::input_of;
using geo_test::judge;
using geo_test::MadeUpWords;
using geo_test::num;
using qv::JsonValue;

// Solved as the case says, or refused: never another reading.
std::string judge_or_refused(const Case& c) {
    const std::string fault = judge(c);
    return fault.rfind("refused:", 0) == 0 ? "" : fault;
}

TEST(ClaimsTagsAndSpans, AClaimSaidLooselyOrWithTheirOwnLetterIsComparedBesideTheAnswer) {
    MadeUpWords words(0x636c6132);
    const std::string route = "the geodesic distance from 52.3702, 4.8952 to 48.8566, 2.3522?";
    const std::vector<std::pair<std::string, qv::JsonValue>> points = {
        {"lat1", qv::json_from_f64(52.3702)}, {"lon1", qv::json_from_f64(4.8952)},
        {"lat2", qv::json_from_f64(48.8566)}, {"lon2", qv::json_from_f64(2.3522)},
        {"ellipsoid", qv::json_string("WGS84")}};
    // the answer is 430.24 km: "430 km" agrees to its digits, "400 km" does not
    for (int k = 0; k < 6; ++k) {
        words.next_question();
        const std::string claim = k % 2 == 0 ? "430 km" : "400 km";
        const std::string saying[] = {"My " + words.word() + " says s is " + claim + ". What is ",
                                      "The " + words.word() + " says roughly " + claim + "; what is ",
                                      "A " + words.word() + " reckons it is about " + claim + ". What is "};
        const std::string q = saying[k % 3] + route;
        EXPECT_EQ(judge({q, "geo_geodesic_midpoint", points}), "");
        const std::string said = qv::json_write(ask_briefly(q).reply);
        EXPECT_NE(said.find("the claimed distance = " + claim + (k % 2 == 0 ? " agrees" : " differs")), std::string::npos)
            << q << "\n" << said;
    }
    // the twins: the same words where they are the only figure of an input the
    // capability needs are that input, or the question is refused
    for (int k = 0; k < 4; ++k) {
        words.next_question();
        const std::string start = "from 52.2 N, 0.12 E with an azimuth of 45 degrees?";
        const std::string saying[] = {"My " + words.word() +
                                          " says the distance is 400 km. Where on the ellipsoid do I arrive ",
                                      "My " + words.word() + " says s is 400 km. Geodesic destination ",
                                      "The " + words.word() + " says roughly 400 km. Geodesic destination ",
                                      "A " + words.word() + " reckons it is about 400 km. Geodesic destination "};
        const std::string q = saying[k] + start;
        const Case c{q, "geo_geodesic_destination",
                     {{"lat1", qv::json_from_f64(52.2)}, {"lon1", qv::json_from_f64(0.12)},
                      {"azimuth", qv::json_from_f64(45)}, {"distance", qv::json_string("400 km")},
                      {"ellipsoid", qv::json_string("WGS84")}}};
        EXPECT_EQ(judge_or_refused(c), "");
    }
    for (const char* claim : {"says it is about 4 cm", "reckons roughly 4 cm", "says d is 4 cm"}) {
        words.next_question();
        const std::string q = "My " + words.word() + " " + claim + ". How far on the ground is that on a 1:25000 map?";
        const BriefReply r = ask_briefly(q);
        if (r.outcome == "SOLVED") {
            EXPECT_EQ(input_of(r, "map_distance"), "\"4 cm\"") << q;
        }
    }
}

TEST(ClaimsTagsAndSpans, ATagOnThePersonsWantReadsAndOneOnAValueRefuses) {
    MadeUpWords words(0x74616731);
    for (int k = 0; k < 6; ++k) {
        words.next_question();
        const double lat = words.between(-60.0, 60.0), lon = words.between(-170.0, 170.0);
        const int zoom = 3 + static_cast<int>(words.below(12));
        const std::string point = num(lat, 4) + ", " + num(lon, 4);
        const std::string want = k % 2 == 0 ? "what I need" : "the one we want for " + words.name();
        const std::string q = "The web map tile of " + point + " at zoom " + std::to_string(zoom) + " is " + want +
                              ", isn't it? Which tile is it?";
        EXPECT_EQ(judge({q, "geo_web_map_tile",
                         {{"lat", qv::json_from_f64(std::stod(num(lat, 4)))},
                          {"lon", qv::json_from_f64(std::stod(num(lon, 4)))},
                          {"zoom", qv::json_from_f64(zoom)}}}),
                  "");
        // the twins: the tag asks about a value the capability reads
        for (const std::string& doubted :
             {"The zoom I need is " + std::to_string(zoom) + ", isn't it? Which web map tile holds " + point + "?",
              "The web map tile of " + point + " is what I need at zoom " + std::to_string(zoom) +
                  ", isn't it? Which tile is it?"}) {
            EXPECT_NE(ask_briefly(doubted).outcome, "SOLVED") << doubted;
        }
    }
}

TEST(ClaimsTagsAndSpans, ASpanOfLongitudeFillsBothLongitudesOnlyWhereAnyMeridiansGiveTheSame) {
    MadeUpWords words(0x6c6f6e31);
    std::vector<Case> cases;
    for (int k = 0; k < 6; ++k) {
        words.next_question();
        const int lat = 5 + 10 * static_cast<int>(words.below(8));
        const bool south = words.chance(0.5);
        const int span = k < 3 ? 1 : 1 + static_cast<int>(words.below(20));
        const std::string count = k == 0 ? "one degree" : k == 1 ? "a degree" : std::to_string(span) + " degrees";
        const std::string asked = k % 2 == 0 ? "How long is " + count + " of longitude at latitude "
                                             : "Length of " + count + " of longitude at ";
        const std::string q = asked + std::to_string(lat) + (south ? "° S?" : "° N?");
        const std::vector<std::pair<std::string, qv::JsonValue>> inputs = {
            {"lat", qv::json_from_f64(south ? -lat : lat)}, {"lon1", qv::json_from_f64(0)},
            {"lon2", qv::json_from_f64(span)}, {"ellipsoid", qv::json_string("WGS84")}};
        cases.push_back({q, "geo_parallel_arc", inputs});
        // a made-up place beside it may leave the capability in doubt, never the span
        const std::string placed = "On the " + words.name() + " survey, " + q;
        EXPECT_EQ(judge_or_refused({placed, "geo_parallel_arc", inputs}), "");
    }
    cases.push_back({"Area of a cell one degree of longitude wide between 50 N and 51 N?", "geo_graticule_cell_area",
                     {{"lat1", qv::json_from_f64(50)}, {"lat2", qv::json_from_f64(51)}, {"lon1", qv::json_from_f64(0)},
                      {"lon2", qv::json_from_f64(1)}, {"ellipsoid", qv::json_string("WGS84")}}});
    // the twins: a span past half a turn (the shorter arc is another), or a
    // meridian also written, leaves the longitudes to the person
    cases.push_back({"Length of 200 degrees of longitude at 60° N?", ""});
    cases.push_back({"Length of one degree of longitude at 60° N, 10° E?", ""});
    cases.push_back({"Length of one degree of longitude at 60 N east of Greenwich?", ""});
    for (const Case& c : cases) EXPECT_EQ(judge(c), "");
}

TEST(ClaimsTagsAndSpans, NounsOpeningEachListsPhraseNameTheLists) {
    MadeUpWords words(0x6c697374);
    const std::vector<double> r = {1, 2, 4, 8}, d = {9000, 7000, 4000, 1500};
    const std::string rs = "1, 2, 4, 8 km", ds = "9000, 7000, 4000, 1500 per km²";
    for (int k = 0; k < 4; ++k) {
        words.next_question();
        const std::string town = words.name();
        const std::string q = k % 2 == 0 ? "Density gradient of " + town + " for distances " + rs + " and densities " + ds
                                         : "Density gradient of " + town + " for densities " + ds + " and distances " + rs;
        EXPECT_EQ(judge({q, "geo_density_gradient", {{"r", list_of(r)}, {"D", list_of(d)}}}), "");
        // the twins: a noun of no input, or one input's noun twice, names no list
        const std::string unnamed = "Density gradient of " + town + " for " + words.noun() + " " + rs + " and densities " + ds;
        EXPECT_EQ(judge_or_refused({unnamed, "geo_density_gradient", {{"r", list_of(r)}, {"D", list_of(d)}}}), "");
        const std::string twice = "Density gradient of " + town + " for densities " + rs + " and densities " + ds;
        EXPECT_NE(ask_briefly(twice).outcome, "SOLVED") << twice;
    }
}

}  // namespace
