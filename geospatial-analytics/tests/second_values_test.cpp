// A value the prose states for an input that a "name = value" list or a
// JSON object already fills. Two values that differ are refused, naming
// both; the same value said again (in the unit the input's data are in)
// reads once. A unit written as a word ("12 minutes", "3 hours", "40
// kilometres", "5 degrees") is a unit, never a thing counted, and a word
// in a unit's place no table knows after a limit word ("within 12 flurbs")
// is no count either. The generated questions put made-up names around the
// capabilities that hold a plain limit or a length in the coordinates' unit.
#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "geospatial-analytics/src/lib.hpp"
#include "geospatial-analytics/tests/made_up_words.hpp"
#include "qv-engine/src/ask/ask_entry.hpp"
#include "qv-engine/src/text/json.hpp"

#include <gtest/gtest.h>

namespace {

struct Reply {
    std::string outcome;
    std::string message;
    std::string text;
    qv::JsonValue json;
};

Reply ask(const std::string& question) {
    Reply r;
    r.json = qv::answer_question(geo::domain_model(), question);
    r.outcome = std::string(qv::json_get_string(r.json, "outcome"));
    r.message = std::string(qv::json_get_string(r.json, "message"));
    r.text = qv::json_write(r.json);
    return r;
}

std::optional<double> input_number(const qv::JsonValue& reply, std::string_view symbol) {
    const qv::JsonValue* inputs = qv::json_get(reply, "inputs");
    const qv::JsonValue* v = inputs ? qv::json_get(*inputs, symbol) : nullptr;
    return v ? qv::json_number_f64(*v) : std::nullopt;
}

bool says(const std::string& message, std::string_view part) { return message.find(part) != std::string::npos; }

// ---- the questions as a person wrote them

struct Row {
    const char* question;
    const char* names;  // a refusal that names this; null: solved
};

constexpr const char* kNetwork = "edges = 0-1 4.2; 1-2 3.1; 2-3 2.5, source = 0, cutoff = 10";
constexpr const char* kNetworkJson = R"({"edges": [[0,1,4.2],[1,2,3.1],[2,3,2.5]], "source": 0, "cutoff": 10})";

TEST(SecondValues, TwoLimitsForOneInputAreRefusedNamingBoth) {
    const std::string rows[][2] = {
        {std::string("Service area within 12 minutes: ") + kNetwork, "cutoff is given twice: 12 min and 10"},
        {std::string("Service area within 12 minutes: ") + kNetworkJson, "cutoff is given twice: 12 min and 10"},
        {std::string("Service area within 12 min: ") + kNetwork, "cutoff is given twice: 12 min and 10"},
        {std::string("Service area within 12 km: ") + kNetwork, "cutoff is given twice: 12 km and 10"},
        {std::string("Service area, 3 hours: ") + kNetwork, "cutoff is given twice: 3 h and 10"},
        {std::string("Service area of 12 degrees: ") + kNetworkJson, "cutoff is given twice: 12 deg and 10"},
        {"Maximal covering location within 15 minutes: edges = [0-1 2; 1-2 3; 0-2 6; 2-3 1; 3-4 4; 4-5 2; 1-5 7], "
         "demand = [10, 20, 15, 30, 5, 25], candidates = [0, 1, 2, 3, 4, 5], p = 2, coverage = 4",
         "coverage is given twice: 15 min and 4"},
        {"Distance band weights with a 4 metres band: x = [0, 1, 3, 6, 10], y = [0, 0, 0, 0, 0], threshold = 2.5",
         "threshold is given twice: 4 m and 2.5"},
        {"Kernel density with a bandwidth of 3 hours: x = [0.2, 1.4, 2.6, 5.1], y = [0.3, 1.2, 0.1, 4.8], px = 1, "
         "py = 0.5, bandwidth = 2, kernel = epanechnikov",
         "bandwidth is given twice: 3 h and 2"},
        {"Auxiliary latitudes at 46 degrees: lat = 45, ellipsoid = WGS84", "lat is given twice: 46 deg and 45"},
        {"Orthographic on a sphere of 6000 kilometres: lat = 40, lon = 10, lat0 = 45, lon0 = 0, R = 6371 km",
         "R is given twice: 6000 km and 6371 km"},
        // a word no unit table knows, after a limit word
        {std::string("Service area within 12 flurbs: ") + kNetworkJson, "the words beside 12 flurbs make it a limit"},
    };
    for (const auto& [question, names] : rows) {
        SCOPED_TRACE(question);
        const Reply r = ask(question);
        EXPECT_NE(r.outcome, "SOLVED") << r.text;
        EXPECT_TRUE(says(r.message, names)) << r.message;
    }
}

TEST(SecondValues, TheSameValueSaidAgainReadsOnce) {
    struct Same {
        std::string question;
        const char* symbol;
        double value;
    };
    const Same rows[] = {
        {std::string("Service area within 10 minutes: ") + kNetwork, "cutoff", 10},
        {std::string("Service area within 10 minutes: ") + kNetworkJson, "cutoff", 10},
        {"Two-step floating catchment within 4 minutes: edges = 0-1 2; 1-2 3; 0-2 6; 2-3 1, population = [1000, 500, "
         "800, 200], supply_nodes = [1, 3], capacity = [5, 2], threshold = 4",
         "threshold", 4},
        {"Auxiliary latitudes at 45 degrees: lat = 45, ellipsoid = WGS84", "lat", 45},
        {"Geodesic destination 40 kilometres away: lat1 = 52.2, lon1 = 0.12, azimuth = 45, distance = 40 km, "
         "ellipsoid = WGS84",
         "lat1", 52.2},
    };
    for (const Same& row : rows) {
        SCOPED_TRACE(row.question);
        const Reply r = ask(row.question);
        ASSERT_EQ(r.outcome, "SOLVED") << r.text;
        EXPECT_EQ(input_number(r.json, row.symbol), row.value) << r.text;
    }
}

// A number before the colon that opens the form is a value when the word
// before it is its input's or one of the grammar ("with a power of 3:"),
// never a numbering of what follows: beside the form's own value it is a
// second value of that input.
TEST(SecondValues, AValueBeforeTheFormsColonIsNoNumbering) {
    const char* rows[] = {
        "IDW with a power of 3: x = [0, 10, 0, 10], y = [0, 0, 10, 10], z = [11, 12, 13, 14], px = 2, py = 4, power = 1.5",
        "IDW with power 3: x = [0, 10, 0, 10], y = [0, 0, 10, 10], z = [11, 12, 13, 14], px = 2, py = 4, power = 1.5",
        "Kriging with a sill of 6: x = [0, 10, 0, 10], y = [0, 0, 10, 10], z = [11, 12, 13, 14], px = 4, py = 6, "
        "model = spherical, nugget = 0.1, sill = 2, range = 20",
    };
    for (const char* question : rows) {
        SCOPED_TRACE(question);
        const Reply r = ask(question);
        EXPECT_NE(r.outcome, "SOLVED") << r.text;
    }
}

// An equal angle is no restatement where two inputs in degrees could hold
// it: "a bearing of 45" beside lat1 = 45 and azimuth = 30 contradicts the
// azimuth.
TEST(SecondValues, AnEqualAngleOfOneOfSeveralInputsIsNoRestatement) {
    const Reply r = ask("Geodesic destination on a bearing of 45 degrees: lat1 = 45, lon1 = 0.12, azimuth = 30, "
                        "distance = 100 km, ellipsoid = WGS84");
    EXPECT_NE(r.outcome, "SOLVED") << r.text;
}

// Over a network whose lengths are walking minutes, a length said "about"
// the limit is no second limit: the limit in minutes reads.
TEST(SecondValues, ALengthBesideALimitInMinutesIsNoSecondLimit) {
    const Reply r = ask(
        "Childcare supply around the project. Centres at node 2 (60 places) and node 5 (45 places). Children under 5 "
        "per node 0-6: 180, 240, 95, 310, 150, 205, 130. Walking minutes: 0-1 4.5, 1-2 3.5, 2-3 5, 3-4 4, 4-5 6.5, "
        "5-6 3, 6-0 7.5, 1-5 8, 2-6 9.5. Catchment 8.5 minutes' walk (about 600 m), 2SFCA: places per child at each "
        "node, and each centre's ratio.");
    ASSERT_EQ(r.outcome, "SOLVED") << r.text;
    EXPECT_EQ(input_number(r.json, "threshold"), 8.5);
}

// ---- generated: made-up names around a filled limit and a second value

struct Capability {
    const char* title;        // what the question asks for
    const char* form;         // the filled inputs, "name = value" form
    const char* json;         // the same as JSON
    const char* symbol;       // the filled limit
    double held;              // its value
    bool network;             // the value's unit is the network's own when unsaid
};

constexpr Capability kCapabilities[] = {
    {"service area", "edges = 0-1 4.2; 1-2 3.1; 2-3 2.5, source = 0, cutoff = 10",
     R"({"edges": [[0,1,4.2],[1,2,3.1],[2,3,2.5]], "source": 0, "cutoff": 10})", "cutoff", 10, true},
    {"two-step floating catchment",
     "edges = 0-1 2; 1-2 3; 0-2 6; 2-3 1, population = [1000, 500, 800, 200], supply_nodes = [1, 3], "
     "capacity = [5, 2], threshold = 4",
     R"({"edges": [[0,1,2],[1,2,3],[0,2,6],[2,3,1]], "population": [1000, 500, 800, 200], "supply_nodes": [1, 3], "capacity": [5, 2], "threshold": 4})",
     "threshold", 4, true},
    {"maximal covering location",
     "edges = [0-1 2; 1-2 3; 0-2 6; 2-3 1; 3-4 4; 4-5 2; 1-5 7], demand = [10, 20, 15, 30, 5, 25], "
     "candidates = [0, 1, 2, 3, 4, 5], p = 2, coverage = 4",
     R"({"edges": [[0,1,2],[1,2,3],[0,2,6],[2,3,1],[3,4,4],[4,5,2],[1,5,7]], "demand": [10, 20, 15, 30, 5, 25], "candidates": [0, 1, 2, 3, 4, 5], "p": 2, "coverage": 4})",
     "coverage", 4, true},
    {"distance band weights", "x = [0, 1, 3, 6, 10], y = [0, 0, 0, 0, 0], threshold = 2.5",
     R"({"x": [0, 1, 3, 6, 10], "y": [0, 0, 0, 0, 0], "threshold": 2.5})", "threshold", 2.5, false},
    {"Douglas-Peucker simplification", "x = [0, 1, 2, 3, 4, 5, 6, 7], y = [0, 0.1, -0.1, 5, 6, 7, 8.1, 9], tolerance = 1",
     R"({"x": [0, 1, 2, 3, 4, 5, 6, 7], "y": [0, 0.1, -0.1, 5, 6, 7, 8.1, 9], "tolerance": 1})", "tolerance", 1, false},
    {"kernel density", "x = [0.2, 1.4, 2.6, 5.1], y = [0.3, 1.2, 0.1, 4.8], px = 1, py = 0.5, bandwidth = 2, kernel = epanechnikov",
     R"({"x": [0.2, 1.4, 2.6, 5.1], "y": [0.3, 1.2, 0.1, 4.8], "px": 1, "py": 0.5, "bandwidth": 2, "kernel": "epanechnikov"})",
     "bandwidth", 2, false},
};

// Unit words as people write them out, and a symbol for each kind.
constexpr const char* kUnitWords[] = {"minutes", "minute", "hours", "seconds", "metres", "meters", "kilometres",
                                      "kilometers", "miles", "feet", "degrees", "min", "km", "h"};
constexpr const char* kLimitWords[] = {"within", "up to", "at most", "of", "for", ","};

std::string number_text(double x) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", x);
    return buf;
}

