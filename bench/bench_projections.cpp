// UTM forward as the engine runs it beside GeographicLib's UTMUPS::Forward on
// the same 1024 seeded points (80 S to 84 N, any longitude, WGS84).
//   BM_UtmForward/ours: run_native_procedure from the typed inputs to the
//     checked outcome: the zone, the Krueger series, the rounded dict, run
//     twice (the dispatch and the self-check) and the two results compared.
//   BM_UtmForward/geographiclib: UTMUPS::Forward with its own zone choice,
//     easting, northing, convergence and scale, once.
// Built only where GeographicLib's headers and library are installed.
#include "geospatial-analytics/src/procedures/framework/native_dispatch.hpp"

#include <benchmark/benchmark.h>
#include <GeographicLib/UTMUPS.hpp>

#include <random>
#include <variant>
#include <vector>

namespace {

struct Point {
    double lat, lon;
};

const std::vector<Point>& points() {
    static const std::vector<Point> cases = [] {
        std::mt19937_64 rng(20261213);
        std::uniform_real_distribution<double> lat(-80, 84), lon(-180, 180);
        std::vector<Point> out(1024);
        for (Point& p : out) p = {lat(rng), lon(rng)};
        return out;
    }();
    return cases;
}

void BM_UtmForward(benchmark::State& state, bool ours) {
    const std::vector<Point>& cases = points();
    std::vector<qv::NativeInputs> inputs;
    for (const Point& p : cases) {
        inputs.push_back({{"lat", qv::TypedInput::number(p.lat)},
                          {"lon", qv::TypedInput::number(p.lon)},
                          {"ellipsoid", qv::TypedInput::text("WGS84")}});
    }
    const geo::NativeProcedure* row = geo::find_native_procedure("geo_utm_forward");
    std::size_t i = 0;
    for (auto _ : state) {
        const std::size_t j = i++ % cases.size();
        if (ours) {
            qv::NativeOutcome outcome = geo::run_native_procedure(*row, inputs[j]);
            if (!std::holds_alternative<qv::NativeSolved>(outcome)) {
                state.SkipWithError("a point was not solved");
                break;
            }
            benchmark::DoNotOptimize(outcome);
        } else {
            int zone;
            bool northp;
            double x, y, gamma, k;
            GeographicLib::UTMUPS::Forward(cases[j].lat, cases[j].lon, zone, northp, x, y, gamma, k);
            benchmark::DoNotOptimize(x);
            benchmark::DoNotOptimize(y);
            benchmark::DoNotOptimize(gamma);
            benchmark::DoNotOptimize(k);
        }
    }
}

BENCHMARK_CAPTURE(BM_UtmForward, ours, true);
BENCHMARK_CAPTURE(BM_UtmForward, geographiclib, false);

}  // namespace
