// Planar vector analysis: the network path against the straight line, a
// line simplified at the stated and at a second tolerance found by running
// the model again, and the stated polygon beside four reference shapes, each
// scored by a run of the model.
#include <cmath>

#include "geospatial-analytics/src/figures/builders.hpp"
#include "geospatial-analytics/src/figures/kit/net_canvas.hpp"
#include "qv-engine/src/figures/figure_runs.hpp"
#include "qv-engine/src/figures/svg_draw.hpp"

namespace geo {

namespace {

// Turns the vertex indices returned by the model into coordinates, keeping their order. Indices
// arrive as doubles and are truncated before conversion. One index outside x or y rejects the
// whole list, since a line with a vertex left out would show a different simplification.
std::optional<std::vector<Point>> kept_vertex_points(const std::vector<double>& x, const std::vector<double>& y,
                                                     const std::vector<double>& kept) {
    std::vector<Point> out;
    for (double k : kept) {
        const std::uint64_t i = index_of_number(std::trunc(k));
        if (i >= x.size() || i >= y.size()) return std::nullopt;
        out.push_back({x[i], y[i]});
    }
    return out;
}

// Writes at most kCaptionListMax values and then an ellipsis with the full length of the list, not
// the number left out, so long lists do not swell the caption.
std::string format_plain_number_list(const std::vector<double>& v) {
    std::vector<std::string> parts;
    for (std::size_t i = 0; i < v.size() && i < kCaptionListMax; ++i) parts.push_back(fmt6(v[i]));
    if (v.size() > kCaptionListMax) parts.push_back("... (" + std::to_string(v.size()) + " values)");
    return join_texts(parts, ", ");
}

// A polygon as parallel x and y lists in drawing order. The first vertex is not repeated at the
// end, because the drawn path closes itself.
struct ReferenceShape {
    const char* name;
    std::vector<double> x, y;
};

}  // namespace

// Draws every edge in the same style and does not trace the route: the network distance appears in
// the legend text, and only the straight line between the two nodes is singled out. Node numbers
// count from 0 and index the rows of coords.
OptFigure fig_detour_path(FigureRequest& request) {
    const auto coords = qv::input_as_matrix(request, "coords");
    if (!coords) return std::nullopt;
    for (const std::vector<double>& row : *coords)
        if (row.size() != 2) return std::nullopt;
    const std::size_t n = coords->size();
    const auto edges = read_figure_edges(request);
    const auto ov = number_output_or_input(request, "origin"), dv = number_output_or_input(request, "destination");
    if (!edges || !ov || !dv) return std::nullopt;
    const std::uint64_t origin = index_of_number(*ov), destination = index_of_number(*dv);
    // These bounds checks, and the one on edges below, must come before the coordinate lookups
    // further down, which index without checking. They also reject an empty coords matrix, since
    // no index is below n = 0.
    if (origin >= n || destination >= n) return std::nullopt;
    for (const FigureEdge& e : *edges)
        if (e.from >= n || e.to >= n) return std::nullopt;
    const auto network = answer_number(request, "network_distance"), straight = answer_number(request, "euclidean_distance"),
               detour = answer_number(request, "detour_index");
    if (!network || !straight || !detour) return std::nullopt;
    std::vector<double> xs, ys;
    for (const std::vector<double>& row : *coords) {
        xs.push_back(row[0]);
        ys.push_back(row[1]);
    }
    // Equal scales on both axes keep lengths comparable in every direction, which a figure about
    // distances depends on.
    std::optional<PlotFrame> frame = plot_new_equal_aspect(xs, ys);
    if (!frame) return std::nullopt;
    for (const FigureEdge& e : *edges)
        plot_path(*frame, {{xs[e.from], ys[e.from]}, {xs[e.to], ys[e.to]}}, 2, "network, path " + fmt4(*network));
    plot_dashed_path(*frame, {{xs[origin], ys[origin]}, {xs[destination], ys[destination]}}, 0,
                     "straight line " + fmt4(*straight));
    plot_dots(*frame, zip_pairs(xs, ys), 3, "");
    for (std::size_t j = 0; j < n; ++j) {
        // Origin is tested first, so when both ends are the same node it is labelled as the origin
        // alone.
        const std::string label = std::to_string(j) + (j == origin ? " origin" : j == destination ? " destination" : "");
        plot_text(*frame, "middle", "qvp-lt", label, xs[j], ys[j], 0, -10);
    }
    const std::string body = plot_finish(std::move(*frame), "x", "y", "detour index " + fmt4(*detour));
    const std::string caption = "Nodes at the stated coordinates joined by the edges given: from node " +
                                std::to_string(origin) + " to node " + std::to_string(destination) +
                                " the model returns a network distance " + fmt6(*network) +
                                " against a straight-line distance " + fmt6(*straight) + ", a detour index of " +
                                fmt6(*detour) + ".";
    return qv::finish_figure(request, "map", "Network path against the straight line", 340, caption, body);
}

// Compares the stated simplification with a second one at a smaller tolerance, which the function
// finds by rerunning the model. Both are drawn over the full line from the vertex indices the
// model returns.
OptFigure fig_line_simplification(FigureRequest& request) {
    const auto xy = read_xy_inputs(request);
    const auto tolerance = si_number(request, "tolerance");
    const auto kept = qv::output_as_numbers(request.answer->values, "kept");
    if (!xy || !tolerance || !kept) return std::nullopt;
    const auto& [x, y] = *xy;
    std::optional<std::vector<double>> candidate;
    double candidate_tolerance = 0;
    // Tries ever smaller tolerances until the number of kept vertices differs from the stated
    // result. A stated tolerance of 10 is tried at 4, then 1, then 0.2. If the count never
    // changes, the last successful run is used, so the two lines may coincide. A failed run is
    // passed over, and only when none succeeds is there no figure.
    for (double factor : {0.4, 0.1, 0.02}) {
        const double t = factor * *tolerance;
        if (const auto a = qv::run_with_numbers(request, {{"tolerance", t}}))
            if (auto k = qv::output_as_numbers(a->values, "kept")) {
                candidate = std::move(k);
                candidate_tolerance = t;
                if (candidate->size() != kept->size()) break;
            }
    }
    if (!candidate) return std::nullopt;
    const auto kept_points = kept_vertex_points(x, y, *kept), second_points = kept_vertex_points(x, y, *candidate);
    if (!kept_points || !second_points) return std::nullopt;
    std::optional<PlotFrame> frame = plot_new_equal_aspect(x, y);
    if (!frame) return std::nullopt;
    const std::vector<Point> line = zip_pairs(x, y);
    plot_path(*frame, line, 3, "original line (" + std::to_string(x.size()) + " vertices)");
    if (line.size() <= 60) plot_dots(*frame, line, 3, "");
    // Drawn after the original and before the stated result, so the line for the stated tolerance
    // stays on top where they overlap. Dots are left out above 60 vertices, where they would crowd
    // the line.
    plot_path(*frame, *second_points, 2,
              "tolerance " + fmt4(candidate_tolerance) + ": " + std::to_string(candidate->size()) + " kept");
    if (second_points->size() <= 60) plot_dots(*frame, *second_points, 2, "");
    plot_path(*frame, *kept_points, 0, "tolerance " + fmt4(*tolerance) + ": " + std::to_string(kept->size()) + " kept");
    if (kept_points->size() <= 60) plot_dots(*frame, *kept_points, 0, "");
    const std::string body = plot_finish(std::move(*frame), "x", "y", "");
    const std::string caption =
        "A " + std::to_string(x.size()) +
        "-vertex line simplified by the Douglas-Peucker algorithm at two tolerances, the kept vertices as returned by "
        "the model: tolerance " +
        fmt6(candidate_tolerance) + " keeps " + std::to_string(candidate->size()) + " vertices (" +
        format_plain_number_list(*candidate) + "); tolerance " + fmt6(*tolerance) + " keeps " +
        std::to_string(kept->size()) + " (" + format_plain_number_list(*kept) + ").";
    return qv::finish_figure(request, "shape", "Line simplification at two tolerances", 340, caption, body);
}

// Scores four fixed shapes with the same model as the stated polygon, so that all five panels are
// comparable. A failed run or a missing score for one shape cancels the figure, because the title
// and caption speak of five.
OptFigure fig_compactness_shapes(FigureRequest& request) {
    using qv::svg_num1;
    const auto xy = read_xy_inputs(request);
    const auto pp = answer_number(request, "polsby_popper"), reock = answer_number(request, "reock");
    if (!xy || !pp || !reock) return std::nullopt;
    struct Panel {
        std::string name;
        std::vector<double> x, y;
        double pp, reock;
    };
    // The stated polygon has to stay first: the drawing loop recognises it by index 0 and gives it
    // its own style.
    std::vector<Panel> panels{{"stated polygon", xy->first, xy->second, *pp, *reock}};
    const ReferenceShape shapes[4] = {{"square", {0, 1, 1, 0}, {0, 0, 1, 1}},
                                      {"long strip", {0, 6, 6, 0}, {0, 0, 1, 1}},
                                      {"L shape", {0, 2, 2, 1, 1, 0}, {0, 0, 1, 1, 2, 2}},
                                      {"triangle", {0, 2, 1}, {0, 0, 1.7320508075688772}}};
    for (const ReferenceShape& s : shapes) {
        const auto a = qv::run_for_figure(request, request.key, {{"x", json_number_array(s.x)}, {"y", json_number_array(s.y)}});
        if (!a) return std::nullopt;
        const auto spp = qv::answer_has_finite(*a, "polsby_popper"), sr = qv::answer_has_finite(*a, "reock");
        if (!spp || !sr) return std::nullopt;
        panels.push_back({s.name, s.x, s.y, *spp, *sr});
    }
    qv::SvgCanvas canvas;
    canvas.height = 250;
    std::vector<std::string> rows;
    for (std::size_t i = 0; i < panels.size(); ++i) {
        const Panel& p = panels[i];
        // Centres of five columns of 104 units: 52, 156, 260, 364 and 468. Another panel would
        // need a narrower column or a wider canvas.
        const double cx = (static_cast<double>(i) + 0.5) * 104;
        const auto xr = finite_range(p.x).value_or(std::make_pair(0.0, 0.0));
        const auto yr = finite_range(p.y).value_or(std::make_pair(0.0, 0.0));
        const double w = xr.second - xr.first, h = yr.second - yr.first;
        // The larger extent sets one scale for both axes, so shapes keep their proportions and
        // sizes are not comparable between panels. The floor of 1e-12 prevents division by zero
        // when all the points coincide.
        const double m = std::max(std::isnan(h) ? w : std::max(w, h), 1e-12);
        const double s = 80 / m;
        std::string d;
        for (std::size_t k = 0; k < p.x.size() && k < p.y.size(); ++k) {
            // Centres the shape on cx and on y = 120, flipping y because SVG counts downwards. The
            // 6 × 1 strip has scale 80 / 6 = 13.33, so it is 80 wide and about 13.3 tall, from y =
            // 126.7 at its base to 113.3 at its top.
            const double px = cx - w * s / 2 + (p.x[k] - xr.first) * s;
            const double py = 120 + h * s / 2 - (p.y[k] - yr.first) * s;
            d += (k == 0 ? "M" : "L") + svg_num1(px) + "," + svg_num1(py) + " ";
        }
        const bool stated = i == 0;
        // The same outline is written twice with different classes, the second over the first, and
        // Z closes each path back to its first vertex.
        canvas.body += std::string("<path class=\"") + (stated ? "qvp-s" : "qvp-s4") + "\" d=\"" + d +
                       "Z\"/><path class=\"" + (stated ? "qvp-c" : "qvp-c4") + "\" d=\"" + d + "Z\"/>";
        qv::svg_text_clamped(canvas, "middle", "qvp-bt", p.name, cx, 40);
        qv::svg_text_clamped(canvas, "middle", "qvp-vt", "PP " + fmt4(p.pp), cx, 200);
        qv::svg_text_clamped(canvas, "middle", "qvp-vt", "Reock " + fmt4(p.reock), cx, 218);
        rows.push_back(p.name + ": Polsby-Popper " + fmt6(p.pp) + ", Reock " + fmt6(p.reock));
    }
    // These four outputs appear only in the caption, yet a missing one still cancels the figure
    // and discards the finished drawing.
    const auto area = answer_number(request, "area"), perimeter = answer_number(request, "perimeter"),
               sb = answer_number(request, "schwartzberg"), hull = answer_number(request, "convex_hull_ratio");
    if (!area || !perimeter || !sb || !hull) return std::nullopt;
    const std::string caption = "Five polygons and the compactness scores the model returns for each (1 = a circle): " +
                                join_texts(rows, "; ") + ". The stated polygon (" + format_number_list(xy->first) +
                                "; " + format_number_list(xy->second) + ") has area " + fmt6(*area) + ", perimeter " +
                                fmt6(*perimeter) + ", Schwartzberg " + fmt6(*sb) + ", convex-hull ratio " + fmt6(*hull) +
                                ".";
    return qv::finish_figure(request, "polygons", "Compactness of five shapes", 250, caption, canvas.body);
}

}  // namespace geo
