// The network accessibility, facility location and urban geography
// capabilities answered through the engine: the worked examples of each
// method, seeded random agreement with public reference tools (NetworkX,
// exhaustive search, statsmodels, scipy; data/network_reference.py wrote
// data/network_reference.jsonl), and the refusals of bad networks and bad
// node numbers as the user reads them.
#include "geospatial-analytics/tests/data_path.hpp"
#include "geospatial-analytics/src/lib.hpp"
#include "geospatial-analytics/src/procedures/framework/procedure_table.hpp"
#include "geospatial-analytics/tests/capability_requests.hpp"
#include "qv-engine/src/ask/ask_entry.hpp"
#include "qv-engine/src/engine/engine.hpp"
#include "qv-engine/src/text/json.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace geo {
namespace {

using capability_requests::solve;
using capability_requests::solve_json;
using capability_requests::value_named;
using qv::JsonKind;
using qv::JsonValue;

// Topic names are matched character for character against each procedure's topic in
// AgreeWithTheReferenceTools. A native procedure whose topic is listed here must have at least one
// case in the reference file, or that test fails.
const std::set<std::string> kTopics = {"network accessibility", "facility location", "urban geography"};

// Compares an answer value with its expected JSON: null with null, lists item
// by item, numbers within rel_tol of the expected magnitude.
void expect_value(const JsonValue& got, const JsonValue& want, double rel_tol, const std::string& where) {
    // The expected value picks the branch, so null has to be dealt with first: further down, the
    // expected value is read as a number. half_distance is such a case, null when the fitted b is
    // zero or negative.
    if (want.kind == JsonKind::Null) {
        EXPECT_EQ(got.kind, JsonKind::Null) << where;
        return;
    }
    if (want.kind == JsonKind::Array) {
        // A failed ASSERT returns from this call only. When lists are nested, the outer loop goes
        // on to the next item, so one bad row doesn't hide the others.
        ASSERT_EQ(got.kind, JsonKind::Array) << where << ": " << qv::json_write(got);
        // The lengths must agree before the loop, because it indexes the answer's items by the
        // expected list's positions.
        ASSERT_EQ(got.items.size(), want.items.size()) << where << ": " << qv::json_write(got);
        for (std::size_t i = 0; i < want.items.size(); ++i) {
            // The label grows by one index at each level, so a failure names the exact item, such
            // as "shimbel[2]" after the request text.
            expect_value(got.items[i], want.items[i], rel_tol, where + "[" + std::to_string(i) + "]");
        }
        return;
    }
    // What is left must be a number on both sides. The answer is checked here; the expected side
    // is read straight away, so the tables and the reference file may hold only null, lists and
    // numbers as expected values.
    ASSERT_EQ(got.kind, JsonKind::Number) << where << ": " << qv::json_write(got);
    const double w = *qv::json_number_f64(want);
    const double g = *qv::json_number_f64(got);
    // The tolerance is relative: for an expected 42 at 1e-11 the answer may be off by 4.2e-10. The
    // 1e-300 floor applies when the expected value is 0, leaving a bound of about 1e-311, so an
    // expected zero has to come back as zero for practical purposes. A NaN fails too, since no
    // comparison with it is true.
    EXPECT_LE(std::fabs(g - w), rel_tol * std::max(std::fabs(w), 1e-300)) << where << ": got " << qv::json_write(got);
}

// Checks only the outputs that the expected object names and ignores the rest. A case can
// therefore leave out a value that isn't settled or isn't of interest: the covering case with two
// equal optima gives covered and fraction but no facility list.
void expect_outputs(const qv::EngineAnswer& answer, const JsonValue& expected, double rel_tol,
                    const std::string& where) {
    // The outcome comes first so that a refused request reports the engine's own message rather
    // than a string of missing outputs.
    ASSERT_EQ(answer.outcome, "SOLVED") << where << ": " << answer.message;
    for (const qv::JsonMember& want : expected.members) {
        const qv::AnswerValue* got = value_named(answer, want.key);
        // The pointer is read on the next line, so a missing output has to stop this case here.
        // Outputs after it in the expected object then go unchecked for that case.
        ASSERT_NE(got, nullptr) << where << ": " << want.key;
        expect_value(got->value, want.value, rel_tol, where + " " + want.key);
    }
}

// A row is a complete request and the outputs it must give, both as JSON text. For the first
// p-median row, sites 2 and 5 serve node 0 at 10 x 5, node 1 at 20 x 3, node 3 at 30 x 1 and node
// 4 at 5 x 2, which adds up to the expected 150; divided by the total demand of 105 it gives the
// mean of 1.42857142857.
struct WorkedCase {
    const char* request;
    const char* expected;  // outputs to 12 significant digits; node lists and counts exact
};

// The examples that show each method at work: ties at a cutoff, isolated
// nodes, float sums of equal paths, the lowest node winning a tie.
const WorkedCase kWorkedCases[] = {
    // Node 3 lies exactly at the cutoff; node 4 beyond it.
    {R"({"key": "geo_service_area", "inputs": {"edges": "0-1 2; 1-2 3; 0-2 6; 2-3 1; 3-4 4", "source": 0, "cutoff": 6}})",
     R"({"reachable": [0, 1, 2, 3], "count": 4, "farthest": 6})"},
    {R"({"key": "geo_service_area", "inputs": {"edges": "0-1 1; 1-2 1; 2-3 1; 3-4 1", "source": 2, "cutoff": 1.5}})",
     R"({"reachable": [1, 2, 3], "count": 3, "farthest": 1})"},
    // Node 1 is used by no edge: it reaches only itself.
    {R"({"key": "geo_service_area", "inputs": {"edges": "0-2 1; 2-3 1", "source": 1, "cutoff": 5}})",
     R"({"reachable": [1], "count": 1, "farthest": 0})"},
    // 0.1 + 0.2 through node 1 exceeds the direct 0.3, which is kept.
    {R"({"key": "geo_service_area", "inputs": {"edges": "0-1 0.1; 1-2 0.2; 0-2 0.3", "source": 0, "cutoff": 0.3}})",
     R"({"reachable": [0, 1, 2], "count": 3, "farthest": 0.3})"},
    // Nodes 1 and 2 tie at 9: the lower number is the most accessible.
    {R"({"key": "geo_shimbel_index", "inputs": {"edges": "0-1 2; 1-2 3; 0-2 6; 2-3 1"}})",
     R"({"shimbel": [13, 9, 9, 11], "total": 42, "most_accessible": 1})"},
    {R"({"key": "geo_shimbel_index", "inputs": {"edges": "0-1 0.1; 1-2 0.2; 0-2 0.3"}})",
     R"({"shimbel": [0.4, 0.3, 0.5], "total": 1.2, "most_accessible": 1})"},
    // Node 2 is exactly at the threshold of site 1.
    {R"({"key": "geo_two_step_floating_catchment", "inputs": {"edges": "0-1 2; 1-2 3; 0-2 6; 2-3 1",
         "population": [1000, 500, 800, 200], "supply_nodes": [1, 3], "capacity": [5, 2], "threshold": 3}})",
     R"({"accessibility": [0.00217391304348, 0.00217391304348, 0.00417391304348, 0.002],
         "ratios": [0.00217391304348, 0.002]})"},
    {R"({"key": "geo_two_step_floating_catchment", "inputs": {"edges": "0-1 5; 1-2 5; 2-3 5; 3-4 5",
         "population": [100, 200, 300, 400, 500], "supply_nodes": [0, 4], "capacity": [3, 6], "threshold": 10}})",
     R"({"accessibility": [0.005, 0.005, 0.01, 0.005, 0.005], "ratios": [0.005, 0.005]})"},
    // Node 4 has no edge: a site there serves only its own population.
    {R"({"key": "geo_two_step_floating_catchment", "inputs": {"edges": "0-1 1; 1-2 1",
         "population": [10, 20, 30, 0, 40], "supply_nodes": [4, 0], "capacity": [8, 3], "threshold": 1}})",
     R"({"accessibility": [0.1, 0.1, 0, 0, 0.2], "ratios": [0.2, 0.1]})"},
    {R"({"key": "geo_network_connectivity_indices", "inputs": {"edges": "0-1; 1-2; 2-3; 3-0; 0-2"}})",
     R"({"vertices": 4, "edges": 5, "components": 1, "cyclomatic": 2, "alpha": 0.666666666667, "beta": 1.25,
         "gamma": 0.833333333333})"},
    {R"({"key": "geo_network_connectivity_indices", "inputs": {"edges": "0-1; 1-2; 3-4; 4-5; 5-3"}})",
     R"({"vertices": 6, "edges": 5, "components": 2, "cyclomatic": 1, "alpha": 0.142857142857,
         "beta": 0.833333333333, "gamma": 0.416666666667})"},
    // A repeated and a reversed edge are one link; lengths are not read.
    {R"({"key": "geo_network_connectivity_indices", "inputs": {"edges": "0-1 4.5; 1-0 2; 1-2 3; 2-0 7; 0-1 1"}})",
     R"({"vertices": 3, "edges": 3, "components": 1, "cyclomatic": 1, "alpha": 1, "beta": 1, "gamma": 1})"},
    // Only named nodes count; the complete network on five nodes is not planar.
    {R"({"key": "geo_network_connectivity_indices", "inputs": {"edges": "0-7; 7-9"}})",
     R"({"vertices": 3, "edges": 2, "components": 1, "cyclomatic": 0, "alpha": 0, "beta": 0.666666666667,
         "gamma": 0.666666666667})"},
    {R"({"key": "geo_network_connectivity_indices",
         "inputs": {"edges": "0-1; 0-2; 0-3; 0-4; 1-2; 1-3; 1-4; 2-3; 2-4; 3-4"}})",
     R"({"vertices": 5, "edges": 10, "components": 1, "cyclomatic": 6, "alpha": 1.2, "beta": 2,
         "gamma": 1.11111111111})"},
    {R"({"key": "geo_detour_index", "inputs": {"coords": "0 0; 3 0; 3 4; 0 4", "edges": "0-1; 1-2; 2-3",
         "origin": 0, "destination": 2}})",
     R"({"network_distance": 7, "euclidean_distance": 5, "detour_index": 1.4})"},
    {R"({"key": "geo_detour_index", "inputs": {"coords": [[0, 0], [1, 1], [2, 0], [3, 1], [4, 0]],
         "edges": "0-1; 1-2; 2-3; 3-4; 0-2", "origin": 0, "destination": 4}})",
     R"({"network_distance": 4.82842712475, "euclidean_distance": 4, "detour_index": 1.20710678119})"},
    {R"({"key": "geo_detour_index", "inputs": {"coords": "0 0; 3 0; 3 4; 0 4", "edges": "0-1 99; 1-2 1; 2-3 1",
         "origin": 3, "destination": 0}})",
     R"({"network_distance": 10, "euclidean_distance": 4, "detour_index": 2.5})"},
    // The runner-up set (3, 5) totals 165.
    {R"({"key": "geo_p_median", "inputs": {"edges": "0-1 2; 1-2 3; 0-2 6; 2-3 1; 3-4 4; 4-5 2; 1-5 7",
         "demand": [10, 20, 15, 30, 5, 25], "candidates": [5, 4, 3, 2, 1, 0], "p": 2}})",
     R"({"objective": 150, "facilities": [2, 5], "mean_distance": 1.42857142857})"},
    {R"({"key": "geo_p_median", "inputs": {"edges": "0-1 1; 1-2 1; 2-3 1; 3-4 1; 4-5 1",
         "demand": [5, 1, 1, 1, 1, 7], "candidates": [0, 2, 3, 5], "p": 1}})",
     R"({"objective": 33, "facilities": [3], "mean_distance": 2.0625})"},
    // One combination: no tie test, even with no demand at all.
    {R"({"key": "geo_p_median", "inputs": {"edges": "0-1 1; 1-2 1", "demand": [0, 0, 0], "candidates": [2, 0],
         "p": 2}})",
     R"({"objective": 0, "facilities": [0, 2], "mean_distance": 0})"},
    // (2, 4) and (2, 5) both cover 95: equal optima are no error.
    {R"({"key": "geo_maximal_covering_location", "inputs": {"edges": "0-1 2; 1-2 3; 0-2 6; 2-3 1; 3-4 4; 4-5 2; 1-5 7",
         "demand": [10, 20, 15, 30, 5, 25], "candidates": [0, 1, 2, 3, 4, 5], "p": 2, "coverage": 3}})",
     R"({"covered": 95, "fraction": 0.904761904762})"},
    {R"({"key": "geo_maximal_covering_location", "inputs": {"edges": "0-1 2; 1-2 3; 0-2 6; 2-3 1; 3-4 4; 4-5 2; 1-5 7",
         "demand": [10, 20, 15, 30, 5, 25], "candidates": [0, 1, 2, 3, 4, 5], "p": 2, "coverage": 2.99}})",
     R"({"covered": 75, "fraction": 0.714285714286})"},
    {R"({"key": "geo_maximal_covering_location", "inputs": {"edges": "0-1 1; 1-2 1; 2-3 1; 3-4 1; 4-5 1",
         "demand": [5, 1, 1, 1, 1, 7], "candidates": [0, 2, 3, 5], "p": 1, "coverage": 0.5}})",
     R"({"covered": 7, "fraction": 0.4375})"},
    {R"({"key": "geo_closest_facility", "inputs": {"edges": "0-1 2; 1-2 3; 0-2 6; 2-3 1; 3-4 4", "facilities": [3, 0]}})",
     R"({"nearest": [0, 0, 3, 3, 3], "distance": [0, 2, 1, 0, 4], "mean_distance": 1.4})"},
    // Node 2 is 0.30000000000000004 from node 0 and 0.3 from node 3: no tie.
    {R"({"key": "geo_closest_facility", "inputs": {"edges": "0-1 0.1; 1-2 0.2; 2-3 0.3", "facilities": [0, 3]}})",
     R"({"nearest": [0, 0, 3, 3], "distance": [0, 0.1, 0.3, 0], "mean_distance": 0.1})"},
    // Node 1 has no edge and serves itself.
    {R"({"key": "geo_closest_facility", "inputs": {"edges": "0-2 1", "facilities": [0, 1]}})",
     R"({"nearest": [0, 1, 0], "distance": [0, 0, 1], "mean_distance": 0.333333333333})"},
    // Node 0: 50/2 + 80/5 + 20/6.
    {R"({"key": "geo_gravity_accessibility", "inputs": {"edges": "0-1 2; 1-2 3; 0-2 6; 2-3 1",
         "opportunities": [100, 50, 80, 20], "beta": 1, "impedance": "power"}})",
     R"({"accessibility": [44.3333333333, 81.6666666667, 56.6666666667, 109.166666667]})"},
    // 20 e^-0.5 + 30 e^-1 + 40 e^-0.5 for node 0; node 4 has no edge.
    {R"({"key": "geo_gravity_accessibility", "inputs": {"edges": "0-1 5; 1-2 5; 2-3 5; 3-0 5",
         "opportunities": [10, 20, 30, 40, 50], "beta": 0.1, "impedance": "exponential"}})",
     R"({"accessibility": [47.4282228179, 38.9764040354, 40.0706339945, 31.6188152119, 0]})"},
    {R"({"key": "geo_huff_model", "inputs": {"edges": "0-1 2; 1-2 3; 0-2 6; 2-3 1; 1-3 5", "origin": 0,
         "stores": [1, 2, 3], "attractiveness": [5000, 12000, 8000], "alpha": 1, "beta": 2}})",
     R"({"probabilities": [0.640295959021, 0.245873648264, 0.113830392715], "distances": [2, 5, 6]})"},
    {R"({"key": "geo_huff_model", "inputs": {"edges": "0-1 1; 1-2 1; 2-3 1; 3-4 1", "origin": 2, "stores": [4, 0],
         "attractiveness": [300, 100], "alpha": 1, "beta": 1.5}})",
     R"({"probabilities": [0.75, 0.25], "distances": [2, 2]})"},
    {R"({"key": "geo_huff_model", "inputs": {"edges": "0-1 1; 1-2 1; 2-3 1; 3-4 1", "origin": 2, "stores": [4, 0],
         "attractiveness": [300, 100], "alpha": 0, "beta": 1.5}})",
     R"({"probabilities": [0.5, 0.5], "distances": [2, 2]})"},
    {R"({"key": "geo_segregation_exposure", "inputs": {"x": [100, 200, 50, 800], "t": [1000, 1000, 1000, 1000]}})",
     R"({"isolation": 0.602173913043, "exposure": 0.397826086957, "correlation_ratio": 0.441647597254})"},
    {R"({"key": "geo_segregation_exposure", "inputs": {"x": [10, 20], "t": [100, 200]}})",
     R"({"isolation": 0.1, "exposure": 0.9, "correlation_ratio": 0})"},
    {R"({"key": "geo_segregation_exposure", "inputs": {"x": [1, 0], "t": [1, 1]}})",
     R"({"isolation": 1, "exposure": 0, "correlation_ratio": 1})"},
    {R"({"key": "geo_segregation_evenness", "inputs": {"x": [100, 200, 50, 800], "t": [1000, 1000, 1000, 1000]}})",
     R"({"dissimilarity": 0.625476735317, "gini": 0.717009916095})"},
    {R"({"key": "geo_segregation_evenness", "inputs": {"x": [0, 10, 990], "t": [500, 500, 1000]}})",
     R"({"dissimilarity": 0.98, "gini": 0.985})"},
    {R"({"key": "geo_segregation_evenness", "inputs": {"x": [10, 20], "t": [100, 200]}})",
     R"({"dissimilarity": 0, "gini": 0, "theil_h": 0})"},
    {R"({"key": "geo_segregation_evenness", "inputs": {"x": [1, 0], "t": [1, 1]}})",
     R"({"dissimilarity": 1, "gini": 1, "theil_h": 1})"},
    {R"({"key": "geo_rank_size_rule", "inputs": {"populations": [15, 60, 20, 30]}})",
     R"({"q": 1, "P1_fit": 60, "r_squared": 1, "primacy": 2})"},
    {R"({"key": "geo_density_gradient", "inputs": {"r": [0, 1, 2], "D": [1000, 500, 250]}})",
     R"({"D0": 1000, "b": 0.69314718056, "r_squared": 1, "half_distance": 1})"},
    {R"({"key": "geo_density_gradient", "inputs": {"r": [1, 2, 3], "D": [100, 200, 400]}})",
     R"({"D0": 50, "b": -0.69314718056, "r_squared": 1, "half_distance": null})"},
    {R"({"key": "geo_density_gradient", "inputs": {"r": [1, 2, 3], "D": [100, 100, 100]}})",
     R"({"D0": 100, "b": 0, "r_squared": 1, "half_distance": null})"},
};