TEST(SecondValues, GeneratedSecondValuesNeverSolveWrong) {
    geo_test::MadeUpWords words(20261216);
    int contradictions = 0, restated_solved = 0, restated = 0;
    for (int round = 0; round < 240; ++round) {
        words.next_question();
        const Capability& cap = kCapabilities[words.below(std::size(kCapabilities))];
        const bool json = words.chance(0.5);
        const bool made_up_unit = words.chance(0.2);
        const std::string unit = made_up_unit ? words.unit() : words.pick(kUnitWords);
        // the same value said again is read in the network's own unit, a time or a length
        const bool same = !made_up_unit && cap.network && unit != "degrees" && words.chance(0.4);
        double value = same ? cap.held : std::round(cap.held * words.between(1.3, 4.0) * 10.0) / 10.0;
        const std::string place = words.name();
        const std::string limit = made_up_unit ? "within" : words.pick(kLimitWords);
        const std::string lead = words.chance(0.5) ? place + " " + cap.title : std::string(cap.title) + " for " + place;
        const std::string question = lead + (limit == "," ? ", " : " " + limit + " ") + number_text(value) + " " + unit +
                                     ": " + (json ? cap.json : cap.form);
        SCOPED_TRACE(question);
        const Reply r = ask(question);
        if (!same) {
            // two values for one input, or a limit in a word no table knows
            EXPECT_NE(r.outcome, "SOLVED") << r.text;
            EXPECT_TRUE(says(r.message, number_text(value))) << r.message;
            ++contradictions;
            continue;
        }
        ++restated;
        if (r.outcome != "SOLVED") continue;  // a refusal is never wrong; the sound readings are counted below
        EXPECT_EQ(input_number(r.json, cap.symbol), cap.held) << r.text;
        ++restated_solved;
    }
    EXPECT_GT(contradictions, 0);
    // the same limit said again in a unit of time or length reads once for most wordings
    EXPECT_GT(restated_solved * 2, restated) << restated_solved << " of " << restated;
}

}  // namespace
