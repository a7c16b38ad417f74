/*
 * Reruns a fitted model on its own curve to see whether it gives back the same parameters, joins
 * curve and data values for choosing a frame's ranges, and adds dashed reference lines to a frame.
 * The line itself goes into the frame's body, which plot_finish clips to the plot area, while its
 * label goes into the overlay, which is written later and outside that clip.
 */
#include "geospatial-analytics/src/figures/kit/fit_references.hpp"

#include <cmath>

#include "qv-engine/src/figures/figure_runs.hpp"
#include "qv-engine/src/figures/svg_draw.hpp"

namespace geo {

bool refit_agrees(double a, double refitted) {
    // The 1e-6 floor keeps a tolerance of 1e-10 around zero. For 200 against 200.01 the difference
    // 0.01 is within 1e-4 * 200.01 = 0.020001, so they agree.
    return std::fabs(refitted - a) <= 1e-4 * std::max({std::fabs(a), std::fabs(refitted), 1e-6});
}

bool refit_reproduces(FigureRequest& request, std::string_view input, const std::vector<double>& fitted,
                      std::initializer_list<std::pair<std::string_view, double>> parameters) {
    const auto refit = qv::run_with_overrides(request, {{std::string(input), json_number_array(fitted)}});
    if (!refit) return false;
    for (const auto& [name, p] : parameters) {
        // A parameter for which the rerun gives no value fails the whole check, just as a
        // differing one does.
        const auto v = qv::answer_has_finite(*refit, name);
        if (!v || !refit_agrees(p, *v)) return false;
    }
    return true;
}

std::pair<std::vector<double>, std::vector<double>> curve_and_data_values(const std::vector<Point>& curve,
                                                                          const std::vector<Point>& data) {
    std::vector<double> xs = xs_of_points(curve), ys = ys_of_points(curve);
    for (const Point& p : data) {
        xs.push_back(p.first);
        ys.push_back(p.second);
    }
    return {std::move(xs), std::move(ys)};
}

void plot_horizontal_reference(PlotFrame& frame, double y, std::string_view label, bool left) {
    if (!std::isfinite(y) || y < frame.y.min || y > frame.y.max) return;
    const double py = axis_pixel(frame.y, y);
    if (!std::isfinite(py)) return;
    frame.body += "<path class=\"qvp-c4\" stroke-dasharray=\"5 4\" d=\"M96," + qv::svg_num1(py) + " L504," +
                  qv::svg_num1(py) + "\"/>";
    if (label.empty()) return;
    // The label sits 5 pixels above the line, or 15 below it near the top edge at 44: a line at 60
    // would put it at 55, so it goes to 75.
    const double ty = py - 5 < 56 ? py + 15 : py - 5;
    frame.overlay += std::string("<text class=\"qvp-lt\" x=\"") + (left ? "100.0" : "500.0") + "\" y=\"" +
                     qv::svg_num1(ty) + "\" text-anchor=\"" + (left ? "start" : "end") + "\">" +
                     escape_svg_text(label) + "</text>";
}

void plot_vertical_reference(PlotFrame& frame, std::string_view label, double x) {
    if (!std::isfinite(x) || x < frame.x.min || x > frame.x.max) return;
    const double px = axis_pixel(frame.x, x);
    if (!std::isfinite(px)) return;
    frame.body += "<path class=\"qvp-c4\" stroke-dasharray=\"5 4\" d=\"M" + qv::svg_num1(px) + ",44 L" +
                  qv::svg_num1(px) + ",278\"/>";
    if (label.empty()) return;
    const double w = 7.4 * static_cast<double>(char_count(label));
    // The width is estimated at 7.4 pixels per character. Ten characters take 74, so the label
    // stays right of the line up to px = 424 and flips to its left beyond that.
    const bool right = px + 6 + w <= 504;
    frame.overlay += "<text class=\"qvp-lt\" x=\"" + qv::svg_num1(right ? px + 6 : px - 6) +
                     "\" y=\"270.0\" text-anchor=\"" + (right ? "start" : "end") + "\">" + escape_svg_text(label) +
                     "</text>";
}

}  // namespace geo
