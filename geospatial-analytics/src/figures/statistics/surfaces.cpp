// Surfaces over the samples: a density or interpolation re-run at every cell
// centre of an 18 by 18 grid, the kriging estimate and variance over 16 by 16
// (one run per centre gives both), and the fitted trend polynomial on 24 by
// 24, drawn only when refitting it to its own values returns the same
// coefficients. Grid runs go column by column, so a budget that runs out
// leaves the high-x side empty and the figure draws what finished.
#include <cmath>
#include <limits>

#include "geospatial-analytics/src/figures/builders.hpp"
#include "geospatial-analytics/src/figures/kit/figure_inputs.hpp"
#include "qv-engine/src/figures/figure_runs.hpp"
#include "qv-engine/src/figures/svg_draw.hpp"

namespace geo {

namespace {

using Surface = std::vector<std::vector<std::optional<double>>>;

// A rectangle in the samples' own coordinates, lower end first on each axis.
struct Extent {
    double x0, x1, y0, y1;
};

// Splits lo to hi into k equal cells and returns their middles, so no centre falls on an end: 0 to
// 10 with k = 5 gives 1, 3, 5, 7 and 9.
std::vector<double> grid_centres(double lo, double hi, int k) {
    std::vector<double> out;
    for (int j = 0; j < k; ++j) out.push_back(lo + (j + 0.5) * (hi - lo) / k);
    return out;
}

// The extent of the lists widened by `extra` and then by `fraction` of the larger span.
std::optional<Extent> padded_extent(std::vector<double> xs, std::vector<double> ys, double extra, double fraction) {
    // Each list needs a finite range of its own, otherwise there is no extent at all.
    const auto xr = finite_range(xs), yr = finite_range(ys);
    if (!xr || !yr) return std::nullopt;
    Extent e{xr->first - extra, xr->second + extra, yr->first - extra, yr->second + extra};
    const double sx = e.x1 - e.x0, sy = e.y1 - e.y0;
    // The same margin goes on all four sides, taken from the longer span after `extra` is added: x
    // from 0 to 10 and y from 0 to 4 with fraction 0.05 gives 0.5, so x runs from -0.5 to 10.5.
    // The floor of 1e-9 keeps the margin above zero when all samples coincide.
    const double pad = fraction * std::max(std::isnan(sy) ? sx : std::max(sx, sy), 1e-9);
    e = {e.x0 - pad, e.x1 + pad, e.y0 - pad, e.y1 + pad};
    // Widening very large coordinates can overflow, so the ends are tested again before anyone
    // builds a grid on them.
    if (!std::isfinite(e.x0) || !std::isfinite(e.x1) || !std::isfinite(e.y0) || !std::isfinite(e.y1)) return std::nullopt;
    return e;
}

// Works in two passes, since the shade of a cell depends on the smallest and largest value of the
// whole surface. surface[i][j] belongs to xc[i] and yc[j]. Returns those two extremes so that the
// caller's legend matches the shading.
std::pair<double, double> draw_surface_grid(PlotFrame& frame, const std::vector<double>& xc,
                                            const std::vector<double>& yc, const Surface& surface) {
    // The ends start reversed so that the first value replaces both; a surface without values
    // would return them reversed.
    double vmin = std::numeric_limits<double>::max(), vmax = -vmin;
    for (const auto& column : surface)
        for (const std::optional<double>& v : column)
            if (v && !std::isnan(*v)) {
                vmin = std::min(vmin, *v);
                vmax = std::max(vmax, *v);
            }
    // Half the spacing turns a centre into the edges of its cell. This reads the first two
    // centres, so each axis needs at least two.
    const double hx = (xc[1] - xc[0]) / 2, hy = (yc[1] - yc[0]) / 2;
    for (std::size_t i = 0; i < surface.size() && i < xc.size(); ++i)
        for (std::size_t j = 0; j < surface[i].size() && j < yc.size(); ++j) {
            // An empty cell is left unpainted, which keeps a failed run distinct from a low value.
            if (!surface[i][j]) continue;
            const double v = *surface[i][j];
            // Opacity runs from 0.06 for the lowest value, still faintly visible, to 0.86 for the
            // highest; a value halfway gets 0.46. A flat surface gets 0.4 throughout, which avoids
            // dividing by zero.
            const double opacity = vmax > vmin ? 0.06 + 0.8 * (v - vmin) / (vmax - vmin) : 0.4;
            plot_heat_cell(frame, false, xc[i] - hx, yc[j] - hy, xc[i] + hx, yc[j] + hy, opacity);
        }
    return {vmin, vmax};
}

// Counts the cells that hold a value. The callers compare it with their minimum of 20 and quote it
// in the caption.
std::size_t filled(const Surface& s) {
    std::size_t n = 0;
    for (const auto& column : s)
        for (const auto& v : column) n += v.has_value();
    return n;
}

void label_samples(PlotFrame& frame, const std::vector<double>& x, const std::vector<double>& y,
                   const std::vector<double>& z) {
    // Stops at the shortest of the three lists, so a short z leaves the remaining samples
    // unlabelled.
    for (std::size_t i = 0; i < x.size() && i < y.size() && i < z.size(); ++i)
        plot_text(frame, "middle", "qvp-lt", "z = " + fmt4(z[i]), x[i], y[i], 0, -9);
}

// The number of coefficients decides the degree: 3 is a plane, and 6 adds the terms x², xy and y²
// in that order. With b = 1, 2, 3 the point (2, 1) gives 1 + 4 + 3 = 8. Any other length gives no
// value, which makes fig_trend_surface give up.
std::optional<double> trend_value(const std::vector<double>& b, double x, double y) {
    if (b.size() == 3) return b[0] + b[1] * x + b[2] * y;
    if (b.size() == 6) return b[0] + b[1] * x + b[2] * y + b[3] * x * x + b[4] * x * y + b[5] * y * y;
    return std::nullopt;
}

}  // namespace

// Shared by density and inverse-distance weighting. `output` names the answer value to map, and
// also decides which inputs the caption needs. The model is run once per cell with only px and py
// replaced, up to 324 times.
OptFigure fig_interpolated_surface(FigureRequest& request, std::string_view output, std::string_view title) {
    const auto xy = read_xy_inputs(request);
    const auto px = si_number(request, "px"), py = si_number(request, "py");
    const auto value = answer_number(request, output);
    if (!xy || !px || !py || !value) return std::nullopt;
    const auto& [x, y] = *xy;
    // Without a bandwidth input this is 0 and adds no margin. With one, the map reaches a further
    // bandwidth past the outermost points, where a kernel centred on them can still contribute.
    const double bw = si_number(request, "bandwidth").value_or(0);
    std::vector<double> xs = x, ys = y;
    // The query point joins the samples when the extent is computed, so its marker lies inside the
    // map even when it is away from all of them.
    xs.push_back(*px);
    ys.push_back(*py);
    const std::optional<Extent> e = padded_extent(xs, ys, bw, 0.05);
    if (!e) return std::nullopt;
    const std::vector<double> xc = grid_centres(e->x0, e->x1, 18), yc = grid_centres(e->y0, e->y1, 18);
    Surface surface(18);
    for (int i = 0; i < 18; ++i)
        for (int j = 0; j < 18; ++j) {
            std::optional<double> cell;
            // The ends of the extent are finite, but their difference can still overflow inside
            // grid_centres, so each centre is tested before a run is spent on it.
            if (std::isfinite(xc[i]) && std::isfinite(yc[j]))
                if (const auto a = qv::run_with_overrides(
                        request, {{"px", qv::InputValue::real(xc[i])}, {"py", qv::InputValue::real(yc[j])}}))
                    cell = qv::answer_has_finite(*a, output);
            // Pushed even when empty, so that the index j keeps matching yc[j].
            surface[i].push_back(cell);
        }
    const std::size_t cells = filled(surface);
    // Fewer than 20 of the 324 cells is too little to show as a surface.
    if (cells < 20) return std::nullopt;
    std::optional<PlotFrame> frame = plot_new_equal_aspect({e->x0, e->x1}, {e->y0, e->y1});
    if (!frame) return std::nullopt;
    // The shading goes in first so that the dots, labels and marker lie on top of it.
    const auto [vmin, vmax] = draw_surface_grid(*frame, xc, yc, surface);
    plot_dots(*frame, zip_pairs(x, y), 3, "");
    const auto z = qv::input_as_number_list(request, "z");
    // Labels are drawn only when z matches the samples; the density case can go on without z.
    if (z && z->size() == x.size()) label_samples(*frame, x, y, *z);
    plot_marker(*frame, fmt6(*value), *px, *py);
    const std::string out(output);
    const std::string body =
        plot_finish(std::move(*frame), "x", "y", out + ": light " + fmt4(vmin) + " to dark " + fmt4(vmax));
    std::string first;
    // Here the bandwidth is required, unlike above where it fell back to 0, because the caption
    // states it. The other branch needs power and z instead, so a missing one drops the figure
    // even after the runs.
    if (output == "density") {
        const auto bandwidth = si_number(request, "bandwidth");
        if (!bandwidth) return std::nullopt;
        first = "Kernel density of " + std::to_string(x.size()) + " events (x = " + format_number_list(x) + ", y = " +
                format_number_list(y) + ") with a " + qv::input_as_text(request, "kernel").value_or("") +
                " kernel of bandwidth " + fmt6(*bandwidth);
    } else {
        const auto power = si_number(request, "power");
        if (!power || !z) return std::nullopt;
        first = "Inverse-distance-weighted surface (power " + fmt6(*power) + ") from " + std::to_string(x.size()) +
                " samples z = " + format_number_list(*z) + " at x = " + format_number_list(x) + ", y = " +
                format_number_list(y);
    }
    const std::string caption = first + ": each of the " + std::to_string(cells) + " cells is shaded by the " + out +
                                " the model returns at its centre (light " + fmt6(vmin) + " to dark " + fmt6(vmax) +
                                "). Marked: (" + fmt6(*px) + ", " + fmt6(*py) + "), " + out + " " + fmt6(*value) + ".";
    return qv::finish_figure(request, "map", title, 340, caption, body);
}

// Takes two surfaces from one set of up to 256 runs and shows them as two panels with the same
// extent, so that a place in one can be found in the other.
OptFigure fig_kriging_surface(FigureRequest& request) {
    const auto xy = read_xy_inputs(request);
    const auto px = si_number(request, "px"), py = si_number(request, "py");
    const auto estimate = answer_number(request, "estimate"), variance = answer_number(request, "variance");
    if (!xy || !px || !py || !estimate || !variance) return std::nullopt;
    const auto& [x, y] = *xy;
    std::vector<double> xs = x, ys = y;
    xs.push_back(*px);
    ys.push_back(*py);
    // No extra margin is added here, just 5% of the longer span.
    const std::optional<Extent> e = padded_extent(xs, ys, 0, 0.05);
    if (!e) return std::nullopt;
    const std::vector<double> xc = grid_centres(e->x0, e->x1, 16), yc = grid_centres(e->y0, e->y1, 16);
    Surface est(16), var(16);
    for (int i = 0; i < 16; ++i)
        for (int j = 0; j < 16; ++j) {
            // The two values are kept apart, so a run that lacks one of them still fills the other
            // surface.
            std::optional<double> ev, vv;
            if (const auto a = qv::run_with_numbers(request, {{"px", xc[i]}, {"py", yc[j]}})) {
                ev = qv::answer_has_finite(*a, "estimate");
                vv = qv::answer_has_finite(*a, "variance");
            }
            est[i].push_back(ev);
            var[i].push_back(vv);
        }
    // Only estimates are counted, both for the minimum of 20 and for the caption.
    const std::size_t cells = filled(est);
    if (cells < 20) return std::nullopt;
    const auto z = qv::input_as_number_list(request, "z");
    if (!z) return std::nullopt;
    std::vector<std::string> panels;
    // The tuples hold pointers, so neither surface is copied. Each panel finds its own lightest
    // and darkest value, so equal shades in the two panels do not mean equal numbers.
    for (const auto& [surface, name, point] :
         {std::tuple{&est, "estimate", *estimate}, std::tuple{&var, "variance", *variance}}) {
        std::optional<PlotFrame> frame = plot_new_equal_aspect({e->x0, e->x1}, {e->y0, e->y1});
        if (!frame) return std::nullopt;
        const auto [vmin, vmax] = draw_surface_grid(*frame, xc, yc, *surface);
        plot_dots(*frame, zip_pairs(x, y), 3, "");
        label_samples(*frame, x, y, *z);
        plot_marker(*frame, fmt6(point), *px, *py);
        // Moving the frame gives it up, which is why each panel makes a new one at the top of the
        // loop.
        panels.push_back(plot_finish(std::move(*frame), "x", "y",
                                     std::string(name) + ": light " + fmt4(vmin) + " to dark " + fmt4(vmax)));
    }
    // The width comes back with the joined body and must be handed to finish_figure along with it.
    const auto [body, width] = qv::panels_side_by_side(panels);
    const auto nugget = si_number(request, "nugget"), sill = si_number(request, "sill"), range = si_number(request, "range");
    if (!nugget || !sill || !range) return std::nullopt;
    const std::string caption =
        "Ordinary kriging from " + std::to_string(x.size()) + " samples z = " + format_number_list(*z) + " (" +
        qv::input_as_text(request, "model").value_or("") + " variogram, nugget " + fmt6(*nugget) + ", sill " +
        fmt6(*sill) + ", range " + fmt6(*range) + "): left, the estimate the model returns at each of " +
        std::to_string(cells) +
        " cell centres; right, the kriging variance, smallest at the samples and largest away from them. Marked: (" +
        fmt6(*px) + ", " + fmt6(*py) + "), estimate " + fmt6(*estimate) + ", variance " + fmt6(*variance) + ".";
    return qv::finish_figure(request, "map", "Kriging estimate and its variance", 340, caption, body, width);
}

// Evaluates the polynomial here instead of running the model at each cell. The single extra run is
// a check that the formula in trend_value is the one the model fits.
OptFigure fig_trend_surface(FigureRequest& request) {
    const auto xy = read_xy_inputs(request);
    const auto z = qv::input_as_number_list(request, "z");
    const auto b = qv::output_as_numbers(request.answer->values, "coefficients");
    const auto r2 = answer_number(request, "r_squared");
    if (!xy || !z || !b || !r2) return std::nullopt;
    const auto& [x, y] = *xy;
    std::vector<double> fitted;
    // The surface is evaluated at the samples' own positions, because the refit needs one z value
    // for each sample.
    for (std::size_t i = 0; i < x.size() && i < y.size(); ++i) {
        const auto v = trend_value(*b, x[i], y[i]);
        if (!v) return std::nullopt;
        fitted.push_back(*v);
    }
    // Only z is replaced. A polynomial fitted to its own values should give its coefficients back,
    // so reading them in a different order from the model's would generally show up as a mismatch.
    const auto refit = qv::run_with_overrides(request, {{"z", json_number_array(fitted)}});
    if (!refit) return std::nullopt;
    const auto b2 = qv::output_as_numbers(refit->values, "coefficients");
    if (!b2 || b2->size() != b->size()) return std::nullopt;
    // The allowed gap is 1e-4 of the larger magnitude, so a coefficient of 5 may move by about
    // 0.0005. The negated test also rejects NaN.
    for (std::size_t i = 0; i < b->size(); ++i)
        if (!(std::fabs((*b2)[i] - (*b)[i]) <= 1e-4 * std::max({std::fabs((*b)[i]), std::fabs((*b2)[i]), 1e-6})))
            return std::nullopt;
    const std::optional<Extent> e = padded_extent(x, y, 0, 0.1);
    if (!e) return std::nullopt;
    const std::vector<double> xc = grid_centres(e->x0, e->x1, 24), yc = grid_centres(e->y0, e->y1, 24);
    Surface surface(24);
    // No model runs are spent on these 576 cells, so there is no minimum count to check as in the
    // other two surfaces.
    for (int i = 0; i < 24; ++i)
        for (int j = 0; j < 24; ++j) surface[i].push_back(trend_value(*b, xc[i], yc[j]));
    std::optional<PlotFrame> frame = plot_new_equal_aspect({e->x0, e->x1}, {e->y0, e->y1});
    if (!frame) return std::nullopt;
    const auto [vmin, vmax] = draw_surface_grid(*frame, xc, yc, surface);
    plot_dots(*frame, zip_pairs(x, y), 3, "");
    label_samples(*frame, x, y, *z);
    const std::string body =
        plot_finish(std::move(*frame), "x", "y", "fitted z: light " + fmt4(vmin) + " to dark " + fmt4(vmax));
    const std::vector<double>& c = *b;
    // The first three terms are common to both lengths that trend_value accepts; the second-degree
    // terms are added only when there are six. The index order must stay the same as in
    // trend_value, or the caption would state another surface than the one shaded.
    std::string equation = "z = " + fmt6(c[0]) + " + " + fmt6(c[1]) + "\u00b7x + " + fmt6(c[2]) + "\u00b7y";
    if (c.size() == 6)
        equation += " + " + fmt6(c[3]) + "\u00b7x\u00b2 + " + fmt6(c[4]) + "\u00b7x\u00b7y + " + fmt6(c[5]) + "\u00b7y\u00b2";
    const std::string caption = "A trend surface fitted to " + std::to_string(x.size()) + " samples (z = " +
                                format_number_list(*z) + " at the drawn points): the shading is " + equation +
                                " with the coefficients the model returns (evaluated on a grid; refitting the model to "
                                "the surface's own values gives the same coefficients); R\u00b2 = " +
                                fmt6(*r2) + ".";
    return qv::finish_figure(request, "map", "Trend surface through the samples", 340, caption, body);
}

}  // namespace geo
