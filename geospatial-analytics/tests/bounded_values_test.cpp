// A number written as a bound ("at least 340 km", "no more than 25 km",
// "≤ 30") is a range, not a value: on an input that is not itself a limit
// the question is refused naming the bound; on a limit input (a cutoff, a
// threshold, a coverage distance) the bound is its value. "over" after a
// heading is the way travelled, "over 0.5, -100.75" is a place, and "from
// ... up to ..." is a range of two values: none of them is a bound.
#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "geospatial-analytics/src/lib.hpp"
#include "qv-engine/src/ask/ask_entry.hpp"
#include "qv-engine/src/ask/choosing/bounded_values.hpp"
#include "qv-engine/src/ask/notation/tokens.hpp"
#include "qv-engine/src/text/json.hpp"

#include <gtest/gtest.h>

namespace {

struct BoundRow {
    const char* question;
    const char* key;    // null: refused
    const char* names;  // what the refusal names, or an output the answer gives
    double value = 0.0;
};

constexpr BoundRow kRows[] = {
    // a bound on a value that is no limit
    {"Where do I end up after at least 340 km from 52.2 N, 0.12 E on an initial azimuth of 45 degrees (WGS84)?", nullptr,
     "'at least 340 km' is a bound"},
    {"Geodesic destination from 48.8566 N 2.3522 E, bearing 30, no more than 25 km, WGS84", nullptr,
     "'no more than 25 km' is a bound"},
    {"Geodesic destination from 48.8566 N 2.3522 E, bearing 30, distance longer than 340 km, WGS84", nullptr,
     "'longer than 340 km' is a bound"},
    {"Geodesic destination from 48.8566 N 2.3522 E, bearing 30, distance well over 340 km, WGS84", nullptr,
     "'over 340 km' is a bound"},
    {"Geodesic destination from 48.8566 N 2.3522 E, bearing \u2264 30, distance 340 km, WGS84", nullptr, "is a bound"},
    {"Service area: edges = [0-1 2; 1-2 3; 0-2 6; 2-3 1; 3-4 4], source = at least 0, cutoff = 6", nullptr,
     "'at least 0' is a bound, not a value of the facility node"},
    {"Geodesic destination from 48.8566 N 2.3522 E, bearing 30, distance 340 km or more, WGS84", nullptr,
     "'340 km or more' is a bound"},
    {"Ground sample distance: pixel_pitch = 0.0024 mm, focal_length = 8.8 mm, altitude = 120 m at most, pixels = 5472", nullptr,
     "'120 m at most' is a bound"},
    {"Geodesic destination from 52.2 N 0.12 E, azimuth over 45\u00b0, 340 km", nullptr, "'over 45' is a bound"},
    // a comparison said as a clause of its own bounds the number before it
    {"4.5 cm on a 1:25,000 map, at least - how far on the ground?", nullptr, "with the 'at least' after it is a bound"},
    {"Geodesic destination from 52.2 N 0.12 E, azimuth 45, 340 km, at most. WGS84", nullptr,
     "'340 km' with the 'at most' after it is a bound"},
    // what the value is not
    {"Geodesic destination from 48.8566 N 2.3522 E, bearing 30, distance other than 340 km, WGS84", nullptr,
     "'other than 340 km' says what a value is not"},
    {"Service area: edges = [0-1 2; 1-2 3; 0-2 6; 2-3 1; 3-4 4], source = 0, cutoff = rather than 6", nullptr,
     "'rather than 6' says what a value is not"},
    // a bound on a limit is its value
    {"Service area: edges = [0-1 2; 1-2 3; 0-2 6; 2-3 1; 3-4 4], source = 0, cutoff = 6 or less", "geo_service_area", "count", 4},
    {"Service area: edges = [0-1 2; 1-2 3; 0-2 6; 2-3 1; 3-4 4], source = 0, cutoff = up to 6", "geo_service_area", "count", 4},
    {"Which nodes lie within a travel cost of at most 7 of facility node 1 on the network [0-1 2; 1-2 3; 0-2 6; 2-3 1; 3-4 4]?",
     "geo_service_area", "count", 4},
    {"Distance band weights of x = [0, 1, 3, 6, 10], y = [0, 0, 0, 0, 0] with threshold up to 2.5",
     "geo_distance_band_weights", "s0", 4},
    // "over" as the way travelled, "over" and "up to" naming places
    {"Solve the direct geodesic problem from lat1 -33.87, lon1 151.21 with azimuth 240 over 2500 km on GRS80.",
     "geo_geodesic_destination", "lat2", -42.375065008},
    {"Azimuth, elevation and range from an observer at 40.5, -105.25, 1600 m to a satellite over 0.5, -100.75 at 35786 km on "
     "WGS84",
     "geo_look_angles", "azimuth", 173.0142649},
    {"Meridian arc length on GRS80 from 51.4772 N up to 52.2053 N", "geo_meridian_arc", "distance", 81011.5597993},
};

TEST(BoundedValues, RefusedUnlessTheInputIsALimit) {
    const qv::DomainModel& model = geo::domain_model();
    for (const BoundRow& row : kRows) {
        SCOPED_TRACE(row.question);
        const qv::JsonValue reply = qv::answer_question(model, row.question);
        const std::string text = qv::json_write(reply);
        if (!row.key) {
            EXPECT_NE(qv::json_get_string(reply, "outcome"), "SOLVED") << text;
            EXPECT_NE(std::string(qv::json_get_string(reply, "message")).find(row.names), std::string::npos) << text;
            continue;
        }
        ASSERT_EQ(qv::json_get_string(reply, "outcome"), "SOLVED") << text;
        EXPECT_EQ(qv::json_get_string(reply, "capability"), row.key);
        const qv::JsonValue* values = qv::json_get(*qv::json_get(reply, "answer"), "values");
        ASSERT_NE(values, nullptr);
        bool found = false;
        for (const qv::JsonValue& v : values->items) {
            if (v.items.size() < 2 || v.items[0].text != row.names) continue;
            found = true;
            EXPECT_NEAR(*qv::json_number_f64(v.items[1]), row.value, 1e-6 * std::max(1.0, std::fabs(row.value)));
        }
        EXPECT_TRUE(found) << row.names << " in " << text;
    }
}

// The comparison is found by its shape, whatever the comparative; a word of
// choosing before "than" is none.
TEST(BoundedValues, ComparisonFoundByShape) {
    struct Shape {
        const char* text;
        bool bound;  // of the first number written, or of the second after "up to"
    };
    constexpr Shape kShapes[] = {
        {"distance farther than 12 km", true}, {"a depth shallower than 40 m", true}, {"no fewer than 3 sites", true},
        {"a maximum of 9 km", true},           {"in excess of 300 m", true},          {"is over 300 km", true},
        {"over 300 km away", true},            {"lat < -30.5", true},                 {"rather than 12 km", false},
        {"other than 12 km", false},           {"travel over 300 km", false},          {"0 -> 280", false},
        {"above 0.5, -100.75", false},         {"from 51 N up to 52 N", false},        {"from 51, 0 up to 52 N", true},
        {"from 36.5 to latitude up to 44.25", true},    {"azimuth over 45\u00b0, 340 km", true},
        {"above 0\u00b0 N", false},                     {"bearing 90 over 111 km", false},
    };
    for (const Shape& s : kShapes) {
        const std::vector<qv::Token> t = qv::tokenize_text(s.text);
        std::vector<std::size_t> numbers;
        for (std::size_t k = 0; k < t.size(); ++k) {
            if (t[k].kind == qv::TokenKind::Number) numbers.push_back(k);
        }
        ASSERT_FALSE(numbers.empty()) << s.text;
        const bool after_up_to = std::string_view(s.text).find("up to") != std::string_view::npos;
        const std::size_t number = after_up_to ? numbers.back() : std::string_view(s.text).starts_with("0 ->") ? numbers.back() : numbers.front();
        EXPECT_EQ(qv::bound_before(t, number).has_value(), s.bound) << s.text;
    }
}

// A comparison after the number and its unit, by the same shapes; "min"
// right after a number is minutes, "or" before another number a choice.
TEST(BoundedValues, ComparisonAfterTheNumber) {
    struct Shape {
        const char* text;
        bool bound;
    };
    constexpr Shape kShapes[] = {
        {"340 km or more", true}, {"6 or fewer", true},       {"40 points at least", true}, {"5 km max", true},
        {"2 km and above", true}, {"12 m or shallower", true}, {"10 min", false},            {"6 or 7", false},
        {"5 km or other", false}, {"4 km at the station", false},
    };
    for (const Shape& s : kShapes) {
        const std::vector<qv::Token> t = qv::tokenize_text(s.text);
        ASSERT_EQ(t.front().kind, qv::TokenKind::Number) << s.text;
        EXPECT_EQ(qv::bound_after(t, 0).has_value(), s.bound) << s.text;
    }
}

// Limits are found from the pack's declarations, one place for every reader.
TEST(BoundedValues, LimitInputsFromThePack) {
    const qv::ModelPack& pack = geo::domain_model().pack;
    std::vector<std::string> limits;
    for (const qv::Procedure& p : pack.procedures) {
        for (const qv::ProcedureInput& in : p.inputs) {
            if (qv::is_limit_input(in)) limits.push_back(p.key + "." + in.symbol);
        }
    }
    const std::vector<std::string> expected = {
        "geo_maximal_covering_location.coverage", "geo_service_area.cutoff", "geo_two_step_floating_catchment.threshold",
        "geo_douglas_peucker_simplification.tolerance", "geo_distance_band_weights.threshold"};
    for (const std::string& e : expected) EXPECT_NE(std::find(limits.begin(), limits.end(), e), limits.end()) << e;
    EXPECT_EQ(limits.size(), expected.size());
}

}  // namespace
