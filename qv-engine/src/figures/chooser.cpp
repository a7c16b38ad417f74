// The figure chooser: secures a solved base answer, reads its shape, asks the
// model for its own figures, screens the inputs worth sweeping, then tries the
// engine's figure kinds in a fixed order under one run budget. And the entry
// that reads a figure request as JSON and writes the figures as JSON.
#include <algorithm>
#include <cmath>

#include "qv-engine/src/figures/figure_chooser.hpp"
#include "qv-engine/src/figures/svg_draw.hpp"

namespace qv {

namespace {

// Control runs from figures_for_request, which takes the settings out of the JSON and drops those
// it cannot use, to choose_figures, which gives no figures without a solved answer that has
// outputs. That function fills a context, collects the model's figures, screens the sweeps and
// hands over to dispatch_kinds. One run budget is shared by reference, so the number of sweep
// points depends on what earlier kinds left. A Dispatch holds references to locals of
// choose_figures and must not outlive that call.
struct Dispatch {
    FigureRunBudget& budget;
    const ChooserContext& ctx;
    const std::string& clause;
    const std::string& slug_base;
    std::vector<Figure> figures;

    void emit(std::string_view kind, std::optional<FigureContent> built) {
        emit_engine_figure(clause, slug_base, figures, kind, std::move(built));
    }
};

std::string_view sweep_kind(const SweepInput& s) { return s.is_entry ? "sensitivity" : "curve"; }

bool model_figure_acceptable(const Figure& f) { return !svg_has_non_finite(f.svg); }

// Zero, negative values and NaN all give 0. The test comes before the cast because converting a
// negative double to an unsigned type is undefined.
std::size_t floor_count(double x) { return x > 0 ? static_cast<std::size_t>(std::floor(x)) : 0; }

// The kinds in their fixed order. Kinds whose answer shapes a capability
// never gives (truth tables, genotypes, complex roots, letter texts) find
// nothing to draw and the order moves on.
void dispatch_kinds(Dispatch& d, const std::vector<SweepInput>& sweeps, std::size_t model_count) {
    bool first_sweep = false;
    if (!sweeps.empty()) {
        const double r = static_cast<double>(figure_runs_left(d.budget));
        // Takes 40% of the runs left, but at least 9 if there are that many, and at most 41. With
        // 12 runs left that is 9 points, with 50 it is 20, with 200 it is 41.
        const std::size_t points =
            std::min<std::size_t>(41, std::max(std::min<std::size_t>(floor_count(r), 9), floor_count(0.4 * r)));
        std::optional<FigureContent> f = sweep_figure(d.budget, d.ctx, sweeps[0], points);
        // Whether this sweep drew decides below which input is swept next.
        first_sweep = f.has_value();
        d.emit(sweep_kind(sweeps[0]), std::move(f));
    }
    if (!d.ctx.tracked.empty()) d.emit("bars", choice_bars_figure(d.budget, d.ctx));
    d.emit("truth", fig_truth_table(d.budget, d.ctx));
    for (FigureContent& f : fig_genotypes(d.budget, d.ctx)) d.emit("punnett", std::move(f));

    // The pool: the first two that draw.
    std::vector<std::pair<std::string_view, std::optional<FigureContent>>> pool;
    // The whole pool is built before any of it is picked, so complex_roots_figure gets the budget
    // even when two earlier kinds already fill the quota.
    pool.push_back({"graph", fig_graph(d.ctx)});
    pool.push_back({"points", plane_points_figure(d.ctx)});
    pool.push_back({"complex", complex_roots_figure(d.budget, d.ctx, sweeps)});
    pool.push_back({"series", fig_value_series(d.ctx)});
    pool.push_back({"matrix", output_matrix_figure(d.ctx)});
    pool.push_back({"bars", fig_named_numbers(d.ctx, 2)});
    pool.push_back({"series", letter_shift_figure(d.ctx)});
    int emitted = 0;
    for (auto& [kind, content] : pool) {
        // The quota counts figures handed to emit, not the growth of d.figures.
        if (!content || emitted >= 2) continue;
        d.emit(kind, std::move(content));
        ++emitted;
    }

    // A decision figure needs two swept inputs, neither an entry nor a text number, and a category
    // output on the first.
    if (sweeps.size() >= 2 && !sweeps[0].is_entry && !sweeps[1].is_entry && !sweeps[0].text_number &&
        !sweeps[1].text_number && sweeps[0].category_output) {
        d.emit("decision", decision_figure(d.budget, d.ctx, sweeps[0], sweeps[1]));
    }

    // After a first sweep that drew, the second input comes next. After one that did not, the
    // first input is tried again with the runs now left.
    const std::size_t more = first_sweep ? 1 : 0;
    if (sweeps.size() > more) {
        // Three or more figures end the whole function here, not just this block.
        if (d.figures.size() >= 4 || d.figures.size() == 3) return;
        const std::size_t a = first_sweep ? 1 : 0;
        auto points_now = [&]() -> std::optional<std::size_t> {
            const double r = static_cast<double>(figure_runs_left(d.budget));
            // The share is now 60%: 40 runs left give 24 points and 60 are capped at 29. With
            // fewer than 5 runs left there is no sweep.
            const std::size_t p = std::max(std::min<std::size_t>(floor_count(r), 9), floor_count(0.6 * r));
            if (p < 5) return std::nullopt;
            return std::min<std::size_t>(p, 29);
        };
        std::optional<std::size_t> points = points_now();
        if (points) {
            std::optional<FigureContent> f = sweep_figure(d.budget, d.ctx, sweeps[a], *points);
            const bool drew = f.has_value();
            d.emit(sweep_kind(sweeps[a]), std::move(f));
            if (!drew && a + 1 < sweeps.size() && d.figures.size() <= 2) {
                // The count is taken afresh, since the failed sweep may have used runs.
                if (std::optional<std::size_t> p2 = points_now())
                    d.emit(sweep_kind(sweeps[a + 1]), sweep_figure(d.budget, d.ctx, sweeps[a + 1], *p2));
            }
        }
    }
    if (d.figures.size() >= 2) return;
    if (!d.ctx.tracked.empty()) d.emit("series", prefix_figure(d.budget, d.ctx));
    if (d.figures.size() >= 2) return;
    d.emit("bars", fig_side_by_side(d.ctx, 2));
    // The last fallbacks are for a result that would otherwise be empty, so the model's own
    // figures count here too.
    if (!d.figures.empty() || model_count > 0) return;
    d.emit("bars", fig_named_numbers(d.ctx, 1));
    if (d.figures.empty()) d.emit("bars", fig_side_by_side(d.ctx, 1));
}

}  // namespace

std::vector<Figure> choose_figures(const DomainModel& model, std::string_view key,
                                   const std::vector<NamedInput>& inputs, std::optional<double> ms,
                                   const std::optional<std::string>& target, std::optional<std::uint64_t> budget_runs,
                                   std::optional<ReusedAnswer> reused, bool clock, MicrosClock now) {
    FigureRunBudget budget = make_figure_budget(model, key, target, ms, budget_runs, clock, now);
    std::optional<EngineAnswer> base;
    // An answer handed in is used only if it was solved, and its step count then seeds the budget
    // in place of a run. Otherwise the base is solved anew.
    if (reused && reused->answer.outcome == kSolved) {
        seed_figure_budget(budget, reused->steps);
        base = std::move(reused->answer);
    } else {
        base = governed_figure_run(budget, inputs);
        if (!base) return {};
    }

    ChooserContext ctx;
    // The order matters: the primary name and the outputs feed the tracked list, and all three
    // feed the answer line.
    ctx.outputs = answer_outputs(model, key, *base);
    if (ctx.outputs.empty()) return {};
    ctx.primary = answer_primary(model, key, *base);
    ctx.tracked = answer_tracked(ctx.outputs, ctx.primary);
    ctx.category_output = answer_category_output(ctx.outputs);
    ctx.answer_text = answer_line_text(ctx.outputs, ctx.primary, ctx.tracked);
    ctx.descriptors = input_descriptors(model.pack, key);
    ctx.inputs = inputs;
    const std::string slug_base = figure_slug_base(key);

    std::vector<Figure> model_figures;
    if (model.figure) {
        FigureRequest request;
        request.model = &model;
        request.key = key;
        // The request holds pointers to locals and parameters of this call, so it is valid only
        // while the call lasts.
        request.inputs = &inputs;
        request.answer = &*base;
        request.target = &target;
        request.run_budget = 400;
        // With the clock off, neither a time source nor a deadline is set here, and the run budget
        // is the limit passed on.
        if (budget.clock) {
            request.now = budget.now;
            request.deadline = budget.now() + kModelFigureClockMicros;
        }
        for (Figure& f : model.figure(request)) {
            // Only accepted figures count toward the four, so a rejected one does not use up a
            // place.
            if (model_figures.size() >= 4) break;
            if (model_figure_acceptable(f)) model_figures.push_back(std::move(f));
        }
    }
    // Comes after the model's figures, so that the engine's screening and drawing start on a
    // restarted clock.
    restart_figure_clock(budget);
    const std::string clause = inputs_clause(inputs);
    std::vector<SweepInput> sweeps =
        screen_sweep_inputs(sweep_candidates(inputs, ctx.descriptors, budget), ctx, budget);

    Dispatch d{budget, ctx, clause, slug_base, {}};
    dispatch_kinds(d, sweeps, model_figures.size());
    // The model's figures come first in the result, ahead of the engine's.
    std::vector<Figure> result = std::move(model_figures);
    for (Figure& f : d.figures) result.push_back(std::move(f));
    return result;
}

std::string figures_for_request(const DomainModel& model, std::string_view request_text, MicrosClock now) {
    JsonParseResult parsed = json_parse(request_text);
    std::vector<Figure> figures;
    // A request that does not parse leaves the list empty, and the output is [].
    if (!parsed.error) {
        const JsonValue& request = parsed.value;
        std::vector<NamedInput> inputs = request_named_inputs_in_place(request, 64);
        std::optional<std::uint64_t> budget;
        if (const JsonValue* b = json_get(request, "budget"); b && b->kind == JsonKind::Number) {
            const std::string& t = b->text;
            // Only plain digits count, so 1e3, 2.5 and -5 leave the budget unset. Twenty digits is
            // the length of the largest 64-bit value.
            if (!t.empty() && t.size() <= 20 && std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; })) {
                // strtoull reports overflow through errno and does not clear it on success, so it
                // is reset first. 99999999999999999999 passes the length test but overflows and is
                // ignored.
                errno = 0;
                char* end = nullptr;
                const unsigned long long v = std::strtoull(t.c_str(), &end, 10);
                if (errno == 0) budget = v;
            }
        }
        std::optional<double> ms;
        if (const JsonValue* m = json_get(request, "ms"); m && m->kind == JsonKind::Number) {
            std::optional<double> x = json_text_to_f64(m->text);
            // A zero, negative or non-finite time is treated as if none had been given.
            if (x && std::isfinite(*x) && *x > 0) ms = x;
        }
        std::optional<ReusedAnswer> reused;
        if (std::optional<AnswerCacheEntry> entry = cached_answer(request))
            reused = ReusedAnswer{std::move(entry->answer), entry->solve_steps};
        bool clock = true;
        if (const JsonValue* c = json_get(request, "clock"); c && c->kind == JsonKind::Bool) clock = c->boolean;
        const std::string key(json_get_string(request, "key"));
        std::optional<std::string> target;
        if (const JsonValue* t = json_get(request, "target"); t && t->kind == JsonKind::String) target = t->text;
        figures = choose_figures(model, key, inputs, ms, target, budget, std::move(reused), clock, now);
    }
    std::string out;
    out.reserve(128);
    out += "[";
    for (std::size_t i = 0; i < figures.size(); ++i) {
        if (i) out += ",";
        out += "{\"slug\":";
        // The strings go through the JSON writer because SVG text is full of quotes that would end
        // a bare string.
        json_write_string(out, figures[i].slug);
        out += ",\"kind\":";
        json_write_string(out, figures[i].kind);
        out += ",\"title\":";
        json_write_string(out, figures[i].title);
        out += ",\"svg\":";
        json_write_string(out, figures[i].svg);
        out += ",\"caption\":";
        json_write_string(out, figures[i].caption);
        out += "}";
    }
    out += "]";
    return out;
}

}  // namespace qv
