// Curve and sensitivity figures: the answer's followed numbers as one input
// varies around the user's value, every other input as entered. Runs that give
// no answer leave gaps; runs stopped by the work limit are counted as too long.
#include <algorithm>
#include <cmath>
#include <limits>

#include "qv-engine/src/figures/figure_chooser.hpp"
#include "qv-engine/src/figures/figure_number.hpp"
#include "qv-engine/src/text/num.hpp"
#include "qv-engine/src/text/utf8.hpp"

namespace qv {

namespace {

// The spread of a curve's values: its smallest and largest y.
std::pair<double, double> curve_span(const PlotCurve& c) {
    // The ends start inverted, so the first present point sets both. A NaN y compares neither
    // smaller nor larger and leaves them alone, and a curve made of gaps alone returns (+inf,
    // -inf).
    double lo = INFINITY, hi = -INFINITY;
    for (const auto& p : c.points)
        if (p) {
            lo = std::min(lo, p->second);
            hi = std::max(hi, p->second);
        }
    return {lo, hi};
}

// Curves share one y axis only when each one's change shows on it: an
// easting of 5e5 m and a northing of 5e6 m on one axis are two flat lines.
// The first curve stays; another stays when its own spread is at least a
// fifth of the axis the kept curves with it would need.
void keep_commensurate_curves(std::vector<PlotCurve>& curves) {
    if (curves.size() < 2) return;
    std::vector<PlotCurve> kept{std::move(curves.front())};
    auto [lo, hi] = curve_span(kept.front());
    // The smallest spread among the kept curves. It is tested along with the newcomer's, so that a
    // tall later curve cannot flatten one already kept.
    double least = hi - lo;
    for (std::size_t k = 1; k < curves.size(); ++k) {
        const auto [l, h] = curve_span(curves[k]);
        const double axis = std::max(hi, h) - std::min(lo, l);
        // With a kept curve over 0 to 10, one over 100 to 110 needs an axis of 110, and its spread
        // of 10 is below 22, so it is dropped; one over 5 to 25 needs an axis of 25, and 10 is at
        // least 5, so it stays. The negated comparison also drops a curve when the test meets NaN.
        if (!(std::min(least, h - l) >= 0.2 * axis)) continue;
        lo = std::min(lo, l);
        hi = std::max(hi, h);
        least = std::min(least, h - l);
        kept.push_back(std::move(curves[k]));
    }
    curves = std::move(kept);
}


// One x of the sweep and what the run there gave. A run without an answer is kept as a sample with
// no values and no category, which later becomes a gap in the curves; a run stopped by the work
// limit is not stored here.
struct SweepSample {
    double x = 0.0;
    // In the order of the sweep's tracked outputs; sweep_figure relies on that when it picks value
    // k for curve k.
    std::vector<std::optional<double>> values;  // one per tracked output
    std::optional<std::string> category;

