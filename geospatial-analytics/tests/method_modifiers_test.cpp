// A word that modifies the noun naming how a capability computes names a
// kind of that method: one the capability's own words do not say is refused
// ("Zorblat curvature", "by Quimby interpolation", "with a flurb kernel"),
// whatever the word, while the capability's own method words, data nouns
// and words that weigh by a quantity still read. The made-up words come
// from a seeded syllable generator, so no list can have taught them.
#include <string>

#include "geospatial-analytics/src/lib.hpp"
#include "geospatial-analytics/tests/made_up_words.hpp"
#include "qv-engine/src/ask/ask_entry.hpp"

#include <gtest/gtest.h>

namespace {

constexpr const char* kWindow = "the window 50 45 50 / 30 30 30 / 8 10 10, cell size 5 m";
constexpr const char* kSamples = "Interpolate at (5, 3) from (0,0) 10, (10,0) 14, (0,10) 12, (10,10) 18, (4,7) 11";
constexpr const char* kDem = "the DEM [[52,50,48,47],[51,49,45,44],[50,47,43,41],[49,46,42,38]], cell 10 m";
constexpr const char* kPoints = "the points (100,200), (400,250), (300,700), (800,600), (650,150), (120,810)";

std::string outcome_of(const std::string& question) {
    const qv::JsonValue reply = qv::answer_question(geo::domain_model(), question);
    return std::string(qv::json_get_string(reply, "outcome"));
}

TEST(MethodModifiers, AMadeUpMethodBeforeTheCapabilitysNounIsRefused) {
    geo_test::MadeUpWords words(20261216);
    for (int i = 0; i < 40; ++i) {
        words.next_question();
        const std::string name = words.name(), word = words.word(), code = "QX" + std::to_string(i % 9 + 1);
        const std::string questions[] = {
            name + " curvature of " + kWindow,
            name + " hillshading of " + std::string(kWindow) + ", sun azimuth 315, altitude 45",
            code + "-" + word + " flow direction of " + kDem,
            std::string(kSamples) + " by " + name + " interpolation, power 2",
            std::string(kSamples) + " by " + word + " " + name + "'s method, power 2",
            "Kernel density at (400, 400) of " + std::string(kPoints) + ", with a " + word + " kernel, bandwidth 300",
            "Ripley's K of " + std::string(kPoints) + " at distances 300 and 500 with the " + word + " correction",
            "Ruggedness of the window 50 45 50 / 30 30 30 / 8 10 10: the " + word + " ruggedness measure",
            "Segregation: " + word + " dissimilarity for minority 120, 80, 40, 10 of totals 400, 300, 350, 500",
            word + " covering with p = 2 on edges 0-1 3, 1-2 4, 2-3 2, 3-4 5, 0-4 6, 1-3 3; demand 10, 20, 15, 5, "
                   "25; candidates all nodes, coverage 5",
            // how a network's distance is measured: another measure is another method
            "Closest facility by " + word + " distance for nodes 0-5, facilities 0 and 5, edges 0-1 2.5, 1-2 1.8, "
                                            "2-3 3.2, 3-4 2.1, 4-5 2.6, 1-4 4.0, 2-5 3.7",
        };
        for (const std::string& q : questions) EXPECT_NE(outcome_of(q), "SOLVED") << q;
    }
}

TEST(MethodModifiers, TheCapabilitysOwnMethodWordsAndItsDataStillRead) {
    geo_test::MadeUpWords words(20261217);
    const std::string fixed[] = {
        "Zevenbergen-Thorne curvature of " + std::string(kWindow),
        "Terrain curvature of " + std::string(kWindow),
        "Hillshade of " + std::string(kWindow) + ", sun azimuth 315, altitude 45",
        "D8 flow direction of " + std::string(kDem),
        std::string(kSamples) + " by inverse distance weighting, power 2",
        "Kernel density at (400, 400) of " + std::string(kPoints) + ", Gaussian kernel, bandwidth 300",
        "Density gradient by Clark's negative exponential model: densities 12000, 8000, 5200, 3100, 2000 per km2 "
        "at 1, 3, 5, 7, 9 km",
        "Kernel density at (400, 400) of " + std::string(kPoints) + ", with the usual Gaussian kernel, bandwidth 300",
        "Segregation: Duncan's index of dissimilarity for minority 120, 80, 40, 10 of totals 400, 300, 350, 500",
        "Closest facility by network distance for nodes 0-5, facilities 0 and 5, edges 0-1 2.5, 1-2 1.8, 2-3 3.2, "
        "3-4 2.1, 4-5 2.6, 1-4 4.0, 2-5 3.7",
    };
    for (const std::string& q : fixed) EXPECT_EQ(outcome_of(q), "SOLVED") << q;
    // a made-up word that is no modifier of the method noun is the asker's own
    for (int i = 0; i < 20; ++i) {
        words.next_question();
        const std::string name = words.name();
        const std::string q = "Terrain curvature of " + std::string(kWindow) + ", for the " + name + " survey";
        EXPECT_EQ(outcome_of(q), "SOLVED") << q;
    }
}

constexpr const char* kProfile =
    "Line of sight: profile 0 -> 100, 4000 -> 107, 8000 -> 97, 12000 -> 103, 16000 -> 106, 20000 -> 105, "
    "24000 -> 118 (m), observer 10 m, target 5 m";
constexpr const char* kOffsets = " of 47.12 N 8.25 E, 650 m, from 47.1 N 8.2 E, 500 m, WGS84";
constexpr const char* kOutletDem = " of the DEM [[52,50,48,47],[51,49,45,44],[50,47,43,41],[49,46,42,38]], cell 10 m";

// Conventions said in words the capability does not read its values or
// results in: a direction's named convention, a frame of axes it does not
// give, a code asked in degrees, a pair named by other names, a value set
// apart from the case in hand, a role at the other end of the list, a
// relation stated between two quantities without a value. Each
// shape refuses whatever the made-up word in it; the capability's own
// convention in the same shape reads.
TEST(MethodModifiers, ConventionsTheCapabilityDoesNotReadAreRefused) {
    geo_test::MadeUpWords words(20261218);
    for (int i = 0; i < 20; ++i) {
        words.next_question();
        const std::string w = words.word(), v = words.word(), noun = words.noun();
        const std::string refused[] = {
            "Geodesic destination from 45 N 7 E, azimuth 30 in the " + w + " sense, distance 10 km, WGS84",
            "Rhumb line destination from 50 N 1 W, heading 225 (" + w + " azimuth), 100 nmi, WGS84",
            "North, east and down " + noun + kOffsets,
            "D8 flow direction" + std::string(kOutletDem) + ", directions in degrees from north",
            "Watershed of the outlet at cell (2, 1) (" + w + ", " + v + ")" + kOutletDem,
            std::string(kProfile) + ", curvature and refraction, k = 0.13 for " + w + ", but this is a " + v + " link",
            std::string(kProfile) + ", no curvature; the observer is at the last " + w,
            "D8 flow direction" + std::string(kOutletDem) + ", " + w + " distance equal to the cell size",
        };
        for (const std::string& q : refused) EXPECT_NE(outcome_of(q), "SOLVED") << q;
    }
    const std::string read[] = {
        "Geodesic destination from 45 N 7 E, azimuth 30 in the usual sense, distance 10 km, WGS84",
        "Rhumb line destination from 50 N 1 W, heading 225 (true azimuth), 100 nmi, WGS84",
        std::string("East, north and up offsets") + kOffsets,
        "Watershed of the outlet at cell (1, 2) (row, col)" + std::string(kOutletDem),
        std::string(kProfile) + ", no curvature; the observer is at the first point",
        std::string(kProfile) + ", k = 0.13 for light",
        "D8 flow direction of the DEM [[52,50,48,47],[51,49,45,44],[50,47,43,41],[49,46,42,38]], cell size equal to 10 m",
    };
    for (const std::string& q : read) EXPECT_EQ(outcome_of(q), "SOLVED") << q;
}

}  // namespace
