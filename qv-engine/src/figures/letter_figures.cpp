// Figures of text inputs: how far each letter moved along the alphabet from a
// text input to a text output of the same length, and the followed number of
// the answer over growing prefixes of one or two inputs made of letters.
#include <unicode/uchar.h>

#include <algorithm>
#include <cmath>

#include "qv-engine/src/figures/figure_chooser.hpp"
#include "qv-engine/src/figures/figure_number.hpp"
#include "qv-engine/src/text/num.hpp"
#include "qv-engine/src/text/utf8.hpp"

namespace qv {

namespace {

bool ascii_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// The ASCII letters of a text, in order (bytes of other characters are never ASCII letters).
std::string letters_of(std::string_view text) {
    std::string out;
    for (char c : text)
        if (ascii_letter(c)) out += c;
    return out;
}

struct LetterText {
    std::string name;
    std::string text;
};

// At most `limit` text inputs of 3 to 400 characters, each an ASCII letter,
// a blank or an alphabetic character from code 170 up.
std::vector<LetterText> letter_text_inputs(const ChooserContext& ctx, std::size_t limit) {
    std::vector<LetterText> out;
    for (const NamedInput& in : ctx.inputs) {
        // The limit counts accepted texts only; inputs passed over do not use it up.
        if (out.size() >= limit) break;
        const InputDescriptor* d = first_descriptor(ctx.descriptors, in.name);
        if (!d || d->type != "text") continue;
        std::optional<std::string> text = input_value_text(in.value);
        if (!text) continue;
        // The length is in characters, not bytes, to match the prefixes, which are also cut by
        // characters.
        const std::size_t n = utf8_length(*text);
        if (n < 3 || n > 400) continue;
        bool letters = true;
        for (std::size_t p = 0; p < text->size() && letters;) {
            const char32_t c = utf8_next(*text, p);
            // The test for codes below 128 must come before the cast: U+0141 cut down to one byte
            // would be 0x41 and pass as the letter A.
            letters = (c < 128 && ascii_letter(static_cast<char>(c))) || c == U' ' ||
                      (c >= 170 && u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_ALPHABETIC));
        }
        if (letters) out.push_back({in.name, *text});
    }
    return out;
}

// k counts characters, and utf8_offset turns it into a byte position, so a prefix does not end
// inside a character of several bytes.
std::string first_chars(std::string_view text, std::size_t k) { return std::string(text.substr(0, utf8_offset(text, k))); }

std::vector<std::string> prefix_labels(const std::vector<std::size_t>& lengths, std::string_view text) {
    std::vector<std::string> out;
    // Prefixes of one text share their beginning and differ at the end, so the label keeps the
    // tail: the prefix "abcdefgh" is shown as "..efgh".
    for (std::size_t k : lengths) out.push_back(clip_keep_tail(first_chars(text, k), 6));
    return out;
}

// Reads the followed output from the answer of a new run, as prefix_figure reads it from the given
// answer. The budget's model is dereferenced here and must be set.
std::optional<double> tracked_in(const FigureRunBudget& budget, const EngineAnswer& answer, const TrackedOutput& t) {
    return tracked_output_value(answer_outputs(*budget.model, budget.key, answer), t);
}

std::optional<FigureContent> prefix_curve(FigureRunBudget& budget, const ChooserContext& ctx, const LetterText& a,
                                          const std::string& desc, std::optional<double> base) {
    // An empty tracked list would make front() undefined; prefix_figure tests for that before it
    // calls either builder.
    const TrackedOutput& t = ctx.tracked.front();
    const std::size_t n = utf8_length(a.text);
    // There are never more lengths than runs left, nor more than 40. With 0 or 1 run left the list
    // is just the full length, which ends below for want of three values.
    const std::vector<std::size_t> lengths =
        prefix_lengths(n, std::min<std::size_t>(figure_runs_left(budget), 40));
    std::vector<CurvePoint> points;
    std::vector<double> values;
    for (std::size_t k : lengths) {
        std::optional<double> v;
        // The full text is the user's own input, whose value is already known, so this point costs
        // no run.
        if (k == n) {
            v = base;
        } else if (std::optional<EngineAnswer> answer =
                       governed_figure_run(budget, inputs_with_text(ctx.inputs, a.name, first_chars(a.text, k)))) {
            v = tracked_in(budget, *answer, t);
        }
        if (v) values.push_back(*v);
        // A failed run or a missing value leaves an empty point in its place, so the other points
        // keep their lengths.
        points.push_back(v ? CurvePoint(std::pair{static_cast<double>(k), *v}) : std::nullopt);
    }
    // Besides three values the curve needs the base value, because the marker and the caption both
    // use it.
    if (values.size() < 3 || !base) return std::nullopt;
    const auto [lo, hi] = std::minmax_element(values.begin(), values.end());
    // Rejects a flat curve, with a spread measured against the largest size so that rounding noise
    // does not count. Five equal values have spread 0 and give no figure. The negated form also
    // rejects NaN at either end, and an infinite end fails as well, since infinity is not greater
    // than infinity.
    if (!(*hi - *lo > 1e-12 * std::max(std::fabs(*hi), std::fabs(*lo)))) return std::nullopt;

    FigureContent out;
    out.body = fig_axes_plot(1, static_cast<double>(n), {PlotCurve{"", points}}, {}, "Length of the prefix of " + a.name,
                             desc, MarkerPoint{true, static_cast<double>(n), *base}, "your full input", ctx.answer_text,
                             true, false);
    // The title and caption drop the unit, while the axis above gets the description with it.
    out.title = clip_text(without_unit_part(desc), 50) + " for growing prefixes of " + a.name;
    out.caption = upper_first_letter(without_unit_part(desc)) + " for the first 1, 2, ... letters of " + a.name +
                  "; the last point is your full input (" + tracked_output_text(t) + " = " +
                  figure_number(*base, 4) + ").";
    return out;
}

std::optional<FigureContent> prefix_grid(FigureRunBudget& budget, const ChooserContext& ctx, const LetterText& a,
                                         const LetterText& b, const std::string& desc, std::optional<double> base) {
    const TrackedOutput& t = ctx.tracked.front();
    // The grid has equal limits for both texts, so the side is the root of the runs left: 50 runs
    // allow 7 by 7, or 49 cells. Fewer than 9 runs give no grid.
    const std::size_t m = static_cast<std::size_t>(std::floor(std::sqrt(static_cast<double>(figure_runs_left(budget)))));
    if (m < 3) return std::nullopt;
    // At most 10 lengths per text, so no more than 100 cells.
    const std::size_t c = std::min<std::size_t>(m, 10);
    const std::size_t na = utf8_length(a.text);
    const std::size_t nb = utf8_length(b.text);
    const std::vector<std::size_t> rows = prefix_lengths(na, c);
    const std::vector<std::size_t> columns = prefix_lengths(nb, c);
    // Cells start as NaN and stay so when a run fails or yields no value; fig_signed_grid then
    // draws them without shade or number.
    std::vector<std::vector<double>> grid(rows.size(), std::vector<double>(columns.size(), NAN));
    std::size_t finite = 0;
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (std::size_t k = 0; k < columns.size(); ++k) {
            std::optional<double> v;
            // Only the cell with both texts in full takes the known value. A missing base just
            // leaves this cell blank here, whereas prefix_curve gives up without it.
            if (rows[r] == na && columns[k] == nb) {
                v = base;
            } else {
                // The two rewrites are nested: the inner call shortens the first text, the outer
                // one shortens the second in that result, and the other inputs stay as given.
                const std::vector<NamedInput> inputs = inputs_with_text(
                    inputs_with_text(ctx.inputs, a.name, first_chars(a.text, rows[r])), b.name,
                    first_chars(b.text, columns[k]));
                if (std::optional<EngineAnswer> answer = governed_figure_run(budget, inputs))
                    v = tracked_in(budget, *answer, t);
            }
            if (!v) continue;
            grid[r][k] = *v;
            // An infinite value is stored but not counted, as the grid cannot shade it; at least
            // four finite cells are needed.
            if (std::isfinite(*v)) ++finite;
        }
    if (finite < 4) return std::nullopt;
    FigureContent out;
    out.body = fig_signed_grid(grid, prefix_labels(rows, a.text), prefix_labels(columns, b.text), ctx.answer_text);
    out.title = clip_text(without_unit_part(desc), 50) + " for the prefixes of " + a.name + " and " + b.name;
    out.caption = "Each cell: " + lower_first_letter(without_unit_part(desc)) + " for the first letters of " + a.name +
                  " (row, its last letters shown) and of " + b.name +
                  " (column); the bottom-right cell is your full input.";
    return out;
}

}  // namespace