// Runs each row through the engine. Failures inside expect_outputs end only that row's check, so
// one run shows all the rows that are wrong; only an expected text that doesn't parse ends the
// whole test.
TEST(NetworkCapabilities, WorkedExamples) {
    for (const WorkedCase& c : kWorkedCases) {
        qv::JsonParseResult expected = qv::json_parse(c.expected);
        // Catches a slip in the table itself, and prints the faulty text, before it could look
        // like a wrong answer from the engine.
        ASSERT_FALSE(expected.error) << c.expected;
        // Rounding to 12 significant digits can move a value by up to 5e-12 of its size, so 1e-11
        // is about as tight as the table allows. 0.666666666667, for example, is some 5e-13 away
        // from 2/3 in relative terms.
        expect_outputs(solve(c.request), expected.value, 1e-11, c.request);
    }
}

// Node numbers and counts are whole Floats (4.0), never ints.
TEST(NetworkCapabilities, NodeNumbersAndCountsAreFloats) {
    // Uses the first worked row by position, so that row has to stay first in kWorkedCases or the
    // texts below no longer fit.
    qv::EngineAnswer a = solve(kWorkedCases[0].request);
    ASSERT_EQ(a.outcome, "SOLVED");
    // The written text is compared because expect_value reads both sides as doubles and can't tell
    // 4 from 4.0. The match also depends on json_write putting no spaces after commas.
    EXPECT_EQ(qv::json_write(value_named(a, "reachable")->value), "[0.0,1.0,2.0,3.0]");
    EXPECT_EQ(qv::json_write(value_named(a, "count")->value), "4.0");
}

