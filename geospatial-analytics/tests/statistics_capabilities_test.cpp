// The spatial statistics and geostatistics capabilities answered through the
// engine: the declared inputs are read (vectors, matrices, choices, integer
// bounds), the body runs through the procedure table with its self-check, and
// the outputs are compared with worked examples and with seeded random cases
// computed independently by tests/data/statistics_random.py (numpy, scipy and
// mpmath).
#include "geospatial-analytics/src/lib.hpp"
#include "geospatial-analytics/src/procedures/framework/procedure_table.hpp"
#include "geospatial-analytics/tests/capability_requests.hpp"
#include "qv-engine/src/engine/engine.hpp"
#include "qv-engine/src/text/json.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace geo {
namespace {

using qv::JsonKind;
using qv::JsonValue;

using capability_requests::solve;
using capability_requests::solve_json;
using capability_requests::value_named;

// Numbers, booleans and nested lists of them, compared entry by entry within
// rel * |expected| + abs.
void expect_close(const JsonValue& got, const JsonValue& want, double rel, double abs, const std::string& where) {
    if (want.kind == JsonKind::Array) {
        ASSERT_EQ(got.kind, JsonKind::Array) << where << ": " << qv::json_write(got);
        ASSERT_EQ(got.items.size(), want.items.size()) << where;
        for (std::size_t i = 0; i < want.items.size(); ++i) {
            expect_close(got.items[i], want.items[i], rel, abs, where + "[" + std::to_string(i) + "]");
        }
        return;
    }
    if (want.kind == JsonKind::Bool) {
        ASSERT_EQ(got.kind, JsonKind::Bool) << where;
        EXPECT_EQ(got.boolean, want.boolean) << where;
        return;
    }
    ASSERT_EQ(got.kind, JsonKind::Number) << where << ": " << qv::json_write(got);
    const double g = *qv::json_number_f64(got), w = *qv::json_number_f64(want);
    EXPECT_LE(std::fabs(g - w), rel * std::fabs(w) + abs) << where << ": got " << qv::json_write(got) << ", want "
                                                           << qv::json_write(want);
}

void expect_outputs(const qv::EngineAnswer& answer, const JsonValue& expected, double rel, double abs,
                    const std::string& label) {
    ASSERT_EQ(answer.outcome, "SOLVED") << label << ": " << answer.message;
    for (const qv::JsonMember& want : expected.members) {
        const qv::AnswerValue* got = value_named(answer, want.key);
        ASSERT_NE(got, nullptr) << label << ": " << want.key;
        expect_close(got->value, want.value, rel, abs, label + " " + want.key);
    }
}

constexpr const char* P6 =
    "[[0,1,0,0,0,0],[1,0,1,0,0,0],[0,1,0,1,0,0],[0,0,1,0,1,0],[0,0,0,1,0,1],[0,0,0,0,1,0]]";
constexpr const char* R4 = "[[0,1,0,1],[1,0,1,0],[0,1,0,1],[1,0,1,0]]";
constexpr const char* R6 =
    "[[0,1,0,0,0,1],[1,0,1,0,0,0],[0,1,0,1,0,0],[0,0,1,0,1,0],[0,0,0,1,0,1],[1,0,0,0,1,0]]";
constexpr const char* G6 =
    "[[0,1,1,0,0,0],[1,0,1,0,0,0],[1,1,0,1,0,0],[0,0,1,0,1,1],[0,0,0,1,0,1],[0,0,0,1,1,0]]";
constexpr const char* K4 = "[[0,1,1,1],[1,0,1,1],[1,1,0,1],[1,1,1,0]]";

std::string request(const char* key, const std::string& inputs) {
    return std::string("{\"key\": \"") + key + "\", \"inputs\": {" + inputs + "}}";
}
std::string with_w(const char* w) { return std::string("\"W\": ") + w; }

struct WorkedExample {
    std::string request;
    const char* expected;
};

// Worked examples of the procedures' own descriptions, twelve significant
// digits; exact fractions where they have them (Geary's C 25/128, 1/9, -309/128).
const std::vector<WorkedExample>& worked_examples() {
    static const std::vector<WorkedExample> cases = {
        {request("geo_spatial_lag", R"("y": [8, 6, 6, 3], "transform": "row", )" + with_w(R4)),
         R"({"lag": [4.5, 7.0, 4.5, 7.0]})"},
        {request("geo_spatial_lag", R"("y": [1, 2, 3], "W": [[0, 1, 1], [1, 0, 0], [1, 0, 0]], "transform": "none")"),
         R"({"lag": [5.0, 1.0, 1.0]})"},
        {request("geo_morans_i", R"("y": [8, 6, 6, 3, 2, 1], "transform": "row", )" + with_w(P6)),
         R"({"I": 0.65625, "EI": -0.2, "VI_norm": 0.140952380952, "z_norm": 2.28068011671,
             "p_norm": 0.0225673825813, "VI_rand": 0.181792623299, "z_rand": 2.00822540212,
             "p_rand": 0.0446193448302})"},
        {request("geo_morans_i", R"("y": [8, 6, 6, 3, 2, 1], "transform": "none", )" + with_w(P6)),
         R"({"I": 0.564285714286, "VI_norm": 0.128, "z_norm": 2.13624351422, "p_norm": 0.0326595703307,
             "VI_rand": 0.163035714286, "z_rand": 1.89284201244, "p_rand": 0.0583788826493})"},
        {request("geo_morans_i", R"("y": [1, 2, 1, 2, 1, 2], "transform": "none", )" + with_w(R6)),
         R"({"I": -1.0, "VI_norm": 0.102857142857, "z_norm": -2.49443825785, "p_norm": 0.0126156672218,
             "VI_rand": 0.16, "z_rand": -2.0, "p_rand": 0.0455002638964})"},
        // Asymmetric weights: each location lists one neighbour.
        {request("geo_morans_i", R"("y": [3, 1, 4, 1, 5], "transform": "row",
                 "W": [[0,1,0,0,0],[1,0,0,0,0],[0,1,0,0,0],[0,0,1,0,0],[0,0,0,1,0]])"),
         R"({"I": -0.703125, "EI": -0.25, "VI_norm": 0.170833333333, "z_norm": -1.09630581177,
             "p_norm": 0.272944966888, "VI_rand": 0.238623046875, "z_rand": -0.927602329363, "p_rand": 0.35361388898})"},
        {request("geo_local_morans_i", R"("y": [8, 6, 6, 3, 2, 1], )" + with_w(P6)),
         R"({"Is": [0.818452380952, 0.595238095238, 0.0372023809524, 0.0595238095238, 0.729166666667, 1.04166666667],
             "quadrant": [1.0, 1.0, 1.0, 3.0, 3.0, 3.0]})"},
        {request("geo_local_morans_i", R"("y": [1, 2, 3, 4, 5], "W": [[0,1,0,0,0],[1,0,1,0,0],[0,1,0,1,0],[0,0,1,0,1],[0,0,0,1,0]])"),
         R"({"Is": [0.8, 0.4, 0.0, 0.4, 0.8], "quadrant": [3.0, 3.0, 0.0, 1.0, 1.0]})"},
        {request("geo_bivariate_morans_i", R"("x": [1, 2, 3, 4, 5, 6], "y": [6, 5, 4, 3, 2, 1], )" + with_w(R6)),
         R"({"I_xy": -0.142857142857})"},
        {request("geo_gearys_c", R"("y": [8, 6, 6, 3, 2, 1], "transform": "row", )" + with_w(P6)),
         R"({"C": 0.1953125, "VC_norm": 0.111111111111, "z_norm": -2.4140625})"},
        {request("geo_gearys_c", R"("y": [1, 2, 1, 2, 1, 2], "transform": "none", )" + with_w(R6)),
         R"({"C": 1.66666666667, "VC_norm": 0.0714285714286, "z_norm": 2.49443825785, "VC_rand": 0.111111111111,
             "z_rand": 2.0})"},
        {request("geo_join_counts", R"("y": [1, 1, 0, 0, 1, 0],
                 "W": [[0,1,1,0,0,0],[1,0,1,1,0,0],[1,1,0,0,1,0],[0,1,0,0,1,1],[0,0,1,1,0,1],[0,0,0,1,1,0]])"),
         R"({"BB": 1.0, "BW": 6.0, "WW": 1.0, "J": 8.0})"},
        // The third area is an island: it takes part in no join.
        {request("geo_join_counts", R"("y": [1, 1, 0], "W": [[0, 1, 0], [1, 0, 0], [0, 0, 0]])"),
         R"({"BB": 1.0, "BW": 0.0, "WW": 0.0, "J": 1.0})"},
        {request("geo_getis_ord_general_g", R"("y": [10, 12, 11, 2, 3, 2], )" + with_w(G6)),
         R"({"G": 0.656814449918, "EG": 0.466666666667, "VG": 0.00892117237964, "z_norm": 2.01316931036})"},
        {request("geo_getis_ord_general_g", R"("y": [4, 8, 2, 6, 5, 7, 3],
                 "W": [[0,1,0,0,0,0,1],[1,0,1,0,0,0,0],[0,1,0,1,0,0,0],[0,0,1,0,1,0,0],[0,0,0,1,0,1,0],[0,0,0,0,1,0,1],[1,0,0,0,0,1,0]])"),
         R"({"G": 0.309197651663, "EG": 0.333333333333, "VG": 0.00034194449657, "z_norm": -1.30521410986})"},
        {request("geo_local_getis_ord_gi", R"("y": [10, 12, 11, 2, 3, 2], "statistic": "gi_star", )" + with_w(G6)),
         R"({"Gs": [0.825, 0.825, 0.875, 0.45, 0.175, 0.175],
             "Zs": [2.21006630298, 2.21006630298, 1.50264699011, -1.56275286971, -2.21006630298, -2.21006630298]})"},
        {request("geo_local_getis_ord_gi", R"("y": [10, 12, 11, 2, 3, 2], "statistic": "gi", )" + with_w(G6)),
         R"({"Gs": [0.766666666667, 0.75, 0.827586206897, 0.421052631579, 0.108108108108, 0.131578947368],
             "Zs": [1.98852919667, 1.98558020126, 1.25086177191, -1.31451594415, -1.97973605279, -1.97177391622]})"},
        {request("geo_local_getis_ord_gi", R"("y": [5, 1, 2, 3], "statistic": "gi", )" + with_w(R4)),
         R"({"Gs": [0.666666666667, 0.7, 0.444444444444, 0.875], "Zs": [0.0, 0.267261241912, -1.22474487139, 0.980580675691]})"},
        {request("geo_knn_weights", R"("x": [0, 1, 3.5, 6, 10], "y": [0, 0, 0, 0, 0.5], "k": 2)"),
         R"({"W": [[0,1,1,0,0],[1,0,1,0,0],[0,1,0,1,0],[0,0,1,0,1],[0,0,1,1,0]], "s0": 10.0, "symmetric": false})"},
        {request("geo_knn_weights", R"("x": [0, 1, 2], "y": [0, 0, 0], "k": 2)"),
         R"({"W": [[0,1,1],[1,0,1],[1,1,0]], "s0": 6.0, "symmetric": true})"},
        {request("geo_distance_band_weights", R"("x": [0, 2, 0, 2, 5], "y": [0, 0, 2, 2, 1], "threshold": 2)"),
         R"({"neighbours": [2.0, 2.0, 2.0, 2.0, 0.0], "s0": 8.0, "islands": 1.0})"},
        {request("geo_idw_interpolation", R"("x": [0, 10, 0, 10], "y": [0, 0, 10, 10], "z": [1, 2, 3, 4], "px": 2, "py": 3, "power": 2)"),
         R"({"estimate": 1.65897994017})"},
        {request("geo_idw_interpolation", R"("x": [0, 4, 8], "y": [0, 3, 0], "z": [10, 20, 15], "px": 4, "py": 1, "power": 1)"),
         R"({"estimate": 16.3068312315})"},
        // Two samples on the location: the first one's value.
        {request("geo_idw_interpolation", R"("x": [1, 1, 5], "y": [1, 1, 5], "z": [5, 7, 9], "px": 1, "py": 1, "power": 10)"),
         R"({"estimate": 5.0})"},
        {request("geo_ordinary_kriging", R"("x": [0, 10, 0, 10], "y": [0, 0, 10, 10], "z": [1, 2, 3, 4], "px": 4, "py": 6,
                 "model": "spherical", "nugget": 0, "sill": 2, "range": 20)"),
         R"({"estimate": 2.6048, "variance": 0.877114762629})"},
        {request("geo_ordinary_kriging", R"("x": [0, 50, 20, 80, 60], "y": [0, 10, 70, 40, 90], "z": [12, 15, 9, 20, 14],
                 "px": 40, "py": 40, "model": "exponential", "nugget": 0.5, "sill": 10, "range": 100)"),
         R"({"estimate": 13.877929793, "variance": 7.57644401216})"},
        // On a sample: its value, no variance, without a system to solve.
        {request("geo_ordinary_kriging", R"("x": [0, 10, 0, 10], "y": [0, 0, 10, 10], "z": [1, 2, 3, 4], "px": 10, "py": 0,
                 "model": "gaussian", "nugget": 0.3, "sill": 2, "range": 20)"),
         R"({"estimate": 2.0, "variance": 0.0})"},
        {request("geo_empirical_semivariogram", R"("x": [0, 1, 2, 3, 4], "y": [0, 0, 0, 0, 0], "z": [1, 3, 2, 5, 4],
                 "bin_edges": [0, 1.5, 2.5, 4.5])"),
         R"({"gamma": [1.875, 1.5, 4.33333333333], "counts": [4.0, 3.0, 3.0]})"},
        {request("geo_variogram_model_fit", R"("h": [1, 2, 4, 6, 8, 12, 16, 20],
                 "gamma": [1.6, 2.9, 4.6, 5.6, 6.3, 6.8, 7, 7.05], "model": "exponential")"),
         R"({"nugget": -0.0628821025575, "psill": 7.16434833449, "range": 11.3285006727, "sill": 7.10146623193})"},
        {request("geo_variogram_model_fit", R"("h": [1, 2, 4, 6, 8, 12, 16, 20],
                 "gamma": [0.6, 1.1, 2.8, 4.6, 5.8, 6.9, 7, 7], "model": "gaussian")"),
         R"({"nugget": 0.428936895438, "psill": 6.57148309768, "range": 10.5441569706, "sill": 7.00041999312})"},
        // 61/60, 41/20, 29/30 and 101/360, -5/24, -11/120, 61/60, 9/40, 29/30.
        {request("geo_trend_surface", R"("x": [0, 1, 2, 0, 1, 2], "y": [0, 0, 0, 1, 1, 1], "z": [1, 3, 5.2, 2, 4.1, 6], "order": 1)"),
         R"({"coefficients": [1.01666666667, 2.05, 0.966666666667], "r_squared": 0.998720409469})"},
        {request("geo_trend_surface", R"("x": [0, 1, 2, 0, 1, 2, 0, 1, 2], "y": [0, 0, 0, 1, 1, 1, 2, 2, 2],
                 "z": [0.3, 1.1, 3.9, 1, 2.4, 5.2, 4.1, 5, 8.6], "order": 2)"),
         R"({"coefficients": [0.280555555556, -0.208333333333, -0.0916666666667, 1.01666666667, 0.225, 0.966666666667],
             "r_squared": 0.997304297001})"},
    };
    return cases;
}

