// The timing loop of a capability run through run_native, shared by the
// benchmarks that time whole runs: each iteration takes the next case's inputs
// (cycling through all of them) and the run must solve.
#pragma once

#include "geospatial-analytics/src/procedures/framework/native_dispatch.hpp"

#include <benchmark/benchmark.h>

#include <variant>
#include <vector>

template <class Case>
void time_native_runs(benchmark::State& state, const char* key, const std::vector<Case>& cases,
                      qv::NativeInputs Case::*which) {
    const geo::NativeProcedure* row = geo::find_native_procedure(key);
    std::size_t i = 0;
    for (auto _ : state) {
        qv::NativeOutcome outcome = geo::run_native_procedure(*row, cases[i++ % cases.size()].*which);
        if (!std::holds_alternative<qv::NativeSolved>(outcome)) {
            state.SkipWithError("a problem was not solved");
            break;
        }
        benchmark::DoNotOptimize(outcome);
    }
}
