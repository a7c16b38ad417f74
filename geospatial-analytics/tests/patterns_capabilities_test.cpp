// The point-pattern and planar vector capabilities answered through the
// engine: the worked cases whose values follow in closed form (the formula
// evaluated by Python's math module on the exact inputs stands above each
// row), and the refusals of degenerate input as the user reads them.
#include "geospatial-analytics/tests/capability_cases.hpp"

#include <cmath>

namespace geo {
namespace {

const ReferenceCase kPatternCases[] = {
    {R"({"key": "geo_mean_center_standard_distance", "inputs": {"x": [0, 4, 4, 0], "y": [0, 0, 3, 3]}})",
     R"({"mean_x": 2.0, "mean_y": 1.5, "std_distance": 2.5})", 0.0},
    // 0.7/3, sqrt(0.14/9)
    {R"({"key": "geo_mean_center_standard_distance", "inputs": {"x": [0.1, 0.2, 0.4], "y": [0, 0, 0]}})",
     R"({"mean_x": 0.233333333333, "mean_y": 0.0, "std_distance": 0.124721912892})", 0.0},
    {R"({"key": "geo_mean_center_standard_distance", "inputs": {"x": [3], "y": [7]}})",
     R"({"mean_x": 3.0, "mean_y": 7.0, "std_distance": 0.0})", 0.0},
    // sqrt(87.5)
    {R"({"key": "geo_weighted_mean_center", "inputs": {"x": [0, 10, 20], "y": [0, 0, 10], "w": [100, 50, 50]}})",
     R"({"wmean_x": 7.5, "wmean_y": 2.5, "weighted_std_distance": 9.35414346693})", 0.0},
    {R"({"key": "geo_weighted_mean_center", "inputs": {"x": [5, 9], "y": [1, 1], "w": [0, 2]}})",
     R"({"wmean_x": 9.0, "wmean_y": 1.0, "weighted_std_distance": 0.0})", 0.0},
    {R"({"key": "geo_standard_deviational_ellipse", "inputs": {"x": [0, 4, 4, 0], "y": [0, 0, 3, 3]}})",
     R"({"sx": 4.0, "sy": 3.0, "orientation": 90.0})", 0.0},
    // sqrt 12
    {R"({"key": "geo_standard_deviational_ellipse", "inputs": {"x": [0, 2, 1], "y": [0, 0, 3]}})",
     R"({"sx": 3.46410161514, "sy": 2.0, "orientation": 0.0})", 0.0},
    // numpy.linalg.eigh of the population covariance, axes scaled by sqrt(2n/(n - 2)),
    // the bearing of the major eigenvector
    {R"({"key": "geo_standard_deviational_ellipse", "inputs": {"x": [0, 1, 2, 3], "y": [3, 2.2, 0.9, 0.1]}})",
     R"({"sx": 3.16623790951, "sy": 0.15791611821, "orientation": 135.143238255})", 1e-10},
    // 5 sqrt 2, sqrt 5, sqrt 10, (5 sqrt 2 - sqrt 5)/(2 x 0.26136), erfc(|z|/sqrt 2)
    {R"({"key": "geo_nearest_neighbour_index", "inputs": {"x": [0, 10, 0, 10, 5], "y": [0, 0, 10, 10, 5], "area": 100}})",
     R"({"d_obs": 7.07106781187, "d_exp": 2.2360679775, "R": 3.16227766017, "z": 9.24969359191,
         "p_value": 2.25137130498e-20})", 1e-10},
    // counts [3, 3, 2, 2]: chi2 0.4 on 3 df, scipy.stats.chi2.sf(0.4, 3)
    {R"({"key": "geo_quadrat_test", "inputs": {"x": [1, 2, 3, 8, 9, 2, 1, 7, 8, 9], "y": [1, 1, 2, 8, 9, 8, 9, 1, 2, 1],
         "nx": 2, "ny": 2}})",
     R"({"chi2": 0.4, "df": 3.0, "p_value": 0.940242494839, "vmr": 0.133333333333, "counts": [3, 3, 2, 2]})", 1e-11},
    // the point on the line x = 4 counts in the east: erfc(sqrt(1/6))
    {R"({"key": "geo_quadrat_test", "inputs": {"x": [0, 4, 8], "y": [0, 1, 2], "nx": 2, "ny": 1}})",
     R"({"chi2": 0.333333333333, "df": 1.0, "p_value": 0.563702861651, "vmr": 0.333333333333, "counts": [1, 2]})", 1e-11},
    // two degrees of freedom: exp(-0.1)
    {R"({"key": "geo_quadrat_test", "inputs": {"x": [0, 1, 2, 3, 4, 5, 6, 7, 8, 9], "y": [0, 5, 1, 6, 2, 7, 3, 8, 4, 9],
         "nx": 3, "ny": 1}})",
     R"({"chi2": 0.2, "df": 2.0, "p_value": 0.904837418036, "vmr": 0.1, "counts": [3, 3, 4]})", 1e-11},
    // 4, 6, 8 unordered pairs closer than the distances: K = 200/9, 300/9, 400/9
    {R"({"key": "geo_ripley_k", "inputs": {"x": [0, 1, 2, 8, 9, 10], "y": [0, 1, 0, 9, 10, 9], "d": [1.5, 3, 12]}})",
     R"({"K": [22.2222222222, 33.3333333333, 44.4444444444], "L": [2.65961520268, 3.25735007935, 3.76126389032],
         "area": 100.0})"},
    // a pair exactly at t does not count
    {R"({"key": "geo_ripley_k", "inputs": {"x": [0, 3, 6], "y": [0, 4, 0], "d": [5, 5.5, 6, 7]}})",
     R"({"K": [0.0, 10.6666666667, 10.6666666667, 16.0], "area": 24.0})"},
    // uniform 3/(16 pi) and 3/(4 pi); epanechnikov 37/(128 pi) and 37/(32 pi)
    {R"({"key": "geo_kernel_density", "inputs": {"x": [0, 1, 2, 5], "y": [0, 1, 0, 5], "px": 1, "py": 0.5,
         "bandwidth": 2, "kernel": "uniform"}})",
     R"({"density": 0.0596831036595, "intensity": 0.238732414638})"},
    {R"({"key": "geo_kernel_density", "inputs": {"x": [0, 1, 2, 5], "y": [0, 1, 0, 5], "px": 1, "py": 0.5,
         "bandwidth": 2, "kernel": "epanechnikov"}})",
     R"({"density": 0.092011451475, "intensity": 0.3680458059})"},
    // sum of exp(-u^2/2)/(8 pi) over u^2 = 5/16, 1/16, 5/16, 145/16
    {R"({"key": "geo_kernel_density", "inputs": {"x": [0, 1, 2, 5], "y": [0, 1, 0, 5], "px": 1, "py": 0.5,
         "bandwidth": 2, "kernel": "gaussian"}})",
     R"({"density": 0.0267647992836, "intensity": 0.107059197135})"},
    {R"({"key": "geo_douglas_peucker_simplification", "inputs": {"x": [0, 1, 2, 3, 4, 5, 6, 7],
         "y": [0, 0.1, -0.1, 5, 6, 7, 8.1, 9], "tolerance": 1}})",
     R"({"kept": [0, 2, 3, 7], "n_kept": 4})", 0.0},
    // equal distances: the lower index wins, then vertex 2 falls within the tolerance
    {R"({"key": "geo_douglas_peucker_simplification", "inputs": {"x": [0, 1, 2, 3], "y": [0, 1, 1, 0], "tolerance": 0.5}})",
     R"({"kept": [0, 1, 3], "n_kept": 3})", 0.0},
    // beyond the end of the segment: measured to the end, and kept
    {R"({"key": "geo_douglas_peucker_simplification", "inputs": {"x": [0, 3, 1], "y": [0, 0, 0], "tolerance": 1.5}})",
     R"({"kept": [0, 1, 2], "n_kept": 3})", 0.0},
    {R"({"key": "geo_discrete_frechet_distance", "inputs": {"x1": [0, 2, 4, 6], "y1": [0, 2, 0, 2], "x2": [0, 3, 6],
         "y2": [1, 1, 1]}})",
     R"({"distance": 1.4142135623730951})", 0.0},
    {R"({"key": "geo_discrete_frechet_distance", "inputs": {"x1": [0, 1], "y1": [0, 0], "x2": [1, 0], "y2": [0, 0]}})",
     R"({"distance": 1.0})", 0.0},
    // 12 pi/49, 1/sqrt(12 pi/49), 12/(6.25 pi)
    {R"({"key": "geo_polygon_compactness", "inputs": {"x": [0, 0, 4, 4], "y": [0, 3, 3, 0]}})",
     R"({"area": 12.0, "perimeter": 14.0, "polsby_popper": 0.769369629451, "schwartzberg": 1.14007252777,
         "convex_hull_ratio": 1.0, "reock": 0.611154981473})"},
    // P = 30 + 2 sqrt 89, 240 pi / P^2, hull 100, r = 5 sqrt 2
    {R"({"key": "geo_polygon_compactness", "inputs": {"x": [0, 10, 10, 5, 0], "y": [0, 0, 10, 2, 10]}})",
     R"({"area": 60.0, "perimeter": 48.8679622641, "polsby_popper": 0.315727677346, "schwartzberg": 1.7796871826,
         "convex_hull_ratio": 0.6, "reock": 0.381971863421})"},
    // a vertex in the middle of a side changes nothing
    {R"({"key": "geo_polygon_compactness", "inputs": {"x": [0, 2, 4, 4, 0], "y": [0, 0, 0, 3, 3]}})",
     R"({"area": 12.0, "perimeter": 14.0, "convex_hull_ratio": 1.0, "reock": 0.611154981473})"},
};
const bool kPatternKeysRegistered = register_reference_keys(kPatternCases);

