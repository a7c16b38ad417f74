// The marks of the plot kit: each converts data to pixels with the frame's
// axes and appends SVG text to the clipped data layer or to the overlay.
// A point is drawn only when its pixel is finite.
#include <algorithm>
#include <cmath>

#include "geospatial-analytics/src/figures/kit/plot_frame.hpp"
#include "qv-engine/src/figures/svg_draw.hpp"

namespace geo {

namespace {

using qv::svg_num1;

// Slot 0 keeps the bare class name and the others count from 2, so slot 1 of qvp-c gives qvp-c2,
// slot 3 gives qvp-c4 and slot 4 is back at qvp-c.
std::string suffixed(const char* base, unsigned slot) {
    const unsigned k = slot % 4;
    return k == 0 ? std::string(base) : std::string(base) + std::to_string(k + 1);
}

// Classes of the four-entry sets without reducing the slot (callers pass 0 to 3).
std::string fixed_set(const char* base, unsigned slot) { return suffixed(base, std::min(slot, 3u)); }

std::string xy(const Point& p) { return svg_num1(p.first) + "," + svg_num1(p.second); }

// `extra` goes in straight after the closing quote of the class attribute, so a non-empty value
// must begin with a blank. With no drawable point the path data is empty and no element is
// written.
void path_element(PlotFrame& frame, const std::vector<Point>& points, const std::string& cls, const char* extra) {
    const std::string d = plot_path_data(frame, points);
    if (!d.empty()) frame.body += "<path class=\"" + cls + "\"" + extra + " d=\"" + d + "\"/>";
}

}  // namespace

// The four sets number alike, so one slot gives marks and swatch that match: slot 2 is qvp-c3,
// qvp-d3, qvp-s3 and qvp-b3.
std::string line_class(unsigned slot) { return suffixed("qvp-c", slot); }
std::string dot_class(unsigned slot) { return suffixed("qvp-d", slot); }
std::string fill_class(unsigned slot) { return suffixed("qvp-s", slot); }
std::string swatch_class(unsigned slot) { return suffixed("qvp-b", slot); }

// An empty name is how a caller draws a mark without a legend entry. For a name already listed the
// first entry stays, with its class, so a series drawn in several calls appears once.
void plot_legend_add(PlotFrame& frame, std::string_view name, unsigned class_index) {
    if (name.empty()) return;
    for (const LegendEntry& e : frame.legend)
        if (e.name == name) return;
    frame.legend.push_back({std::string(name), class_index});
}

// An undrawable point breaks the line instead of being bridged: for A, B, a bad point and C the
// result is "M" A, "L" B, "M" C, with nothing drawn between B and C.
std::string plot_path_data(const PlotFrame& frame, const std::vector<Point>& points) {
    std::string d;
    // Starts as true because path data must open with a move; the first drawable point then gets
    // "M" even when bad points come before it.
    bool after_gap = true;
    for (const Point& p : points) {
        const std::optional<Point> px = frame_pixel(frame, p.first, p.second);
        if (!px) {
            after_gap = true;
            continue;
        }
        d += (after_gap ? "M" : "L") + xy(*px) + " ";
        after_gap = false;
    }
    while (!d.empty() && d.back() == ' ') d.pop_back();
    return d;
}

void plot_path(PlotFrame& frame, const std::vector<Point>& points, unsigned class_index, std::string_view name) {
    path_element(frame, points, line_class(class_index), "");
    plot_legend_add(frame, name, class_index);
}

void plot_smooth_path(PlotFrame& frame, const std::vector<Point>& points, unsigned class_index,
                      std::string_view name) {
    std::string d;
    std::vector<Point> run;
    // Turns the collected run of pixels into cubic segments, one per pair of neighbours, and
    // empties it. An empty run adds nothing, so several bad points in a row do no harm; a run of
    // one leaves only a move. The loop tests i + 1 against the size because size() - 1 would wrap
    // round on an empty run.
    auto flush = [&] {
        if (run.size() == 1) d += "M" + xy(run[0]) + " ";
        for (std::size_t i = 0; i + 1 < run.size(); ++i) {
            // A segment's tangents need the neighbours p0 and p3 on either side of it. At the ends
            // of the run these do not exist, and the end point itself stands in.
            const Point& p0 = run[i > 0 ? i - 1 : i];
            const Point& p1 = run[i];
            const Point& p2 = run[i + 1];
            const Point& p3 = run[i + 2 < run.size() ? i + 2 : i + 1];
            // The tangent at a point is half the step between its neighbours, and a Bézier control
            // point lies a third of the tangent away, hence the division by 6. For pixels (0,0),
            // (6,0), (12,6) the first segment gets c1 (1,0) and c2 (4,-1), the second c1 (8,1):
            // (4,-1), (6,0) and (8,1) lie on one line, so the joint is smooth.
            const Point c1{p1.first + (p2.first - p0.first) / 6, p1.second + (p2.second - p0.second) / 6};
            const Point c2{p2.first - (p3.first - p1.first) / 6, p2.second - (p3.second - p1.second) / 6};
            // Only the first segment needs a move; each later curve starts where the one before
            // ended.
            if (i == 0) d += "M" + xy(p1) + " ";
            d += "C" + xy(c1) + " " + xy(c2) + " " + xy(p2) + " ";
        }
        run.clear();
    };
    for (const Point& p : points) {
        // The run holds pixels, not data values, so the curve is smoothed as it is seen, also on a
        // log axis.
        if (const std::optional<Point> px = frame_pixel(frame, p.first, p.second)) run.push_back(*px);
        else flush();
    }
    // The last run has no bad point after it to flush it.
    flush();
    while (!d.empty() && d.back() == ' ') d.pop_back();
    if (!d.empty()) frame.body += "<path class=\"" + line_class(class_index) + "\" d=\"" + d + "\"/>";
    plot_legend_add(frame, name, class_index);
}

void plot_limb(PlotFrame& frame, double cx, double cy, double r) {
    const std::optional<Point> c = frame_pixel(frame, cx, cy);
    // One radius serves both directions, taken from the x axis, so the circle fits the data only
    // on a frame whose y axis has the same pixels per unit.
    const double pr = r * x_scale(frame.x);
    // Written as !(pr > 0) so that a NaN radius is turned away along with zero and negative ones.
    if (!c || !(pr > 0) || !std::isfinite(pr)) return;
    frame.body += "<circle class=\"qvp-c4\" cx=\"" + svg_num1(c->first) + "\" cy=\"" + svg_num1(c->second) +
                  "\" r=\"" + svg_num1(pr) + "\" fill=\"none\"/>";
}

void plot_dashed_path(PlotFrame& frame, const std::vector<Point>& points, unsigned class_index,
                      std::string_view name) {
    path_element(frame, points, fixed_set("qvp-c", class_index), " stroke-dasharray=\"6 4\"");
    plot_legend_add(frame, name, class_index);
}

void plot_dots(PlotFrame& frame, const std::vector<Point>& points, unsigned class_index, std::string_view name) {
    const std::string cls = dot_class(class_index);
    // The limit of 400 counts points of the list, including those that turn out not to be
    // drawable.
    for (std::size_t i = 0; i < points.size() && i < 400; ++i)
        if (const std::optional<Point> px = frame_pixel(frame, points[i].first, points[i].second))
            frame.body += "<circle class=\"" + cls + "\" cx=\"" + svg_num1(px->first) + "\" cy=\"" +
                          svg_num1(px->second) + "\" r=\"3.2\"/>";
    plot_legend_add(frame, name, class_index);
}

void plot_sample_dots(PlotFrame& frame, const std::vector<Point>& points, unsigned class_index,
                      std::string_view name) {
    plot_path(frame, points, class_index, name);
    // Up to 60 points get dots on the line; from 61 on the line stands alone. The empty name
    // leaves the legend entry to plot_path.
    if (points.size() <= 60) plot_dots(frame, points, class_index, "");
}

// Unlike plot_path_data this skips a bad point and joins its neighbours, since the outline must
// stay one closed ring. Fewer than three drawable points enclose no area and leave neither mark
// nor legend entry.
void plot_polygon(PlotFrame& frame, const std::vector<Point>& points, unsigned class_index, std::string_view name) {
    std::string d;
    std::size_t kept = 0;
    for (const Point& p : points)
        if (const std::optional<Point> px = frame_pixel(frame, p.first, p.second)) {
            // Tests the number kept, not the position in the list, so that the ring opens with "M"
            // even when the first points are dropped.
            d += (kept == 0 ? "M" : "L") + xy(*px) + " ";
            ++kept;
        }
    if (kept < 3) return;
    frame.body += "<path class=\"" + fill_class(class_index) + "\" d=\"" + d + "Z\"/><path class=\"" +
                  line_class(class_index) + "\" d=\"" + d + "Z\"/>";
    plot_legend_add(frame, name, class_index);
}

void plot_dashed_circle(PlotFrame& frame, unsigned class_index, std::string_view name, double cx, double cy,
                        double r) {
    if (!(r > 0) || !std::isfinite(r)) return;
    const std::optional<Point> c = frame_pixel(frame, cx, cy);
    const double pr = r * x_scale(frame.x);
    if (!c || !std::isfinite(pr)) return;
    frame.body += "<circle class=\"" + fixed_set("qvp-c", class_index) + "\" cx=\"" + svg_num1(c->first) +
                  "\" cy=\"" + svg_num1(c->second) + "\" r=\"" + svg_num1(pr) + "\" stroke-dasharray=\"6 4\"/>";
    plot_legend_add(frame, name, class_index);
}

// Start and end are data values but `gap` is in pixels, the distance the tip keeps from the end
// point. From pixel (100,100) to (150,100) with gap 6 the tip is at 144, the base of the head at
// 135 and its corners at 104.5 and 95.5.
void plot_arrow(PlotFrame& frame, unsigned class_index, double x0, double y0, double x1, double y1, double gap) {
    const std::optional<Point> s = frame_pixel(frame, x0, y0);
    const std::optional<Point> t = frame_pixel(frame, x1, y1);
    if (!s || !t) return;
    const double dx = t->first - s->first;
    const double dy = t->second - s->second;
    const double len = std::hypot(dx, dy);
    // Under one pixel there is no usable direction, and a length of zero would divide by zero
    // below.
    if (!(len >= 1) || !std::isfinite(len)) return;
    const double ux = dx / len, uy = dy / len;
    const Point tip{t->first - gap * ux, t->second - gap * uy};
    const Point base{tip.first - 9 * ux, tip.second - 9 * uy};
    const Point c1{base.first - 4.5 * uy, base.second + 4.5 * ux};
    const Point c2{base.first + 4.5 * uy, base.second - 4.5 * ux};
    // The shaft ends at the base of the head, not at the tip, so the line does not show through
    // the point.
    frame.body += "<path class=\"" + fixed_set("qvp-c", class_index) + "\" d=\"M" + xy(*s) + " L" + xy(base) +
                  "\"/><path class=\"" + fixed_set("qvp-d", class_index) + "\" d=\"M" + xy(tip) + " L" + xy(c1) +
                  " L" + xy(c2) + " Z\"/>";
}

void plot_heat_cell(PlotFrame& frame, bool negative, double x0, double y0, double x1, double y1, double opacity) {
    // This test must come before the clamp further down, which would let a NaN through.
    if (!std::isfinite(opacity)) return;
    const std::optional<Point> p0 = frame_pixel(frame, x0, y0);
    const std::optional<Point> p1 = frame_pixel(frame, x1, y1);
    if (!p0 || !p1) return;
    // The two corners may come in any order, and y pixels fall as data values rise, so the top
    // left is the smaller of each pair. The extra 0.4 px makes neighbouring cells overlap slightly
    // and hides seams.
    frame.body += std::string("<rect class=\"") + (negative ? "qvp-hn" : "qvp-hp") + "\" x=\"" +
                  svg_num1(std::min(p0->first, p1->first)) + "\" y=\"" + svg_num1(std::min(p0->second, p1->second)) +
                  "\" width=\"" + svg_num1(std::fabs(p0->first - p1->first) + 0.4) + "\" height=\"" +
                  svg_num1(std::fabs(p0->second - p1->second) + 0.4) + "\" fill-opacity=\"" +
                  qv::svg_num2(std::clamp(opacity, 0.0, 1.0)) + "\"/>";
}

void plot_marker(PlotFrame& frame, std::string_view label, double x, double y, bool below) {
    const std::optional<Point> p = frame_pixel(frame, x, y);
    if (!p) return;
    // The width is an estimate of 9 px per character. It decides the side: right of the point if
    // the text ends by 504, else left if it starts at 96 or later, else centred. Ten characters
    // need 90 px: at x 400 they fit on the right (500), at x 450 they go to the left (350).
    const double w = 9.0 * static_cast<double>(char_count(label));
    std::string anchor;
    double tx;
    if (p->first + 10 + w <= 504) {
        anchor = "start";
        tx = p->first + 10;
    } else if (p->first - 10 - w >= 96) {
        anchor = "end";
        tx = p->first - 10;
    } else {
        anchor = "middle";
        // A label wider than the plot cannot be held inside it: centred at 300.
        tx = 96 + w / 2 <= 504 - w / 2 ? std::clamp(300.0, 96 + w / 2, 504 - w / 2) : 300.0;
    }
    // A point less than 30 px below the plot's top at 44 gets its label underneath whatever was
    // asked. A requested `below` holds only while the baseline stays at 274 or higher up: at y 260
    // it would be 282, so the label goes above, at 250.
    const bool under = p->second < 74 || (below && p->second + 22 <= 274);
    const double ty = under ? p->second + 22 : p->second - 10;
    frame.overlay += "<circle class=\"qvp-m\" cx=\"" + svg_num1(p->first) + "\" cy=\"" + svg_num1(p->second) +
                     "\" r=\"6\"/>";
    // The ring is already written, so an empty label leaves a ring alone.
    if (label.empty()) return;
    frame.overlay += "<text class=\"qvp-mt\" x=\"" + svg_num1(tx) + "\" y=\"" + svg_num1(ty) +
                     "\" text-anchor=\"" + anchor + "\">" + escape_svg_text(label) + "</text>";
}

void plot_text(PlotFrame& frame, std::string_view anchor, std::string_view cls, std::string_view label, double x,
               double y, double dx, double dy, bool names_point) {
    if (label.empty()) return;
    const std::optional<Point> p = frame_pixel(frame, x, y);
    if (!p) return;
    const double w = 7.6 * static_cast<double>(char_count(label));
    double tx = p->first + dx;
    // The left edge of the text follows from the anchor and an estimated 7.6 px per character. The
    // overhang is then taken off tx itself, so the anchor stays as given: ten characters (76 px)
    // starting at 460 would end at 536 and are moved 20 px left to keep within 516.
    const double left = anchor == "end" ? tx - w : anchor == "middle" ? tx - w / 2 : tx;
    if (left < 4) tx += 4 - left;
    else if (left + w > 516) tx -= left + w - 516;
    // The baseline may go down to 292, 14 px below the plot area, because the overlay is not
    // clipped.
    const double ty = std::clamp(p->second + dy, 54.0, 292.0);
    // data-mark holds the pixel of the named point, not of the text, which may have been shifted
    // above.
    frame.overlay += "<text class=\"" + std::string(cls) + "\" x=\"" + svg_num1(tx) + "\" y=\"" + svg_num1(ty) +
                     "\" text-anchor=\"" + std::string(anchor) + "\"" +
                     (names_point ? " data-mark=\"" + svg_num1(p->first) + " " + svg_num1(p->second) + "\"" : "") + ">" +
                     escape_svg_text(label) + "</text>";
}

}  // namespace geo
