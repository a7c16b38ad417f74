// What the question asks heads the answer, and the capability answering is
// the one it names: "only the northing" heads with the northing, "the mean
// centre" with its x; "Mollweide projection of ..." is no Tissot indicatrix;
// a question the capability cannot answer ("is it significant?", ENU
// "between" two points with no origin) is refused. The made-up words around
// the asked result come from a seeded syllable generator, so no list of words
// can have taught the reader them.
//
// Reference values: GeoConvert -u (48.8566 N 2.3522 E: zone 31, 452 482.53 m
// E, 5 411 717.18 m N); CartConvert (45.5 N 7.25 E 408 m: Z 4 526 760.21 m);
// Horn's slope of the window 50 45 50 / 30 30 30 / 8 10 10 at 5 m: 380.03 %.
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "geospatial-analytics/src/lib.hpp"
#include "geospatial-analytics/tests/answer_values.hpp"
#include "qv-engine/src/ask/ask_entry.hpp"

#include <gtest/gtest.h>

namespace {

const qv::JsonValue& no_value() {
    static const qv::JsonValue none = qv::json_null();
    return none;
}

// The first of the answer's values: [symbol, value, unit].
const qv::JsonValue& headline(const qv::JsonValue& reply) {
    const qv::JsonValue* answer = qv::json_get(reply, "answer");
    const qv::JsonValue* values = answer ? qv::json_get(*answer, "values") : nullptr;
    if (!values || values->items.empty()) return no_value();
    return values->items[0];
}

// The reply heads with `symbol` everywhere the window reads it: the record's
// target, the answer's target and primary value, and its first value.
void expect_heads_with(const qv::JsonValue& reply, std::string_view symbol) {
    EXPECT_EQ(qv::json_get_string(reply, "target"), symbol) << qv::json_write(reply);
    const qv::JsonValue* answer = qv::json_get(reply, "answer");
    ASSERT_NE(answer, nullptr) << qv::json_write(reply);
    EXPECT_EQ(qv::json_get_string(*answer, "target"), symbol);
    const qv::JsonValue& first = headline(reply);
    ASSERT_EQ(first.items.size(), 3u) << qv::json_write(reply);
    EXPECT_EQ(first.items[0].text, symbol);
    const qv::JsonValue* value = qv::json_get(*answer, "value");
    if (value && value->kind == qv::JsonKind::Number) {
        // a whole number may be written "5" in one place and "5.0" in the other
        EXPECT_EQ(qv::json_number_f64(*value), qv::json_number_f64(first.items[1]));
    } else if (value && value->kind != qv::JsonKind::Null) {
        EXPECT_EQ(qv::json_write(*value), qv::json_write(first.items[1]));
    }
}

struct Headline {
    const char* question;
    const char* key;
    const char* target;
    double value;  // the target's value, or NaN for a text
};

TEST(AskedHeadline, TheAskedResultHeadsTheAnswer) {
    const Headline cases[] = {
        {"UTM of Paris (48.8566, 2.3522): only the northing, please", "geo_utm_forward", "northing", 5411717.1769},
        {"UTM of 48.8566, 2.3522, northing only", "geo_utm_forward", "northing", 5411717.1769},
        // the result named by its own name, small words and all
        {"Geodetic to ENU: lat0 = 51.5, lon0 = -0.13, h0 = 35 m, lat = 51.6, lon = -0.25, h = 100 m. I only need the up "
         "coordinate.",
         "geo_geodetic_to_enu", "u", 49.8703174626},
        // the result named through what it is of or from
        {"Which point does the geohash dr5ru stand for? Only the longitude of the cell centre, please.",
         "geo_geohash_decode", "lon_center", -73.98193359375},
        {"Meridian arc length between latitudes 36.5 and 44.25 on WGS84. I only need the meridian distance from the "
         "equator to lat2.",
         "geo_meridian_arc", "m2", 4901601.04044},
        {"UTM of 48.8566, 2.3522: the northing alone, please", "geo_utm_forward", "northing", 5411717.1769},
        {"What is the UTM northing of 48.8566 N, 2.3522 E?", "geo_utm_forward", "northing", 5411717.1769},
        {"Only the Z coordinate (ECEF) of 45.5 N 7.25 E, 408 m", "geo_geodetic_to_ecef", "Z", 4526760.2120},
        {"What is the geocentric Z of 45.5 N, 7.25 E, 408 m?", "geo_geodetic_to_ecef", "Z", 4526760.2120},
        {"ECEF of 45.5 N 7.25 E, 408 m, the Y coordinate only", "geo_geodetic_to_ecef", "Y", 565171.1237},
        {"Just the slope in percent of the window 50 45 50 / 30 30 30 / 8 10 10, cell size 5 m", "geo_slope_aspect_horn",
         "slope_percent", 380.0329},
        {"What is the slope in per cent of the window 50 45 50 / 30 30 30 / 8 10 10, cell size 5 m?",
         "geo_slope_aspect_horn", "slope_percent", 380.0329},
        {"Slope of the window 50 45 50 / 30 30 30 / 8 10 10, cell size 5 m, just the slope in %", "geo_slope_aspect_horn",
         "slope_percent", 380.0329},
        {"mean centre of points (1,1), (2,5), (4,3), (6,7)", "geo_mean_center_standard_distance", "mean_x", 3.25},
        {"Mean centre and standard distance of (1,1), (2,5), (4,3), (6,7): just the standard distance",
         "geo_mean_center_standard_distance", "std_distance", 2.9475},
        {"Standard distance of the points (1,1), (2,5), (4,3), (6,7)", "geo_mean_center_standard_distance",
         "std_distance", 2.9475},
        {"UTM 31N 452482 5411717 to lat/lon: just the longitude", "geo_utm_inverse", "lon", 2.3522},
        // a result named in full in a phrase of its own, after the capability's name
        {"Segregation: exposure index of minority 120, 80, 40, 10 of totals 400, 300, 350, 500",
         "geo_segregation_exposure", "exposure", 0.7516},
        {"UTM: northing of 48.8566 N, 2.3522 E", "geo_utm_forward", "northing", 5411717.1769},
    };
    for (const Headline& c : cases) {
        SCOPED_TRACE(c.question);
        const qv::JsonValue reply = qv::answer_question(geo::domain_model(), c.question);
        ASSERT_EQ(qv::json_get_string(reply, "outcome"), "SOLVED") << qv::json_write(reply);
        EXPECT_EQ(qv::json_get_string(reply, "capability"), c.key);
        expect_heads_with(reply, c.target);
        const qv::JsonValue* got = geo_test::output_value(reply, c.target);
        ASSERT_NE(got, nullptr);
        const std::optional<double> x = qv::json_number_f64(*got);
        ASSERT_TRUE(x.has_value());
        EXPECT_NEAR(*x, c.value, 1e-3 * std::max(1.0, std::fabs(c.value)));
    }
}

// A result the question restricts its answer to that this capability does
// not give is refused, not answered with another of its results.
TEST(AskedHeadline, ARestrictedResultNotGivenIsRefused) {
    const char* const questions[] = {
        "Slope and aspect of the window 50 45 50 / 30 30 30 / 8 10 10, cell size 5 m: only the hillshade",
        "Geocentric coordinates of 45.5 N 7.25 E, 408 m: just the northing, please",
        // a result no capability gives, or words no result here holds
        "Only the W coordinate (ECEF) of 45.5 N 7.25 E, 408 m",
        "ECEF of 45.5 N 7.25 E, 408 m: just the velocity in the Z axis",
        "UTM coordinates of 52.0907 N 5.1214 E - just the geoid undulation",
        "Mollweide of 45 N 90 E on a 6371 km sphere, central meridian 0 - just the grid scale factor k please",
        // one result given, one joined to it by 'and' not
        "Just the slope in percent and the topographic wetness index of 50 45 50 / 30 30 30 / 8 10 10, cell size 5 m",
    };
    for (const char* q : questions) {
        SCOPED_TRACE(q);
        const qv::JsonValue reply = qv::answer_question(geo::domain_model(), q);
        EXPECT_NE(qv::json_get_string(reply, "outcome"), "SOLVED") << qv::json_write(reply);
    }
}

// A question naming a projection is that projection's; Tissot's indicatrix,
// which reads the same point and the projection as its choice, answers only
// a question saying one of its own words.
TEST(NamedCapability, TheProjectionNamedIsNotPassedOverForTheIndicatrix) {
    const char* const named[] = {
        "Mollweide projection of 45, 90",
        "Sinusoidal projection of 45, 90",
        "x and y of 45, 90 on Mollweide",
        "Project 45 N 90 E with Mollweide",
        "Mollweide of 45 N, 90 E please",
        "Where does 45 N 90 E fall on a Mollweide map?",
        "Equirectangular projection of 45, 90",
    };
    for (const char* q : named) {
        SCOPED_TRACE(q);
        const qv::JsonValue reply = qv::answer_question(geo::domain_model(), q);
        EXPECT_NE(qv::json_get_string(reply, "capability"), "geo_tissot_indicatrix") << qv::json_write(reply);
        EXPECT_NE(qv::json_get_string(reply, "outcome"), "SOLVED") << qv::json_write(reply);
    }
    const qv::JsonValue solved = qv::answer_question(
        geo::domain_model(), "Mollweide projection of 45 N 90 E, R = 6371 km, central meridian 0");
    EXPECT_EQ(qv::json_get_string(solved, "capability"), "geo_mollweide_forward") << qv::json_write(solved);
    const qv::JsonValue* x = geo_test::output_value(solved, "x");
    ASSERT_NE(x, nullptr) << qv::json_write(solved);
    EXPECT_NEAR(qv::json_number_f64(*x).value_or(0.0), 7261188.1351, 1e-3);
    const char* const indicatrix[] = {
        "Tissot indicatrix of the Mollweide projection at 45, 90",
        "Angular distortion of the Mollweide projection at 45 N 90 E",
        "Scale factors of the sinusoidal projection at 40, 30",
    };
    for (const char* q : indicatrix) {
        SCOPED_TRACE(q);
        const qv::JsonValue reply = qv::answer_question(geo::domain_model(), q);
        EXPECT_EQ(qv::json_get_string(reply, "outcome"), "SOLVED") << qv::json_write(reply);
        EXPECT_EQ(qv::json_get_string(reply, "capability"), "geo_tissot_indicatrix");
    }
}

// A capability the question names stays the answer when its own reading is
// held back by a doubt (an unknown unit word, a bound): its refusal is the
// reply, never another capability's solution of the rest. A word of one of
// the chosen capability's inputs names no other ("latitude of true scale").
TEST(NamedCapability, ANamedCapabilityHeldBackByADoubtIsNotPassedOver) {
    const char* const doubted[] = {
        "Convert 47.61, -122.33, 56 gojouxes to geocentric coordinates on GRS80",
        "Convert 47.61, -122.33, 56 m or less to geocentric coordinates on GRS80",
    };
    for (const char* q : doubted) {
        SCOPED_TRACE(q);
        const qv::JsonValue reply = qv::answer_question(geo::domain_model(), q);
        EXPECT_EQ(qv::json_get_string(reply, "capability"), "geo_geodetic_to_ecef") << qv::json_write(reply);
        EXPECT_NE(qv::json_get_string(reply, "outcome"), "SOLVED") << qv::json_write(reply);
    }
    const qv::JsonValue inverse = qv::answer_question(
        geo::domain_model(), "Find latitude and longitude from Mercator easting 2500000 m and northing -3800000 m, "
                             "central meridian 20, latitude of true scale 0, WGS84.");
    EXPECT_EQ(qv::json_get_string(inverse, "capability"), "geo_mercator_inverse") << qv::json_write(inverse);
    EXPECT_EQ(qv::json_get_string(inverse, "outcome"), "SOLVED") << qv::json_write(inverse);
}

TEST(UnanswerableQuestions, AreRefused) {
    const char* const questions[] = {
        "Is the weighted mean centre of (1,1) w 2, (2,5) w 1, (4,3) w 3, (6,7) w 1 significant?",
        "Weighted mean centre of (1,1) w 2, (2,5) w 1, (4,3) w 3, (6,7) w 1. Is it significant?",
        "Mean centre of (1,1), (2,5), (4,3), (6,7), and test whether it is significant",
        "p-value for the weighted mean centre of A (2.0, 3.5) weight 48, B (4.0, 1.5) weight 12, C (3.0, 5.0) weight 30",
        "Weighted mean centre of (1,1) w 2, (2,5) w 1, (4,3) w 3, (6,7) w 1 and its p value",
        "ENU between the station (47.1 N 8.2 E, 500 m) and the epicentre (47.3 N 8.5 E, 12000 m)",
        "Look angles between the dish (47.1 N 8.2 E, 500 m) and the aircraft (47.3 N 8.5 E, 12000 m)",
    };
    for (const char* q : questions) {
        SCOPED_TRACE(q);
        const qv::JsonValue reply = qv::answer_question(geo::domain_model(), q);
        EXPECT_NE(qv::json_get_string(reply, "outcome"), "SOLVED") << qv::json_write(reply);
    }
    // a statistic that tests answers whether it is significant; an origin
    // named answers "between"
    const qv::JsonValue tested = qv::answer_question(
        geo::domain_model(), "Moran's I of y = [3, 5, 8, 2, 7], binary weights W rows 0 1 1 0 0 / 1 0 1 1 0 / "
                             "1 1 0 1 1 / 0 1 1 0 1 / 0 0 1 1 0. Is it significant?");
    EXPECT_EQ(qv::json_get_string(tested, "capability"), "geo_morans_i") << qv::json_write(tested);
    EXPECT_EQ(qv::json_get_string(tested, "outcome"), "SOLVED") << qv::json_write(tested);
    const qv::JsonValue origin = qv::answer_question(
        geo::domain_model(), "ENU of 47.3 N 8.5 E, 12000 m relative to 47.1 N 8.2 E, 500 m");
    EXPECT_EQ(qv::json_get_string(origin, "outcome"), "SOLVED") << qv::json_write(origin);
}

// Made-up words: syllables joined at random, never a word of any list.
class MadeUpWords {
public:
    explicit MadeUpWords(unsigned seed) : random_(seed) {}

