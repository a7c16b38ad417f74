// Numbers that number a name of the person's own ("Flurstück 112/4", "TP
// 3546/1", "Flur 4:", "LSD 04-12-071-06W6", "the 2D fallback"), and notations read as what they state: a verbal map
// scale, Indian digit groups, the zone words of other languages, the ends
// of a band after "the meridians". Each has its twin: where an input of the
// capability is open for the name's number, or a second notation disagrees,
// the question is refused. Names are made up by a seeded generator.
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "geospatial-analytics/src/lib.hpp"
#include "geospatial-analytics/tests/judged_cases.hpp"
#include "geospatial-analytics/tests/made_up_words.hpp"
#include "qv-engine/src/ask/ask_entry.hpp"
#include "qv-engine/src/engine/engine.hpp"
#include "qv-engine/src/text/json.hpp"

#include <gtest/gtest.h>

namespace {

using geo_test::MadeUpWords;
using geo_test::reply_text;

// Whether the reply solves `key` with the numeric values of `want`.
bool gives(const qv::JsonValue& reply, std::string_view key, const qv::EngineAnswer& want) {
    if (qv::json_get_string(reply, "outcome") != "SOLVED" || qv::json_get_string(reply, "capability") != key) return false;
    const qv::JsonValue* answer = qv::json_get(reply, "answer");
    const qv::JsonValue* values = answer ? qv::json_get(*answer, "values") : nullptr;
    if (!values || want.values.empty()) return false;
    for (const qv::AnswerValue& w : want.values) {
        const std::optional<double> x = qv::json_number_f64(w.value);
        if (!x) continue;
        bool found = false;
        for (const qv::JsonValue& v : values->items) {
            if (v.items.size() < 2 || v.items[0].text != w.name) continue;
            const std::optional<double> g = qv::json_number_f64(v.items[1]);
            found = g && std::fabs(*g - *x) <= 1e-9 * std::max(1.0, std::fabs(*x));
        }
        if (!found) return false;
    }
    return true;
}

struct Expected {
    std::string question;
    const char* key;
    std::vector<qv::NamedInput> inputs;
};

void expect_solved(const qv::DomainModel& model, const Expected& e) {
    const qv::EngineAnswer want = qv::solve_capability(model, e.key, e.inputs, std::nullopt);
    ASSERT_EQ(want.outcome, "SOLVED") << e.key;
    const qv::JsonValue reply = qv::answer_question(model, e.question);
    EXPECT_TRUE(gives(reply, e.key, want)) << e.question << "\n  " << reply_text(reply);
}

void expect_refused(const qv::DomainModel& model, const std::string& question) {
    const qv::JsonValue reply = qv::answer_question(model, question);
    EXPECT_NE(qv::json_get_string(reply, "outcome"), "SOLVED") << question << "\n  " << reply_text(reply);
}

std::string number(MadeUpWords& words, int low, int high) {
    return std::to_string(low + static_cast<int>(words.below(static_cast<std::uint64_t>(high - low + 1))));
}

std::string capitals(MadeUpWords& words) {
    std::string c = words.name().substr(0, 3);
    for (char& ch : c) ch = static_cast<char>(ch >= 'a' && ch <= 'z' ? ch - 'a' + 'A' : ch);
    return c;
}

qv::NamedInput real(const char* symbol, double v) { return {symbol, qv::InputValue::real(v)}; }
qv::NamedInput text(const char* symbol, const char* v) { return {symbol, qv::InputValue::text(v)}; }

TEST(NameNumbers, ANumberAfterANameOfThePersonsOwnIsSaidAsideWhenEveryInputIsStated) {
    const qv::DomainModel& model = geo::domain_model();
    const std::vector<qv::NamedInput> destination = {real("lat1", 47.3), real("lon1", 8.5), real("azimuth", 40.0),
                                                     text("distance", "12 km"), text("ellipsoid", "WGS84")};
    const std::string asked = " from 47.3 N, 8.5 E on azimuth 40\u00b0, where is the point 12 km out along the geodesic, WGS84?";
    MadeUpWords words(0x6e616d65);
    for (int round = 0; round < 6; ++round) {
        words.next_question();
        // "Flurstück 112/4, Gemarkung Golm.", "TP 3546/1:", "Gemarkung Dahlem, Flur 4:"
        const std::string slash = number(words, 2, 4000) + "/" + number(words, 1, 120);
        expect_solved(model, {words.name() + " " + slash + ", " + words.name() + " " + words.name() + "." + asked,
                              "geo_geodesic_destination", destination});
        expect_solved(model, {capitals(words) + " " + slash + ":" + asked, "geo_geodesic_destination", destination});
        expect_solved(model, {words.name() + " " + words.name() + ", " + words.name() + " " + number(words, 1, 99) + ":" + asked,
                              "geo_geodesic_destination", destination});
    }
}

// The twin: where the capability has an open input a number could fill (a
// geohash's length, a tile's zoom, a UTM zone), the name's number is never
// taken for it, nor set aside.
TEST(NameNumbers, ANumberAfterANameRefusesWhereAnOpenInputCouldTakeIt) {
    const qv::DomainModel& model = geo::domain_model();
    MadeUpWords words(0x74776e73);
    for (int round = 0; round < 6; ++round) {
        words.next_question();
        const std::string n = number(words, 2, 11);
        expect_refused(model, "Geohash of " + words.name() + " " + n + " (48.8566, 2.3522)?");
        expect_refused(model, "Geohash of " + words.name() + " " + n + "/" + number(words, 1, 9) + " (48.8566, 2.3522)?");
        expect_refused(model, "Which web map tile holds " + capitals(words) + " " + number(words, 3, 18) + " (48.8566, 2.3522)?");
        expect_refused(model, words.name() + " " + number(words, 1, 60) +
                                  ": easting 448000 m, northing 5411000 m, northern hemisphere, WGS84. Latitude and longitude?");
    }
    // a year after a name dates a datum, which is refused by its own rules
    expect_refused(model, "Geodesic destination from 45 N 7 E, azimuth 45, distance 10 km, " + words.name() + " 1968");
}

// A span of clock hours is a time of the story, said aside by the answer.
TEST(NameNumbers, ASpanOfClockHoursIsATimeOfTheStory) {
    const qv::DomainModel& model = geo::domain_model();
    for (const char* span : {"7-9am", "10\u2013" "11 pm"}) {
        const std::string q = std::string("Depot pickups ") + span +
                              ": geodesic distance on WGS84 from 53.4794, -2.2453 to 53.4084, -2.1497?";
        const qv::JsonValue reply = qv::answer_question(model, q);
        EXPECT_EQ(qv::json_get_string(reply, "outcome"), "SOLVED") << q << "\n  " << reply_text(reply);
        EXPECT_NE(qv::json_write(reply).find("(time)"), std::string::npos) << q << "\n  " << reply_text(reply);
    }
}

// A code of capitals written apart before three groups of digits or more
// ("LSD 04-12-071-06W6"), a number opening its sentence after an article
// before a noun of the story ("The 108 ambulance is at"), and a number with
// a capital written on before such a noun ("the 2D fallback") belong to the
// name: said aside where every input is stated.
TEST(NameNumbers, CodesAndNumberedKindsOfThingsAreSaidAsideWhereEveryInputIsStated) {
    const qv::DomainModel& model = geo::domain_model();
    const std::vector<qv::NamedInput> between = {real("lat1", 55.1707), real("lon1", -118.7884), real("lat2", 55.02),
                                                 real("lon2", -118.5), text("ellipsoid", "WGS84")};
    MadeUpWords words(0x636f6465);
    for (int round = 0; round < 6; ++round) {
        words.next_question();
        std::string code = number(words, 1, 16) + "-" + number(words, 1, 36) + "-0" + number(words, 10, 99) + "-" +
                           number(words, 10, 30);
        if (words.chance(0.5)) code += "W" + number(words, 4, 6);
        // a capital that is no hemisphere, axis, unit or multiplier
        const std::string letter(1, "DFHJLPQRUV"[words.below(10)]);
        const std::string noun = words.word();
        for (const std::string& q :
             {"Geodesic distance between " + capitals(words) + " " + code + " at 55.1707, -118.7884 and the " +
                  words.word() + " at 55.02, -118.5 on WGS84?",
              "The " + number(words, 2, 999) + " " + noun + " is at 55.1707, -118.7884. Geodesic distance on WGS84 to the " +
                  words.word() + " at 55.02, -118.5?",
              "Geodesic distance on WGS84 from 55.1707, -118.7884 to 55.02, -118.5 using the " + number(words, 2, 9) +
                  letter + " " + noun + "?",
              "From sheet " + number(words, 2, 400) + "/" + number(words, 1, 9) + ": geodesic distance on WGS84 from "
                  "55.1707, -118.7884 to 55.02, -118.5?"}) {
            expect_solved(model, {q, "geo_geodesic_midpoint", between});
        }
    }
}

// The twin: the same shapes where an open input of the capability takes a
// number (a geohash's length, a tile's zoom) are never taken for it, nor
// set aside; a word of the capability after the number says what is asked.
TEST(NameNumbers, NumberedKindsOfThingsRefuseWhereAnOpenInputCouldTakeTheNumber) {
    const qv::DomainModel& model = geo::domain_model();
    MadeUpWords words(0x6b696e64);
    for (int round = 0; round < 6; ++round) {
        words.next_question();
        const std::string letter(1, "DFHJLPQRUV"[words.below(10)]);
        expect_refused(model, "Geohash of the " + number(words, 3, 9) + letter + " " + words.word() + " at (48.8566, 2.3522)?");
        expect_refused(model, "The " + number(words, 3, 9) + " " + words.word() + " is at 48.8566, 2.3522. Geohash?");
        for (const char* place : {"sheet", "parcel"}) {
            expect_refused(model, std::string("Geohash of ") + place + " " + number(words, 3, 9) + "/" + number(words, 3, 9) +
                                      " at (48.8566, 2.3522)?");
            expect_refused(model, std::string("Geohash of ") + place + " " + number(words, 3, 9) + " at (48.8566, 2.3522)?");
        }
        expect_refused(model, "Which web map tile holds " + capitals(words) + " " + number(words, 2, 9) + "-" +
                                  number(words, 1, 18) + "-" + number(words, 1, 9) + " (48.8566, 2.3522)?");
    }
    expect_refused(model, "What is the 3D distance from 52.37, 4.89 to 48.86, 2.35?");
    // the number beside an open input is refused, not taken; a stated input beside it solves
    const qv::JsonValue stated = qv::answer_question(model, "Geohash of the 7Q flurb at (48.8566, 2.3522) with 6 characters?");
    EXPECT_EQ(qv::json_get_string(stated, "outcome"), "SOLVED") << reply_text(stated);
    const qv::JsonValue* inputs = qv::json_get(stated, "inputs");
    const qv::JsonValue* precision = inputs ? qv::json_get(*inputs, "precision") : nullptr;
    EXPECT_TRUE(precision && qv::json_number_f64(*precision) == 6.0) << reply_text(stated);
}

// Whether the reply says the text aside, as written, with what it is.
bool says_aside(const qv::JsonValue& reply, const std::string& said) {
    return qv::json_write(reply).find(said) != std::string::npos;
}

// A code word of capitals and its number ending before a function word of
// another language ("WEA 09 bei ...", "WEA 02 und ..."), or with a small
// letter written on ("WEA 01a"), a day and its month joined by a hyphen
// ("Storm of 14-Mar") and the key of a pasted row (`2291,"Hbf Süd",...`)
// belong to the name, date or row: said aside where every input is stated.
TEST(NameNumbers, CodesWithLettersOrForeignWordsDatesAndRowKeysAreSaidAsideWhereEveryInputIsStated) {
    const qv::DomainModel& model = geo::domain_model();
    const std::vector<qv::NamedInput> tile = {real("lat", 54.1876), real("lon", 8.8734), real("zoom", 13.0)};
    const std::vector<qv::NamedInput> between = {real("lat1", 55.1707), real("lon1", -118.7884), real("lat2", 55.02),
                                                 real("lon2", -118.5), text("ellipsoid", "WGS84")};
    const char* const months[] = {"Jan", "Mar", "Aug", "Oct", "June"};
    MadeUpWords words(0x77656130);
    for (int round = 0; round < 6; ++round) {
        words.next_question();
        const std::string code = capitals(words);
        const std::string n = "0" + number(words, 1, 9);
        const qv::JsonValue tiled = qv::answer_question(
            model, "Welche Slippy-Map-Kachel (XYZ) auf Zoom 13 enth\u00e4lt " + code + " " + n + " bei 54.1876\u00b0 N, 8.8734\u00b0 E?");
        EXPECT_TRUE(gives(tiled, "geo_web_map_tile", qv::solve_capability(model, "geo_web_map_tile", tile, std::nullopt)))
            << reply_text(tiled);
        EXPECT_TRUE(says_aside(tiled, code + " " + n)) << reply_text(tiled);
        const std::string lettered = code + " " + n + std::string(1, "abcd"[words.below(4)]);
        const qv::JsonValue apart = qv::answer_question(
            model, "Geodesic distance on WGS84 between " + lettered + " at 55.1707, -118.7884 and the " + words.word() +
                       " at 55.02, -118.5?");
        EXPECT_TRUE(gives(apart, "geo_geodesic_midpoint",
                          qv::solve_capability(model, "geo_geodesic_midpoint", between, std::nullopt)))
            << reply_text(apart);
        EXPECT_TRUE(says_aside(apart, lettered)) << reply_text(apart);
        const std::string date = number(words, 1, 28) + "-" + words.pick(months);
        const qv::JsonValue dated = qv::answer_question(
            model, words.name() + " of " + date + ": geodesic distance on WGS84 from 55.1707, -118.7884 to 55.02, -118.5?");
        EXPECT_TRUE(gives(dated, "geo_geodesic_midpoint",
                          qv::solve_capability(model, "geo_geodesic_midpoint", between, std::nullopt)))
            << reply_text(dated);
        EXPECT_TRUE(says_aside(dated, date + " (date)")) << reply_text(dated);
        const std::string key = number(words, 100, 9999);
        const qv::JsonValue row = qv::answer_question(
            model, "stops.txt row: `" + key + ",\"" + words.name() + " " + words.name() +
                       "\",48.140232,11.558335` \u2014 need Web Mercator (EPSG:3857) x/y for the map.");
        EXPECT_TRUE(gives(row, "geo_web_mercator_forward",
                          qv::solve_capability(model, "geo_web_mercator_forward",
                                               {real("lat", 48.140232), real("lon", 11.558335)}, std::nullopt)))
            << reply_text(row);
        EXPECT_TRUE(says_aside(row, key + " (id)")) << reply_text(row);
    }
}

// The twin: where an open input takes a number (a tile's zoom, a geohash's
// length), the same names, dates and keys are never taken for it, nor said
// aside; the input's own number after its word is read as ever.
TEST(NameNumbers, CodesWithLettersOrForeignWordsDatesAndRowKeysRefuseWhereAnOpenInputCouldTakeTheNumber) {
    const qv::DomainModel& model = geo::domain_model();
    MadeUpWords words(0x74776e32);
    for (int round = 0; round < 6; ++round) {
        words.next_question();
        const std::string code = capitals(words);
        const std::string n = number(words, 3, 9);
        expect_refused(model, "Welche Slippy-Map-Kachel (XYZ) enth\u00e4lt " + code + " 0" + n +
                                  " bei 54.1876\u00b0 N, 8.8734\u00b0 E?");
        expect_refused(model, "Geohash of " + code + " " + n + "a at (48.8566, 2.3522)?");
        expect_refused(model, "Geohash of the " + words.word() + " of " + n + "-Mar at (48.8566, 2.3522)?");
        expect_refused(model, "Geohash of row `" + n + ",\"" + words.name() + "\",48.8566,2.3522`?");
        // the precision written after its word is read, the name's number set aside
        const std::string length = number(words, 4, 8);
        const qv::JsonValue stated =
            qv::answer_question(model, "Geohash of " + code + " " + n + "a at (48.8566, 2.3522), precision " + length + "?");
        const qv::JsonValue* inputs = qv::json_get(stated, "inputs");
        const qv::JsonValue* precision = inputs ? qv::json_get(*inputs, "precision") : nullptr;
        EXPECT_EQ(qv::json_get_string(stated, "outcome"), "SOLVED") << reply_text(stated);
        EXPECT_TRUE(precision && qv::json_number_f64(*precision) == std::stod(length)) << reply_text(stated);
    }
}

// A time of the clock after its word ("at 1600 (sun azimuth 245°)") is never
// placed: the sun's altitude is the one stated, the time said aside. Where an
// open input could take a number, the time refuses. A noun and its quantity
// said as a clause of their own ("Outbound job, draught 11.8 m.") is a size
// of that thing beside a distance the trip states; the distance written so
// ("distance 11.8 km.") is the trip's.
TEST(NameNumbers, ClockTimesAndSizesSaidOfAThingStayApartFromTheInputs) {
    const qv::DomainModel& model = geo::domain_model();
    const std::string window = " for this 30 m window: 1542 1561 1583 / 1528 1549 1570 / 1515 1533 1556";
    MadeUpWords words(0x636c6f63);
    for (int round = 0; round < 4; ++round) {
        words.next_question();
        const std::string time = "1" + number(words, 0, 9) + number(words, 0, 5) + "0";
        const double altitude = 20.0 + static_cast<double>(words.below(40));
        const std::string q = "Which " + words.noun() + " will be sun-lit at " + time + " (sun azimuth 245\u00b0, elevation " +
                              std::to_string(static_cast<int>(altitude)) + "\u00b0)? Hillshade" + window;
        const qv::JsonValue lit = qv::answer_question(model, q);
        const qv::JsonValue* inputs = qv::json_get(lit, "inputs");
        const qv::JsonValue* sun = inputs ? qv::json_get(*inputs, "sun_altitude") : nullptr;
        EXPECT_EQ(qv::json_get_string(lit, "outcome"), "SOLVED") << q << "\n  " << reply_text(lit);
        EXPECT_TRUE(sun && qv::json_number_f64(*sun) == altitude) << q << "\n  " << reply_text(lit);
        EXPECT_TRUE(says_aside(lit, time + " (time)")) << reply_text(lit);
        expect_refused(model, "At " + time + " (" + words.word() + " " + words.word() + ") the crew asks: geohash of 48.8566, 2.3522?");

        const std::string noun = words.word();
        const std::string trip = " From 53\u00b032.60'N 000\u00b018.45'E hold 058\u00b0 T along the geodesic";
        expect_solved(model, {"Outbound job, " + noun + " 11.8 m." + trip + " for 22 nm on WGS84. Where do I end up?",
                              "geo_geodesic_destination",
                              {real("lat1", 53.0 + 32.60 / 60.0), real("lon1", 18.45 / 60.0), real("azimuth", 58.0),
                               text("distance", "22 nmi"), text("ellipsoid", "WGS84")}});
    }
    expect_solved(model, {"Outbound job, distance 11.8 km. From 53\u00b032.60'N 000\u00b018.45'E hold 058\u00b0 T along the "
                          "geodesic on WGS84. Where do I end up?",
                          "geo_geodesic_destination",
                          {real("lat1", 53.0 + 32.60 / 60.0), real("lon1", 18.45 / 60.0), real("azimuth", 58.0),
                           text("distance", "11.8 km"), text("ellipsoid", "WGS84")}});
}

TEST(Notations, AVerbalScaleIsTheMapsScaleWhereItIsTheOneScaleAndAMapLengthIsGiven) {
    const qv::DomainModel& model = geo::domain_model();
    MadeUpWords words(0x7363616c);
    int round = 0;
    for (round = 0; round < 4; ++round) {
        words.next_question();
        const int metres = 50 * (1 + static_cast<int>(words.below(20)));
        const std::string map = std::to_string(2 + static_cast<int>(words.below(8))) + ".5 cm";
        expect_solved(model, {"The " + words.word() + " plan is drawn at 1 cm = " + std::to_string(metres) + " m. The " +
                                  words.word() + " measures " + map + " on the plan. How long is it on the ground?",
                              "geo_map_scale_ground_distance",
                              {{"map_distance", qv::InputValue::text(map)}, real("scale", metres * 100.0)}});
    }
    expect_solved(model, {"A plan has 1 inch = 40 feet. How long on the ground is 3.5 inches on the plan?",
                          "geo_map_scale_ground_distance", {text("map_distance", "3.5 inch"), real("scale", 480.0)}});
    // joined by a word of the tables in the place of "="
    for (const char* join : {"to", "represents", "equals"}) {
        expect_solved(model, {std::string("Map scale 1 cm ") + join + " 250 m; a trail measures 4.2 cm on the map. "
                                                                   "How long is the trail on the ground?",
                              "geo_map_scale_ground_distance", {text("map_distance", "4.2 cm"), real("scale", 25000.0)}});
    }
    // an article of the tables stands for one of the unit after it, alone or restating a fraction
    expect_solved(model, {"Map scale 4 cm to the km; a trail measures 6 cm on the map. How long is the trail on the ground?",
                          "geo_map_scale_ground_distance", {text("map_distance", "6 cm"), real("scale", 25000.0)}});
    expect_solved(model, {"Scale 1:25000 (4 cm to the km). How far on the ground is 3.4 cm on the map?",
                          "geo_map_scale_ground_distance", {text("map_distance", "3.4 cm"), real("scale", 25000.0)}});
    expect_refused(model, "Scale 1:50000 (1 cm to the km). How far on the ground is 5 cm on the map?");
    // "from 1 cm to 250 m" is a span, no scale
    expect_refused(model, "How long on the ground is 4.2 cm on a map whose scale runs from 1 cm to 250 m?");
    // alone, its two lengths are what a scale is computed from
    expect_solved(model, {"On a map 1 cm = 250 m. What is the scale?", "geo_map_scale_from_distances",
                          {text("map_distance", "1 cm"), text("ground_distance", "250 m")}});
    // and so is a verbal scale to one of a unit: "the mile" is one mile
    for (round = 0; round < 3; ++round) {
        words.next_question();
        const std::string inches = std::to_string(2 + static_cast<int>(words.below(4)));
        expect_solved(model, {"What is the representative fraction of the " + words.word() + " map at " + inches +
                                  " inches to the mile?",
                              "geo_map_scale_from_distances",
                              {{"map_distance", qv::InputValue::text(inches + " inch")}, text("ground_distance", "1 mi")}});
    }
    expect_solved(model, {"Representative fraction of a map where 4 cm represent a kilometre?", "geo_map_scale_from_distances",
                          {text("map_distance", "4 cm"), text("ground_distance", "1 km")}});
    // a span's end is no scale's ground, and a ground of one unit that is no map's
    expect_refused(model, "What is the scale of a map whose scale runs from 1 cm to the km?");
    expect_refused(model, "What is the scale of a map at 1 m to the foot?");
    // beside a fraction that disagrees, and an equality of units, which states no map
    expect_refused(model, "How far on the ground is 4 cm on a map at 1:25000 (1 cm = 500 m)?");
    expect_refused(model, "Given 1 m = 3.28084 ft, how far on the ground is 4 cm on the map?");
}

TEST(Notations, IndianDigitGroupsReadAsOneNumberAndNeverBesideGroupsOfThree) {
    const qv::DomainModel& model = geo::domain_model();
    const std::vector<qv::NamedInput> populations = {
        {"populations", qv::InputValue::text("[8900000, 2100000, 1500000, 900000, 650000]")}};
    expect_solved(model, {"Rank-size rule for city populations 89,00,000, 21,00,000, 15,00,000, 9,00,000, 6,50,000",
                          "geo_rank_size_rule", populations});
    // the two groupings disagree: neither is read
    expect_refused(model, "Rank-size rule for city populations 8,900,000, 21,00,000, 1,500,000, 900,000, 650,000");
    // a list with decimal commas breaks the grouping
    expect_refused(model, "Mean centre of x = 1,24,5,00 and y = 2,50,3,00?");
}

TEST(Notations, ZoneWordsOfOtherLanguagesAndBandsAfterTheMeridiansRead) {
    const qv::DomainModel& model = geo::domain_model();
    auto utm = [](int zone, const char* hemisphere, double e, double n, const char* ellipsoid) {
        return std::vector<qv::NamedInput>{text("easting", (std::to_string(static_cast<int>(e)) + " m").c_str()),
                                           text("northing", (std::to_string(static_cast<int>(n)) + " m").c_str()),
                                           {"zone", qv::InputValue::integer(zone)}, text("hemisphere", hemisphere),
                                           text("ellipsoid", ellipsoid)};
    };
    expect_solved(model, {"UTM fuso 23 Sul, E = 333000 m, N = 7395000 m, GRS80. Latitude and longitude?", "geo_utm_inverse",
                          utm(23, "S", 333000, 7395000, "GRS80")});
    expect_solved(model, {"UTM huso 30 norte: easting 440000 m, northing 4474000 m, WGS84. Latitude and longitude?",
                          "geo_utm_inverse", utm(30, "N", 440000, 4474000, "WGS84")});
    expect_solved(model, {"UTM fuseau 31 nord: easting 448000 m, northing 5411000 m, WGS84. Latitude and longitude?",
                          "geo_utm_inverse", utm(31, "N", 448000, 5411000, "WGS84")});
    // a zone word with no hemisphere, or a name in the zone's place, reads no zone
    expect_refused(model, "Fuso 23: easting 448000 m, northing 5411000 m, WGS84. Latitude and longitude?");
    expect_solved(model, {"How long is the arc of the parallel 52\u00b030' N between the meridians 13\u00b005' E and "
                          "13\u00b045' E on GRS80?",
                          "geo_parallel_arc",
                          {real("lat", 52.5), real("lon1", 13.0 + 5.0 / 60.0), real("lon2", 13.75), text("ellipsoid", "GRS80")}});
    expect_solved(model, {"Area on GRS80 of the cell bounded by the parallels 52\u00b030' N and 52\u00b036' N and the "
                          "meridians 13\u00b020' E and 13\u00b030' E?",
                          "geo_graticule_cell_area",
                          {real("lat1", 52.5), real("lat2", 52.6), real("lon1", 13.0 + 20.0 / 60.0), real("lon2", 13.5),
                           text("ellipsoid", "GRS80")}});
}

}  // namespace
