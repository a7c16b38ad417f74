// Geodesic capabilities per problem as the engine runs them: run_native from
// the typed inputs to the checked outcome, the body run twice (the dispatch
// and the self-check) and the two results compared. Same seeded point pairs
// as bench_geodesy. bench_side_by_side sets these beside GeographicLib's
// Geodesic routines in the same run; GeodSolve's time per line is mostly its
// text input and output and hides the difference.
#include "geospatial-analytics/src/procedures/framework/native_dispatch.hpp"
#include "geospatial-analytics/src/procedures/geodesy/geodesics.hpp"
#include "bench/run_native_loop.hpp"

#include <benchmark/benchmark.h>

#include <random>
#include <variant>
#include <vector>

namespace {

using qv::NativeInputs;
using qv::TypedInput;

struct Problem {
    NativeInputs midpoint;
    NativeInputs destination;
};

const std::vector<Problem>& problems() {
    static const std::vector<Problem> cases = [] {
        std::mt19937_64 rng(20261213);
        std::uniform_real_distribution<double> lat(-80, 80), lon(-180, 180), s(1e3, 1.2e7);
        std::vector<Problem> out;
        while (out.size() < 1024) {
            double lat1 = lat(rng), lon1 = lon(rng), lat2 = lat(rng), lon2 = lon(rng), azi = lon(rng), dist = s(rng);
            // The midpoint refuses pairs more than 150 degrees apart.
            if (geo::angular_separation(lat1, lon1, lat2, lon2) > 150) continue;
            Problem p;
            p.midpoint = {{"lat1", TypedInput::number(lat1)}, {"lon1", TypedInput::number(lon1)},
                          {"lat2", TypedInput::number(lat2)}, {"lon2", TypedInput::number(lon2)},
                          {"ellipsoid", TypedInput::text("WGS84")}};
            p.destination = {{"lat1", TypedInput::number(lat1)}, {"lon1", TypedInput::number(lon1)},
                             {"azimuth", TypedInput::number(azi)}, {"distance", TypedInput::number(dist)},
                             {"ellipsoid", TypedInput::text("WGS84")}};
            if (!std::holds_alternative<qv::NativeSolved>(geo::run_native("geo_geodesic_midpoint", p.midpoint))) {
                continue;
            }
            out.push_back(std::move(p));
        }
        return out;
    }();
    return cases;
}

void run_all(benchmark::State& state, const char* key, NativeInputs Problem::*which) {
    time_native_runs(state, key, problems(), which);
}

// One inverse problem and one direct problem over half the length, each run
// twice.
void BM_MidpointRunNative(benchmark::State& state) { run_all(state, "geo_geodesic_midpoint", &Problem::midpoint); }
BENCHMARK(BM_MidpointRunNative);

// One direct problem, run twice.
void BM_DestinationRunNative(benchmark::State& state) {
    run_all(state, "geo_geodesic_destination", &Problem::destination);
}
BENCHMARK(BM_DestinationRunNative);

}  // namespace
