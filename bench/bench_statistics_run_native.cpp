// Spatial statistics and geostatistics as the engine runs them, at the
// largest inputs the pack allows: run_native from the typed inputs to the
// checked outcome, the body run twice (the dispatch and the self-check) and
// the two results compared. Seeded data: 400 values on a distance-band
// neighbourhood (Moran's I, local Moran's I), 500 kriging samples, a
// 200-lag semivariogram for the fit at 30 digits.
#include "geospatial-analytics/src/procedures/framework/native_dispatch.hpp"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <variant>
#include <vector>

namespace {

using qv::NativeInputs;
using qv::TypedInput;

// Builds a dense n by n matrix of zeros and ones from point coordinates, where x and y must have
// the same length. The distance test is symmetric, so W[i][j] and W[j][i] agree.
std::vector<std::vector<double>> band_weights(const std::vector<double>& x, const std::vector<double>& y, double band) {
    const std::size_t n = x.size();
    std::vector<std::vector<double>> W(n, std::vector<double>(n, 0.0));
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t j = 0; j < n; ++j) {
            // A point is not its own neighbour, so the diagonal stays zero. The limit is
            // inclusive: with a band of 9, an offset of (3, 4) has length 5 and counts.
            if (i != j && std::hypot(x[i] - x[j], y[i] - y[j]) <= band) W[i][j] = 1.0;
        }
        if (i > 0 && i + 1 < n) W[i][i - 1] = W[i - 1][i] = 1.0;  // no islands
    }
    return W;
}

NativeInputs autocorrelation_inputs(bool with_transform) {
    std::mt19937_64 rng(20261213);
    std::uniform_real_distribution<double> u(0, 100);
    std::normal_distribution<double> v(50, 10);
    std::vector<double> x(400), y(400), values(400);
    for (std::size_t i = 0; i < 400; ++i) {
        x[i] = u(rng);
        y[i] = u(rng);
        // The term x / 10 adds a trend of 0 to 10 from west to east over the random noise, so that
        // near points tend to have similar values.
        values[i] = v(rng) + x[i] / 10;
    }
    // A band of 9 covers about 254 of the 10,000 square units, so a point away from the edges has
    // about 10 neighbours among the 400.
    NativeInputs in = {{"y", TypedInput::vector(values)}, {"W", TypedInput::matrix(band_weights(x, y, 9.0))}};
    if (with_transform) in.emplace("transform", TypedInput::text("row"));
    return in;
}

NativeInputs kriging_inputs() {
    std::mt19937_64 rng(20261214);
    std::uniform_real_distribution<double> u(0, 1000);
    std::vector<double> x(500), y(500), z(500);
    for (std::size_t i = 0; i < 500; ++i) {
        x[i] = u(rng);
        y[i] = u(rng);
        // A smooth surface plus uniform noise between 0 and 0.5, since u reaches 1,000 and is
        // divided by 2,000.
        z[i] = std::sin(x[i] / 150) + std::cos(y[i] / 200) + u(rng) / 2000;
    }
    // The point to estimate lies near the middle of the 1,000 by 1,000 area, with samples on all
    // sides.
    return {{"x", TypedInput::vector(x)},          {"y", TypedInput::vector(y)},
            {"z", TypedInput::vector(z)},          {"px", TypedInput::number(503.7)},
            {"py", TypedInput::number(498.2)},     {"model", TypedInput::text("exponential")},
            {"nugget", TypedInput::number(0.05)},  {"sill", TypedInput::number(1.2)},
            {"range", TypedInput::number(400.0)}};
}

NativeInputs variogram_inputs() {
    std::mt19937_64 rng(20261215);
    std::normal_distribution<double> noise(0, 0.1);
    std::vector<double> h(200), gamma(200);
    for (std::size_t i = 0; i < 200; ++i) {
        // The lags are evenly spaced and start above zero: 0.5 for i = 0, up to 0.5 + 0.25 * 199 =
        // 50.25.
        h[i] = 0.5 + 0.25 * static_cast<double>(i);
        // An exponential model with nugget 0.4, partial sill 6.5 and practical range 18, plus
        // noise. At h = 18 the bracket is 1 - exp(-3), about 0.95, which gives about 6.58 before
        // noise.
        gamma[i] = 0.4 + 6.5 * (1 - std::exp(-3 * h[i] / 18.0)) + noise(rng);
    }
    return {{"h", TypedInput::vector(h)}, {"gamma", TypedInput::vector(gamma)}, {"model", TypedInput::text("exponential")}};
}

void run(benchmark::State& state, const char* key, const NativeInputs& inputs) {
    // Looked up once, outside the timing. The key must name a known procedure, because row is
    // dereferenced in the loop.
    const geo::NativeProcedure* row = geo::find_native_procedure(key);
    for (auto _ : state) {
        qv::NativeOutcome outcome = geo::run_native_procedure(*row, inputs);
        if (!std::holds_alternative<qv::NativeSolved>(outcome)) {
            // SkipWithError only marks the run as failed; the break is still needed to leave the
            // loop.
            state.SkipWithError("the problem was not solved");
            break;
        }
        benchmark::DoNotOptimize(outcome);
    }
}

void BM_MoransI400(benchmark::State& state) {
    // The library may call a benchmark function several times while it settles the iteration
    // count; the static builds the inputs only once.
    static const NativeInputs in = autocorrelation_inputs(true);
    run(state, "geo_morans_i", in);
}
BENCHMARK(BM_MoransI400)->Unit(benchmark::kMillisecond);

void BM_LocalMoransI400(benchmark::State& state) {
    static const NativeInputs in = autocorrelation_inputs(false);
    run(state, "geo_local_morans_i", in);
}
BENCHMARK(BM_LocalMoransI400)->Unit(benchmark::kMillisecond);

void BM_OrdinaryKriging500(benchmark::State& state) {
    static const NativeInputs in = kriging_inputs();
    run(state, "geo_ordinary_kriging", in);
}
BENCHMARK(BM_OrdinaryKriging500)->Unit(benchmark::kMillisecond);

void BM_VariogramFit200(benchmark::State& state) {
    static const NativeInputs in = variogram_inputs();
    run(state, "geo_variogram_model_fit", in);
}
BENCHMARK(BM_VariogramFit200)->Unit(benchmark::kMillisecond);

}  // namespace