    std::string word(int syllables) {
        static constexpr char kConsonants[] = "bdfgklmnprstvz";
        static constexpr char kVowels[] = "aeiou";
        std::string w;
        for (int i = 0; i < syllables; ++i) {
            w += kConsonants[pick(sizeof kConsonants - 1)];
            w += kVowels[pick(sizeof kVowels - 1)];
        }
        w += kConsonants[pick(sizeof kConsonants - 1)];
        return w;
    }
    std::string name() {
        std::string w = word(2 + static_cast<int>(pick(2)));
        w[0] = static_cast<char>(w[0] - 'a' + 'A');
        return w;
    }
    std::size_t pick(std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(random_); }

private:
    std::mt19937 random_;
};

struct AskedOutput {
    const char* phrase;  // how the result is named
    const char* symbol;
};

struct Base {
    const char* question;  // "{P}" for a made-up place, before the asked result
    const char* key;
    std::vector<AskedOutput> outputs;
};

std::string with_place(std::string text, const std::string& place) {
    const std::size_t at = text.find("{P}");
    if (at != std::string::npos) text.replace(at, 3, place);
    return text;
}

// The result asked in one of the forms people restrict an answer with.
std::string asked_in_form(const std::string& stem, const std::string& phrase, std::size_t form) {
    switch (form % 5) {
        case 0: return stem + ": only the " + phrase + ", please";
        case 1: return stem + ", just the " + phrase;
        case 2: return stem + ", " + phrase + " only";
        case 3: return stem + ": the " + phrase + " alone";
        default: return "Only the " + phrase + ": " + stem;
    }
}

// A variant named by a name no word of the program holds is one no
// capability computes.
TEST(UnanswerableQuestions, AVariantOfAnUnknownNameIsRefused) {
    MadeUpWords made_up(20261217);
    for (int i = 0; i < 20; ++i) {
        const std::string q = "Mollweide x, y of 45, 90, R = 6371 km, central meridian 0, on the " + made_up.name() +
                              (i % 2 ? " variant" : " version");
        SCOPED_TRACE(q);
        const qv::JsonValue reply = qv::answer_question(geo::domain_model(), q);
        EXPECT_NE(qv::json_get_string(reply, "outcome"), "SOLVED") << qv::json_write(reply);
        EXPECT_NE(std::string(qv::json_get_string(reply, "message")).find("which this program does not compute"),
                  std::string::npos);
    }
}

TEST(AskedHeadline, MadeUpWordsAroundTheAskedResultLeaveItTheHeadline) {
    const std::vector<Base> bases = {
        {"UTM coordinates of {P} (48.8566, 2.3522)", "geo_utm_forward", {{"northing", "northing"}, {"easting", "easting"}}},
        {"ECEF of {P}, 45.5 N 7.25 E, 408 m", "geo_geodetic_to_ecef", {{"Z coordinate", "Z"}, {"Y", "Y"}, {"X", "X"}}},
        {"Slope and aspect at {P}: window 50 45 50 / 30 30 30 / 8 10 10, cell size 5 m", "geo_slope_aspect_horn",
         {{"slope in percent", "slope_percent"}, {"aspect", "aspect_deg"}, {"slope in degrees", "slope_deg"}}},
        {"Mean centre and standard distance of the {P} points (1,1), (2,5), (4,3), (6,7)",
         "geo_mean_center_standard_distance", {{"standard distance", "std_distance"}, {"mean centre", "mean_x"}}},
        {"UTM 31N 452482 5411717 ({P}) to latitude and longitude", "geo_utm_inverse",
         {{"latitude", "lat"}, {"longitude", "lon"}}},
    };
    const char* const long_run = std::getenv("QV_FUZZ_LONG");
    const std::size_t rounds = long_run && std::string_view(long_run) == "1" ? 400 : 40;
    MadeUpWords made_up(20261216);
    std::size_t asked = 0, solved = 0;
    for (const Base& base : bases) {
        // the engine's own answer to the question as the words say it, with no result restricted
        const qv::JsonValue plain = qv::answer_question(geo::domain_model(), with_place(base.question, "Ardley"));
        ASSERT_EQ(qv::json_get_string(plain, "outcome"), "SOLVED") << qv::json_write(plain);
        for (std::size_t round = 0; round < rounds; ++round) {
            const AskedOutput& out = base.outputs[made_up.pick(base.outputs.size())];
            const std::string q = asked_in_form(with_place(base.question, made_up.name()), out.phrase, made_up.pick(5));
            SCOPED_TRACE(q);
            const qv::JsonValue reply = qv::answer_question(geo::domain_model(), q);
            ++asked;
            if (qv::json_get_string(reply, "outcome") != "SOLVED") continue;
            ++solved;
            EXPECT_EQ(qv::json_get_string(reply, "capability"), base.key) << qv::json_write(reply);
            expect_heads_with(reply, out.symbol);
            for (const AskedOutput& each : base.outputs) {
                const qv::JsonValue* got = geo_test::output_value(reply, each.symbol);
                const qv::JsonValue* want = geo_test::output_value(plain, each.symbol);
                ASSERT_TRUE(got && want) << each.symbol;
                EXPECT_EQ(qv::json_write(*got), qv::json_write(*want)) << each.symbol;
            }
        }
    }
    // made-up place names are context: nearly every question is answered
    EXPECT_GE(solved * 10, asked * 9) << solved << " of " << asked << " solved";
}

// "How many <things>" asks the number of them where a result counts that
// thing, though the capability's main result is the things themselves;
// "which <things>" keeps the things. A made-up facility around the question
// changes nothing; a made-up counted thing is no result's.
TEST(AskedHeadline, HowManyThingsHeadsWithTheirNumber) {
    const std::string network = "on the network [0-1 2; 1-2 3; 0-2 6; 2-3 1; 3-4 4] (edge times in minutes)";
    const std::string line = "x = [0, 2, 5, 7, 9], y = [1, 3, 0.5, 4, 2] with tolerance 0.75";
    struct Case {
        std::string question;
        const char* key;
        const char* target;
    };
    const Case cases[] = {
        {"How many nodes are within 7 minutes of the {P} depot at node 0 " + network + "?", "geo_service_area", "count"},
        {"how many nodes can the {P} station at node 0 reach within 7 minutes " + network + "?", "geo_service_area",
         "count"},
        {"Which nodes are within 7 minutes of the {P} depot at node 0 " + network + "?", "geo_service_area",
         "reachable"},
        {"Which nodes are within 7 minutes of the {P} depot at node 0 " + network + ", and how many nodes is that?",
         "geo_service_area", "reachable"},
        {"How many vertices does Douglas-Peucker keep of the {P} line " + line + "?",
         "geo_douglas_peucker_simplification", "n_kept"},
        {"Which vertices does Douglas-Peucker keep of the {P} line " + line + "?",
         "geo_douglas_peucker_simplification", "kept"},
    };
    MadeUpWords made_up(20261218);
    for (const Case& c : cases) {
        for (int round = 0; round < 3; ++round) {
            const std::string q = with_place(c.question, made_up.name());
            SCOPED_TRACE(q);
            const qv::JsonValue reply = qv::answer_question(geo::domain_model(), q);
            ASSERT_EQ(qv::json_get_string(reply, "outcome"), "SOLVED") << qv::json_write(reply);
            EXPECT_EQ(qv::json_get_string(reply, "capability"), c.key);
            expect_heads_with(reply, c.target);
        }
    }
    for (int round = 0; round < 6; ++round) {
        const std::string q = "How many " + made_up.word(2) + "s are within 7 minutes of node 0 " + network + "?";
        SCOPED_TRACE(q);
        const qv::JsonValue reply = qv::answer_question(geo::domain_model(), q);
        EXPECT_NE(qv::json_get_string(reply, "outcome"), "SOLVED") << qv::json_write(reply);
    }
}

}  // namespace

