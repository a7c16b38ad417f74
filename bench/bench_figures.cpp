// The figures of one geodesic destination answer: the whole figure request
// (base answer from the cache, screening, every sweep) within the default
// budget of 400 runs and 250 ms, and with the clock off and a pinned budget.
#include <benchmark/benchmark.h>

#include <string>

#include "geospatial-analytics/src/lib.hpp"
#include "qv-engine/src/engine/engine.hpp"
#include "qv-engine/src/figures/figure_chooser.hpp"

namespace {

constexpr const char* kRequest =
    R"({"key":"geo_geodesic_destination","inputs":{"lat1":52.2,"lon1":0.12,"azimuth":45.0,"distance":"100 km",)"
    R"("ellipsoid":"WGS84"},"target":null})";

void run_figures(benchmark::State& state, const std::string& extra) {
    const qv::DomainModel& model = geo::domain_model();
    const qv::JsonValue compute = qv::json_parse(kRequest).value;
    std::string request = kRequest;
    request.pop_back();
    request += extra + "}";
    std::size_t figures = 0;
    for (auto _ : state) {
        (void)qv::answer_compute_request(model, compute);
        const std::string reply = qv::figures_for_request(model, request);
        figures = qv::json_parse(reply).value.items.size();
        benchmark::DoNotOptimize(reply.data());
    }
    state.counters["figures"] = static_cast<double>(figures);
}

void BM_DestinationFiguresDefaultBudget(benchmark::State& state) { run_figures(state, ""); }
void BM_DestinationFiguresClockOff120(benchmark::State& state) { run_figures(state, R"(,"clock":false,"budget":120)"); }

BENCHMARK(BM_DestinationFiguresDefaultBudget)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DestinationFiguresClockOff120)->Unit(benchmark::kMillisecond);

}  // namespace
