// Geodesy and the answer path beside GeographicLib, in one run so that both
// sides see the same machine load. Both sides work through the same 1,024
// seeded point pairs and consume every result. GeographicLib is a reference
// here only: nothing outside this benchmark links it.
//
// Pin the run to one core and compare medians of repetitions:
//   taskset -c 3 build/bench/bench_side_by_side --benchmark_repetitions=5
//       --benchmark_report_aggregates_only=true
//
// "ours" of the run_native benchmarks is the whole run of a capability: the
// body run twice (the answer and the self-check) and the two results
// compared. GeographicLib's side of the midpoint is one inverse and one direct
// problem, its MGRS side UTMUPS::Forward then MGRS::Forward at 1 m.
#include "geospatial-analytics/src/procedures/coordinates/geocentric_local.hpp"
#include "geospatial-analytics/src/procedures/framework/native_dispatch.hpp"
#include "geospatial-analytics/src/procedures/geodesy/geodesics.hpp"
#include "geospatial-analytics/src/procedures/support/ellipsoid.hpp"
#include "geospatial-analytics/src/procedures/support/rounding.hpp"
#include "bench/run_native_loop.hpp"

#include <GeographicLib/Geocentric.hpp>
#include <GeographicLib/Geodesic.hpp>
#include <GeographicLib/MGRS.hpp>
#include <GeographicLib/UTMUPS.hpp>
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <variant>
#include <vector>

