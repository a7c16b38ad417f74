// Native runs for figures. The engine's figure kinds run the capability under
// a FigureRunBudget: a cap of runs, an allowance of value-runtime work steps
// (each run limited to a share of it) and 250 ms of wall clock. The model's
// figures run through the simpler counter of their FigureRequest.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "qv-engine/src/engine/engine.hpp"
#include "qv-engine/src/figures/figure.hpp"

namespace qv {

// Microseconds of a monotonic clock; only differences are used. Tests put a
// fake clock in the budget.
using MicrosClock = std::uint64_t (*)();
std::uint64_t monotonic_micros();

inline constexpr std::uint64_t kFigureClockMicros = 250'000;
inline constexpr std::uint64_t kFigureRunCapMax = 400;
// Wall clock the model's own figures share when the chooser's budget keeps a
// clock: a kriging surface over 200 samples would otherwise run for tens of
// seconds.
inline constexpr std::uint64_t kModelFigureClockMicros = 2'000'000;

struct FigureRunBudget {
    bool ms_known = false;
    double ms = 0.0;
    bool measured = false;
    std::uint64_t steps_per_run = 0;
    std::uint64_t started = 0;  // reading of `now` when the clock started
    const DomainModel* model = nullptr;
    std::string key;
    std::optional<std::string> target;
    std::uint64_t runs_used = 0;
    std::uint64_t run_cap = 1;
    std::uint64_t total_steps = 0;
    std::uint64_t runs_measured = 0;
    std::uint64_t steps_used = 0;
    bool hit = false;
    bool clock = true;
    MicrosClock now = &monotonic_micros;
};

// A budget as the chooser starts it: the cap from the request's budget
// (clamped to 1..400), else 400 with the clock on and 120 without.
FigureRunBudget make_figure_budget(const DomainModel& model, std::string_view key,
                                   const std::optional<std::string>& target, std::optional<double> ms,
                                   std::optional<std::uint64_t> budget, bool clock,
                                   MicrosClock now = &monotonic_micros);

// Marks the budget measured from a solve that used `steps` work steps.
void seed_figure_budget(FigureRunBudget& budget, std::uint64_t steps);

// Restarts the wall clock.
void restart_figure_clock(FigureRunBudget& budget);

std::uint64_t figure_effective_cap(const FigureRunBudget& budget);
std::uint64_t figure_step_allowance(const FigureRunBudget& budget);
std::uint64_t figure_elapsed_micros(const FigureRunBudget& budget);

// Whether governed_figure_run would refuse a run now (cap, steps or clock).
bool figure_run_refused(const FigureRunBudget& budget);

// One run under the budget; an answer only when it ran and was SOLVED. `hit`
// tells whether the work limit stopped it.
std::optional<EngineAnswer> governed_figure_run(FigureRunBudget& budget, const std::vector<NamedInput>& inputs);

// How many more runs the budget allows (runs, steps by the average run, time
// by the average run).
std::uint64_t figure_runs_left(const FigureRunBudget& budget);

// The model's runs, counted against the request's run_budget.
std::optional<EngineAnswer> run_for_figure(FigureRequest& request, std::string_view key,
                                           const std::vector<NamedInputRef>& inputs);
std::optional<EngineAnswer> run_with_overrides(FigureRequest& request, const std::vector<NamedInputRef>& overrides);
std::optional<EngineAnswer> run_with_numbers(FigureRequest& request,
                                             const std::vector<std::pair<std::string, double>>& numbers);

}  // namespace qv