// Flows made exactly by T = 0.002 O^0.8 D^0.5 d^-1.5 give the model back.
TEST(NetworkCapabilities, PoissonFitRecoversAnExactModel) {
    // Position i in the three arrays describes one origin and destination pair. Masses and
    // distances have to vary across the pairs and not be tied to one another: the refusal table
    // shows constant distances, and D always twice O, being turned down.
    const double O[] = {500000, 200000, 900000, 300000, 100000, 400000, 800000, 250000};
    const double D[] = {300000, 400000, 600000, 200000, 300000, 100000, 500000, 200000};
    const double d[] = {50, 120, 40, 90, 200, 70, 60, 110};
    // Ds holds the destination masses and ds the distances; the two names differ only in case, as
    // do the request's "D" and "d".
    std::string T, Os, Ds, ds;
    // A double written with %.17g takes at most 24 characters, so 64 leaves ample room for it and
    // the separator.
    char buf[64];
    for (std::size_t i = 0; i < std::size(O); ++i) {
        // The first item gets no separator, because a leading comma would make the JSON list
        // invalid.
        const char* sep = i ? ", " : "";
        // Seventeen significant digits are enough to read back the same double, so the engine sees
        // the flows exactly as computed here. With fewer digits the data would no longer follow
        // the model closely enough for the 1e-10 check. The first pair gives a flow of about
        // 112.3, which is deliberately left unrounded.
        std::snprintf(buf, sizeof buf, "%s%.17g", sep, 0.002 * std::pow(O[i], 0.8) * std::pow(D[i], 0.5) * std::pow(d[i], -1.5));
        T += buf;
        std::snprintf(buf, sizeof buf, "%s%.17g", sep, O[i]);
        Os += buf;
        std::snprintf(buf, sizeof buf, "%s%.17g", sep, D[i]);
        Ds += buf;
        std::snprintf(buf, sizeof buf, "%s%.17g", sep, d[i]);
        ds += buf;
    }
    const std::string request = R"({"key": "geo_gravity_model_poisson_fit", "inputs": {"T": [)" + T + "], \"O\": [" + Os +
                                "], \"D\": [" + Ds + "], \"d\": [" + ds + "]}}";
    // gamma is expected as +1.5 although the flows were made with d to the power -1.5: the output
    // is the size of the distance decay, with the minus sign belonging to the model.
    qv::JsonParseResult expected = qv::json_parse(R"({"k": 0.002, "alpha": 0.8, "beta": 0.5, "gamma": 1.5})");
    // The tolerance is ten times wider than for the worked examples, and a short label replaces
    // the request, whose long number lists would swamp a failure message.
    expect_outputs(solve(request), expected.value, 1e-10, "exact gravity model");
}

