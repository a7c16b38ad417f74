// Two polylines with the vertex pair that realises the model's discrete
// Fréchet distance; and observed against fitted flows of the gravity model
// on logarithmic axes, drawn only when refitting the model to its own fitted
// flows returns the same parameters.
#include <cmath>
#include <limits>

#include "geospatial-analytics/src/figures/builders.hpp"
#include "geospatial-analytics/src/figures/kit/figure_inputs.hpp"
#include "qv-engine/src/figures/figure_runs.hpp"

namespace geo {

namespace {

// Relative comparison: the gap may be 1e-4 of the larger magnitude, so 2 and 2.0001 agree while 2
// and 2.001 do not. The floor of 1e-6 allows a gap of 1e-10 around zero. A NaN on either side
// makes the comparison false, so it counts as disagreement.
bool agrees(double a, double b) {
    return std::fabs(a - b) <= 1e-4 * std::max({std::fabs(a), std::fabs(b), 1e-6});
}

}  // namespace

// For each pair i in [first, end): k O_i^alpha D_i^beta d_i^(-gamma).
std::vector<double> gravity_fitted_flows(double k, const std::vector<double>& O, double alpha,
                                         const std::vector<double>& D, double beta, const std::vector<double>& d,
                                         double gamma, std::size_t first, std::size_t end) {
    // All three lists must hold at least `end` entries; the caller checks their lengths first.
    // With k = 2, O = 100, alpha = 0.5, D = 10, beta = 1, d = 5 and gamma = 1, the product grows
    // from the inside as 20, then 200, then 200 · 0.2 = 40.
    std::vector<double> out;
    for (std::size_t i = first; i < end; ++i)
        out.push_back(std::pow(d[i], -gamma) * (std::pow(D[i], beta) * (std::pow(O[i], alpha) * k)));
    return out;
}

// The distance itself comes from the answer. This function only looks for two vertices that lie
// that far apart, and gives no figure when no pair does.
OptFigure fig_frechet_lines(FigureRequest& request) {
    const auto x1 = qv::input_as_number_list(request, "x1"), y1 = qv::input_as_number_list(request, "y1");
    const auto x2 = qv::input_as_number_list(request, "x2"), y2 = qv::input_as_number_list(request, "y2");
    // Each line needs as many x as y values and at least one vertex, but the two lines may have
    // different numbers of vertices.
    if (!x1 || !y1 || !x2 || !y2 || x1->size() != y1->size() || x1->empty() || x2->size() != y2->size() || x2->empty())
        return std::nullopt;
    const auto d = answer_number(request, "distance");
    if (!d) return std::nullopt;
    const std::vector<Point> A = zip_pairs(*x1, *y1), B = zip_pairs(*x2, *y2);
    std::optional<std::pair<Point, Point>> witness;
    // The discrete Fréchet distance is a largest vertex-to-vertex distance along some walk, so it
    // must equal one of the distances tried here. The first match in the order of the two lists is
    // taken.
    for (const Point& a : A) {
        for (const Point& b : B) {
            const double e = std::hypot(a.first - b.first, a.second - b.second);
            // The tolerance is relative: for a distance of 5 the gap may be 5e-6. Vertices (0, 0)
            // and (3, 4) give e = 5 and match it. The floor of 1e-9 keeps the tolerance above zero
            // when the lines touch.
            if (std::isfinite(e) && std::fabs(e - *d) <= 1e-6 * std::max({std::fabs(e), std::fabs(*d), 1e-9})) {
                witness = {a, b};
                break;
            }
        }
        // The inner break leaves only the loop over B; this one stops the outer loop, so a later
        // pair cannot replace the witness.
        if (witness) break;
    }
    if (!witness) return std::nullopt;
    // The frame is fitted to the vertices of both lines together, or the second could run outside
    // it.
    std::vector<double> xs = *x1, ys = *y1;
    xs.insert(xs.end(), x2->begin(), x2->end());
    ys.insert(ys.end(), y2->begin(), y2->end());
    std::optional<PlotFrame> frame = plot_new_equal_aspect(xs, ys);
    if (!frame) return std::nullopt;
    plot_sample_dots(*frame, A, 0, "first line");
    plot_sample_dots(*frame, B, 2, "second line");
    const auto [a, b] = *witness;
    plot_dashed_path(*frame, {a, b}, 3, "");
    plot_text(*frame, "start", "qvp-vt", "leash " + fmt4(*d), (a.first + b.first) / 2, (a.second + b.second) / 2, 8, 4);
    // Moving the frame gives it up, so everything must be drawn before this call.
    const std::string body = plot_finish(std::move(*frame), "x", "y", "Fr\u00e9chet distance " + fmt4(*d));
    const std::string caption =
        "Two polylines, (" + format_number_list(*x1) + ", " + format_number_list(*y1) + ") and (" +
        format_number_list(*x2) + ", " + format_number_list(*y2) + "), and the discrete Fr\u00e9chet distance the model returns, " +
        fmt6(*d) +
        ": the shortest leash that lets a walker on each line advance vertex by vertex, never backwards, while staying "
        "connected. Dashed: a vertex pair exactly that far apart, where the leash is longest.";
    return qv::finish_figure(request, "lines", "Discrete Fr\u00e9chet distance between two lines", 340, caption, body);
}

// Evaluates the fitted flows here from the returned parameters, then checks that formula against
// the model before plotting anything.
OptFigure fig_gravity_fit(FigureRequest& request) {
    const auto T = qv::input_as_number_list(request, "T"), O = qv::input_as_number_list(request, "O");
    const auto D = qv::input_as_number_list(request, "D"), d = qv::input_as_number_list(request, "d");
    if (!T || !O || !D || !d || O->size() != T->size() || D->size() != T->size() || d->size() != T->size())
        return std::nullopt;
    const auto k = answer_number(request, "k"), alpha = answer_number(request, "alpha"),
               beta = answer_number(request, "beta"), gamma = answer_number(request, "gamma");
    if (!k || !alpha || !beta || !gamma) return std::nullopt;
    const std::vector<double> fitted = gravity_fitted_flows(*k, *O, *alpha, *D, *beta, *d, *gamma, 0, T->size());
    // Only T is replaced; O, D and d stay as stated. Flows that follow the model's own formula
    // exactly should give back the parameters that made them, so a mismatch means the formula here
    // and the model differ.
    const std::optional<qv::EngineAnswer> refit = qv::run_with_overrides(request, {{"T", json_number_array(fitted)}});
    if (!refit) return std::nullopt;
    for (const auto& [name, p] : {std::pair{"k", *k}, {"alpha", *alpha}, {"beta", *beta}, {"gamma", *gamma}}) {
        const auto v = qv::answer_has_finite(*refit, name);
        // One parameter that is missing, not finite or out of tolerance is enough to drop the
        // figure.
        if (!v || !agrees(*v, p)) return std::nullopt;
    }
    // A flow of zero is allowed, but it has no place on logarithmic axes:
    // such pairs are left out of the plot and counted in the caption.
    std::vector<Point> points;
    std::size_t left_out = 0;
    // Starting from +infinity and -infinity, the first pair that is kept sets both ends.
    double lo = std::numeric_limits<double>::infinity(), hi = -lo;
    for (std::size_t i = 0; i < T->size() && i < fitted.size(); ++i) {
        const double t = (*T)[i], f = fitted[i];
        // Written as !(t > 0) so that NaN is caught along with zero and negative flows.
        if (!(t > 0) || !(f > 0) || !std::isfinite(t) || !std::isfinite(f)) {
            ++left_out;
            continue;
        }
        points.push_back({t, f});
        // Observed and fitted flows share one range, so both axes match: the pairs (10, 20) and
        // (50, 40) give 10 to 50.
        lo = std::min({lo, t, f});
        hi = std::max({hi, t, f});
    }
    if (points.empty()) return std::nullopt;
    std::optional<PlotFrame> frame = plot_new_fit({lo, hi}, {lo, hi}, true);
    if (!frame) return std::nullopt;
    // With equal axes, this corner-to-corner line is where fitted equals observed, on logarithmic
    // scales too.
    plot_dashed_path(*frame, {{lo, lo}, {hi, hi}}, 3, "perfect fit");
    plot_dots(*frame, points, 0, "origin-destination pairs");
    const std::string body = plot_finish(std::move(*frame), "observed flow T", "fitted flow", "");
    std::string caption =
        "Observed flows T = " + format_number_list(*T) +
        " against the flows of the gravity model fitted by the model, T\u0302 = k\u00b7O^\u03b1\u00b7D^\u03b2\u00b7d^(\u2212\u03b3) with k = " +
        fmt6(*k) + ", \u03b1 = " + fmt6(*alpha) + ", \u03b2 = " + fmt6(*beta) + ", \u03b3 = " + fmt6(*gamma) +
        " (the fitted values are evaluated from these returned parameters and the inputs O, D, d; refitting the model "
        "to them gives the same parameters); points near the diagonal are well explained.";
    if (left_out > 0)
        caption += " " + std::to_string(left_out) +
                   (left_out == 1 ? " pair with a flow of zero is" : " pairs with a flow of zero are") +
                   " left out of the logarithmic axes.";
    return qv::finish_figure(request, "fit", "Gravity model: observed against fitted flows", 340, caption, body);
}

}  // namespace geo