TEST(PatternCapabilities, WorkedCasesHold) {
    ASSERT_TRUE(kPatternKeysRegistered);
    for (const ReferenceCase& c : kPatternCases) {
        SCOPED_TRACE(c.request);
        expect_values(solve(c.request), c);
    }
}

// Integral outputs: df and the counts are Floats (3.0), n_kept an Int.
TEST(PatternCapabilities, CountsAreFloatsAndTheKeptCountAnInt) {
    qv::EngineAnswer q = solve(kPatternCases[9].request);
    ASSERT_EQ(q.outcome, "SOLVED");
    EXPECT_EQ(qv::json_number_text(value_named(q, "df")->value), "3.0");
    EXPECT_EQ(qv::json_write(value_named(q, "counts")->value), "[3.0,3.0,2.0,2.0]");
    qv::EngineAnswer d = solve(kPatternCases[17].request);
    ASSERT_EQ(d.outcome, "SOLVED");
    EXPECT_EQ(qv::json_number_text(value_named(d, "n_kept")->value), "4");
}

struct Refusal {
    const char* request;
    const char* message;  // after the capability's name and ": "
};

// Degenerate input: all points equal, collinear points, too few points, and
// the first failing check in the order the bodies test them.
const Refusal kRefusals[] = {
    {R"({"key": "geo_mean_center_standard_distance", "inputs": {"x": [1, 2, 3], "y": [1, 2]}})", "give one y per x"},
    {R"({"key": "geo_weighted_mean_center", "inputs": {"x": [1, 2], "y": [1, 2], "w": [1, 2, 3]}})",
     "give one y and one weight per x"},
    {R"({"key": "geo_weighted_mean_center", "inputs": {"x": [1, 2, 3], "y": [1, 2, 3], "w": [1, -1, 2]}})",
     "each weight must be zero or positive"},
    {R"({"key": "geo_weighted_mean_center", "inputs": {"x": [1, 2, 3], "y": [1, 2, 3], "w": [0, 0, 0]}})",
     "the weights must not all be zero"},
    {R"({"key": "geo_standard_deviational_ellipse", "inputs": {"x": [0, 1, 2], "y": [0, 1, 2]}})",
     "the points must not be collinear or circularly symmetric (the axes are undefined)"},
    {R"({"key": "geo_standard_deviational_ellipse", "inputs": {"x": [5, 5, 5], "y": [2, 2, 2]}})",
     "the points must not be collinear or circularly symmetric (the axes are undefined)"},
    {R"({"key": "geo_standard_deviational_ellipse", "inputs": {"x": [0, 1, 1, 0], "y": [0, 0, 1, 1]}})",
     "the points must not be collinear or circularly symmetric (the axes are undefined)"},
    {R"({"key": "geo_standard_deviational_ellipse", "inputs": {"x": [0, 1, 2], "y": [0, 1, 2.000001]}})",
     "the points must not be collinear or circularly symmetric (the axes are undefined)"},
    {R"({"key": "geo_nearest_neighbour_index", "inputs": {"x": [1, 1, 1], "y": [2, 2, 2], "area": 0}})",
     "the study area must be a positive number"},
    {R"({"key": "geo_nearest_neighbour_index", "inputs": {"x": [0.0, -0.0, 3], "y": [1, 1, 2], "area": 10}})",
     "the points must be distinct"},
    {R"({"key": "geo_quadrat_test", "inputs": {"x": [0, 1, 2], "y": [0, 1, 2], "nx": 1, "ny": 1}})",
     "the grid needs at least 2 cells"},
    {R"({"key": "geo_quadrat_test", "inputs": {"x": [0, 1, 2], "y": [4, 4, 4], "nx": 2, "ny": 1}})",
     "the points must span a rectangle"},
    {R"({"key": "geo_ripley_k", "inputs": {"x": [0, 1, 2], "y": [3, 3, 3], "d": [1]}})",
     "the points must span a rectangle"},
    {R"({"key": "geo_ripley_k", "inputs": {"x": [0, 1, 2], "y": [0, 1, 3], "d": [1, 0]}})",
     "each distance must be a positive number"},
    {R"({"key": "geo_kernel_density", "inputs": {"x": [0, 1], "y": [0], "px": 0, "py": 0, "bandwidth": 0,
         "kernel": "uniform"}})",
     "give one y per x"},
    {R"({"key": "geo_kernel_density", "inputs": {"x": [0, 1], "y": [0, 1], "px": 0, "py": 0, "bandwidth": -1,
         "kernel": "uniform"}})",
     "the bandwidth must be a positive number"},
    {R"({"key": "geo_douglas_peucker_simplification", "inputs": {"x": [0, 1, 2, 0], "y": [0, 1, 0, 0],
         "tolerance": 1}})",
     "the vertices must be distinct"},
    {R"({"key": "geo_douglas_peucker_simplification", "inputs": {"x": [0, 1, 2], "y": [0, 1, 0], "tolerance": 0}})",
     "the tolerance must be a positive number"},
    {R"({"key": "geo_discrete_frechet_distance", "inputs": {"x1": [0, 1, 2], "y1": [0, 1], "x2": [0, 1],
         "y2": [0, 1]}})",
     "give one y per x"},
    {R"({"key": "geo_polygon_compactness", "inputs": {"x": [0, 4, 4, 0, 0], "y": [0, 0, 3, 3, 0]}})",
     "the vertices must be distinct (do not repeat the first vertex)"},
    {R"({"key": "geo_polygon_compactness", "inputs": {"x": [0, 4, 0, 4], "y": [0, 0, 3, 3]}})",
     "the polygon must be simple (edges must not cross)"},
    {R"({"key": "geo_polygon_compactness", "inputs": {"x": [0, 1, 2], "y": [0, 1, 2]}})", "the polygon has no area"},
    {R"({"key": "geo_polygon_compactness", "inputs": {"x": [0, 1, 3, 2], "y": [0, 0, 0, 0]}})", "the polygon has no area"},
    // A figure-eight whose waist is a vertex on a non-adjacent edge: the
    // lobes are 4 and 5.5, and no single area describes it.
    {R"({"key": "geo_polygon_compactness", "inputs": {"x": [0, 4, 4, 1, 2, 3, 0], "y": [0, 0, 2, 1, 0, -1, -3]}})",
     "the polygon must be simple (edges must not cross)"},
};

