// Cost of the runtime's arithmetic operators on the kinds procedure bodies
// use most: Float with Float, Int with Float, Int with Int, and a power.
#include "qv-engine/src/py/arith.hpp"
#include "qv-engine/src/py/order_ops.hpp"
#include "qv-engine/src/py/power.hpp"

#include <benchmark/benchmark.h>

namespace {

using namespace qv;

// The operands are made once, outside the loop, here and in the benchmarks below, so the time is
// that of the operator and its result. DoNotOptimize stops the compiler from dropping a result
// nobody reads.
void BM_AddFloats(benchmark::State& state) {
    PyValue a = PyValue::from_float(1.25), b = PyValue::from_float(2.5);
    for (auto _ : state) benchmark::DoNotOptimize(value_add(a, b));
}
BENCHMARK(BM_AddFloats);

// The operand kinds differ, so this takes in whatever the operator does to bring an Int and a
// Float together.
void BM_MulIntFloat(benchmark::State& state) {
    PyValue a = PyValue::from_int(3), b = PyValue::from_float(2.5);
    for (auto _ : state) benchmark::DoNotOptimize(value_mul(a, b));
}
BENCHMARK(BM_MulIntFloat);

void BM_AddInts(benchmark::State& state) {
    PyValue a = PyValue::from_int(123456), b = PyValue::from_int(789);
    for (auto _ : state) benchmark::DoNotOptimize(value_add(a, b));
}
BENCHMARK(BM_AddInts);

// 1.25 / 3 has no exact binary value, so the quotient is rounded.
void BM_DivFloats(benchmark::State& state) {
    PyValue a = PyValue::from_float(1.25), b = PyValue::from_float(3.0);
    for (auto _ : state) benchmark::DoNotOptimize(value_truediv(a, b));
}
BENCHMARK(BM_DivFloats);

void BM_LessFloats(benchmark::State& state) {
    PyValue a = PyValue::from_float(1.25), b = PyValue::from_float(3.0);
    for (auto _ : state) benchmark::DoNotOptimize(value_lt(a, b));
}
BENCHMARK(BM_LessFloats);

// A Float base with an Int exponent: 1.0001 squared, about 1.0002.
void BM_PowFloatInt(benchmark::State& state) {
    PyValue a = PyValue::from_float(1.0001), b = PyValue::from_int(2);
    for (auto _ : state) benchmark::DoNotOptimize(value_pow(a, b));
}
BENCHMARK(BM_PowFloatInt);

}  // namespace