namespace {

using qv::NativeInputs;
using qv::TypedInput;

// One test case: coordinates, azimuth, distance and height as plain numbers, plus the same values
// already packed as inputs for three capabilities. Packing them once here keeps the building of
// inputs out of the timed loops. The doubles are filled by position in pairs(), so their order
// here matters.
struct Pair {
    double lat1, lon1, lat2, lon2, azi, s, h;
    NativeInputs midpoint, destination, mgrs;
};

// The ellipsoid is looked up by name on the first call and kept for the life of the process. Later
// calls cost only the check of the static, so the lookup does not weigh on each iteration.
const geo::Ellipsoid& wgs84() {
    static const geo::Ellipsoid E = geo::ellipsoid_by_name(qv::py_str("WGS84")).value();
    return E;
}

// Builds the shared cases on the first call and returns the same vector afterwards. Each benchmark
// here fetches it before its loop starts, so the building is not timed. The fixed seed repeats the
// engine's sequence, but the standard leaves the distributions' algorithm to the library, so
// another standard library may give other pairs.
const std::vector<Pair>& pairs() {
    static const std::vector<Pair> cases = [] {
        std::mt19937_64 rng(20261213);
        std::uniform_real_distribution<double> lat(-80, 80), lon(-180, 180), s(1e3, 1.2e7), h(-100, 9000);
        std::vector<Pair> out;
        // The loop counts accepted pairs, not draws: a rejected pair uses up random numbers and
        // the next one takes its place, so the vector always ends at 1,024.
        while (out.size() < 1024) {
            // A braced list is evaluated left to right, so the draws follow the order of the
            // fields; reordering either changes every later pair. The azimuth comes from the
            // longitude distribution, as both span -180 to 180. The three empty braces are the
            // input sets, filled below once the pair passes the angle test.
            Pair p{lat(rng), lon(rng), lat(rng), lon(rng), lon(rng), s(rng), h(rng), {}, {}, {}};
            // The midpoint refuses pairs more than 150 degrees apart.
            if (geo::angular_separation(p.lat1, p.lon1, p.lat2, p.lon2) > 150) continue;
            p.midpoint = {{"lat1", TypedInput::number(p.lat1)}, {"lon1", TypedInput::number(p.lon1)},
                          {"lat2", TypedInput::number(p.lat2)}, {"lon2", TypedInput::number(p.lon2)},
                          {"ellipsoid", TypedInput::text("WGS84")}};
            p.destination = {{"lat1", TypedInput::number(p.lat1)}, {"lon1", TypedInput::number(p.lon1)},
                             {"azimuth", TypedInput::number(p.azi)}, {"distance", TypedInput::number(p.s)},
                             {"ellipsoid", TypedInput::text("WGS84")}};
            p.mgrs = {{"lat", TypedInput::number(p.lat1)}, {"lon", TypedInput::number(p.lon1)},
                      {"ellipsoid", TypedInput::text("WGS84")}};
            // Each pair is tried once through the midpoint and the MGRS capability, because the
            // timing loop stops with an error at the first case that does not solve. The
            // destination inputs are not tried here, so a failure there would show up in its own
            // benchmark.
            if (!std::holds_alternative<qv::NativeSolved>(geo::run_native("geo_geodesic_midpoint", p.midpoint)) ||
                !std::holds_alternative<qv::NativeSolved>(geo::run_native("geo_mgrs_encode", p.mgrs))) {
                continue;
            }
            out.push_back(std::move(p));
        }
        return out;
    }();
    return cases;
}

const GeographicLib::Geodesic& their_geodesic() { return GeographicLib::Geodesic::WGS84(); }

// ---------------------------------------------------------------------------
// The geodesic problems at the C++ level
// ---------------------------------------------------------------------------

void BM_Inverse_ours(benchmark::State& state) {
    const std::vector<Pair>& cases = pairs();
    std::size_t i = 0;
    for (auto _ : state) {
        // The index wraps around the cases: iteration 1,023 takes the last pair and iteration
        // 1,024 starts again at the first. The matching benchmark steps in the same way, so both
        // sides meet the pairs in the same order.
        const Pair& p = cases[i++ % cases.size()];
        auto r = geo::geodesic_inverse(wgs84(), p.lat1, p.lon1, p.lat2, p.lon2);
        benchmark::DoNotOptimize(r.value().s);
    }
}

void BM_Inverse_geographiclib(benchmark::State& state) {
    const std::vector<Pair>& cases = pairs();
    std::size_t i = 0;
    for (auto _ : state) {
        const Pair& p = cases[i++ % cases.size()];
        double s12, azi1, azi2;
        // This overload returns the distance and both azimuths. Each is handed to DoNotOptimize
        // below, so the compiler cannot drop the work behind it.
        their_geodesic().Inverse(p.lat1, p.lon1, p.lat2, p.lon2, s12, azi1, azi2);
        benchmark::DoNotOptimize(s12);
        benchmark::DoNotOptimize(azi1);
        benchmark::DoNotOptimize(azi2);
    }
}

void BM_Direct_ours(benchmark::State& state) {
    const std::vector<Pair>& cases = pairs();
    std::size_t i = 0;
    for (auto _ : state) {
        const Pair& p = cases[i++ % cases.size()];
        auto r = geo::geodesic_direct(wgs84(), p.lat1, p.lon1, p.azi, p.s);
        benchmark::DoNotOptimize(r.value().lat2);
    }
}

void BM_Direct_geographiclib(benchmark::State& state) {
    const std::vector<Pair>& cases = pairs();
    std::size_t i = 0;
    for (auto _ : state) {
        const Pair& p = cases[i++ % cases.size()];
        double lat2, lon2, azi2;
        // Starts at the first point and follows the azimuth for p.s metres; the second point of
        // the pair plays no part in the direct problem.
        their_geodesic().Direct(p.lat1, p.lon1, p.azi, p.s, lat2, lon2, azi2);
        benchmark::DoNotOptimize(lat2);
        benchmark::DoNotOptimize(lon2);
        benchmark::DoNotOptimize(azi2);
    }
}

// ---------------------------------------------------------------------------
// Capabilities through run_native
// ---------------------------------------------------------------------------

void run_all(benchmark::State& state, const char* key, NativeInputs Pair::*which) {
    // The member pointer picks which of the prepared input sets is run, so one loop serves the
    // midpoint, the destination and the MGRS capability over the same pairs.
    time_native_runs(state, key, pairs(), which);
}

void BM_MidpointRunNative_ours(benchmark::State& state) { run_all(state, "geo_geodesic_midpoint", &Pair::midpoint); }

void BM_MidpointRunNative_geographiclib(benchmark::State& state) {
    const std::vector<Pair>& cases = pairs();
    std::size_t i = 0;
    for (auto _ : state) {
        const Pair& p = cases[i++ % cases.size()];
        double s12, azi1, azi2, lat, lon;
        their_geodesic().Inverse(p.lat1, p.lon1, p.lat2, p.lon2, s12, azi1, azi2);
        // The midpoint lies half the inverse distance along the geodesic from the first point, at
        // the azimuth the inverse problem gave there. With s12 = 8,000,000 m the direct problem
        // runs 4,000,000 m. The inverse must come first, as it supplies both azi1 and s12.
        their_geodesic().Direct(p.lat1, p.lon1, azi1, s12 / 2, lat, lon);
        benchmark::DoNotOptimize(lat);
        benchmark::DoNotOptimize(lon);
        benchmark::DoNotOptimize(s12);
    }
}

void BM_DestinationRunNative_ours(benchmark::State& state) {
    run_all(state, "geo_geodesic_destination", &Pair::destination);
}

// The destination is the direct problem itself, so GeographicLib's side reuses that loop under a
// second name, to stand next to our run of the capability.
void BM_DestinationRunNative_geographiclib(benchmark::State& state) { BM_Direct_geographiclib(state); }

void BM_Mgrs_ours(benchmark::State& state) { run_all(state, "geo_mgrs_encode", &Pair::mgrs); }

void BM_Mgrs_geographiclib(benchmark::State& state) {
    const std::vector<Pair>& cases = pairs();
    std::size_t i = 0;
    // The string lives outside the loop so that its storage can be reused from one iteration to
    // the next.
    std::string mgrs;
    for (auto _ : state) {
        const Pair& p = cases[i++ % cases.size()];
        int zone;
        bool northp;
        double x, y;
        GeographicLib::UTMUPS::Forward(p.lat1, p.lon1, zone, northp, x, y);
        // Zone, hemisphere, easting and northing come from the call above. The known latitude is
        // passed along for choosing the latitude band, and precision 5 asks for five digits each
        // of easting and northing.
        GeographicLib::MGRS::Forward(zone, northp, x, y, p.lat1, 5, mgrs);
        benchmark::DoNotOptimize(mgrs.data());
    }
}

// ---------------------------------------------------------------------------
// Geocentric coordinates and output rounding
// ---------------------------------------------------------------------------

void BM_Ecef_ours(benchmark::State& state) {
    const std::vector<Pair>& cases = pairs();
    std::size_t i = 0;
    for (auto _ : state) {
        const Pair& p = cases[i++ % cases.size()];
        auto r = geo::geodetic_to_ecef(wgs84(), p.lat1, p.lon1, p.h);
        benchmark::DoNotOptimize(r.value().X);
    }
}

void BM_Ecef_geographiclib(benchmark::State& state) {
    const std::vector<Pair>& cases = pairs();
    // The shared WGS84 object is bound once before the loop, so only the conversion is timed.
    const GeographicLib::Geocentric& earth = GeographicLib::Geocentric::WGS84();
    std::size_t i = 0;
    for (auto _ : state) {
        const Pair& p = cases[i++ % cases.size()];
        double X, Y, Z;
        earth.Forward(p.lat1, p.lon1, p.h, X, Y, Z);
        benchmark::DoNotOptimize(X);
        benchmark::DoNotOptimize(Y);
        benchmark::DoNotOptimize(Z);
    }
}

// One value rounded to twelve significant digits; the values are the pairs'
// distances, azimuths and coordinates, so every magnitude of an answer shows.
void BM_Round12_ours(benchmark::State& state) {
    const std::vector<Pair>& cases = pairs();
    std::size_t i = 0;
    for (auto _ : state) {
        // Four iterations in a row use one pair, one for each of its values. With i = 5 the pair
        // is 5 / 4 = 1 and the value is 5 % 4 = 1, its azimuth. All values have been seen after
        // 4,096 iterations. The pair must be read before i is incremented below.
        const Pair& p = cases[(i / 4) % cases.size()];
        const double values[4] = {p.s, p.azi, p.lat1, p.h};
        benchmark::DoNotOptimize(geo::round_significant_12(values[i++ % 4]));
    }
}

}  // namespace