TEST(StatisticsCapabilities, WorkedExamples) {
    for (const WorkedExample& c : worked_examples()) {
        qv::JsonParseResult expected = qv::json_parse(c.expected);
        ASSERT_FALSE(expected.error) << c.expected;
        expect_outputs(solve(c.request), expected.value, 1e-11, 1e-15, c.request);
    }
}

// Every attached statistics row is answered by a worked example above.
TEST(StatisticsCapabilities, EveryStatisticsRowHasAWorkedExample) {
    std::set<std::string> covered;
    for (const WorkedExample& c : worked_examples()) {
        covered.insert(std::string(qv::json_get_string(qv::json_parse(c.request).value, "key")));
    }
    int rows = 0;
    for (const qv::Procedure& p : domain_model().pack.procedures) {
        if (p.topic != "spatial statistics" && p.topic != "geostatistics") continue;
        ++rows;
        const NativeProcedure* row = find_native_procedure(p.key);
        ASSERT_TRUE(row && row->body) << p.key;
        EXPECT_TRUE(covered.count(p.key)) << p.key;
    }
    EXPECT_EQ(rows, 15);
}

// Seeded random cases against independent numpy / scipy / mpmath values.
TEST(StatisticsCapabilities, AgreeWithIndependentReferences) {
    const char* root = std::getenv("QV_SOURCE_DIR");
    const std::string path = std::string(root ? root : ".") + "/geospatial-analytics/tests/data/statistics_random.txt";
    std::ifstream in(path);
    ASSERT_TRUE(in) << path;
    std::string line;
    std::set<std::string> keys;
    int cases = 0;
    while (std::getline(in, line)) {
        qv::JsonParseResult parsed = qv::json_parse(line);
        ASSERT_FALSE(parsed.error) << line.substr(0, 200);
        const std::string key(qv::json_get_string(parsed.value, "key"));
        keys.insert(key);
        ++cases;
        expect_outputs(solve_json(parsed.value), *qv::json_get(parsed.value, "expected"), 1e-9, 1e-12,
                       key + " case " + std::to_string(cases));
    }
    EXPECT_GE(cases, 100);
    EXPECT_EQ(keys.size(), 15u);
}

