// Spatial weights as links between the points (from the returned matrix, not
// from recomputed distances) and the Moran scatter plots, whose lags are the
// returned values of the model's own spatial-lag capability.
#include <cmath>

#include "geospatial-analytics/src/figures/builders.hpp"
#include "geospatial-analytics/src/figures/kit/value_grid.hpp"
#include "qv-engine/src/figures/figure_runs.hpp"

namespace geo {

namespace {

// Takes the matrix from the answer and accepts it only with n rows and at least n columns, so
// callers can index it by point number. The row count is tested first, so that for n above 0 row 0
// exists when its width is read.
std::optional<ValueGrid> square_weights(const FigureRequest& r, std::size_t n) {
    std::optional<ValueGrid> W = output_matrix(r.answer->values, "W");
    if (!W || W->size() != n || (*W)[0].size() < n) return std::nullopt;
    return W;
}

// Runs the lag capability on the given y and W with row standardisation, whatever transform the
// request itself names. The length check lets callers pair lag[i] with y[i]; a failed run or a
// wrong length gives nullopt, and each caller then drops its figure.
std::optional<std::vector<double>> spatial_lag_rerun(FigureRequest& r, const std::vector<double>& y,
                                                     const ValueGrid& W) {
    const std::optional<qv::EngineAnswer> a =
        qv::run_for_figure(r, "geo_spatial_lag",
                           {{"y", json_number_array(y)}, {"W", json_matrix(W)}, {"transform", qv::InputValue::text("row")}});
    if (!a) return std::nullopt;
    std::optional<std::vector<double>> lag = qv::output_as_numbers(a->values, "lag");
    if (!lag || lag->size() != y.size()) return std::nullopt;
    return lag;
}

std::vector<Point> deviation_points(const std::vector<double>& y, const std::vector<double>& lag) {
    double sum = 0;
    for (double v : y) sum += v;
    const double mean = sum / static_cast<double>(y.size());
    std::vector<Point> out;
    for (std::size_t i = 0; i < y.size(); ++i) out.push_back({y[i] - mean, lag[i] - mean});
    return out;
}

// Adds 0 to both ranges because the lag deviations may all have one sign, and the axes through the
// origin would then lie outside the frame. Equal aspect keeps one scale for both directions, so a
// slope can be read off the drawing.
std::optional<PlotFrame> scatter_frame(const std::vector<Point>& points) {
    std::vector<double> xs = xs_of_points(points), ys = ys_of_points(points);
    xs.push_back(0);
    ys.push_back(0);
    return plot_new_equal_aspect(xs, ys);
}

// Draws the two zero lines across the full extent of the frame, which divides it into the four
// quadrants. It relies on limits that contain 0, which scatter_frame provides for.
void plot_origin_axes(PlotFrame& f) {
    plot_dashed_path(f, {{f.x.min, 0}, {f.x.max, 0}}, 3, "");
    plot_dashed_path(f, {{0, f.y.min}, {0, f.y.max}}, 3, "");
}

}  // namespace

OptFigure fig_distance_band_neighbours(FigureRequest& request) {
    const auto xy = read_xy_inputs(request);
    if (!xy) return std::nullopt;
    const auto& [x, y] = *xy;
    const std::size_t n = x.size();
    const std::optional<ValueGrid> W = square_weights(request, n);
    const auto neighbours = qv::output_as_numbers(request.answer->values, "neighbours");
    // The threshold is used directly as a radius around the coordinates, so both must be in the
    // same unit.
    const auto t = si_number(request, "threshold");
    if (!W || !neighbours || !t || neighbours->size() != n) return std::nullopt;
    // Each point adds its position plus and minus the threshold to the ranges, so that whole
    // circles fit in the frame: x = 10 with a threshold of 5 adds 5 and 15.
    std::vector<double> xs = x, ys = y;
    for (std::size_t i = 0; i < n; ++i) {
        xs.insert(xs.end(), {x[i] - *t, x[i] + *t});
        ys.insert(ys.end(), {y[i] - *t, y[i] + *t});
    }
    std::optional<PlotFrame> frame = plot_new_equal_aspect(xs, ys);
    if (!frame) return std::nullopt;
    for (std::size_t i = 0; i < n; ++i) {
        plot_dashed_circle(*frame, 3, "", x[i], y[i], *t);
        // Starting at i + 1 visits each pair once, and a weight in either direction is enough for
        // a link, so a pair joined both ways is still drawn as a single line.
        for (std::size_t j = i + 1; j < n; ++j)
            if ((*W)[i][j] != 0 || (*W)[j][i] != 0) plot_path(*frame, {{x[i], y[i]}, {x[j], y[j]}}, 0, "neighbours (W = 1)");
    }
    plot_dots(*frame, zip_pairs(x, y), 0, "");
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t k = i + 1;
        // The offset alternates between -10 for odd-numbered points and 20 for even-numbered ones,
        // which helps keep the labels of consecutive points apart when they lie close together.
        plot_text(*frame, "middle", "qvp-lt", std::to_string(k) + ": " + fmt6((*neighbours)[i]), x[i], y[i], 0,
                  k % 2 ? -10 : 20);
    }
    const std::string body = plot_finish(std::move(*frame), "x", "y", "");
    // Both totals are quoted in the caption, so the figure is dropped when either is absent, even
    // though its drawing is already finished.
    const auto islands = answer_number(request, "islands"), s0 = answer_number(request, "s0");
    if (!islands || !s0) return std::nullopt;
    const std::string caption =
        "Points at x = " + format_number_list(x) + ", y = " + format_number_list(y) + " with a distance band of " +
        fmt6(*t) +
        " (dashed circles of that radius round each point): the links are the pairs the model's weights matrix joins; "
        "labels give each point's number of neighbours as returned. Returned: " +
        fmt6(*islands) + " without neighbours, S0 = " + fmt6(*s0) + ".";
    return qv::finish_figure(request, "map", "Distance-band neighbours", 340, caption, body);
}

