// Cost of the library calls procedure bodies make on larger inputs: a
// compiled pattern's fullmatch (grid references, notation), sorting and an
// exactly rounded sum of 10,000 floats.
#include "qv-engine/src/py/builtins.hpp"
#include "qv-engine/src/py/pymath.hpp"
#include "qv-engine/src/py/pyre.hpp"
#include "qv-engine/src/py/value.hpp"

#include <benchmark/benchmark.h>

#include <cstring>
#include <random>

namespace {

using namespace qv;

// The fixed seed gives the sorting and the summing benchmark the same list. Values of both signs
// make the running total cancel again and again, which is where an exactly rounded sum differs
// from a plain one.
PyValue random_floats(std::size_t n) {
    std::mt19937_64 rng(42);
    std::uniform_real_distribution<double> dist(-1e6, 1e6);
    std::vector<double> xs(n);
    for (double& x : xs) x = dist(rng);
    return float_list_value_new(xs.data(), xs.size());
}

PyValue text(const char* s) { return str_value_new(s, std::strlen(s)); }

void BM_CompiledFullmatch(benchmark::State& state) {
    const PyValue pattern = compile_regex(R"((\d{1,2})([C-HJ-NP-X])([A-HJ-NP-Z]{2})(\d{0,10}))").value();
    const PyValue subject = text("32UNA7166639109");
    for (auto _ : state) benchmark::DoNotOptimize(re_match_op(pattern, "fullmatch", subject, 0));
}
BENCHMARK(BM_CompiledFullmatch);

void BM_Sorted10000Floats(benchmark::State& state) {
    const PyValue list = random_floats(10000);
    for (auto _ : state) benchmark::DoNotOptimize(builtin_sorted(list, false));
}
BENCHMARK(BM_Sorted10000Floats)->Unit(benchmark::kMicrosecond);

void BM_Fsum10000Floats(benchmark::State& state) {
    const PyValue list = random_floats(10000);
    for (auto _ : state) benchmark::DoNotOptimize(math_fsum(list));
}
BENCHMARK(BM_Fsum10000Floats)->Unit(benchmark::kMicrosecond);

}  // namespace