struct Refusal {
    std::string request;
    const char* message;
};

// Degenerate and out-of-bounds inputs are refused with a message naming the
// input, never answered with a number, never an internal error.
TEST(StatisticsCapabilities, DegenerateInputsAreRefusedByName) {
    const std::vector<Refusal> cases = {
        {request("geo_morans_i", R"("y": [6, 6, 6, 6, 6, 6], "transform": "row", )" + with_w(P6)),
         "the values must not all be equal"},
        {request("geo_morans_i", R"("y": [8, 6, 6, 3], "transform": "rows", )" + with_w(R4)),
         "transform"},  // the engine reads choices before the body runs
        {request("geo_morans_i", R"("y": [8, 6, 6, 3], "transform": "row", "W": [[0,1,0],[1,0,1],[0,1,0]])"),
         "the weights matrix must be 4 x 4 (one row and column per observation)"},
        {request("geo_morans_i", R"("y": [8, 6, 6, 3], "transform": "none", "W": [[0,1,0,1],[1,0,1,0],[0,0,0,0],[1,0,1,0]])"),
         "every observation needs at least one neighbour (no islands)"},
        {request("geo_spatial_lag", R"("y": [8, 6, 6, 3], "transform": "row", "W": [[0,-1,0,1],[1,1,1,0],[0,1,0,1],[1,0,1,0]])"),
         "weights must be zero or positive"},
        // A variance that vanishes for the weights (every pair neighbours), and
        // one that is rounding noise below zero (three equal values on a ring).
        {request("geo_morans_i", R"("y": [1, 2, 3, 5], "transform": "none", )" + with_w(K4)),
         "Moran's I cannot vary under normality"},
        {request("geo_morans_i", R"("y": [1, 2, 3, 5], "transform": "row", )" + with_w(K4)),
         "Moran's I cannot vary under normality"},
        {request("geo_morans_i", R"("y": [0, 0, 0, 1], "transform": "none", )" + with_w(R4)),
         "Moran's I cannot vary under randomization"},
        {request("geo_gearys_c", R"("y": [1, 2, 3, 5], "transform": "none", )" + with_w(K4)),
         "Geary's C cannot vary under normality"},
        {request("geo_gearys_c", R"("y": [1, 2, 3, 5], "transform": "row", )" + with_w(K4)),
         "Geary's C cannot vary under normality"},
        {request("geo_bivariate_morans_i", R"("x": [1, 2, 3, 4, 5], "y": [6, 5, 4, 3, 2, 1], )" + with_w(R6)),
         "give one x per y"},
        {request("geo_join_counts", R"("y": [2, 1, 0, 0], )" + with_w(R4)), "the variable must be binary (1 black, 0 white)"},
        {request("geo_join_counts", R"("y": [1, 1, 0, 0], "W": [[0,1,0,1],[0,0,1,0],[0,1,0,1],[1,0,1,0]])"),
         "the weights matrix must be symmetric"},
        {request("geo_getis_ord_general_g", R"("y": [5, 1, 2, 3], )" + with_w(K4)),
         "with every pair of locations neighbours G is constant (variance zero, z undefined)"},
        {request("geo_getis_ord_general_g", R"("y": [5, 1, 1, 1], )" + with_w(R4)),
         "with every pair of locations neighbours G is constant (variance zero, z undefined)"},
        {request("geo_getis_ord_general_g", R"("y": [5, 0, 1, 1], )" + with_w(R4)), "the values must be positive"},
        {request("geo_local_getis_ord_gi", R"("y": [5, 1, 1, 1], "statistic": "gi", )" + with_w(R4)),
         "a location whose neighbourhood covers every observation has no variance (z undefined)"},
        {request("geo_local_getis_ord_gi", R"("y": [10, 12, 11, 2], "statistic": "gi_star", "W": [[0,0.5,0,1],[1,0,1,0],[0,1,0,1],[1,0,1,0]])"),
         "the weights must be binary (0 or 1)"},
        {request("geo_knn_weights", R"("x": [0, 1, 2], "y": [0, 0, 0], "k": 1)"),
         "the k-th nearest neighbour is tied: the weights are not unique"},
        {request("geo_knn_weights", R"("x": [0, 1, 0], "y": [0, 5, 0], "k": 1)"), "the points must be distinct"},
        {request("geo_knn_weights", R"("x": [0, 1, 2], "y": [0, 5, 1], "k": 3)"), "k must be a whole number from 1 to n - 1"},
        {request("geo_distance_band_weights", R"("x": [0, 1], "y": [0, 1], "threshold": 0)"),
         "the threshold must be a positive number"},
        {request("geo_idw_interpolation", R"("x": [0, 1], "y": [0, 1], "z": [1, 2], "px": 0.5, "py": 0.5, "power": 10.5)"),
         "the power must be at most 10"},
        {request("geo_idw_interpolation", R"("x": [0, 1, 2], "y": [0, 1], "z": [1, 2], "px": 0.5, "py": 0.5, "power": 2)"),
         "give one y and one value per x"},
        {request("geo_ordinary_kriging", R"("x": [0, 10, 0, 10], "y": [0, 0, 10, 10], "z": [1, 2, 3, 4], "px": 4, "py": 6,
                 "model": "spherical", "nugget": 2, "sill": 2, "range": 20)"),
         "the sill must exceed the nugget"},
        {request("geo_ordinary_kriging", R"("x": [0, 10, 0], "y": [0, 0, 0], "z": [1, 2, 3], "px": 4, "py": 6,
                 "model": "spherical", "nugget": 0, "sill": 2, "range": 20)"),
         "the sample locations must be distinct"},
        // Two samples 1e-9 apart: the Gaussian variogram between them rounds
        // to 0 and their distances to the third are equal, so two rows agree.
        {request("geo_ordinary_kriging", R"("x": [0, 0, 10], "y": [0, 1e-9, 0], "z": [1, 2, 3], "px": 4, "py": 6,
                 "model": "gaussian", "nugget": 0, "sill": 2, "range": 20)"),
         "the equations are singular (the data do not determine the parameters)"},
        {request("geo_empirical_semivariogram", R"("x": [0, 1, 2], "y": [0, 0, 0], "z": [1, 2, 3], "bin_edges": [0, 1, 1, 2])"),
         "the bin edges must increase from a non-negative start"},
        {request("geo_empirical_semivariogram", R"("x": [0, 1, 2], "y": [0, 0, 0], "z": [1, 2, 3], "bin_edges": [0, 0.5, 1.5])"),
         "every lag bin must contain at least one pair"},
        {request("geo_variogram_model_fit", R"("h": [1, 2, 4, 6, 8], "gamma": [1, 2, 4, 6, 8], "model": "exponential")"),
         "the fit does not determine the range (no interior minimum)"},
        {request("geo_variogram_model_fit", R"("h": [1, 2, 4, 6, 8], "gamma": [3, 3, 3, 3, 3], "model": "gaussian")"),
         "the fit does not determine the range"},
        {request("geo_variogram_model_fit", R"("h": [1, 2, 4, 6], "gamma": [1, 2, 3, 4, 5], "model": "gaussian")"),
         "give one semivariance per lag (at least 4)"},
        {request("geo_trend_surface", R"("x": [0, 1, 2, 3, 4, 5], "y": [1, 1, 1, 1, 1, 1], "z": [1, 2, 3, 4, 5, 7], "order": 1)"),
         "the equations are singular (the data do not determine the parameters)"},
        {request("geo_trend_surface", R"("x": [0, 1, 2, 0, 1, 2], "y": [0, 0, 0, 1, 1, 1], "z": [1, 3, 5.2, 2, 4.1, 6], "order": 2)"),
         "give more than 6 samples for an order-2 surface"},
        {request("geo_trend_surface", R"("x": [0, 1, 2, 0, 1], "y": [0, 0, 0, 1, 1], "z": [4, 4, 4, 4, 4], "order": 1)"),
         "the values must not all be equal"},
    };
    for (const Refusal& c : cases) {
        qv::EngineAnswer a = solve(c.request);
        EXPECT_EQ(a.outcome, "INVALID_INPUT") << c.request << "\n" << a.message;
        EXPECT_NE(a.message.find(c.message), std::string::npos) << c.request << "\n" << a.message;
    }
}

