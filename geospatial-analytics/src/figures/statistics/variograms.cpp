// Semivariograms: the samples above the empirical semivariogram's bars, and
// the fitted model curve over the empirical values, drawn only when refitting
// the model to the curve's own values returns the same parameters.
#include <cmath>

#include "geospatial-analytics/src/figures/builders.hpp"
#include "geospatial-analytics/src/figures/kit/fit_references.hpp"
#include "qv-engine/src/figures/figure_runs.hpp"
#include "qv-engine/src/figures/svg_draw.hpp"
#include "qv-engine/src/text/unicode.hpp"

namespace geo {

namespace {

// Evaluates one lag h with the parameters as given: c0 is the value at h = 0 and c the rise above
// it. The negated test turns away a NaN range as well as zero and negative ones, which would
// otherwise reach the divisions by a. Names are matched in lower case, so the caller lowers them
// first; an unknown name gives nullopt.
std::optional<double> variogram_model_value(std::string_view name, double c0, double c, double a, double h) {
    if (!(a > 0)) return std::nullopt;
    // The factor 3 makes a a practical range: at h = a the curve has risen by 1 - exp(-3), about
    // 0.95 of c, and it approaches c0 + c without reaching a flat part. The gaussian form below
    // meets the same value at h = a.
    if (name == "exponential") return c0 + c * (1 - std::exp(-3 * h / a));
    if (name == "gaussian") return c0 + c * (1 - std::exp(-3 * h * h / (a * a)));
    // With c0 = 1, c = 4, a = 10 and h = 5 this gives 1 + 4 * (0.75 - 0.0625) = 3.75. At h = a the
    // bracket is 1.5 - 0.5 = 1, so the curve joins the flat part c0 + c without a jump.
    if (name == "spherical") return a > h ? c0 + c * (1.5 * h / a - 0.5 * std::pow(h / a, 3)) : c0 + c;
    return std::nullopt;
}

// Compares each value with the first, within an absolute 1e-12. The negated comparison makes a NaN
// count as off the line, and an empty list returns true without v[0] being read.
bool samples_on_one_line(const std::vector<double>& v) {
    for (double x : v)
        if (!(std::fabs(x - v[0]) < 1e-12)) return false;
    return true;
}

}  // namespace

OptFigure fig_empirical_semivariogram(FigureRequest& request) {
    using qv::svg_num1;
    const auto xy = read_xy_inputs(request);
    const auto z = qv::input_as_number_list(request, "z"), edges = qv::input_as_number_list(request, "bin_edges");
    const auto gamma = qv::output_as_numbers(request.answer->values, "gamma");
    const auto counts = qv::output_as_numbers(request.answer->values, "counts");
    if (!xy || !z || !edges || !gamma || !counts) return std::nullopt;
    const auto& [x, y] = *xy;
    // The bar loop reads edges j and j + 1 for bin j, so four semivariances need exactly five
    // edges.
    if (z->size() != x.size() || edges->size() != gamma->size() + 1 || counts->size() != gamma->size())
        return std::nullopt;
    std::string top;
    // With a constant y a map of the positions would collapse to a row of dots, so z is plotted
    // against x instead. Samples that share only their x still take the map branch.
    if (samples_on_one_line(y)) {
        std::optional<PlotFrame> frame = plot_new(x, *z, false);
        if (!frame) return std::nullopt;
        plot_sample_dots(*frame, zip_pairs(x, *z), 2, "samples");
        top = plot_finish(std::move(*frame), "x (samples along a line)", "z", "");
    } else {
        std::optional<PlotFrame> frame = plot_new_equal_aspect(x, y);
        if (!frame) return std::nullopt;
        plot_dots(*frame, zip_pairs(x, y), 2, "samples");
        for (std::size_t i = 0; i < x.size(); ++i) plot_text(*frame, "middle", "qvp-lt", "z = " + fmt4((*z)[i]), x[i], y[i], 0, -9);
        top = plot_finish(std::move(*frame), "x", "y", "");
    }
    // The vertical range is built from the finite semivariances only, plus 0, so that the frame
    // includes the base line from which the bars rise. The 0 also keeps the list non-empty when no
    // bin has a finite value.
    std::vector<double> gy;
    for (double g : *gamma)
        if (std::isfinite(g)) gy.push_back(g);
    gy.push_back(0);
    std::optional<PlotFrame> bars = plot_new(*edges, gy, true);
    if (!bars) return std::nullopt;
    for (std::size_t j = 0; j < gamma->size(); ++j) {
        const double g = (*gamma)[j], e0 = (*edges)[j], e1 = (*edges)[j + 1];
        // A bin without a finite semivariance gets no bar and no labels, though its edges still
        // count towards the horizontal range.
        if (!std::isfinite(g)) continue;
        plot_polygon(*bars, {{e0, 0}, {e1, 0}, {e1, g}, {e0, g}}, 0, "");
        const double m = (e0 + e1) / 2;
        const std::string text = fmt4(g);
        if (const std::optional<Point> p = frame_pixel(*bars, m, g)) {
            // The text width is estimated at 7.6 per character, and half of it is kept clear on
            // each side: five characters give w = 38 and a centre held between 117 and 483. The
            // inner max keeps the upper bound from falling below the lower one, which std::clamp
            // requires.
            const double w = 7.6 * static_cast<double>(char_count(text));
            const double tx = std::clamp(p->first, 98 + w / 2, std::max(98 + w / 2, 502 - w / 2));
            const double ty = std::clamp(p->second - 8, 56.0, 274.0);
            bars->overlay += "<text class=\"qvp-vt\" x=\"" + svg_num1(tx) + "\" y=\"" + svg_num1(ty) +
                             "\" text-anchor=\"middle\">" + escape_svg_text(text) + "</text>";
        }
        plot_text(*bars, "middle", "qvp-lt", fmt6((*counts)[j]) + " pairs", m, g, 0, 17);
    }
    const std::string bottom = plot_finish(std::move(*bars), "lag distance h", "semivariance \u03b3(h)", "");
    const auto [body, height] = qv::stack_panels({top, bottom});
    const std::string caption = "Top: the samples z = " + format_number_list(*z) + " at x = " + format_number_list(x) +
                                ", y = " + format_number_list(y) +
                                ". Bottom: the empirical semivariogram the model returns for lag bins " +
                                format_number_list(*edges) +
                                ": each bar spans its bin and has the returned semivariance as height, labelled with "
                                "the number of pairs (" +
                                format_number_list(*counts) + ").";
    return qv::finish_figure(request, "variogram", "Samples and their empirical semivariogram", height, caption, body);
}

OptFigure fig_variogram_fit(FigureRequest& request) {
    const auto h = qv::input_as_number_list(request, "h"), gamma = qv::input_as_number_list(request, "gamma");
    const std::optional<std::string> model_text = qv::input_as_text(request, "model");
    if (!h || !gamma || !model_text) return std::nullopt;
    const std::string model = qv::uni_lower(*model_text);
    const auto c0 = answer_number(request, "nugget"), c = answer_number(request, "psill"), a = answer_number(request, "range"),
               s = answer_number(request, "sill");
    if (!c0 || !c || !a || !s) return std::nullopt;
    std::vector<double> fitted;
    // One failed evaluation drops the whole figure, so an unknown model name or a range that is
    // not positive ends here.
    for (double lag : *h) {
        const auto v = variogram_model_value(model, *c0, *c, *a, lag);
        if (!v) return std::nullopt;
        fitted.push_back(*v);
    }
    // The caption states that a refit returns the same parameters, so this test has to pass before
    // anything is drawn. The fitted values take the place of the input gamma, at the original
    // lags.
    if (!refit_reproduces(request, "gamma", fitted, {{"nugget", *c0}, {"psill", *c}, {"range", *a}})) return std::nullopt;
    // Starting from 0 ignores negative lags. The curve runs 5% past the largest lag, so lags up to
    // 100 are drawn to 105.
    double hmax = 0;
    for (double lag : *h)
        if (lag > hmax) hmax = lag;
    std::vector<Point> curve;
    for (double lag : qv::spaced_samples(80, false, 0, 1.05 * hmax))
        if (const auto v = variogram_model_value(model, *c0, *c, *a, lag)) curve.push_back({lag, *v});
    const std::vector<Point> empirical = zip_pairs(*h, *gamma);
    const auto [xs, ys] = curve_and_data_values(curve, empirical);
    std::optional<PlotFrame> frame = plot_new(xs, ys, true);
    if (!frame) return std::nullopt;
    plot_path(*frame, curve, 0, "fitted " + model + " model");
    plot_dots(*frame, empirical, 2, "empirical values (input)");
    // The line uses the returned sill rather than the sum of nugget and partial sill, so the plot
    // shows the same number as the caption.
    plot_horizontal_reference(*frame, *s, "sill " + fmt4(*s), true);
    plot_vertical_reference(*frame, "range " + fmt4(*a), *a);
    const std::string body = plot_finish(std::move(*frame), "lag distance h", "semivariance \u03b3(h)", "");
    const std::string caption = "The empirical semivariances \u03b3 = " + format_number_list(*gamma) + " at lags h = " +
                                format_number_list(*h) + " and the " + model +
                                " model with the parameters the model fits: nugget " + fmt6(*c0) + ", partial sill " +
                                fmt6(*c) + ", sill " + fmt6(*s) + ", range " + fmt6(*a) +
                                "; the curve is evaluated from those returned values, and refitting the model to the "
                                "curve's own values gives the same parameters.";
    return qv::finish_figure(request, "variogram", "The " + model + " variogram model fitted to the data", 340, caption,
                             body);
}

}  // namespace geo
