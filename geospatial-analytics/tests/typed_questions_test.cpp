// Questions typed the way surveyors, navigators, web-mapping people and GIS
// students write them (tests/data/typed_questions.json, written with
// typed_questions.py from GeographicLib's tools). A question may be refused;
// one that solves must read its own capability, every stated input and the
// reference value of one output. The share that solves is printed per
// reading difficulty.
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>

#include "geospatial-analytics/src/lib.hpp"
#include "geospatial-analytics/tests/answer_values.hpp"
#include "geospatial-analytics/tests/data_path.hpp"
#include "qv-engine/src/ask/ask_entry.hpp"

#include <gtest/gtest.h>

namespace {

using geo_test::input_value;
using geo_test::output_value;

qv::JsonValue load_cases() { return geo_test::load_json_file(geo_test::test_data_path("typed_questions.json")); }

// Reference values carry 9 or more significant digits.
bool same_number(const qv::JsonValue& got, double want) {
    std::optional<double> x = qv::json_number_f64(got);
    return x && std::fabs(*x - want) <= 1e-7 * std::max(1.0, std::fabs(want));
}

bool same_value(const qv::JsonValue& got, const qv::JsonValue& want) {
    return geo_test::same_json_value(got, want, same_number);
}

TEST(TypedQuestions, NoneSolvesToAWrongValue) {
    const qv::DomainModel& model = geo::domain_model();
    const qv::JsonValue cases = load_cases();
    ASSERT_FALSE(cases.items.empty());
    std::map<std::string, std::pair<int, int>> by_tag;  // tag -> (solved right, asked)
    int solved = 0;
    for (const qv::JsonValue& c : cases.items) {
        const std::string question(qv::json_get_string(c, "question"));
        SCOPED_TRACE(question);
        qv::JsonValue reply = qv::answer_question(model, question);
        const bool is_solved = qv::json_get_string(reply, "outcome") == "SOLVED";
        for (const qv::JsonValue& tag : qv::json_get(c, "tags")->items) {
            by_tag[tag.text].second += 1;
            by_tag[tag.text].first += is_solved ? 1 : 0;
        }
        if (!is_solved) continue;
        ++solved;
        EXPECT_EQ(qv::json_get_string(reply, "capability"), qv::json_get_string(c, "key")) << qv::json_write(reply);
        for (const qv::JsonMember& in : qv::json_get(c, "inputs")->members) {
            const qv::JsonValue* got = input_value(reply, in.key);
            ASSERT_NE(got, nullptr) << in.key << " in " << qv::json_write(reply);
            EXPECT_TRUE(same_value(*got, in.value)) << in.key << ": " << qv::json_write(*got) << " against "
                                                    << qv::json_write(in.value);
        }
        const std::string output(qv::json_get_string(c, "output"));
        const std::optional<qv::JsonValue> got = geo_test::output_value_si(reply, output);
        ASSERT_TRUE(got.has_value()) << output << " in " << qv::json_write(reply);
        EXPECT_TRUE(same_value(*got, *qv::json_get(c, "value")))
            << output << ": " << qv::json_write(*got) << " against " << qv::json_write(*qv::json_get(c, "value"));
    }
    std::cout << "solved " << solved << " of " << cases.items.size() << "\n";
    for (const auto& [tag, counts] : by_tag) {
        std::cout << "  " << tag << ": " << counts.first << " of " << counts.second << "\n";
    }
}

// The reading faults mended in the reader, each with the question that showed it.
struct FaultCase {
    const char* question;
    const char* key;
    const char* symbol;  // an input that must be read so, or must stay unread
    double si;           // its SI value; NaN: it stays unread
};

TEST(TypedQuestions, MendedReadingFaults) {
    const qv::DomainModel& model = geo::domain_model();
    const FaultCase cases[] = {
        // a label before the next number belongs to that number
        {"ECEF of lat 45.07 lon 7.69 h 239 m on WGS84", "geo_geodetic_to_ecef", "lon", 7.69},
        {"ECEF of lat 45.07 lon 7.69 h 239 m on WGS84", "geo_geodetic_to_ecef", "lat", 45.07},
        // "h" before a number is the height's label, not hours after 103.8198
        {"lat=1.3521 lon=103.8198 h=15m convert to ECEF WGS84", "geo_geodetic_to_ecef", "lon", 103.8198},
        {"lat=1.3521 lon=103.8198 h=15m convert to ECEF WGS84", "geo_geodetic_to_ecef", "h", 15.0},
        // an angle in marks is read whole or not at all, never as its last part
        {"Convert 40°26'46\"N to decimal degrees", "geo_dms_to_decimal", "seconds", 46.0},
        {"Convert 40°26'46\"N to decimal degrees", "geo_dms_to_decimal", "degrees", 40.0},
        {"Auxiliary latitudes of 45°30' latitude on WGS84", "geo_auxiliary_latitudes", "lat", 45.5},
        // a unit the capability's own texts do not use is no unknown word
        {"Geodesic destination: lat1 = 10, lon1 = 20, azimuth = 30, distance = 500 mi, ellipsoid = WGS84",
         "geo_geodesic_destination", "distance", 804672.0},
    };
    for (const FaultCase& c : cases) {
        SCOPED_TRACE(c.question);
        qv::JsonValue reply = qv::answer_question(model, c.question);
        EXPECT_EQ(qv::json_get_string(reply, "capability"), c.key) << qv::json_write(reply);
        const qv::JsonValue* got = input_value(reply, c.symbol);
        if (std::isnan(c.si)) {
            EXPECT_EQ(got, nullptr) << qv::json_write(reply);
            continue;
        }
        EXPECT_EQ(qv::json_get_string(reply, "outcome"), "SOLVED") << qv::json_write(reply);
        ASSERT_NE(got, nullptr) << qv::json_write(reply);
        EXPECT_TRUE(same_number(*got, c.si)) << qv::json_write(*got);
    }
}

// Labels written before their values and result words after the last one:
// a value is read with its own label or not at all, never swapped.
TEST(TypedQuestions, LabelsBeforeValuesAreNeverSwapped) {
    const qv::DomainModel& model = geo::domain_model();
    const char* questions[] = {"latitude 40 longitude 50 MGRS", "latitude 40 longitude 50 utm zone",
                               "lat 40 lon 50 geohash precision 6", "latitude 40 longitude 50"};
    for (const char* q : questions) {
        SCOPED_TRACE(q);
        qv::JsonValue reply = qv::answer_question(model, q);
        const qv::JsonValue* inputs = qv::json_get(reply, "inputs");
        ASSERT_NE(inputs, nullptr);
        if (const qv::JsonValue* lat = qv::json_get(*inputs, "lat")) {
            EXPECT_TRUE(same_number(*lat, 40.0)) << qv::json_write(reply);
        }
        if (const qv::JsonValue* lon = qv::json_get(*inputs, "lon")) {
            EXPECT_TRUE(same_number(*lon, 50.0)) << qv::json_write(reply);
        }
    }
}

}  // namespace
