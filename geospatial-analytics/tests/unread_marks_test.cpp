// Marks the reader used to read past, each answered wrong: a hemisphere
// letter before a number ("lat S 33.9"), "grad" alone (the gon in English,
// the degree in German), a word no table knows after an angle ("azimuth 50
// flurbs"), a plural noun after a number of no kind ("radiance 9124
// counts"), and an asked symbol that no result of the capability has ("what
// is K"). Each is refused naming the mark, whatever the made-up words around
// it; the same questions without the mark, or with it written where it is
// read, still solve as their words say. A projection the question names is
// never answered by a capability of other coordinates, and projected
// coordinates whose projection goes unnamed are not taken for Web Mercator.
#include <string>
#include <vector>

#include "geospatial-analytics/src/lib.hpp"
#include "geospatial-analytics/tests/made_up_words.hpp"
#include "geospatial-analytics/tests/question_replies.hpp"
#include "geospatial-analytics/tests/question_reading.hpp"
#include "qv-engine/src/ask/ask_entry.hpp"
#include "qv-engine/src/text/json.hpp"

#include <gtest/gtest.h>

namespace {

using Reply = geo_test::BriefReply;
using geo_test::input_of;

Reply ask(const std::string& question) { return geo_test::ask_briefly(question); }

using geo_test::MadeUpWords;

void expect_refused_naming(const std::string& question, const std::string& named) {
    const Reply r = ask(question);
    EXPECT_NE(r.outcome, "SOLVED") << question << "\n" << qv::json_write(r.reply);
    EXPECT_NE(r.message.find(named), std::string::npos) << question << "\n" << r.message;
}

TEST(UnreadMarks, AHemisphereLetterBeforeAPlacedAngleIsRefused) {
    MadeUpWords words(0x5eed01);
    // {prefix of the latitude, its number}: the letter turns the sign or says it twice
    const char* const written[][2] = {{"S ", "33.9"}, {"S-", "33.9"}, {"S -", "33.9"}, {"N-", "33.9"}};
    const char* const shapes[] = {
        "UTM zone of lat %s%s, lon 151.2 for the %s site",
        "Geodetic to ECEF: lat %s%s, lon 151.2, h 10 m, WGS84 (%s mast)",
        "Geodesic distance from %s%s, 151.2 to 37.8 S, 144.9 E on WGS84, %s route",
    };
    for (const char* shape : shapes) {
        for (const auto& w : written) {
            words.next_question();
            char q[256];
            std::snprintf(q, sizeof q, shape, w[0], w[1], words.name().c_str());
            expect_refused_naming(q, "writes the hemisphere letter before the number");
        }
    }
    // a west longitude written so, among other made-up words
    expect_refused_naming("Geodetic to ECEF of the " + words.name() + " beacon: lat 33.9 S, lon W 151.2, h 10 m, WGS84",
                          "writes the hemisphere letter before the number");
    // the letter after the number, or glued to it, is read; "N 40" says what 40 says
    const geo_test::ReadingCase read[] = {
        {"UTM zone of lat 33.9 S, lon 151.2", "geo_utm_zone", R"({"lat":-33.9,"lon":151.2})"},
        {"Geodetic to ECEF: lat S33.9, lon 151.2, h 10 m, WGS84", "geo_geodetic_to_ecef",
         R"({"lat":-33.9,"lon":151.2,"h":"10 m","ellipsoid":"WGS84"})"},
        {"UTM zone of lat N 40.2, lon 151.2", "geo_utm_zone", R"({"lat":40.2,"lon":151.2})"},
    };
    for (const geo_test::ReadingCase& c : read) geo_test::expect_read_and_solved(geo::domain_model(), c);
}

TEST(UnreadMarks, GradAloneIsUnsettledAndGonsAreRead) {
    const char* const refused[] = {
        R"({"lat [grad]": 53.2, "lon [grad]": 9.1, "h [m]": 10} - ECEF X, Y, Z?)",
        "Geocentric coordinates of latitude 53.2 grad, longitude 9.1 grad, height 10 m on WGS84",
        "Geodesic destination from 45 N 7 E, azimuth 50 grad, distance 10 km, WGS84",
    };
    for (const char* q : refused) expect_refused_naming(q, "is the gon in English and the degree in German");
    const geo_test::ReadingCase read[] = {
        {"Geodesic destination from 45 N 7 E, azimuth 50 grads, distance 10 km, WGS84", "geo_geodesic_destination",
         R"({"lat1":45.0,"lon1":7.0,"azimuth":45.0,"distance":"10 km","ellipsoid":"WGS84"})"},
        {R"({"lat [gon]": 53.2, "lon [gon]": 9.1, "h [m]": 10} - ECEF X, Y, Z?)", "geo_geodetic_to_ecef",
         R"({"lat":47.88,"lon":8.19,"h":"10 m","ellipsoid":"WGS84"})"},
    };
    for (const geo_test::ReadingCase& c : read) geo_test::expect_read_and_solved(geo::domain_model(), c);
}

TEST(UnreadMarks, AWordNoTableKnowsAfterAnAngleIsNoUnitOfIt) {
    MadeUpWords words(0x5eed02);
    for (int round = 0; round < 6; ++round) {
        words.next_question();
        const std::string unit = words.unit();
        expect_refused_naming("Geodesic destination from 45 N 7 E, azimuth 50 " + unit + ", distance 10 km, WGS84",
                              "'" + unit + "' is not a unit this program knows");
        expect_refused_naming("UTM zone of lat 53.2 " + unit + ", lon 9.1 " + unit,
                              "'" + unit + "' is not a unit this program knows");
        const std::string json = R"({"lat [)" + unit + R"(]": 53.2, "lon [)" + unit + R"(]": 9.1, "h [m]": 10} - ECEF?)";
        EXPECT_NE(ask(json).outcome, "SOLVED") << json;
    }
    // a word of another form asks only where the sentence ends there
    const Reply tag = ask("UTM zone of lat 53.2, lon 9.1 " + words.name() + "?");
    EXPECT_EQ(tag.outcome, "SOLVED") << qv::json_write(tag.reply);
}

TEST(UnreadMarks, APluralNounAfterANumberOfNoKindSaysWhatItCounts) {
    MadeUpWords words(0x5eed03);
    // "counts" is a word the reader knows; made-up nouns are words it does not
    std::vector<std::string> nouns = {"counts"};
    for (int k = 0; k < 4; ++k) nouns.push_back(words.noun());
    for (const std::string& noun : nouns) {
        const std::string q = "Brightness temperature: radiance 9124 " + noun + ", K1 774.8853, K2 1321.0789";
        EXPECT_NE(ask(q).outcome, "SOLVED") << q;
        const std::string json = R"({"radiance [)" + noun + R"(]": 9124, "K1": 774.8853, "K2": 1321.0789} - brightness temperature?)";
        EXPECT_NE(ask(json).outcome, "SOLVED") << json;
        const std::string with = "Brightness temperature of 9124 " + noun + " with K1 774.8853 and K2 1321.0789";
        EXPECT_NE(ask(with).outcome, "SOLVED") << with;
    }
    expect_refused_naming("Brightness temperature: radiance 9124 counts, K1 774.8853, K2 1321.0789",
                          "'9124 counts' is a number of counts, not the spectral radiance");
    const Reply bare = ask("Brightness temperature: radiance 9.124, K1 774.8853, K2 1321.0789");
    EXPECT_EQ(bare.outcome, "SOLVED");
    EXPECT_EQ(input_of(bare, "radiance"), "9.124");
}

TEST(UnreadMarks, AnAskedSymbolNoResultHasIsNotAnsweredByAnother) {
    const std::string data = "Segregation evenness: minority 120, 80, 40, 10; totals 400, 300, 350, 500. ";
    for (const char* asked : {"What is K?", "Find K.", "What is Zb?", "What are the gini and K?"}) {
        EXPECT_NE(ask(data + asked).outcome, "SOLVED") << asked;
    }
    // the initial of a result named, and a result's own symbol, are asked
    EXPECT_EQ(ask("Index of dissimilarity of minority 120, 80, 40, 10 over totals 400, 300, 350, 500: what is D?").outcome,
              "SOLVED");
    EXPECT_EQ(ask(data + "What is the gini?").outcome, "SOLVED");
}

TEST(UnreadMarks, ProjectedCoordinatesAreReadOnlyInTheProjectionTheQuestionNames) {
    MadeUpWords words(0x5eed04);
    for (int round = 0; round < 4; ++round) {
        words.next_question();
        const std::string thing = words.word(), place = words.name();
        // the projection named, and a length said of another thing: no geocentric Z
        const std::string named = "Pseudo-Mercator x=1689200, y=6274861 back to lat and lon. The " + thing + " at " +
                                  place + " is 16849 m long.";
        const Reply r = ask(named);
        EXPECT_NE(r.outcome, "SOLVED") << named << "\n" << qv::json_write(r.reply);
        // no projection named: Web Mercator is one of several that give a latitude
        const std::string unnamed = "x = 1492381.7, y = 6894699.8 from the " + place + " " + thing +
                                    ". What is that in latitude and longitude?";
        expect_refused_naming(unnamed, "does not say which projection its coordinates are in");
    }
    expect_refused_naming("11 538210 E 4871660 N. Latitude and longitude?",
                          "does not say which projection its coordinates are in");
    for (const char* q : {"Pseudo-Mercator x=1689200, y=6274861 back to lat and lon.",
                          "x = 1689200, y = 6274861 in EPSG:3857: latitude and longitude?",
                          "Web Mercator x = 1689200, y = 6274861 to latitude and longitude"}) {
        const Reply r = ask(q);
        EXPECT_EQ(r.outcome, "SOLVED") << q << "\n" << r.message;
        EXPECT_EQ(qv::json_get_string(r.reply, "capability"), "geo_web_mercator_inverse") << q;
    }
}

TEST(UnreadMarks, ARankingWordPickingAnItemOfTheDataIsNotReadPast) {
    const std::string dem = " [[52,50,48,47],[51,49,45,44],[50,47,43,41],[49,46,42,38]], cell 10 m";
    for (const char* pick : {"minimum of the DEM", "maximum of the DEM", "lowest of the elevations"}) {
        expect_refused_naming(std::string("Watershed of the outlet at row 2 and column 1, the ") + pick + dem,
                              "which this capability does not mention");
    }
    const std::string question = "Watershed of the outlet at row 2 and column 1 of the DEM" + dem;
    const geo_test::ReadingCase plain = {question.c_str(),
                                         "geo_watershed_delineation",
                                         R"({"dem":[[52,50,48,47],[51,49,45,44],[50,47,43,41],[49,46,42,38]],)"
                                         R"("cell_size":"10 m","row":2,"col":1})"};
    geo_test::expect_read_and_solved(geo::domain_model(), plain);
}

TEST(UnreadMarks, AValueAskedInAnotherUnitNeedsAWordForItsSide) {
    MadeUpWords words(0x5eed05);
    for (int round = 0; round < 4; ++round) {
        words.next_question();
        const std::string sheet = words.name();
        // a map distance or a ground distance: nothing beside 2 km says which
        for (const std::string& q : {"On a 1:25000 " + sheet + " map, how many cm is 2 km?",
                                     "1:25000 " + sheet + " map: 2 km is how many cm?"}) {
            expect_refused_naming(q, "no word beside it says whether");
        }
        // said beside the value, or of the answer, it is read
        const std::string on_map = "How many km is 2 cm on a 1:25000 " + sheet + " map?";
        const Reply r = ask(on_map);
        EXPECT_EQ(r.outcome, "SOLVED") << on_map << "\n" << r.message;
        EXPECT_EQ(input_of(r, "map_distance"), "\"2 cm\"") << on_map;
    }
    const Reply ground = ask("15 mm on a 1:50,000 sheet is how many metres on the ground?");
    EXPECT_EQ(ground.outcome, "SOLVED") << ground.message;
}

TEST(UnreadMarks, TheSizeOfANamedThingIsNoInputOfNoKind) {
    MadeUpWords words(0x5eed06);
    const std::string samples = ": (5120,8340) 1.84, (5165,8352) 2.61, (5142,8391) 3.12, (5098,8377) 1.27. Ordinary "
                                "kriging, spherical, nugget 0.35, sill 1.9";
    for (int round = 0; round < 4; ++round) {
        words.next_question();
        const std::string noun = words.noun();
        for (const std::string& size : {" (2 m, g/t)", " of 2 m"}) {
            expect_refused_naming("Au " + noun + size + samples + ". Estimate at (5150, 8375)?", "is said of '");
        }
        expect_refused_naming("Au grades" + samples + " (" + noun + " 2 m apart at least). Estimate at (5150, 8375)?",
                              "is said of '");
        // the range said, in brackets after its own word or not, is read
        for (const std::string& range : {std::string(", range 60 m"), std::string(", range (60 m)")}) {
            const std::string q = "Au " + noun + " (2 m, g/t)" + samples + range + ". Estimate at (5150, 8375)?";
            const Reply r = ask(q);
            EXPECT_EQ(r.outcome, "SOLVED") << q << "\n" << r.message;
            EXPECT_EQ(input_of(r, "range"), "60.0") << q;
        }
    }
}

}  // namespace