    // A category alone is enough. The optionals are tested for presence, not for their number, so
    // a value of 0.0 counts as an answer.
    bool answered() const {
        return category.has_value() || std::any_of(values.begin(), values.end(), [](const auto& v) { return v; });
    }
};

// Carries its own leading space, so that it can be appended straight to a number: "m" gives " m",
// while an empty unit and "1" give nothing.
std::string unit_part(const std::string& unit) { return unit.empty() || unit == "1" ? "" : " " + unit; }
std::string f4(double x) { return figure_number(x, 4); }

// The marker's label, "{value} at {swept} = {base}", whole; where the plot
// has no room for it the label placer keeps the value alone. The words are
// never cut: "at number of geohash… = 11" says less than the value alone.
std::string marker_note(const std::string& value, const std::string& swept, const std::string& base) {
    constexpr std::size_t kRoom = 64;
    // The 7 counts the joining words, " at " (4) and " = " (3). A value of 20 characters and a
    // base of 5 leave room for a swept name of up to 32.
    if (utf8_length(value) + utf8_length(base) + 7 + utf8_length(swept) <= kRoom) return value + " at " + swept + " = " + base;
    return value;
}

std::optional<std::string> category_of(const std::vector<AnswerOutput>& outputs, const std::optional<std::string>& name) {
    if (!name) return std::nullopt;
    for (const AnswerOutput& o : outputs)
        if (o.name == *name) return short_value_text(o.value);
    return std::nullopt;
}

// Serves both for fresh runs and for the outputs of the user's own answer, so that the two kinds
// of sample are read in the same way.
SweepSample sample_from(double x, const std::vector<AnswerOutput>& outputs, const SweepInput& s) {
    SweepSample sample;
    sample.x = x;
    for (const TrackedOutput& t : s.tracked) sample.values.push_back(tracked_output_value(outputs, t));
    sample.category = category_of(outputs, s.category_output);
    return sample;
}

void sort_samples_by_x(std::vector<SweepSample>& samples) {
    std::stable_sort(samples.begin(), samples.end(), [](const SweepSample& a, const SweepSample& b) { return a.x < b.x; });
}

// Relative tolerance: for a base of 1000, x may differ by 1e-9. The floor of 1e-300 keeps the
// tolerance above zero for a base of 0, yet so small that in practice only 0 itself matches. A NaN
// base matches nothing.
bool is_base(double x, double base) { return std::fabs(x - base) <= 1e-12 * std::max(std::fabs(base), 1e-300); }

// One run of the sweep at x, recorded as a sample or a too-long value.
void run_sample(FigureRunBudget& budget, const ChooserContext& ctx, const SweepInput& s, double x,
                std::vector<SweepSample>& samples, std::vector<double>& too_long) {
    // Three outcomes: an answer becomes a sample; no answer with the budget's hit flag set goes to
    // too_long; no answer without it becomes a gap sample, with one empty value per tracked
    // output.
    std::optional<EngineAnswer> answer = governed_figure_run(budget, inputs_with_number(ctx.inputs, s, x));
    if (answer) {
        samples.push_back(sample_from(x, answer_outputs(*budget.model, budget.key, *answer), s));
    } else if (budget.hit) {
        too_long.push_back(x);
    } else {
        SweepSample gap;
        gap.x = x;
        gap.values.assign(s.tracked.size(), std::nullopt);
        samples.push_back(std::move(gap));
    }
}

void sampled_pass(FigureRunBudget& budget, const ChooserContext& ctx, const SweepInput& s,
                  const std::vector<double>& values, std::vector<SweepSample>& samples, std::vector<double>& too_long) {
    // The values are visited in bisection order, not from left to right, so samples arrive out of
    // order and the sort at the end is needed before anyone walks them along x.
    for (std::size_t i : bisection_order(values.size())) {
        const double x = values[i];
        // Exact comparison against both lists: a second pass over the same samples must neither
        // repeat a run nor store the same x twice.
        const bool taken = std::any_of(samples.begin(), samples.end(), [&](const SweepSample& p) { return p.x == x; }) ||
                           std::find(too_long.begin(), too_long.end(), x) != too_long.end();
        if (taken) continue;
        // The user's own value reuses the answer already at hand and costs no run. It comes before
        // the budget check, and that check skips on instead of leaving the loop, so the base is
        // recorded even when the runs are used up.
        if (is_base(x, s.base)) {
            samples.push_back(sample_from(x, ctx.outputs, s));
            continue;
        }
        if (figure_run_refused(budget)) continue;
        run_sample(budget, ctx, s, x, samples, too_long);
    }
    sort_samples_by_x(samples);
}

}  // namespace

// Samples the sweep, refines it where answers are sparse, then builds curves, shading, marker and
// texts from the samples. Returns nothing when no output is followed, when too few runs answered,
// or when the values are flat and no categories can be shaded instead.
std::optional<FigureContent> sweep_figure(FigureRunBudget& budget, const ChooserContext& ctx, const SweepInput& s,
                                          std::size_t points) {
    if (s.tracked.empty() && !s.category_output) return std::nullopt;
    points = std::max<std::size_t>(points, 3);
    std::vector<SweepSample> samples;
    std::vector<double> too_long;
    if (s.walk_outward) {
        samples.push_back(sample_from(s.base, ctx.outputs, s));
        std::size_t runs = 0;
        const std::size_t max_runs = 4 * std::max<std::size_t>(points, 24);
        bool stop = false;
        // Walks in whole steps on both sides of the base: base-1, base+1, base-2 and so on. It
        // stops at 16 answered samples (the base included), at the run limit of at least 96, when
        // the budget refuses, or at a distance of 400. Values outside the bounds are skipped
        // without counting as runs, so the distance limit is what ends a walk that has left both
        // bounds.
        for (int d = 1; d <= 400 && !stop; ++d) {
            for (double x : {s.base - d, s.base + d}) {
                const auto answered = std::count_if(samples.begin(), samples.end(),
                                                    [](const SweepSample& p) { return p.answered(); });
                if (answered > 15 || runs >= max_runs || figure_run_refused(budget)) {
                    stop = true;
                    break;
                }
                if ((s.lower && *s.lower > x) || (s.upper && x > *s.upper)) continue;
                ++runs;
                run_sample(budget, ctx, s, x, samples, too_long);
            }
        }
        sort_samples_by_x(samples);
    } else {
        sampled_pass(budget, ctx, s, sweep_values(s, points), samples, too_long);
        const bool continuous = !s.step && !s.values && !s.integer;
        const std::size_t a = static_cast<std::size_t>(
            std::count_if(samples.begin(), samples.end(), [](const SweepSample& p) { return p.answered(); }));
        const std::uint64_t left = figure_runs_left(budget);
        // A second, denser pass for a continuous input when fewer than half of the samples
        // answered: 5 of 25 qualifies (10 < 25), 13 of 25 does not. The test a > 0 also guarantees
        // that the two searches below find an answered sample before running off the ends.
        if (continuous && a > 0 && 2 * a < samples.size() && left >= 8) {
            std::size_t first = 0;
            while (!samples[first].answered()) ++first;
            std::size_t last = samples.size() - 1;
            while (!samples[last].answered()) --last;
            // The window reaches one sample beyond the answered ones on either side, where there
            // is one, because the edge of the answered region lies between those neighbours.
            const double lo = samples[first == 0 ? 0 : first - 1].x;
            const double hi = samples[last + 1 == samples.size() ? last : last + 1].x;
            // About half of the runs left, but between 8 and 25: 8 left gives 8, 30 left gives 15,
            // 100 left gives 25.
            const std::uint64_t m = std::min<std::uint64_t>(std::max<std::uint64_t>(std::min<std::uint64_t>(left, 8), left / 2), 25);
            std::vector<double> extra;
            // Only the m - 1 inner points are added, since both ends are samples already: lo 0, hi
            // 8 and m 8 give 1 to 7.
            for (std::uint64_t k = 1; k < m; ++k)
                extra.push_back(lo + static_cast<double>(k) * (hi - lo) / static_cast<double>(m));
            sampled_pass(budget, ctx, s, extra, samples, too_long);
        }
    }

    // These pointers, and those in kept further down, point into samples, so samples must not grow
    // or be sorted again from here on.
    std::vector<const SweepSample*> answered;
    for (const SweepSample& p : samples)
        if (p.answered()) answered.push_back(&p);
    const std::size_t needed = (s.integer || s.step) ? 2 : 3;
    if (answered.size() < needed) return std::nullopt;

    std::vector<std::string> categories;
    for (const SweepSample* p : answered)
        if (p->category && std::find(categories.begin(), categories.end(), *p->category) == categories.end())
            categories.push_back(*p->category);
    // Shading needs at least two distinct categories to show a change, and is given up above four.
    const bool shading = categories.size() >= 2 && categories.size() <= 4;

    double vmin = std::numeric_limits<double>::infinity();
    double vmax = -vmin;
    for (const SweepSample* p : answered)
        for (const auto& v : p->values)
            if (v && !std::isnan(*v)) {
                vmin = std::min(vmin, *v);
                vmax = std::max(vmax, *v);
            }
    // The first test is true when no number was found at all, because vmin and vmax are then still
    // inverted. Otherwise values count as flat when they differ by no more than 1e-12 of the
    // larger magnitude.
    const bool flat = !(vmin <= vmax) || vmax - vmin <= 1e-12 * std::max(std::fabs(vmin), std::fabs(vmax));
    if (flat && !shading) return std::nullopt;

    double lo = answered.front()->x;
    double hi = answered.front()->x;
    for (const SweepSample* p : answered) {
        lo = std::min(lo, p->x);
        hi = std::max(hi, p->x);
    }
    // The range is widened to the user's value even if no answered sample lies there, so that the
    // marker falls inside the plot.
    if (!std::isnan(s.base)) {
        lo = std::min(lo, s.base);
        hi = std::max(hi, s.base);
    }
    // Gaps before the first and after the last answered sample fall away unless the base stretched
    // the range over them; gaps in between stay and break the curves.
    std::vector<const SweepSample*> kept;
    for (const SweepSample& p : samples)
        if (p.x >= lo && p.x <= hi) kept.push_back(&p);

    std::vector<PlotCurve> curves;
    if (!flat) {
        for (std::size_t k = 0; k < s.tracked.size(); ++k) {
            PlotCurve c{tracked_output_text(s.tracked[k]), {}};
            std::size_t present = 0;
            for (const SweepSample* p : kept) {
                if (k < p->values.size() && p->values[k]) {
                    c.points.push_back(std::make_pair(p->x, *p->values[k]));
                    ++present;
                } else {
                    c.points.push_back(std::nullopt);
                }
            }
            // A single value makes no line, so an output with fewer than two values gets no curve.
            if (present >= 2) curves.push_back(std::move(c));
        }
        keep_commensurate_curves(curves);
    }
    std::vector<RegionMark> marks;
    if (shading)
        for (const SweepSample* p : kept) marks.push_back({p->x, p->category});

    auto unit_of = [&](const std::string& name) -> std::string {
        for (const AnswerOutput& o : ctx.outputs)
            if (o.name == name) return o.unit;
        return {};
    };
    std::string y_title;
    if (!curves.empty() && !s.tracked.empty()) {
        const TrackedOutput& t0 = s.tracked.front();
        // A lone curve can carry the full label; if that exceeds 34 characters, the shorter output
        // text with its unit takes its place. Several curves share the neutral title "Value", with
        // the unit of the first tracked output unless that output is an indexed one.
        if (s.tracked.size() == 1 || curves.size() == 1) {
            y_title = value_label(ctx.outputs, t0);
            if (utf8_length(y_title) > 34) {
                const std::string u = unit_of(t0.name);
                y_title = tracked_output_text(t0) + (u.empty() || u == "1" ? "" : " (" + u + ")");
            }
        } else if (!t0.index) {
            const bool found = std::any_of(ctx.outputs.begin(), ctx.outputs.end(),
                                           [&](const AnswerOutput& o) { return o.name == t0.name; });
            const std::string u = unit_of(t0.name);
            y_title = (!found || u.empty() || u == "1") ? "Value" : "Value (" + u + ")";
        } else {
            y_title = "Value";
        }
    }

    const std::string swept = swept_quantity_label(s);
    std::optional<double> y0;
    if (!s.tracked.empty()) y0 = tracked_output_value(ctx.outputs, s.tracked.front());
    MarkerPoint marker;
    std::string note;
    // The marker needs a curve axis and a value of the first tracked output in the user's own
    // answer. Without either, the note just states the user's value and the marker stays absent.
    if (!flat && y0) {
        marker = {true, s.base, *y0};
        note = marker_note(tracked_output_text(s.tracked.front()) + " = " + f4(*y0), without_unit_part(swept),
                           f4(s.base));
    } else {
        note = "your " + swept + " = " + f4(s.base);
    }
    FigureContent out;
    out.body = fig_axes_plot(lo, hi, curves, marks, sweep_axis_title(s), y_title, marker, note, ctx.answer_text,
                             s.integer || s.step.has_value(), s.log_scale);

    std::string y_name;
    // When the values are flat, the figure exists only because of its shading, so the category
    // output gives the name.
    if (!flat && !s.tracked.empty()) y_name = value_label(ctx.outputs, s.tracked.front());
    else if (s.category_output) y_name = output_display_name(ctx.outputs, *s.category_output);
    out.title = upper_first_letter(clip_text(without_unit_part(y_name), 60)) + " as " +
                lower_first_letter(clip_text(without_unit_part(s.label), 50)) + " varies";

    std::string caption = upper_first_letter(without_unit_part(y_name)) + " as " + swept + " runs from " + f4(lo) +
                          " to " + f4(hi) + unit_part(s.unit) + ", every other input as you entered it (" +
                          std::to_string(answered.size()) + " solutions).";
    const std::size_t unanswered = static_cast<std::size_t>(
        std::count_if(kept.begin(), kept.end(), [](const SweepSample* p) { return !p->answered(); }));
    if (unanswered > 0) {
        caption += " Values in this range where the inputs admit no answer (" + std::to_string(unanswered) + " of " +
                   std::to_string(kept.size()) + ") are left out.";
    }
    // Only values inside the drawn range are counted. They were never stored as samples, so this
    // count and the unanswered one do not overlap.
    const std::size_t k = static_cast<std::size_t>(
        std::count_if(too_long.begin(), too_long.end(), [&](double x) { return x >= lo && x <= hi; }));
    if (k > 0) {
        caption += " " + std::to_string(k) + " value" + (k == 1 ? "" : "s") +
                   " that would take too long to compute here " + (k == 1 ? "is" : "are") + " left out.";
    }
    if (!flat && y0) {
        caption += " Marked: your " + swept + " = " + f4(s.base) + unit_part(s.unit) + " gives " +
                   tracked_output_text(s.tracked.front()) + " = " + f4(*y0) + ".";
    }
    // Shading implies that categories were read, which requires category_output to be set, so the
    // dereference below holds.
    if (shading) {
        std::string list;
        // Distinct texts in order of first appearance along x.
        std::vector<std::string> along;
        for (const SweepSample* p : answered)
            if (p->category && std::find(along.begin(), along.end(), *p->category) == along.end())
                along.push_back(*p->category);
        for (std::size_t i = 0; i < along.size(); ++i) list += (i ? ", " : "") + along[i];
        caption += " Shaded by " + lower_first_letter(output_display_name(ctx.outputs, *s.category_output)) + ": " +
                   list + ".";
    }
    out.caption = std::move(caption);
    return out;
}

}  // namespace qv
