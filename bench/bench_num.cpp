// Number text and the JSON layer: the texts written for every answer value,
// and reading and writing a document shaped like a model pack.
#include "qv-engine/src/text/json.hpp"
#include "qv-engine/src/text/num.hpp"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// The values vary the work: 42.0 is whole, 2.718281828459045 needs 16 digits, others are very
// large or small, and 5e-324 is the smallest positive double.
constexpr double kTypical[] = {0.1, 42.0, 123.456, 2.718281828459045, 6.02214076e23, 1e16, 1.5e-7, 5e-324};

void BM_FloatRepr(benchmark::State& state) {
    for (auto _ : state) {
        for (double x : kTypical) benchmark::DoNotOptimize(qv::float_repr(x));
    }
    // Counts numbers rather than passes over the table, so the reported rate is per value
    // formatted.
    state.SetItemsProcessed(state.iterations() * std::size(kTypical));
}
BENCHMARK(BM_FloatRepr);

void BM_FormatSignificant6(benchmark::State& state) {
    for (auto _ : state) {
        // Six digits force rounding for some values, as 2.718281828459045 to 2.71828, while
        // 123.456 fits exactly.
        for (double x : kTypical) benchmark::DoNotOptimize(qv::format_significant(x, 6));
    }
    state.SetItemsProcessed(state.iterations() * std::size(kTypical));
}
BENCHMARK(BM_FormatSignificant6);

void BM_JsonFloatText(benchmark::State& state) {
    for (auto _ : state) {
        for (double x : kTypical) benchmark::DoNotOptimize(qv::json_float_text(x));
    }
    state.SetItemsProcessed(state.iterations() * std::size(kTypical));
}
BENCHMARK(BM_JsonFloatText);

// About 100 KB of procedure-like records, written with the pack's ", " and
// ": " separators: nested objects and arrays, texts with escapes and
// non-ASCII characters, integer and decimal numbers.
std::string pack_like_document() {
    std::string doc = "{\"procedures\": [";
    // The size is tested before each record is added, so the document ends somewhat above 102400
    // bytes and always holds whole records.
    for (int i = 0; doc.size() < 100 * 1024; ++i) {
        if (i > 0) doc += ", ";
        std::string n = std::to_string(i);
        doc += "{\"key\": \"geo_capability_" + n + "\", \"name\": \"Capability " + n +
               ": coordinates and scale factors\", \"inputs\": [";
        for (int k = 0; k < 4; ++k) {
            if (k > 0) doc += ", ";
            // The doubled backslashes put JSON escapes into the text, which the parser must
            // decode. The questions below carry the same degree sign as raw UTF-8 bytes, so both
            // forms are read. The limits -90 and 90.0 likewise cover an integer and a decimal.
            doc += "{\"symbol\": \"lat" + std::to_string(k) + "\", \"kind\": \"angle\", \"meaning\": " +
                   "\"latitude in \\u00b0 of point " + std::to_string(k) + "\\n\", \"required\": true, " +
                   "\"min\": -90, \"max\": 90.0, \"min_length\": 4, \"max_length\": 400}";
        }
        doc += "], \"questions\": [\"What is the distance from 52.2\xC2\xB0 N to 48.85\xC2\xB0 N?\", "
               "\"Albers: lat = 40, lon = -100\"], \"example\": [1.5e-7, 6378137.0, 298.257223563, null]}";
    }
    doc += "], \"version\": \"1.5.0\"}";
    return doc;
}

// The document is made before the loop. The parsed tree is destroyed at the end of each iteration,
// so the time includes freeing it.
void BM_JsonParse100KB(benchmark::State& state) {
    const std::string doc = pack_like_document();
    for (auto _ : state) {
        qv::JsonParseResult r = qv::json_parse(doc);
        benchmark::DoNotOptimize(r);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(doc.size()));
}
BENCHMARK(BM_JsonParse100KB);

void BM_JsonWrite100KB(benchmark::State& state) {
    const qv::JsonValue value = qv::json_parse(pack_like_document()).value;
    // The rate is based on the bytes written, not on the source document, because the writer may
    // spell escapes or numbers with a different length. The text dies with each iteration, so its
    // size is kept out here.
    std::size_t written = 0;
    for (auto _ : state) {
        std::string text = qv::json_write(value);
        written = text.size();
        benchmark::DoNotOptimize(text);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(written));
}
BENCHMARK(BM_JsonWrite100KB);

}  // namespace