OptFigure fig_knn_links(FigureRequest& request) {
    const auto xy = read_xy_inputs(request);
    if (!xy) return std::nullopt;
    const auto& [x, y] = *xy;
    const std::size_t n = x.size();
    const std::optional<ValueGrid> W = square_weights(request, n);
    const auto k = number_output_or_input(request, "k");
    if (!W || !k) return std::nullopt;
    std::optional<PlotFrame> frame = plot_new_equal_aspect(x, y);
    if (!frame) return std::nullopt;
    // Row i holds the links that leave point i, so each ordered pair is tested separately: a
    // mutual pair gets two arrows and a one-way link gets one. The diagonal is skipped, since an
    // arrow from a point to itself has no direction.
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = 0; j < n; ++j)
            if (j != i && (*W)[i][j] != 0) plot_arrow(*frame, 0, x[i], y[i], x[j], y[j], 6);
    // The legend entry is added once, outside the loop, because the arrows themselves carry no
    // label.
    plot_legend_add(*frame, "to each of the " + fmt6(*k) + " nearest", 0);
    plot_dots(*frame, zip_pairs(x, y), 3, "");
    for (std::size_t i = 0; i < n; ++i) plot_text(*frame, "middle", "qvp-bt", std::to_string(i + 1), x[i], y[i], 0, -10);
    const std::string body = plot_finish(std::move(*frame), "x", "y", "");
    // The flag is handled as text: the caption prints it as returned and uses the mutual wording
    // when it equals True exactly.
    const std::string symmetric = answer_value_text(request.answer->values, "symmetric").value_or("");
    const auto s0 = answer_number(request, "s0");
    if (!s0) return std::nullopt;
    const std::string caption = "k-nearest-neighbour weights (k = " + fmt6(*k) + ") for points x = " +
                                format_number_list(x) + ", y = " + format_number_list(y) +
                                ": an arrow from each point to every neighbour the model's matrix gives it. Returned "
                                "symmetric: " +
                                symmetric + " (" +
                                (symmetric == "True" ? "every link is mutual" : "some links point one way only") +
                                "); S0 = " + fmt6(*s0) + ".";
    return qv::finish_figure(request, "map", "k-nearest-neighbour links", 340, caption, body);
}

