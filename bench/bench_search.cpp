// The capability search: building the ask index of a pack (the pack the
// program carries, and that pack repeated to the size of the full model, 99
// procedures and 412 documented questions or more) and one search as a
// user types it.
#include <benchmark/benchmark.h>

#include <string>

#include "geospatial-analytics/src/pack_data.hpp"
#include "qv-engine/src/ask/search/ask_index.hpp"
#include "qv-engine/src/ask/search/search.hpp"
#include "qv-engine/src/pack/pack.hpp"

namespace {

qv::ModelPack embedded_pack() { return std::move(*qv::load_pack(geo::model_pack_text()).pack); }

// The embedded capabilities and forms copied under new keys until the pack
// holds at least 99 procedures and 412 forms.
qv::ModelPack full_size_pack() {
    const qv::ModelPack base = embedded_pack();
    qv::ModelPack pack = embedded_pack();
    for (int copy = 1; pack.procedures.size() < 99 || pack.forms.size() < 412; ++copy) {
        const std::string suffix = "_" + std::to_string(copy);
        for (qv::Procedure p : base.procedures) {
            p.key += suffix;
            pack.procedures.push_back(std::move(p));
        }
        for (qv::JsonValue form : base.forms) {
            if (qv::JsonValue* key = qv::json_get(form, "key")) key->text += suffix;
            pack.forms.push_back(std::move(form));
        }
    }
    return pack;
}

void BM_BuildAskIndex(benchmark::State& state, bool full_size) {
    const qv::ModelPack pack = full_size ? full_size_pack() : embedded_pack();
    state.counters["procedures"] = static_cast<double>(pack.procedures.size());
    state.counters["forms"] = static_cast<double>(pack.forms.size());
    for (auto _ : state) {
        qv::AskIndex index = qv::build_ask_index(pack);
        benchmark::DoNotOptimize(index);
    }
}
BENCHMARK_CAPTURE(BM_BuildAskIndex, embedded, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BuildAskIndex, full_size, true)->Unit(benchmark::kMillisecond);

void BM_Search(benchmark::State& state, const char* query, std::size_t limit) {
    const qv::ModelPack pack = full_size_pack();
    const qv::AskIndex index = qv::build_ask_index(pack);
    for (auto _ : state) {
        std::string hits = qv::search_hits_json(qv::search_capabilities(index, query, limit));
        benchmark::DoNotOptimize(hits);
    }
}
BENCHMARK_CAPTURE(BM_Search, typing, "geodesic dest", 12)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Search, question, "distance between two points on the ellipsoid", 20)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Search, key, "geo utm zone", 60)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Search, warm_up, "energy", 1)->Unit(benchmark::kMicrosecond);

}  // namespace
