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

// A length asked in a unit the reply's readers convert is answered with
// the reply's own unit named beside the value.
TEST(AskedUnits, CarriedLengthsAreAnsweredInANamedUnit) {
    const std::string base = "Geodesic distance from 52.37, 4.89 to 48.86, 2.35";
    const double metres = number(output_value(ask(base), "distance"));
    ASSERT_TRUE(std::isfinite(metres));
    for (const std::string words : {" in nautical miles", " in feet", " in km", " in miles", " in statute miles"}) {
        const qv::JsonValue reply = ask(base + words);
        SCOPED_TRACE(words);
        ASSERT_EQ(qv::json_get_string(reply, "outcome"), "SOLVED") << qv::json_write(reply);
        EXPECT_EQ(output_unit(reply, "distance"), "m");
        EXPECT_NEAR(number(output_value(reply, "distance")), metres, 1e-6 * metres);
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
