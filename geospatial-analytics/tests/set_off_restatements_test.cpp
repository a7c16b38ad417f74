// A value said again right after it, set off by brackets, dashes, "i.e.",
// "that is" or a comma, must say what was read: a quantity in another unit,
// a heading's compass word, a coordinate's hemisphere, a weighting's choice,
// an exponent's word. One that agrees is read once and the question solves;
// one that disagrees, names the value by a system the reading cannot
// compare, or restates a count as a size, is refused. Each family runs over
// every set-off form, with made-up names for the person's things.
#include <cstdint>
#include <string>
#include <vector>

#include "geospatial-analytics/tests/made_up_words.hpp"
#include "geospatial-analytics/tests/question_replies.hpp"

namespace {

using geo_test::ask_briefly;
using geo_test::BriefReply;
using geo_test::input_of;

// The restatement `said` after a value in each form a person sets one off by.
std::vector<std::string> set_off(const std::string& said) {
    return {" (" + said + ")", " \u2014 " + said + " \u2014", ", i.e. " + said + ",", ", that is, " + said + ","};
}

// Every form, with the sentence going on after it: those above, a comma
// alone, and "i.e." or "that is" with no comma closing the restatement.
std::vector<std::string> every_form(const std::string& said) {
    std::vector<std::string> forms = set_off(said);
    forms.push_back(", " + said + ",");
    forms.push_back(" i.e. " + said);
    forms.push_back(", that is " + said);
    return forms;
}

// What the reply says it left unread beside the answer ("Not used: ...").
std::string notes_of(const BriefReply& r) {
    const qv::JsonValue* notes = qv::json_get(r.reply, "notes");
    return notes ? qv::json_write(*notes) : std::string();
}

double answer_value(const BriefReply& r, const std::string& name) {
    const qv::JsonValue* answer = qv::json_get(r.reply, "answer");
    const qv::JsonValue* values = answer ? qv::json_get(*answer, "values") : nullptr;
    if (!values || values->kind != qv::JsonKind::Array) return -1.0;
    for (const qv::JsonValue& row : values->items) {
        if (row.items.size() >= 2 && row.items[0].kind == qv::JsonKind::String && row.items[0].text == name &&
            row.items[1].kind == qv::JsonKind::Number) {
            return std::stod(row.items[1].text);
        }
    }
    return -1.0;
}

TEST(SetOffRestatements, AQuantitySaidAgainInAnotherUnitReadsOnceOrIsRefused) {
    struct Case {
        const char* again;
        bool agrees;
    };
    // 4 cm on a 1:25000 map is 1000 m on the ground
    const Case cases[] = {{"40 mm", true},  {"0.04 m", true}, {"about 4.0 cm", true},
                          {"4 mm", false},  {"40 cm", false}, {"0.4 m", false}};
    geo_test::MadeUpWords words(20261216);
    for (const Case& k : cases) {
        for (const std::string& form : set_off(k.again)) {
            words.next_question();
            const std::string q = "How far on the ground is 4 cm" + form + " on a 1:25000 map of the " + words.name() +
                                  " valley?";
            const BriefReply r = ask_briefly(q);
            if (k.agrees) {
                EXPECT_EQ(r.outcome, "SOLVED") << q << "\n" << r.message;
                EXPECT_EQ(input_of(r, "map_distance"), "\"4 cm\"") << q;
                EXPECT_NEAR(answer_value(r, "ground_distance"), 1000.0, 1e-6) << q;
            } else {
                EXPECT_NE(r.outcome, "SOLVED") << q;
                EXPECT_NE(r.message.find(k.again), std::string::npos) << q << "\n" << r.message;
            }
        }
    }
}

TEST(SetOffRestatements, AScaleSaidAgainAsAVerbalScaleReadsOnceOrIsRefused) {
    struct Case {
        const char* scale;
        const char* again;
        double ground;  // metres for 4 cm; 0 where only a refusal is right
    };
    const Case cases[] = {{"1:25000", "1 cm = 250 m", 1000.0},   {"1:25000", "4 cm to 1 km", 1000.0},
                          {"1:50 000", "2 cm to 1 km", 2000.0},  {"1:63360", "1 inch to 1 mile", 2534.4},
                          {"1:25000", "1 cm = 300 m", 0.0},      {"1:50 000", "3 cm to 1 km", 0.0},
                          {"1:25000", "1 cm on the map is 250 m", 1000.0},
                          {"1:25000", "1 cm represents 2.5 km", 0.0}};
    geo_test::MadeUpWords words(20261222);
    for (const Case& k : cases) {
        for (const std::string& form : set_off(k.again)) {
            words.next_question();
            const std::string q = "How far on the ground is 4 cm on the " + std::string(k.scale) + " map of the " +
                                  words.name() + " valley" + form + " please?";
            const BriefReply r = ask_briefly(q);
            if (k.ground > 0.0) {
                EXPECT_EQ(r.outcome, "SOLVED") << q << "\n" << r.message;
                EXPECT_NEAR(answer_value(r, "ground_distance"), k.ground, 1e-6) << q;
                EXPECT_EQ(notes_of(r).find("Not used"), std::string::npos) << q << "\n" << notes_of(r);
            } else {
                EXPECT_NE(r.outcome, "SOLVED") << q;
                EXPECT_NE(r.message.find(k.again), std::string::npos) << q << "\n" << r.message;
            }
        }
    }
}

TEST(SetOffRestatements, AHeadingSaidAgainByItsCompassWord) {
    struct Case {
        int heading;
        const char* word;
        bool agrees;
    };
    const Case cases[] = {{180, "south", true}, {90, "due east", true}, {315, "north-west", true},
                          {180, "north", false}, {90, "west", false},   {45, "south-east", false}};
    geo_test::MadeUpWords words(20261217);
    for (const Case& k : cases) {
        for (const std::string& form : set_off(k.word)) {
            words.next_question();
            const std::string q = "The " + words.name() + " leaves 10 N, 20 W on a heading of " +
                                  std::to_string(k.heading) + "\u00b0" + form +
                                  " for 100 km along a rhumb line. Where does it end?";
            const BriefReply r = ask_briefly(q);
            if (k.agrees) {
                EXPECT_EQ(r.outcome, "SOLVED") << q << "\n" << r.message;
                EXPECT_EQ(input_of(r, "bearing"), std::to_string(k.heading) + ".0") << q;
            } else {
                EXPECT_NE(r.outcome, "SOLVED") << q;
                EXPECT_NE(r.message.find(k.word), std::string::npos) << q << "\n" << r.message;
            }
        }
    }
}

TEST(SetOffRestatements, AHemisphereSaidAgainMustBeTheSignsSide) {
    struct Case {
        const char* point;
        const char* side;
    };
    // each says the side the other coordinate's sign, or the other axis, puts it
    const Case refused[] = {{"latitude -33.87{} longitude 151.21", "north of the equator"},
                            {"latitude 40.71 longitude -74.006{}", "east of Greenwich"},
                            {"latitude 48.85{} longitude 2.35", "in the southern hemisphere"},
                            {"latitude 48.85{} longitude 2.35", "west of Greenwich"}};
    geo_test::MadeUpWords words(20261218);
    for (const Case& k : refused) {
        for (const std::string& form : set_off(k.side)) {
            words.next_question();
            std::string point = k.point;
            point.replace(point.find("{}"), 2, form);
            const std::string q = "Geohash at 7 characters of the " + words.name() + " well, " + point;
            const BriefReply r = ask_briefly(q);
            EXPECT_NE(r.outcome, "SOLVED") << q;
        }
    }
    // the side that agrees is read with the value
    for (const std::string& form : set_off("west of Greenwich")) {
        const std::string q = "Geohash at 7 characters of latitude 40.7128, longitude -74.006" + form + " please";
        const BriefReply r = ask_briefly(q);
        EXPECT_EQ(r.message.find("disagree"), std::string::npos) << q << "\n" << r.message;
        if (r.outcome == "SOLVED") {
            EXPECT_EQ(input_of(r, "lon"), "-74.006") << q;
        }
    }
}

TEST(SetOffRestatements, AWeightingSaidAgainOtherwiseIsRefused) {
    const std::string data = " values 0.31, 0.42, 0.28, 0.55, 0.47, 0.22, neighbours 0-1, 0-2, 1-2, 2-3, 3-4, 4-5";
    for (const std::string& form : set_off("no standardisation")) {
        const std::string q = "Spatial lag with row-standardised weights" + form + data;
        EXPECT_NE(ask_briefly(q).outcome, "SOLVED") << q;
    }
    // said once, either way, it reads
    for (const char* weights : {"row-standardised weights", "binary weights (no standardisation)"}) {
        const BriefReply r = ask_briefly(std::string("Spatial lag with ") + weights + "," + data);
        EXPECT_EQ(r.outcome, "SOLVED") << weights << "\n" << r.message;
    }
}

TEST(SetOffRestatements, AnExponentSaidAgainByItsWordInEveryForm) {
    const std::string gauges = " at (4.0, 4.0) from (2.0,3.5) 612, (5.5,1.0) 540, (7.0,6.0) 701, (1.5,7.5) 655";
    // "linear" says an exponent of 1, by its name the exponent or the power
    for (const std::string& form : set_off("linear weighting")) {
        const std::string right = "IDW with exponent 1" + form + gauges;
        const BriefReply r = ask_briefly(right);
        EXPECT_EQ(r.outcome, "SOLVED") << right << "\n" << r.message;
        EXPECT_EQ(input_of(r, "power"), "1.0") << right;
        const std::string wrong = "IDW with exponent 2" + form + gauges;
        EXPECT_NE(ask_briefly(wrong).outcome, "SOLVED") << wrong;
    }
    for (const std::string& form : set_off("inverse-cube weighting")) {
        const std::string wrong = "IDW with power 2" + form + gauges;
        EXPECT_NE(ask_briefly(wrong).outcome, "SOLVED") << wrong;
        const std::string right = "IDW with power 3" + form + gauges;
        const BriefReply r = ask_briefly(right);
        EXPECT_EQ(r.outcome, "SOLVED") << right << "\n" << r.message;
        EXPECT_EQ(input_of(r, "power"), "3.0") << right;
    }
}

TEST(SetOffRestatements, AValueNamedBySystemOrACountSaidAsASizeIsRefused) {
    // the twin of a size set aside: here the size is the precision said again
    geo_test::MadeUpWords words(20261219);
    for (const std::string& form : set_off("cells about 5 km across")) {
        words.next_question();
        const std::string q = "Geohash of the " + words.name() + " trap at 48.8566, 2.3522, 7 characters" + form;
        const BriefReply r = ask_briefly(q);
        EXPECT_NE(r.outcome, "SOLVED") << q;
    }
    for (const std::string& form : set_off("the UTM scale factor")) {
        const std::string q = "Transverse Mercator of 52.5 N, 13.4 E, WGS84, with central meridian 15, latitude of "
                              "origin 0 and k0 0.9999" + form;
        EXPECT_NE(ask_briefly(q).outcome, "SOLVED") << q;
    }
}

TEST(SetOffRestatements, ASpanOrAnOrderSaidAgainIsCheckedAgainstTheValues) {
    geo_test::MadeUpWords words(20261220);
    // the span between the two latitudes: 10° agrees, 20° does not
    for (const char* span : {"a 10\u00b0 span", "a 20\u00b0 span"}) {
        const bool agrees = std::string(span).find("10") != std::string::npos;
        for (const std::string& form : set_off(span)) {
            words.next_question();
            const std::string q = "Meridian arc of the " + words.name() + " " + words.word() +
                                  " from latitude 45 to latitude 55" + form;
            const BriefReply r = ask_briefly(q);
            if (agrees) {
                EXPECT_EQ(r.outcome, "SOLVED") << q << "\n" << r.message;
                EXPECT_EQ(input_of(r, "lat2"), "55.0") << q;
                EXPECT_EQ(notes_of(r).find("Not used"), std::string::npos) << q << "\n" << notes_of(r);
            } else {
                EXPECT_NE(r.outcome, "SOLVED") << q;
                EXPECT_NE(r.message.find(span), std::string::npos) << q << "\n" << r.message;
            }
        }
    }
    // -5 lies east of -60: the first point is the eastern one
    for (const char* side : {"eastern", "western"}) {
        const bool agrees = std::string(side) == "eastern";
        const std::string other = agrees ? "western" : "eastern";
        for (const std::string& form : set_off(std::string("from the ") + side + " " + "{} to the " + other + " one")) {
            words.next_question();
            std::string said = form;
            said.replace(said.find("{}"), 2, words.word());
            const std::string q = "Rhumb bearing from 50, -5 to 40, -60" + said;
            const BriefReply r = ask_briefly(q);
            if (agrees) {
                EXPECT_EQ(r.outcome, "SOLVED") << q << "\n" << r.message;
                EXPECT_EQ(input_of(r, "lon1"), "-5.0") << q;
            } else {
                // after a comma alone a figure that disagrees is left to
                // compete: the value is then given twice
                EXPECT_NE(r.outcome, "SOLVED") << q;
                EXPECT_TRUE(r.message.find("disagree") != std::string::npos ||
                            r.message.find("given twice") != std::string::npos)
                    << q << "\n" << r.message;
            }
        }
    }
}

TEST(SetOffRestatements, ANumberOrAMeaningSaidAgainThatAgreesReadsOnce) {
    struct Case {
        std::string question;  // "{}" where the restatement goes
        std::string said;
        const char* input;
        std::string value;  // as read; empty where only a refusal is right
    };
    const std::string lag = "Spatial lag of y = [3, 5, 7, 9] with W = [[0,1,0,0],[1,0,1,0],[0,1,0,1],[0,0,1,0]], ";
    const Case cases[] = {
        {"Web map tile of the {name} at 48.8566, 2.3522 at zoom 12{}", "a level-12 tile", "zoom", "12"},
        {"Web map tile of the {name} at 48.8566, 2.3522 at zoom 12{}", "a level-14 tile", "zoom", ""},
        {"Geodesic destination of the {name} from 52.2, 0.12, azimuth 180{} 100 km", "due south", "azimuth", "180.0"},
        {"Geodesic destination of the {name} from 52.2, 0.12, azimuth 180{} 100 km", "due north", "azimuth", ""},
        {lag + "row-standardised{}", "each row divided by its sum", "transform", "\"row\""},
        {lag + "binary weights{}", "each row divided by its sum", "transform", ""},
        {"Geohash of the {name} at 48.8566, 2.3522 with 5 characters{}", "cells about 5 km across", "precision", "5"},
        {"Geohash of the {name} at 48.8566, 2.3522 with 5 characters{}", "cells about 150 m across", "precision", ""},
        {"Transverse Mercator of 52.1, 5.3 with lat0 = 0, lon0 = 9, k0 = 0.9996{} on WGS84", "the UTM scale factor", "k0",
         "0.9996"},
    };
    geo_test::MadeUpWords words(20261221);
    for (const Case& k : cases) {
        for (const std::string& form : set_off(k.said)) {
            words.next_question();
            std::string q = k.question;
            if (const std::size_t at = q.find("{name}"); at != std::string::npos) q.replace(at, 6, words.name());
            q.replace(q.find("{}"), 2, form);
            const BriefReply r = ask_briefly(q);
            if (k.value.empty()) {
                EXPECT_NE(r.outcome, "SOLVED") << q;
                continue;
            }
            EXPECT_EQ(r.outcome, "SOLVED") << q << "\n" << r.message;
            EXPECT_EQ(input_of(r, k.input), k.value) << q;
            EXPECT_EQ(notes_of(r).find("Not used"), std::string::npos) << q << "\n" << notes_of(r);
        }
    }
}

// Each restatement below in every form, agreeing or not: one that agrees
// is read once and the question solves with the value as written; one that
// disagrees is refused naming what it says.
struct Restated {
    std::string question;  // "{name}" a made-up name, "{}" where the restatement goes
    std::string said;
    bool agrees;
    const char* input;  // the input the value is read into, where it agrees
    std::string value;
};

void expect_read_once_or_refused(const std::vector<Restated>& cases, std::uint64_t seed) {
    geo_test::MadeUpWords words(seed);
    for (const Restated& k : cases) {
        for (const std::string& form : every_form(k.said)) {
            words.next_question();
            std::string q = k.question;
            if (const std::size_t at = q.find("{name}"); at != std::string::npos) q.replace(at, 6, words.name());
            q.replace(q.find("{}"), 2, form);
            const BriefReply r = ask_briefly(q);
            if (k.agrees) {
                EXPECT_EQ(r.outcome, "SOLVED") << q << "\n" << r.message;
                EXPECT_EQ(input_of(r, k.input), k.value) << q;
                EXPECT_EQ(notes_of(r).find("Not used"), std::string::npos) << q << "\n" << notes_of(r);
            } else {
                // after a comma alone a figure that disagrees is left to
                // compete: the value is then given twice
                EXPECT_NE(r.outcome, "SOLVED") << q;
                EXPECT_TRUE(r.message.find("disagree") != std::string::npos ||
                            r.message.find("given twice") != std::string::npos)
                    << q << "\n" << r.message;
            }
        }
    }
}

TEST(SetOffRestatements, ASideOrAHeadingSaidAgainInEveryForm) {
    const std::string to = " to latitude -37.81, longitude 144.96";
    const std::string dms_to = " 7\u00b0 15' 00\" E to 45\u00b0 N, 7\u00b0 E";
    const std::string ship = "The {name} leaves 10 N, 20 W on a heading of ";
    const std::string run = " for 100 km along a rhumb line. Where does it end?";
    expect_read_once_or_refused(
        {
            // a negative longitude is west, a positive one east
            {"Geodesic distance from the {name} at latitude -22.9068, longitude -43.1729{}" + to, "east of Greenwich",
             false, "", ""},
            {"Geodesic distance from the {name} at latitude -22.9068, longitude -43.1729{}" + to, "west of Greenwich",
             true, "lon1", "-43.1729"},
            {"Geodesic distance from the {name} at latitude 40.7128, longitude 74.006{}" + to,
             "which is west of Greenwich", false, "", ""},
            {"Geodesic distance from the {name} at latitude 40.7128, longitude 74.006{}" + to, "east of Greenwich", true,
             "lon1", "74.006"},
            {"Geodesic distance from the {name} at latitude -33.87{} longitude 151.21" + to, "north of the equator",
             false, "", ""},
            {"Geodesic distance from the {name} at latitude -33.87{} longitude 151.21" + to,
             "in the southern hemisphere", true, "lat1", "-33.87"},
            // a hemisphere written with the value, then said of its axis
            {"Geodesic distance from the {name} at 46\u00b0 30' 00\" S{}" + dms_to, "a northern latitude", false, "", ""},
            {"Geodesic distance from the {name} at 46\u00b0 30' 00\" S{}" + dms_to, "a southern longitude", false, "", ""},
            {"Geodesic distance from the {name} at 46\u00b0 30' 00\" S{}" + dms_to, "a southern latitude", true, "lat1",
             "-46.5"},
            // a point of eight winds names no hemisphere
            {"Geodesic distance from the {name} at latitude 40.7128, longitude 74.006{}" + to, "north-east", false, "", ""},
            {ship + "180\u00b0{}" + run, "north", false, "", ""},
            {ship + "270\u00b0{}" + run, "due west", true, "bearing", "270.0"},
            {ship + "45\u00b0{}" + run, "north-east", true, "bearing", "45.0"},
            {ship + "200\u00b0{}" + run, "northwest", false, "", ""},
        },
        20261223);
}

TEST(SetOffRestatements, ASideSaidAsAnAsideAfterTheValueReadsOnce) {
    // "which is" in brackets or between dashes opens an aside, no question
    geo_test::MadeUpWords words(20261227);
    for (const std::string& form : {std::string(" (which is east of Greenwich)"),
                                    std::string(" \u2014 which is east of Greenwich \u2014")}) {
        words.next_question();
        const std::string q = "Geodesic distance from the " + words.name() + " at latitude 40.7128, longitude 74.006" +
                              form + " to latitude -37.81, longitude 144.96";
        const BriefReply r = ask_briefly(q);
        EXPECT_EQ(r.outcome, "SOLVED") << q << "\n" << r.message;
        EXPECT_EQ(input_of(r, "lon1"), "74.006") << q;
    }
}

TEST(SetOffRestatements, AQuantityExponentOrCellSaidAgainInEveryForm) {
    const std::string gauges = " at (4.0, 4.0) from (2.0,3.5) 612, (5.5,1.0) 540, (7.0,6.0) 701, (1.5,7.5) 655";
    expect_read_once_or_refused(
        {
            // 2.559 in is 6.49986 cm; 1500 ft is 457.2 m
            {"How far on the ground is 6.5 cm{} on the 1:25000 map of the {name} valley?", "2.559 in", true,
             "map_distance", "\"6.5 cm\""},
            {"How far on the ground is 6.5 cm{} on the 1:25000 map of the {name} valley?", "3.559 in", false, "", ""},
            {"How far on the ground is 4 cm{} on the 1:25000 map of the {name} valley?", "40 mm", true, "map_distance",
             "\"4 cm\""},
            {"Geodesic destination of the {name} from 52.2, 0.12, azimuth 90, distance 1500 ft{} please", "457.2 m",
             true, "distance", "\"1500 ft\""},
            // power 2 is inverse-square; linear is power 1
            {"IDW for the {name} with power 2{}" + gauges, "weights falling linearly", false, "", ""},
            {"IDW for the {name} with power 1{}" + gauges, "weights falling linearly", true, "power", "1.0"},
            {"IDW for the {name} with power 2{}" + gauges, "weights falling quadratically", true, "power", "2.0"},
            // a 7-character geohash cell is about 153 m across, UTM's k0 is 0.9996
            {"Geohash of the {name} trap at 48.8566, 2.3522, 7 characters{} please", "cells about 150 m across", true,
             "precision", "7"},
            {"Geohash of the {name} trap at 48.8566, 2.3522, 7 characters{} please", "cells about 5 km across", false, "",
             ""},
            {"Transverse Mercator of the {name} at 52.5 N, 13.4 E, WGS84, with central meridian 15, latitude of origin 0 "
             "and k0 0.9999{} please",
             "the UTM scale factor", false, "", ""},
        },
        20261224);
    // a choice said otherwise after a comma alone is refused too
    const std::string data = " values 0.31, 0.42, 0.28, 0.55, 0.47, 0.22, neighbours 0-1, 0-2, 1-2, 2-3, 3-4, 4-5";
    for (const std::string& form : every_form("no standardisation")) {
        const std::string q = "Spatial lag with row-standardised weights" + form + data;
        EXPECT_NE(ask_briefly(q).outcome, "SOLVED") << q;
    }
}

TEST(SetOffRestatements, AVerbalScaleOfOneUnitSaidInWords) {
    struct Case {
        const char* scale;
        const char* said;
        double ground;  // metres for 5 cm; 0 where only a refusal is right
    };
    const Case cases[] = {{"1:25000", "4 cm to the km", 1250.0},
                          {"1:100000", "1 cm to the km", 5000.0},
                          {"1:63360", "one inch to the mile", 3168.0},
                          {"1:25000", "5 cm to the km", 0.0},
                          {"1:50000", "one inch to the mile", 0.0}};
    geo_test::MadeUpWords words(20261225);
    for (const Case& k : cases) {
        words.next_question();
        const std::string q = "Scale " + std::string(k.scale) + " (" + k.said + "). How far on the ground is 5 cm on the " +
                              words.name() + " sheet?";
        const BriefReply r = ask_briefly(q);
        if (k.ground > 0.0) {
            EXPECT_EQ(r.outcome, "SOLVED") << q << "\n" << r.message;
            EXPECT_NEAR(answer_value(r, "ground_distance"), k.ground, 1e-6) << q;
        } else {
            EXPECT_NE(r.outcome, "SOLVED") << q;
            EXPECT_NE(r.message.find(k.said), std::string::npos) << q << "\n" << r.message;
        }
    }
}

TEST(SetOffRestatements, ASideWordOfAnotherLanguageIsReadThroughItsTable) {
    const std::string to = " to latitude -37.81, longitude 144.96";
    geo_test::MadeUpWords words(20261226);
    // "Süd" is south in German alone, "Ost" east: read in an English question
    for (const char* said : {"S\u00fcd", "s\u00fcdlich"}) {
        words.next_question();
        const std::string right = "Geodesic distance from the " + words.name() + " at latitude -33.87 (" + said +
                                  "), longitude 151.21" + to;
        const BriefReply r = ask_briefly(right);
        EXPECT_EQ(r.outcome, "SOLVED") << right << "\n" << r.message;
        EXPECT_EQ(input_of(r, "lat1"), "-33.87") << right;
        const std::string wrong = "Geodesic distance from the " + words.name() + " at latitude 33.87 (" + said +
                                  "), longitude 151.21" + to;
        EXPECT_NE(ask_briefly(wrong).outcome, "SOLVED") << wrong;
    }
    // "O" is west in Spanish and east in German: an English question settles neither
    for (const char* lon : {"-3.7038", "3.7038"}) {
        const std::string q = "Geodesic distance from the " + words.name() + " at latitude 40.4168, longitude " +
                              std::string(lon) + " (O)" + to;
        const BriefReply r = ask_briefly(q);
        EXPECT_NE(r.outcome, "SOLVED") << q;
        EXPECT_NE(r.message.find("German"), std::string::npos) << q << "\n" << r.message;
    }
}

}  // namespace
