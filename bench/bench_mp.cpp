// The multiprecision calls of the variogram fit at 30 digits (103 bits): exp
// of an mpf and fsum of a list, through the module's entry as procedures
// call them; and the exponential series alone.
#include "qv-engine/src/py/arith.hpp"
#include "qv-engine/src/py/facade.hpp"
#include "qv-engine/src/py/mp_number.hpp"
#include "qv-engine/src/py/mp_series.hpp"
#include "qv-engine/src/py/pymp.hpp"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using namespace qv;

struct At103Bits {
    At103Bits() { mp_restore_precision(103); }
    ~At103Bits() { mp_restore_precision(53); }
};

void BM_MpmathExp103(benchmark::State& state) {
    At103Bits bits;
    PyValue x = mpmath_mpf(py_str("-0.73518")).take();
    for (auto _ : state) {
        PyResult r = mpmath_call("exp", &x, 1, nullptr, 0);
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_MpmathExp103);

void BM_MpExpSeries103(benchmark::State& state) {
    At103Bits bits;
    BigFloat x = mpmath_mpf(py_str("-0.73518")).value().as_mpf().value.number;
    MpConstantsBorrow constants;
    for (auto _ : state) benchmark::DoNotOptimize(mp_exp(x, 103, constants.get()));
}
BENCHMARK(BM_MpExpSeries103);

// fsum of 64 mpf terms, the size of a variogram's lag table.
void BM_MpmathFsum103(benchmark::State& state) {
    At103Bits bits;
    std::vector<PyValue> items;
    for (int i = 0; i < 64; ++i) {
        PyValue v = mpmath_mpf(py_float(0.1 * i + 0.05)).take();
        items.push_back(value_truediv(v, py_int(3)).take());
    }
    PyValue list = py_list(items);
    for (auto _ : state) {
        PyResult r = mpmath_call("fsum", &list, 1, nullptr, 0);
        benchmark::DoNotOptimize(r);
    }
    state.SetItemsProcessed(state.iterations() * 64);
}
BENCHMARK(BM_MpmathFsum103);

}  // namespace
