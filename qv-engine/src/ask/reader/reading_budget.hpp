// The time one reading of a question may take: a guard against a fault in a
// reading pass (work growing far faster than the question), set far above
// any real reading so that no question answers or refuses by what else the
// machine is doing. What a process builds once for every reading (the ask
// index, the reader's tables) is built outside it. A reading that runs past
// its budget is not stopped from outside: the readers ask between their
// stages whether the budget is spent and, once it is, end their work early,
// and the ask entry refuses the question instead of answering from half a
// reading.
#pragma once

#include <functional>
#include <string_view>

namespace qv {

// Milliseconds from any fixed origin. The reader's own clock is the CPU time
// of the reading thread, so that a busy machine spends no reading's budget;
// a test plants its own to make a stage slow at will.
using ReadingClock = std::function<double()>;

// CPU milliseconds the calling thread has used.
double thread_cpu_ms();

// A reading's budget on this machine's CPU, in an optimised build: the
// slowest real questions read in tens of milliseconds. The sanitizers and
// unoptimised builds run the same work many times slower and get as much
// more.
inline constexpr double kReadingBudgetMs = 1000.0;
double reading_budget_ms();

inline constexpr std::string_view kReadingTookTooLong =
    "The question took too long to read. Write it shorter, or as one of the documented examples.";

// The budget of the reading on this thread, from its construction to its
// end; readings nest no budgets (an inner scope leaves the outer one in
// force). Without a scope, no budget is ever spent.
class ReadingBudgetScope {
public:
    explicit ReadingBudgetScope(ReadingClock clock = thread_cpu_ms, double limit_ms = reading_budget_ms());
    ~ReadingBudgetScope();
    ReadingBudgetScope(const ReadingBudgetScope&) = delete;
    ReadingBudgetScope& operator=(const ReadingBudgetScope&) = delete;

private:
    ReadingClock clock_;
    double deadline_ms_ = 0.0;
    bool spent_ = false;
    bool outer_ = false;
    friend bool reading_out_of_time();
};

// Whether the reading on this thread has spent its budget; once it has, it
// stays spent to the end of the reading. One reading of the clock: cheap
// enough between stages, not inside a token loop.
bool reading_out_of_time();

// Lifts the budget of the reading on this thread for its own lifetime: work
// done once for every reading of the process is no one reading's time.
class ReadingBudgetPause {
public:
    ReadingBudgetPause();
    ~ReadingBudgetPause();
    ReadingBudgetPause(const ReadingBudgetPause&) = delete;
    ReadingBudgetPause& operator=(const ReadingBudgetPause&) = delete;

private:
    ReadingBudgetScope* paused_;
};

}  // namespace qv