// Chooses up to count lengths from 1 to n in rising order, with n as the last. For n = 0 the list
// is empty.
std::vector<std::size_t> prefix_lengths(std::size_t n, std::size_t count) {
    std::vector<std::size_t> out;
    if (count >= n) {
        for (std::size_t k = 1; k <= n; ++k) out.push_back(k);
    } else if (count >= 2) {
        for (std::size_t i = 0; i < count; ++i) {
            // Whole-number division spreads the lengths evenly and hits both ends exactly: n = 8
            // with count 4 gives 1, 3, 5, 8. The branch needs count of at least 2, since count - 1
            // is the divisor.
            const std::size_t k = i * (n - 1) / (count - 1) + 1;
            if (out.empty() || out.back() != k) out.push_back(k);
        }
    } else {
        // A count of 0 or 1 still yields the full length.
        out.push_back(n);
    }
    return out;
}

std::optional<FigureContent> letter_shift_figure(const ChooserContext& ctx) {
    for (const NamedInput& in : ctx.inputs) {
        const InputDescriptor* d = first_descriptor(ctx.descriptors, in.name);
        if (!d || d->type != "text") continue;
        std::optional<std::string> text = input_value_text(in.value);
        if (!text) return std::nullopt;
        // Only ASCII letters are compared, so blanks and punctuation may differ between input and
        // output without breaking the match by position.
        const std::string given = letters_of(*text);
        const std::size_t n = given.size();
        for (const AnswerOutput& o : ctx.outputs) {
            if (o.value.kind != JsonKind::String) continue;
            const std::string got = letters_of(o.value.text);
            if (got.size() != n || n < 2 || n > 400) continue;
            bool differ = false;
            // Case is ignored: an output that only changes capitals counts as equal and gives no
            // figure.
            for (std::size_t i = 0; i < n && !differ; ++i) differ = upper(given[i]) != upper(got[i]);
            if (!differ) continue;
            std::vector<std::string> labels;
            BarSeries shifts{"", {}};
            for (std::size_t i = 0; i < n && i < 40; ++i) {
                labels.push_back(std::string{given[i], got[i]});
                // The remainder of a negative number is negative in C++, so 26 is added and the
                // remainder taken again to land in 0 to 25. From Z to A the difference is -25,
                // which becomes 1; from D to A it is -3, which becomes 23.
                const int s = ((upper(got[i]) - upper(given[i])) % 26 + 26) % 26;
                shifts.values.push_back(static_cast<double>(s));
            }
            FigureContent out;
            out.body = fig_bar_chart(labels, {shifts}, {}, "Letter (in, out)", "Shift in the alphabet", ctx.answer_text);
            out.title = "How far each letter of " + in.name + " moves";
            // The note on the first 40 letters appears from 41 on, matching the limit of the loop
            // above.
            out.caption = "For each letter of " + in.name + " and the same position of " + o.name +
                          ": how many places along the alphabet (A to Z, wrapping round) it moved" +
                          (n >= 41 ? " (first 40 letters)" : "") + ".";
            return out;
        }
    }
    return std::nullopt;
}

std::optional<FigureContent> prefix_figure(FigureRunBudget& budget, const ChooserContext& ctx) {
    if (ctx.tracked.empty()) return std::nullopt;
    const std::vector<LetterText> texts = letter_text_inputs(ctx, 2);
    if (texts.empty()) return std::nullopt;
    const std::string desc = value_label(ctx.outputs, ctx.tracked.front());
    // The base value comes from the answer already given, so both builders can place the full
    // input without running it again.
    const std::optional<double> base = tracked_output_value(ctx.outputs, ctx.tracked.front());
    if (texts.size() == 1) return prefix_curve(budget, ctx, texts[0], desc, base);
    return prefix_grid(budget, ctx, texts[0], texts[1], desc, base);
}

}  // namespace qv
