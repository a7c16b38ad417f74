// Point-pattern dispersion on equal-aspect maps: the standard deviational
// ellipse round the model's mean centre, the arrows to each point's nearest
// neighbour (drawn only when their mean equals the returned distance), and
// the quadrat counts (drawn only when the figure's own counts equal the
// model's).
#include <algorithm>
#include <cmath>

#include "geospatial-analytics/src/figures/builders.hpp"
#include "geospatial-analytics/src/figures/kit/figure_inputs.hpp"
#include "qv-engine/src/figures/figure_runs.hpp"
#include "qv-engine/src/figures/svg_draw.hpp"

namespace geo {

namespace {

// Draws the spread of a point pattern in four figures. The nearest-neighbour and quadrat builders
// first work out the model's result again from the raw points and give no figure on a mismatch, so
// the drawing cannot contradict the caption. The ellipse builder takes shape and angle from its
// own answer but needs a second model run for the centre. The Ripley builder plots a curve over
// distance and so uses an ordinary frame instead of an equal-aspect one. The constant is pi / 180,
// since the angle is in degrees and std::sin and std::cos take radians.
constexpr double kDeg = 0.017453292519943295;

// Takes the semi-axes in data units and phi in degrees counterclockwise from the x axis. A size
// that is not positive, a value that is not finite or a centre without a pixel leaves the frame
// untouched.
void plot_deviational_ellipse(PlotFrame& frame, double cx, double cy, double a, double b, double phi) {
    using qv::svg_num1;
    if (!std::isfinite(phi) || !(a > 0) || !(b > 0)) return;
    const std::optional<Point> p = frame_pixel(frame, cx, cy);
    if (!p) return;
    // One scale serves both semi-axes, which is right only on an equal-aspect frame; with
    // different x and y scales the rotated ellipse would be distorted.
    const double k = x_scale(frame.x);
    if (!std::isfinite(a * k) || !std::isfinite(b * k)) return;
    // A positive SVG rotation turns clockwise on screen, because y grows downwards, hence -phi.
    // The centre pixel is given again inside rotate, as the turn would otherwise be about the
    // canvas origin and carry the ellipse away.
    frame.body += "<ellipse class=\"qvp-c\" cx=\"" + svg_num1(p->first) + "\" cy=\"" + svg_num1(p->second) +
                  "\" rx=\"" + svg_num1(a * k) + "\" ry=\"" + svg_num1(b * k) + "\" transform=\"rotate(" +
                  qv::svg_num2(-phi) + " " + svg_num1(p->first) + " " + svg_num1(p->second) + ")\"/>";
    // Added only after the shape, so an early return leaves no legend entry without an ellipse.
    plot_legend_add(frame, "standard deviational ellipse", 0);
}

}  // namespace

OptFigure fig_deviational_ellipse(FigureRequest& request) {
    const auto xy = read_xy_inputs(request);
    const auto sx = answer_number(request, "sx"), sy = answer_number(request, "sy"),
               theta = answer_number(request, "orientation");
    if (!xy || !sx || !sy || !theta) return std::nullopt;
    const auto& [x, y] = *xy;
    const std::optional<qv::EngineAnswer> centre = qv::run_for_figure(
        request, "geo_mean_center_standard_distance", {{"x", json_number_array(x)}, {"y", json_number_array(y)}});
    if (!centre) return std::nullopt;
    const auto mx = qv::answer_has_finite(*centre, "mean_x"), my = qv::answer_has_finite(*centre, "mean_y");
    if (!mx || !my) return std::nullopt;
    // A square of half-side max(sx, sy) holds the ellipse at any rotation: with sx = 3 and sy = 1
    // the bounds reach 3 to each side of the centre, and the angle need not enter.
    const double r = std::max(*sx, *sy);
    std::vector<double> xs = x, ys = y;
    xs.insert(xs.end(), {*mx - r, *mx + r});
    ys.insert(ys.end(), {*my - r, *my + r});
    std::optional<PlotFrame> frame = plot_new_equal_aspect(xs, ys);
    if (!frame) return std::nullopt;
    // Theta is measured clockwise from north, so the direction is (sin, cos) and not (cos, sin):
    // 90 degrees gives (1, 0), due east. The factor 1.15 lets the dashed axis show beyond both
    // ends of the ellipse.
    const double s = std::sin(*theta * kDeg), c = std::cos(*theta * kDeg), L = 1.15 * *sx;
    plot_dashed_path(*frame, {{*mx - L * s, *my - L * c}, {*mx + L * s, *my + L * c}}, 3, "");
    // 90 - theta turns a clockwise angle from north into a counterclockwise one from the x axis:
    // theta = 30 becomes 60, a steep axis leaning to the right.
    plot_deviational_ellipse(*frame, *mx, *my, *sx, *sy, 90 - *theta);
    plot_dots(*frame, zip_pairs(x, y), 3, std::to_string(x.size()) + " points");
    // An axis rising to the right crosses the space above and right of the
    // centre; the label then goes below it.
    plot_marker(*frame, "orientation " + format_degrees(*theta), *mx, *my, s * c > 0);
    const std::string body = plot_finish(std::move(*frame), "x", "y", "");
    const std::string caption = "The standard deviational ellipse of " + std::to_string(x.size()) +
                                " points, centred on their mean centre (" + fmt6(*mx) + ", " + fmt6(*my) +
                                ") from the model's mean-centre capability, with the returned semi-axes sx = " +
                                fmt6(*sx) + " (along the dashed axis, at " + format_degrees(*theta) +
                                " clockwise from north) and sy = " + fmt6(*sy) + ".";
    return qv::finish_figure(request, "map", "Standard deviational ellipse of a point pattern", 340, caption, body);
}

// Compares each point with all the others, so the work grows with the square of n. At least two
// points are needed, or there would be no neighbour to find.
OptFigure fig_nearest_neighbour_distances(FigureRequest& request) {
    const auto xy = read_xy_inputs(request);
    if (!xy || xy->first.size() < 2) return std::nullopt;
    const auto d_obs = answer_number(request, "d_obs");
    if (!d_obs) return std::nullopt;
    const auto& [x, y] = *xy;
    const std::size_t n = x.size();
    std::vector<std::size_t> nearest(n);
    double total = 0;
    for (std::size_t i = 0; i < n; ++i) {
        // If no distance is finite, best stays infinite, the mean does too, and the check below
        // ends the figure before the default index 0 in nearest is drawn as a neighbour.
        double best = INFINITY;
        for (std::size_t j = 0; j < n; ++j) {
            // A point's distance to itself is 0 and would win against any real neighbour.
            if (j == i) continue;
            const double d = std::sqrt((x[i] - x[j]) * (x[i] - x[j]) + (y[i] - y[j]) * (y[i] - y[j]));
            // The strict comparison keeps the lowest index on a tie. Duplicate points are
            // neighbours at distance 0.
            if (d < best) {
                best = d;
                nearest[i] = j;
            }
        }
        total += best;
    }
    const double mean = total / static_cast<double>(n);
    // The tolerance is relative: a mean of 2.5 may differ by 2.5e-6. The 1e-9 floor keeps it above
    // zero when both values are 0, as for a pattern of duplicates. The negated <= also rejects
    // NaN.
    if (!std::isfinite(mean) ||
        !(std::fabs(mean - *d_obs) <= 1e-6 * std::max({std::fabs(mean), std::fabs(*d_obs), 1e-9})))
        return std::nullopt;
    const auto area = si_number(request, "area");
    // A missing or non-positive area drops only the square and its phrase in the caption, not the
    // figure.
    const bool square = area && *area > 0;
    const double side = square ? std::sqrt(*area) : 0;
    // An area alone fixes no position, so the square's lower left corner is put at the smallest x
    // and y. An area of 100 gives a side of 10 from there.
    const double x0 = finite_range(x) ? finite_range(x)->first : 0, y0 = finite_range(y) ? finite_range(y)->first : 0;
    std::vector<double> xs = x, ys = y;
    if (square) {
        xs.insert(xs.end(), {x0, x0 + side});
        ys.insert(ys.end(), {y0, y0 + side});
    }
    std::optional<PlotFrame> frame = plot_new_equal_aspect(xs, ys);
    if (!frame) return std::nullopt;
    // The path repeats its first corner at the end to close the outline.
    if (square)
        plot_dashed_path(*frame, {{x0, y0}, {x0 + side, y0}, {x0 + side, y0 + side}, {x0, y0 + side}, {x0, y0}}, 3,
                         "study area " + fmt4(*area) + " (square)");
    for (std::size_t i = 0; i < n; ++i) plot_arrow(*frame, 0, x[i], y[i], x[nearest[i]], y[nearest[i]], 4);
    // One legend entry stands for the whole set, so it is added outside the loop.
    plot_legend_add(*frame, "to the nearest neighbour", 0);
    plot_dots(*frame, zip_pairs(x, y), 3, "");
    const std::string body = plot_finish(std::move(*frame), "x", "y", "");
    const auto d_exp = answer_number(request, "d_exp"), R = answer_number(request, "R"), z = answer_number(request, "z"),
               p = answer_number(request, "p_value");
    if (!d_exp || !R || !z || !p) return std::nullopt;
    const std::string caption =
        "The " + std::to_string(n) + " points x = " + format_number_list(x) + ", y = " + format_number_list(y) +
        " with an arrow to each one's nearest neighbour (found here from the inputs; their mean distance equals the "
        "returned " +
        fmt6(*d_obs) + "). The model returns the mean nearest-neighbour distance " + fmt6(*d_obs) + " against " +
        fmt6(*d_exp) + " expected for a random pattern" + (square ? " in area " + fmt6(*area) : "") + ": R = " +
        fmt6(*R) + " (" + (*R < 1 ? "below 1 leans to clustering" : "above 1 leans to dispersion") + "), z = " +
        fmt6(*z) + ", p = " + fmt6(*p) + ".";
    return qv::finish_figure(request, "map", "Nearest-neighbour distances of a point pattern", 340, caption, body);
}

// Counts are stored row by row from the bottom, with the column running fastest; the recount, the
// cells and the labels here depend on that layout.
OptFigure fig_quadrat_counts(FigureRequest& request) {
    const auto xy = read_xy_inputs(request);
    const auto nxv = number_output_or_input(request, "nx"), nyv = number_output_or_input(request, "ny");
    const auto counts = qv::output_as_numbers(request.answer->values, "counts");
    if (!xy || !nxv || !nyv || !counts) return std::nullopt;
    const std::uint64_t nx = index_of_number(*nxv), ny = index_of_number(*nyv);
    // Each factor is bounded before the product is formed, so nx * ny cannot overflow. The product
    // must then match the number of counts, because the cells index into them.
    if (nx == 0 || ny == 0 || nx > 400 || ny > 400 || nx * ny != counts->size() || nx * ny > 400) return std::nullopt;
    const auto& [x, y] = *xy;
    const auto xr = finite_range(x), yr = finite_range(y);
    // A pattern with no width or no height would give a cell size of 0 and a division by zero
    // below.
    if (!xr || !yr || !(xr->second > xr->first) || !(yr->second > yr->first)) return std::nullopt;
    const auto [xmin, xmax] = *xr;
    const auto [ymin, ymax] = *yr;
    const double w = (xmax - xmin) / static_cast<double>(nx), h = (ymax - ymin) / static_cast<double>(ny);
    std::vector<double> own(nx * ny, 0.0);
    for (std::size_t i = 0; i < x.size(); ++i) {
        // A point on an inner edge goes to the cell on its right, and std::min brings the largest
        // x back into the last column. For x from 0 to 10 and nx = 5, w is 2: x = 4 falls in
        // column 2, and x = 10 gives 5, cut to 4.
        const std::uint64_t c = std::min<std::uint64_t>(index_of_number(std::floor((x[i] - xmin) / w)), nx - 1);
        const std::uint64_t r = std::min<std::uint64_t>(index_of_number(std::floor((y[i] - ymin) / h)), ny - 1);
        own[r * nx + c] += 1;
    }
    // Exact comparison of doubles works here because the recount holds small whole numbers. A
    // model that assigned edge points differently would fail it too, and then no figure is drawn.
    if (own != *counts) return std::nullopt;
    std::optional<PlotFrame> frame = plot_new_equal_aspect({xmin, xmax}, {ymin, ymax});
    if (!frame) return std::nullopt;
    double cmax = 1;
    for (double v : *counts) cmax = std::max(cmax, v);
    for (std::uint64_t r = 0; r < ny; ++r)
        for (std::uint64_t c = 0; c < nx; ++c) {
            const double v = (*counts)[r * nx + c];
            const double cd = static_cast<double>(c), rd = static_cast<double>(r);
            // The last argument runs from 0.08 for an empty cell to 0.48 for the fullest; a count
            // of 2 where cmax is 4 gives 0.28.
            plot_heat_cell(*frame, false, xmin + cd * w, ymin + rd * h, xmin + (cd + 1) * w, ymin + (rd + 1) * h,
                           0.08 + 0.4 * v / cmax);
            plot_text(*frame, "middle", "qvp-bt", fmt6(v), xmin + (cd + 0.5) * w, ymin + (rd + 0.5) * h, 0, 5);
        }
    // The <= gives nx + 1 lines, so the outer edges are drawn as well. They follow the cells so
    // that the fills do not cover them.
    for (std::uint64_t c = 0; c <= nx; ++c) {
        const double gx = xmin + static_cast<double>(c) * w;
        plot_path(*frame, {{gx, ymin}, {gx, ymax}}, 3, "");
    }
    for (std::uint64_t r = 0; r <= ny; ++r) {
        const double gy = ymin + static_cast<double>(r) * h;
        plot_path(*frame, {{xmin, gy}, {xmax, gy}}, 3, "");
    }
    plot_dots(*frame, zip_pairs(x, y), 0, std::to_string(x.size()) + " points");
    const std::string body = plot_finish(std::move(*frame), "x", "y", "");
    const auto chi2 = answer_number(request, "chi2"), df = answer_number(request, "df"), p = answer_number(request, "p_value"),
               vmr = answer_number(request, "vmr");
    // These values appear only in the caption, yet the figure is not returned without them.
    if (!chi2 || !df || !p || !vmr) return std::nullopt;
    std::vector<std::string> texts;
    for (double v : *counts) texts.push_back(fmt6(v));
    const std::string caption =
        "The " + std::to_string(x.size()) + " points in a " + std::to_string(nx) + " \u00d7 " + std::to_string(ny) +
        " grid of quadrats over their extent, each quadrat labelled with the count the model returns (row by row from "
        "the bottom left: " +
        join_texts(texts, ", ") + "). \u03c7\u00b2 = " + fmt6(*chi2) + " on " + fmt6(*df) + " degrees of freedom, p = " +
        fmt6(*p) + "; variance-to-mean ratio " + fmt6(*vmr) + " (" +
        (*vmr >= 1 ? "above 1: more clustered than random" : "below 1: more even than random") + ").";
    return qv::finish_figure(request, "map", "Quadrat counts of a point pattern", 340, caption, body);
}

// K and L must be as long as d, since the loops read the three lists with one index.
OptFigure fig_ripley_k_against_distance(FigureRequest& request) {
    const auto d = qv::input_as_number_list(request, "d");
    const auto K = qv::output_as_numbers(request.answer->values, "K");
    const auto L = qv::output_as_numbers(request.answer->values, "L");
    const auto xy = read_xy_inputs(request);
    if (!d || !K || !L || !xy || d->empty() || K->size() != d->size() || L->size() != d->size()) return std::nullopt;
    // L against d, with the line L = d that complete spatial randomness gives:
    // above it the points cluster at that distance, below it they spread.
    std::vector<Point> ls, random;
    double dmax = 0;
    for (std::size_t i = 0; i < d->size(); ++i) {
        ls.push_back({(*d)[i], (*L)[i]});
        dmax = std::max(dmax, (*d)[i]);
    }
    // Sorting by distance lets the curve run from left to right whatever the input order. Only ls
    // is sorted; d, K and L keep their order, so the rows below still pair them by index.
    std::sort(ls.begin(), ls.end());
    random = {{0, 0}, {dmax, dmax}};
    std::vector<double> xs{0, dmax}, ys{0, dmax};
    // L can lie above dmax or below 0, so its values must widen the y range; the distances are
    // already covered up to dmax.
    for (const Point& p : ls) ys.push_back(p.second);
    std::optional<PlotFrame> frame = plot_new(xs, ys, true);
    if (!frame) return std::nullopt;
    plot_dashed_path(*frame, random, 3, "L = d, points at random");
    plot_path(*frame, ls, 0, "");
    plot_dots(*frame, ls, 0, "L(d) of your points");
    std::vector<std::string> rows;
    for (std::size_t i = 0; i < d->size(); ++i) {
        plot_text(*frame, "start", "qvp-lt", "L = " + fmt4((*L)[i]), (*d)[i], (*L)[i], 7, -7, true);
        // The verdict compares L with d exactly. By the axis formula K = 452.39 gives L = 12,
        // which at d = 10 reads as clustered.
        rows.push_back("at d = " + fmt6((*d)[i]) + " K = " + as_answered((*K)[i]) + " and L = " + as_answered((*L)[i]) +
                       ((*L)[i] > (*d)[i] ? " (clustered)" : (*L)[i] < (*d)[i] ? " (dispersed)" : " (as random)"));
    }
    const std::string body = plot_finish(std::move(*frame), "distance d", "L(d) = \u221a(K(d)/\u03c0)", "");
    const std::string caption = "Ripley's L of the " + std::to_string(xy->first.size()) +
                                " points against the distance d, beside the line L = d of complete spatial randomness: " +
                                join_texts(rows, "; ") + ".";
    return qv::finish_figure(request, "curve", "Ripley's L against distance", 340, caption, body);
}

}  // namespace geo
