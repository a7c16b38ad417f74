// Unit text parsing: repeated texts (the solver reads the same few units again
// and again), a rotation of distinct texts, typographic characters, failures,
// and the first parse made on a fresh thread.
#include "qv-engine/src/units/units.hpp"

#include <benchmark/benchmark.h>

#include <chrono>
#include <thread>

namespace {

void BM_ParseUnitRepeated(benchmark::State& state, const char* text) {
    for (auto _ : state) {
        auto parsed = qv::parse_unit(text);
        benchmark::DoNotOptimize(parsed);
    }
}
BENCHMARK_CAPTURE(BM_ParseUnitRepeated, energy, "kg*m^2/s^2");
BENCHMARK_CAPTURE(BM_ParseUnitRepeated, speed, "km/h");
BENCHMARK_CAPTURE(BM_ParseUnitRepeated, typographic, "kg\u00B7m\u00B2/s\u00B2");
BENCHMARK_CAPTURE(BM_ParseUnitRepeated, unknown, "furlong/fortnight");

constexpr const char* distinct_units[] = {
    "m", "km", "km/h", "m/s^2", "kg*m^2/s^2", "J/(mol*K)", "C^2/(N*m^2)", "degC", "\u00B0C",
    "deg", "rad/s", "rpm", "kPa", "mmHg", "kWh", "mL", "k\u03A9", "\u00B5m", "m^(1/2)", "1/s",
    "W/(m^2*K)", "N*m", "mi", "ft", "Hz", "%", "g/cm^3", "m**3/s", "V/m", "A*h",
};

void BM_ParseUnitDistinct(benchmark::State& state) {
    std::size_t i = 0;
    for (auto _ : state) {
        auto parsed = qv::parse_unit(distinct_units[i]);
        benchmark::DoNotOptimize(parsed);
        i = (i + 1) % std::size(distinct_units);
    }
}
BENCHMARK(BM_ParseUnitDistinct);

// The first parse on a thread: nothing of an earlier parse is warm except
// what the process shares. Only the call itself is timed.
void BM_ParseUnitFirstUseOnThread(benchmark::State& state) {
    for (auto _ : state) {
        double seconds = 0;
        std::thread worker([&seconds] {
            const auto start = std::chrono::steady_clock::now();
            auto parsed = qv::parse_unit("kg*m^2/s^2");
            benchmark::DoNotOptimize(parsed);
            seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        });
        worker.join();
        state.SetIterationTime(seconds);
    }
}
BENCHMARK(BM_ParseUnitFirstUseOnThread)->UseManualTime();

}  // namespace
