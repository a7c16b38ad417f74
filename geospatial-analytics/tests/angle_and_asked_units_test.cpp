// Units are never dropped or assumed: an angle stated in another unit than
// degrees is converted or refused by name, a result asked in a unit is given
// in it or refused by name, and a unit no table knows is refused by name.
#include <cmath>
#include <string>

#include "geospatial-analytics/src/lib.hpp"
#include "geospatial-analytics/tests/answer_values.hpp"
#include "geospatial-analytics/tests/made_up_words.hpp"
#include "qv-engine/src/ask/ask_entry.hpp"

#include <gtest/gtest.h>

namespace {

using geo_test::input_value;
using geo_test::output_value;

qv::JsonValue ask(const std::string& question) { return qv::answer_question(geo::domain_model(), question); }

double number(const qv::JsonValue* v) { return v ? qv::json_number_f64(*v).value_or(NAN) : NAN; }

// The unit an output of the answer is given in.
std::string output_unit(const qv::JsonValue& reply, std::string_view symbol) {
    const qv::JsonValue* answer = qv::json_get(reply, "answer");
    const qv::JsonValue* values = answer ? qv::json_get(*answer, "values") : nullptr;
    if (!values) return "?";
    for (const qv::JsonValue& v : values->items) {
        if (v.items.size() >= 3 && v.items[0].text == symbol) return v.items[2].text;
    }
    return "?";
}

void expect_refused_naming(const std::string& question, const std::string& named) {
    SCOPED_TRACE(question);
    const qv::JsonValue reply = ask(question);
    EXPECT_NE(qv::json_get_string(reply, "outcome"), "SOLVED") << qv::json_write(reply);
    EXPECT_NE(qv::json_get_string(reply, "message").find(named), std::string::npos) << qv::json_write(reply);
}

TEST(AngleUnits, AnglesInOtherUnitsAreConvertedToDegrees) {
    const struct {
        const char* question;
        const char* symbol;
        double degrees;
    } cases[] = {
        {"Direct geodesic: from 52.37, 4.89 with azimuth 50 gons go 100 km", "azimuth", 45.0},
        {"Direct geodesic: from 52.37, 4.89 with azimuth 800 mils go 100 km", "azimuth", 45.0},
        {"Direct geodesic: from 52.37, 4.89 with azimuth 0.125 turns go 100 km", "azimuth", 45.0},
        {"Direct geodesic: from 52.37, 4.89 with azimuth 2700 arc-minutes go 100 km", "azimuth", 45.0},
        {"Direct geodesic: from 52.37, 4.89 with azimuth 162000 arcseconds go 100 km", "azimuth", 45.0},
        {"Convert longitude -450 arc-minutes to DMS", "decimal", -7.5},
    };
    for (const auto& [question, symbol, degrees] : cases) {
        SCOPED_TRACE(question);
        const qv::JsonValue reply = ask(question);
        ASSERT_EQ(qv::json_get_string(reply, "outcome"), "SOLVED") << qv::json_write(reply);
        EXPECT_NEAR(number(input_value(reply, symbol)), degrees, 1e-9);
    }
}

TEST(AngleUnits, AnglesThatCannotBeConvertedAreRefusedByName) {
    // radians are refused, never read as degrees
    expect_refused_naming("Direct geodesic problem: start at 52.37, 4.89 with an initial azimuth of 0.785398 radians, "
                          "travel 100 km. Where do I end up?",
                          "0.785398 radians");
    expect_refused_naming("Direct geodesic: from 52.37, 4.89 with azimuth 0.7 rad go 100 km", "0.7 rad");
    expect_refused_naming("Convert longitude -0.1275 radians in DMS", "-0.1275 radians");
    expect_refused_naming("Direct geodesic: from 52.37, 4.89 with azimuth 500 gons go 100 km", "500 gons");
    expect_refused_naming("Direct geodesic: from 52.37, 4.89 with azimuth 53 grad go 100 km", "53 grad");
    geo_test::MadeUpWords words(20261218);
    for (int i = 0; i < 8; ++i) {
        words.next_question();
        const std::string unit = words.unit();
        expect_refused_naming("Direct geodesic: from 52.37, 4.89 with an initial azimuth of 45 " + unit +
                                  ", travel 100 km",
                              unit);
    }
}

// A word no table knows after an angle's number stands in its unit's
// place whatever follows it and however many digits the number has (a
// navigator's three-digit bearing too): it is never read as degrees.
TEST(AngleUnits, UnknownWordsAfterAnAngleAreNoDegrees) {
    geo_test::MadeUpWords words(20261217);
    for (int i = 0; i < 6; ++i) {
        words.next_question();
        const std::string unit = words.unit();
        for (const std::string number : {"251", "51", "045"}) {
            expect_refused_naming("Direct geodesic: from 52.37, 4.89 on azimuth " + number + " " + unit + ", go 100 km",
                                  unit);
            expect_refused_naming("Direct geodesic: from 52.37, 4.89 on azimuth " + number + " " + unit + " go 100 km",
                                  unit);
        }
    }
}

// The twins: a name, a word that goes on, degrees or "true" after the
// number leave it a bearing in degrees; a unit of angle is converted.
TEST(AngleUnits, BearingsFollowedByNamesOrDegreesAreRead) {
    geo_test::MadeUpWords words(20261216);
    for (int i = 0; i < 4; ++i) {
        words.next_question();
        const std::string place = words.name();
        const struct {
            std::string question;
            double degrees;
        } cases[] = {
            {"Direct geodesic: from 52.37, 4.89 steer bearing 100 towards the " + place + " for 100 km", 100.0},
            {"Direct geodesic: from 52.37, 4.89 on azimuth 251 to " + place + ", go 100 km", 251.0},
            {"Direct geodesic: from 52.37, 4.89 on bearing 251 degrees, go 100 km", 251.0},
            {"Direct geodesic: from 52.37, 4.89 on course 251 true, go 100 km", 251.0},
            {"Direct geodesic: from 52.37, 4.89 on bearing 050 gons, go 100 km", 45.0},
        };
        for (const auto& [question, degrees] : cases) {
            SCOPED_TRACE(question);
            const qv::JsonValue reply = ask(question);
            ASSERT_EQ(qv::json_get_string(reply, "outcome"), "SOLVED") << qv::json_write(reply);
            EXPECT_NEAR(number(input_value(reply, "azimuth")), degrees, 1e-9);
        }
    }
}

// A length or an area asked in a unit is given in it, labelled with it;
// the results of another quantity stay as solved.
TEST(AskedUnits, LengthsAndAreasAreGivenInTheAskedUnit) {
    const std::string base = "Geodesic distance from 52.37, 4.89 to 48.86, 2.35";
    const double metres = number(output_value(ask(base), "distance"));
    ASSERT_TRUE(std::isfinite(metres));
    const struct {
        const char* words;
        const char* unit;
        double factor;
    } lengths[] = {
        {" in nautical miles", "nmi", 1852.0},  {" in feet", "ft", 0.3048},       {" in km", "km", 1000.0},
        {" in miles", "mi", 1609.344},          {" in statute miles", "mi", 1609.344},
        {" in metres", "m", 1.0},
    };
    for (const auto& [words, unit, factor] : lengths) {
        const qv::JsonValue reply = ask(base + words);
        SCOPED_TRACE(words);
        ASSERT_EQ(qv::json_get_string(reply, "outcome"), "SOLVED") << qv::json_write(reply);
        EXPECT_EQ(output_unit(reply, "distance"), unit);
        EXPECT_NEAR(number(output_value(reply, "distance")), metres / factor, 1e-9 * metres / factor);
        const qv::JsonValue* answer = qv::json_get(reply, "answer");
        ASSERT_NE(answer, nullptr);
        EXPECT_EQ(qv::json_get_string(*answer, "unit"), unit);
    }
    const std::string ring = "Area of the geodesic polygon lats = [40, 40, 41, 41], lons = [-105, -104, -104, -105]";
    const qv::JsonValue plain = ask(ring);
    const double square_metres = number(output_value(plain, "area"));
    const double perimeter = number(output_value(plain, "perimeter"));
    ASSERT_TRUE(std::isfinite(square_metres) && std::isfinite(perimeter));
    const struct {
        const char* words;
        const char* area_unit;
        double area_factor;
        const char* perimeter_unit;
        double perimeter_factor;
    } areas[] = {
        {", answer in hectares", "ha", 1e4, "m", 1.0},
        {", area in km²", "km^2", 1e6, "m", 1.0},
        {" in square kilometres, and the perimeter in miles", "km^2", 1e6, "mi", 1609.344},
        {". How many hectares is it, and the perimeter in km?", "ha", 1e4, "km", 1000.0},
    };
    for (const auto& [words, area_unit, area_factor, perimeter_unit, perimeter_factor] : areas) {
        const qv::JsonValue reply = ask(ring + words);
        SCOPED_TRACE(words);
        ASSERT_EQ(qv::json_get_string(reply, "outcome"), "SOLVED") << qv::json_write(reply);
        EXPECT_EQ(output_unit(reply, "area"), area_unit);
        EXPECT_NEAR(number(output_value(reply, "area")), square_metres / area_factor, 1e-9 * square_metres / area_factor);
        EXPECT_EQ(output_unit(reply, "perimeter"), perimeter_unit);
        EXPECT_NEAR(number(output_value(reply, "perimeter")), perimeter / perimeter_factor,
                    1e-9 * perimeter / perimeter_factor);
    }
}

// A unit of the asked part that no table knows is refused naming it,
// never answered by the nearest capability; the twins solve.
TEST(AskedUnits, MadeUpUnitsOfTheAskedPartAreRefused) {
    geo_test::MadeUpWords words(20261215);
    for (int i = 0; i < 6; ++i) {
        words.next_question();
        const std::string name = words.name();
        const std::string unit = words.unit();
        expect_refused_naming("Convert 52.37, 4.89 to UTM and express it in " + unit + " of " + name, unit);
        // the asked result's own unit, ending the question or naming whose unit it is
        const std::string distance = "Geodesic distance from 52.0904 N, 12.1125 E to 51.2859 N, 10.9605 E";
        expect_refused_naming(distance + " in " + unit + " of " + name + "?", unit);
        expect_refused_naming(distance + " in " + unit + "?", unit);
        expect_refused_naming("Geodesic polygon area of 52.0 N 12.0 E, 52.1 N 12.0 E, 52.1 N 12.2 E in sq " + unit + ".", unit);
        // (a place after "in" is the person's own)
        const qv::JsonValue placed = ask(distance + ", we are in " + name + ".");
        EXPECT_EQ(qv::json_get_string(placed, "outcome"), "SOLVED") << qv::json_write(placed);
    }
    for (const char* plain : {"Convert 52.37, 4.89 to MGRS", "Convert 52.37, 4.89 to UTM"}) {
        const qv::JsonValue reply = ask(plain);
        EXPECT_EQ(qv::json_get_string(reply, "outcome"), "SOLVED") << qv::json_write(reply);
    }
}

// A map distance said as a line on the map is the map distance, never set
// aside: a second map length then asks for a composition no capability gives.
TEST(AskedUnits, AMapLineIsAMapDistance) {
    // (the second length said as a line too is that map distance again, never a size set aside)
    for (const char* second : {"how long on the ground is 5 cm?", "How long on the ground is a 12 cm line?",
                               "and a 7.5 cm line?"}) {
        const qv::JsonValue composed = ask(std::string("A 3 cm line on the map is 750 m on the ground; ") + second);
        EXPECT_NE(qv::json_get_string(composed, "outcome"), "SOLVED") << qv::json_write(composed);
    }
    for (const char* plain : {"A 3 cm line on the map is 750 m on the ground. What is the scale?",
                              "On a map, 3 cm is 750 m on the ground. What is the scale?"}) {
        const qv::JsonValue reply = ask(plain);
        SCOPED_TRACE(plain);
        ASSERT_EQ(qv::json_get_string(reply, "outcome"), "SOLVED") << qv::json_write(reply);
        EXPECT_NEAR(number(output_value(reply, "scale")), 25000.0, 1e-6);
    }
}

// One quantity asked in two units has no one reply: refused naming both,
// unless one is the answer's own unit, which it is then given in.
TEST(AskedUnits, OneQuantityAskedInTwoUnitsIsRefused) {
    const std::string between = "Rhumb line distance from 52.37, 4.89 to 48.86, 2.35";
    expect_refused_naming(between + " in km and in nautical miles", "nautical miles");
    expect_refused_naming("Area of the geodesic polygon lats = [40, 40, 41, 41], lons = [-105, -104, -104, -105] "
                          "in hectares and in km²",
                          "km");
    for (const std::string words : {" in metres and in km", " in km and in metres"}) {
        const qv::JsonValue reply = ask(between + words);
        SCOPED_TRACE(words);
        ASSERT_EQ(qv::json_get_string(reply, "outcome"), "SOLVED") << qv::json_write(reply);
        EXPECT_EQ(output_unit(reply, "distance"), "m");
    }
}

TEST(AskedUnits, UnitsNoAnswerCarriesAreRefusedByName) {
    const std::string trip = "Direct geodesic: from 52.37, 4.89 with azimuth 45 degrees go 100 km, ";
    expect_refused_naming(trip + "final heading only in grads", "grads");
    expect_refused_naming(trip + "final heading in radians", "radians");
    expect_refused_naming(trip + "give the final heading in degrees Rankine", "Rankine");
    expect_refused_naming("Convert 45.5 degrees to decimal grads", "grads");
    const std::string between = "Geodesic distance from 52.37, 4.89 to 48.86, 2.35 in ";
    expect_refused_naming(between + "yards", "yards");
    expect_refused_naming(between + "US survey feet", "US survey feet");
    expect_refused_naming(between + "light-seconds", "light");
    expect_refused_naming(between + "cubits of Nippur", "cubits");
    expect_refused_naming("Rhumb line distance from 52.37, 4.89 to 48.86, 2.35 in parsecs per hour", "parsecs");
    geo_test::MadeUpWords words(20261219);
    for (int i = 0; i < 8; ++i) {
        words.next_question();
        const std::string unit = words.unit();
        expect_refused_naming(between + unit, unit);
        expect_refused_naming("Rhumb line distance from 52.37, 4.89 to 48.86, 2.35 in " + unit + " per hour", unit);
    }
}

// The twins: degrees asked of an angle, and radians of a capability that
// gives them, are answered.
TEST(AskedUnits, DegreesAndGivenRadiansAreAnswered) {
    const qv::JsonValue heading =
        ask("Direct geodesic: from 52.37, 4.89 with azimuth 45 degrees go 100 km, final heading in degrees");
    EXPECT_EQ(qv::json_get_string(heading, "outcome"), "SOLVED") << qv::json_write(heading);
    const qv::JsonValue both = ask("Turn 33 degrees 52 minutes 4 seconds S into signed decimal degrees and radians.");
    ASSERT_EQ(qv::json_get_string(both, "outcome"), "SOLVED") << qv::json_write(both);
    EXPECT_EQ(output_unit(both, "radians"), "rad");
}

}  // namespace