std::filesystem::path reference_data() {
    return geo_test::test_data_path("network_reference.jsonl");
}

// Seeded random networks and data sets; see data/network_reference.py.
TEST(NetworkCapabilities, AgreeWithTheReferenceTools) {
    std::ifstream in(reference_data());
    // Without this check an unreadable file would run the loop zero times and fail only at the
    // count below, with no hint of the path that was tried.
    ASSERT_TRUE(in) << reference_data();
    std::set<std::string> covered;
    std::string line;
    int cases = 0;
    // Each line has to be one complete JSON object with a "request" and an "expected" member. Both
    // are read without a null check, and a line that doesn't parse ends the test.
    while (std::getline(in, line)) {
        qv::JsonParseResult parsed = qv::json_parse(line);
        ASSERT_FALSE(parsed.error) << line;
        // This refers into parsed, so it is valid only within the current turn of the loop.
        const JsonValue& request = *qv::json_get(parsed.value, "request");
        const std::string key(qv::json_get_string(request, "key"));
        // statsmodels iterates to its own tolerance; the rest agree to rounding.
        const double tol = key == "geo_gravity_model_poisson_fit" ? 1e-7 : 1e-9;
        // The request is already parsed, so it goes to solve_json rather than solve. Only the
        // first 160 characters of the line serve as the label; a shorter line is used whole.
        expect_outputs(solve_json(request), *qv::json_get(parsed.value, "expected"), tol, line.substr(0, 160));
        // The key is recorded even when the comparison above failed, since expect_outputs returns
        // here either way. The check at the end therefore asks whether a procedure has a case, not
        // whether its cases passed.
        covered.insert(key);
        ++cases;
    }
    // Guards against a cut-off or nearly empty reference file, which would otherwise pass with
    // little compared.
    EXPECT_GE(cases, 100);
    // Goes from the table of native procedures back to the file. Adding a native procedure under
    // one of kTopics without adding reference cases for it fails here.
    for (const NativeProcedure& row : native_procedures()) {
        const qv::Procedure* p = qv::find_procedure_by_key(domain_model().pack.procedures, row.key);
        // Rows without a body, and rows whose key the domain's pack doesn't know, are passed over;
        // the null test on p also has to come before its topic is read.
        if (row.body && p && kTopics.count(p->topic)) {
            EXPECT_TRUE(covered.count(std::string(row.key))) << row.key;
        }
    }
}

