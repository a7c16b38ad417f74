// The engine core's fixed costs: loading a pack of the size this model carries
// and solving one capability around a stand-in run function.
#include <benchmark/benchmark.h>

#include <string>

#include "geospatial-analytics/src/pack_data.hpp"
#include "qv-engine/src/engine/engine.hpp"

namespace {

// A pack shaped like the model's: 99 procedures of nine inputs and four
// outputs, 412 documented questions, the embedded kinds.
std::string synthetic_pack() {
    // Both lists grow as bare comma-separated JSON objects; the brackets around them are added
    // only in the return statement.
    std::string procedures, forms;
    for (int i = 0; i < 99; ++i) {
        if (i) procedures += ", ";
        // The raw string needs its J delimiter because the example call ends in a parenthesis
        // followed by a quote, which would close an undelimited raw string. Only the key changes
        // from record to record, from geo_p0 to geo_p98.
        procedures += R"J({"key": "geo_p)J" + std::to_string(i) + R"J(", "name": "Albers equal-area conic projection: coordinates and scale factors", "native": true, "primary": "x", "method": "Snyder (1987) eqs. 14-3 to 14-19", "assumptions": ["the ellipsoid is WGS84 or GRS80"], "structured_example": "solve('geo_p', lat=40, lon=-100, ellipsoid='GRS80')", "topic": "map projections", "keywords": [], "templates": ["a", "b"], "questions": ["q1", "q2", "q3", "q4"], "inputs": [)J";
        // Six required numbers come from this loop. Each ends with a comma because the fixed text
        // after the loop continues the same array with ellipsoid, FE and FN, which makes nine
        // inputs.
        for (const char* s : {"lat", "lon", "lat1", "lat2", "lat0", "lon0"}) {
            procedures += R"J({"symbol": ")J" + std::string(s) + R"J(", "kind": "number", "meaning": "latitude (decimal degrees)", "type": "number", "required": true}, )J";
        }
        procedures += R"J({"symbol": "ellipsoid", "kind": "text", "meaning": "reference ellipsoid", "type": "choice", "choices": ["WGS84", "GRS80"]}, {"symbol": "FE", "kind": "length", "meaning": "false easting (default 0)", "type": "number", "required": false}, {"symbol": "FN", "kind": "length", "meaning": "false northing (default 0)", "type": "number", "required": false, "min": 0, "max": 180.0, "min_length": 4, "max_length": 400}], "outputs": [{"symbol": "x", "kind": "length", "meaning": "easting", "expr": null}, {"symbol": "y", "kind": "length", "meaning": "northing", "expr": null}, {"symbol": "h", "kind": "number", "meaning": "scale factor along the meridian", "expr": null}, {"symbol": "k", "kind": "number", "meaning": "scale factor along the parallel", "expr": null}], "conditions": [], "equations": []})J";
    }
    // The 412 forms are identical and all point at geo_p1. Each holds three checks with their own
    // inputs, so the loader meets nested arrays and objects in every form.
    for (int i = 0; i < 412; ++i) {
        if (i) forms += ", ";
        forms += R"J({"q": "Albers forward: lat = 40, lon = -100, lat1 = 29.5, lat2 = 45.5, lat0 = 23, lon0 = -96, ellipsoid = GRS80", "outcome": "SOLVED", "key": "geo_p1", "inputs": {"lat": 40.0, "lon": -100.0, "FE": "-338796.0 m", "ellipsoid": "GRS80"}, "checks": [{"q": "x", "inputs": {"lat": 41.0}}, {"q": "y", "inputs": {"lat": 42.0}}, {"q": "z", "inputs": {"lat": 43.0}}]})J";
    }
    // The kinds member is cut out of the embedded pack as text. The cut ends at the first "}}, "
    // after the start, and adding 2 keeps both braces but drops the comma and space: {"a": {"b":
    // 1}}, "c" would give {"a": {"b": 1}}. This relies on the pack's exact separators and on
    // another member following kinds.
    std::string kinds(geo::model_pack_text());
    std::size_t start = kinds.find("\"kinds\": ");
    std::size_t end = kinds.find("}}, ", start) + 2;
    return "{\"distribution\": \"x\", " + kinds.substr(start, end - start) + ", \"forms\": [" + forms +
           "], \"procedures\": [" + procedures + "], \"relations\": [], \"version\": \"1.5.0\"}";
}

void BM_LoadPack(benchmark::State& state) {
    // The text is built once, before the loop, so only loading is timed. The loaded pack is local
    // to the loop body, so freeing it counts too.
    const std::string text = synthetic_pack();
    for (auto _ : state) {
        qv::PackLoad load = qv::load_pack(text);
        benchmark::DoNotOptimize(load);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
    state.counters["pack_bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_LoadPack)->Unit(benchmark::kMillisecond);

// Ignores the key and the inputs and returns the same four numbers each time, under the output
// symbols x, y, h and k that the synthetic procedures declare. The timing around it is then the
// engine's own work.
qv::NativeOutcome stand_in(std::string_view, const qv::NativeInputs&) {
    qv::NativeSolved s;
    s.outputs = {{"x", qv::json_from_f64(-338796.0)}, {"y", qv::json_from_f64(1.5e7)},
                 {"h", qv::json_from_f64(0.99)}, {"k", qv::json_from_f64(1.01)}};
    return s;
}

// Times solving and writing the answer as JSON together; the pack, the run function and the inputs
// are prepared before the loop.
void BM_SolveAndWriteAnswer(benchmark::State& state) {
    qv::DomainModel model;
    model.pack = std::move(*qv::load_pack(synthetic_pack()).pack);
    model.run = stand_in;
    // The inputs mix integers, reals and text. FE arrives as a length with a unit, and the
    // optional FN is left out.
    std::vector<qv::NamedInput> inputs = {
        {"lat", qv::InputValue::integer(40)},  {"lon", qv::InputValue::integer(-100)},
        {"lat1", qv::InputValue::real(29.5)},  {"lat2", qv::InputValue::real(45.5)},
        {"lat0", qv::InputValue::integer(23)}, {"lon0", qv::InputValue::integer(-96)},
        {"ellipsoid", qv::InputValue::text("GRS80")}, {"FE", qv::InputValue::text("3 km")}};
    for (auto _ : state) {
        // geo_p98 is the last of the 99 procedures, so a search in pack order would have to pass
        // all the others first.
        qv::EngineAnswer a = qv::solve_capability(model, "geo_p98", inputs, std::nullopt);
        std::string json = qv::answer_to_json(a);
        benchmark::DoNotOptimize(json);
    }
}
BENCHMARK(BM_SolveAndWriteAnswer)->Unit(benchmark::kMicrosecond);

}  // namespace
