// The costliest of the model's own figures, the kriging surface (up to 256
// runs of ordinary kriging): over the 4 samples of the worked example, over
// 50 samples, and over 200 samples with and without the model figures' clock
// (the clocked run stops at the allowance and draws what finished).
#include <benchmark/benchmark.h>

#include <cmath>

#include "geospatial-analytics/src/figures/figure_function.hpp"
#include "geospatial-analytics/src/figures/kit/figure_inputs.hpp"
#include "geospatial-analytics/src/lib.hpp"
#include "qv-engine/src/figures/figure_runs.hpp"

namespace {

// Lays n samples out in rows of 20 with small offsets. Sample 23 has x = 3 + 0.1 * 2 = 3.2 and y =
// 1 + 0.5 * 2 = 2, where 23 / 20 is integer division. The x offset stays at or below 0.6, so
// columns keep apart, and y rises within a column, so no two samples coincide.
std::vector<qv::NamedInput> kriging_inputs(int n) {
    std::vector<double> x, y, z;
    for (int i = 0; i < n; ++i) {
        x.push_back(i % 20 + 0.1 * (i % 7));
        y.push_back(i / 20 + 0.5 * (i % 3));
        z.push_back(10 + 3 * std::sin(i * 0.7));
    }
    return {{"x", geo::json_number_array(x)},        {"y", geo::json_number_array(y)},
            {"z", geo::json_number_array(z)},        {"px", qv::InputValue::real(3.3)},
            {"py", qv::InputValue::real(1.1)},       {"model", qv::InputValue::text("exponential")},
            {"nugget", qv::InputValue::real(0.1)},   {"sill", qv::InputValue::real(9)},
            {"range", qv::InputValue::real(8)}};
}

void kriging_surface(benchmark::State& state, bool clock) {
    const qv::DomainModel& model = geo::domain_model();
    const std::vector<qv::NamedInput> inputs = kriging_inputs(static_cast<int>(state.range(0)));
    // The base answer is solved once, outside the timing. The request holds pointers to it, the
    // inputs and the target, so all three must outlive the loop.
    const qv::EngineAnswer answer = qv::solve_capability(model, "geo_ordinary_kriging", inputs, std::nullopt);
    const std::optional<std::string> target;
    std::uint64_t runs = 0;
    std::size_t figures = 0;
    for (auto _ : state) {
        // Each iteration gets a fresh request, so the run count read below belongs to that
        // iteration alone.
        qv::FigureRequest request{&model, "geo_ordinary_kriging", &inputs, &answer, &target, 0, 400};
        if (clock) {
            request.now = &qv::monotonic_micros;
            // The deadline is an absolute time, so it is set again in every iteration; one
            // computed before the loop would leave later iterations less and less time.
            request.deadline = qv::monotonic_micros() + qv::kModelFigureClockMicros;
        }
        const std::vector<qv::Figure> drawn = geo::build_figures(request);
        runs = request.runs_used;
        figures = drawn.size();
        benchmark::DoNotOptimize(drawn.data());
    }
    // Both counters describe the last iteration, since each pass overwrites them.
    state.counters["runs"] = static_cast<double>(runs);
    state.counters["figures"] = static_cast<double>(figures);
}

void BM_KrigingSurface(benchmark::State& state) { kriging_surface(state, false); }
void BM_KrigingSurfaceClocked(benchmark::State& state) { kriging_surface(state, true); }

BENCHMARK(BM_KrigingSurface)->Arg(4)->Arg(50)->Unit(benchmark::kMillisecond);
// A fixed count of one replaces the library's own search for an iteration count, so this result is
// a single timing.
BENCHMARK(BM_KrigingSurface)->Arg(200)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_KrigingSurfaceClocked)->Arg(200)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
