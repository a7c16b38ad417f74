// Camera and sensor questions written as people write them: a value labelled
// by the input a result is computed from is that input, not the result.
#include <string>

#include "geospatial-analytics/src/lib.hpp"
#include "qv-engine/src/ask/ask_entry.hpp"
#include "question_reading.hpp"

#include <gtest/gtest.h>

namespace {

TEST(SensorQuestions, InputsNamedInTheResultsWordsStayInputs) {
    const geo_test::ReadingCase cases[] = {
        {"Drone survey of the saltmarsh: camera pixel pitch 2.41 micrometres, focal length 8.8 mm, flying 100 m above "
         "ground, 5472 pixels across. Ground sample distance and swath width in metres?",
         "geo_ground_sample_distance",
         R"({"pixel_pitch":"2.41 um","focal_length":"8.8 mm","altitude":"100 m","pixels":5472})"},
        {"A frame camera with a pixel pitch of 0.0039 mm and a focal length of 35 mm is flown at 400 ft above level "
         "ground; the sensor has 8192 pixels across track. Find the ground sample distance and the swath width.",
         "geo_ground_sample_distance",
         R"({"pixel_pitch":"0.0039 mm","focal_length":"35 mm","altitude":"400 ft","pixels":8192})"},
    };
    const qv::DomainModel& model = geo::domain_model();
    for (const geo_test::ReadingCase& c : cases) {
        const qv::JsonValue reply = geo_test::expect_read_into(model, c);
        EXPECT_EQ(qv::json_get_string(reply, "outcome"), "SOLVED") << c.question;
    }
}

}  // namespace
