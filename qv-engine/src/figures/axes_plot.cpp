// The engine's plot with axes: curves, shaded bands by category, a marked
// point with its text, on linear or logarithmic axes with a robust y range
// for dense curves.
#include <algorithm>
#include <cmath>
#include <limits>

#include "qv-engine/src/figures/figure.hpp"
#include "qv-engine/src/figures/svg_draw.hpp"
#include "qv-engine/src/figures/text_metrics.hpp"
#include "qv-engine/src/text/utf8.hpp"

namespace qv {

namespace {

// Builds the plot as one string of SVG, where the order of appending is the order of painting:
// bands, axes, clipped curves with their dots, curve legend, marked point, band key. The x scale
// is settled first because the bands need it, and the y scale follows from the curve values and
// the marker before a curve is drawn. Both scales map data into one frame, 96 to 504 across and 44
// to 278 down. The class tables are indexed alike, so a curve, its dots and its legend swatch
// share a row.
const char* const kCurveClass[4] = {"qvp-c", "qvp-c2", "qvp-c3", "qvp-c4"};
const char* const kDotClass[4] = {"qvp-d", "qvp-d2", "qvp-d3", "qvp-d4"};
const char* const kSwatchClass[4] = {"qvp-b", "qvp-b2", "qvp-b3", "qvp-b4"};
const char* const kBandClass[4] = {"qvp-s", "qvp-s2", "qvp-s3", "qvp-s4"};

// A degenerate range is widened by 1 around 0, else by a tenth of lo.
void widen_degenerate(double& lo, double& hi) {
    // Written as a negation so that a NaN bound is caught along with equal ones. A range of 5 to 5
    // becomes 4.5 to 5.5, and 0 to 0 becomes -1 to 1.
    if (!(hi > lo) || !std::isfinite(hi - lo)) {
        const double w = lo == 0 ? 1 : 0.1 * std::fabs(lo);
        lo -= w;
        hi += w;
    }
}

// The bands over ranges of x; gives their distinct labels in first-seen order.
std::vector<std::string> draw_bands(std::string& body, const std::vector<RegionMark>& marks, const AxisScale& x) {
    std::vector<std::string> labels;
    for (const RegionMark& m : marks)
        if (m.label && std::find(labels.begin(), labels.end(), *m.label) == labels.end()) labels.push_back(*m.label);
    std::size_t i = 0;
    while (i < marks.size()) {
        if (!marks[i].label) {
            ++i;
            continue;
        }
        // j runs to the last neighbour with the same label, so equal marks in a row form one band.
        // A mark without a label ends the run.
        std::size_t j = i;
        while (j + 1 < marks.size() && marks[j + 1].label && *marks[j + 1].label == *marks[i].label) ++j;
        // A band reaches halfway to the mark on either side, but stops at its own mark at the ends
        // of the list. With marks at 1, 2 and 4, the first two alike, the first band covers 1 to
        // 3. The marks must be in rising order of x.
        double left = i == 0 ? marks[i].x : (marks[i - 1].x + marks[i].x) / 2;
        double right = j + 1 == marks.size() ? marks[j].x : (marks[j].x + marks[j + 1].x) / 2;
        left = std::max(axis_pixel(x, left), 96.0);
        right = std::min(axis_pixel(x, right), 504.0);
        // The class follows the label's place in the list, so a label that returns later gets the
        // same one. The fifth label shares the class of the first.
        const std::size_t index = static_cast<std::size_t>(
            std::find(labels.begin(), labels.end(), *marks[i].label) - labels.begin());
        // A single mark alone in the list has no width and draws nothing.
        if (right > left) {
            body += "<rect class=\"" + std::string(kBandClass[index % 4]) + "\" x=\"" + svg_num1(left) +
                    "\" y=\"44\" width=\"" + svg_num1(right - left) + "\" height=\"234\"/>";
        }
        i = j + 1;
    }
    return labels;
}


// The bands' key, drawn last: at the lower left of the plot, growing upward,
// unless a point of the drawing (`avoid`, in pixels) lies there; then the
// first clear corner of the upper left, lower right and upper right.
void draw_band_legend(std::string& body, const std::vector<std::string>& labels,
                      const std::vector<std::pair<double, double>>& avoid) {
    // There are four band classes, so the key stops at four rows.
    const std::size_t m = std::min<std::size_t>(labels.size(), 4);
    if (m == 0) return;
    double widest = 0;
    for (std::size_t k = 0; k < m; ++k)
        widest = std::max(widest, text_width(clip_text(labels[k], 40), text_style_of_class("qvp-lt")));
    const double rows = 16 * static_cast<double>(m - 1);
    // Puts the last row at 270 whatever the count: three labels give 270 - 32 = 238 for the first.
    const double spec_first = 270 - rows;
    const std::pair<double, double> corners[4] = {
        {104, spec_first}, {104, 62}, {496 - 16 - widest, spec_first}, {496 - 16 - widest, 62}};
    // The lower left corner is kept when no corner is clear.
    std::pair<double, double> at = corners[0];
    for (const auto& [cx, cy] : corners) {
        // The box around the key: swatches start 9 above the baseline, text starts 16 to the
        // right, and 6 pixels of padding surround both. Only points are tested against it, not the
        // lines between them.
        const double x0 = cx - 6, x1 = cx + 16 + widest + 6, y0 = cy - 9 - 6, y1 = cy + rows + 3 + 6;
        const bool clear = std::none_of(avoid.begin(), avoid.end(), [&](const std::pair<double, double>& p) {
            return p.first >= x0 && p.first <= x1 && p.second >= y0 && p.second <= y1;
        });
        if (clear) {
            at = {cx, cy};
            break;
        }
    }
    // A key: the label placer keeps other labels off it and leaves it where it is.
    body += "<g class=\"qvp-key\">";
    for (std::size_t k = 0; k < m; ++k) {
        const double y = at.second + 16 * static_cast<double>(k);
        body += "<rect class=\"" + std::string(kBandClass[k]) + "\" x=\"" + svg_num1(at.first) + "\" y=\"" +
                svg_num1(y - 9) + "\" width=\"12\" height=\"10\"/><text class=\"qvp-lt\" x=\"" +
                svg_num1(at.first + 16) + "\" y=\"" + svg_num1(y) + "\">" + escape_xml_text(clip_text(labels[k], 40)) +
                "</text>";
    }
    body += "</g>";
}

}  // namespace

std::string fig_axes_plot(double lo, double hi, const std::vector<PlotCurve>& curves,
                          const std::vector<RegionMark>& marks, std::string_view x_title, std::string_view y_title,
                          const MarkerPoint& marker, std::string_view marker_text, std::string_view answer_text,
                          bool margin, bool log_x_allowed) {
    // A curve of a few samples shows them as dots: the ends need the margin
    // too, or the frame cuts their dots in half.
    bool pad_x = margin;
    // One curve with at most 12 present points is enough to pad the x axis for the whole plot.
    // Gaps are not counted.
    for (const PlotCurve& c : curves)
        pad_x = pad_x || std::count_if(c.points.begin(), c.points.end(), [](const CurvePoint& p) { return p.has_value(); }) <= 12;
    AxisScale x{lo, hi, 96, 504, false};
    if (lo > 0 && log_x_allowed && hi > lo) {
        x.log = true;
        if (pad_x) {
            // On a log axis equal factors are equal distances, so dividing and multiplying by 1.3
            // pads both ends alike.
            x.lo = lo / 1.3;
            x.hi = hi * 1.3;
        }
    } else {
        const bool equal = lo == hi;
        widen_degenerate(x.lo, x.hi);
        // An x range of 5 to 5 is widened to 4.5 to 5.5 and then padded by 0.06 to 4.44 and 5.56.
        if (pad_x || equal) {
            const double s = x.hi - x.lo;
            x.lo -= 0.06 * s;
            x.hi += 0.06 * s;
        }
    }

    std::vector<double> ys;
    for (const PlotCurve& c : curves)
        for (const CurvePoint& p : c.points)
            if (p) ys.push_back(p->second);
    if (marker.present) ys.push_back(marker.y);

    std::string body;
    std::vector<std::string> band_labels;
    if (!marks.empty()) band_labels = draw_bands(body, marks, x);
    // With no y value there is no y scale. Returning here also ensures that minmax_element below
    // has an element to point to.
    if (ys.empty()) {
        draw_axes(body, x, std::nullopt, x_title, y_title, answer_text);
        draw_band_legend(body, band_labels, {});
        return body;
    }
    const auto [mn, mx] = std::minmax_element(ys.begin(), ys.end());
    const double ymin = *mn;
    const double ymax = *mx;
    // Pixels grow downward, so the low end maps to 278 and the high end to 44.
    AxisScale y{ymin, ymax, 278, 44, false};
    // A range of 0.5 to 600 has the ratio 1200 and goes logarithmic. A zero or negative minimum
    // rules that out.
    if (ymin > 0 && ymax / ymin > 1000) {
        y.log = true;
        y.lo = ymin / 1.3;
        y.hi = ymax * 1.3;
    } else {
        // Trimmed only for dense curves: a curve of a few samples shows each
        // as a dot of its own, and every one stays inside the frame.
        if (ys.size() >= 10 && !pad_x) {
            std::vector<double> sorted = ys;
            std::sort(sorted.begin(), sorted.end());
            const std::size_t n = sorted.size();
            const double q1 = sorted[n / 10];
            const double q9 = sorted[9 * n / 10];
            const double d = q9 - q1;
            // Spikes are trimmed when the full range exceeds eight times the spread d between the
            // two quantiles. With q1 = 0, q9 = 1 and values from 0 to 50, the axis runs from 0 to
            // 2 before padding.
            if (d > 0 && ymax - ymin > 8 * d) {
                y.lo = std::max(ymin, q1 - d);
                y.hi = std::min(ymax, q9 + d);
                // The marker may be one of the trimmed values, so the range is stretched to hold
                // it again.
                if (marker.present && !std::isnan(marker.y)) {
                    y.lo = std::min(y.lo, marker.y);
                    y.hi = std::max(y.hi, marker.y);
                }
            }
        }
        widen_degenerate(y.lo, y.hi);
        const double s = y.hi - y.lo;
        y.lo -= 0.06 * s;
        y.hi += 0.06 * s;
    }

    draw_axes(body, x, y, x_title, y_title, answer_text);
    // Curves trimmed above still carry their far points, and the clip cuts them at the frame. The
    // id and the reference to it must stay the same text.
    body += "<clipPath id=\"CLIPID\"><rect x=\"96\" y=\"44\" width=\"408\" height=\"234\"/></clipPath>"
            "<g clip-path=\"url(#CLIPID)\">";
    for (std::size_t k = 0; k < curves.size(); ++k) {
        const std::string d = curve_path_data(curves[k].points, x, y);
        if (!d.empty()) body += "<path class=\"" + std::string(kCurveClass[k % 4]) + "\" d=\"" + d + "\"/>";
        std::size_t present = 0;
        for (const CurvePoint& p : curves[k].points)
            if (p) ++present;
        // Dots are decided curve by curve, unlike the x padding, and stop after 64.
        if (!(margin || present <= 12)) continue;
        std::size_t taken = 0;
        for (const CurvePoint& p : curves[k].points) {
            if (!p) continue;
            if (taken++ >= 64) break;
            if (y.log && p->second <= 0) continue;
            body += "<circle class=\"" + std::string(kDotClass[k % 4]) + "\" cx=\"" +
                    svg_num1(axis_pixel(x, p->first)) + "\" cy=\"" + svg_num1(axis_pixel(y, p->second)) +
                    "\" r=\"3\"/>";
        }
    }
    body += "</g>";
    if (curves.size() >= 2) {
        std::vector<LegendItem> legend;
        for (std::size_t k = 0; k < curves.size(); ++k) legend.push_back({curves[k].name, kSwatchClass[k % 4]});
        draw_legend_row(body, legend);
    }
    // Drawn after the clipped group closes, so the frame does not cut the ring.
    if (marker.present && !(y.log && marker.y <= 0)) {
        const double px = axis_pixel(x, marker.x);
        const double py = axis_pixel(y, marker.y);
        const std::string text = clip_text(marker_text, 40);
        const double w = 9.0 * static_cast<double>(utf8_length(text));
        std::string anchor;
        double tx = 0;
        // The text goes to the right if it fits, else to the left, else centred. At px = 400 with
        // 12 characters, w is 108: 518 passes 504, but 282 is inside, so the text ends at 390.
        if (px + 10 + w <= 504) {
            anchor = "start";
            tx = px + 10;
        } else if (px - 10 - w >= 96) {
            anchor = "end";
            tx = px - 10;
        } else {
            anchor = "middle";
            // std::clamp needs its lower bound not above the upper one, so w may be at most 408,
            // or 45 characters at 9 each. Keep the clip length above under that.
            tx = std::clamp(300.0, 96 + w / 2, 504 - w / 2);
        }
        // A point near the top of the frame gets its text below it: 60 gives 82.
        const double ty = py < 74 ? py + 22 : py - 10;
        body += "<circle class=\"qvp-m\" cx=\"" + svg_num1(px) + "\" cy=\"" + svg_num1(py) +
                "\" r=\"6\"/><text class=\"qvp-mt\" x=\"" + svg_num1(tx) + "\" y=\"" + svg_num1(ty) +
                "\" text-anchor=\"" + anchor + "\">" + escape_xml_text(text) + "</text>";
    }
    // Repeats the log tests so that values without a logarithm do not reach axis_pixel.
    std::vector<std::pair<double, double>> drawn;
    for (const PlotCurve& c : curves)
        for (const CurvePoint& p : c.points)
            if (p && !(x.log && p->first <= 0) && !(y.log && p->second <= 0))
                drawn.emplace_back(axis_pixel(x, p->first), axis_pixel(y, p->second));
    if (marker.present && !(y.log && marker.y <= 0)) drawn.emplace_back(axis_pixel(x, marker.x), axis_pixel(y, marker.y));
    draw_band_legend(body, band_labels, drawn);
    return body;
}

}  // namespace qv
