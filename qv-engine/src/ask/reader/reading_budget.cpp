/*
 * Tracks the time budget of one reading on each thread through a single thread-local pointer. The
 * outermost scope sets that pointer after fixing its deadline, reading_out_of_time polls the scope
 * through it, and a pause empties it and puts it back afterwards. While the pointer is null, polls
 * answer false.
 */
#include "qv-engine/src/ask/reader/reading_budget.hpp"

#include <ctime>
#include <utility>

#include "qv-engine/src/platform/sanitizer.hpp"

namespace qv {

namespace {

thread_local ReadingBudgetScope* t_reading = nullptr;

// How many times slower than an optimised build this build reads: the
// address checks cost about twenty times, an unoptimised build about ten.
constexpr double build_slowness() {
    double slowness = 1.0;
    if (kAddressSanitizer) slowness *= 25.0;
#if !defined(__OPTIMIZE__)
    slowness *= 10.0;
#endif
    return slowness;
}

}  // namespace

double thread_cpu_ms() {
    timespec ts{};
    if (clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts) != 0) return 0.0;
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) * 1e-6;
}

// An unoptimised build without address checks gets 1000 * 10 = 10000 ms.
double reading_budget_ms() { return kReadingBudgetMs * build_slowness(); }

ReadingBudgetScope::ReadingBudgetScope(ReadingClock clock, double limit_ms) : clock_(std::move(clock)) {
    if (t_reading) return;
    outer_ = true;
    deadline_ms_ = clock_() + limit_ms;
    t_reading = this;
}

ReadingBudgetScope::~ReadingBudgetScope() {
    // An inner scope leaves the pointer alone, or its end would lift the outer budget early.
    if (outer_) t_reading = nullptr;
}

bool reading_out_of_time() {
    ReadingBudgetScope* r = t_reading;
    if (!r) return false;
    if (!r->spent_ && r->clock_() > r->deadline_ms_) r->spent_ = true;
    return r->spent_;
}

ReadingBudgetPause::ReadingBudgetPause() : paused_(t_reading) { t_reading = nullptr; }

ReadingBudgetPause::~ReadingBudgetPause() { t_reading = paused_; }

}  // namespace qv
