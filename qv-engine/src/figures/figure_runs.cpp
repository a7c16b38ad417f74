/*
 * Solves a model again for the extra points of a figure, within limits on runs, solver steps and
 * time. With a FigureRunBudget, make_figure_budget comes first; governed_figure_run then checks
 * the limits, solves and books the cost, from which figure_runs_left estimates what remains. The
 * functions taking a FigureRequest count runs in the request and heed its deadline instead. Either
 * way only solved answers come back.
 */
#include "qv-engine/src/figures/figure_runs.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>

#include "qv-engine/src/py/arith.hpp"

namespace qv {

namespace {

constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();

std::uint64_t sat_add(std::uint64_t a, std::uint64_t b) { return a > kMax - b ? kMax : a + b; }
// Dividing kMax instead of multiplying keeps the test itself from overflowing, and a zero is
// sorted out before the division.
std::uint64_t sat_mul(std::uint64_t a, std::uint64_t b) { return (a != 0 && b > kMax / a) ? kMax : a * b; }
std::uint64_t sat_sub(std::uint64_t a, std::uint64_t b) { return a > b ? a - b : 0; }

std::optional<EngineAnswer> solved_only(EngineAnswer answer) {
    if (answer.outcome != kSolved) return std::nullopt;
    return answer;
}

}  // namespace

std::uint64_t monotonic_micros() {
    using namespace std::chrono;
    return static_cast<std::uint64_t>(duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count());
}

FigureRunBudget make_figure_budget(const DomainModel& model, std::string_view key,
                                   const std::optional<std::string>& target, std::optional<double> ms,
                                   std::optional<std::uint64_t> budget, bool clock, MicrosClock now) {
    FigureRunBudget b;
    b.now = now ? now : &monotonic_micros;
    b.started = b.now();
    // Only a positive, finite ms is kept, because figure_step_allowance divides by it.
    if (ms && std::isfinite(*ms) && *ms > 0) {
        b.ms_known = true;
        b.ms = *ms;
    }
    // The budget keeps a pointer, so the model must outlive it; key and target are copied.
    b.model = &model;
    b.key = std::string(key);
    b.target = target;
    b.clock = clock;
    // A given budget of 0 is raised to 1. Without one, a clocked budget gets the full cap, since
    // time bounds it too, and an unclocked one gets 120 runs.
    if (budget) b.run_cap = std::clamp<std::uint64_t>(*budget, 1, kFigureRunCapMax);
    else b.run_cap = clock ? kFigureRunCapMax : 120;
    return b;
}

void seed_figure_budget(FigureRunBudget& budget, std::uint64_t steps) {
    // Marking the budget as measured puts a step limit on the very first run. The floor of 2000
    // keeps a tiny count from shrinking the allowance.
    budget.measured = true;
    budget.steps_per_run = std::max<std::uint64_t>(steps, 2000);
}

void restart_figure_clock(FigureRunBudget& budget) { budget.started = budget.now(); }

std::uint64_t figure_effective_cap(const FigureRunBudget& b) {
    // For costly runs with a known ms the cap rises to the maximum, even above a lower one set by
    // the caller, and the step allowance does the limiting.
    if (b.ms_known && b.measured && b.steps_per_run >= 20000) return kFigureRunCapMax;
    return b.run_cap;
}

std::uint64_t figure_step_allowance(const FigureRunBudget& b) {
    if (b.ms_known) {
        // With ms = 3 and 10000 steps a run, 150 runs give 1500000 steps; below ms = 1.125 the
        // bound of 400 runs takes over.
        double runs = std::min(450.0 / b.ms, 400.0);
        double steps = runs * static_cast<double>(b.steps_per_run);
        if (!(steps > 0)) return 0;
        // Converting a double of 2^64 or more to this type is undefined, so such a value becomes
        // kMax.
        if (steps >= 18446744073709551616.0) return kMax;
        return static_cast<std::uint64_t>(steps);
    }
    return sat_mul(sat_mul(b.steps_per_run, b.run_cap), 3) / 2;
}

std::uint64_t figure_elapsed_micros(const FigureRunBudget& b) { return sat_sub(b.now(), b.started); }

bool figure_run_refused(const FigureRunBudget& b) {
    if (b.runs_used >= figure_effective_cap(b)) return true;
    if (b.measured && figure_step_allowance(b) <= b.steps_used) return true;
    if (b.clock && figure_elapsed_micros(b) >= kFigureClockMicros) return true;
    return false;
}

std::optional<EngineAnswer> governed_figure_run(FigureRunBudget& b, const std::vector<NamedInput>& inputs) {
    // Cleared before any return, so that hit tells a run stopped by its limit from a refusal.
    b.hit = false;
    if (figure_run_refused(b)) return std::nullopt;
    b.runs_used += 1;
    WorkLimitState& w = work_limit_state();
    const std::uint64_t before = w.work_steps;
    if (b.measured) {
        const std::uint64_t allowance = figure_step_allowance(b);
        const std::uint64_t remaining = sat_sub(allowance, b.steps_used);
        // A run may take an eighth of the allowance or one and a half usual runs, whichever is
        // more, but not more than is left. With 2000 steps a run and 360000 allowed that is 45000,
        // or 10000 if just 10000 remain.
        std::uint64_t per_run = std::max(allowance / 8, sat_add(b.steps_per_run, b.steps_per_run / 2));
        per_run = std::max<std::uint64_t>(std::min(per_run, remaining), 1);
        w.work_limit = sat_add(before, per_run);
        w.work_limit_hit = false;
        EngineAnswer answer = solve_capability(*b.model, b.key, inputs, b.target);
        // The limit sits in shared state and is lifted at once so that it does not bind later
        // solves. The hit flag must be read before it is cleared below.
        w.work_limit = kMax;
        const std::uint64_t used = w.work_steps - before;
        b.hit = w.work_limit_hit;
        w.work_limit_hit = false;
        b.steps_used = sat_add(b.steps_used, used);
        b.total_steps = sat_add(b.total_steps, used);
        b.runs_measured = sat_add(b.runs_measured, 1);
        if (b.hit) return std::nullopt;
        return solved_only(std::move(answer));
    }
    EngineAnswer answer = solve_capability(*b.model, b.key, inputs, b.target);
    // An unseeded first run has no limit set here, and its cost becomes the measure for later
    // ones. As runs_measured is not raised, figure_runs_left divides by steps_per_run until a
    // limited run is booked.
    b.measured = true;
    b.steps_per_run = std::max<std::uint64_t>(w.work_steps - before, 2000);
    b.steps_used = b.steps_per_run;
    return solved_only(std::move(answer));
}

std::uint64_t figure_runs_left(const FigureRunBudget& b) {
    std::uint64_t left = sat_sub(figure_effective_cap(b), b.runs_used);
    if (b.measured) {
        std::uint64_t average =
            b.runs_measured > 0 ? std::max<std::uint64_t>(b.total_steps / b.runs_measured, 1) : b.steps_per_run;
        if (average == 0) average = 1;
        // With 360000 steps allowed, 60000 used and 4000 on average, 75 runs are left, unless the
        // run cap or the clock gives fewer.
        left = std::min(left, sat_sub(figure_step_allowance(b), b.steps_used) / average);
    }
    if (b.clock) {
        const std::uint64_t elapsed = figure_elapsed_micros(b);
        if (elapsed > kFigureClockMicros - 1) return 0;
        if (b.runs_used > 0) {
            std::uint64_t per_run = std::max<std::uint64_t>(elapsed / b.runs_used, 1);
            left = std::min(left, (kFigureClockMicros - elapsed) / per_run);
        }
    }
    return left;
}

namespace {

bool model_run_refused(const FigureRequest& request) {
    return request.runs_used >= request.run_budget || !request.model ||
           (request.now && request.now() >= request.deadline);
}

}  // namespace

std::optional<EngineAnswer> run_for_figure(FigureRequest& request, std::string_view key,
                                           const std::vector<NamedInputRef>& inputs) {
    std::vector<NamedInput> named;
    named.reserve(inputs.size());
    for (const NamedInputRef& in : inputs) named.push_back({in.name, in.value});
    if (model_run_refused(request)) return std::nullopt;
    // Counted before solving, so a run that ends unsolved uses up budget too.
    request.runs_used += 1;
    return solved_only(solve_capability(*request.model, key, named, std::nullopt));
}

std::optional<EngineAnswer> run_with_overrides(FigureRequest& request, const std::vector<NamedInputRef>& overrides) {
    // Works on a copy, so the request's own inputs stay unchanged. Inputs a = 1, b = 2 with
    // overrides b = 5, c = 7 give a = 1, b = 5, c = 7.
    std::vector<NamedInput> named = request.inputs ? *request.inputs : std::vector<NamedInput>{};
    for (const NamedInputRef& o : overrides) {
        auto it = std::find_if(named.begin(), named.end(), [&](const NamedInput& n) { return n.name == o.name; });
        if (it != named.end()) it->value = o.value;
        else named.push_back({o.name, o.value});
    }
    if (model_run_refused(request)) return std::nullopt;
    request.runs_used += 1;
    std::optional<std::string> target = request.target ? *request.target : std::nullopt;
    return solved_only(solve_capability(*request.model, request.key, named, target));
}

std::optional<EngineAnswer> run_with_numbers(FigureRequest& request,
                                             const std::vector<std::pair<std::string, double>>& numbers) {
    std::vector<NamedInputRef> refs;
    for (const auto& [name, x] : numbers) {
        // One non-finite number drops the whole run before it is counted.
        if (!std::isfinite(x)) return std::nullopt;
        refs.push_back({name, InputValue::real(x)});
    }
    return run_with_overrides(request, refs);
}

}  // namespace qv
