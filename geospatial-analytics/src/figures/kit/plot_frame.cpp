// Frame constructors, tick values and the finished panel of the plot kit.
#include "geospatial-analytics/src/figures/kit/plot_frame.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "qv-engine/src/figures/label_placer.hpp"
#include "qv-engine/src/figures/svg_draw.hpp"
#include "qv-engine/src/figures/figure.hpp"
#include "qv-engine/src/figures/figure_number.hpp"
#include "qv-engine/src/figures/text_metrics.hpp"
#include "qv-engine/src/text/num.hpp"

namespace geo {

namespace {

// The plot area in pixels, 408 wide and 234 high. The same numbers stand as literals in
// plot_finish, plot_new_equal_aspect and the reference line functions, so they have to change
// together.
constexpr double kLeft = 96, kRight = 504, kBottom = 278, kTop = 44;

bool finite_all(std::initializer_list<double> values) {
    for (double v : values)
        if (!std::isfinite(v)) return false;
    return true;
}

// An axis whose ends and span are finite and ordered; anything else gives no frame.
bool usable(const PlotAxis& a) {
    // The span is tested as well as the ends, because two finite ends can lie further apart than a
    // double can hold. The order matters too: logarithms are taken only once the lower end is
    // known to be positive.
    return finite_all({a.min, a.max, a.max - a.min}) && a.max > a.min &&
           (!a.log || (a.min > 0 && finite_all({std::log10(a.max) - std::log10(a.min)})));
}

// The pixel ends are set here for every frame, which is why the constructors pass zeros or leave
// them out. SVG's y grows downwards, so the y axis starts at the bottom pixel and ends at the top
// one.
std::optional<PlotFrame> frame_of(PlotAxis x, PlotAxis y) {
    x.px_min = kLeft;
    x.px_max = kRight;
    y.px_min = kBottom;
    y.px_max = kTop;
    if (!usable(x) || !usable(y)) return std::nullopt;
    PlotFrame f;
    f.x = x;
    f.y = y;
    return f;
}

bool all_near_whole(const std::vector<double>& values, double tolerance) {
    // Non-finite values are passed over, so a list without a finite value counts as whole.
    for (double v : values)
        if (std::isfinite(v) && !(std::fabs(v - std::round(v)) <= tolerance)) return false;
    return true;
}

// Widens a collapsed or overflowing range by 1 around 0, else a tenth of its low end.
void widen(double& lo, double& hi) {
    // A lone 50 becomes 45 to 55, and a lone 0 becomes -1 to 1.
    const double w = lo == 0 ? 1.0 : 0.1 * std::fabs(lo);
    lo -= w;
    hi += w;
}

// Converting a double outside the integer's range is undefined, so such values are replaced first.
// A quarter of the limit leaves room for the caller's hi - lo + 1 without overflow.
std::int64_t saturating_i64(double v) {
    if (std::isnan(v)) return 0;
    if (v >= 9.2e18) return std::numeric_limits<std::int64_t>::max() / 4;
    if (v <= -9.2e18) return std::numeric_limits<std::int64_t>::min() / 4;
    return static_cast<std::int64_t>(v);
}

// Every how many x ticks a label is written: long labels (grouped
// thousands) on close ticks would run together, so every second or third
// tick then keeps its grid line only.
std::size_t x_label_step(const PlotAxis& axis, const std::vector<double>& ticks, const std::vector<std::string>& labels) {
    const qv::TextStyle style = qv::text_style_of_class("qvp-t");
    for (std::size_t step = 1; step < ticks.size(); ++step) {
        bool fits = true;
        for (std::size_t i = step; i < ticks.size() && fits; i += step) {
            const double gap = std::fabs(axis_pixel(axis, ticks[i]) - axis_pixel(axis, ticks[i - step]));
            // Both labels are centred on their ticks, so half of each width lies in the gap, plus
            // 6 pixels of air. Labels 50 and 60 wide need ticks at least 61 apart.
            fits = gap >= (qv::text_width(labels[i], style) + qv::text_width(labels[i - step], style)) / 2 + 6;
        }
        if (fits) return step;
    }
    // When no step fits, the step equals the number of ticks and only the first one gets a label.
    // It is at least 1 because plot_finish takes a remainder by it.
    return std::max<std::size_t>(1, ticks.size());
}

}  // namespace

std::optional<std::pair<double, double>> finite_range(const std::vector<double>& values) {
    bool any = false;
    double lo = 0, hi = 0;
    for (double v : values) {
        // Skipping NaN and infinities here lets one bad value drop out without spoiling the range
        // of the others.
        if (!std::isfinite(v)) continue;
        if (!any) lo = hi = v;
        lo = std::min(lo, v);
        hi = std::max(hi, v);
        any = true;
    }
    if (!any) return std::nullopt;
    return std::make_pair(lo, hi);
}

std::optional<PlotFrame> plot_new(const std::vector<double>& xs, const std::vector<double>& ys, bool include_zero) {
    const auto xr = finite_range(xs);
    const auto yr = finite_range(ys);
    if (!xr || !yr) return std::nullopt;
    auto [x0, x1] = *xr;
    // Chosen before widen changes the ends, since afterwards a single value can't be told from a
    // real range. Values 0 to 10 give an axis from -0.4 to 10.4, while a lone 50 is widened to 45
    // to 55 and padded by half of that to 40 to 60.
    const double pad = x0 < x1 ? 0.04 : 0.5;
    if (!(x0 < x1) || !std::isfinite(x1 - x0)) widen(x0, x1);
    const double sx = x1 - x0;
    auto [y0, y1] = *yr;
    // Zero is taken in before the test for a collapsed range. Bars that are all 7 high thus span 0
    // to 7 instead of being widened to 6.3 to 7.7.
    if (include_zero) {
        y1 = std::max(y1, 0.0);
        y0 = std::min(y0, 0.0);
    }
    if (!(y1 > y0) || !std::isfinite(y1 - y0)) widen(y0, y1);
    const double sy = y1 - y0;
    // The whole flag, taken from the raw values and not the padded ends, keeps tick steps from
    // falling below 1. The x values may be off by 0.15, the y values only by rounding.
    PlotAxis x{x0 - pad * sx, x1 + pad * sx, 0, 0, false, all_near_whole(xs, 0.15)};
    PlotAxis y{y0 - 0.08 * sy, y1 + 0.08 * sy, 0, 0, false, all_near_whole(ys, 1e-9)};
    return frame_of(x, y);
}

std::optional<PlotFrame> plot_new_equal_aspect(const std::vector<double>& xs, const std::vector<double>& ys) {
    const auto xr = finite_range(xs);
    const auto yr = finite_range(ys);
    if (!xr || !yr) return std::nullopt;
    const auto [x0, x1] = *xr;
    const auto [y0, y1] = *yr;
    double sx = x1 - x0;
    double sy = y1 - y0;
    const double m = std::max(sx, sy);
    // Gives a flat extent 2 percent of the larger one, so the scale can't become zero. When all
    // points coincide, the size comes from the low ends' magnitudes, or from 1 if that is larger.
    const double floor = m > 0 ? 0.02 * m : 0.02 * std::max({std::fabs(x0), std::fabs(y0), 1.0});
    sx = std::max(sx, floor);
    sy = std::max(sy, floor);
    // t is data units per pixel, and the more demanding direction sets it for both. For extents of
    // 100 by 100, x asks for 124 / 408 = 0.304 and y for 130 / 234 = 0.556, so t is 0.556 and x
    // shows about 227 units.
    const double t = std::max(sx * 1.24 / 408, sy * 1.3 / 234);
    const double cx = (x0 + x1) / 2;
    const double cy = (y0 + y1) / 2;
    if (!finite_all({t, cx, cy})) return std::nullopt;
    // 204 and 117 are half the plot's width and height, so one unit has the same length in pixels
    // along both axes.
    return frame_of(PlotAxis{cx - 204 * t, cx + 204 * t}, PlotAxis{cy - 117 * t, cy + 117 * t});
}

std::optional<PlotFrame> plot_new_fit(const std::vector<double>& xs, const std::vector<double>& ys, bool log_x) {
    const auto xr = finite_range(xs);
    const auto yr = finite_range(ys);
    if (!xr || !yr) return std::nullopt;
    auto [x0, x1] = *xr;
    const auto [y0, y1] = *yr;
    // The y axis of this frame is logarithmic whatever log_x says, so one zero or negative y gives
    // no frame.
    if (!(y0 > 0)) return std::nullopt;
    PlotAxis x;
    if (log_x) {
        if (!(x0 > 0)) return std::nullopt;
        // A single x has no ratio to scale by, so a full decade above it is shown.
        const double x_top = x1 > x0 ? x1 : 10 * x0;
        // The padding is a factor, as suits a log axis. For 1 to 1000 it is 1000^0.05 = 1.41,
        // giving about 0.71 to 1413; the minimum of 1.06 takes over when the ends differ by less
        // than a factor of about 3.2.
        const double x_pad = std::max(1.06, std::pow(x_top / x0, 0.05));
        x = PlotAxis{x0 / x_pad, x_top * x_pad, 0, 0, true, false};
    } else {
        if (!(x0 < x1) || !std::isfinite(x1 - x0)) widen(x0, x1);
        const double s = x1 - x0;
        x = PlotAxis{x0 - 0.04 * s, x1 + 0.04 * s};
    }
    const double y_top = y1 > y0 ? y1 : 10 * y0;
    // 6 % of the end values, but at least a twentieth of the decades shown
    // (about 12 pixels), so that the end points keep clear of the frame.
    const double y_pad = std::max(1.06, std::pow(y_top / y0, 0.05));
    PlotAxis y{y0 / y_pad, y_top * y_pad, 0, 0, true, false};
    return frame_of(x, y);
}

// Picks round tick values inside the axis. A linear axis gets steps of 1, 2 or 5 times a power of
// ten; a log axis gets powers of ten, filled in with 2 and 5 when few decades are shown. At least
// one tick comes back for any axis that frame_of accepted on a log scale.
std::vector<double> plot_tick_values(const PlotAxis& a) {
    std::vector<double> ticks;
    if (!a.log) {
        const double span = a.max - a.min;
        if (!(span > 0) || !std::isfinite(span)) return {a.min};
        const double raw = span / 5;
        const double mag = std::pow(10.0, std::floor(std::log10(raw)));
        const double r = raw / mag;
        // For -0.4 to 10.4 the raw step is 2.16, which rounds to 2 and gives the ticks 0, 2, 4, 6,
        // 8 and 10.
        double step = (r < 1.5 ? 1 : r < 3 ? 2 : r < 7 ? 5 : 10) * mag;
        if (a.whole && step < 1) step = 1;
        // The small slack admits a last tick that rounding has pushed just past the end, and
        // values within the same slack of zero become a plain 0. The cap of 12 also ends the loop
        // where adding the step no longer changes a very large t.
        for (double t = std::ceil(a.min / step) * step; t <= a.max + 1e-9 * step && ticks.size() < 12; t += step)
            ticks.push_back(std::fabs(t) < 1e-9 * step ? 0.0 : t);
        return ticks;
    }
    // Decade counts in 64 bits: an axis reaching near the double range has
    // hundreds of decades and must not wrap a narrower count.
    const std::int64_t lo = saturating_i64(std::ceil(std::log10(a.min)));
    const std::int64_t hi = saturating_i64(std::floor(std::log10(a.max)));
    // hi falls below lo when no power of ten lies on the axis: 2 to 8 gives lo = 1 and hi = 0. The
    // count is then held at 1, which leads into the finer search below.
    const std::int64_t n = std::max<std::int64_t>(1, hi - lo + 1);
    if (n <= 2) {
        // Rounding outwards covers the partly shown decades as well. For 2 to 8 the exponents 0
        // and 1 are searched, and the ticks 2 and 5 are found.
        const std::int64_t e0 = std::max<std::int64_t>(saturating_i64(std::floor(std::log10(a.min))), -400);
        const std::int64_t e1 = std::min<std::int64_t>(saturating_i64(std::ceil(std::log10(a.max))), 400);
        for (std::int64_t e = e0; e <= e1; ++e)
            for (double m : {1.0, 2.0, 5.0}) {
                const double v = m * std::pow(10.0, static_cast<double>(e));
                if (0.999999999 * a.min <= v && v <= 1.000000001 * a.max) ticks.push_back(v);
            }
        // A single tick gives no sense of scale, so fewer than two are thrown away and the powers
        // of ten are tried instead.
        if (ticks.size() >= 2) return ticks;
        ticks.clear();
    }
    // Division rounded up, which keeps the count to six or fewer: 13 decades give a step of 3 and
    // five ticks.
    const std::int64_t step = std::max<std::int64_t>(1, (n + 5) / 6);
    if (hi >= lo) {
        for (std::int64_t e = lo; e <= hi && ticks.size() < 64; e += step)
            ticks.push_back(std::pow(10.0, static_cast<double>(e)));
    } else {
        // With no power of ten inside, the geometric mean marks the middle of the log axis. An
        // axis from 2.1 to 4.5, which misses both 2 and 5, gets one tick near 3.07.
        ticks.push_back(std::sqrt(a.min * a.max));
    }
    return ticks;
}

double axis_pixel(const PlotAxis& a, double v) {
    // Nothing is clamped: values beyond the axis land outside the plot area, and a value of zero
    // or less on a log axis gives a non-finite pixel. Callers have to test for both.
    const double f = a.log ? (std::log10(v) - std::log10(a.min)) / (std::log10(a.max) - std::log10(a.min))
                           : (v - a.min) / (a.max - a.min);
    return a.px_min + f * (a.px_max - a.px_min);
}

// Pixels per data unit, which is the same along the whole axis only when it is linear.
double x_scale(const PlotAxis& a) { return (a.px_max - a.px_min) / (a.max - a.min); }

std::optional<Point> frame_pixel(const PlotFrame& frame, double x, double y) {
    if (!std::isfinite(x) || !std::isfinite(y) || (frame.x.log && !(x > 0))) return std::nullopt;
    const Point p{axis_pixel(frame.x, x), axis_pixel(frame.y, y)};
    // This also catches a y of zero or less on a log axis, whose logarithm is not finite; only x
    // is tested for that above.
    if (!std::isfinite(p.first) || !std::isfinite(p.second)) return std::nullopt;
    return p;
}

std::size_t char_count(std::string_view text) {
    std::size_t n = 0;
    // In UTF-8 the bytes after a character's first have the form 10xxxxxx. Leaving them out counts
    // characters, so an accented letter of two bytes counts once.
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

std::string clamp_label(std::string_view text, std::size_t n) {
    if (char_count(text) <= n) return std::string(text);
    // The three dots are part of the limit: 35 characters cut to 30 keep 27 and the dots. Below a
    // limit of 3 nothing is kept and the dots alone are returned.
    std::size_t keep = n >= 3 ? n - 3 : 0;
    std::size_t byte = 0;
    for (std::size_t seen = 0; byte < text.size(); ++byte) {
        // Stopping only at the first byte of a character keeps the cut from splitting one and
        // leaving broken UTF-8.
        if ((static_cast<unsigned char>(text[byte]) & 0xC0) != 0x80) {
            if (seen == keep) break;
            ++seen;
        }
    }
    std::string out(text.substr(0, byte));
    while (!out.empty() && (out.back() == ' ' || out.back() == '\t' || out.back() == '\n')) out.pop_back();
    return out + "...";
}

std::string escape_svg_text(std::string_view text) { return qv::escape_xml_text(text); }

// Builds the panel from back to front, since later SVG elements cover earlier ones: grid and tick
// labels, outline and titles, the clipped body, the overlay and last the legend. The frame is
// taken by value, so the caller's copy stays as it was.
std::string plot_finish(PlotFrame frame, std::string_view x_label, std::string_view y_label, std::string_view note) {
    using qv::svg_num0;
    using qv::svg_num1;
    std::string out;
    // Categories replace the numeric x ticks and have no grid lines. The first one stands at x =
    // 1, so the data must be placed at 1, 2, 3 and so on.
    if (frame.categories) {
        for (std::size_t i = 0; i < frame.categories->size(); ++i)
            out += "<text class=\"qvp-t\" x=\"" + svg_num1(axis_pixel(frame.x, static_cast<double>(i + 1))) +
                   "\" y=\"298\" text-anchor=\"middle\">" + escape_svg_text((*frame.categories)[i]) + "</text>";
    } else {
        const std::vector<double> ticks = plot_tick_values(frame.x);
        const std::vector<std::string> labels = qv::tick_texts(ticks);
        const std::size_t every = x_label_step(frame.x, ticks, labels);
        for (std::size_t i = 0; i < ticks.size(); ++i) {
            const std::string px = svg_num1(axis_pixel(frame.x, ticks[i]));
            out += "<line class=\"qvp-g\" x1=\"" + px + "\" y1=\"44\" x2=\"" + px + "\" y2=\"278\"/>";
            // Each tick keeps its grid line, but only every so many get text, starting with the
            // first.
            if (i % every == 0)
                out += "<text class=\"qvp-t\" x=\"" + px + "\" y=\"298\" text-anchor=\"middle\">" +
                       escape_svg_text(labels[i]) + "</text>";
        }
    }
    const std::vector<double> y_ticks = plot_tick_values(frame.y);
    const std::vector<std::string> y_labels = qv::tick_texts(y_ticks);
    // Worked out before the labels are written because all of them share one style; its widest
    // value is later passed on to place the y axis title.
    const qv::YTickSize y_size = qv::y_tick_size(y_labels);
    for (std::size_t i = 0; i < y_ticks.size(); ++i) {
        const double py = axis_pixel(frame.y, y_ticks[i]);
        out += "<line class=\"qvp-g\" x1=\"96\" y1=\"" + svg_num1(py) + "\" x2=\"504\" y2=\"" + svg_num1(py) +
               "\"/><text class=\"qvp-t\" x=\"90\" y=\"" + svg_num1(py + 5) + "\" text-anchor=\"end\"" +
               qv::y_tick_style(y_size) + ">" + escape_svg_text(y_labels[i]) + "</text>";
    }
    out += "<rect class=\"qvp-f\" x=\"96\" y=\"44\" width=\"408\" height=\"234\"/>";
    if (!x_label.empty()) out += qv::x_axis_title(x_label);
    if (!y_label.empty()) out += qv::y_axis_title(y_label, y_size.widest);
    if (!note.empty())
        out += "<text class=\"qvp-mt\" x=\"96\" y=\"20\">" + escape_svg_text(clamp_label(note, 44)) + "</text>";
    // Curves and lines in the body are cut at the plot's edge. The overlay is added after the
    // group closes, so labels may reach past the edge.
    out += "<clipPath id=\"CLIPID\"><rect x=\"96\" y=\"44\" width=\"408\" height=\"234\"/></clipPath><g clip-path=\"url(#CLIPID)\">" +
           frame.body + "</g>";
    out += frame.overlay;

    const std::size_t shown = std::min<std::size_t>(frame.legend.size(), 5);
    // Leaves before the legend group is opened; every path below this must end with its closing
    // tag.
    if (shown == 0) return out;
    std::vector<std::string> names;
    double row_width = 0, widest = 0;
    for (std::size_t i = 0; i < shown; ++i) {
        names.push_back(clamp_label(frame.legend[i].name, 30));
        const double w = qv::text_width(names.back(), qv::text_style_of_class("qvp-lt"));
        // A row entry needs 16 pixels up to its text and 6 after it. The boxed form needs 30: 22
        // up to the text and 8 to the right of it.
        row_width += w + 22;
        widest = std::max(widest, w + 30);
    }
    out += "<g class=\"qvp-key\">";
    // Right-aligned rows above the plot: one row at y 28; two (the second at
    // y 12) when one would not fit and no note takes the top line.
    auto entry_width = [&](std::size_t i) { return qv::text_width(names[i], qv::text_style_of_class("qvp-lt")) + 22; };
    auto draw_row = [&](std::size_t from, std::size_t to, double y) {
        double x = 504;
        // Entries are placed from the right edge leftwards, last one first, so they still read in
        // legend order. Comparing before the decrement lets the unsigned index reach 0 without
        // wrapping.
        for (std::size_t i = to; i-- > from;) {
            x -= entry_width(i);
            const std::string swatch = swatch_class(frame.legend[i].class_index);
            out += "<rect class=\"" + swatch + "\" x=\"" + svg_num1(x) + "\" y=\"" + svg_num0(y) +
                   "\" width=\"12\" height=\"10\"/>" + qv::legend_swatch_outline(swatch, x, y) +
                   "<text class=\"qvp-lt\" x=\"" + svg_num1(x + 16) + "\" y=\"" + svg_num0(y + 9) + "\">" +
                   escape_svg_text(names[i]) + "</text>";
        }
    };
    std::size_t split = 0;  // entries of the upper row when two rows are used
    // The note's baseline is at y 20, where an upper row would run into it, so two rows are tried
    // only without a note.
    if (row_width > 492 && note.empty()) {
        // The upper row takes entries while they fit. Three entries of 200 make 600, too much for
        // 492, so two go up, split becomes 2 and the third goes below.
        double upper = 0;
        while (split < shown && upper + entry_width(split) <= 492) upper += entry_width(split++);
        double lower = 0;
        for (std::size_t i = split; i < shown; ++i) lower += entry_width(i);
        // If the first entry alone is too wide, or the rest overflow the lower row, split returns
        // to 0 and the boxed legend is used.
        if (split == 0 || lower > 492) split = 0;
    }
    if (row_width <= 492 || split > 0) {
        if (split > 0) draw_row(0, split, 12);
        draw_row(split, shown, 28);
    } else {
        // The top left corner of the plot unless the drawing runs under it
        // there: then the corner it hides the least of.
        const double height = static_cast<double>(16 * shown + 6);
        // The box keeps 4 pixels from the plot's edges, as do the other three corners tried below.
        double bx = 100, by = 48;
        std::size_t least = qv::drawing_meeting(frame.body + frame.overlay, {bx, by, bx + widest, by + height});
        for (const auto& [x, y] : {std::pair{500 - widest, 48.0}, std::pair{100.0, 274 - height},
                                   std::pair{500 - widest, 274 - height}}) {
            if (least == 0) break;
            const std::size_t n = qv::drawing_meeting(frame.body + frame.overlay, {x, y, x + widest, y + height});
            // Only a strictly smaller count moves the box, so on a tie the earlier corner stays:
            // top left, top right, bottom left, bottom right.
            if (n < least) {
                least = n;
                bx = x;
                by = y;
            }
        }
        // The background goes in before the entries, so it covers the drawing beneath but not the
        // legend's own text.
        out += "<rect class=\"qvp-ka\" x=\"" + svg_num1(bx) + "\" y=\"" + svg_num1(by) + "\" width=\"" +
               svg_num1(widest) + "\" height=\"" + std::to_string(16 * shown + 6) + "\"/>";
        for (std::size_t i = 0; i < shown; ++i) {
            const double row = static_cast<double>(i);
            const std::string swatch = swatch_class(frame.legend[i].class_index);
            out += "<rect class=\"" + swatch + "\" x=\"" + svg_num1(bx + 6) + "\" y=\"" + svg_num1(by + 4 + 16 * row) +
                   "\" width=\"12\" height=\"10\"/>" + qv::legend_swatch_outline(swatch, bx + 6, by + 4 + 16 * row) +
                   "<text class=\"qvp-lt\" x=\"" + svg_num1(bx + 22) + "\" y=\"" +
                   svg_num1(by + 13 + 16 * row) + "\">" + escape_svg_text(names[i]) + "</text>";
        }
    }
    return out + "</g>";
}

}  // namespace geo
