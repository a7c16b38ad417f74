// Numbers of the person's story beside two points ("report 2023/118",
// "our 40 flurbs", "worked him on 20 m"): they belong to their name or
// noun, are said in the reply's notes, and never stop the distance between
// the points. Their twins: the same shapes beside an open input that could
// take the number (a geohash's precision, a tile's zoom) are refused, never
// read with the name's number or a default. And the candidates: a
// capability whose inputs the question holds no values for (heights for
// east-north-up) does not make the plain distance ambiguous; two complete
// readings still do, and a made-up method still refuses. Words are made up.
#include <string>
#include <vector>

#include "geospatial-analytics/tests/judged_cases.hpp"
#include "geospatial-analytics/tests/made_up_words.hpp"

#include <gtest/gtest.h>

namespace {

using geo_test::Case;
using geo_test::f64;
using geo_test::judge;
using geo_test::MadeUpWords;
using geo_test::num;
using geo_test::reply_text;
using geo_test::text;

struct TwoPoints {
    double lat1, lon1, lat2, lon2;
    std::string first() const { return num(lat1, 4) + ", " + num(lon1, 4); }
    std::string second() const { return num(lat2, 4) + ", " + num(lon2, 4); }
};

TwoPoints two_points(MadeUpWords& words) {
    auto at = [](double x) { return std::stod(num(x, 4)); };
    const double lat = words.between(-60.0, 60.0), lon = words.between(-170.0, 170.0);
    return {at(lat), at(lon), at(lat + words.between(-3.0, 3.0)), at(lon + words.between(-3.0, 3.0))};
}

Case distance_case(const std::string& question, const TwoPoints& p) {
    return {question,
            "geo_geodesic_midpoint",
            {{"lat1", f64(p.lat1)}, {"lon1", f64(p.lon1)}, {"lat2", f64(p.lat2)}, {"lon2", f64(p.lon2)}, {"ellipsoid", text("WGS84")}}};
}

// The reply's notes, joined.
std::string notes_of(const qv::JsonValue& reply) {
    std::string out;
    if (const qv::JsonValue* notes = qv::json_get(reply, "notes")) {
        for (const qv::JsonValue& n : notes->items) out += n.text + "\n";
    }
    return out;
}

// A story number said with each shape: the question's words and what the
// notes must say of it.
struct StoryNumber {
    std::string words;
    std::string said;
};

std::vector<StoryNumber> story_numbers(MadeUpWords& words) {
    const std::string year = std::to_string(1990 + words.below(35));
    const std::string serial = std::to_string(1 + words.below(300));
    const std::string noun = words.word(), counted = words.noun();
    const std::string code = std::string(1, static_cast<char>('A' + words.below(26))) +
                             static_cast<char>('A' + words.below(26));
    const std::string sheet = std::to_string(1000 + words.below(9000)) + "/" + std::to_string(1 + words.below(9));
    const std::string count = std::to_string(12 + words.below(2000));
    static const char* const kBands[] = {"10", "15", "20", "40", "80", "160"};
    const std::string band = words.pick(kBands);
    return {
        {"for report " + year + "/" + serial, "report " + year + "/" + serial},
        {"for " + noun + " " + year + "/" + serial, noun + " " + year + "/" + serial},
        {"at trig point " + code + " " + sheet, code + " " + sheet},
        {"for our " + count + " " + counted, count + " (" + counted + ")"},
        {"after I worked " + words.name() + " on " + band + " m", band + " m (band)"},
        {"back in " + year, year},
        {"on " + year + "-0" + std::to_string(1 + words.below(9)) + "-1" + std::to_string(words.below(10)) + " 06:34 UTC",
         "06:34"},
        {"between " + std::to_string(5 + words.below(4)) + "-" + std::to_string(10 + words.below(2)) + "am", "am (time)"},
        {"for the Mw " + std::to_string(3 + words.below(5)) + ".4 " + noun, ".4 (magnitude)"},
        {"on the 3rd " + words.word(), "3 (ordinal)"},
    };
}

TEST(StoryNumbersAndCandidates, StoryNumbersBesideTwoPointsAreSaidAside) {
    MadeUpWords words(0x73746f72);
    for (int round = 0; round < 6; ++round) {
        words.next_question();
        const TwoPoints p = two_points(words);
        const std::string a = words.name(), b = words.name();
        for (const StoryNumber& story : story_numbers(words)) {
            const std::string shapes[] = {
                "How far is " + a + " (" + p.first() + ") from " + b + " (" + p.second() + ") " + story.words + "?",
                "What is the distance from " + p.first() + " to " + p.second() + " " + story.words + "?",
                std::string(1, static_cast<char>(story.words[0] - 'a' + 'A')) + story.words.substr(1) +
                    ": midpoint of " + p.first() + " and " + p.second() + "?",
            };
            for (const std::string& question : shapes) {
                const Case c = distance_case(question, p);
                EXPECT_EQ(judge(c), "");
                const qv::JsonValue reply = qv::answer_question(geo::domain_model(), question);
                EXPECT_NE(notes_of(reply).find(story.said), std::string::npos)
                    << question << "\n  notes: " << notes_of(reply);
            }
        }
    }
}

// The twin: the number said only beside a name where the capability has an
// open input of that kind. Said with the setting's own word, it is read.
TEST(StoryNumbersAndCandidates, ANamesNumberBesideAnOpenSettingRefusesOrTakesTheSaidValue) {
    MadeUpWords words(0x7477696e);
    std::vector<Case> cases;
    for (int round = 0; round < 6; ++round) {
        words.next_question();
        const TwoPoints p = two_points(words);
        const std::string noun = words.word();
        const int precision = 5 + static_cast<int>(words.below(5));
        const std::string sheet = std::to_string(3 + words.below(6)) + "/" + std::to_string(1 + words.below(9));
        const std::string count = std::to_string(3 + words.below(8));
        const std::string counted = words.noun();
        cases.push_back({"Geohash of " + noun + " " + sheet + " (" + p.first() + ")", ""});
        cases.push_back({"Geohash of our " + count + " " + counted + " at " + p.first(), ""});
        cases.push_back({"Tile zoom of " + noun + " " + sheet + " at " + p.first(), ""});
        cases.push_back({"Geohash of " + noun + " " + sheet + " (" + p.first() + ") at precision " +
                             std::to_string(precision),
                         "geo_geohash_encode",
                         {{"lat", f64(p.lat1)}, {"lon", f64(p.lon1)}, {"precision", f64(precision)}}});
    }
    for (const Case& c : cases) EXPECT_EQ(judge(c), "");
}

// A capability that needs values the question does not hold (the heights
// of east-north-up) is no rival of the distance between two points.
TEST(StoryNumbersAndCandidates, ACapabilityLackingHeldValuesIsNoCandidate) {
    MadeUpWords words(0x63616e64);
    for (int round = 0; round < 6; ++round) {
        words.next_question();
        const TwoPoints p = two_points(words);
        std::string station = words.name();
        for (char& ch : station) ch = static_cast<char>(ch >= 'a' && ch <= 'z' ? ch - 'a' + 'A' : ch);
        const std::string network = std::string(1, static_cast<char>('A' + words.below(26))) +
                                    static_cast<char>('A' + words.below(26));
        const std::string a = words.word(), b = words.word();
        EXPECT_EQ(judge(distance_case("Station " + network + "." + station + ": how far is it from " + p.first() +
                                          " to " + p.second() + "?",
                                      p)),
                  "");
        EXPECT_EQ(judge(distance_case("How far is it from the " + a + " (" + p.first() + ") to the " + b + " (" +
                                          p.second() + ")?",
                                      p)),
                  "");
    }
}

// What must still refuse: the asked result only a capability with heights
// gives, two complete readings (planar or geodesic), a made-up method.
TEST(StoryNumbersAndCandidates, RealRivalsAndUnknownMethodsStillRefuse) {
    MadeUpWords words(0x72697661);
    for (int round = 0; round < 4; ++round) {
        words.next_question();
        const TwoPoints p = two_points(words);
        const std::string noun = words.word();
        struct Refused {
            std::string question;
            std::string outcome;  // empty: any refusal
        };
        const Refused cases[] = {
            {"Slant range from station " + noun + " (" + p.first() + ") to " + p.second() + "?", ""},
            {"Look angles from the " + noun + " at " + p.first() + " to " + p.second(), ""},
            {"What is the area of the " + noun + " with vertices (" + p.first() + "), (" + p.second() + "), (" +
                 num(p.lat1 + 0.5, 4) + ", " + num(p.lon2 + 0.5, 4) + ")?",
             "AMBIGUOUS"},
            {"What is the " + words.word() + "ish distance from " + p.first() + " to " + p.second() + "?", ""},
        };
        for (const Refused& c : cases) {
            const qv::JsonValue reply = qv::answer_question(geo::domain_model(), c.question);
            const std::string outcome(qv::json_get_string(reply, "outcome"));
            if (c.outcome.empty()) {
                EXPECT_NE(outcome, "SOLVED") << c.question << "\n  " << reply_text(reply);
            } else {
                EXPECT_EQ(outcome, c.outcome) << c.question << "\n  " << reply_text(reply);
            }
        }
    }
}

}  // namespace
