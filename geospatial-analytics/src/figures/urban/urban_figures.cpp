// Urban geography: the density gradient and the rank-size rule on
// logarithmic axes (drawn only when refitting the model to its own curve
// returns the same parameters), and the group shares behind the segregation
// indices.
#include <algorithm>
#include <cmath>

#include "geospatial-analytics/src/figures/builders.hpp"
#include "geospatial-analytics/src/figures/kit/fit_references.hpp"
#include "qv-engine/src/figures/figure_runs.hpp"
#include "qv-engine/src/figures/svg_draw.hpp"
#include "qv-engine/src/text/json.hpp"

namespace geo {

// Draws the curve from the returned D0 and b only after two consistency checks: a refit to the
// curve's own values, and agreement between the half distance and b. If either fails there is no
// figure, because the caption states that the refit gives the same parameters.
OptFigure fig_density_gradient(FigureRequest& request) {
    const auto r = qv::input_as_number_list(request, "r"), D = qv::input_as_number_list(request, "D");
    const auto D0 = answer_number(request, "D0"), b = answer_number(request, "b"), r2 = answer_number(request, "r_squared"),
               h = answer_number(request, "half_distance");
    if (!r || !D || !D0 || !b || !r2 || !h) return std::nullopt;
    std::vector<double> fitted;
    // Evaluates the gradient at the input distances, one value per entry of r, so that the list
    // can stand in for the input D in the refit check.
    for (double s : *r) fitted.push_back(*D0 * std::exp(-*b * s));
    if (!refit_reproduces(request, "D", fitted, {{"D0", *D0}, {"b", *b}})) return std::nullopt;
    const double bh = *b * *h;
    // For D0·e^(−b·r) the density halves where b·r = ln 2, so b times the half distance must match
    // ln 2 to about one part in a million. With b = 0.1, a half distance of 6.931472 passes, while
    // 6.9315 gives 0.69315, is off by about 2.8e-6 and is refused.
    if (!std::isfinite(bh) || !(std::fabs(bh - std::log(2.0)) <= 1e-6 * std::max(std::fabs(bh), std::log(2.0))))
        return std::nullopt;
    // Starting from the half distance keeps its marker inside the sampled curve even when the
    // observations all lie closer in. The curve then runs 5 % past the larger of the two.
    double rmax = *h;
    for (double s : *r)
        if (s > rmax) rmax = s;
    std::vector<Point> curve;
    for (double s : qv::spaced_samples(60, false, 0, 1.05 * rmax)) curve.push_back({s, *D0 * std::exp(-*b * s)});
    const std::vector<Point> observed = zip_pairs(*r, *D);
    const auto [xs, ys] = curve_and_data_values(curve, observed);
    std::optional<PlotFrame> frame = plot_new_fit(xs, ys, false);
    if (!frame) return std::nullopt;
    plot_path(*frame, curve, 0, "D = " + fmt4(*D0) + "\u00b7e^(\u2212" + fmt4(*b) + " r)");
    plot_dots(*frame, observed, 2, "observed (input)");
    // The marker is placed at D0/2 without evaluating the curve. It lies on the line because the
    // check above tied b times h to ln 2.
    plot_marker(*frame, "half at r = " + fmt4(*h), *h, *D0 * 0.5);
    const std::string body = plot_finish(std::move(*frame), "distance from the centre r", "density D", "");
    const std::string caption =
        "Population densities D = " + format_number_list(*D) + " at distances r = " + format_number_list(*r) +
        " on a logarithmic density axis, and the negative-exponential gradient with the parameters the model returns "
        "(D0 = " +
        fmt6(*D0) + ", b = " + fmt6(*b) + ", R\u00b2 = " + fmt6(*r2) +
        "; the line is evaluated from them, and refitting the model to the line's own values gives the same "
        "parameters). Marked: the returned half distance " +
        fmt6(*h) + ", where density falls to D0/2.";
    return qv::finish_figure(request, "fit", "Urban density gradient", 340, caption, body);
}

// Ranks the settlements by size and sets them against P1·rank^(−q), with q and P1 taken from the
// answer. As in the density figure, the line must survive a refit before it is drawn.
OptFigure fig_rank_size(FigureRequest& request) {
    auto populations = qv::input_as_number_list(request, "populations");
    const auto q = answer_number(request, "q"), P1 = answer_number(request, "P1_fit"),
               r2 = answer_number(request, "r_squared"), primacy = answer_number(request, "primacy");
    if (!populations || populations->empty() || !q || !P1 || !r2 || !primacy) return std::nullopt;
    // Sorts a local copy into descending order, so the position in the list plus one is the rank.
    // The ranked points and the primacy marker, which takes element 0 as the largest settlement,
    // both depend on this.
    std::stable_sort(populations->begin(), populations->end(), [](double a, double b) { return a > b; });
    const std::size_t n = populations->size();
    std::vector<double> fitted;
    // Ranks start at 1, where the power is 1 and the fitted value is P1 itself. With P1 = 1000 and
    // q = 1 the list begins 1000, 500, 333.3.
    for (std::size_t rank = 1; rank <= n; ++rank) fitted.push_back(*P1 * std::pow(static_cast<double>(rank), -*q));
    if (!refit_reproduces(request, "populations", fitted, {{"q", *q}, {"P1_fit", *P1}})) return std::nullopt;
    std::vector<Point> ranked;
    for (std::size_t i = 0; i < n; ++i) ranked.push_back({static_cast<double>(i + 1), (*populations)[i]});
    std::vector<Point> curve;
    for (double s : qv::spaced_samples(40, true, 1, static_cast<double>(n))) curve.push_back({s, *P1 * std::pow(s, -*q)});
    const auto [xs, ys] = curve_and_data_values(curve, ranked);
    std::optional<PlotFrame> frame = plot_new_fit(xs, ys, true);
    if (!frame) return std::nullopt;
    plot_path(*frame, curve, 0, "P = " + fmt4(*P1) + "\u00b7rank^(\u2212" + fmt4(*q) + ")");
    plot_dots(*frame, ranked, 2, "settlements (input, ranked)");
    // Marks the observed largest population at rank 1, not the fitted P1, so the marker sits on a
    // data point and may lie off the line.
    plot_marker(*frame, "primacy " + fmt4(*primacy), 1, (*populations)[0]);
    const std::string body = plot_finish(std::move(*frame), "rank", "population", "");
    const std::string caption =
        "Settlement populations ranked from largest to smallest on logarithmic axes, with the rank-size line of the "
        "returned exponent q = " +
        fmt6(*q) + " and fitted largest size " + fmt6(*P1) + " (R\u00b2 = " + fmt6(*r2) +
        "; the line is evaluated from them, and refitting the model to the line's own values gives the same "
        "parameters). Marked: the largest settlement, primacy (largest over second) " +
        fmt6(*primacy) + ".";
    return qv::finish_figure(request, "fit", "Rank-size rule of a settlement system", 340, caption, body);
}

// Charts the two input lists as paired bars and quotes the returned indices as text. The lists
// must have equal length, with 1 to 24 units. The request key chooses only the title.
OptFigure fig_segregation_shares(FigureRequest& request) {
    const auto x = qv::input_as_number_list(request, "x"), t = qv::input_as_number_list(request, "t");
    if (!x || !t || x->empty() || x->size() > 24 || t->size() != x->size()) return std::nullopt;
    const std::size_t n = x->size();
    std::vector<std::string> labels;
    std::vector<std::optional<double>> tv, xv;
    std::vector<std::string> shares;
    for (std::size_t i = 0; i < n; ++i) {
        labels.push_back(std::to_string(i + 1));
        tv.push_back((*t)[i]);
        xv.push_back((*x)[i]);
        // The share is the group as a percentage of the unit's total: x = 30 in t = 120 gives 25
        // %. A unit whose total is zero or negative gets a dash, which avoids the division and
        // keeps the shares in step with the units.
        shares.push_back((*t)[i] > 0 ? fmt4(100 * (*x)[i] / (*t)[i]) + " %" : "-");
    }
    std::vector<std::string> values;
    std::string note;
    // Collects the finite numeric outputs for the caption. The first of them also becomes the
    // chart's note, so the order of the answer decides which index is shown in the plot.
    for (const qv::AnswerValue& v : request.answer->values) {
        if (v.value.kind != qv::JsonKind::Number) continue;
        const auto num = qv::json_number_f64(v.value);
        if (!num || !std::isfinite(*num)) continue;
        if (note.empty()) note = v.name + " = " + fmt4(*num);
        values.push_back(v.name + " = " + fmt6(*num));
    }
    const std::string body = qv::fig_bar_chart(labels, {{"total population t", tv}, {"group count x", xv}}, {},
                                               "areal unit", "population", note);
    // An empty body from the chart builder is treated as a refusal, so no caption is issued
    // without a chart.
    if (body.empty()) return std::nullopt;
    const std::string caption = "Group count x = " + format_number_list(*x) + " within totals t = " +
                                format_number_list(*t) + " in each areal unit (shares " + join_texts(shares, ", ") +
                                "). The model returns " + join_texts(values, ", ") + ".";
    return qv::finish_figure(request, "bars",
                             request.key == "geo_segregation_evenness" ? "Group shares behind the evenness indices"
                                                                       : "Group shares behind isolation and exposure",
                             340, caption, body);
}

}  // namespace geo