OptFigure fig_moran_scatter(FigureRequest& request) {
    const auto y = qv::input_as_number_list(request, "y");
    const auto W = qv::input_as_matrix(request, "W");
    if (!y || !W) return std::nullopt;
    // The weights come from the request's input here, not from the answer as in the two link
    // figures, and the lags are computed by a second run on them.
    const auto lag = spatial_lag_rerun(request, *y, *W);
    if (!lag) return std::nullopt;
    const std::vector<Point> points = deviation_points(*y, *lag);
    const auto I = answer_number(request, "I");
    if (!I) return std::nullopt;
    const std::optional<qv::TypedInput> transform = qv::coerce_request_input(request, "transform");
    // A missing or non-text transform counts as row standardisation; any other text than row
    // switches the slope line off. The plotted lags are row-standardised in both cases, and only
    // with such weights does the number of units divided by the weight total equal 1, so that the
    // slope through the origin equals I.
    const bool row = !transform || transform->kind() != qv::TypedInput::Kind::Text || transform->as_text() == "row";
    std::optional<PlotFrame> frame = scatter_frame(points);
    if (!frame) return std::nullopt;
    plot_origin_axes(*frame);
    // The end points follow y = I * x at the left and right limits of the frame: I = 0.4 between
    // -5 and 5 gives (-5, -2) and (5, 2).
    if (row)
        plot_path(*frame, {{frame->x.min, *I * frame->x.min}, {frame->x.max, *I * frame->x.max}}, 0,
                  "slope I = " + fmt4(*I));
    plot_dots(*frame, points, 2, "units");
    for (std::size_t i = 0; i < points.size(); ++i)
        plot_text(*frame, "start", "qvp-lt", std::to_string(i + 1), points[i].first, points[i].second, 7, -6);
    const std::string body = plot_finish(std::move(*frame), "value \u2212 mean", "spatial lag \u2212 mean", "");
    const std::string slope =
        row ? "The line through the origin has the returned Moran's I = " + fmt6(*I) + " as its slope. "
            : "Returned Moran's I = " + fmt6(*I) + " (no slope line: the weights are not row-standardised). ";
    // The expected value, z and p appear only in the caption, yet the figure is dropped if one of
    // them is missing, so the text never has a gap.
    const auto EI = answer_number(request, "EI"), z = answer_number(request, "z_norm"), p = answer_number(request, "p_norm");
    if (!EI || !z || !p) return std::nullopt;
    const std::string caption =
        "Moran scatter plot for y = " + format_number_list(*y) +
        ": each unit's deviation from the mean against the deviation of its row-standardised spatial lag (lags "
        "returned by the model's spatial-lag capability). " +
        slope + "Expected without autocorrelation " + fmt6(*EI) + "; z = " + fmt6(*z) + ", p = " + fmt6(*p) +
        " under normality. Points in the upper-right and lower-left quadrants are like their neighbours.";
    return qv::finish_figure(request, "scatter", "Moran scatter plot", 340, caption, body);
}