// Lists past their declared bounds are refused by the engine's input reading.
TEST(StatisticsCapabilities, ListsPastTheirBoundsAreRefused) {
    std::string y401 = "[";
    for (int i = 0; i < 401; ++i) y401 += std::to_string(i % 7) + (i < 400 ? ", " : "]");
    const std::vector<Refusal> cases = {
        {request("geo_morans_i", R"("y": [1, 2, 3], "transform": "row", "W": [[0,1,0],[1,0,1],[0,1,0]])"),
         "y: needs at least 4 entries, got 3"},
        {request("geo_spatial_lag", "\"y\": " + y401 + R"(, "transform": "row", "W": [[0,1],[1,0]])"),
         "y: allows at most 400 entries, got 401"},
        {request("geo_variogram_model_fit", R"("h": [1, 2, 3], "gamma": [1, 2, 3], "model": "gaussian")"),
         "h: needs at least 4 entries, got 3"},
        {request("geo_local_morans_i", R"("y": [1, 2, 3, 4], "W": [[0,1,0,1],[1,0],[0,1,0,1],[1,0,1,0]])"),
         "W: expected a rectangular matrix (rows of equal length)"},
        {request("geo_trend_surface", R"("x": [0, 1, 2, 3], "y": [0, 1, 0, 1], "z": [1, 2, 3, 4], "order": 3)"), "order"},
    };
    for (const Refusal& c : cases) {
        qv::EngineAnswer a = solve(c.request);
        EXPECT_NE(a.outcome, "SOLVED") << c.request;
        EXPECT_NE(a.message.find(c.message), std::string::npos) << c.request << "\n" << a.message;
    }
}

