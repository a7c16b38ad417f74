// Questions written as a cadastre or a survey office of continental Europe
// writes them: decimal commas, points and blanks grouping thousands,
// semicolons between values, "1:2.500" scales, seconds with a decimal comma,
// and the coordinates' local names (Rechtswert/Hochwert, Ost/Nord, B/L,
// Breite/Länge, phi/lambda spelled). Each must solve to values computed
// independently (the stored file says how), and a local name must never be
// read where its meaning is not the coordinate's.
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "geospatial-analytics/src/lib.hpp"
#include "geospatial-analytics/tests/answer_values.hpp"
#include "geospatial-analytics/tests/data_path.hpp"
#include "geospatial-analytics/tests/made_up_words.hpp"
#include "qv-engine/src/ask/ask_entry.hpp"
#include "qv-engine/src/ask/notation/decimal_commas.hpp"
#include "qv-engine/src/ask/notation/typed_things.hpp"

#include <gtest/gtest.h>

namespace {

std::string_view outcome_of(const qv::JsonValue& reply) { return qv::json_get_string(reply, "outcome"); }

// A number within the row's tolerance: {"abs": a} or {"rel": r}.
bool within(const qv::JsonValue& got, double want, const qv::JsonValue& tol) {
    std::optional<double> x = qv::json_number_f64(got);
    if (!x) return false;
    if (const qv::JsonValue* rel = qv::json_get(tol, "rel")) {
        return std::fabs(*x - want) <= qv::json_number_f64(*rel).value_or(0.0) * std::fabs(want) + 1e-12;
    }
    const qv::JsonValue* abs = qv::json_get(tol, "abs");
    return std::fabs(*x - want) <= (abs ? qv::json_number_f64(*abs).value_or(0.0) : 0.0) + 1e-12;
}

TEST(EuropeanNotationQuestions, EveryStoredQuestionSolvesToItsComputedValues) {
    std::ifstream file(geo_test::test_data_path("european_notation_questions.jsonl"));
    ASSERT_TRUE(file.good());
    const qv::DomainModel& model = geo::domain_model();
    std::string line;
    int rows = 0;
    while (std::getline(file, line)) {
        if (line.empty()) continue;
        qv::JsonParseResult row = qv::json_parse(line);
        ASSERT_FALSE(row.error.has_value()) << line;
        ++rows;
        const std::string question(qv::json_get_string(row.value, "ask"));
        SCOPED_TRACE(question);
        const qv::JsonValue reply = qv::answer_question(model, question);
        ASSERT_EQ(outcome_of(reply), "SOLVED") << qv::json_write(reply);
        EXPECT_EQ(qv::json_get_string(reply, "capability"), qv::json_get_string(row.value, "expect_key"));
        const qv::JsonValue* expect = qv::json_get(row.value, "expect");
        const qv::JsonValue* tol = qv::json_get(row.value, "tol");
        ASSERT_TRUE(expect && tol);
        for (const qv::JsonMember& m : expect->members) {
            const std::string& symbol = m.key;
            const qv::JsonValue* got = geo_test::output_value(reply, symbol);
            ASSERT_TRUE(got) << symbol << "\n" << qv::json_write(reply);
            const bool same = geo_test::same_json_value(*got, m.value, [&](const qv::JsonValue& g, double want) {
                return within(g, want, *tol);
            });
            EXPECT_TRUE(same) << symbol << " = " << qv::json_write(*got) << "\n" << qv::json_write(reply);
        }
    }
    EXPECT_GE(rows, 24);
}

// The local names are read as the coordinate only where the value beside
// them is the coordinate's kind; elsewhere they stay words.
TEST(EuropeanNotationQuestions, LocalNamesAreReadOnlyBesideTheirOwnKindOfValue) {
    struct Case {
        const char* text;
        const char* reads;  // a part of the things' description, or empty when no name may be read
    };
    const Case cases[] = {
        {"Rechtswert = 452 482,53 m", "name easting"},
        {"Hochwert: 5 412 345,67 m", "name northing"},
        {"Ost = 691607.32 m", "name easting"},
        {"Noord: 5803912.11 m", "name northing"},
        {"B = 48.8566°, L = 2.3522°", "name latitude; name longitude"},
        {"Breite 50.9°", "name latitude"},
        {"phi1 = 49°", "name lat1"},
        {"lambda0 = 3°", "name lon0"},
        // a hemisphere, a width, a length, a rate: no coordinate's name
        {"Ost: 4.8°", ""},
        {"Ost = 4.835659", ""},
        {"Nord: 1245 of 8930", ""},
        {"Ost = 4.84 m", "name easting"},
        {"Nord = 45.7°", ""},
        {"B = 48.8566° and 12 m", ""},
        {"Breite = 3.4 m", ""},
        {"Länge 12 cm", ""},
        {"lambda = 0.5", ""},
        {"Ost", ""},
    };
    for (const Case& c : cases) {
        const std::string things = qv::describe_things(c.text);
        SCOPED_TRACE(std::string(c.text) + " -> " + things);
        if (*c.reads) {
            EXPECT_NE(things.find(c.reads), std::string::npos);
        } else {
            for (const char* name : {"name easting", "name northing", "name latitude", "name longitude", "name lon",
                                     "name lat"}) {
                EXPECT_EQ(things.find(name), std::string::npos) << name;
            }
        }
    }
}

// Labels nobody listed, before the same grid values and angles, are no
// coordinate's names: the question is refused, never solved with a made-up
// label read as an easting, a northing or a latitude.
TEST(EuropeanNotationQuestions, MadeUpLabelsBeforeGridValuesAreNeverPlaced) {
    const qv::DomainModel& model = geo::domain_model();
    geo_test::MadeUpWords words(74021);
    for (int k = 0; k < 12; ++k) {
        words.next_question();
        std::string a = words.name(), b = words.name();
        if (k % 2) {
            a += "wert";
            b += "wert";
        }
        const std::string question = k % 3 == 0
            ? a + " = 452.482,53 m; " + b + " = 5.412.345,67 m, ETRS89/UTM zone 31 north. Latitude and longitude?"
            : a + " = 48,8566°; " + b + " = 2,3522°; h = 35,0 m on GRS80. Geocentric X, Y, Z?";
        SCOPED_TRACE(question);
        const qv::JsonValue reply = qv::answer_question(model, question);
        EXPECT_NE(outcome_of(reply), "SOLVED") << qv::json_write(reply);
    }
}

// The question in the reader's notation: a bracket of plain numbers parted
// by semicolons is a tuple whatever the decimal mark, one of rows of several
// numbers is not; three decimals after a comma before an angle's mark are
// decimals, and before a unit, with nothing else to settle them, thousands.
TEST(EuropeanNotationQuestions, SemicolonTuplesAndAngleDecimalsAreWrittenInTheReadersNotation) {
    struct Case {
        const char* written;
        const char* read;
    };
    const Case cases[] = {
        {"(0; 0) (1250; 80)", "(0, 0) (1250, 80)"},
        {"(1; -2.5; 3)", "(1, -2.5, 3)"},
        {"[0 0; 1250 80]", "[0 0; 1250 80]"},
        {"x = 3; y = 4", "x = 3; y = 4"},
        {"50°47'52,134\" N", "50°47'52.134\" N"},
        {"4°21,125' E", "4°21.125' E"},
        {"map distance 1,250 m", "map distance 1,250 m"},
        // a grid coordinate's label takes one value, and four digits group no thousands
        {"Hochwert 5334762,55 Rechtswert 691607,32", "Hochwert 5334762.55 Rechtswert 691607.32"},
        {"northing: 5334762,55", "northing: 5334762.55"},
        {"Hochwert 533,55", "Hochwert 533,55"},
        // a slash between two such pairs joins two values, not pieces of them
        {"Lat/Lon: 45,764043 / 4,835659", "Lat/Lon: 45.764043 / 4.835659"},
        {"1,250 / 2,500", "1,250 / 2,500"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(qv::read_decimal_commas(c.written).text, c.read) << c.written;
    }
    // a label nobody listed settles nothing: the comma may part two values
    geo_test::MadeUpWords words(7402);
    for (int k = 0; k < 8; ++k) {
        const std::string written = words.name() + " 5334762,55";
        EXPECT_EQ(qv::read_decimal_commas(written).text, written);
    }
    const qv::DomainModel& model = geo::domain_model();
    const qv::JsonValue pairs = qv::answer_question(
        model, "Vertices in metres: (0; 0) (1250; 80) (1400; 900) (800; 1500) (650; 900) (150; 1100). Polsby-Popper?");
    ASSERT_EQ(outcome_of(pairs), "SOLVED") << qv::json_write(pairs);
    const qv::JsonValue* pp = geo_test::output_value(pairs, "polsby_popper");
    ASSERT_TRUE(pp);
    EXPECT_NEAR(qv::json_number_f64(*pp).value_or(NAN), 0.631121387097, 1e-9);
}

// A comma before three digits and a decimal part groups thousands after the
// label of one value ("x = 745,210.35, y = ..."); without the decimal part,
// or beside no such label, it may part two values and groups nothing.
TEST(EuropeanNotationQuestions, CommaGroupsBeforeDecimalsAfterTheLabelOfOneValue) {
    struct Case {
        const char* text;
        const char* reads;    // a part of the things' description, or empty
        const char* unread;   // a part that must not be in it, or empty
    };
    const Case cases[] = {
        {"x = 745,210.35, y = 2,128,440.80", "number 745210.35", ""},
        {"x = 745,210, y = 3", "", "745210"},
        {"Q = 745,210.35, 3", "", "745210.35"},
    };
    for (const Case& c : cases) {
        const std::string things = qv::describe_things(c.text);
        SCOPED_TRACE(std::string(c.text) + " -> " + things);
        if (*c.reads) EXPECT_NE(things.find(c.reads), std::string::npos);
        if (*c.unread) EXPECT_EQ(things.find(c.unread), std::string::npos);
    }
}

// An easting written with its zone's digits first is read within the zone
// only where the question states that zone; beside another zone it stays as
// written and is refused as off the grid, never read as that other zone's.
TEST(EuropeanNotationQuestions, ZonePrefixedEastingsAreReadOnlyInTheirStatedZone) {
    const qv::DomainModel& model = geo::domain_model();
    const char* read[] = {
        "ETRS89/UTM zone 32N: Rechtswert = 32.691.607,32 m; Hochwert = 5.334.762,55 m. Latitude and longitude?",
        "ETRS89/UTM zone 32N: E = 32691607.32 m, N = 5334762.55 m. Latitude and longitude?",
    };
    for (const char* q : read) {
        const qv::JsonValue reply = qv::answer_question(model, q);
        ASSERT_EQ(outcome_of(reply), "SOLVED") << q << "\n" << qv::json_write(reply);
        const qv::JsonValue* lat = geo_test::output_value(reply, "lat");
        const qv::JsonValue* lon = geo_test::output_value(reply, "lon");
        ASSERT_TRUE(lat && lon);
        EXPECT_NEAR(qv::json_number_f64(*lat).value_or(NAN), 48.1372415939, 1e-9) << q;
        EXPECT_NEAR(qv::json_number_f64(*lon).value_or(NAN), 11.5755497149, 1e-9) << q;
    }
    const char* refused[] = {
        "ETRS89/UTM zone 33N: E = 32691607.32 m, N = 5334762.55 m. Latitude and longitude?",
        "ETRS89/UTM: Rechtswert = 32.691.607,32 m; Hochwert = 5.334.762,55 m. Latitude and longitude?",
    };
    for (const char* q : refused) {
        EXPECT_NE(outcome_of(qv::answer_question(model, q)), "SOLVED") << q;
    }
}

}  // namespace