OptFigure fig_lisa_quadrants(FigureRequest& request) {
    const auto y = qv::input_as_number_list(request, "y");
    const auto W = qv::input_as_matrix(request, "W");
    const auto Is = qv::output_as_numbers(request.answer->values, "Is");
    const auto quadrant = qv::output_as_numbers(request.answer->values, "quadrant");
    if (!y || !W || !Is || !quadrant || Is->size() != y->size() || quadrant->size() != y->size()) return std::nullopt;
    const auto lag = spatial_lag_rerun(request, *y, *W);
    if (!lag) return std::nullopt;
    // Positions come from the lag run, while colours come from the returned quadrant codes. The
    // codes are not derived again from the signs of the coordinates.
    const std::vector<Point> points = deviation_points(*y, *lag);
    std::optional<PlotFrame> frame = scatter_frame(points);
    if (!frame) return std::nullopt;
    plot_origin_axes(*frame);
    // In each name the first word is the unit's own value and the second its neighbours' lag, so
    // quadrant 2 lies at the upper left. The order must follow the codes, because the code minus 1
    // is the index.
    static const char* const kNames[4] = {"quadrant 1 (high-high)", "quadrant 2 (low-high)", "quadrant 3 (low-low)",
                                          "quadrant 4 (high-low)"};
    std::vector<std::string> rows;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const std::uint64_t q = index_of_number((*quadrant)[i]);
        // Codes 1 to 3 use slots 0 to 2; code 4 and unexpected codes share slot 3, but only 1 to 4
        // receive a name. Code 2, for example, gives slot 1 and the low-high label. Testing q >= 1
        // first matters because q is unsigned and 0 - 1 would wrap round to a huge index.
        const unsigned slot = q >= 1 && q <= 3 ? static_cast<unsigned>(q - 1) : 3;
        // The dots are drawn one at a time because the colour slot and the legend name can differ
        // from unit to unit.
        plot_dots(*frame, {points[i]}, slot, q >= 1 && q <= 4 ? kNames[q - 1] : "");
        const std::size_t k = i + 1;
        plot_text(*frame, "start", "qvp-lt", std::to_string(k) + ": I = " + fmt4((*Is)[i]), points[i].first,
                  points[i].second, 7, k % 2 ? -6 : 14, true);
        rows.push_back("unit " + std::to_string(k) + " I = " + fmt6((*Is)[i]) + " (quadrant " + fmt6((*quadrant)[i]) + ")");
    }
    const std::string body = plot_finish(std::move(*frame), "value \u2212 mean", "spatial lag \u2212 mean", "");
    const std::string caption =
        "Local Moran's I for y = " + format_number_list(*y) +
        ": each unit in the Moran scatter (deviation from the mean against its row-standardised lag, lags from the "
        "model's spatial-lag capability), coloured by the quadrant and labelled with the local I the model returns: " +
        join_texts(rows, ", ") + ".";
    return qv::finish_figure(request, "scatter", "Local Moran's I by unit and quadrant", 340, caption, body);
}

OptFigure fig_bivariate_moran_scatter(FigureRequest& request) {
    const auto x = qv::input_as_number_list(request, "x"), y = qv::input_as_number_list(request, "y");
    const auto W = qv::input_as_matrix(request, "W");
    if (!x || !y || !W || x->size() != y->size()) return std::nullopt;
    // The lag is taken of y, never of x. It has the length of y, which was checked against x
    // above, so the pairs below match unit for unit.
    const auto lag = spatial_lag_rerun(request, *y, *W);
    const auto Ixy = answer_number(request, "I_xy");
    if (!lag || !Ixy) return std::nullopt;
    const std::vector<Point> points = zip_pairs(*x, *lag);
    // The two variables may have different units and sizes, so this frame does not ask for the
    // equal aspect of the other scatter plots.
    std::optional<PlotFrame> frame = plot_new(xs_of_points(points), ys_of_points(points), false);
    if (!frame) return std::nullopt;
    plot_dots(*frame, points, 2, "units");
    for (std::size_t i = 0; i < points.size(); ++i)
        plot_text(*frame, "start", "qvp-lt", std::to_string(i + 1), points[i].first, points[i].second, 7, -6);
    const std::string body =
        plot_finish(std::move(*frame), "x at the unit", "spatial lag of y (neighbours' mean)", "bivariate I = " + fmt4(*Ixy));
    const std::string caption = "Each unit's x = " + format_number_list(*x) + " against the mean of y = " +
                                format_number_list(*y) +
                                " over its neighbours (the row-standardised lag returned by the model's spatial-lag "
                                "capability, with the stated weights). The model returns the bivariate Moran's I = " +
                                fmt6(*Ixy) + " (" + (*Ixy > 0 ? "high x sits beside high y" : "high x sits beside low y") +
                                ").";
    return qv::finish_figure(request, "scatter", "x against the neighbours' y", 340, caption, body);
}

}  // namespace geo
