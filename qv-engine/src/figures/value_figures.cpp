// Figures drawn from the solved answer alone: lists of numbers as plots or
// bars by entry, objects of named numbers as bars, same-unit numbers side by
// side; and the bars of the answer over every choice of a choice input.
#include <algorithm>
#include <cmath>
#include <limits>

#include "qv-engine/src/figures/figure_chooser.hpp"
#include "qv-engine/src/figures/figure_number.hpp"
#include "qv-engine/src/text/num.hpp"
#include "qv-engine/src/units/unit_char.hpp"
#include "qv-engine/src/text/utf8.hpp"

#include <unicode/unistr.h>

namespace qv {

namespace {

// An output as the figure's texts name it: its symbol as a person writes
// it, or its name in words.
std::string shown_name(const std::string& name) { return tracked_output_text(TrackedOutput::scalar(name)); }

// The output pointer is borrowed: it points into the outputs vector given to collect_series, so a
// series must not outlive that vector or be used after the vector is resized. The numbers are the
// series' own copy.
struct ValueSeries {
    const AnswerOutput* output = nullptr;
    std::vector<double> numbers;
};

std::string f4(double x) { return figure_number(x, 4); }
bool is_whole(double x) { return x - std::trunc(x) == 0; }

// Keeps the order of the outputs, which matters later: fig_value_series takes the first fitting x
// list and falls back on the first series. Arrays with fewer than 2 or more than 400 items are
// passed over, and one for which finite_numbers gives no result is left out whole, not in part.
std::vector<ValueSeries> collect_series(const std::vector<AnswerOutput>& outputs) {
    std::vector<ValueSeries> series;
    for (const AnswerOutput& o : outputs) {
        if (o.value.kind != JsonKind::Array || o.value.items.size() < 2 || o.value.items.size() > 400) continue;
        if (std::optional<std::vector<double>> xs = finite_numbers(o.value.items)) series.push_back({&o, *xs});
    }
    return series;
}

// Names alike: equal, both shorter than 3 bytes, or sharing 3 leading or trailing characters.
bool names_alike(const std::string& a, const std::string& b) {
    // Sizes here are bytes, so "x" and "y" count as alike, while "ab" and "abc" go on to the
    // character test and fail it, because one side has fewer than three characters.
    if (a == b || (a.size() < 3 && b.size() < 3)) return true;
    std::u32string ua;
    std::u32string ub;
    // The loops have no step of their own: utf8_next moves p past the character it reads. Decoding
    // first makes the tests below compare whole characters; three bytes could end in the middle of
    // a Greek letter.
    for (std::size_t p = 0; p < a.size();) ua.push_back(utf8_next(a, p));
    for (std::size_t p = 0; p < b.size();) ub.push_back(utf8_next(b, p));
    if (ua.size() < 3 || ub.size() < 3) return false;
    // A shared start joins "speed_in" and "speed_out"; the shared end on the next line joins
    // "x_max" and "y_max".
    if (ua.compare(0, 3, ub, 0, 3) == 0) return true;
    return ua.compare(ua.size() - 3, 3, ub, ub.size() - 3, 3) == 0;
}

// Decides whether c may share one set of axes with s0. Length and unit must agree because both use
// the same entries and the same value axis, and a list of whole numbers, such as counts, is not
// mixed with a list that has fractions.
bool series_alike(const ValueSeries& s0, const ValueSeries& c) {
    if (c.numbers.size() != s0.numbers.size() || c.output->unit != s0.output->unit) return false;
    const bool w0 = std::all_of(s0.numbers.begin(), s0.numbers.end(), is_whole);
    const bool wc = std::all_of(c.numbers.begin(), c.numbers.end(), is_whole);
    return w0 == wc && names_alike(s0.output->name, c.output->name);
}

// Adds a margin of 6 percent at each end, after first opening up a range without width so that
// later divisions by hi - lo do not divide by zero. With lo = hi = 5, w is 0.5, the range becomes
// 4.5 to 5.5 and then 4.44 to 5.56. With both at 0 it becomes -1 to 1, then -1.12 to 1.12.
void widen_range(double& lo, double& hi) {
    if (!(hi > lo) || !std::isfinite(hi - lo)) {
        const double w = lo == 0 ? 1 : 0.1 * std::fabs(lo);
        lo -= w;
        hi += w;
    }
    const double s = hi - lo;
    lo -= 0.06 * s;
    hi += 0.06 * s;
}

// Draws each list in ys as a curve with dots over the numbers of x. The caller must pass one to
// three lists, since the class tables have three entries, and each must be as long as x, since the
// points are paired by index.
std::optional<FigureContent> value_against_value(const ChooserContext& ctx, const ValueSeries& x,
                                                 const std::vector<const ValueSeries*>& ys) {
    const char* const curve_class[3] = {"qvp-c", "qvp-c2", "qvp-c3"};
    const char* const dot_class[3] = {"qvp-d", "qvp-d2", "qvp-d3"};
    const char* const swatch[3] = {"qvp-b", "qvp-b2", "qvp-b3"};
    double xlo = *std::min_element(x.numbers.begin(), x.numbers.end());
    double xhi = *std::max_element(x.numbers.begin(), x.numbers.end());
    // Starting both bounds at 0 keeps zero inside the value axis, which the stems need as their
    // foot. Values from 2 to 10 give 0 to 10, widened to -0.6 to 10.6. The x range has no such
    // rule and follows its data.
    double ylo = 0;
    double yhi = 0;
    for (const ValueSeries* y : ys)
        for (double v : y->numbers) {
            ylo = std::min(ylo, v);
            yhi = std::max(yhi, v);
        }
    widen_range(xlo, xhi);
    widen_range(ylo, yhi);
    // Values near the double range overflow the margins: no frame, no figure.
    if (!std::isfinite(xhi - xlo) || !std::isfinite(yhi - ylo) || !std::isfinite(xlo + xhi) ||
        !std::isfinite(ylo + yhi))
        return std::nullopt;
    // The frame runs from 96 to 504 across and from 278 up to 44, as SVG y grows downward. The
    // formulas below repeat this as 96 + 408 * share and 278 - 234 * share, so the numbers have to
    // change together or the dots leave the curve.
    const AxisScale ax{xlo, xhi, 96, 504, false};
    const AxisScale ay{ylo, yhi, 278, 44, false};
    const std::string x_title = value_label(ctx.outputs, TrackedOutput::scalar(x.output->name));
    const std::string y_title =
        ys.size() == 1 ? value_label(ctx.outputs, TrackedOutput::scalar(ys.front()->output->name)) : "Value";
    std::string body;
    draw_axes(body, ax, ay, x_title, y_title, ctx.answer_text);
    // Height of the zero line in the picture. For a range of -0.6 to 10.6 it is 278 - 234 * 0.6 /
    // 11.2, about 265.5, a little above the bottom of the frame.
    const double z = 278 - 234 * (0 - ylo) / (yhi - ylo);
    std::vector<LegendItem> legend;
    std::vector<std::string> names;
    for (std::size_t k = 0; k < ys.size(); ++k) {
        std::vector<CurvePoint> pts;
        for (std::size_t i = 0; i < x.numbers.size(); ++i) pts.push_back(std::make_pair(x.numbers[i], ys[k]->numbers[i]));
        body += "<path class=\"" + std::string(curve_class[k]) + "\" d=\"" + curve_path_data(pts, ax, ay) + "\"/>";
        // Only the first 200 points get a dot; the path above still runs through all of them, up
        // to the 400 that collect_series lets in.
        for (std::size_t i = 0; i < pts.size() && i < 200; ++i) {
            const double px = 96 + 408 * (pts[i]->first - xlo) / (xhi - xlo);
            const double py = 278 - 234 * (pts[i]->second - ylo) / (yhi - ylo);
            // Stems from the zero line to the dot are drawn only for up to 40 points, where they
            // do not crowd. Each comes before its circle, so the dot is painted over the end of
            // its stem.
            if (pts.size() <= 40) {
                body += "<line class=\"qvp-g\" x1=\"" + svg_num1(px) + "\" y1=\"" + svg_num1(z) + "\" x2=\"" +
                        svg_num1(px) + "\" y2=\"" + svg_num1(py) + "\"/>";
            }
            body += "<circle class=\"" + std::string(dot_class[k]) + "\" cx=\"" + svg_num1(px) + "\" cy=\"" +
                    svg_num1(py) + "\" r=\"3.5\"/>";
        }
        legend.push_back({shown_name(ys[k]->output->name), swatch[k]});
        names.push_back(shown_name(ys[k]->output->name));
    }
    // A single curve is already named by the title of the value axis. With several, that title is
    // just "Value", and the legend has to tell them apart.
    if (ys.size() >= 2) draw_legend_row(body, legend);
    FigureContent out;
    out.body = std::move(body);
    out.title = clip_text(without_unit_part(y_title), 50) + " against " +
                lower_first_letter(clip_text(without_unit_part(x_title), 50));
    out.caption = "The computed " + join_texts(names, " and ") + " plotted against " + shown_name(x.output->name) + " (" +
                  std::to_string(x.numbers.size()) + " points, from your inputs).";
    return out;
}

}  // namespace

// Tries two forms in turn. If some list rises strictly and others of its length can be plotted
// against it, the result is a plot of value against value. Otherwise the first list, with up to
// two lists like it, is shown by entry: as bars when short, as curves when long.
std::optional<FigureContent> fig_value_series(const ChooserContext& ctx) {
    const std::vector<ValueSeries> series = collect_series(ctx.outputs);
    if (series.empty()) return std::nullopt;
    for (const ValueSeries& x : series) {
        if (x.numbers.size() < 4) continue;
        bool rising = true;
        // Strictly rising, so a repeated value rules the list out: 0, 1, 1, 2 fails and 0, 0.5, 1,
        // 2 passes. This gives every point its own place on the x axis.
        for (std::size_t i = 1; i < x.numbers.size(); ++i) rising = rising && x.numbers[i] > x.numbers[i - 1];
        if (!rising) continue;
        std::vector<const ValueSeries*> ys;
        for (const ValueSeries& y : series) {
            if (ys.size() >= 3) break;
            // The name test keeps x from being plotted against itself.
            if (y.output->name == x.output->name || y.numbers.size() != x.numbers.size()) continue;
            // Lists made only of whole numbers are not used as curves here, though x itself may be
            // one.
            if (std::all_of(y.numbers.begin(), y.numbers.end(), is_whole)) continue;
            ys.push_back(&y);
        }
        // The result is final even when it is empty: if the ranges overflow, the bars by entry are
        // not tried.
        if (!ys.empty()) return value_against_value(ctx, x, ys);
    }

    const ValueSeries& s0 = series.front();
    // Each candidate is compared with s0 alone, not with the others in the group, so s0 sets the
    // length and unit that hold for the whole group.
    std::vector<const ValueSeries*> group{&s0};
    for (std::size_t i = 1; i < series.size() && group.size() < 3; ++i)
        if (series_alike(s0, series[i])) group.push_back(&series[i]);
    const std::size_t n = s0.numbers.size();
    std::vector<std::string> labels;
    // The first output that is a list of n strings supplies the bar labels, so a list of names
    // returned next to the numbers appears under the bars.
    for (const AnswerOutput& o : ctx.outputs) {
        if (o.value.kind != JsonKind::Array || o.value.items.size() != n) continue;
        if (!std::all_of(o.value.items.begin(), o.value.items.end(),
                         [](const JsonValue& v) { return v.kind == JsonKind::String; }))
            continue;
        for (const JsonValue& v : o.value.items) labels.push_back(clip_text(v.text, 10));
        break;
    }
    // A value per node of a network given as edges: the nodes are numbered
    // 0 .. n-1 in the inputs, and the bars carry the same numbers.
    const bool per_node = labels.empty() && std::any_of(ctx.descriptors.begin(), ctx.descriptors.end(),
                                                        [](const InputDescriptor& d) { return d.type == "edges"; });
    const std::string x_title = per_node ? "Node" : "Entry";
    // Without such names the entries are numbered. For n = 3 the labels are 1, 2, 3, or 0, 1, 2
    // for nodes.
    if (labels.empty())
        for (std::size_t i = per_node ? 0 : 1; labels.size() < n; ++i) labels.push_back(std::to_string(i));
    const std::string& unit = s0.output->unit;
    // A unit of "1" marks a number without dimension and is left out of the title just like an
    // empty one.
    const std::string y_title = group.size() == 1 ? value_label(ctx.outputs, TrackedOutput::scalar(s0.output->name))
                                : (unit.empty() || unit == "1") ? "Value"
                                                                 : "Value (" + unit + ")";
    std::vector<std::string> names;
    for (const ValueSeries* g : group) names.push_back(shown_name(g->output->name));

    FigureContent out;
    if (n <= 40) {
        std::vector<BarSeries> bars;
        for (const ValueSeries* g : group) {
            BarSeries b{shown_name(g->output->name), {}};
            // Bar values are optional, so that a bar can be missing, as in choice_bars_figure; the
            // plain numbers are therefore added one at a time.
            for (double v : g->numbers) b.values.push_back(v);
            bars.push_back(std::move(b));
        }
        out.body = fig_bar_chart(labels, bars, {}, x_title, y_title, ctx.answer_text);
    } else {
        std::vector<PlotCurve> curves;
        for (const ValueSeries* g : group) {
            PlotCurve c{shown_name(g->output->name), {}};
            // The curve's positions start where the numbered labels would: 100 entries run from 1
            // to 100, or from 0 to 99 for nodes. The axis limits below use the same start and must
            // stay in step.
            const double first = per_node ? 0 : 1;
            for (std::size_t i = 0; i < n; ++i)
                c.points.push_back(std::make_pair(first + static_cast<double>(i), g->numbers[i]));
            curves.push_back(std::move(c));
        }
        const double first = per_node ? 0 : 1;
        out.body = fig_axes_plot(first, first + static_cast<double>(n - 1), curves, {}, x_title, y_title, MarkerPoint{},
                                 "", ctx.answer_text, true, false);
    }
    out.title = group.size() == 1 ? computed_title(without_unit_part(y_title)) : "The computed " + join_texts(names, ", ");
    std::vector<std::string> firsts;
    // The caption quotes at most the first eight numbers, taken from s0 only; with a group, the
    // text therefore says whose numbers come first.
    for (std::size_t i = 0; i < n && i < 8; ++i) firsts.push_back(f4(s0.numbers[i]));
    out.caption = "Every entry of " + join_texts(names, ", ") + " as computed for your inputs (" + std::to_string(n) +
                  " entries" + (group.size() > 1 ? ", " + shown_name(s0.output->name) + " first" : "") + ": " +
                  join_texts(firsts, ", ") + (n > 8 ? ", ..." : "") + ").";
    return out;
}

// Uses the first object output that yields enough numbers; one that falls short is passed over and
// the search goes on.
std::optional<FigureContent> fig_named_numbers(const ChooserContext& ctx, std::size_t minimum) {
    for (const AnswerOutput& o : ctx.outputs) {
        const JsonValue& v = o.value;
        if (v.kind != JsonKind::Object || v.members.size() < minimum || v.members.size() > 30) continue;
        // An object with both "re" and "im" is the usual form of a complex number, whose two parts
        // are not a set of named values to compare.
        if (json_get(v, "re") && json_get(v, "im")) continue;
        std::vector<std::string> labels;
        std::vector<std::string> items;
        BarSeries series{o.name, {}};
        for (const JsonMember& m : v.members) {
            std::optional<double> x = finite_json_number(m.value);
            // Members without a finite number are dropped, so the count must be tested again after
            // the loop. With a minimum of 3, an object of four members, two of them text, passes
            // the first test and fails the second.
            if (!x) continue;
            labels.push_back(clip_text(m.key, 10));
            series.values.push_back(*x);
            items.push_back(m.key + " " + f4(*x));
        }
        if (labels.size() < minimum || labels.empty()) continue;
        const std::string y_title = value_label(ctx.outputs, TrackedOutput::scalar(o.name));
        FigureContent out;
        out.body = fig_bar_chart(labels, {series}, {}, "", y_title, ctx.answer_text);
        out.title = computed_title(without_unit_part(y_title));
        out.caption = upper_first_letter(without_unit_part(y_title)) + " for your inputs: " + join_texts(items, ", ") + ".";
        return out;
    }
    return std::nullopt;
}

// Shows single numbers that share a unit, since only those can be compared on one axis. The unit
// held by the most outputs wins, and the minimum applies to that group.
std::optional<FigureContent> fig_side_by_side(const ChooserContext& ctx, std::size_t minimum) {
    std::vector<std::pair<const AnswerOutput*, double>> numbers;
    for (const AnswerOutput& o : ctx.outputs)
        if (std::optional<double> x = finite_json_number(o.value)) numbers.push_back({&o, *x});
    // This guards kept.front() below: with a minimum of 0 the later size test would let an empty
    // list through.
    if (numbers.empty()) return std::nullopt;
    std::vector<std::pair<const AnswerOutput*, double>> kept;
    for (const auto& n : numbers) {
        std::vector<std::pair<const AnswerOutput*, double>> group;
        for (const auto& m : numbers)
            if (m.first->unit == n.first->unit) group.push_back(m);
        // The strict comparison lets the earlier unit win a tie: for units m, s, m, s the two in m
        // are kept.
        if (group.size() > kept.size()) kept = std::move(group);
    }
    if (kept.size() < minimum) return std::nullopt;
    if (kept.size() > 12) kept.resize(12);
    const std::string& unit = kept.front().first->unit;
    std::vector<std::string> labels;
    BarSeries series{"", {}};
    std::vector<std::string> items;
    for (const auto& [o, x] : kept) {
        labels.push_back(clip_text(shown_name(o->name), 12));
        series.values.push_back(x);
        items.push_back(shown_name(o->name) + " (" + (o->meaning.empty() ? o->name : o->meaning) + ") = " + f4(x));
    }
    const std::string y_title = unit.empty() || unit == "1" ? "Value" : "Value (" + unit + ")";
    FigureContent out;
    out.body = fig_bar_chart(labels, {series}, {}, "", y_title, ctx.answer_text);
    std::string head;
    // Reached only when the caller allows a minimum of 1 or less; the figure then takes its title
    // from that one output.
    if (kept.size() == 1) {
        out.title = computed_title(without_unit_part(value_label(ctx.outputs, TrackedOutput::scalar(kept[0].first->name))));
        head = "The answer";
    } else {
        out.title = "The computed values side by side";
        head = "Every answer of one unit";
    }
    out.caption = head + " for your inputs: " + join_texts(items, "; ") + ".";
    return out;
}

// Solves the problem again for each choice other than the entered one and draws the first tracked
// output as one bar per choice. Inputs are tried in order, and the first whose choices change the
// answer gives the figure.
std::optional<FigureContent> choice_bars_figure(FigureRunBudget& budget, const ChooserContext& ctx) {
    if (ctx.tracked.empty()) return std::nullopt;
    const TrackedOutput& t = ctx.tracked.front();
    auto lower = [](std::string_view s) {
        icu::UnicodeString u = icu::UnicodeString::fromUTF8(icu::StringPiece(s.data(), static_cast<int32_t>(s.size())));
        u.toLower();
        std::string out;
        u.toUTF8String(out);
        return out;
    };
    for (const NamedInput& in : ctx.inputs) {
        const InputDescriptor* d = first_descriptor(ctx.descriptors, in.name);
        if (!d) continue;
        if ((d->type != "boolean" && d->type != "choice") || d->choices.size() < 2 || d->choices.size() > 12) continue;
        // The entered choice needs no run because its answer is already in ctx.outputs, so five
        // choices need four runs. Testing this first avoids spending runs on a chart that could
        // not be completed.
        if (figure_runs_left(budget) < d->choices.size() - 1) continue;
        // Trimming and lower case on both sides of the comparison let an entry of " Yes " match
        // the choice "yes".
        const std::string current = lower(trim_unicode_space(input_value_text(in.value).value_or("")));
        std::vector<std::optional<double>> values;
        std::optional<std::size_t> highlighted;
        for (std::size_t i = 0; i < d->choices.size(); ++i) {
            const std::string& c = d->choices[i];
            if (lower(c) == current) {
                values.push_back(tracked_output_value(ctx.outputs, t));
                highlighted = i;
                continue;
            }
            // Only this input is replaced. A run without an answer still adds an empty value,
            // which keeps values in step with the choices by index; the labels, the highlight and
            // the pairs below rely on that.
            std::optional<EngineAnswer> answer = governed_figure_run(budget, inputs_with_text(ctx.inputs, in.name, c));
            values.push_back(answer ? tracked_output_value(answer_outputs(*budget.model, budget.key, *answer), t)
                                    : std::nullopt);
        }
        double lo = std::numeric_limits<double>::infinity();
        double hi = -lo;
        std::size_t count = 0;
        for (const auto& v : values)
            if (v) {
                ++count;
                lo = std::min(lo, *v);
                hi = std::max(hi, *v);
            }
        // At least two values must exist and differ by more than a relative 1e-12, so that
        // rounding noise does not count as an effect. For 3 and 3.1 the spread 0.1 far exceeds
        // 3.1e-12; two equal values, even two zeros, fail, and the next input is tried.
        if (count < 2 || !(hi - lo > 1e-12 * std::max(std::fabs(hi), std::fabs(lo)))) continue;
        const std::string desc = value_label(ctx.outputs, t);
        std::vector<std::pair<std::string, std::optional<double>>> pairs;
        for (std::size_t i = 0; i < d->choices.size(); ++i) pairs.push_back({d->choices[i], values[i]});
        std::vector<std::size_t> marks;
        // No bar is marked when the entered text matches none of the choices.
        if (highlighted) marks.push_back(*highlighted);
        FigureContent out;
        out.body = fig_bar_chart(d->choices, {BarSeries{"", values}}, marks, upper_first_letter(clip_text(d->meaning, 50)),
                                 desc, ctx.answer_text);
        out.title = clip_text(without_unit_part(desc), 60) + " for each choice of " +
                    lower_first_letter(clip_text(d->meaning, 50));
        out.caption = upper_first_letter(without_unit_part(desc)) + " for every choice of " + in.name +
                      ", every other input as you entered it (highlighted: your choice). " +
                      join_texts(name_value_texts(pairs), "; ") + ".";
        return out;
    }
    return std::nullopt;
}

}  // namespace qv
