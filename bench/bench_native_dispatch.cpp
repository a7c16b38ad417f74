// The framework's share of one native run: finding the row, building the
// arguments twice, the outputs and the comparison, around a body that does
// no work of its own.
#include <benchmark/benchmark.h>

#include "geospatial-analytics/src/procedures/framework/native_dispatch.hpp"
#include "geospatial-analytics/src/procedures/framework/result_difference.hpp"
#include "qv-engine/src/py/facade.hpp"

namespace {

using namespace qv;

// Reads its arguments by position, in the row's parameter order: values 0 and 1 are lat and lon,
// so x is 50 and y is 2 here. Equal arguments give equal outputs, so the two runs agree.
PyResult four_outputs(geo::NativeArguments&& args) {
    return py_dict({{py_str("x"), args.values[0]}, {py_str("y"), args.values[1]}, {py_str("k"), py_float(0.9996)},
                    {py_str("gamma"), py_float(1.25)}});
}

void BM_RunNativeProcedure(benchmark::State& state) {
    // The row is built by hand and passed directly, which keeps the table lookup out of this
    // timing; BM_FindNativeProcedure measures that separately. The 8 matches the eight parameters
    // listed.
    const geo::NativeProcedure row{"geo_bench_projection",
                                   geo::ProcedureBody(&four_outputs, 8),
                                   {geo::param::number("lat"), geo::param::number("lon"), geo::param::number("lat0"),
                                    geo::param::number("lon0"), geo::param::number("k0"),
                                    geo::param::text("ellipsoid"), geo::param::optional_number("FE"),
                                    geo::param::optional_number("FN")}};
    // FN is omitted while FE is given, so both the present and the absent case of an optional
    // number are exercised.
    const NativeInputs inputs{{"lat", TypedInput::number(50)},         {"lon", TypedInput::number(2)},
                              {"lat0", TypedInput::number(49)},        {"lon0", TypedInput::number(-2)},
                              {"k0", TypedInput::number(0.9996012717)}, {"ellipsoid", TypedInput::text("WGS84")},
                              {"FE", TypedInput::number(400000)}};
    for (auto _ : state) benchmark::DoNotOptimize(geo::run_native_procedure(row, inputs));
}
BENCHMARK(BM_RunNativeProcedure);

void BM_FindNativeProcedure(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(geo::find_native_procedure("geo_transverse_mercator_forward"));
}
BENCHMARK(BM_FindNativeProcedure);

void BM_ResultDifferenceList(benchmark::State& state) {
    std::vector<double> xs(100), ys(100);
    for (int i = 0; i < 100; ++i) {
        xs[i] = 1.0 + i;
        // Each pair differs by about one part in 10^12, for example 1 against 1.000000000001. That
        // is thousands of times the spacing of doubles, so a test for exact equality cannot settle
        // any pair.
        ys[i] = xs[i] * (1 + 1e-12);
    }
    PyValue a = py_float_list(xs);
    PyValue b = py_float_list(ys);
    for (auto _ : state) benchmark::DoNotOptimize(geo::result_difference(a, b));
}
BENCHMARK(BM_ResultDifferenceList);

}  // namespace
