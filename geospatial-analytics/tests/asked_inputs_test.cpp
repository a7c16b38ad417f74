// A question that asks for what a capability takes, not what it gives (the
// map distance of a ground distance, the pixel pitch of a camera, the
// initial azimuth of a trip), is refused; no capability's value is handed
// back as its answer. Its twin, the same wording asking the capability's
// own result ("how far on the ground", "scale of the map"), still solves,
// by the capability whose output it is. The things measured are made-up
// nouns, so no list of words can read them.
//
// Reference values: D = d x S (4 cm at 1:25000 is 1000 m); S = D / d
// (2.5 km over 5 cm is 1:50000).
#include <string>
#include <vector>

#include "geospatial-analytics/tests/judged_cases.hpp"
#include "geospatial-analytics/tests/made_up_words.hpp"

#include <gtest/gtest.h>

namespace {

using geo_test::Case;
using geo_test::expect_all;
using geo_test::f64;
using geo_test::MadeUpWords;

// The map distance asked of a ground distance and a scale, in the words
// people use for a length on the map: no capability computes it, and the
// ground distance capability must not answer with a ground distance.
TEST(AskedInputs, ALengthOnTheMapIsNeverAnsweredAsAGroundDistance) {
    MadeUpWords words(0x6d617064);
    std::vector<Case> cases;
    const int scales[] = {10000, 25000, 50000, 63360};
    for (int k = 0; k < 8; ++k) {
        words.next_question();
        const std::string noun = words.word(), thing = words.name() + " " + noun;
        const std::string scale = "1:" + std::to_string(scales[k % 4]);
        const std::string km = std::to_string(1 + static_cast<int>(words.below(9)));
        const std::string asked[] = {
            "Map distance of the " + km + " km " + noun + " at " + scale + "?",
            "Map distance of " + km + " km at " + scale + "?",
            "How long on the map is the " + km + " km " + noun + " at " + scale + "?",
            "What length on paper is the " + thing + ", " + km + " km long, at " + scale + "?",
            "How many cm on the map is the " + km + " km " + noun + " at " + scale + "?",
            "What distance on the map is " + km + " km at " + scale + "?",
            // the place of the length said after it, or before the question
            "How long would " + km + " km be on a " + scale + " map?",
            "On a " + scale + " map, how long is the " + km + " km " + noun + "?",
            "How long is the " + thing + " (" + km + " mi) on the " + scale + " sheet?",
        };
        for (const std::string& q : asked) cases.push_back({q, ""});
    }
    expect_all(cases);
}

// The twins: the same wordings asking the ground distance, or the scale
// from both distances, solve by the capability that gives it.
TEST(AskedInputs, TheResultAskedInTheSameWordsStillSolves) {
    MadeUpWords words(0x67726e64);
    std::vector<Case> cases;
    for (int k = 0; k < 8; ++k) {
        words.next_question();
        const std::string noun = words.word();
        const int cm = 2 + static_cast<int>(words.below(9)), scale = k % 2 ? 25000 : 50000;
        const std::string fraction = "1:" + std::to_string(scale);
        const std::vector<std::pair<std::string, qv::JsonValue>> inputs = {
            {"map_distance", qv::json_string(std::to_string(cm) + " cm")}, {"scale", f64(scale)}};
        cases.push_back({"How far on the ground is the " + std::to_string(cm) + " cm " + noun + " on a " + fraction + " map?",
                         "geo_map_scale_ground_distance", inputs});
        cases.push_back({"Ground distance of the " + std::to_string(cm) + " cm " + noun + " on the map at " + fraction + "?",
                         "geo_map_scale_ground_distance", inputs});
        const std::string km = std::to_string(cm) + ".5 km";
        cases.push_back({"Scale of the map on which the " + std::to_string(cm) + " cm " + noun + " is " + km + " on the ground?",
                         "geo_map_scale_from_distances",
                         {{"map_distance", qv::json_string(std::to_string(cm) + " cm")},
                          {"ground_distance", qv::json_string(km)}}});
    }
    expect_all(cases);
}

// The scale said again as a verbal scale ("i.e. 1 cm = 250 m") reads once
// where it agrees: the map distance asked is still refused, the ground
// distance asked solves, and a verbal scale that disagrees refuses.
TEST(AskedInputs, AScaleSaidAgainLeavesTheAskedQuantityAsItWas) {
    MadeUpWords words(0x76657262);
    std::vector<Case> cases;
    for (int k = 0; k < 6; ++k) {
        words.next_question();
        const std::string noun = words.word();
        const int cm = 2 + static_cast<int>(words.below(8));
        const std::string scale = k % 2 ? "1:25000" : "1:50000", per_cm = k % 2 ? "250 m" : "500 m",
                          wrong = k % 2 ? "500 m" : "250 m";
        const std::string marks[] = {" (i.e. 1 cm = ", ", that is 1 cm to ", " (1 cm = "};
        const std::string open = marks[k % 3], close = k % 3 == 1 ? "" : ")";
        const std::string agrees = open + per_cm + close, differs = open + wrong + close;
        cases.push_back({"Map distance of the 2 km " + noun + " at " + scale + agrees + "?", ""});
        cases.push_back({"How long on the map is the 2 km " + noun + " at " + scale + agrees + "?", ""});
        const std::vector<std::pair<std::string, qv::JsonValue>> inputs = {
            {"map_distance", qv::json_string(std::to_string(cm) + " cm")}, {"scale", f64(k % 2 ? 25000 : 50000)}};
        cases.push_back({"How far on the ground is the " + std::to_string(cm) + " cm " + noun + " on a " + scale + " map" +
                             agrees + "?",
                         "geo_map_scale_ground_distance", inputs});
        cases.push_back({"How far on the ground is the " + std::to_string(cm) + " cm " + noun + " on a " + scale + " map" +
                             differs + "?",
                         ""});
    }
    expect_all(cases);
}

// Inputs of other capabilities asked for: the pixel pitch or focal length
// of a camera whose ground sample distance is given, the azimuth or the
// distance of a trip whose end is not given. Each is refused.
TEST(AskedInputs, AnInputOfAnyCapabilityAskedIsRefused) {
    MadeUpWords words(0x70697463);
    std::vector<Case> cases;
    for (int k = 0; k < 4; ++k) {
        words.next_question();
        const std::string camera = words.name();
        const std::string altitude = std::to_string(500 + 100 * static_cast<int>(words.below(10))) + " m";
        cases.push_back({"Pixel pitch of the " + camera + " camera with a 35 mm lens flying at " + altitude +
                             ", ground sample distance 10 cm?",
                         ""});
        cases.push_back({"What is the focal length of the " + camera + " for a GSD of 10 cm at " + altitude +
                             " with a 5 µm pixel pitch?",
                         ""});
        cases.push_back({"Initial azimuth from 52 N 0 E, 100 km along the geodesic to the " + words.word() + " on WGS84?", ""});
        cases.push_back({"What distance travelled from 52 N 0 E on azimuth 45 to the " + words.word() + " on WGS84?", ""});
    }
    expect_all(cases);
}

}  // namespace
