// Text inputs written as genotypes (AaBb: one pair of one letter per gene):
// bars of the followed number over the three genotypes of every gene of the
// last such input, and a 3 x 3 grid over the first gene of the first two.
#include <algorithm>
#include <array>
#include <cmath>

#include "qv-engine/src/figures/figure_chooser.hpp"
#include "qv-engine/src/figures/figure_number.hpp"
#include "qv-engine/src/text/num.hpp"
#include "qv-engine/src/units/unit_char.hpp"

namespace qv {

namespace {

// One text input that passed genotype_of, which is what builds it. `text` is the trimmed input and
// `pairs` the same letters cut in twos, so joining the pairs gives `text` back: "AaBb" holds "Aa"
// and "Bb". There is at least one pair and at most eight.
struct Genotype {
    std::string name;
    std::string text;
    std::vector<std::string> pairs;  // two letters per gene, as written
};

bool ascii_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Accepts 2 to 16 ASCII letters, an even number, where the two of each pair are the same letter
// apart from case. "AaBb" and "aABB" pass; "AB" fails because its one pair mixes two letters, and
// "AaB" because its length is odd. Case and order inside a pair are kept as written.
std::optional<Genotype> genotype_of(std::string name, std::string_view text) {
    const std::string t(trim_unicode_space(text));
    // Every character an ASCII letter, so bytes count characters.
    if (t.size() < 2 || t.size() > 16 || t.size() % 2 != 0) return std::nullopt;
    if (!std::all_of(t.begin(), t.end(), ascii_letter)) return std::nullopt;
    Genotype g{std::move(name), t, {}};
    for (std::size_t i = 0; i < t.size(); i += 2) {
        if (lower(t[i]) != lower(t[i + 1])) return std::nullopt;
        g.pairs.push_back(t.substr(i, 2));
    }
    return g;
}

// The genes as a string to compare, one lower-case letter each: "AaBb" gives "ab". The first
// letter of a pair is enough, since genotype_of made sure both are the same letter.
std::string gene_letters(const Genotype& g) {
    std::string out;
    for (const std::string& p : g.pairs) out += lower(p[0]);
    return out;
}

// The three genotypes in the order upper pair, mixed, lower pair. A mixed pair is returned as it
// was written, so "aA" gives "AA", "aA", "aa", while "AA" gives "AA", "Aa", "aa". Exactly one
// entry therefore equals the given pair, and the callers use that match to recognise the user's
// own genotype.
std::array<std::string, 3> gene_genotypes(const std::string& pair) {
    const char u = upper(pair[0]);
    const char l = lower(pair[0]);
    // Braces around two chars build a two-letter string; parentheses would pick the constructor
    // that takes a count and a character.
    return {std::string{u, u}, pair[0] != pair[1] ? pair : std::string{u, l}, std::string{l, l}};
}

// The whole genotype with one gene replaced: pairs "Aa", "Bb" with gene 1 set to "bb" give "Aabb".
std::string genotype_with_gene(const std::vector<std::string>& pairs, std::size_t gene, const std::string& text) {
    std::string out;
    for (std::size_t k = 0; k < pairs.size(); ++k) out += k == gene ? text : pairs[k];
    return out;
}

// Empty when the budget refuses the run, when the run is not solved, or when its outputs give no
// value for the tracked one. Callers treat all three as a missing value and go on.
std::optional<double> run_tracked(FigureRunBudget& budget, const std::vector<NamedInput>& inputs, const TrackedOutput& t) {
    std::optional<EngineAnswer> answer = governed_figure_run(budget, inputs);
    if (!answer) return std::nullopt;
    return tracked_output_value(answer_outputs(*budget.model, budget.key, *answer), t);
}

}  // namespace

// Returns up to two figures, the bars before the grid. Both draw on the same budget, so the runs
// the bars use are no longer there for the grid.
std::vector<FigureContent> fig_genotypes(FigureRunBudget& budget, const ChooserContext& ctx) {
    std::vector<FigureContent> out;
    if (ctx.tracked.empty()) return out;
    std::vector<Genotype> genotypes;
    for (const NamedInput& in : ctx.inputs) {
        const InputDescriptor* d = first_descriptor(ctx.descriptors, in.name);
        if (!d || d->type != "text") continue;
        if (std::optional<std::string> text = input_value_text(in.value))
            if (std::optional<Genotype> g = genotype_of(in.name, *text)) genotypes.push_back(std::move(*g));
    }
    // Even the bars, which vary one input only, need a second genotype input to be present.
    if (genotypes.size() < 2) return out;
    // All genotypes must list the same genes in the same order: "AaBb" beside "BbAa" gives "ab"
    // against "ba", and nothing is drawn.
    const std::string genes = gene_letters(genotypes.front());
    if (std::any_of(genotypes.begin(), genotypes.end(), [&](const Genotype& g) { return gene_letters(g) != genes; }))
        return out;

    const TrackedOutput& target = ctx.tracked.front();
    // The value the answer already holds. It stands in for the run with unchanged inputs in both
    // figures, and it may be missing.
    const std::optional<double> base = tracked_output_value(ctx.outputs, target);
    const std::string label = value_label(ctx.outputs, target);
    const std::string phrase = without_unit_part(label);
    const std::string target_text = tracked_output_text(target);
    const std::string value_text = base ? figure_number(*base, 4) : "";

    const Genotype& g = genotypes.back();
    // Two runs per gene, because the entered genotype takes `base`: two genes make six bars for
    // four runs. Without room for all of them no bar run is started.
    if (figure_runs_left(budget) >= 2 * g.pairs.size()) {
        std::vector<std::string> labels;
        BarSeries series{"", {}};
        std::vector<std::size_t> highlighted;
        for (std::size_t k = 0; k < g.pairs.size(); ++k) {
            for (const std::string& t : gene_genotypes(g.pairs[k])) {
                if (t == g.pairs[k]) {
                    // Taken before the label is pushed, so the current size is the index this bar
                    // will have.
                    highlighted.push_back(labels.size());
                    series.values.push_back(base);
                } else {
                    // A failed run still pushes an empty value, which keeps `values` in step with
                    // `labels`.
                    series.values.push_back(
                        run_tracked(budget, inputs_with_text(ctx.inputs, g.name, genotype_with_gene(g.pairs, k, t)), target));
                }
                labels.push_back(t);
            }
        }
        if (std::count_if(series.values.begin(), series.values.end(), [](const auto& v) { return v.has_value(); }) >= 2) {
            FigureContent bars;
            bars.body = fig_bar_chart(labels, {series}, highlighted, "Genotype of one gene of " + g.name, label,
                                      ctx.answer_text);
            bars.title = clip_text(upper_first_letter(phrase), 50) + " for each genotype of each gene of " + g.name;
            bars.caption = "Each bar: " + lower_first_letter(phrase) + " with one gene of " + g.name +
                           " changed to the genotype under it, every other gene and input as you entered them. "
                           "Highlighted: your " + g.name + " = " + g.text + ", which gives " + target_text + " = " +
                           value_text + ".";
            out.push_back(std::move(bars));
        }
    }

    const Genotype& a = genotypes[0];
    const Genotype& b = genotypes[1];
    // Nine cells less the entered one make eight runs. The count is read again here, after the
    // bars have spent theirs, and a shortfall still returns the bars.
    if (figure_runs_left(budget) < 8) return out;
    const std::array<std::string, 3> rows = gene_genotypes(a.pairs[0]);
    const std::array<std::string, 3> columns = gene_genotypes(b.pairs[0]);
    // NaN marks a cell without a value, since this grid holds plain doubles.
    std::vector<std::vector<double>> grid(3, std::vector<double>(3, NAN));
    std::size_t finite = 0;
    for (std::size_t i = 0; i < 3; ++i)
        for (std::size_t j = 0; j < 3; ++j) {
            std::optional<double> v;
            // True for one cell only, as each axis contains the entered pair once.
            if (rows[i] == a.pairs[0] && columns[j] == b.pairs[0]) {
                v = base;
            } else {
                // The inner call sets the row's genotype and the outer one the column's, so both
                // changes reach the same run.
                v = run_tracked(budget,
                                inputs_with_text(inputs_with_text(ctx.inputs, a.name, genotype_with_gene(a.pairs, 0, rows[i])),
                                                 b.name, genotype_with_gene(b.pairs, 0, columns[j])),
                                target);
            }
            if (!v) continue;
            grid[i][j] = *v;
            // An infinite value is stored in its cell but does not count towards the four finite
            // ones the grid needs.
            if (std::isfinite(*v)) ++finite;
        }
    if (finite < 4) return out;
    std::vector<std::string> row_labels;
    std::vector<std::string> column_labels;
    for (const std::string& t : rows) row_labels.push_back(a.name + " " + t);
    for (const std::string& t : columns) column_labels.push_back(b.name + " " + t);
    FigureContent cells;
    cells.body = fig_signed_grid(grid, row_labels, column_labels, ctx.answer_text);
    cells.title = clip_text(upper_first_letter(phrase), 40) + " for every genotype of the first gene of " + a.name +
                  " and " + b.name;
    cells.caption = "Each cell: " + lower_first_letter(phrase) + " with the first gene of " + a.name + " (row) and of " +
                    b.name + " (column) as labelled, every other gene and input as you entered them (your " + a.name +
                    " = " + a.text + ", " + b.name + " = " + b.text + "; " + target_text + " = " + value_text + ").";
    out.push_back(std::move(cells));
    return out;
}

}  // namespace qv