// The request must be valid JSON with a known key, because the test looks the procedure up from
// it. The message is written without the capability's name and without the final full stop, which
// the test adds.
struct Refusal {
    const char* request;
    const char* message;  // the body's message, shown after the capability's name
};

// Several rows hold more than one mistake and so also fix the order of the checks. Node 4 out of
// range is reported before a beta of 0, a negative opportunity before a beta of 0, and a count of
// 5 in a unit of 3 before the count of -1. Reordering checks in a procedure can break these rows.
// In the overflow rows the inputs are finite but the results aren't: 1e300 / 1e-300 would be
// 1e600, and two distances of 1e308 add up to 2e308, past the limit of about 1.8e308.
const Refusal kRefusals[] = {
    // Bad networks, read before anything else.
    {R"({"key": "geo_service_area", "inputs": {"edges": "0-1 2; 3-3 1", "source": 0, "cutoff": 6}})",
     "an edge must join two different nodes"},
    {R"({"key": "geo_service_area", "inputs": {"edges": "0-1 2; 1-2 0", "source": 0, "cutoff": 6}})",
     "edge lengths must be positive"},
    {R"({"key": "geo_shimbel_index", "inputs": {"edges": "0-1 2; 1-2 -3"}})", "edge lengths must be positive"},
    {R"({"key": "geo_shimbel_index", "inputs": {"edges": "0-1; 1-2"}})", "every edge needs a length ('0-1 4.5')"},
    {R"({"key": "geo_shimbel_index", "inputs": {"edges": "A-1 2"}})",
     "a node must be a whole number (nodes are numbered 0 .. n-1)"},
    {R"({"key": "geo_shimbel_index", "inputs": {"edges": "0-1.0 2"}})",
     "a node must be a whole number (nodes are numbered 0 .. n-1)"},
    {R"({"key": "geo_shimbel_index", "inputs": {"edges": "0-500 2"}})", "the network may have at most 500 nodes"},
    {R"({"key": "geo_shimbel_index", "inputs": {"edges": "0-1 1; 2-3 1"}})",
     "the network must be connected (every node numbered 0 .. n-1 must be reachable)"},
    {R"({"key": "geo_shimbel_index", "inputs": {"edges": "0-2 1"}})",
     "the network must be connected (every node numbered 0 .. n-1 must be reachable)"},
    {R"({"key": "geo_gravity_accessibility", "inputs": {"edges": "0-1 2; 1-4 3", "opportunities": [1, 2, 3, 4],
         "beta": 0, "impedance": "power"}})",
     "the edges use node 4, but only nodes 0 .. 3 exist"},
    {R"({"key": "geo_p_median", "inputs": {"edges": "0-1 2; 1-99999999999999999999999 3", "demand": [1, 2, 3],
         "candidates": [0], "p": 1}})",
     "the edges use node 99999999999999999999999, but only nodes 0 .. 2 exist"},
    {R"({"key": "geo_p_median", "inputs": {"edges": "0-1 2; 1-2 3", "demand": [1, 2, 3, 4], "candidates": [0, 1],
         "p": 1}})",
     "the network must be connected"},
    // Node numbers given as numbers.
    {R"({"key": "geo_service_area", "inputs": {"edges": "0-1 2; 1-2 3", "source": 2.5, "cutoff": 6}})",
     "the source must be a node of the network"},
    {R"({"key": "geo_service_area", "inputs": {"edges": "0-1 2; 1-2 3", "source": 3, "cutoff": 6}})",
     "the source must be a node of the network"},
    {R"({"key": "geo_service_area", "inputs": {"edges": "0-1 2; 1-2 3", "source": 0, "cutoff": 0}})",
     "the cutoff must be a positive number"},
    {R"({"key": "geo_two_step_floating_catchment", "inputs": {"edges": "0-1 2", "population": [1, 2],
         "supply_nodes": [1, 1], "capacity": [1, 1], "threshold": 3}})",
     "each supply node may be listed once"},
    {R"({"key": "geo_two_step_floating_catchment", "inputs": {"edges": "0-1 2", "population": [1, 2],
         "supply_nodes": [1.5], "capacity": [1], "threshold": 3}})",
     "the supply sites must be nodes of the network"},
    {R"({"key": "geo_two_step_floating_catchment", "inputs": {"edges": "0-1 2", "population": [1, -2],
         "supply_nodes": [1], "capacity": [1], "threshold": 3}})",
     "each population must be zero or positive"},
    {R"({"key": "geo_two_step_floating_catchment", "inputs": {"edges": "0-1 2", "population": [1, 2],
         "supply_nodes": [0, 1], "capacity": [1, 2, 3], "threshold": 3}})",
     "give one capacity per supply site"},
    // Finite inputs whose ratios or sums leave the float range are refused,
    // never shown as values.
    {R"({"key": "geo_two_step_floating_catchment", "inputs": {"edges": "0-1 1", "population": [1e-300, 0],
         "supply_nodes": [0], "capacity": [1e300], "threshold": 0.5}})",
     "a capacity is too large for the population in its site's catchment"},
    {R"({"key": "geo_gravity_accessibility", "inputs": {"edges": "0-1 1; 1-2 1", "opportunities": [1.5e308, 1.5e308, 1.5e308],
         "beta": 0.001, "impedance": "exponential"}})",
     "the opportunities are too large to add up"},
    {R"({"key": "geo_closest_facility", "inputs": {"edges": "0-1 1e308; 0-2 1e308", "facilities": [0]}})",
     "the edge lengths are too large to add up"},
    {R"({"key": "geo_network_connectivity_indices", "inputs": {"edges": "0-0; 1-2; 2-3"}})",
     "an edge must join two different nodes"},
    {R"({"key": "geo_network_connectivity_indices", "inputs": {"edges": "0-1"}})", "the network needs at least 3 nodes"},
    {R"({"key": "geo_detour_index", "inputs": {"coords": "0 0; 3 0; 3 4; 0 4", "edges": "0-1; 1-1; 2-3",
         "origin": 0, "destination": 2}})",
     "edge lengths must be positive"},
    {R"({"key": "geo_detour_index", "inputs": {"coords": "0 0; 3 0; 3 4; 0 4", "edges": "0-1; 1-4", "origin": 0,
         "destination": 1}})",
     "every edge must join nodes that have coordinates"},
    {R"({"key": "geo_detour_index", "inputs": {"coords": "0 0 1; 3 0 1", "edges": "0-1", "origin": 0,
         "destination": 1}})",
     "give the x and y of every node (an n x 2 matrix)"},
    {R"({"key": "geo_detour_index", "inputs": {"coords": "0 0; 3 0; 3 4; 0 4", "edges": "0-1; 1-2", "origin": 0,
         "destination": 0}})",
     "the origin and destination must be two different nodes"},
    {R"({"key": "geo_detour_index", "inputs": {"coords": "0 0; 3 0; 3 4; 0 4", "edges": "0-1; 1-2", "origin": 0,
         "destination": 3}})",
     "the destination is not reachable from the origin"},
    {R"({"key": "geo_detour_index", "inputs": {"coords": "0 0; 3 0; 0 0", "edges": "0-1; 1-2", "origin": 0,
         "destination": 2}})",
     "the origin and destination coincide in space"},
    {R"({"key": "geo_p_median", "inputs": {"edges": "0-1 1; 1-2 1", "demand": [1, 0, 1], "candidates": [0, 2],
         "p": 1}})",
     "two facility sets are equally good: the p-median is not unique"},
    {R"({"key": "geo_p_median", "inputs": {"edges": "0-1 1; 1-2 1", "demand": [1, 0, 1], "candidates": [0, 2.5],
         "p": 1}})",
     "the candidates must be nodes of the network"},
    {R"({"key": "geo_p_median", "inputs": {"edges": "0-1 1; 1-2 1", "demand": [1, 0, 1], "candidates": [2, 2],
         "p": 1}})",
     "each candidate may be listed once"},
    {R"({"key": "geo_p_median", "inputs": {"edges": "0-1 1; 1-2 1", "demand": [1, 0, 1], "candidates": [0, 1, 2],
         "p": 4}})",
     "p must be a whole number from 1 to the number of candidates"},
    {R"({"key": "geo_maximal_covering_location", "inputs": {"edges": "0-1 1; 1-2 1", "demand": [1, 0, 1],
         "candidates": [0, 2], "p": 1, "coverage": 0}})",
     "the coverage distance must be a positive number"},
    {R"({"key": "geo_closest_facility", "inputs": {"edges": "0-1 1; 1-2 1", "facilities": [0, 2]}})",
     "two facilities are equally near a node: the nearest is not unique"},
    {R"({"key": "geo_closest_facility", "inputs": {"edges": "0-1 1; 2-3 1", "facilities": [0]}})",
     "every node must be able to reach a facility"},
    {R"({"key": "geo_closest_facility", "inputs": {"edges": "0-1 1; 1-4 1", "facilities": [5]}})",
     "the facilities must be nodes of the network"},
    {R"({"key": "geo_gravity_accessibility", "inputs": {"edges": "0-1 2", "opportunities": [1, -1], "beta": 0,
         "impedance": "power"}})",
     "each opportunity must be zero or positive"},
    {R"({"key": "geo_gravity_accessibility", "inputs": {"edges": "0-1 2", "opportunities": [1, 1], "beta": 0,
         "impedance": "power"}})",
     "beta must be a positive number"},
    {R"({"key": "geo_huff_model", "inputs": {"edges": "0-1 1; 1-2 1", "origin": 0.5, "stores": [1],
         "attractiveness": [1], "alpha": 1, "beta": 2}})",
     "the origin must be a node of the network"},
    {R"({"key": "geo_huff_model", "inputs": {"edges": "0-1 1; 1-2 1", "origin": 0, "stores": [0, 1],
         "attractiveness": [1, 2], "alpha": 1, "beta": 2}})",
     "a store at the origin node has zero distance (the model is undefined)"},
    {R"({"key": "geo_huff_model", "inputs": {"edges": "0-1 1; 2-3 1", "origin": 0, "stores": [2, 1],
         "attractiveness": [1, 2], "alpha": 1, "beta": 2}})",
     "every store must be reachable from the origin"},
    {R"({"key": "geo_huff_model", "inputs": {"edges": "0-1 1; 1-2 1", "origin": 0, "stores": [1, 2],
         "attractiveness": [1, 2], "alpha": 1, "beta": 0}})",
     "beta must be positive"},
    {R"({"key": "geo_gravity_model_poisson_fit", "inputs": {"T": [1, 2, 3, 4, 5, 6], "O": [1, 2, 3, 4, 5, 6],
         "D": [2, 4, 6, 8, 10, 12], "d": [3, 1, 4, 1, 5, 9]}})",
     "the equations are singular (the data do not determine the parameters)"},
    {R"({"key": "geo_gravity_model_poisson_fit", "inputs": {"T": [0, 0, 0, 0, 0, 0], "O": [1, 2, 3, 4, 5, 6],
         "D": [6, 2, 4, 3, 1, 5], "d": [3, 1, 4, 1, 5, 9]}})",
     "the flows must not all be zero"},
    {R"({"key": "geo_gravity_model_poisson_fit", "inputs": {"T": [1, 2, 3, 4, 5, 6], "O": [1, 2, 3, 4, 5, 6],
         "D": [6, 2, 4, 3, 1, 5], "d": [7, 7, 7, 7, 7, 7]}})",
     "masses and distances must vary across the pairs"},
    {R"({"key": "geo_segregation_exposure", "inputs": {"x": [5, -1], "t": [3, 10]}})",
     "a group count cannot exceed its unit's total"},
    {R"({"key": "geo_segregation_evenness", "inputs": {"x": [0, 0], "t": [3, 10]}})",
     "the group must be present but not the whole population"},
    {R"({"key": "geo_segregation_evenness", "inputs": {"x": [1, 2, 3], "t": [3, 10]}})",
     "give the group count and the total of every areal unit (at least 2 units)"},
    {R"({"key": "geo_rank_size_rule", "inputs": {"populations": [10, 0, 5]}})", "each population must be a positive number"},
    {R"({"key": "geo_density_gradient", "inputs": {"r": [2, 2, 2], "D": [1, 2, 3]}})",
     "the x values must not all be equal"},
    {R"({"key": "geo_density_gradient", "inputs": {"r": [-1, 2, 3], "D": [0, 1, 1]}})",
     "each distance must be zero or positive"},
    {R"({"key": "geo_density_gradient", "inputs": {"r": [1, 2, 3], "D": [1, 2, 3, 4]}})",
     "give one density per distance (at least 3)"},
};

