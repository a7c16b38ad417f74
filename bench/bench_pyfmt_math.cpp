// Formatting, math and heap operations of the value runtime as procedure
// bodies call them: grid-reference digits, message numbers, gamma, fsum and a
// priority queue of (distance, node) entries.
#include "qv-engine/src/py/facade.hpp"
#include "qv-engine/src/py/heapq.hpp"
#include "qv-engine/src/py/pyfmt.hpp"
#include "qv-engine/src/py/pymath.hpp"

#include <benchmark/benchmark.h>

#include <vector>

static void BM_FormatIntZeroPadded(benchmark::State& state) {
    // Width 5 with a leading zero turns 4217 into 04217.
    qv::PyValue v = qv::py_int(4217);
    for (auto _ : state) benchmark::DoNotOptimize(qv::builtin_format(v, "05d"));
}
BENCHMARK(BM_FormatIntZeroPadded);

static void BM_FormatFloatSignificant(benchmark::State& state) {
    // Twelve significant digits leave five after the point: 6378137.12346.
    qv::PyValue v = qv::py_float(6378137.123456789);
    for (auto _ : state) benchmark::DoNotOptimize(qv::builtin_format(v, ".12g"));
}
BENCHMARK(BM_FormatFloatSignificant);

static void BM_FormatFloatGroupedFixed(benchmark::State& state) {
    // Grouping and two decimals give 1,234,567.89, which is 12 characters, so right alignment to
    // 14 adds two spaces in front.
    qv::PyValue v = qv::py_float(1234567.891);
    for (auto _ : state) benchmark::DoNotOptimize(qv::builtin_format(v, ">14,.2f"));
}
BENCHMARK(BM_FormatFloatGroupedFixed);

static void BM_MathGamma(benchmark::State& state) {
    // 7.3 is not a whole number, so a factorial cannot give the answer.
    qv::PyValue v = qv::py_float(7.3);
    for (auto _ : state) benchmark::DoNotOptimize(qv::math_function("gamma", v));
}
BENCHMARK(BM_MathGamma);

static void BM_MathFsum1000(benchmark::State& state) {
    std::vector<double> xs;
    // The terms run 1, 1/2, 1/3 down to 1/1000. Many have no exact binary value, so a plain
    // running sum would gather rounding errors.
    for (int i = 0; i < 1000; ++i) xs.push_back(1.0 / (i + 1));
    qv::PyValue list = qv::py_float_list(xs);
    for (auto _ : state) benchmark::DoNotOptimize(qv::math_fsum(list));
}
BENCHMARK(BM_MathFsum1000);

static void BM_HeapPushPop1000(benchmark::State& state) {
    for (auto _ : state) {
        // A new heap is made inside the timed loop, so one iteration covers 1,000 pushes onto a
        // growing heap and 1,000 pops that empty it again.
        qv::PyValue heap = qv::py_list({});
        for (int i = 0; i < 1000; ++i) {
            // 7919 shares no factor with 1000, so the distances are 0 to 999 in scrambled order
            // (0, 919, 838, ...) without a repeat, and the node number is not needed to break
            // ties.
            qv::PyValue entry = qv::py_tuple({qv::py_float((i * 7919) % 1000), qv::py_int(i)});
            qv::PyValue args[2] = {heap, entry};
            benchmark::DoNotOptimize(qv::heapq_function("heappush", args, 2));
        }
        for (int i = 0; i < 1000; ++i) benchmark::DoNotOptimize(qv::heapq_function("heappop", &heap, 1));
    }
}
BENCHMARK(BM_HeapPushPop1000);
