// Inputs at the edges of what a capability can answer, as a user's request
// through the engine: values so large that a sum or a square leaves the
// double range are refused as too large to compute, naming the input (never
// with the message of another check that the overflow happened to trip);
// results without a meaning are refused, not reported as SOLVED.
#include "geospatial-analytics/src/lib.hpp"
#include "geospatial-analytics/tests/capability_requests.hpp"
#include "geospatial-analytics/tests/data_path.hpp"
#include "qv-engine/src/engine/engine.hpp"
#include "qv-engine/src/text/json.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>

namespace geo {
namespace {

using capability_requests::solve;
using capability_requests::value_named;

struct Refusal {
    const char* request;
    const char* message;
};

void expect_refusals(std::initializer_list<Refusal> refusals) {
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.request);
        qv::JsonParseResult parsed = qv::json_parse(r.request);
        ASSERT_FALSE(parsed.error);
        const qv::Procedure* p =
            qv::find_procedure_by_key(domain_model().pack.procedures, qv::json_get_string(parsed.value, "key"));
        ASSERT_NE(p, nullptr);
        qv::EngineAnswer answer = solve(r.request);
        EXPECT_EQ(answer.outcome, "INVALID_INPUT");
        EXPECT_EQ(answer.message, p->name + ": " + r.message + ".");
    }
}

TEST(EdgeRefusals, HugeValuesAreTooLargeToComputeNotAnotherFault) {
    expect_refusals({
        // Each of these gave the message of another check before: the
        // network "not connected", the weights "all zero", the distances
        // "all equal", a runtime message, a tie, "not reachable", "no samples".
        {R"({"key": "geo_shimbel_index", "inputs": {"edges": "0-1 1e308; 1-2 1e308; 2-3 1"}})",
         "the edge lengths are too large to compute"},
        {R"({"key": "geo_weighted_mean_center", "inputs": {"x": [0, 10, 20], "y": [0, 0, 10],
             "w": [1e308, 1e308, 1e308]}})",
         "the weights are too large to compute"},
        {R"({"key": "geo_density_gradient", "inputs": {"r": [0, 1e308, 2], "D": [9000, 7600, 5300]}})",
         "the distances are too large to compute"},
        {R"({"key": "geo_quadrat_test", "inputs": {"x": [-1e308, 1e308, 0, 5], "y": [-1e308, 1e308, 3, 1],
             "nx": 2, "ny": 2}})",
         "the coordinates are too large to compute"},
        {R"({"key": "geo_p_median", "inputs": {"edges": "0-1 2; 1-2 3; 2-3 1", "demand": [1e308, 1e308, 1e308, 1e308],
             "candidates": [0, 1, 2, 3], "p": 1}})",
         "the demands and edge lengths are too large to add up"},
        {R"({"key": "geo_detour_index", "inputs": {"coords": [[0, 0], [1e308, 0], [1e308, 1e308], [0, 1e308]],
             "edges": "0-1; 1-2; 2-3", "origin": 0, "destination": 3}})",
         "the coordinates are too large to compute"},
        {R"({"key": "geo_classification_accuracy", "inputs": {"matrix": [[1e308, 1e308], [1e308, 1e308]]}})",
         "the matrix counts are too large to compute"},
        {R"({"key": "geo_classification_accuracy", "inputs": {"matrix": [[1e200, 1], [1, 1e200]]}})",
         "the matrix counts are too large to compute"},
    });
}

// Below the edge the same capabilities still answer.
TEST(EdgeRefusals, LargeButComputableValuesStillSolve) {
    for (const char* request : {
             R"({"key": "geo_shimbel_index", "inputs": {"edges": "0-1 1e300; 1-2 1e300; 2-3 1"}})",
             R"({"key": "geo_weighted_mean_center", "inputs": {"x": [0, 10, 20], "y": [0, 0, 10], "w": [1e300, 1e300, 1e300]}})",
             R"({"key": "geo_classification_accuracy", "inputs": {"matrix": [[1e150, 1], [1, 1e150]]}})",
         }) {
        SCOPED_TRACE(request);
        EXPECT_EQ(solve(request).outcome, "SOLVED");
    }
}

