// Questions about map scale, coordinate notation, coordinate systems,
// ellipsoidal geodesy and map projections, written without looking at the
// question forms (tests/data/fresh_questions_q1.json, reference values from
// fresh_questions_q1.py with GeographicLib, PROJ and textbook formulas). Each
// row reads as its capability with the outcome it gets today ("today",
// SOLVED when absent); a solved row gives every reference value to twelve
// significant digits. Rows that do not solve carry the reason, so the table
// shows what cannot be asked yet. QV_FRESH_REPORT=1 prints every row.
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <string>

#include "geospatial-analytics/src/lib.hpp"
#include "geospatial-analytics/tests/answer_values.hpp"
#include "geospatial-analytics/tests/data_path.hpp"
#include "qv-engine/src/ask/ask_entry.hpp"

#include <gtest/gtest.h>

namespace {

using geo_test::output_value;

qv::JsonValue load_rows() {
    const qv::JsonValue file = geo_test::load_json_file(geo_test::test_data_path("fresh_questions_q1.json"));
    const qv::JsonValue* rows = qv::json_get(file, "questions");
    return rows ? *rows : qv::JsonValue{};
}

// The answer rounds to twelve significant digits; a value near zero is held
// to a nanometre or its angle equivalent rather than to digits it cannot have.
bool same_number(double got, double want) {
    return std::fabs(got - want) <= std::max(1e-11 * std::fabs(want), 1e-9);
}

// Empty when the output agrees, else what differs.
std::string value_fault(const qv::JsonValue& reply, const qv::JsonMember& want) {
    const qv::JsonValue* got = output_value(reply, want.key);
    if (!got) return "no output " + want.key;
    if (want.value.kind == qv::JsonKind::String) {
        return got->text == want.value.text ? "" : want.key + " = " + got->text + ", not " + want.value.text;
    }
    std::optional<double> x = qv::json_number_f64(*got);
    if (!x && got->kind == qv::JsonKind::String) {
        // Some values are shown as text; read the number back from it.
        char* end = nullptr;
        const double v = std::strtod(got->text.c_str(), &end);
        if (end && *end == '\0' && end != got->text.c_str()) x = v;
    }
    std::optional<double> w = qv::json_number_f64(want.value);
    if (!x || !w) return want.key + " is not a number: " + qv::json_write(*got);
    if (same_number(*x, *w)) return "";
    // GeodSolve gives azimuths in (-180, 180], the answer in [0, 360)
    if (want.key.rfind("azimuth", 0) == 0 && same_number(std::remainder(*x - *w, 360.0), 0.0)) return "";
    std::ostringstream out;
    out.precision(15);
    out << want.key << " = " << *x << ", reference " << *w;
    return out.str();
}

TEST(FreshQuestions, ReadAsTheirCapabilityWithTheirOutcomeAndValues) {
    const qv::DomainModel& model = geo::domain_model();
    const qv::JsonValue rows = load_rows();
    ASSERT_FALSE(rows.items.empty());
    const bool report = std::getenv("QV_FRESH_REPORT") != nullptr;
    std::map<std::string, int> tally;
    for (const qv::JsonValue& row : rows.items) {
        const std::string question(qv::json_get_string(row, "q"));
        const std::string key(qv::json_get_string(row, "key"));
        std::string expected_outcome(qv::json_get_string(row, "today"));
        if (expected_outcome.empty()) expected_outcome = "SOLVED";
        SCOPED_TRACE(question);
        const qv::JsonValue reply = qv::answer_question(model, question);
        const std::string capability(qv::json_get_string(reply, "capability"));
        const std::string outcome(qv::json_get_string(reply, "outcome"));
        std::string faults;
        if (outcome == "SOLVED" && capability == key) {
            for (const qv::JsonMember& want : qv::json_get(row, "expected")->members) {
                const std::string fault = value_fault(reply, want);
                if (!fault.empty()) faults += (faults.empty() ? "" : "; ") + fault;
            }
        }
        const std::string verdict = capability != key && !capability.empty() ? "WRONG_CAPABILITY"
                                    : outcome == "SOLVED" && !faults.empty()  ? "WRONG_VALUE"
                                                                              : outcome;
        ++tally[verdict];
        if (report) {
            std::cout << verdict << " | " << key << " | " << question << " | " << capability << " "
                      << faults << "\n";
            if (std::getenv("QV_FRESH_DUMP") && verdict != "SOLVED") std::cout << qv::json_write(reply) << "\n";
        }
        if (expected_outcome == "SOLVED") {
            EXPECT_EQ(capability, key) << qv::json_write(reply);
            EXPECT_EQ(outcome, "SOLVED") << qv::json_write(reply);
            EXPECT_EQ(faults, "");
        } else {
            // An unsolved row must never solve to another capability's answer.
            EXPECT_EQ(verdict, expected_outcome) << qv::json_write(reply);
        }
    }
    for (const auto& [verdict, count] : tally) std::cout << "  " << verdict << ": " << count << "\n";
}

// The reading rules these questions showed missing, each on questions of
// other words: hemisphere letters and words, unit names, pairs of values,
// scale ratios, place names and bare coordinates.
struct ReadValue {
    const char* question;
    const char* key;
    const char* symbol;
    double si;           // the SI value read; NaN when the value is a text
    const char* text;    // the text read, for a choice
};

TEST(FreshQuestions, MendedReadingRules) {
    const qv::DomainModel& model = geo::domain_model();
    const ReadValue cases[] = {
        // a hemisphere letter after a latitude or longitude signs it
        {"Which UTM zone holds 33.87 S, 151.21 E?", "geo_utm_zone", "lat", -33.87, nullptr},
        {"Which UTM zone holds 33.87 S, 151.21 E?", "geo_utm_zone", "lon", 151.21, nullptr},
        {"MGRS grid reference of 51.5° N, 0.13° W", "geo_mgrs_encode", "lon", -0.13, nullptr},
        // a hemisphere word names its letter
        {"DMS to decimal: degrees = 12, minutes = 30, seconds = 15, west", "geo_dms_to_decimal", "hemisphere", NAN, "W"},
        // unit names
        {"Geodesic destination: lat1 = 10, lon1 = 20, azimuth = 30, distance = 120 nautical miles, ellipsoid = WGS84",
         "geo_geodesic_destination", "distance", 222240.0, nullptr},
        {"Geodetic to ECEF: lat = 45, lon = 10, h = 2500 feet, ellipsoid = WGS84", "geo_geodetic_to_ecef", "h", 762.0,
         nullptr},
        // a pair of values after one label fills the inputs numbered 1 and 2 in order
        {"Lambert conformal conic: lat = 40, lon = -100, standard parallels 33 and 45, lat0 = 23, lon0 = -96, "
         "ellipsoid = GRS80",
         "geo_lambert_conformal_conic_forward", "lat2", 45.0, nullptr},
        {"Meridian arc length between latitudes 12 and 48 on WGS84", "geo_meridian_arc", "lat1", 12.0, nullptr},
        {"Meridian arc length between latitudes 12 and 48 on WGS84", "geo_meridian_arc", "lat2", 48.0, nullptr},
        // a scale written as a ratio gives its denominator
        {"ground distance 7 mm at 1:25000", "geo_map_scale_ground_distance", "scale", 25000.0, nullptr},
        // a place named with a capital is not the question's subject
        {"Which UTM zone is Tokyo in, latitude 35.68, longitude 139.69?", "geo_utm_zone", "lon", 139.69, nullptr},
        // bare coordinates, latitude first, fill the latitude and longitude pairs in order
        {"geohash 48.21 16.37 precision 6", "geo_geohash_encode", "lon", 16.37, nullptr},
        {"geodesic midpoint 12.5 -3.25, 41.75 2.5 WGS84", "geo_geodesic_midpoint", "lon1", -3.25, nullptr},
        {"geodesic midpoint 12.5 -3.25, 41.75 2.5 WGS84", "geo_geodesic_midpoint", "lat2", 41.75, nullptr},
    };
    for (const ReadValue& c : cases) {
        SCOPED_TRACE(c.question);
        const qv::JsonValue reply = qv::answer_question(model, c.question);
        EXPECT_EQ(qv::json_get_string(reply, "capability"), c.key) << qv::json_write(reply);
        const qv::JsonValue* got = geo_test::input_value(reply, c.symbol);
        ASSERT_NE(got, nullptr) << qv::json_write(reply);
        if (c.text) {
            EXPECT_EQ(got->text, c.text) << qv::json_write(reply);
            continue;
        }
        std::optional<double> x = qv::json_number_f64(*got);
        ASSERT_TRUE(x.has_value()) << qv::json_write(*got);
        EXPECT_NEAR(*x, c.si, 1e-9 * std::fabs(c.si)) << qv::json_write(reply);
    }
    // the place name leaves the reading whole
    const qv::JsonValue reply = qv::answer_question(model, "Which UTM zone is Tokyo in, latitude 35.68, longitude 139.69?");
    EXPECT_EQ(qv::json_get_string(reply, "outcome"), "SOLVED") << qv::json_write(reply);
}

}  // namespace
