// Elevation windows (slope and aspect as a downslope arrow, the curvature
// and ruggedness values beside the window, hillshade as the sun's azimuth
// turns) and the line-of-sight profile with one sight line per target.
#include <cmath>

#include "geospatial-analytics/src/figures/builders.hpp"
#include "geospatial-analytics/src/figures/kit/value_grid.hpp"
#include "qv-engine/src/figures/figure_runs.hpp"
#include "qv-engine/src/text/json.hpp"

namespace geo {

namespace {

using qv::svg_num1;
// Radians per degree, π/180, so 90 becomes about 1.5708. The compass figure uses it both for
// placing points and for its direction labels.
constexpr double kDeg = 0.017453292519943295;

// Sight lines drawn at most; a longer profile keeps targets spread evenly
// along it so the figure stays readable and bounded in size.
constexpr std::size_t kMaxSightLines = 200;

}  // namespace

// Needs a window of exactly three rows of three, since the arrow is anchored at fixed canvas
// coordinates that match a 3 × 3 grid. The slope and aspect are read from the model's answer and
// not recomputed here. If one of those numbers or the cell size is missing, the request yields no
// figure.
OptFigure fig_slope_aspect_window(FigureRequest& request) {
    const auto window = qv::input_as_matrix(request, "window");
    if (!window || window->size() != 3) return std::nullopt;
    for (const auto& row : *window)
        if (row.size() != 3) return std::nullopt;
    const auto slope = answer_number(request, "slope_deg"), percent = answer_number(request, "slope_percent"),
               aspect = answer_number(request, "aspect_deg");
    const auto cell = si_number(request, "cell_size");
    if (!slope || !percent || !aspect || !cell) return std::nullopt;
    qv::SvgCanvas canvas;
    canvas.height = 330;
    // The grid starts at (140, 50) with cells of 80, so its centre is 140 + 120 = 260 across and
    // 50 + 120 = 170 down. The arrow below is built around that point, so moving or resizing the
    // grid means changing the arrow's constants too.
    draw_value_grid(canvas, *window, "", false, 140, 50, 80);
    // A flat window has no downslope direction, so at a slope of 1e-9 or less the arrow is left
    // out while the labels and caption are still written.
    if (*slope > 1e-9) {
        const double a = *aspect * 3.141592653589793 / 180;
        // Aspect runs clockwise from north and SVG y grows downwards, hence sin for x and minus
        // cos for y. The tail sits 20 units behind the centre and the tip 105 ahead: an aspect of
        // 90 gives an arrow from (240, 170) to (365, 170), pointing east.
        draw_arrow(canvas, "qvp-c", 260 - 20 * std::sin(a), 170 + 20 * std::cos(a), 260 + 105 * std::sin(a),
                   170 - 105 * std::cos(a));
    }
    qv::svg_text_clamped(canvas, "start", "qvp-bt", "slope " + degrees_label(*slope) + " (" + fmt4(*percent) + " %)", 16, 22);
    qv::svg_text_clamped(canvas, "end", "qvp-vt", "downslope, aspect " + degrees_label(*aspect) + " from north", 504, 22);
    qv::svg_text_clamped(canvas, "middle", "qvp-lt", "cell size " + fmt4(*cell) + " m, north at the top", 260, 312);
    const std::string caption =
        "The 3 \u00d7 3 elevation window (cell size " + fmt6(*cell) +
        " m, north at the top; values as given) and the slope and aspect the model returns for its centre: slope " +
        degrees_label(*slope) + " (" + fmt6(*percent) + " %), aspect " + degrees_label(*aspect) +
        " clockwise from north, drawn as an arrow pointing downslope.";
    return qv::finish_figure(request, "window", "Slope and aspect of an elevation window", 330, caption, canvas.body);
}

// Serves more than one model: the request key picks the title, and the numbers beside the grid are
// whatever the answer holds, listed by name. The window may be any rectangle from 1 × 1 to 12 ×
// 12.
OptFigure fig_terrain_window_matrix(FigureRequest& request) {
    const auto window = qv::input_as_matrix(request, "window");
    // The emptiness test has to come before the reads of row 0, which would otherwise index into
    // an empty matrix. The column count of row 0 then becomes the reference for the ragged-row
    // check that follows.
    if (!window || window->empty() || window->size() > 12 || (*window)[0].size() > 12 || (*window)[0].empty())
        return std::nullopt;
    for (const auto& row : *window)
        if (row.size() != (*window)[0].size()) return std::nullopt;
    std::vector<std::pair<std::string, double>> returned;
    // Keeps the finite numeric outputs in the order of the answer. Values of another kind, and
    // numbers that do not convert to a finite double, are skipped without refusing the figure.
    for (const qv::AnswerValue& v : request.answer->values)
        if (v.value.kind == qv::JsonKind::Number)
            if (const auto x = qv::json_number_f64(v.value); x && std::isfinite(*x)) returned.push_back({v.name, *x});
    const double R = static_cast<double>(window->size()), C = static_cast<double>((*window)[0].size());
    // Cell side that fits the grid into 300 by 240 units, capped at 80. A 3 × 3 window gives
    // min(100, 80, 80) = 80, and a 12 × 12 window gives min(25, 20, 80) = 20.
    const double h = std::min({300 / C, 240 / R, 80.0});
    // The height must cover both the grid and the list of values. For a 3 × 3 window the grid
    // needs 3 · 80 + 90 = 330. Ten values need 26 · 10 + 60 = 320, so the grid decides, while
    // eleven need 346 and stretch the canvas. The allowance of 26 per value stays ahead of the
    // 24-unit line step used below.
    const double H = std::max(R * h + 90, 26 * static_cast<double>(returned.size()) + 60);
    qv::SvgCanvas canvas;
    canvas.height = H;
    draw_value_grid(canvas, *window, "window (input)", false, 40, 60, h);
    qv::svg_text_clamped(canvas, "start", "qvp-bt", "returned", 70 + C * h, 64);
    std::vector<std::string> texts;
    for (std::size_t i = 0; i < returned.size(); ++i) {
        qv::svg_text_clamped(canvas, "start", "qvp-vt", returned[i].first + " = " + fmt4(returned[i].second), 70 + C * h,
                             90 + 24 * static_cast<double>(i));
        texts.push_back(returned[i].first + " = " + fmt6(returned[i].second));
    }
    const auto cell = si_number(request, "cell_size");
    const std::string caption = "The elevation window as a heat map (rows and columns as given; each cell shaded by its "
                                "value) and what the model returns for it: " +
                                join_texts(texts, ", ") + "." + (cell ? " Cell size " + fmt6(*cell) + " m." : "");
    return qv::finish_figure(request, "matrix",
                             request.key == "geo_terrain_curvature" ? "Terrain curvature of a window"
                                                                    : "Terrain ruggedness of a window",
                             H, caption, canvas.body);
}

// Reruns the model around the compass at two sun altitudes and draws each set of hillshade values
// as a polar curve. The stated sun is then marked from the original answer, not from a rerun, so
// its marker can fall between the sampled azimuths.
OptFigure fig_hillshade_compass(FigureRequest& request) {
    const auto azimuth = si_number(request, "sun_azimuth"), altitude = si_number(request, "sun_altitude");
    const auto shade = answer_number(request, "hillshade");
    if (!azimuth || !altitude || !shade) return std::nullopt;
    // Picks a comparison altitude well away from the stated one: 30 is paired with 60, and 45 with
    // 20. The split at 32.5 keeps the two at least 12.5 degrees apart, so the curves do not stand
    // for the same sun.
    const double second = *altitude < 32.5 ? 60 : 20;
    // Maps an azimuth in degrees and a hillshade value to canvas coordinates around (250, 236),
    // with north up and east to the right. The value 255 lies at radius 170, so azimuth 90 with
    // value 255 lands at (420, 236). The rings below repeat the same 170 / 255 scale and must
    // change with it.
    auto place = [](double a, double v) {
        const double r = 170 * v / 255;
        return Point{250 + r * std::sin(a * kDeg), 236 - r * std::cos(a * kDeg)};
    };
    struct Curve {
        double altitude;
        std::vector<Point> points;
    };
    std::vector<Curve> curves;
    for (double alt : {*altitude, second}) {
        Curve c{alt, {}};
        // Takes 37 samples for 36 directions: the last one runs the model at fmod(360, 360) = 0
        // but is stored at 360, which brings the curve back to its start. A run that fails or
        // gives no finite hillshade is skipped, and the path then joins its neighbours directly.
        for (int i = 0; i <= 36; ++i) {
            const double a = 10.0 * i;
            if (const auto run = qv::run_with_numbers(request, {{"sun_azimuth", std::fmod(a, 360)}, {"sun_altitude", alt}}))
                if (const auto h = qv::answer_has_finite(*run, "hillshade")) c.points.push_back({a, *h});
        }
        // A curve with fewer than six samples is dropped as too sparse to show a shape. This also
        // guarantees that the path text built later is not empty when its trailing space is
        // removed.
        if (c.points.size() >= 6) curves.push_back(std::move(c));
    }
    if (curves.empty()) return std::nullopt;
    qv::SvgCanvas canvas;
    canvas.height = 440;
    for (const auto& [v, label] : {std::pair{64.0, "64"}, {128.0, "128"}, {192.0, "192"}, {255.0, "255"}}) {
        const double r = 170 * v / 255;
        canvas.body += "<circle class=\"qvp-c4\" cx=\"250\" cy=\"236\" r=\"" + svg_num1(r) + "\" stroke-dasharray=\"4 4\"/>";
        qv::svg_text_clamped(canvas, "start", "qvp-lt", label, 254, 236 - r - 3);
    }
    static const char* const kDirections[12] = {"N",    "30\u00b0",  "60\u00b0",  "E",    "120\u00b0", "150\u00b0",
                                                "S",    "210\u00b0", "240\u00b0", "W",    "300\u00b0", "330\u00b0"};
    for (int j = 0; j < 12; ++j) {
        const double t = 30.0 * j * kDeg;
        // Labels sit at radius 186, which is 16 units outside the 255 ring, and the extra 5 lowers
        // the text baseline so that the words look centred on their direction.
        qv::svg_text_clamped(canvas, "middle", "qvp-lt", kDirections[j], 250 + 186 * std::sin(t), 236 - 186 * std::cos(t) + 5);
    }
    for (std::size_t k = 0; k < curves.size(); ++k) {
        std::string d;
        for (std::size_t i = 0; i < curves[k].points.size(); ++i) {
            const Point p = place(curves[k].points[i].first, curves[k].points[i].second);
            d += (i == 0 ? "M" : "L") + svg_num1(p.first) + "," + svg_num1(p.second) + " ";
        }
        d.pop_back();
        canvas.body += std::string("<path class=\"") + (k == 0 ? "qvp-c" : "qvp-c3") + "\" d=\"" + d + "\"/>";
        const double kd = static_cast<double>(k);
        canvas.body += std::string("<rect class=\"") + (k == 0 ? "qvp-b" : "qvp-b3") + "\" x=\"330\" y=\"" +
                       svg_num1(18 * kd + 12) + "\" width=\"12\" height=\"10\"/>";
        // The label takes its altitude from the curve itself and not from the position k, so it
        // stays correct if the other curve was dropped.
        qv::svg_text_clamped(canvas, "start", "qvp-lt", "sun " + degrees_label(curves[k].altitude) + " high", 348, 18 * kd + 21);
    }
    const Point sun = place(*azimuth, *shade);
    canvas.body += "<circle class=\"qvp-m\" cx=\"" + svg_num1(sun.first) + "\" cy=\"" + svg_num1(sun.second) + "\" r=\"6\"/>";
    qv::svg_text_clamped(canvas, "start", "qvp-vt", "sun at " + degrees_label(*azimuth) + ": hillshade " + fmt4(*shade), 16, 22);
    const auto cell = si_number(request, "cell_size");
    const auto illumination = answer_number(request, "illumination");
    if (!cell || !illumination) return std::nullopt;
    const std::string caption =
        "Hillshade of the stated 3 \u00d7 3 window (cell size " + fmt6(*cell) +
        " m) as the sun goes round: distance from the centre is the hillshade value (0 to 255) the model returns for a "
        "sun at that azimuth (clockwise from north, every 10\u00b0), at altitudes " +
        degrees_label(*altitude) + " and " + degrees_label(second) + ". Marked: the sun at " + degrees_label(*azimuth) +
        ", altitude " + degrees_label(*altitude) + ", hillshade " + fmt6(*shade) + " (illumination " +
        fmt6(*illumination) + ").";
    return qv::finish_figure(request, "compass", "Hillshade as the sun's azimuth turns", 440, caption, canvas.body);
}

// Draws the ground, the eye and the sight lines from the inputs and takes visibility from the
// model's output. The lists d, z and visible are parallel, one entry per profile point, so unequal
// lengths or fewer than two points yield no figure. Point 0 is where the observer stands.
OptFigure fig_line_of_sight_profile(FigureRequest& request) {
    const auto d = qv::input_as_number_list(request, "d"), z = qv::input_as_number_list(request, "z");
    const auto visible = qv::output_as_numbers(request.answer->values, "visible");
    if (!d || !z || !visible || d->size() != z->size() || visible->size() != d->size() || d->size() < 2)
        return std::nullopt;
    const auto ho = si_number(request, "observer_height"), ht = si_number(request, "target_height");
    if (!ho || !ht) return std::nullopt;
    const std::size_t n = d->size();
    const std::vector<Point> profile = zip_pairs(*d, *z);
    std::vector<Point> targets;
    for (const Point& p : profile) targets.push_back({p.first, p.second + *ht});
    const Point eye{(*d)[0], (*z)[0] + *ho};
    std::vector<double> xs = xs_of_points(profile), ys = ys_of_points(profile);
    // The raised targets and the eye join the terrain in the axis ranges. Without them, sight
    // lines ending above the highest ground could leave the plot.
    for (const Point& p : targets) {
        xs.push_back(p.first);
        ys.push_back(p.second);
    }
    xs.push_back(eye.first);
    ys.push_back(eye.second);
    std::optional<PlotFrame> frame = plot_new(xs, ys, false);
    if (!frame) return std::nullopt;
    const double y_low = frame->y.min;
    // Turns the profile into a closed area by adding two corners at the bottom of the y axis,
    // first below the last point and then below the first. That order keeps the outline from
    // crossing itself.
    std::vector<Point> ground = profile;
    ground.push_back({profile.back().first, y_low});
    ground.push_back({profile.front().first, y_low});
    plot_polygon(*frame, ground, 3, "terrain (input)");
    std::size_t count = 0;
    // Starts at 1 because the observer's own point is not a target, which is why the caption
    // counts out of n - 1.
    for (std::size_t i = 1; i < n; ++i) count += (*visible)[i] != 0;
    // Every target counts in the caption; at most kMaxSightLines of them are drawn.
    const std::size_t stride = (n - 1 + kMaxSightLines - 1) / kMaxSightLines;
    std::vector<Point> drawn_targets;
    // With 201 points there are 200 targets and the stride is 1. With 202 points it becomes 2, and
    // targets 1, 3, ..., 201 give 101 lines. Dots are collected in the same loop, so a target
    // without a sight line gets no dot either.
    for (std::size_t i = 1; i < n; i += stride) {
        if ((*visible)[i] != 0) plot_path(*frame, {eye, targets[i]}, 1, "visible");
        else plot_dashed_path(*frame, {eye, targets[i]}, 0, "hidden");
        drawn_targets.push_back(targets[i]);
    }
    plot_dots(*frame, drawn_targets, 3, "");
    // The sight lines fan out from the eye: its label is the plot's note, clear of them.
    plot_marker(*frame, "", eye.first, eye.second);
    // The frame is moved into the finishing call, so everything that draws on it has to come
    // before this line.
    const std::string body = plot_finish(std::move(*frame), "distance along the profile [m]", "elevation [m]",
                                         "observer +" + fmt4(*ho) + " m");
    std::string caption = "A terrain profile (elevations " + format_number_list(*z) + " m at " + format_number_list(*d) +
                          " m) seen by an observer " + fmt6(*ho) + " m above the first point, looking at targets " +
                          fmt6(*ht) + " m above each point (curvature: " +
                          qv::input_as_text(request, "curvature").value_or("") +
                          "): sight lines are drawn solid where the model returns the point as visible and dashed where "
                          "hidden; " +
                          std::to_string(count) + " of the " + std::to_string(n - 1) + " other points are visible.";
    if (stride > 1) caption += " Every " + std::to_string(stride) + "th sight line is drawn.";
    return qv::finish_figure(request, "profile", "Line of sight along a terrain profile", 340, caption, body);
}

}  // namespace geo