// Results that hold no meaning are refused rather than reported as SOLVED:
// R² of equal populations is 0/0; a kriging system whose samples nearly
// coincide for a smooth model gives weights of the order of 1e7 (an estimate
// of 14,589,363.58 from samples between 1 and 4).
TEST(EdgeRefusals, MeaninglessResultsAreRefused) {
    expect_refusals({
        {R"({"key": "geo_rank_size_rule", "inputs": {"populations": [5, 5, 5]}})",
         "the populations must not all be equal (the fit's R² is undefined)"},
        {R"({"key": "geo_ordinary_kriging", "inputs": {"x": [0, 1e-7, 0, 10], "y": [0, 0, 10, 10], "z": [1, 2, 3, 4],
             "px": 4, "py": 6, "model": "gaussian", "nugget": 0, "sill": 2, "range": 20}})",
         "samples 1 and 2, at (0.0, 0.0) and (1e-07, 0.0), lie too close together for this model and range: the "
         "kriging system is numerically singular (its estimate would mean nothing)"},
    });
    // The same samples spread out are kriged.
    EXPECT_EQ(solve(R"({"key": "geo_ordinary_kriging", "inputs": {"x": [0, 1, 0, 10], "y": [0, 0, 10, 10],
        "z": [1, 2, 3, 4], "px": 4, "py": 6, "model": "gaussian", "nugget": 0, "sill": 2, "range": 20}})")
                  .outcome,
              "SOLVED");
}

// A matrix far past its cap is refused from its size alone, before any entry
// is read (a 2800 x 2800 weights matrix took gigabytes and tens of seconds to
// reach "W must be 4 x 4"); the error matrix of counts has a cap as well.
TEST(EdgeRefusals, OversizedMatricesAreRefusedBeforeTheyAreRead) {
    auto square = [](std::size_t n, bool as_text) {
        std::string row;
        for (std::size_t j = 0; j < n; ++j) row += j ? ", 1" : "1";
        std::string m = as_text ? "\"" : "[";
        for (std::size_t i = 0; i < n; ++i) m += (i ? (as_text ? "; " : ", [") : (as_text ? "" : "[")) + row + (as_text ? "" : "]");
        return m + (as_text ? "\"" : "]");
    };
    struct Case {
        std::string request;
        std::string message;
    };
    const Case cases[] = {
        // Without y the cap alone bounds the matrix; with y its shape is
        // checked first, on the row count.
        {R"({"key": "geo_morans_i", "inputs": {"transform": "none", "W": )" + square(500, true) + "}}",
         "W: allows at most 160000 entries, got 250000."},
        {R"({"key": "geo_morans_i", "inputs": {"transform": "none", "W": )" + square(500, false) + "}}",
         "W: allows at most 160000 entries, got 250000."},
        {R"({"key": "geo_morans_i", "inputs": {"y": [1, 2, 3, 4], "transform": "none", "W": )" + square(500, false) + "}}",
         "Global Moran's I spatial autocorrelation with normal and randomization inference: the weights matrix must be "
         "4 x 4 (one row and column per observation)."},
        {R"({"key": "geo_d8_flow_direction", "inputs": {"cell_size": "1 m", "dem": )" + square(200, true) + "}}",
         "dem: allows at most 10000 entries, got 40000."},
        {R"({"key": "geo_classification_accuracy", "inputs": {"matrix": )" + square(51, false) + "}}",
         "matrix: allows at most 2500 entries, got 2601."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        qv::EngineAnswer answer = solve(c.request);
        EXPECT_EQ(answer.outcome, "INVALID_INPUT");
        EXPECT_EQ(answer.message, c.message);
    }
    // Within the caps the capabilities answer, or refuse a wrong shape with
    // their own message as before.
    EXPECT_EQ(solve(R"({"key": "geo_classification_accuracy", "inputs": {"matrix": )" + square(50, false) + "}}").outcome,
              "SOLVED");
    qv::EngineAnswer shape =
        solve(R"({"key": "geo_morans_i", "inputs": {"y": [1, 2, 3, 4], "transform": "none", "W": )" + square(5, true) + "}}");
    EXPECT_NE(shape.message.find("must be 4 x 4"), std::string::npos) << shape.message;
}

// Local Moran's quadrant 0 (a zero deviation or lag) is a documented code.
TEST(EdgeRefusals, LocalMoranQuadrantZeroIsDocumented) {
    // The pack keeps the defined meaning; the window's catalog says what 0 is.
    std::ifstream catalog(geo_test::source_path("data/catalog/caps/spatial_statistics.json"));
    std::stringstream text;
    text << catalog.rdbuf();
    EXPECT_NE(text.str().find("4 HL, 0 none: a zero deviation or lag"), std::string::npos);
    qv::EngineAnswer answer = solve(R"({"key": "geo_local_morans_i", "inputs": {"y": [1, 2, 3, 4, 5],
        "W": [[0, 1, 0, 0, 0], [1, 0, 1, 0, 0], [0, 1, 0, 1, 0], [0, 0, 1, 0, 1], [0, 0, 0, 1, 0]]}})");
    ASSERT_EQ(answer.outcome, "SOLVED");
    EXPECT_EQ(qv::json_write(value_named(answer, "quadrant")->value), "[3.0,3.0,0.0,1.0,1.0]");
}

}  // namespace
}  // namespace geo
