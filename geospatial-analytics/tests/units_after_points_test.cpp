// A unit word after a point's coordinates, or after the asked result, is
// honoured or refused by name: never read past with the numbers taken as
// degrees.
#include <string>

#include "geospatial-analytics/src/lib.hpp"
#include "geospatial-analytics/tests/answer_values.hpp"
#include "geospatial-analytics/tests/made_up_words.hpp"
#include "qv-engine/src/ask/ask_entry.hpp"

#include <gtest/gtest.h>

namespace {

using geo_test::input_value;

double input_number(const qv::JsonValue& reply, std::string_view symbol) {
    const qv::JsonValue* v = input_value(reply, symbol);
    return v ? qv::json_number_f64(*v).value_or(NAN) : NAN;
}

// Where the unit's word goes: after a point, or after the asked result.
const std::string kShapes[] = {
    "Web Mercator x and y of (52.2, 0.12) in {}",
    "Web Mercator x and y of 52.2, 0.12 in {}",
    "Web Mercator x and y of the point 52.2, 0.12 ({})",
    "Convert (52.2, 0.12) in {} to Web Mercator x and y",
    "Web Mercator x and y in {} of (52.2, 0.12)",
    "Geodesic distance from (52.37, 4.89) to (48.86, 2.35), in {}",
    "Geodesic distance from 52.37, 4.89 to 48.86, 2.35 in {}",
    "Geodesic distance in {} from 52.37, 4.89 to 48.86, 2.35",
};

std::string filled(const std::string& shape, const std::string& word) {
    std::string q = shape;
    q.replace(q.find("{}"), 2, word);
    return q;
}

TEST(UnitsAfterPoints, MadeUpUnitsAreRefusedByName) {
    const qv::DomainModel& model = geo::domain_model();
    geo_test::MadeUpWords words(20261217);
    for (int i = 0; i < 12; ++i) {
        words.next_question();
        std::string word = words.word();
        if (i % 3 == 0) word[0] = static_cast<char>(word[0] - 'a' + 'A');
        for (std::size_t s = 0; s < std::size(kShapes); ++s) {
            if (s == 2) continue;  // a word in brackets after a point may be its name: "(moscow)"
            const std::string question = filled(kShapes[s], word);
            SCOPED_TRACE(question);
            const qv::JsonValue reply = qv::answer_question(model, question);
            EXPECT_NE(qv::json_get_string(reply, "outcome"), "SOLVED") << qv::json_write(reply);
            EXPECT_NE(qv::json_get_string(reply, "message").find(word), std::string::npos) << qv::json_write(reply);
        }
    }
}

// Angle units other than degrees after a point: the reader converts none
// of them, so it refuses rather than read radians as degrees.
TEST(UnitsAfterPoints, OtherAngleUnitsAfterAPointAreRefused) {
    const qv::DomainModel& model = geo::domain_model();
    for (const std::string word : {"radians", "grads", "gons", "mils"}) {
        for (std::size_t s = 0; s < 4; ++s) {
            const std::string question = filled(kShapes[s], word);
            SCOPED_TRACE(question);
            const qv::JsonValue reply = qv::answer_question(model, question);
            EXPECT_NE(qv::json_get_string(reply, "outcome"), "SOLVED") << qv::json_write(reply);
            EXPECT_NE(qv::json_get_string(reply, "message").find(word), std::string::npos) << qv::json_write(reply);
        }
    }
}

// The twins: degrees after a point, and a unit the asked result is given in,
// read the point exactly as written.
TEST(UnitsAfterPoints, DegreesAndTheResultsOwnUnitsSolve) {
    const qv::DomainModel& model = geo::domain_model();
    const struct {
        std::size_t shape;
        const char* word;
    } cases[] = {{0, "degrees"}, {1, "degrees"}, {2, "degrees"}, {3, "degrees"}, {0, "decimal degrees"},
                 {0, "metres"},  {4, "metres"},  {5, "km"},      {6, "metres"},  {7, "km"},
                 {6, "nautical miles"}};
    for (const auto& [shape, word] : cases) {
        const std::string question = filled(kShapes[shape], word);
        SCOPED_TRACE(question);
        const qv::JsonValue reply = qv::answer_question(model, question);
        ASSERT_EQ(qv::json_get_string(reply, "outcome"), "SOLVED") << qv::json_write(reply);
        if (shape < 5) {
            EXPECT_EQ(qv::json_get_string(reply, "capability"), "geo_web_mercator_forward");
            EXPECT_DOUBLE_EQ(input_number(reply, "lat"), 52.2);
            EXPECT_DOUBLE_EQ(input_number(reply, "lon"), 0.12);
        } else {
            EXPECT_DOUBLE_EQ(input_number(reply, "lat1"), 52.37);
            EXPECT_DOUBLE_EQ(input_number(reply, "lon2"), 2.35);
        }
    }
}

// A result's unit written by its initials is that unit, and a bracketed word
// after a point may be the point's name: both read as before.
TEST(UnitsAfterPoints, InitialsOfTheResultsUnitAndBracketedNamesSolve) {
    const qv::DomainModel& model = geo::domain_model();
    for (const std::string question :
         {"Landsat band 4: at-sensor radiance 68.4 W/(m² sr µm), ESUN 1044 W/(m² µm), day 196, sun elevation 58.7°. "
          "TOA reflectance, and the Earth-Sun distance in AU?",
          "Web Mercator x and y of point 55.7558, 37.6173 (moscow)"}) {
        SCOPED_TRACE(question);
        const qv::JsonValue reply = qv::answer_question(model, question);
        EXPECT_EQ(qv::json_get_string(reply, "outcome"), "SOLVED") << qv::json_write(reply);
    }
}

}  // namespace