// A ring that touches itself without crossing encloses one area and is
// answered: pinched at (2, 0), which lies on the first edge (area 8), and a
// spike folding back along a side (area 8).
TEST(PatternCapabilities, RingsThatTouchThemselvesWithoutCrossingAreAnswered) {
    for (const char* request :
         {R"({"key": "geo_polygon_compactness", "inputs": {"x": [0, 4, 4, 2, 0], "y": [0, 0, 4, 0, 4]}})",
          R"({"key": "geo_polygon_compactness", "inputs": {"x": [0, 4, 4, 4, 0], "y": [0, 0, 3, 1, 3]}})"}) {
        SCOPED_TRACE(request);
        qv::EngineAnswer answer = solve(request);
        ASSERT_EQ(answer.outcome, "SOLVED") << answer.message;
        const qv::AnswerValue* area = value_named(answer, "area");
        ASSERT_NE(area, nullptr);
        EXPECT_EQ(qv::json_number_f64(area->value), 8.0);
    }
}

TEST(PatternCapabilities, DegenerateInputIsRefusedWithItsMessage) {
    for (const Refusal& r : kRefusals) {
        SCOPED_TRACE(r.request);
        qv::EngineAnswer answer = solve(r.request);
        EXPECT_EQ(answer.outcome, "INVALID_INPUT");
        const std::string tail = ": " + std::string(r.message) + ".";
        EXPECT_TRUE(answer.message.ends_with(tail)) << answer.message;
    }
}

// The pack's list bounds are read before a body runs.
TEST(PatternCapabilities, ListBoundsOfThePack) {
    qv::EngineAnswer few = solve(R"({"key": "geo_nearest_neighbour_index", "inputs": {"x": [0, 1], "y": [0, 1], "area": 4}})");
    EXPECT_EQ(few.outcome, "INVALID_INPUT");
    EXPECT_EQ(few.message, "x: needs at least 3 entries, got 2.");
    qv::EngineAnswer grid = solve(R"({"key": "geo_quadrat_test", "inputs": {"x": [0, 1], "y": [0, 1], "nx": 51, "ny": 2}})");
    EXPECT_EQ(grid.message, "nx: must be at most 50, got 51.");
}

}  // namespace
}  // namespace geo
