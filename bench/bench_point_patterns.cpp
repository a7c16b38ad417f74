// Point-pattern and planar vector capabilities at the largest inputs the pack
// allows, as the engine runs them: run_native from the typed inputs to the
// checked outcome (the body run twice, the results compared). Seeded uniform
// points on a 1000 by 1000 square.
#include "geospatial-analytics/src/procedures/framework/native_dispatch.hpp"
#include "geospatial-analytics/src/procedures/framework/procedure_table.hpp"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <variant>
#include <vector>

namespace {

using qv::NativeInputs;
using qv::TypedInput;

// Each call starts its own generator, so a seed fixes the list whatever ran before it. Lists meant
// to be independent need different seeds: with one seed for x and y, the points would all lie on
// the diagonal.
std::vector<double> uniform_list(std::size_t n, std::uint64_t seed) {
    std::mt19937_64 rng(seed);
    std::uniform_real_distribution<double> u(0, 1000);
    std::vector<double> v(n);
    for (double& t : v) t = u(rng);
    return v;
}

// The row is looked up once, before the loop, and the callers build their inputs before calling,
// so the timed part is run_native_procedure and the check of its outcome. The key must be one that
// the procedure table holds.
void run(benchmark::State& state, const char* key, const NativeInputs& inputs) {
    const geo::NativeProcedure* row = geo::find_native_procedure(key);
    for (auto _ : state) {
        qv::NativeOutcome outcome = geo::run_native_procedure(*row, inputs);
        // A refusal may return much sooner than a solution, so its time would mislead.
        // SkipWithError marks the benchmark as failed but does not leave the loop, hence the
        // break.
        if (!std::holds_alternative<qv::NativeSolved>(outcome)) {
            state.SkipWithError("not solved");
            break;
        }
        benchmark::DoNotOptimize(outcome);
    }
}

void BM_MeanCentre5000(benchmark::State& state) {
    run(state, "geo_mean_center_standard_distance",
        {{"x", TypedInput::vector(uniform_list(5000, 1))}, {"y", TypedInput::vector(uniform_list(5000, 2))}});
}
BENCHMARK(BM_MeanCentre5000);

void BM_WeightedMeanCentre5000(benchmark::State& state) {
    run(state, "geo_weighted_mean_center",
        {{"x", TypedInput::vector(uniform_list(5000, 1))}, {"y", TypedInput::vector(uniform_list(5000, 2))},
         {"w", TypedInput::vector(uniform_list(5000, 3))}});
}
BENCHMARK(BM_WeightedMeanCentre5000);

void BM_DeviationalEllipse5000(benchmark::State& state) {
    run(state, "geo_standard_deviational_ellipse",
        {{"x", TypedInput::vector(uniform_list(5000, 1))}, {"y", TypedInput::vector(uniform_list(5000, 2))}});
}
BENCHMARK(BM_DeviationalEllipse5000);

void BM_NearestNeighbourIndex2000(benchmark::State& state) {
    // The area is that of the 1000 by 1000 square the points are drawn from, 1e6.
    run(state, "geo_nearest_neighbour_index",
        {{"x", TypedInput::vector(uniform_list(2000, 1))}, {"y", TypedInput::vector(uniform_list(2000, 2))},
         {"area", TypedInput::number(1e6)}});
}
BENCHMARK(BM_NearestNeighbourIndex2000)->Unit(benchmark::kMillisecond);

// 50 distances up to the whole window: every one of the 1,999,000 pairs counts.
void BM_RipleyK2000x50(benchmark::State& state) {
    std::vector<double> d;
    // The distances are 30, 60, up to 1500. The diagonal of the square is about 1414.2, so the
    // last distance is longer than any pair can be apart.
    for (int i = 1; i <= 50; ++i) d.push_back(30.0 * i);
    run(state, "geo_ripley_k",
        {{"x", TypedInput::vector(uniform_list(2000, 1))}, {"y", TypedInput::vector(uniform_list(2000, 2))},
         {"d", TypedInput::vector(d)}});
}
BENCHMARK(BM_RipleyK2000x50)->Unit(benchmark::kMillisecond);

void BM_QuadratTest5000(benchmark::State& state) {
    // A grid of 50 by 50 has 2,500 cells, so 5,000 points average two a cell.
    run(state, "geo_quadrat_test",
        {{"x", TypedInput::vector(uniform_list(5000, 1))}, {"y", TypedInput::vector(uniform_list(5000, 2))},
         {"nx", TypedInput::integer(50)}, {"ny", TypedInput::integer(50)}});
}
BENCHMARK(BM_QuadratTest5000);

void BM_KernelDensity5000(benchmark::State& state) {
    run(state, "geo_kernel_density",
        {{"x", TypedInput::vector(uniform_list(5000, 1))}, {"y", TypedInput::vector(uniform_list(5000, 2))},
         {"px", TypedInput::number(500)}, {"py", TypedInput::number(500)}, {"bandwidth", TypedInput::number(50)},
         {"kernel", TypedInput::text("gaussian")}});
}
BENCHMARK(BM_KernelDensity5000);

void BM_FrechetDistance300x300(benchmark::State& state) {
    // Four seeds give two unrelated curves, with 300 x 300 = 90,000 pairs of vertices between
    // them.
    run(state, "geo_discrete_frechet_distance",
        {{"x1", TypedInput::vector(uniform_list(300, 1))}, {"y1", TypedInput::vector(uniform_list(300, 2))},
         {"x2", TypedInput::vector(uniform_list(300, 3))}, {"y2", TypedInput::vector(uniform_list(300, 4))}});
}
BENCHMARK(BM_FrechetDistance300x300)->Unit(benchmark::kMillisecond);

void BM_DouglasPeucker500(benchmark::State& state) {
    std::vector<double> x(500), y = uniform_list(500, 2);
    // x rises by one a vertex while y jumps at random between 0 and 1000, so the line is jagged
    // and the tolerance of 5 is small beside its swings.
    for (std::size_t i = 0; i < x.size(); ++i) x[i] = static_cast<double>(i);
    run(state, "geo_douglas_peucker_simplification",
        {{"x", TypedInput::vector(x)}, {"y", TypedInput::vector(y)}, {"tolerance", TypedInput::number(5)}});
}
BENCHMARK(BM_DouglasPeucker500);

// A 200-gon on a circle: every edge pair tested, the enclosing circle's
// loops in their input order.
void BM_PolygonCompactness200(benchmark::State& state) {
    std::vector<double> x, y;
    // Vertices are 1.8 degrees apart, anticlockwise from (100, 0). The last one is at 358.2
    // degrees, so the first vertex is not repeated to close the ring.
    for (int i = 0; i < 200; ++i) {
        x.push_back(100 * std::cos(i * 2 * M_PI / 200));
        y.push_back(100 * std::sin(i * 2 * M_PI / 200));
    }
    run(state, "geo_polygon_compactness", {{"x", TypedInput::vector(x)}, {"y", TypedInput::vector(y)}});
}
BENCHMARK(BM_PolygonCompactness200);

}  // namespace
