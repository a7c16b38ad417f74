/*
 * Runs every indexed capability of every model and writes one text report with a pass or fail
 * status. Worker threads take models from a shared counter, each filling a tally of its own that
 * is added to a common list under a lock. After the threads are joined, the main thread sorts and
 * sums the tallies, then checks the example questions and lays out the formulas. The verdict rests
 * on the solved, crashed, figure and formula counts; the question figures are only reported.
 */
#include "desktop/src/cli/selftest.hpp"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <variant>

#include "desktop/src/app/compute.hpp"
#include "desktop/src/app/log.hpp"
#include "desktop/src/app/search.hpp"
#include "desktop/src/app/figures.hpp"
#include "desktop/src/math/math_draw.hpp"
#include "desktop/src/math/math_formula.hpp"
#include "qv-engine/src/platform/heap.hpp"
#include "qv-engine/src/platform/panic.hpp"
#include "qv-engine/src/platform/thread.hpp"

namespace desk {

namespace {

using Clock = std::chrono::steady_clock;

// With at most eight workers the stacks together reserve up to 8 × 64 = 512 MiB of address space.
constexpr std::size_t kWorkerStack = 64u * 1024 * 1024;
constexpr std::size_t kMaxWorkers = 8;

// The tally of one model, and also of the sum over all. Each capability ends up in exactly one of
// solved, not_answered and crashed, so those three add up to `capabilities`. A crash or missing
// form adds nothing to the figure counts.
struct ModelRun {
    std::size_t model_index = 0;
    std::vector<std::string> not_answered;
    std::vector<std::string> crashed;
    std::vector<std::string> figures_not_drawn;
    double slowest_ms = 0.0;
    std::string slowest_label;
    std::size_t capabilities = 0;
    std::size_t solved = 0;
    std::size_t figures = 0;
    std::size_t capabilities_with_figures = 0;
    std::size_t explained = 0;
    double total_ms = 0.0;
};

double millis_since(Clock::time_point start) {
    auto end = Clock::now();
    return end < start ? 0.0 : std::chrono::duration<double>(end - start).count() * 1000.0;
}

// Formats twice: the first pass only measures, the second writes. For "12 models" the measure is
// 9, the buffer takes 10 to hold the closing zero, and the resize cuts it off again. A failed or
// empty format adds nothing.
template <class... Args>
void appendf(std::string& out, const char* format, Args... args) {
    int n = std::snprintf(nullptr, 0, format, args...);
    if (n <= 0) return;
    std::string piece(static_cast<std::size_t>(n) + 1, '\0');
    std::snprintf(piece.data(), piece.size(), format, args...);
    piece.resize(static_cast<std::size_t>(n));
    out += piece;
}

// The pointer leads into `index` itself, so it is valid only while that list stays unchanged.
const IndexModel* index_row(const std::vector<IndexModel>& index, std::string_view id) {
    for (const IndexModel& row : index) {
        if (row.id == id) return &row;
    }
    return nullptr;
}

// Tries one capability from form to figures and books the outcome in `run`. `position` is the
// model's place in the table, which is also how its catalog is found. Nothing here is locked,
// because `run` belongs to a single worker.
void run_case(const ModelEntry& model, std::size_t position, const std::string& key, ModelRun& run) {
    ++run.capabilities;
    std::string label = std::string(model.id) + "/" + key;
    Clock::time_point start = Clock::now();
    std::optional<CapabilityForm> form =
        capability_form_in(model.accessor().pack, force_model_catalog(position), model.id, key);
    bool crashed = false;
    std::optional<ComputeAnswer> answer;
    std::vector<ShownFigure> figures;
    if (form) {
        try {
            ComputeResult result = compute_capability(model, request_of(*form));
            // Without the figures' wall clock: a slow machine or a sanitizer
            // build makes the same figures as a fast one.
            if (result.answer.solved) {
                figures = make_answer_figures(model, request_without_figure_clock(result.request_json), false, 1.0f);
            }
            // Set last, so an exception while drawing figures leaves no answer either, and the
            // capability counts as crashed rather than solved.
            answer = std::move(result.answer);
        } catch (...) {
            crashed = true;
        }
    }
    double ms = millis_since(start);
    // Taken before the early returns, so a capability that crashed can also be named as the
    // slowest.
    if (ms > run.slowest_ms) {
        run.slowest_ms = ms;
        run.slowest_label = label;
    }
    if (!form) {
        run.not_answered.push_back(label + ": not in the model's data");
        return;
    }
    if (crashed) {
        run.crashed.push_back(label);
        return;
    }
    // The answer is certain to be there: a missing form and a crash have both returned by now.
    if (answer->solved) {
        ++run.solved;
        if (answer->explanation) ++run.explained;
    } else {
        run.not_answered.push_back(label + ": " + answer->outcome + " " + answer->message);
    }
    if (!figures.empty()) ++run.capabilities_with_figures;
    for (const ShownFigure& figure : figures) {
        ++run.figures;
        // A figure without a raster still counts as a figure, but its label also goes on the list
        // that fails the test.
        if (!figure.raster) run.figures_not_drawn.push_back(label + "#" + figure.slug);
    }
}

}  // namespace

SelftestRun selftest_over(const std::vector<IndexModel>& index, std::span<const ModelEntry> table) {
    Clock::time_point started = Clock::now();
    SelftestRun out;
    std::string& report = out.report;
    appendf(report, "%s 1.5.0 self-test: %zu models\n", app_title().c_str(), table.size());

    bool verbose = std::getenv("QARVEN_SELFTEST_VERBOSE") != nullptr;
    // Replaces the process-wide panic hook with a silent one, so crashes show up in the report
    // rather than between its lines. Setting the variable to any value keeps the usual messages
    // and adds a start line for each model.
    if (!verbose) qv::set_panic_hook([](const qv::PanicInfo&) {});

    unsigned hardware = std::thread::hardware_concurrency();
    // An unknown processor count, given as 0, becomes 2 workers; 4 stays 4 and 16 is held to 8.
    std::size_t workers = hardware == 0 ? 2 : std::min<std::size_t>(hardware, kMaxWorkers);
    std::atomic<std::size_t> next_model{0};
    std::mutex results_lock;
    std::vector<ModelRun> runs;
    auto worker = [&] {
        for (;;) {
            // Each fetch gives a different number, so no model is taken twice. The counter runs
            // past the end once for each worker: with 10 models and 4 workers it stops at 14.
            std::size_t m = next_model.fetch_add(1);
            if (m >= table.size()) return;
            const ModelEntry& model = table[m];
            if (verbose) std::fprintf(stderr, "start %.*s\n", static_cast<int>(model.id.size()), model.id.data());
            ModelRun run;
            run.model_index = m;
            Clock::time_point model_start = Clock::now();
            // A model that has no row in the index still adds a tally, with zeros, and so keeps
            // its line in the report.
            if (const IndexModel* row = index_row(index, model.id)) {
                for (const IndexTopic& topic : row->topics) {
                    for (const IndexCap& cap : topic.caps) run_case(model, m, cap[0], run);
                }
            }
            run.total_ms = millis_since(model_start);
            // The lock is held only for the append; the long computing before it touches only the
            // worker's own tally.
            std::lock_guard lock(results_lock);
            runs.push_back(std::move(run));
        }
    };
    std::vector<qv::Thread> threads;
    for (std::size_t i = 0; i < workers; ++i) {
        // A thread that cannot be started is left out, and the others take its share through the
        // counter.
        if (std::optional<qv::Thread> t = qv::spawn_thread({kWorkerStack, ""}, worker)) threads.push_back(std::move(*t));
    }
    // The workers use this function's local variables by reference, so all of them must end before
    // `runs` is read or the hook is restored.
    for (qv::Thread& t : threads) t.join();
    if (!verbose) qv::take_panic_hook();

    // Tallies arrive in the order the workers finish; sorting by table position makes the report's
    // order the same from run to run.
    std::stable_sort(runs.begin(), runs.end(),
                     [](const ModelRun& a, const ModelRun& b) { return a.model_index < b.model_index; });
    appendf(report, "%-26s %5s %7s %8s %8s %9s\n", "model", "caps", "solved", "figures", "explain", "ms");
    ModelRun total;
    for (const ModelRun& run : runs) {
        std::string id(table[run.model_index].id);
        appendf(report, "%-26s %5zu %7zu %8zu %8zu %9.0f\n", id.c_str(), run.capabilities, run.solved, run.figures,
                run.explained, run.total_ms);
        total.capabilities += run.capabilities;
        total.solved += run.solved;
        total.figures += run.figures;
        total.capabilities_with_figures += run.capabilities_with_figures;
        total.explained += run.explained;
        // The per-model times are not summed here, because models run side by side and their sum
        // would exceed the time that passed. The summary measures from the start of the test
        // instead.
        auto join = [](std::vector<std::string>& into, const std::vector<std::string>& from) {
            into.insert(into.end(), from.begin(), from.end());
        };
        join(total.not_answered, run.not_answered);
        join(total.crashed, run.crashed);
        join(total.figures_not_drawn, run.figures_not_drawn);
        // The strict comparison keeps the earlier model when two are equally slow.
        if (run.slowest_ms > total.slowest_ms) {
            total.slowest_ms = run.slowest_ms;
            total.slowest_label = run.slowest_label;
        }
    }
    // Only the first 40 are printed, but the summary counts the whole list; crashes are printed in
    // full.
    for (std::size_t i = 0; i < total.not_answered.size() && i < 40; ++i) {
        appendf(report, "  not answered: %s\n", total.not_answered[i].c_str());
    }
    for (const std::string& label : total.crashed) appendf(report, "  crashed: %s\n", label.c_str());
    for (std::size_t i = 0; i < total.figures_not_drawn.size() && i < 40; ++i) {
        appendf(report, "  figure not drawn: %s\n", total.figures_not_drawn[i].c_str());
    }

    // Question check: every worked-example question of every catalog.
    std::size_t example_questions = 0, read_as_own = 0, own_in_top6 = 0;
    for (const IndexModel& row : index) {
        for (std::size_t m = 0; m < table.size(); ++m) {
            // Pairs index rows with table entries by id, so a catalog is asked about only when its
            // model is in both.
            if (table[m].id != row.id) continue;
            for (const auto& [key, cap] : force_model_catalog(m).caps) {
                if (cap.question.empty()) continue;
                ++example_questions;
                QuestionResult result = ask_question(cap.question);
                const auto* reading = std::get_if<QuestionReading>(&result);
                // A question that gets no reading stays in the total and so lowers both
                // percentages.
                if (!reading) continue;
                bool own = reading->capability.model_id == table[m].id && reading->capability.key == key;
                bool listed = std::any_of(reading->alternatives.begin(), reading->alternatives.end(),
                                          [&, &cap_key = key](const SearchHit& h) { return h.model_id == table[m].id && h.key == cap_key; });
                read_as_own += own;
                // A capability read as its own also counts as listed, so this number is never
                // below read_as_own.
                own_in_top6 += own || listed;
            }
        }
    }
    // At least 1, so that without any example questions the shares come out as 0.0% instead of a
    // division by zero.
    double question_base = static_cast<double>(std::max<std::size_t>(example_questions, 1));
    appendf(report, "ASK example_questions=%zu read_as_own_capability=%zu (%.1f%%) own_in_top6=%zu (%.1f%%)\n",
            example_questions, read_as_own, read_as_own * 100.0 / question_base, own_in_top6,
            own_in_top6 * 100.0 / question_base);

    // Formula check: every tree laid out with the window's fonts in a
    // toolkit context of its own.
    HeadlessFonts fonts;
    std::size_t formulas = 0, typeset = 0, conditions = 0, conditions_typeset = 0;
    std::vector<std::string> failed;
    for (std::size_t m = 0; m < table.size(); ++m) {
        std::string id(table[m].id);
        for (const auto& [key, cap] : force_model_catalog(m).caps) {
            // A formula counts when it has text or a tree, but only a tree can be laid out. With
            // 10 formulas, 8 trees and 1 failure, typeset is 7 and shown_as_text is 3.
            if (!cap.eq.empty() || cap.math) ++formulas;
            if (cap.math) {
                if (std::optional<std::string> failure = layout_formula(*cap.math, kFormulaSize).error) {
                    failed.push_back(id + "/" + key + ": " + *failure);
                } else {
                    ++typeset;
                }
            }
            conditions += cap.conditions.size();
            for (const std::optional<qv::JsonValue>& tree : cap.cond_math) {
                // A condition without a tree is skipped and is not a failure; it shows only as the
                // gap between the two condition counts.
                if (!tree) continue;
                if (std::optional<std::string> failure = layout_formula(*tree, kConditionSize).error) {
                    failed.push_back(id + "/" + key + " (condition): " + *failure);
                } else {
                    ++conditions_typeset;
                }
            }
        }
    }
    for (std::size_t i = 0; i < failed.size() && i < 20; ++i) {
        appendf(report, "  formula not typeset: %s\n", failed[i].c_str());
    }
    appendf(report,
            "MATH formulas=%zu typeset=%zu (%.2f%%) shown_as_text=%zu conditions=%zu conditions_with_typeset_math=%zu "
            "failed=%zu\n",
            formulas, typeset, typeset * 100.0 / static_cast<double>(std::max<std::size_t>(formulas, 1)),
            formulas - typeset, conditions, conditions_typeset, failed.size());

    // The first test matters when nothing ran at all: 0 solved of 0 capabilities would otherwise
    // pass. Formula failures count here even though only the first 20 are printed.
    bool pass = total.capabilities > 0 && total.solved == total.capabilities && total.crashed.empty() &&
                total.figures_not_drawn.empty() && failed.empty();
    double seconds = millis_since(started) / 1000.0;
    appendf(report,
            "SUMMARY models=%zu capabilities=%zu solved=%zu not_answered=%zu crashed=%zu figures=%zu (capabilities "
            "with figures %zu) figures_not_drawn=%zu explained=%zu slowest=%.0fms (%s) total=%.1fs threads=%zu => %s\n",
            table.size(), total.capabilities, total.solved, total.not_answered.size(), total.crashed.size(),
            total.figures, total.capabilities_with_figures, total.figures_not_drawn.size(), total.explained,
            total.slowest_ms, total.slowest_label.c_str(), seconds, workers, pass ? "PASS" : "FAIL");
    out.status = pass ? 0 : 1;
    return out;
}

// Runs the test over the bundled index and all models, then writes the report in one piece at the
// end, so stdout stays empty until then. The status goes back to run_main, which exits with it.
int run_selftest() {
    qv::keep_heap_between_requests();
    SelftestRun run = selftest_over(force_bundled_index(), models());
    std::fwrite(run.report.data(), 1, run.report.size(), stdout);
    std::fflush(stdout);
    return run.status;
}

}  // namespace desk