TEST(NetworkCapabilities, RefusalsAsTheUserSeesThem) {
    for (const Refusal& r : kRefusals) {
        // Adds the request to every failure reported in this turn of the loop, so the checks below
        // need no label of their own.
        SCOPED_TRACE(r.request);
        // This parse serves only to find the key; solve is given the original text and reads it by
        // itself.
        qv::JsonParseResult parsed = qv::json_parse(r.request);
        const qv::Procedure* p =
            qv::find_procedure_by_key(domain_model().pack.procedures, qv::json_get_string(parsed.value, "key"));
        // The name is read through p below. A key that isn't in the pack stops the whole test
        // here, leaving the later rows unchecked.
        ASSERT_NE(p, nullptr);
        qv::EngineAnswer answer = solve(r.request);
        EXPECT_EQ(answer.outcome, "INVALID_INPUT");
        // The whole message is compared, so wording, punctuation and the name in front are all
        // fixed. Because the name comes from the pack, renaming a capability doesn't touch the
        // rows of the table.
        EXPECT_EQ(answer.message, p->name + ": " + r.message + ".");
    }
}

// More than 20000 combinations are refused before any path is computed;
// 50 candidates taken 3 at a time (19600) are solved.
TEST(NetworkCapabilities, CombinationLimit) {
    // Builds a p-median request on a path of 60 nodes, so that the number of combinations depends
    // only on the two arguments. candidates may be at most 60, as candidate numbers beyond 59
    // would not be nodes of the network.
    auto request = [](int candidates, int p) {
        std::string edges, demand, cands;
        // Writes the 59 edges 0-1 to 58-59 with lengths running 1 to 7 and then starting again:
        // 0-1 has length 1, 6-7 has length 7, 7-8 has length 1. One unbroken path keeps the
        // network connected, which p-median requires.
        for (int i = 0; i + 1 < 60; ++i) edges += (i ? "; " : "") + std::to_string(i) + "-" + std::to_string(i + 1) + " " + std::to_string(1 + i % 7);
        // Demands lie between 1 and 11 in a scattered order, beginning 1, 5, 9, 2. The uneven
        // lengths and demands matter because two equally good sets would be refused as not unique,
        // and the case at the limit has to be solved.
        for (int i = 0; i < 60; ++i) demand += (i ? ", " : "") + std::to_string(1 + (i * 37) % 11);
        for (int i = 0; i < candidates; ++i) cands += (i ? ", " : "") + std::to_string(i);
        // The raw string pieces end in the middle of the JSON, with the quotes and brackets around
        // each list split between neighbouring pieces. An edit to one piece has to keep its
        // partner in step.
        return R"({"key": "geo_p_median", "inputs": {"edges": ")" + edges + R"(", "demand": [)" + demand +
               R"(], "candidates": [)" + cands + R"(], "p": )" + std::to_string(p) + "}}";
    };
    // 51 candidates taken 3 at a time give 51 x 50 x 49 / 6 = 20825 combinations, just over the
    // limit, while one candidate fewer gives 19600.
    qv::EngineAnswer over = solve(request(51, 3));
    // The capability's name is spelled out here, unlike in the refusal table, so renaming it in
    // the pack means changing this line too.
    EXPECT_EQ(over.message, "p-median facility location on a network: too many candidate combinations (at most 20000).");
    qv::EngineAnswer at = solve(request(50, 3));
    // The message is printed on failure because a refusal could come from the limit or from a tie
    // for the best set, and the outcome alone wouldn't tell them apart.
    EXPECT_EQ(at.outcome, "SOLVED") << at.message;
}