// A weights matrix is checked against the length of y on its row and entry
// counts before any entry is read, with the statistic's own refusal, in any
// order of the inputs and in either written form: a matrix of millions of
// entries for four values costs no more than counting its rows.
TEST(StatisticsCapabilities, AWeightsMatrixOfTheWrongShapeIsRefusedOnItsCounts) {
    const std::string four = "the weights matrix must be 4 x 4 (one row and column per observation).";
    std::string tall = "[";  // 2800 rows of 4
    for (int i = 0; i < 2800; ++i) tall += i ? ", [0, 1, 0, 1]" : "[0, 1, 0, 1]";
    tall += "]";
    std::string row;  // a typed 2800 x 2800 matrix of 7.84 million entries
    for (int j = 0; j < 2800; ++j) row += j ? " 0" : "0";
    std::string huge;
    for (int i = 0; i < 2800; ++i) huge += (i ? "; " : "") + row;
    struct Case {
        std::string request;
        std::string message;  // the end of the answer's message
    };
    const std::vector<Case> cases = {
        // W first; its entries are not numbers and are never read
        {request("geo_morans_i", R"("W": [["a", "b", "c"], ["d", "e", "f"], ["g", "h", "i"]], "transform": "row", "y": [8, 6, 6, 3])"),
         "Global Moran's I spatial autocorrelation with normal and randomization inference: " + four},
        {request("geo_local_morans_i", R"("y": [8, 6, 6, 3], "W": "0 1 0 1 0; 1 0 1 0 0; 0 1 0 1 0; 1 0 1 0 0")"),
         "Local Moran's I (LISA) and Moran scatterplot quadrants: " + four},
        {request("geo_spatial_lag", R"("y": [8, 6, 6, 3], "transform": "none", "W": )" + tall),
         "Spatial lag of a variable: " + four},
        {request("geo_join_counts", R"("y": [1, 0, 1, 0], "W": ")" + huge + "\""),
         "Join count statistics of a binary map (BB, BW, WW): " + four},
        {request("geo_bivariate_morans_i", R"("x": [1, 2, 3, 4, 5], "y": [8, 6, 6, 3, 1], "W": [[0, 1], [1, 0]])"),
         "the weights matrix must be 5 x 5 (one row and column per observation)."},
    };
    for (const Case& c : cases) {
        const auto start = std::chrono::steady_clock::now();
        qv::EngineAnswer a = solve(c.request);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        EXPECT_EQ(a.outcome, "INVALID_INPUT") << c.message;
        EXPECT_TRUE(a.message.ends_with(c.message)) << a.message;
        EXPECT_LT(seconds, 10.0) << c.message;  // a path that reads the entries takes far longer
    }
    // A matrix of the right shape is still read whole: its entries are checked.
    qv::EngineAnswer ragged = solve(request("geo_local_morans_i", R"("y": [1, 2, 3, 4], "W": [[0,1,0,1],[1,0],[0,1,0,1],[1,0,1,0]])"));
    EXPECT_EQ(ragged.message, "W: expected a rectangular matrix (rows of equal length).");
    qv::EngineAnswer named = solve(request("geo_morans_i", R"("y": [8, 6, 6, 3], "transform": "row", "W": [[0,1,0,1],[1,0,1,0],[0,1,0,1],[1,0,1,"x"]])"));
    EXPECT_NE(named.message.find("W: "), std::string::npos) << named.message;
    // Without y there is nothing to shape it by: y is asked for.
    EXPECT_EQ(solve(request("geo_morans_i", R"("transform": "row", "W": [[0, 1], [1, 0]])")).outcome, "NEEDS_INPUT");
}

}  // namespace
}  // namespace geo
