#include <functional>
#include <thread>

#include "qv-engine/src/ask/ask_entry.hpp"
#include "qv-engine/src/ask/reader/reading_budget.hpp"
#include "qv-engine/tests/ask/ask_fixture.hpp"

#include <gtest/gtest.h>

namespace {

constexpr const char* kReaderQuestion = "Web Mercator tile index, latitude 40, longitude -100, zoom level 12";

std::string text(const qv::JsonValue& r, const char* key) {
    const qv::JsonValue* v = qv::json_get(r, key);
    return v && v->kind == qv::JsonKind::String ? v->text : "";
}

// A clock that stands still until its `slow_at`-th reading, then jumps far
// past the budget: the stage the reader ran just before that reading was slow.
struct PlantedClock {
    int reads = 0;
    int slow_at = 0;
    double now() {
        ++reads;
        return slow_at > 0 && reads >= slow_at ? 10.0 * qv::kReadingBudgetMs : 0.0;
    }
};

qv::JsonValue ask_with(PlantedClock& clock, const std::string& question) {
    const qv::ReadingBudgetScope budget([&clock] { return clock.now(); }, qv::kReadingBudgetMs);
    return qv::answer_question(qv_test::ask_model(), question);
}

// Wherever the reader is slow, between whichever stages, the reading ends
// with the one refusal and never with an answer read in part; a clock that
// stands still leaves the answer as it is.
TEST(ReadingBudget, ASlowStageAnywhereEndsTheReadingWithTheRefusal) {
    PlantedClock still;
    const qv::JsonValue unhurried = ask_with(still, kReaderQuestion);
    ASSERT_EQ(text(unhurried, "outcome"), "SOLVED") << qv::json_write(unhurried);
    ASSERT_EQ(text(unhurried, "reading"), "reader");
    // the scope reads the clock once as it starts; the reader at each check after
    const int checks = still.reads - 1;
    ASSERT_GT(checks, 10) << "the reader checks its budget between its stages";

    for (int slow = 2; slow <= still.reads; ++slow) {
        PlantedClock clock{0, slow};
        const qv::JsonValue r = ask_with(clock, kReaderQuestion);
        SCOPED_TRACE(slow);
        EXPECT_EQ(text(r, "outcome"), "INVALID_INPUT") << qv::json_write(r);
        EXPECT_EQ(text(r, "message"), qv::kReadingTookTooLong);
        EXPECT_EQ(qv::json_get(r, "answer"), nullptr);
        // the reading stops at the first check past the budget
        EXPECT_EQ(clock.reads, slow);
    }
    PlantedClock late{0, still.reads + 1};
    EXPECT_EQ(qv::json_write(ask_with(late, kReaderQuestion)), qv::json_write(unhurried));
}

// A question answered by a documented form, or refused before it is read,
// never meets the budget's refusal: the budget is the reader's.
TEST(ReadingBudget, FormsAndEarlyRefusalsAreNotTimed) {
    for (const char* question : {"Albers equal-area forward: lat = 40, lon = -100, lat1 = 29.5, lat2 = 45.5, lat0 = 23, "
                                 "lon0 = -96, ellipsoid = GRS80",
                                 ""}) {
        PlantedClock clock{0, 2};
        const qv::JsonValue r = ask_with(clock, question);
        EXPECT_NE(text(r, "message"), qv::kReadingTookTooLong) << question;
    }
}

// The budget is the reading thread's own: a reading past its budget on one
// thread leaves a reading on another as it is.
TEST(ReadingBudget, EachThreadHasItsOwnBudget) {
    const qv::JsonValue alone = qv::answer_question(qv_test::ask_model(), kReaderQuestion);
    qv::JsonValue other;
    {
        PlantedClock clock{0, 2};
        const qv::ReadingBudgetScope spent([&clock] { return clock.now(); }, qv::kReadingBudgetMs);
        std::thread([&] { other = qv::answer_question(qv_test::ask_model(), kReaderQuestion); }).join();
        EXPECT_EQ(text(qv::answer_question(qv_test::ask_model(), kReaderQuestion), "message"), qv::kReadingTookTooLong);
    }
    EXPECT_EQ(qv::json_write(other), qv::json_write(alone));
    // and the scope's end leaves the thread without a budget spent
    EXPECT_EQ(qv::json_write(qv::answer_question(qv_test::ask_model(), kReaderQuestion)), qv::json_write(alone));
}

}  // namespace
