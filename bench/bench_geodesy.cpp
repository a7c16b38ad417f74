// Geodesic procedures per problem, each body run twice as the procedure
// framework's self-check runs it, over a fixed set of random point pairs.
// GeodSolve's time per line is mostly its text input and output; for the
// comparison with GeographicLib's own routines see bench_side_by_side.
#include "geospatial-analytics/src/procedures/geodesy/geodesics.hpp"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace {

struct Pair {
    double lat1, lon1, lat2, lon2, azi, s;
};

const std::vector<Pair>& pairs() {
    static const std::vector<Pair> cases = [] {
        std::mt19937_64 rng(20261213);
        std::uniform_real_distribution<double> lat(-80, 80), lon(-180, 180), s(1e3, 1.2e7);
        std::vector<Pair> out;
        const geo::Ellipsoid E = geo::ellipsoid_by_name(qv::py_str("WGS84")).value();
        while (out.size() < 1024) {
            Pair p{lat(rng), lon(rng), lat(rng), lon(rng), lon(rng), s(rng)};
            if (geo::angular_separation(p.lat1, p.lon1, p.lat2, p.lon2) > 150) continue;
            if (!geo::geodesic_inverse(E, p.lat1, p.lon1, p.lat2, p.lon2).ok()) continue;
            out.push_back(p);
        }
        return out;
    }();
    return cases;
}

void BM_GeodesicInverse(benchmark::State& state) {
    const geo::Ellipsoid E = geo::ellipsoid_by_name(qv::py_str("WGS84")).value();
    std::size_t i = 0;
    for (auto _ : state) {
        const Pair& p = pairs()[i++ % pairs().size()];
        benchmark::DoNotOptimize(geo::geodesic_inverse(E, p.lat1, p.lon1, p.lat2, p.lon2));
    }
}
BENCHMARK(BM_GeodesicInverse);

void BM_GeodesicDirect(benchmark::State& state) {
    const geo::Ellipsoid E = geo::ellipsoid_by_name(qv::py_str("WGS84")).value();
    std::size_t i = 0;
    for (auto _ : state) {
        const Pair& p = pairs()[i++ % pairs().size()];
        benchmark::DoNotOptimize(geo::geodesic_direct(E, p.lat1, p.lon1, p.azi, p.s));
    }
}
BENCHMARK(BM_GeodesicDirect);

// Both runs of the body, from runtime values to the tidied output dict.
void BM_MidpointBodyTwice(benchmark::State& state) {
    std::size_t i = 0;
    for (auto _ : state) {
        const Pair& p = pairs()[i++ % pairs().size()];
        for (int run = 0; run < 2; ++run) {
            benchmark::DoNotOptimize(geo::proc_geo_geodesic_midpoint(qv::py_float(p.lat1), qv::py_float(p.lon1),
                                                                     qv::py_float(p.lat2), qv::py_float(p.lon2),
                                                                     qv::py_str("WGS84")));
        }
    }
}
BENCHMARK(BM_MidpointBodyTwice);

void BM_DestinationBodyTwice(benchmark::State& state) {
    std::size_t i = 0;
    for (auto _ : state) {
        const Pair& p = pairs()[i++ % pairs().size()];
        for (int run = 0; run < 2; ++run) {
            benchmark::DoNotOptimize(geo::proc_geo_geodesic_destination(qv::py_float(p.lat1), qv::py_float(p.lon1),
                                                                        qv::py_float(p.azi), qv::py_float(p.s),
                                                                        qv::py_str("WGS84")));
        }
    }
}
BENCHMARK(BM_DestinationBodyTwice);

}  // namespace
