// Asking: the documented questions of the model pack answered by the real
// procedures (median and 99th percentile time per question over every
// repetition) and the seeded random-question run (at least a million
// questions by default; the slowest one's time).
//
//   bench_ask [--benchmark_filter=...]
//   QV_ASK_PACK=path/to/pack.json  reads that pack instead of the embedded one
//   QV_ASK_FUZZ_COUNT=n            questions of the random run (default 1000000)
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "geospatial-analytics/src/pack_data.hpp"
#include "geospatial-analytics/src/procedures/framework/native_dispatch.hpp"
#include "qv-engine/src/ask/ask_entry.hpp"
#include "qv-engine/src/ask/reader/reader_base.hpp"
#include "qv-engine/tests/ask/random_questions.hpp"

#include <benchmark/benchmark.h>

namespace {

const qv::DomainModel& model() {
    static const qv::DomainModel m = [] {
        std::string text;
        if (const char* path = std::getenv("QV_ASK_PACK")) {
            std::ifstream in(path, std::ios::binary);
            std::ostringstream ss;
            ss << in.rdbuf();
            text = ss.str();
        } else {
            text = std::string(geo::model_pack_text());
        }
        qv::PackLoad load = qv::load_pack(text);
        if (!load) {
            std::fprintf(stderr, "bench_ask: the pack does not load: %s\n", load.error.c_str());
            std::exit(2);
        }
        qv::DomainModel d;
        d.pack = std::move(*load.pack);
        d.run = geo::run_native;  // the model's own procedures, both runs and the comparison
        return d;
    }();
    return m;
}

// The documented questions: each form's text and its checks' texts, and the
// procedures' example questions.
std::vector<std::string> documented_questions() {
    std::vector<std::string> out;
    for (const qv::JsonValue& form : model().pack.forms) {
        if (const qv::JsonValue* q = qv::json_get(form, "q"); q && q->kind == qv::JsonKind::String) out.push_back(q->text);
        if (const qv::JsonValue* checks = qv::json_get(form, "checks"); checks && checks->kind == qv::JsonKind::Array) {
            for (const qv::JsonValue& c : checks->items) {
                if (const qv::JsonValue* q = qv::json_get(c, "q"); q && q->kind == qv::JsonKind::String) {
                    out.push_back(q->text);
                }
            }
        }
    }
    for (const qv::Procedure& p : model().pack.procedures) {
        for (const std::string& q : p.questions) out.push_back(q);
    }
    return out;
}

double elapsed_us(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
}

void BM_AskDocumentedQuestions(benchmark::State& state) {
    std::vector<std::string> questions = documented_questions();
    qv::AskIndexHandle index = qv::shared_ask_index(model().pack);  // built once, outside the timing
    std::vector<double> per_question;  // every question of every repetition
    for (auto _ : state) {
        for (const std::string& q : questions) {
            auto start = std::chrono::steady_clock::now();
            benchmark::DoNotOptimize(qv::answer_question(model(), q));
            per_question.push_back(elapsed_us(start));
        }
    }
    if (per_question.empty()) return;
    std::sort(per_question.begin(), per_question.end());
    state.counters["questions"] = static_cast<double>(questions.size());
    state.counters["median_us"] = per_question[per_question.size() / 2];
    state.counters["p99_us"] = per_question[per_question.size() * 99 / 100];
    state.counters["slowest_us"] = per_question.back();
}
BENCHMARK(BM_AskDocumentedQuestions)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_AskRandomQuestions(benchmark::State& state) {
    std::size_t count = 1000000;
    if (const char* n = std::getenv("QV_ASK_FUZZ_COUNT")) count = std::strtoull(n, nullptr, 10);
    qv::AskIndexHandle index = qv::shared_ask_index(model().pack);
    // The slowest questions of the run, by their first timing; a loaded
    // machine inflates single timings, so each is timed again afterwards and
    // its best time counts.
    constexpr std::size_t kKeep = 32;
    std::vector<std::pair<double, std::string>> slow;
    for (auto _ : state) {
        qv_test::RandomQuestions questions(*index, 1213);
        for (std::size_t i = 0; i < count; ++i) {
            std::string q = questions.next();
            auto start = std::chrono::steady_clock::now();
            qv::JsonValue r = qv::answer_question(model(), q);
            double us = elapsed_us(start);
            if (!qv::json_get(r, "outcome")) state.SkipWithError("an answer without an outcome");
            if (slow.size() < kKeep || us > slow.back().first) {
                slow.emplace_back(us, std::move(q));
                std::sort(slow.begin(), slow.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
                if (slow.size() > kKeep) slow.pop_back();
            }
        }
    }
    double slowest = 0.0, first_timing = slow.empty() ? 0.0 : slow.front().first;
    std::string slowest_question;
    for (const auto& [us, q] : slow) {
        double best = us;
        for (int k = 0; k < 5; ++k) {
            auto start = std::chrono::steady_clock::now();
            benchmark::DoNotOptimize(qv::answer_question(model(), q));
            best = std::min(best, elapsed_us(start));
        }
        if (best > slowest) {
            slowest = best;
            slowest_question = q;
        }
    }
    state.counters["questions"] = static_cast<double>(count);
    state.counters["slowest_ms"] = slowest / 1000.0;
    state.counters["slowest_first_timing_ms"] = first_timing / 1000.0;
    std::fprintf(stderr, "slowest question (%zu bytes): %.200s\n", slowest_question.size(), slowest_question.c_str());
}
BENCHMARK(BM_AskRandomQuestions)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