namespace {

// A direction the capability takes clockwise from north, stated from another
// base, is refused; one from north, or a point it is taken from, is read.
TEST(DirectionBase, ADirectionFromAnotherBaseIsRefused) {
    MadeUpWords made_up(7);
    const char* const refused[] = {
        "Geodesic destination from 45 N 7 E, azimuth 30 (astronomical, from south), distance 10 km, WGS84",
        "Geodesic destination from 45 N 7 E, azimuth 30 relative to the ship's heading, distance 10 km, WGS84",
        "Geodesic destination from 45 N 7 E, azimuth 30 from the y axis of the local grid, distance 10 km, WGS84",
        "Hillshade of the window 50 45 50 / 30 30 30 / 8 10 10, cell size 5 m, sun azimuth 135 (astronomical, from "
        "south), sun altitude 45",
    };
    for (const char* q : refused) {
        SCOPED_TRACE(q);
        const qv::JsonValue reply = qv::answer_question(geo::domain_model(), q);
        EXPECT_NE(qv::json_get_string(reply, "outcome"), "SOLVED") << qv::json_write(reply);
    }
    for (int i = 0; i < 12; ++i) {
        const std::string place = made_up.name();
        const std::string from_base = "Geodesic destination from " + place + " (45 N 7 E), azimuth 30 from " +
                                      (i % 2 ? "the east" : "the " + made_up.word(2) + " axis") +
                                      ", distance 10 km, WGS84";
        SCOPED_TRACE(from_base);
        EXPECT_NE(qv::json_get_string(qv::answer_question(geo::domain_model(), from_base), "outcome"), "SOLVED");
        const std::string from_north = "Geodesic destination from " + place +
                                       " (45 N 7 E), azimuth 30 clockwise from north, distance 10 km, WGS84";
        const qv::JsonValue reply = qv::answer_question(geo::domain_model(), from_north);
        EXPECT_EQ(qv::json_get_string(reply, "outcome"), "SOLVED") << from_north << "\n" << qv::json_write(reply);
    }
}

// A one-word aside names a variant of the method before it: the ellipsoidal
// orthographic projection is not the spherical one computed here.
TEST(NamedCapability, AVariantInBracketsIsRead) {
    const char* const questions[] = {
        "Project 48.85 N 2.35 E with the Orthographic (ellipsoidal) projection, centre 46 N 3 E, R = 6371 km",
        "Project 48.85 N 2.35 E with the Gnomonic (ellipsoidal) projection, centre 46 N 3 E, R = 6371 km",
    };
    for (const char* q : questions) {
        SCOPED_TRACE(q);
        EXPECT_NE(qv::json_get_string(qv::answer_question(geo::domain_model(), q), "outcome"), "SOLVED");
    }
    // a dotted tool name reads as its words: GRASS's r.watershed codes are another scheme
    const qv::JsonValue dotted = qv::answer_question(
        geo::domain_model(), "D8 flow direction of the DEM [[10.0,10.0,10.0],[10.0,9.0,8.6],[10.0,8.5,10.0]] "
                             "(cell 10 m), GRASS r.watershed codes");
    EXPECT_NE(qv::json_get_string(dotted, "outcome"), "SOLVED") << qv::json_write(dotted);
    const qv::JsonValue sphere = qv::answer_question(
        geo::domain_model(), "Project 48.85 N 2.35 E with the Orthographic (spherical) projection, centre 46 N 3 E, "
                             "R = 6371 km");
    EXPECT_EQ(qv::json_get_string(sphere, "capability"), "geo_orthographic_forward") << qv::json_write(sphere);
}

}  // namespace
