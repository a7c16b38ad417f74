// The network, facility-location and urban capabilities at the largest
// inputs the pack allows, as the engine runs them: run_native from typed
// inputs, the body run twice (dispatch and self-check) and the results
// compared. Networks are seeded random trees with extra edges, 200 edges in
// all; p-median and covering run at 50 candidates taken 3 at a time (19600
// combinations, just under the limit of 20000).
#include "geospatial-analytics/src/procedures/framework/native_dispatch.hpp"
#include "geospatial-analytics/src/procedures/framework/procedure_table.hpp"

#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <variant>
#include <vector>

namespace {

using qv::NativeInputs;
using qv::TypedInput;

// n nodes joined by a random spanning tree, then random edges up to `edges`.
TypedInput network(int n, int edges, std::mt19937_64& rng) {
    std::uniform_real_distribution<double> length(0.5, 9.5);
    std::vector<qv::Edge> out;
    for (int v = 1; v < n && static_cast<int>(out.size()) < edges; ++v) {
        out.push_back(qv::Edge{std::to_string(v), std::to_string(std::uniform_int_distribution<int>(0, v - 1)(rng)),
                               length(rng)});
    }
    while (static_cast<int>(out.size()) < edges) {
        const int a = std::uniform_int_distribution<int>(0, n - 1)(rng);
        const int b = std::uniform_int_distribution<int>(0, n - 1)(rng);
        if (a != b) out.push_back(qv::Edge{std::to_string(a), std::to_string(b), length(rng)});
    }
    return TypedInput::edges(std::move(out));
}

std::vector<double> uniform(int n, double lo, double hi, std::mt19937_64& rng) {
    std::uniform_real_distribution<double> u(lo, hi);
    std::vector<double> xs(n);
    for (double& x : xs) x = u(rng);
    return xs;
}

std::vector<double> range(int n) {
    std::vector<double> xs(n);
    for (int i = 0; i < n; ++i) xs[i] = i;
    return xs;
}

void run(benchmark::State& state, const char* key, const NativeInputs& inputs) {
    const geo::NativeProcedure* row = geo::find_native_procedure(key);
    for (auto _ : state) {
        qv::NativeOutcome outcome = geo::run_native_procedure(*row, inputs);
        if (!std::holds_alternative<qv::NativeSolved>(outcome)) {
            state.SkipWithError("the request was not solved");
            break;
        }
        benchmark::DoNotOptimize(outcome);
    }
}

// 201 connected nodes (200 edges, a tree): 201 searches per run.
void BM_ShimbelIndex(benchmark::State& state) {
    std::mt19937_64 rng(1);
    run(state, "geo_shimbel_index", {{"edges", network(201, 200, rng)}});
}
BENCHMARK(BM_ShimbelIndex)->Unit(benchmark::kMillisecond);

// 500 nodes (opportunities), 200 edges: 500 searches per run.
void BM_GravityAccessibility500(benchmark::State& state) {
    std::mt19937_64 rng(2);
    run(state, "geo_gravity_accessibility",
        {{"edges", network(500, 200, rng)}, {"opportunities", TypedInput::vector(uniform(500, 0, 1000, rng))},
         {"beta", TypedInput::number(1.2)}, {"impedance", TypedInput::text("power")}});
}
BENCHMARK(BM_GravityAccessibility500)->Unit(benchmark::kMillisecond);

// 500 nodes, 100 sites.
void BM_TwoStepFloatingCatchment500(benchmark::State& state) {
    std::mt19937_64 rng(3);
    std::vector<double> sites = range(100);
    run(state, "geo_two_step_floating_catchment",
        {{"edges", network(500, 200, rng)}, {"population", TypedInput::vector(uniform(500, 0, 5000, rng))},
         {"supply_nodes", TypedInput::vector(sites)}, {"capacity", TypedInput::vector(uniform(100, 1, 20, rng))},
         {"threshold", TypedInput::number(15)}});
}
BENCHMARK(BM_TwoStepFloatingCatchment500)->Unit(benchmark::kMillisecond);

NativeInputs facility_inputs(std::mt19937_64& rng) {
    return {{"edges", network(200, 200, rng)},
            {"demand", TypedInput::vector(uniform(200, 0, 100, rng))},
            {"candidates", TypedInput::vector(range(50))},
            {"p", TypedInput::integer(3)}};
}

// 200 demand nodes, 50 candidates, p = 3: 19600 combinations.
void BM_PMedianAtTheLimit(benchmark::State& state) {
    std::mt19937_64 rng(4);
    run(state, "geo_p_median", facility_inputs(rng));
}
BENCHMARK(BM_PMedianAtTheLimit)->Unit(benchmark::kMillisecond);

void BM_MaximalCoveringAtTheLimit(benchmark::State& state) {
    std::mt19937_64 rng(5);
    NativeInputs inputs = facility_inputs(rng);
    inputs.emplace("coverage", TypedInput::number(12));
    run(state, "geo_maximal_covering_location", inputs);
}
BENCHMARK(BM_MaximalCoveringAtTheLimit)->Unit(benchmark::kMillisecond);

// 500 nodes reached from 100 facilities.
void BM_ClosestFacility(benchmark::State& state) {
    std::mt19937_64 rng(6);
    std::vector<double> facilities;
    for (int i = 0; i < 100; ++i) facilities.push_back(2 * i);
    run(state, "geo_closest_facility", {{"edges", network(201, 200, rng)}, {"facilities", TypedInput::vector(facilities)}});
}
BENCHMARK(BM_ClosestFacility)->Unit(benchmark::kMillisecond);

// 5000 pairs, fitted from the constant-only model.
void BM_PoissonFit5000(benchmark::State& state) {
    std::mt19937_64 rng(7);
    std::vector<double> O = uniform(5000, 1e3, 1e6, rng), D = uniform(5000, 1e3, 1e6, rng),
                        d = uniform(5000, 5, 500, rng), T(5000);
    std::poisson_distribution<int> noise;
    for (int i = 0; i < 5000; ++i) {
        const double mu = 0.05 * std::pow(O[i], 0.5) * std::pow(D[i], 0.4) * std::pow(d[i], -1.0);
        T[i] = std::poisson_distribution<int>(mu)(rng);
    }
    run(state, "geo_gravity_model_poisson_fit",
        {{"T", TypedInput::vector(T)}, {"O", TypedInput::vector(O)}, {"D", TypedInput::vector(D)},
         {"d", TypedInput::vector(d)}});
}
BENCHMARK(BM_PoissonFit5000)->Unit(benchmark::kMillisecond);

// 10000 units: the Gini sum has 5 x 10^7 pairs.
void BM_SegregationEvenness10000(benchmark::State& state) {
    std::mt19937_64 rng(8);
    std::vector<double> t = uniform(10000, 100, 5000, rng), x(10000);
    std::uniform_real_distribution<double> share(0, 1);
    for (int i = 0; i < 10000; ++i) x[i] = std::floor(t[i] * share(rng));
    run(state, "geo_segregation_evenness", {{"x", TypedInput::vector(x)}, {"t", TypedInput::vector(t)}});
}
BENCHMARK(BM_SegregationEvenness10000)->Unit(benchmark::kMillisecond);

}  // namespace
