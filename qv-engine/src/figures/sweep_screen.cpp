// Screening of sweep inputs: each candidate is probed at a few values near the
// user's with governed runs; the ones that move a number or flip a verdict are
// kept, with the kind of range that moved it, strongest first.
#include <algorithm>
#include <cmath>

#include "qv-engine/src/figures/figure_chooser.hpp"

namespace qv {

namespace {

// The kind of the set that gets accepted is written onto the input as a flag: Spread sets
// spread_both_ways, Decade sets log_scale and Walk sets walk_outward, while Plain leaves the three
// off. sweep_range reads the first two, so the probe that succeeded decides the range swept later.
enum class ProbeKind { Plain, Spread, Decade, Walk };

// One attempt at moving an output. Its values are run together and judged as a group, and step,
// when present, is copied to the input if the set is accepted.
struct ProbeSet {
    std::optional<double> step;
    std::vector<double> values;
    ProbeKind kind = ProbeKind::Plain;
};

// What one run gave, by position: numbers runs parallel to the watched outputs and texts to the
// category names. A missing value keeps its slot as an empty optional so the indices stay aligned.
struct ProbeRow {
    std::vector<std::optional<double>> numbers;
    std::vector<std::optional<std::string>> texts;
};

// Halves go away from zero: 2.5 becomes 3 and -2.5 becomes -3.
double round_half_away(double x) { return std::round(x); }

// If the first tracked output is an element, the tracked list is used as it stands. Otherwise the
// answer's own numeric outputs are watched, in answer order and at most 12, so a tracked scalar
// beyond those may not be among them.
std::vector<TrackedOutput> watched_outputs(const ChooserContext& ctx) {
    if (!ctx.tracked.empty() && ctx.tracked.front().is_element()) return ctx.tracked;
    std::vector<TrackedOutput> out;
    for (const AnswerOutput& o : ctx.outputs) {
        if (out.size() >= 12) break;
        const TrackedOutput t = TrackedOutput::scalar(o.name);
        if (o.value.kind == JsonKind::Number && tracked_output_value({o}, t)) out.push_back(t);
    }
    return out;
}

// Holds at most four names. The context's category output goes in first and unchecked; the others
// need a short text value, must not end in "_exact" and must not be listed already.
std::vector<std::string> category_watch_list(const ChooserContext& ctx) {
    std::vector<std::string> names;
    if (ctx.category_output) names.push_back(*ctx.category_output);
    for (const AnswerOutput& o : ctx.outputs) {
        if (names.size() >= 4) break;
        if (!short_value_text(o.value)) continue;
        // The length test must come first: for a name under six characters size() - 6 would wrap
        // round and compare would throw.
        const bool exact = o.name.size() >= 6 && o.name.compare(o.name.size() - 6, 6, "_exact") == 0;
        if (exact || std::find(names.begin(), names.end(), o.name) != names.end()) continue;
        names.push_back(o.name);
    }
    return names;
}

// Adds one entry for each watched output and each category even when the value is absent, because
// the caller compares a probe row with the base row index by index.
ProbeRow read_row(const std::vector<AnswerOutput>& outputs, const std::vector<TrackedOutput>& watched,
                  const std::vector<std::string>& categories) {
    ProbeRow row;
    for (const TrackedOutput& t : watched) row.numbers.push_back(tracked_output_value(outputs, t));
    for (const std::string& name : categories) {
        std::optional<std::string> text;
        for (const AnswerOutput& o : outputs) {
            if (o.name == name) {
                text = short_value_text(o.value);
                break;
            }
        }
        row.texts.push_back(text);
    }
    return row;
}

// The order of the sets matters, since the caller keeps the first one that changes something and
// tries no later one. The wider-reaching Walk, Spread and Decade sets therefore come after the
// plain probes near the base.
std::vector<ProbeSet> probe_sets(const SweepInput& x) {
    std::vector<ProbeSet> sets;
    const double b = x.base;
    const bool whole = !x.is_entry && !x.text_number;
    if (x.integer) {
        // For a base of 10 the distance d is 4, so the first set is 6 and 14 and the next is 9 and
        // 11. The minimum of 1 keeps d from being 0 at bases such as 0 or 1.
        const double d = std::max(1.0, round_half_away(0.4 * std::fabs(b)));
        for (double k : {d, 1.0, 2.0, 3.0, 4.0, 6.0}) sets.push_back({std::nullopt, {b - k, b + k}, ProbeKind::Plain});
        if (std::fabs(b) >= 10 && whole) {
            ProbeSet walk{std::nullopt, {}, ProbeKind::Walk};
            // Values alternate below and above the base, nearest first: 9, 11, 8, 12 and so on for
            // a base of 10. The caller stops early, so the full 80 are seldom needed.
            for (int k = 1; k <= 40; ++k) {
                walk.values.push_back(b - k);
                walk.values.push_back(b + k);
            }
            sets.push_back(std::move(walk));
        }
        return sets;
    }
    if (b != 0) {
        sets.push_back({std::nullopt, {0.6 * b, 1.4 * b}, ProbeKind::Plain});
        sets.push_back({std::nullopt, {0.9 * b, 1.1 * b}, ProbeKind::Plain});
        sets.push_back({std::nullopt, {0.99 * b, 1.01 * b}, ProbeKind::Plain});
    } else {
        // Scaling a zero base would give zero again, so fixed offsets stand in for the
        // percentages.
        sets.push_back({std::nullopt, {-0.5, 0.5}, ProbeKind::Plain});
        sets.push_back({std::nullopt, {-0.05, 0.05}, ProbeKind::Plain});
    }
    // Bases on a half-unit grid also get stepped sets: 2.5 passes because 5 is whole, 2.3 fails
    // because 4.6 is not.
    if (std::fabs(b) <= 50 && 2 * b == std::round(2 * b) && whole) {
        sets.push_back({0.5, {b - 0.5, b + 0.5}, ProbeKind::Plain});
        sets.push_back({1.0, {b - 1, b + 1}, ProbeKind::Plain});
    }
    // The same width sweep_range uses when spread_both_ways is set, so the probes sit at the ends
    // of that range before limits: a base of 4 gives -4 and 12.
    const double w = b == 0 ? 3 : 2 * std::fabs(b);
    sets.push_back({std::nullopt, {b - w, b + w}, ProbeKind::Spread});
    // A positive base is required because sweep_range honours log_scale only above zero. The outer
    // two values are the ends of its decade range.
    if (b > 0 && !x.text_number && !x.in_matrix) {
        sets.push_back({std::nullopt, {b / 10, 10 * b, b / 3, 3 * b}, ProbeKind::Decade});
    }
    return sets;
}

// The first candidate only, with a cheap list of values when runs are few.
std::vector<SweepInput> low_budget_pick(std::vector<SweepInput> candidates, const ChooserContext& ctx,
                                        const FigureRunBudget& budget) {
    if (candidates.empty()) return {};
    SweepInput x = std::move(candidates.front());
    // Nothing is probed on this path, so the outputs to follow come straight from the context.
    x.tracked = ctx.tracked;
    x.category_output = ctx.category_output;
    const std::uint64_t left = figure_runs_left(budget);
    // With at most two runs left, a large integer gets a fixed list of fractions below its base.
    // For 16 the list becomes 8, 4, 12, 2, 6, 1, 14; the last fraction gives 0.5, which rounds to
    // 1 and is dropped as a duplicate. sweep_values adds the base itself afterwards.
    if (!x.is_entry && x.integer && x.base >= 16 && !x.text_number && left <= 2) {
        std::vector<double> values;
        const double lower = x.lower.value_or(0.0);
        for (double f : {1.0 / 2, 1.0 / 4, 3.0 / 4, 1.0 / 8, 3.0 / 8, 1.0 / 16, 7.0 / 8, 1.0 / 32}) {
            const double v = round_half_away(f * x.base);
            if (v >= lower && v < x.base && std::find(values.begin(), values.end(), v) == values.end())
                values.push_back(v);
        }
        x.values = std::move(values);
        x.log_scale = true;
    } else if (!x.integer && x.base != 0 && left <= 5) {
        x.values = std::vector<double>{0.7 * x.base, 1.3 * x.base};
    }
    return {std::move(x)};
}

// Steps count only once they have been measured and time only when a clock is present; the run cap
// applies in either case.
bool budget_spent(const FigureRunBudget& b) {
    if (b.runs_used >= figure_effective_cap(b)) return true;
    if (b.measured && b.steps_used >= figure_step_allowance(b)) return true;
    return b.clock && figure_elapsed_micros(b) >= kFigureClockMicros;
}

}  // namespace

// With nine runs or fewer left, the first candidate is passed on unprobed. Otherwise candidates
// are probed in the order given, so earlier ones have first call on the budget, and each accepted
// one is ranked by how strongly it moved an output.
std::vector<SweepInput> screen_sweep_inputs(std::vector<SweepInput> candidates, const ChooserContext& ctx,
                                            FigureRunBudget& budget) {
    std::vector<std::pair<double, SweepInput>> ranked;
    if (figure_runs_left(budget) <= 9) {
        for (SweepInput& x : low_budget_pick(std::move(candidates), ctx, budget)) ranked.push_back({1.0, std::move(x)});
    } else {
        const std::vector<TrackedOutput> watched = watched_outputs(ctx);
        const std::vector<std::string> categories = category_watch_list(ctx);
        const ProbeRow base_row = read_row(ctx.outputs, watched, categories);
        for (SweepInput& x : candidates) {
            if (figure_runs_left(budget) < 3) break;
            // Taken before the input's flags are changed below, so the bounds follow the candidate
            // as it arrived.
            const auto [lo, hi] = sweep_range(x);
            std::size_t probes = 0;
            bool accepted = false;
            for (const ProbeSet& set : probe_sets(x)) {
                const bool walk = set.kind == ProbeKind::Walk;
                if (figure_runs_left(budget) < 3 || (probes >= 14 && !walk)) break;
                std::vector<ProbeRow> rows;
                for (double v : set.values) {
                    // Integer probes outside the sweep range, or equal to the base, are dropped
                    // before they cost a run.
                    if (x.integer && !walk && (v < lo || v > hi || v == x.base)) continue;
                    if (walk) {
                        if (rows.size() >= 8 || figure_runs_left(budget) < 3) break;
                        // The walk is held to the input's own limits rather than lo and hi,
                        // because it reaches 40 from the base while the plain integer range
                        // reaches 20.
                        if ((x.lower && v < *x.lower) || (x.upper && v > *x.upper)) continue;
                    }
                    ++probes;
                    std::optional<EngineAnswer> answer = governed_figure_run(budget, inputs_with_number(ctx.inputs, x, v));
                    // A failed run still counts as a probe but leaves no row, so it cannot count
                    // as a change.
                    if (!answer) continue;
                    rows.push_back(read_row(answer_outputs(*budget.model, budget.key, *answer), watched, categories));
                }
                if (rows.empty()) continue;
                std::vector<double> change(watched.size(), 0.0);
                for (std::size_t g = 0; g < watched.size(); ++g) {
                    for (const ProbeRow& row : rows) {
                        if (!row.numbers[g] || !base_row.numbers[g]) continue;
                        const double y = *row.numbers[g];
                        const double y0 = *base_row.numbers[g];
                        // Relative change between 0 and 1: from 8 to 12 gives 4 / 20 = 0.2, and
                        // from 0 to anything else gives 1. The tiny term avoids 0 / 0 when both
                        // are zero; infinite values give NaN, which the next line drops.
                        const double q = std::fabs(y - y0) / (std::fabs(y) + std::fabs(y0) + 1e-300);
                        if (!std::isnan(q)) change[g] = std::max(change[g], q);
                    }
                }
                std::optional<std::string> changed_category;
                for (std::size_t c = 0; c < categories.size() && !changed_category; ++c) {
                    for (const ProbeRow& row : rows) {
                        // The optionals are compared whole, so a text that appears or disappears
                        // counts as a change too.
                        if (row.texts[c] != base_row.texts[c]) {
                            changed_category = categories[c];
                            break;
                        }
                    }
                }
                double score = change.empty() ? 0.0 : *std::max_element(change.begin(), change.end());
                // The numeric part never exceeds 1, so a flipped category ranks at least level
                // with the strongest purely numeric change.
                if (changed_category) score += 1;
                if (!(score > 1e-9)) continue;

                x.spread_both_ways = set.kind == ProbeKind::Spread;
                x.log_scale = set.kind == ProbeKind::Decade;
                x.walk_outward = walk;
                x.step = set.step;
                x.tracked.clear();
                std::optional<std::size_t> same;
                if (!ctx.tracked.empty()) {
                    const std::string first = tracked_output_text(ctx.tracked.front());
                    for (std::size_t g = 0; g < watched.size(); ++g) {
                        if (tracked_output_text(watched[g]) == first) {
                            same = g;
                            break;
                        }
                    }
                }
                // The user's tracked outputs are kept if they are elements or if the first one
                // moved. Otherwise the watched output that moved most takes over, the later one on
                // a tie; if only a category changed, tracked stays empty.
                if ((same && change[*same] > 1e-9) || (!ctx.tracked.empty() && ctx.tracked.front().is_element())) {
                    x.tracked = ctx.tracked;
                } else {
                    std::optional<std::size_t> best;
                    for (std::size_t g = 0; g < watched.size(); ++g)
                        if (change[g] > 1e-9 && (!best || change[g] >= change[*best])) best = g;
                    if (best) x.tracked = {watched[*best]};
                }
                x.category_output = changed_category ? changed_category : ctx.category_output;
                ranked.push_back({score, x});
                accepted = true;
                break;
            }
            (void)accepted;
        }
        // Stable, so candidates with equal scores keep the order they came in.
        std::stable_sort(ranked.begin(), ranked.end(),
                         [](const auto& l, const auto& r) { return l.first > r.first; });
    }
    std::vector<SweepInput> out;
    // Once the budget is spent, even inputs already accepted are withheld and the result is empty.
    if (budget_spent(budget)) return out;
    for (auto& [score, x] : ranked) out.push_back(std::move(x));
    return out;
}

}  // namespace qv