// The names share a prefix before the slash, which a function name could not contain, so a filter
// such as BM_Inverse selects both sides of a comparison.
BENCHMARK(BM_Inverse_ours)->Name("BM_Inverse/ours");
BENCHMARK(BM_Inverse_geographiclib)->Name("BM_Inverse/geographiclib");
BENCHMARK(BM_Direct_ours)->Name("BM_Direct/ours");
BENCHMARK(BM_Direct_geographiclib)->Name("BM_Direct/geographiclib");
BENCHMARK(BM_MidpointRunNative_ours)->Name("BM_MidpointRunNative/ours");
BENCHMARK(BM_MidpointRunNative_geographiclib)->Name("BM_MidpointRunNative/geographiclib");
BENCHMARK(BM_DestinationRunNative_ours)->Name("BM_DestinationRunNative/ours");
BENCHMARK(BM_DestinationRunNative_geographiclib)->Name("BM_DestinationRunNative/geographiclib");
BENCHMARK(BM_Ecef_ours)->Name("BM_Ecef/ours");
BENCHMARK(BM_Ecef_geographiclib)->Name("BM_Ecef/geographiclib");
BENCHMARK(BM_Mgrs_ours)->Name("BM_Mgrs/ours");
BENCHMARK(BM_Mgrs_geographiclib)->Name("BM_Mgrs/geographiclib");
BENCHMARK(BM_Round12_ours)->Name("BM_Round12/ours");
