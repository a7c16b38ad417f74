// Point-pattern centres on equal-aspect maps: the mean centre with its
// standard distance, the centre with each point left out (one run each), and
// the weighted mean centre beside the model's unweighted one.
#include <cmath>
#include <tuple>

#include "geospatial-analytics/src/figures/builders.hpp"
#include "geospatial-analytics/src/figures/kit/figure_inputs.hpp"
#include "qv-engine/src/figures/figure_runs.hpp"
#include "qv-engine/src/figures/svg_draw.hpp"

namespace geo {

namespace {

// Draws three maps of a point pattern with a circle about its centre. A builder reads the
// coordinates and the answer's numbers, gives up with nullopt when one it needs is missing, and
// sizes a frame through circle_frame. It then adds its shapes back to front and moves the frame
// into plot_finish, after which nothing more can be drawn on it. Two builders also run the model
// again: a failed run ends the leave-one-out figure, but costs the weighted one just its
// comparison dot and clause. The helper here serves that second case by passing a missing answer
// on as nullopt.
std::optional<std::pair<double, double>> unweighted_centre_of_answer(const std::optional<qv::EngineAnswer>& a) {
    if (!a) return std::nullopt;
    const auto x = qv::answer_has_finite(*a, "mean_x"), y = qv::answer_has_finite(*a, "mean_y");
    if (!x || !y) return std::nullopt;
    return std::make_pair(*x, *y);
}

// The frame of a circle's map: the points and the circle's bounding box.
std::optional<PlotFrame> circle_frame(std::vector<double> xs, std::vector<double> ys, double cx, double cy, double r) {
    // The vectors come by value, so the circle's extremes go into copies and the caller's points
    // stay as they were. A centre at (2, 3) with radius 1 adds 1 and 3 to xs, 2 and 4 to ys;
    // without them a circle wider than the points would run out of the frame.
    xs.insert(xs.end(), {cx - r, cx + r});
    ys.insert(ys.end(), {cy - r, cy + r});
    return plot_new_equal_aspect(xs, ys);
}

}  // namespace

OptFigure fig_mean_center_map(FigureRequest& request) {
    const auto xy = read_xy_inputs(request);
    const auto mx = answer_number(request, "mean_x"), my = answer_number(request, "mean_y"),
               sd = answer_number(request, "std_distance");
    if (!xy || !mx || !my || !sd) return std::nullopt;
    const auto& [x, y] = *xy;
    std::optional<PlotFrame> frame = circle_frame(x, y, *mx, *my, *sd);
    if (!frame) return std::nullopt;
    plot_dashed_circle(*frame, 0, "one standard distance", *mx, *my, *sd);
    plot_dots(*frame, zip_pairs(x, y), 3, std::to_string(x.size()) + " points");
    plot_marker(*frame, "(" + fmt4(*mx) + ", " + fmt4(*my) + ")", *mx, *my);
    const std::string body = plot_finish(std::move(*frame), "x", "y", "");
    const std::string caption = "The " + std::to_string(x.size()) + " points x = " + format_number_list(x) + ", y = " +
                                format_number_list(y) +
                                " with the mean centre and standard distance the model computes: marked, the centre (" +
                                fmt6(*mx) + ", " + fmt6(*my) + "); the circle has radius " + fmt6(*sd) +
                                ", the standard distance (root-mean-square distance of the points from the centre).";
    return qv::finish_figure(request, "map", "Mean centre and standard distance of a point pattern", 340, caption, body);
}

// Costs one model run per point, which the upper bound keeps to 40. The lower bound leaves at
// least two points in each run.
OptFigure fig_mean_center_leave_one_out(FigureRequest& request) {
    const auto xy = read_xy_inputs(request);
    if (!xy || xy->first.size() < 3 || xy->first.size() > 40) return std::nullopt;
    const auto mx = answer_number(request, "mean_x"), my = answer_number(request, "mean_y"),
               sd = answer_number(request, "std_distance");
    if (!mx || !my || !sd) return std::nullopt;
    const auto& [x, y] = *xy;
    std::vector<std::tuple<double, double, double>> centres;
    for (std::size_t k = 0; k < x.size(); ++k) {
        // Fresh copies on each pass: erasing index k from both drops one whole point, and the next
        // pass starts again from the full pattern.
        std::vector<double> xk = x, yk = y;
        xk.erase(xk.begin() + static_cast<std::ptrdiff_t>(k));
        yk.erase(yk.begin() + static_cast<std::ptrdiff_t>(k));
        // The request's own key is used again, so these centres come from the same capability as
        // the marked one.
        const std::optional<qv::EngineAnswer> a =
            qv::run_for_figure(request, request.key, {{"x", json_number_array(xk)}, {"y", json_number_array(yk)}});
        // Skipping a failed run instead would break the pairing: centres[k] must be the centre
        // without point k, because the drawing loop below indexes centres and points together.
        if (!a) return std::nullopt;
        const auto cx = qv::answer_has_finite(*a, "mean_x"), cy = qv::answer_has_finite(*a, "mean_y"),
                   cs = qv::answer_has_finite(*a, "std_distance");
        if (!cx || !cy || !cs) return std::nullopt;
        centres.emplace_back(*cx, *cy, *cs);
    }
    // The frame has to hold the new centres too, while x and y must stay unchanged for the dots
    // and the caption.
    std::vector<double> xs = x, ys = y;
    for (const auto& [cx, cy, cs] : centres) {
        xs.push_back(cx);
        ys.push_back(cy);
    }
    std::optional<PlotFrame> frame = circle_frame(xs, ys, *mx, *my, *sd);
    if (!frame) return std::nullopt;
    plot_dashed_circle(*frame, 0, "standard distance " + fmt4(*sd), *mx, *my, *sd);
    // For an arithmetic mean the shift is (mean - point) / (n - 1). With x = 0, 0, 6 the mean is
    // 2; without the 6 it becomes 0, a shift of (2 - 6) / 2 = -2, away from the point left out.
    for (std::size_t k = 0; k < x.size(); ++k)
        plot_dashed_path(*frame, {{x[k], y[k]}, {std::get<0>(centres[k]), std::get<1>(centres[k])}}, 3, "");
    plot_dots(*frame, xy_of_triples(centres), 1, "centre without that point");
    plot_dots(*frame, zip_pairs(x, y), 3, "points");
    plot_marker(*frame, "(" + fmt4(*mx) + ", " + fmt4(*my) + ")", *mx, *my);
    const std::string body = plot_finish(std::move(*frame), "x", "y", "");
    const std::string caption =
        "The points x = " + format_number_list(x) + ", y = " + format_number_list(y) + ", their mean centre (" +
        fmt6(*mx) + ", " + fmt6(*my) + ") and a circle of the returned standard distance " + fmt6(*sd) +
        "; each green dot is the centre the model returns with one point left out, joined to that point by a dashed "
        "line (it moves away from the point left out): " +
        join_texts(format_leave_one_out_rows(centres), "; ") + ".";
    return qv::finish_figure(request, "map-2", "Mean centre with each point left out", 340, caption, body);
}

OptFigure fig_weighted_mean_center(FigureRequest& request) {
    using qv::svg_num1;
    const auto xy = read_xy_inputs(request);
    if (!xy) return std::nullopt;
    const auto& [x, y] = *xy;
    const std::optional<std::vector<double>> w = qv::input_as_number_list(request, "w");
    // The drawing loop reads one weight per point by index, so the lengths must match.
    if (!w || w->size() != x.size()) return std::nullopt;
    const auto wx = answer_number(request, "wmean_x"), wy = answer_number(request, "wmean_y"),
               wsd = answer_number(request, "weighted_std_distance");
    if (!wx || !wy || !wsd) return std::nullopt;
    const auto plain = unweighted_centre_of_answer(qv::run_for_figure(
        request, "geo_mean_center_standard_distance", {{"x", json_number_array(x)}, {"y", json_number_array(y)}}));
    std::optional<PlotFrame> frame = circle_frame(x, y, *wx, *wy, *wsd);
    if (!frame) return std::nullopt;
    plot_dashed_circle(*frame, 0, "weighted standard distance", *wx, *wy, *wsd);
    // Starting from 0 means that negative weights never set the maximum; when no weight is
    // positive it stays 0 and the division below is skipped.
    double wmax = 0;
    for (double v : *w)
        if (v > wmax) wmax = v;
    for (std::size_t j = 0; j < x.size(); ++j) {
        const std::optional<Point> p = frame_pixel(*frame, x[j], y[j]);
        // The square root makes area, not radius, follow the weight above a base radius of 3.
        // Weights 1 and 4 give 3 + 11 * 0.5 = 8.5 and 14. Negative weights count as 0, which keeps
        // the root real, and with no positive weight the dots share radius 4.
        const double r = wmax > 0 ? 3 + 11 * std::sqrt(std::max((*w)[j], 0.0) / wmax) : 4;
        // A NaN weight passes through std::max and makes r NaN, so the test on r keeps it out of
        // the SVG attributes.
        if (p && std::isfinite(r))
            frame->body += "<circle class=\"qvp-w3\" cx=\"" + svg_num1(p->first) + "\" cy=\"" + svg_num1(p->second) +
                           "\" r=\"" + svg_num1(r) + "\"/>";
        // SVG y grows downwards, so the negative offset lifts the label 4 above the dot's rim,
        // whatever its radius.
        plot_text(*frame, "middle", "qvp-lt", "w = " + fmt4((*w)[j]), x[j], y[j], 0, -(r + 4));
    }
    if (plain) plot_dots(*frame, {*plain}, 3, "unweighted centre");
    plot_marker(*frame, "(" + fmt4(*wx) + ", " + fmt4(*wy) + ")", *wx, *wy);
    const std::string body = plot_finish(std::move(*frame), "x", "y", "");
    // Empty when the second run gave no centre, so the caption's sentence still reads whole.
    const std::string clause = plain ? " (the unweighted centre, from the model's mean-centre capability, is (" +
                                           fmt6(plain->first) + ", " + fmt6(plain->second) + "))"
                                     : "";
    const std::string caption = "Points (" + format_number_list(x) + "; " + format_number_list(y) + ") with weights " +
                                format_number_list(*w) +
                                " (dot area grows with weight) and the weighted mean centre the model returns, (" +
                                fmt6(*wx) + ", " + fmt6(*wy) + "), pulled toward the heavy points" + clause +
                                "; the circle has the returned weighted standard distance " + fmt6(*wsd) + " as radius.";
    return qv::finish_figure(request, "map", "Weighted mean centre", 340, caption, body);
}

}  // namespace geo
