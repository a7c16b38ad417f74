#include "qv-engine/src/platform/sanitizer.hpp"
#include <unicode/utf8.h>

#include <thread>

#include "qv-engine/src/ask/ask_entry.hpp"
#include "qv-engine/src/ask/reader/reading_budget.hpp"
#include "qv-engine/tests/ask/ask_fixture.hpp"
#include "qv-engine/tests/ask/random_questions.hpp"

#include <gtest/gtest.h>

namespace {

bool valid_utf8(std::string_view s) {
    const auto* p = reinterpret_cast<const uint8_t*>(s.data());
    for (int32_t i = 0, n = static_cast<int32_t>(s.size()); i < n;) {
        UChar32 c;
        U8_NEXT(p, i, n, c);
        if (c < 0) return false;
    }
    return true;
}

// A short run of the seeded random questions (the long run is the
// bench_ask fuzz): every question gets an AskResult with an outcome and a
// message, and none takes long.
TEST(AskRobustness, RandomQuestionsAlwaysGetAnAnswer) {
    for (const char* fixture : {"ask_forms_pack.json", "ask_formula_pack.json"}) {
        qv::DomainModel model = qv_test::load_model(fixture);
        qv::AskIndexHandle index = qv::shared_ask_index(model.pack);
        qv_test::RandomQuestions questions(*index, 20261213);
        // generous for debug builds; clang's address and undefined-behaviour
        // checks make the longest random question about twenty times slower
        const double bound_ms = qv::kAddressSanitizer ? 2500.0 : 200.0;
        double slowest = 0.0;
        std::string slowest_question;
        for (int i = 0; i < 3000; ++i) {
            std::string q = questions.next();
            // The reader's own time, as its budget counts it: the CPU time of
            // this thread, which a busy machine does not stretch.
            auto timed = [&] {
                const double start = qv::thread_cpu_ms();
                qv::JsonValue r = qv::answer_question(model, q);
                return std::pair{std::move(r), qv::thread_cpu_ms() - start};
            };
            auto [r, ms] = timed();
            // A cold cache can slow any one question: a slow question is
            // slow again, a cold start is not.
            if (ms >= bound_ms) ms = std::min(ms, timed().second);
            if (ms > slowest) slowest = ms, slowest_question = q;
            const qv::JsonValue* outcome = qv::json_get(r, "outcome");
            const qv::JsonValue* message = qv::json_get(r, "message");
            ASSERT_TRUE(outcome && outcome->kind == qv::JsonKind::String && !outcome->text.empty()) << q;
            ASSERT_TRUE(message && message->kind == qv::JsonKind::String) << q;
            // Whatever the question's bytes, the answer is UTF-8 text.
            ASSERT_TRUE(valid_utf8(qv::json_write(r))) << q;
        }
        EXPECT_LT(slowest, bound_ms) << fixture << ": " << slowest_question;
    }
}

// Several questions at once on several threads read as they do alone.
TEST(AskRobustness, ThreadsReadAsOneThreadDoes) {
    const qv::DomainModel& model = qv_test::ask_model();
    qv::AskIndexHandle index = qv::shared_ask_index(model.pack);
    qv_test::RandomQuestions questions(*index, 7);
    std::vector<std::string> qs;
    for (int i = 0; i < 200; ++i) qs.push_back(questions.next());
    std::vector<std::string> alone;
    for (const std::string& q : qs) alone.push_back(qv::json_write(qv::answer_question(model, q)));
    std::vector<std::vector<std::string>> together(4);
    std::vector<std::thread> threads;
    for (std::size_t t = 0; t < together.size(); ++t) {
        threads.emplace_back([&, t] {
            for (std::size_t i = 0; i < qs.size(); ++i) {
                together[t].push_back(qv::json_write(qv::answer_question(model, qs[(i + t * 50) % qs.size()])));
            }
        });
    }
    for (std::thread& th : threads) th.join();
    for (std::size_t t = 0; t < together.size(); ++t) {
        for (std::size_t i = 0; i < qs.size(); ++i) {
            ASSERT_EQ(together[t][i], alone[(i + t * 50) % qs.size()]) << qs[(i + t * 50) % qs.size()];
        }
    }
}

}  // namespace
