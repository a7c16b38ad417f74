// Cost of the container paths procedure bodies lean on: appending to a list
// and reading a dict entry by a text key (output dicts, option dicts).
#include "qv-engine/src/py/facade.hpp"
#include "qv-engine/src/py/value.hpp"

#include <benchmark/benchmark.h>

#include <cstring>

namespace {

using namespace qv;

void BM_ListAppend(benchmark::State& state) {
    PyValue list = list_value_new({});
    const PyValue item = PyValue::from_float(1.5);
    std::size_t n = 0;
    for (auto _ : state) {
        list_append(list, item);
        if (++n == 100000) {  // keep the list from growing without bound
            state.PauseTiming();
            list = list_value_new({});
            n = 0;
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_ListAppend);

void BM_DictGetByStr(benchmark::State& state) {
    std::vector<std::pair<PyValue, PyValue>> entries;
    for (const char* key : {"lat", "lon", "azimuth", "distance", "ellipsoid", "lat2", "lon2", "azi2"}) {
        entries.emplace_back(str_value_new(key, std::strlen(key)), PyValue::from_float(1.0));
    }
    const PyValue dict = dict_value_new(std::move(entries));
    for (auto _ : state) benchmark::DoNotOptimize(dict_get(dict, "azi2"));
}
BENCHMARK(BM_DictGetByStr);

}  // namespace