// A network written in brackets after its name, or alone in a question, is
// read as the edges input, in questions that no documented form matches.
TEST(NetworkCapabilities, QuestionsReadTheirNetwork) {
    // value is compared with the output itself or, when the output is a list, with its first item.
    // For the Huff question that is the distance to store 1.
    struct Case {
        const char* question;
        const char* key;
        const char* output;
        double value;
    };
    // The expected numbers can be worked out by hand. In the Shimbel ring the distance sums of
    // nodes 0 to 3 are 18, 13, 13 and 16, which makes 60. The detour path has three steps of
    // length 2 taken from the coordinates, which makes 6.
    const Case cases[] = {
        {"Shimbel index: edges = [0-1 3; 1-2 4; 2-3 2; 3-0 8]", "geo_shimbel_index", "total", 60},
        {"Huff model: edges = [0-1 2; 1-2 3; 0-2 6; 2-3 1; 1-3 5], origin = 0, stores = [1, 2, 3], "
         "attractiveness = [5000, 12000, 8000], alpha = 1, beta = 2",
         "geo_huff_model", "distances", 2},
        {"Detour index: coords = [[0, 0], [2, 0], [2, 2], [4, 2]], edges = [0-1; 1-2; 2-3], origin = 0, "
         "destination = 3",
         "geo_detour_index", "network_distance", 6},
    };
    for (const Case& c : cases) {
        // The question goes in as plain text, so reading it and choosing the capability are tested
        // along with the method. The result is a JSON object rather than an EngineAnswer, which is
        // why its fields are looked up by name below.
        qv::JsonValue r = qv::answer_question(domain_model(), c.question);
        EXPECT_EQ(qv::json_get_string(r, "outcome"), "SOLVED") << c.question << "\n" << qv::json_write(r);
        // A question could be solved by the wrong capability, so the chosen key is checked as well
        // as the outcome.
        EXPECT_EQ(qv::json_get_string(r, "capability"), c.key) << c.question;
        // The "answer" member is tested before looking inside it, so a result without one gives a
        // null pointer and a clear failure on the next line instead of a crash.
        const JsonValue* values = qv::json_get(r, "answer") ? qv::json_get(*qv::json_get(r, "answer"), "values") : nullptr;
        ASSERT_TRUE(values) << c.question;
        bool found = false;
        for (const JsonValue& v : values->items) {
            // An entry is a list with the output's name first and its value second. Entries that
            // are too short are skipped before their items are read.
            if (v.items.size() < 2 || v.items[0].text != c.output) continue;
            // Using at(0) makes an empty list throw, which the test framework reports, where plain
            // indexing would read past the end.
            const JsonValue& x = v.items[1].kind == JsonKind::Array ? v.items[1].items.at(0) : v.items[1];
            // Exact equality is sound here because the lengths are small whole numbers, whose sums
            // a double holds without rounding.
            EXPECT_EQ(*qv::json_number_f64(x), c.value) << c.question;
            found = true;
        }
        // Without the flag, a renamed or missing output would leave the loop with nothing compared
        // and the test would pass.
        EXPECT_TRUE(found) << c.question;
    }
}

}  // namespace
}  // namespace geo
