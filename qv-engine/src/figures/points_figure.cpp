// Points and vectors in the plane, on one scale for both axes: a two-column
// matrix input as points (coloured by a label list, with small matrices as
// squares, two-entry vectors as stars and the line w.x + b = 0), or, without
// one, the answer's two-entry vectors as arrows from the origin.
#include <algorithm>
#include <cmath>

#include "qv-engine/src/figures/figure_chooser.hpp"
#include "qv-engine/src/figures/figure_number.hpp"
#include "qv-engine/src/text/num.hpp"
#include "qv-engine/src/text/utf8.hpp"

namespace qv {

namespace {

using Point = std::pair<double, double>;

// The matrix input whose rows become the circles. Its name is kept for the title and caption, and
// to leave this input out of the squares.
struct PointsMatrix {
    std::string name;
    std::vector<Point> points;
};

struct PointSet {
    std::string name;
    std::vector<Point> points;
};

// One text per point, in row order. points_figure reads texts[i] for each row without a check, so
// point_labels returns only lists whose length is the number of rows.
struct Labels {
    std::string source;
    std::vector<std::string> texts;
};

// What one pass over the inputs gathers. The pointers in read point into ctx.inputs, so a Scan
// must not outlive the context it was made from.
struct Scan {
    std::optional<PointsMatrix> matrix;
    std::vector<PlaneVector> vectors;
    std::vector<std::pair<const NamedInput*, TypedInput>> read;  // inputs that converted, in order
};

std::string f4(double x) { return figure_number(x, 4); }

// Reads the first two entries of each row unchecked, so a caller must pass rows with at least two.
std::vector<Point> rows_as_points(const std::vector<std::vector<double>>& rows) {
    std::vector<Point> out;
    for (const auto& r : rows) out.push_back({r[0], r[1]});
    return out;
}

// Inputs that do not convert are passed over. The first two-column matrix of 3 to 400 rows becomes
// the point cloud; a later one, or a 2 by 2 matrix, is kept in read only and may still be drawn as
// squares.
Scan scan_inputs(const ChooserContext& ctx) {
    Scan scan;
    for (const NamedInput& in : ctx.inputs) {
        std::optional<TypedInput> t = declared_typed_input(ctx.descriptors, in);
        if (!t) continue;
        if (t->kind() == TypedInput::Kind::Matrix) {
            const auto& m = t->as_matrix();
            if (!scan.matrix && m.size() >= 3 && m.size() <= 400 && m.front().size() == 2)
                scan.matrix = PointsMatrix{in.name, rows_as_points(m)};
        } else if (t->kind() == TypedInput::Kind::Vector && t->as_vector().size() == 2) {
            scan.vectors.push_back({in.name, t->as_vector()[0], t->as_vector()[1], false});
        }
        // The move comes last, after the matrix and vector have been read from t. The address
        // stays valid because the loop variable is a reference into ctx.inputs.
        scan.read.push_back({&in, std::move(*t)});
    }
    return scan;
}

// Answers are searched before inputs, so a computed grouping colours the points in preference to a
// given one. An answer qualifies with exactly n entries, all numbers or strings; an input must be
// a numeric vector of n entries.
std::optional<Labels> point_labels(const ChooserContext& ctx, const Scan& scan, std::size_t n) {
    for (const AnswerOutput& o : ctx.outputs) {
        if (o.value.kind != JsonKind::Array || o.value.items.size() != n) continue;
        if (!std::all_of(o.value.items.begin(), o.value.items.end(), [](const JsonValue& e) {
                return e.kind == JsonKind::Number || e.kind == JsonKind::String;
            }))
            continue;
        Labels labels{o.name, {}};
        // A number without a finite value is labelled as 0.0 instead of being left out, which
        // keeps the texts in step with the rows.
        for (const JsonValue& e : o.value.items)
            labels.texts.push_back(e.kind == JsonKind::String ? e.text : f4(finite_json_number(e).value_or(0.0)));
        return labels;
    }
    for (const auto& [in, t] : scan.read)
        if (t.kind() == TypedInput::Kind::Vector && t.as_vector().size() == n)
            return Labels{in->name, number_texts(t.as_vector())};
    return std::nullopt;
}

// The four classes repeat, so k = 4 looks like k = 0; the legend is therefore limited to four
// distinct labels.
std::string point_class(std::size_t k) {
    static constexpr const char* kClasses[4] = {"qvp-d", "qvp-d2", "qvp-d3", "qvp-d4"};
    return kClasses[k % 4];
}

// Needs scan.matrix to be set. Everything to be drawn is collected first, because the window must
// be known before any mark can be placed.
std::optional<FigureContent> points_figure(const ChooserContext& ctx, const Scan& scan) {
    const PointsMatrix& pm = *scan.matrix;
    const std::size_t n = pm.points.size();
    const std::optional<Labels> labels = point_labels(ctx, scan, n);

    std::vector<PointSet> squares;
    for (const AnswerOutput& o : ctx.outputs)
        if (std::optional<std::vector<std::vector<double>>> m = matrix_from_json(o.value); m && m->front().size() == 2)
            squares.push_back({o.name, rows_as_points(*m)});
    // Other inputs count as squares only up to 20 rows. The point matrix is recognised by name, so
    // it is not drawn a second time.
    for (const auto& [in, t] : scan.read) {
        if (t.kind() != TypedInput::Kind::Matrix || in->name == pm.name) continue;
        const auto& m = t.as_matrix();
        if (!m.empty() && m.size() <= 20 && m.front().size() == 2) squares.push_back({in->name, rows_as_points(m)});
    }

    const PlaneVector* w = nullptr;
    for (const PlaneVector& v : scan.vectors)
        if (v.name == "w") {
            w = &v;
            break;
        }
    // Only the first input named b is looked at, whether or not its text reads as a number, and
    // the unit read with it is dropped.
    std::optional<double> b;
    for (const NamedInput& in : ctx.inputs) {
        if (in.name != "b") continue;
        if (std::optional<std::string> text = input_value_text(in.value))
            if (std::optional<std::pair<double, std::string>> read = number_with_unit(*text)) b = read->first;
        break;
    }
    // The line needs both w and b. An input vector named w is not drawn as a star even when b is
    // absent.
    const bool separator = w && b;
    std::vector<const PlaneVector*> stars;
    for (const PlaneVector& v : scan.vectors)
        if (v.name != "w") stars.push_back(&v);

    // The window spans points, squares and stars. w stays out of it, since it gives the direction
    // across the line and is not a position in the plane.
    std::vector<double> xs;
    std::vector<double> ys;
    auto take = [&](const Point& p) {
        xs.push_back(p.first);
        ys.push_back(p.second);
    };
    for (const Point& p : pm.points) take(p);
    for (const PointSet& s : squares)
        for (const Point& p : s.points) take(p);
    for (const PlaneVector* v : stars) take({v->x, v->y});
    const PlaneWindow win = equal_scale_window(xs, ys);
    auto px = [&](double x) { return axis_pixel(win.x, x); };
    auto py = [&](double y) { return axis_pixel(win.y, y); };

    std::string body;
    draw_axes(body, win.x, win.y, "First column", "Second column", ctx.answer_text);
    // The clip rectangle is the axis frame. It is needed because the line's ends are computed at
    // the window's left and right, where its height can lie far outside the frame.
    body += "<clipPath id=\"CLIPID\"><rect x=\"96\" y=\"44\" width=\"408\" height=\"234\"/></clipPath>"
            "<g clip-path=\"url(#CLIPID)\">";
    if (separator) {
        // Solves w.x + b = 0 at both x limits: w = (1, 2) and b = -4 give y = 2 at x = 0 and y = 0
        // at x = 4. With w.y practically zero the line is upright at x = -b / w.x, so w = (2, 0)
        // and b = -6 give x = 3. If both entries vanish there is no line.
        const double x0 = win.x.lo, x1 = win.x.hi, y0 = win.y.lo, y1 = win.y.hi;
        std::optional<std::pair<Point, Point>> ends;
        if (std::fabs(w->y) > 1e-300)
            ends = {{x0, -(w->x * x0 + *b) / w->y}, {x1, -(w->x * x1 + *b) / w->y}};
        else if (std::fabs(w->x) > 1e-300)
            ends = {{-*b / w->x, y0}, {-*b / w->x, y1}};
        if (ends)
            body += "<line class=\"qvp-c4\" stroke-dasharray=\"6 4\" x1=\"" + svg_num1(px(ends->first.first)) +
                    "\" y1=\"" + svg_num1(py(ends->first.second)) + "\" x2=\"" + svg_num1(px(ends->second.first)) +
                    "\" y2=\"" + svg_num1(py(ends->second.second)) + "\"/>";
    }
    // Labels in order of first appearance; the position is the colour. Labels a, b, a give 0, 1,
    // 0, and without labels each point gets 0.
    std::vector<std::string> distinct;
    for (std::size_t i = 0; i < n; ++i) {
        std::size_t k = 0;
        if (labels) {
            auto it = std::find(distinct.begin(), distinct.end(), labels->texts[i]);
            // Taken before the push_back, which may invalidate the iterator. For a new label it
            // equals the current size, the very place the label is about to take.
            k = static_cast<std::size_t>(it - distinct.begin());
            if (it == distinct.end()) distinct.push_back(labels->texts[i]);
        }
        body += "<circle class=\"" + point_class(k) + "\" cx=\"" + svg_num1(px(pm.points[i].first)) + "\" cy=\"" +
                svg_num1(py(pm.points[i].second)) + "\" r=\"5\"/>";
    }
    for (const PointSet& s : squares)
        for (std::size_t i = 0; i < s.points.size() && i < 40; ++i)
            body += "<rect class=\"qvp-k\" x=\"" + svg_num1(px(s.points[i].first) - 6) + "\" y=\"" +
                    svg_num1(py(s.points[i].second) - 6) + "\" width=\"12\" height=\"12\"/>";
    // One closed stroke through five tips, crossing itself to form the star around (x, y).
    for (const PlaneVector* v : stars) {
        const double x = px(v->x);
        const double y = py(v->y);
        body += "<path class=\"qvp-m\" d=\"M" + svg_num1(x) + "," + svg_num1(y - 9) + " L" + svg_num1(x + 8) + "," +
                svg_num1(y + 6) + " L" + svg_num1(x - 8) + "," + svg_num1(y - 3) + " L" + svg_num1(x + 8) + "," +
                svg_num1(y - 3) + " L" + svg_num1(x - 8) + "," + svg_num1(y + 6) + " Z\"/>";
    }
    body += "</g>";
    // Drawn after the clipped group is closed, as the legend row lies above the frame and would be
    // cut away inside it.
    if (labels && !distinct.empty() && distinct.size() <= 4) {
        std::vector<LegendItem> legend;
        for (std::size_t k = 0; k < distinct.size(); ++k)
            legend.push_back({labels->source + " " + distinct[k], point_class(k)});
        draw_legend_row(body, legend);
    }

    FigureContent out;
    out.body = std::move(body);
    out.title = "The points of " + pm.name + " in the plane";
    out.caption = "The " + std::to_string(n) + " rows of " + pm.name + " as points (first column across, second up)";
    if (labels) out.caption += ", coloured by " + labels->source;
    out.caption += ".";
    for (const PointSet& s : squares)
        out.caption += " Squares: " + s.name + " (" + std::to_string(s.points.size()) + " points).";
    for (const PlaneVector* v : stars) out.caption += " Star: " + v->name + " = (" + f4(v->x) + ", " + f4(v->y) + ").";
    if (separator) out.caption += " Line: where w.x + b = 0.";
    return out;
}

// Takes the input vectors by value and appends the two-entry answers, then filters the joint list.
// Gives nothing unless two non-zero vectors of one unit remain, at least one of them an answer.
std::optional<FigureContent> vectors_figure(const ChooserContext& ctx, std::vector<PlaneVector> vectors) {
    std::optional<std::string> unit;
    for (const AnswerOutput& o : ctx.outputs) {
        if (o.value.kind != JsonKind::Array || o.value.items.size() != 2) continue;
        std::optional<std::vector<double>> xy = finite_numbers(o.value.items);
        if (!xy) continue;
        vectors.push_back({o.name, (*xy)[0], (*xy)[1], true});
        // The first two-entry answer decides the unit; vectors in another unit are dropped below,
        // as one scale cannot serve both.
        if (!unit) unit = o.unit;
    }
    if (unit) std::erase_if(vectors, [&](const PlaneVector& v) { return !same_unit_vector(ctx, *unit, v); });
    std::vector<std::string> zero;
    // The predicate also records the names it removes, for the caption. A zero vector has no
    // direction to draw.
    std::erase_if(vectors, [&](const PlaneVector& v) {
        if (v.x != 0 || v.y != 0) return false;
        zero.push_back(v.name);
        return true;
    });
    if (vectors.size() < 2 ||
        std::none_of(vectors.begin(), vectors.end(), [](const PlaneVector& v) { return v.from_output; }))
        return std::nullopt;
    if (vectors.size() > 5) vectors.resize(5);

    // Starting from 0 keeps the origin, where each arrow begins, inside the window.
    std::vector<double> xs{0.0};
    std::vector<double> ys{0.0};
    for (const PlaneVector& v : vectors) {
        xs.push_back(v.x);
        ys.push_back(v.y);
    }
    const PlaneWindow win = equal_scale_window(xs, ys);
    std::string body;
    draw_axes(body, win.x, win.y, "First entry", "Second entry", ctx.answer_text);
    const double ox = axis_pixel(win.x, 0);
    const double oy = axis_pixel(win.y, 0);
    std::vector<std::string> items;
    for (std::size_t k = 0; k < vectors.size(); ++k) {
        const PlaneVector& v = vectors[k];
        static constexpr const char* kLine[3] = {"qvp-c", "qvp-c2", "qvp-c3"};
        static constexpr const char* kDot[3] = {"qvp-d", "qvp-d2", "qvp-d3"};
        const std::string line_class = v.from_output ? kLine[k % 3] : "qvp-c4";
        const std::string dot_class = v.from_output ? kDot[k % 3] : "qvp-d4";
        const double tx = axis_pixel(win.x, v.x);
        const double ty = axis_pixel(win.y, v.y);
        const std::string label = v.name + " (" + f4(v.x) + ", " + f4(v.y) + ")";
        // Width estimated at 7.6 units a character. A 12-character label takes 91.2: from a tip at
        // 400 it ends at 498.2 and stands to the right, while from 450 it would end at 548.2, past
        // 516, so it ends at 443 instead. The maximum with width + 4 keeps its left end inside the
        // figure.
        const double width = 7.6 * static_cast<double>(utf8_length(label));
        const bool start = tx + 7 + width <= 516;
        const double lx = start ? tx + 7 : std::max(tx - 7, width + 4);
        const double ly = std::max(ty - 7, 16.0);
        body += "<line class=\"" + line_class + "\" x1=\"" + svg_num1(ox) + "\" y1=\"" + svg_num1(oy) + "\" x2=\"" +
                svg_num1(tx) + "\" y2=\"" + svg_num1(ty) + "\"/><circle class=\"" + dot_class + "\" cx=\"" +
                svg_num1(tx) + "\" cy=\"" + svg_num1(ty) + "\" r=\"4.5\"/><text class=\"qvp-bt\" x=\"" + svg_num1(lx) +
                "\" y=\"" + svg_num1(ly) + "\" text-anchor=\"" + (start ? "start" : "end") + "\">" +
                escape_xml_text(label) + "</text>";
        items.push_back(v.name + " = (" + f4(v.x) + ", " + f4(v.y) + ")");
    }
    FigureContent out;
    out.body = std::move(body);
    out.title = "The vectors in the plane";
    out.caption = "Each vector drawn from the origin: " + join_texts(items, ", ") + " (answers drawn bold).";
    if (!zero.empty()) out.caption += " Zero (not drawn): " + join_texts(zero, ", ") + ".";
    return out;
}

}  // namespace

// Labels are compared as these texts, so numbers that are written alike share one colour.
std::vector<std::string> number_texts(const std::vector<double>& numbers) {
    std::vector<std::string> out;
    for (double x : numbers) out.push_back(f4(x));
    return out;
}

// Finds the vector's own unit by name, among the answers or the input descriptors according to
// from_output. A name that is not found leaves the unit empty.
bool same_unit_vector(const ChooserContext& ctx, std::string_view unit, const PlaneVector& v) {
    std::string_view own;
    if (v.from_output) {
        for (const AnswerOutput& o : ctx.outputs)
            if (o.name == v.name) {
                own = o.unit;
                break;
            }
    } else if (const InputDescriptor* d = first_descriptor(ctx.descriptors, v.name)) {
        own = d->unit;
    }
    return own == unit;
}

// Declines as soon as one input is declared as edges. Otherwise a point matrix takes precedence,
// and the arrows are tried only without one.
std::optional<FigureContent> plane_points_figure(const ChooserContext& ctx) {
    Scan scan = scan_inputs(ctx);
    for (const NamedInput& in : ctx.inputs)
        if (const InputDescriptor* d = first_descriptor(ctx.descriptors, in.name); d && d->type == "edges")
            return std::nullopt;
    if (scan.matrix) return points_figure(ctx, scan);
    return vectors_figure(ctx, std::move(scan.vectors));
}

}  // namespace qv
