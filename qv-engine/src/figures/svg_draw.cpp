/*
 * Builds figures as SVG text: numbers become coordinates, data values become pixels through an
 * AxisScale, and axes, curves, bars, legends and labels are appended to a string the caller owns.
 * A chart fixes its scales first, calls draw_axes, and then adds its marks through axis_pixel with
 * the same scales, so that marks and grid agree and the marks lie on top. The plot frame runs from
 * x 96 to 504 and y 44 to 278, numbers repeated throughout the layout code. Finished panels can
 * then be joined, which also renumbers their clip ids. The functions keep no state between calls.
 */
#include "qv-engine/src/figures/svg_draw.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "qv-engine/src/figures/figure.hpp"
#include "qv-engine/src/figures/figure_number.hpp"
#include "qv-engine/src/figures/text_metrics.hpp"
#include "qv-engine/src/text/num.hpp"
#include "qv-engine/src/text/utf8.hpp"

namespace qv {

namespace {

// Every non-finite number is written as the one marker "NaN", never as
// "inf" or a C library's "nan"/"-nan", so that a figure holding one is
// always recognised (svg_has_non_finite) and dropped rather than drawn.
constexpr const char* kNonFinite = "NaN";

// The buffer holds the longest case: the largest double has 309 digits before the point, and sign,
// point, two decimals and the terminator still fit.
std::string fixed(double x, const char* format) {
    if (!std::isfinite(x)) return kNonFinite;
    char buf[400];
    std::snprintf(buf, sizeof buf, format, x);
    return buf;
}

// Bars and their legend both index this by series number modulo 4, which keeps swatch and bar in
// the same colour.
const char* const kBarClass[4] = {"qvp-b", "qvp-b2", "qvp-b3", "qvp-b4"};

}  // namespace

// Looks for nan or inf in any letter case, standing as a number and not as part of a word. The
// letters before and after the match decide, so labels in the text do not cause a figure to be
// dropped.
bool svg_has_non_finite(std::string_view svg) {
    auto lower = [](char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); };
    auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    for (std::size_t i = 0; i + 3 <= svg.size(); ++i) {
        const char a = lower(svg[i]), b = lower(svg[i + 1]), c = lower(svg[i + 2]);
        const bool nan = a == 'n' && b == 'a' && c == 'n';
        const bool inf = a == 'i' && b == 'n' && c == 'f';
        if (!nan && !inf) continue;
        // Inside a word ("financial") it is text; after a lone path command letter ("Linf") a number.
        if (i > 0 && letter(svg[i - 1]) && (i < 2 || letter(svg[i - 2]))) continue;
        std::size_t end = i + 3;
        // The full spelling "Infinity" is stepped over as a whole; otherwise the letter after
        // "Inf" would make it pass for a word.
        if (inf && end + 5 <= svg.size()) {
            std::string word;
            for (std::size_t k = end; k < end + 5; ++k) word += lower(svg[k]);
            if (word == "inity") end += 5;
        }
        // A word that merely starts with the letters ("Nanjing", "inflow") is text.
        if (end < svg.size() && letter(svg[end])) continue;
        return true;
    }
    return false;
}

std::string svg_num1(double x) { return fixed(x, "%.1f"); }
std::string svg_num2(double x) { return fixed(x, "%.2f"); }
std::string svg_num0(double x) { return fixed(x, "%.0f"); }

// Writes the shortest digits in full, without an exponent. 0.0025 has digits 25 and point -2,
// giving "0." + "00" + "25"; 1500 has digits 15 and point 4, giving "15" + "00"; 12.5 has digits
// 125 and point 2, giving "12.5". Negative zero is caught by the zero test and loses its sign.
std::string svg_plain(double x) {
    if (!std::isfinite(x)) return kNonFinite;
    if (x == 0) return "0";
    ShortestDecimal d = shortest_decimal(x);
    std::string digits(d.digits, d.digits + d.len);
    std::string out = x < 0 ? "-" : "";
    const int point = d.exponent + 1;  // digits before the decimal point
    if (point <= 0) {
        out += "0." + std::string(static_cast<std::size_t>(-point), '0') + digits;
    } else if (point >= d.len) {
        out += digits + std::string(static_cast<std::size_t>(point - d.len), '0');
    } else {
        out += digits.substr(0, static_cast<std::size_t>(point)) + "." +
               digits.substr(static_cast<std::size_t>(point));
    }
    return out;
}

// Maps lo to start and hi to end, without clamping. A vertical axis has start below end on the
// page, 278 and 44, because SVG's y grows downwards: on 0 to 10 the value 5 lands at 161. On a log
// axis 10 lies midway between 1 and 100, and a value of zero or less gives a non-finite pixel,
// which callers must handle.
double axis_pixel(const AxisScale& a, double v) {
    double t = a.log ? (std::log10(v) - std::log10(a.lo)) / (std::log10(a.hi) - std::log10(a.lo))
                     : (v - a.lo) / (a.hi - a.lo);
    return a.start + t * (a.end - a.start);
}

// Chooses limits so that one unit is as long across as up. The larger of the two spans sets the
// half height h, and the half width is h times 408 / 234, the frame's proportions. For x 0 to 10
// and y 0 to 4, h is 5.8 and the half width about 10.11, so x runs from -5.11 to 15.11 and y from
// -3.8 to 7.8.
PlaneWindow equal_scale_window(const std::vector<double>& xs, const std::vector<double>& ys) {
    // Both ends start as NaN, and the negated comparisons let the first real number replace them.
    // NaN entries are skipped, and a list without numbers yields NaN.
    auto range = [](const std::vector<double>& vs) {
        double lo = std::numeric_limits<double>::quiet_NaN();
        double hi = lo;
        for (double v : vs) {
            if (std::isnan(v)) continue;
            if (!(v >= lo)) lo = v;
            if (!(v <= hi)) hi = v;
        }
        return std::pair{lo, hi};
    };
    const auto [x_lo, x_hi] = range(xs);
    const auto [y_lo, y_hi] = range(ys);
    double span = y_hi - y_lo;
    if (x_hi - x_lo > span || std::isnan(span)) span = x_hi - x_lo;
    // 0.58 instead of 0.5 leaves 8 percent of the span free at either side. The tiny minimum keeps
    // h above zero when all values coincide.
    const double h = std::max(span, 1e-300) * 0.58;
    const double cx = (x_lo + x_hi) / 2;
    const double cy = (y_lo + y_hi) / 2;
    // Where h is too small to change the centre, both limits are equal and axis_pixel would divide
    // by zero. A centre of 5 then becomes 4.5 to 5.5.
    auto widened = [](double lo, double hi) {
        if (lo >= hi || !std::isfinite(hi - lo)) {
            const double d = lo == 0 ? 1 : 0.1 * std::fabs(lo);
            lo -= d;
            hi += d;
        }
        return std::pair{lo, hi};
    };
    const auto [x0, x1] = widened(cx - 408 * h / 234, cx + 408 * h / 234);
    const auto [y0, y1] = widened(cy - h, cy + h);
    return {AxisScale{x0, x1, 96, 504, false}, AxisScale{y0, y1, 278, 44, false}};
}

// Linear ticks stand at multiples of 1, 2, 5 or 10 times a power of ten, aiming at about five
// steps. For -5.11 to 15.11 a fifth of the span is 4.04, which rounds to a step of 5 and gives -5,
// 0, 5, 10, 15. Log ticks stand at whole powers of ten.
std::vector<double> axis_ticks(const AxisScale& a) {
    std::vector<double> ticks;
    if (!a.log) {
        const double span = a.hi - a.lo;
        if (!(std::isfinite(span) && span > 0)) return {a.lo};
        const double raw = span / 5;
        const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
        const double f = raw / magnitude;
        const double multiplier = f < 1.5 ? 1 : f < 3 ? 2 : f < 7 ? 5 : 10;
        const double step = multiplier * magnitude;
        const double first = std::ceil(a.lo / step) * step;
        // Rounding in the repeated additions may carry the last tick just past hi or leave a tiny
        // remainder at zero; the tolerance keeps the first and writes the second as exactly 0.
        const double tolerance = 1e-9 * step;
        const double last = a.hi + tolerance;
        // The cap of 12 also ends the loop when step is too small to change v.
        for (double v = first; v <= last && ticks.size() < 12; v += step) {
            ticks.push_back(std::fabs(v) < tolerance ? 0.0 : v);
        }
        return ticks;
    }
    // Clamped before the cast, since converting a double outside the integer's range is undefined;
    // NaN becomes 0.
    auto to_i32 = [](double x) -> long long {
        if (std::isnan(x)) return 0;
        return static_cast<long long>(std::clamp(x, -2147483648.0, 2147483647.0));
    };
    const long long e_lo = to_i32(std::ceil(std::log10(a.lo)));
    const long long e_hi = to_i32(std::floor(std::log10(a.hi)));
    // No power of ten lies inside, so the one tick is the geometric middle: 2 to 8 gives 4.
    if (e_hi < e_lo) return {a.lo * std::sqrt(a.hi / a.lo)};
    const long long count = e_hi - e_lo + 1;
    // The count divided by six, rounded up, so at most six ticks result: 13 decades give a stride
    // of 3 and five ticks.
    const long long stride = std::max<long long>((count + 5) / 6, 1);
    for (long long e = e_lo; e <= e_hi; e += stride) ticks.push_back(std::pow(10.0, static_cast<double>(e)));
    return ticks;
}

// Drops one character at a time, each time clipping the original text and measuring the result. It
// stops at three characters even if those are still too wide.
std::string clip_to_width(std::string_view text, std::string_view cls, double width) {
    const TextStyle style = text_style_of_class(cls);
    std::string out(text);
    for (std::size_t keep = utf8_length(text); keep > 3 && text_width(out, style) > width;)
        out = clip_text(text, --keep);
    return out;
}

// Returns one line or two, and callers rely on there being no more. Text without a space cannot be
// broken and is clipped to one line; after a break each half is still clipped on its own.
std::vector<std::string> title_lines(std::string_view text, std::string_view cls, double width) {
    const TextStyle style = text_style_of_class(cls);
    if (text_width(text, style) <= width) return {std::string(text)};
    // The break between words that leaves the longer line shortest.
    std::optional<std::size_t> best;
    double best_width = 0;
    // Tries each space as the break and leaves that space out of both lines. Of equally good
    // breaks the first is kept.
    for (std::size_t at = text.find(' '); at != std::string_view::npos; at = text.find(' ', at + 1)) {
        const double w = std::max(text_width(text.substr(0, at), style), text_width(text.substr(at + 1), style));
        if (!best || w < best_width) {
            best = at;
            best_width = w;
        }
    }
    if (!best) return {clip_to_width(text, cls, width)};
    return {clip_to_width(text.substr(0, *best), cls, width), clip_to_width(text.substr(*best + 1), cls, width)};
}

// Centred at 300, the middle of the frame. Two lines are set 17 units apart.
std::string x_axis_title(std::string_view title) {
    const std::vector<std::string> lines = title_lines(title, "qvp-l", 432);
    if (lines.size() == 1)
        return "<text class=\"qvp-l\" x=\"300.0\" y=\"326\" text-anchor=\"middle\">" + escape_xml_text(lines[0]) +
               "</text>";
    // Two lines between the tick labels and the figure's foot.
    return "<text class=\"qvp-l\" x=\"300.0\" y=\"318\" text-anchor=\"middle\">" + escape_xml_text(lines[0]) +
           "</text><text class=\"qvp-l\" x=\"300.0\" y=\"334\" text-anchor=\"middle\">" + escape_xml_text(lines[1]) +
           "</text>";
}

// Places the rotated title by the space the tick labels leave. Labels 50 wide leave room 31, so
// two lines stand at x 14 and 31; labels 62 wide leave 19, enough for one line, at 16; labels 70
// wide leave 11, and the title moves above the axis.
std::string y_axis_title(std::string_view title, double widest_tick_label) {
    const double room = 90 - widest_tick_label - 9;  // where the tick labels leave off
    if (room < 12) {
        // Tick labels reaching the edge leave the title no room beside them: it stands over the axis.
        return "<text class=\"qvp-l\" x=\"4\" y=\"38\">" + escape_xml_text(clip_to_width(title, "qvp-l", 220)) +
               "</text>";
    }
    std::vector<std::string> lines = title_lines(title, "qvp-l", 300);
    // A second line needs its own 17 units beside the tick labels.
    if (lines.size() == 2 && room < 12 + 17) lines = {clip_to_width(title, "qvp-l", 300)};
    const double first_x = lines.size() == 2 ? std::min(room - 17, 16.0) : std::clamp(room, 12.0, 16.0);
    std::string out;
    for (std::size_t i = 0; i < lines.size(); ++i)
        out += "<text class=\"qvp-l\" transform=\"translate(" + svg_num0(first_x + 17 * static_cast<double>(i)) +
               ",161.0) rotate(-90)\" text-anchor=\"middle\">" + escape_xml_text(lines[i]) + "</text>";
    return out;
}

// Finds one font size for all labels of the axis. With a style size of 14 and a widest label of
// 75, 14 * 62 / 75 is 11.57, cut down to 11.5, and the label becomes about 61.6 wide. Below 11 it
// does not shrink, so widest may exceed the room; y_axis_title uses that width to place its title.
YTickSize y_tick_size(const std::vector<std::string>& labels) {
    constexpr double kRoom = 62;  // from x 28, beside a rotated title, to the labels' end at 90 less a gap
    const TextStyle style = text_style_of_class("qvp-t");
    double widest = 0;
    for (const std::string& label : labels) widest = std::max(widest, text_width(label, style));
    if (widest <= kRoom) return {style.size, widest};
    const double size = std::max(11.0, std::floor(style.size * kRoom / widest * 10) / 10);
    return {size, widest * size / style.size};
}

std::string y_tick_style(const YTickSize& s) {
    return s.size < 14 ? " style=\"font-size:" + svg_num1(s.size) + "px\"" : std::string();
}

void svg_note(std::string& body, std::string_view note) {
    if (note.empty()) return;
    // Held inside the figure's right edge.
    body += "<text class=\"qvp-mt\" x=\"96\" y=\"20\">" + escape_xml_text(clip_to_width(note, "qvp-mt", 420)) +
            "</text>";
}

// Either axis may be absent, as in fig_bar_chart, which writes its own labels below the bars. Call
// it before adding marks: SVG paints in order, and the grid and frame would otherwise cover them.
void draw_axes(std::string& body, const std::optional<AxisScale>& x, const std::optional<AxisScale>& y,
               std::string_view x_title, std::string_view y_title, std::string_view note) {
    if (x) {
        // Far to the left, so that the first label always passes the neighbour test.
        double last_right = -1e9;
        const std::vector<double> ticks = axis_ticks(*x);
        const std::vector<std::string> labels = tick_texts(ticks);
        for (std::size_t i = 0; i < ticks.size(); ++i) {
            const double at = axis_pixel(*x, ticks[i]);
            const std::string px = svg_num1(at);
            const std::string& label = labels[i];
            body += "<line class=\"qvp-g\" x1=\"" + px + "\" y1=\"44\" x2=\"" + px + "\" y2=\"278\"/>";
            // A label at the frame's end is moved in, whole, from the figure's
            // edge; one that would then meet its neighbour keeps its grid line only.
            const double half = text_width(label, text_style_of_class("qvp-t")) / 2;
            // A label 40 wide at the right end, 504, is centred at 496 so that it ends at 516.
            const double centre = std::clamp(at, 4 + half, 516 - half);
            if (centre - half < last_right + 6) continue;
            last_right = centre + half;
            body += "<text class=\"qvp-t\" x=\"" + svg_num1(centre) + "\" y=\"298\" text-anchor=\"middle\">" +
                    escape_xml_text(label) + "</text>";
        }
    }
    double widest_y_label = 0;
    if (y) {
        const std::vector<double> ticks = axis_ticks(*y);
        const std::vector<std::string> labels = tick_texts(ticks);
        const YTickSize size = y_tick_size(labels);
        widest_y_label = size.widest;
        for (std::size_t i = 0; i < ticks.size(); ++i) {
            const double py = axis_pixel(*y, ticks[i]);
            body += "<line class=\"qvp-g\" x1=\"96\" y1=\"" + svg_num1(py) + "\" x2=\"504\" y2=\"" + svg_num1(py) +
                    "\"/>";
            // Five units lower than the grid line, as y gives the text's baseline and not its
            // middle.
            body += "<text class=\"qvp-t\" x=\"90\" y=\"" + svg_num1(py + 5) + "\" text-anchor=\"end\"" +
                    y_tick_style(size) + ">" + escape_xml_text(labels[i]) + "</text>";
        }
    }
    body += "<rect class=\"qvp-f\" x=\"96\" y=\"44\" width=\"408\" height=\"234\"/>";
    if (!x_title.empty()) body += x_axis_title(x_title);
    if (!y_title.empty()) body += y_axis_title(y_title, widest_y_label);
    svg_note(body, note);
}

// Builds the d attribute of one path. L continues the curve; M lifts the pen after a gap, so one
// path can hold several separate pieces. No drawable point gives an empty string.
std::string curve_path_data(const std::vector<CurvePoint>& points, const AxisScale& x, const AxisScale& y) {
    std::string d;
    bool broken = true;
    bool drawn_before = false;
    double prev_y = 0.0;
    double prev_py = 0.0;
    for (const CurvePoint& p : points) {
        // The negated comparisons also reject NaN. A rejected point is not merely skipped: it
        // breaks the curve, so its neighbours are not joined across it.
        bool drawable = p.has_value() && !(x.log && !(p->first > 0)) && !(y.log && !(p->second > 0));
        double px = 0.0;
        double py = 0.0;
        if (drawable) {
            px = axis_pixel(x, p->first);
            py = axis_pixel(y, p->second);
            drawable = std::isfinite(px) && std::isfinite(py);
        }
        if (!drawable) {
            broken = true;
            continue;
        }
        // A change of sign together with a jump of more than 140.4 units, 0.6 of the frame's
        // height, is taken as a pole. Around zero 1/x thus gets two branches and no upright stroke
        // between them.
        char letter = 'L';
        if (broken) letter = 'M';
        else if (drawn_before && prev_y * p->second < 0 && std::fabs(py - prev_py) > 140.4) letter = 'M';
        d += letter;
        d += svg_num1(px) + "," + svg_num1(py) + " ";
        broken = false;
        drawn_before = true;
        prev_y = p->second;
        prev_py = py;
    }
    // Removes the blank written after the last point.
    if (!d.empty()) d.pop_back();
    return d;
}

// Carries the digit over, so qvp-b3 is outlined by qvp-c3, while other swatches such as qvp-bt get
// nothing. The 0.6 inset is half the stroke, which makes the outline end exactly at the 12 by 10
// swatch's edge.
std::string legend_swatch_outline(std::string_view swatch, double x, double y) {
    // qvp-b, qvp-b2 .. qvp-b4 fill with the colours that qvp-c .. qvp-c4 stroke.
    const bool bar_fill = swatch.size() >= 5 && swatch.substr(0, 5) == "qvp-b" &&
                          (swatch.size() == 5 || (swatch.size() == 6 && swatch[5] >= '2' && swatch[5] <= '4'));
    if (!bar_fill) return {};
    return "<rect class=\"qvp-c" + std::string(swatch.substr(5)) + "\" x=\"" + svg_num1(x + 0.6) + "\" y=\"" +
           svg_num1(y + 0.6) + "\" width=\"10.8\" height=\"8.8\" style=\"stroke-width:1.2\"/>";
}

// Works from the last item leftwards from x 504, so the row reads in the given order and ends at
// the frame's right side. Items without a label are skipped, and with more than four labelled ones
// it is the first that are left out.
void draw_legend_row(std::string& body, const std::vector<LegendItem>& items) {
    double right = 504;
    int drawn = 0;
    body += "<g class=\"qvp-key\">";
    for (std::size_t i = items.size(); i-- > 0 && drawn < 4;) {
        if (items[i].label.empty()) continue;
        const std::string label = clip_text(items[i].label, 22);
        // The 22 units are the 12 of the swatch, 4 between it and the text, and 6 before the next
        // item.
        const double x = right - (text_width(label, text_style_of_class("qvp-lt")) + 22);
        right = x;
        body += "<rect class=\"" + items[i].swatch + "\" x=\"" + svg_num1(x) +
                "\" y=\"28\" width=\"12\" height=\"10\"/>" + legend_swatch_outline(items[i].swatch, x, 28);
        body += "<text class=\"qvp-lt\" x=\"" + svg_num1(x + 16) + "\" y=\"37\">" + escape_xml_text(label) +
                "</text>";
        ++drawn;
    }
    body += "</g>";
}

namespace {

// Components run from 0 to 1, not to 255.
struct Rgb {
    double r, g, b;
};

// Undoes the sRGB curve before weighting the channels. The weights add up to 1, so black gives 0
// and white 1.
double relative_luminance(const Rgb& c) {
    auto linear = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
}

// Contrast ratio, from 1 for equal luminances up to 21 for black and white; the order of the
// arguments does not matter.
double contrast(double l1, double l2) { return (std::max(l1, l2) + 0.05) / (std::min(l1, l2) + 0.05); }

}  // namespace

// Returns a fill attribute when near-white text contrasts better with the cell than grey, and
// otherwise nothing, which leaves the class's own colour in force. At opacity 0 the ground is
// white and the result is empty.
std::string cell_text_fill(bool negative, double opacity) {
    // The cell colours and the label grey of the style sheet, on the white card.
    const Rgb cell = negative ? Rgb{0x7a / 255.0, 0x5c / 255.0, 0xf0 / 255.0} : Rgb{0xe0 / 255.0, 0x30 / 255.0, 0x6f / 255.0};
    const double a = std::clamp(std::isfinite(opacity) ? opacity : 0.0, 0.0, 1.0);
    // The colour as it appears when laid over white at opacity a; contrast has to be judged on
    // this mix, not on the full cell colour.
    const Rgb ground{a * cell.r + 1 - a, a * cell.g + 1 - a, a * cell.b + 1 - a};
    const double l = relative_luminance(ground);
    const double grey = relative_luminance({0x6b / 255.0, 0x68 / 255.0, 0x75 / 255.0});
    const double white = relative_luminance({0xfd / 255.0, 0xfc / 255.0, 1.0});
    return contrast(white, l) > contrast(grey, l) ? " fill=\"#fdfcff\"" : "";
}

// Moves a text sideways just enough to stay 4 units inside the canvas, keeping its anchor. A
// middle-anchored text 60 wide at x 20 would begin at -10, so it is shifted by 14 to x 34. Text
// wider than the canvas is held at the left edge. The extra argument goes into the tag as it is,
// so it must begin with a space and already be valid attribute text.
void svg_text_clamped(SvgCanvas& canvas, std::string_view anchor, std::string_view cls, std::string_view text,
                      double x, double y, std::string_view extra) {
    if (text.empty()) return;
    // Measured as the figure fonts set it, so that a bold heading is held whole.
    const double w = text_width(text, text_style_of_class(cls));
    double left = x;
    if (anchor == "middle") left = x - w / 2;
    else if (anchor == "end") left = x - w;
    double shift = 0;
    if (left < 4) shift = 4 - left;
    else if (left + w > canvas.width - 4) shift = (canvas.width - 4) - (left + w);
    const double yy = std::min(std::max(y, 14.0), canvas.height - 4);
    canvas.body += "<text class=\"" + std::string(cls) + "\" x=\"" + svg_num1(x + shift) + "\" y=\"" + svg_num1(yy) +
                   "\" text-anchor=\"" + std::string(anchor) + "\"" + std::string(extra) + ">" + escape_xml_text(text) +
                   "</text>";
}

void svg_dot_kd(std::string& body, double x, double y) {
    body += "<circle class=\"qvp-kd\" cx=\"" + svg_num1(x) + "\" cy=\"" + svg_num1(y) + "\" r=\"3.2\"/>";
}

void svg_line_path(std::string& body, double x1, double y1, double x2, double y2) {
    body += "<path class=\"qvp-k\" d=\"M" + svg_num1(x1) + "," + svg_num1(y1) + " L" + svg_num1(x2) + "," +
            svg_num1(y2) + "\"/>";
}

// The heights are fixed at 84 and 170; the caller chooses only where the line starts and ends
// across.
void svg_dashed_connector(std::string& body, double x1, double x2) {
    body += "<path class=\"qvp-c4\" stroke-dasharray=\"5 4\" d=\"M" + svg_num1(x1) + ",84.0 L" + svg_num1(x2) +
            ",170.0\"/>";
}

// Both ends are included, and a count below 2 is raised so that the division by count - 1 is
// defined. Three geometric samples from 1 to 100 are 1, 10, 100; linear ones are 1, 50.5, 100.
// Geometric spacing needs both ends positive and otherwise falls back to linear.
std::vector<double> spaced_samples(std::size_t count, bool geometric, double lo, double hi) {
    if (count < 2) count = 2;
    std::vector<double> out;
    out.reserve(count);
    const double n = static_cast<double>(count - 1);
    for (std::size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / n;
        out.push_back(geometric && lo > 0 && hi > 0 ? lo * std::pow(hi / lo, t) : lo + t * (hi - lo));
    }
    return out;
}

namespace {

// Panel i moved by (dx, dy) times i, its CLIPIDs numbered i.
std::string placed_panels(const std::vector<std::string>& panels, int dx, int dy) {
    std::string out;
    for (std::size_t i = 0; i < panels.size(); ++i) {
        std::string body = panels[i];
        const std::string to = "CLIPID" + std::to_string(i);
        // The replacement contains the searched word itself, so the search resumes after it;
        // starting again at the same place would never end. Distinct numbers are needed because
        // ids are shared by the whole SVG document.
        for (std::size_t pos = 0; (pos = body.find("CLIPID", pos)) != std::string::npos; pos += to.size())
            body.replace(pos, 6, to);
        const int k = static_cast<int>(i);
        out += "<g transform=\"translate(" + std::to_string(dx * k) + "," + std::to_string(dy * k) + ")\">" + body +
               "</g>";
    }
    return out;
}

}  // namespace

// The second value is the total height, 340 for each panel, so three panels give 1020.
std::pair<std::string, double> stack_panels(const std::vector<std::string>& panels) {
    return {placed_panels(panels, 0, 340), 340.0 * static_cast<double>(panels.size())};
}

// The second value is the total width, 520 for each panel.
std::pair<std::string, double> panels_side_by_side(const std::vector<std::string>& panels) {
    return {placed_panels(panels, 520, 0), 520.0 * static_cast<double>(panels.size())};
}

namespace {

// How the values over the bars are written: at their usual 13 px
// (semi-bold) when each clears its neighbour's, `spacing` apart, by 6 units;
// else smaller, down to 11 px; and where even that does not clear, turned
// upright in the bar's own column (reading up from its top, or down from the
// foot of a bar below zero), so that bars of any heights side by side never
// bring their values together and each value stands on its bar.
struct BarLabels {
    bool shown = false;
    std::string style;  // an attribute setting a smaller size, or nothing
    bool turned = false;
    double length = 0;  // the longest value's length, in pixels
};
// Widths are measured at the full size and scaled from 13. With spacing 50 the room is 44, and a
// value 52 wide fits at 11 px. With spacing 40 the room is 34, the same value still needs 44 at 11
// px, and so all values are turned. The length returned tells fig_bar_chart how much height turned
// values need.
BarLabels bar_labels(const std::vector<BarSeries>& series, bool shown, double spacing) {
    BarLabels out;
    out.shown = shown;
    if (!shown) return out;
    double wide = 0;
    for (const BarSeries& s : series)
        for (const std::optional<double>& v : s.values)
            if (v) wide = std::max(wide, text_width(figure_number(*v, 4), text_style_of_class("qvp-bt")));
    const double room = spacing - 6;
    out.length = wide;
    if (wide <= room) return out;
    const double size = std::max(11.0, 13.0 * room / wide);
    out.turned = wide * size / 13.0 > room;
    if (out.turned) {
        // Upright, a value takes a line's height across: 13 px fit a column of 18.
        if (spacing < 18) out.style = " style=\"font-size:11px\"";
        out.length = spacing < 18 ? wide * 11.0 / 13.0 : wide;
    } else {
        out.style = " style=\"font-size:" + svg_num1(size) + "px\"";
    }
    return out;
}

}  // namespace

// Settles the value range, then the label form, then the axis with room for those labels, and only
// then draws. Returns an empty string when there are no labels, no values, or no finite axis.
std::string fig_bar_chart(const std::vector<std::string>& labels, const std::vector<BarSeries>& series,
                          const std::vector<std::size_t>& highlighted, std::string_view x_title,
                          std::string_view y_title, std::string_view note) {
    double vmin = std::numeric_limits<double>::infinity();
    double vmax = -vmin;
    bool any = false;
    for (const BarSeries& s : series)
        for (const std::optional<double>& v : s.values) {
            if (!v) continue;
            any = true;
            // A NaN counts as a value but must not enter the range. On a linear axis it reaches
            // the bar's coordinates and is written there as the NaN marker.
            if (std::isnan(*v)) continue;
            vmin = std::min(vmin, *v);
            vmax = std::max(vmax, *v);
        }
    if (labels.empty() || !any) return {};
    const std::size_t L = labels.size();
    const std::size_t S = std::max<std::size_t>(series.size(), 1);
    // G is the column of one label and B the width of one bar. Four labels with two series give G
    // = 102 and B = 39.78; two labels with one series would give 159, so B is capped at 60.
    const double G = 408.0 / static_cast<double>(L);
    const double B = std::min(0.78 * G / static_cast<double>(S), 60.0);
    // Values are written for at most 16 bars. Neighbouring values are one bar apart with several
    // series, and a whole column apart with one.
    const BarLabels value_labels = bar_labels(series, S * L <= 16, S > 1 ? B : G);
    AxisScale y{0, 1, 278, 44, false};
    // A log axis is used only when all values are positive and the largest is over 10000 times the
    // smallest; on a linear axis the small bars would vanish.
    if (vmin > 0 && vmax / vmin > 10000) {
        y.log = true;
        y.hi = 1.3 * (vmin >= vmax ? 10 * vmin : vmax);
        y.lo = vmin / 1.3;
        if (value_labels.shown) {
            // Room in pixels for the values over the tallest bars, as on a linear axis.
            const double line = value_labels.turned ? value_labels.length + 8 : 22;
            const double top = vmin >= vmax ? 10 * vmin : vmax;
            const double decades = std::log10(top / y.lo);
            y.hi = std::max(y.hi, top * std::pow(10.0, line * decades / (234 - line)));
        }
    } else {
        // Zero is always within the range, because bars on a linear axis stand on it. If all
        // values are zero the range is opened by 1 each way.
        double top = std::max(vmax, 0.0);
        double bottom = std::min(vmin, 0.0);
        if (!(top > bottom) || !std::isfinite(top - bottom)) {
            const double pad = bottom == 0 ? 1 : 0.1 * std::fabs(vmin);
            top += pad;
            bottom -= pad;
        }
        // Raised labels need a line more above the tallest bar.
        const double margin = 0.06 * (top - bottom);
        y.hi = top + margin;
        y.lo = bottom - margin;
        if (value_labels.shown) {
            // The values over the bars (and under those below zero) keep
            // inside the frame: room in pixels, whatever the range.
            const double line = value_labels.turned ? value_labels.length + 8 : 22;
            const double span = y.hi - y.lo;
            // Keeps the larger of the label room and the 6 percent margin, then rescales so that
            // the bars fill what remains. For values up to 100, none negative and level labels,
            // above is 22 and below 12.54, a pixel is worth 0.5013, and the axis runs from about
            // -6.29 to 111.03.
            const double above = std::max(line, 234 * (y.hi - top) / span);
            const double below = std::max(vmin < 0 ? line : 0.0, 234 * (bottom - y.lo) / span);
            const double unit = (top - bottom) / (234 - above - below);
            y.hi = top + above * unit;
            y.lo = bottom - below * unit;
        }
    }
    // Values near the double range overflow the axis: no frame, no chart.
    if (!std::isfinite(y.hi - y.lo) || !std::isfinite(y.lo) || !std::isfinite(y.hi)) return {};
    std::string body;
    draw_axes(body, std::nullopt, y, x_title, y_title, note);
    const double drawn_width = std::max(B - 1, 1.0);
    // A log axis has no zero, so its bars rise from the frame's foot.
    const double baseline = y.log ? 278.0 : axis_pixel(y, 0.0);
    // At most 14 labels are written: with 30 bars each third one, which makes ten.
    const std::size_t stride = std::max<std::size_t>((L + 13) / 14, 1);
    // Highlighting applies only to a single series; with several, colour already tells the series
    // apart.
    const bool by_series = highlighted.empty() || series.size() > 1;
    for (std::size_t k = 0; k < L; ++k) {
        const double cx = 96 + (static_cast<double>(k) + 0.5) * G;
        for (std::size_t s = 0; s < series.size(); ++s) {
            // A series may be shorter than the labels or have missing values; its place in the
            // group stays empty and the other bars do not move up.
            if (k >= series[s].values.size() || !series[s].values[k]) continue;
            const double v = *series[s].values[k];
            if (y.log && !(v > 0)) continue;
            // Centres the group of S bars on the column. With G = 102 and B = 39.78 the first
            // column's centre is 147, and its two bars start at 107.22 and 147.
            const double left = cx - static_cast<double>(S) * B / 2 + static_cast<double>(s) * B;
            const double top = axis_pixel(y, v);
            // SVG does not allow a negative height, so a bar below zero starts at the baseline and
            // the height is taken as a distance. The minimum of 0.5 keeps a zero value visible.
            const double ry = std::min(top, baseline);
            const double rh = std::max(std::fabs(top - baseline), 0.5);
            const char* cls = by_series ? kBarClass[s % 4]
                              : std::find(highlighted.begin(), highlighted.end(), k) != highlighted.end()
                                  ? "qvp-b"
                                  : "qvp-b4";
            body += "<rect class=\"" + std::string(cls) + "\" x=\"" + svg_num1(left) + "\" y=\"" + svg_num1(ry) +
                    "\" width=\"" + svg_num1(drawn_width) + "\" height=\"" + svg_num1(rh) + "\"/>";
            if (value_labels.shown) {
                const bool below = !y.log && v < 0;
                const std::string value = escape_xml_text(figure_number(v, 4));
                if (value_labels.turned) {
                    // The column's middle; the glyphs stand left of the turned baseline.
                    const double tx = left + B / 2 + 4;
                    const double ty = below ? ry + rh + 4 : ry - 4;
                    body += "<text class=\"qvp-bt\" transform=\"translate(" + svg_num1(tx) + "," + svg_num1(ty) +
                            ") rotate(-90)\" text-anchor=\"" + (below ? "end" : "start") + "\"" + value_labels.style +
                            ">" + value + "</text>";
                } else {
                    double ty = below ? ry + rh + 13 : ry - 4;
                    // Keeps the text from rising out of the top of the frame at 44.
                    ty = std::max(ty, 55.0);
                    body += "<text class=\"qvp-bt\" x=\"" + svg_num1(left + B / 2) + "\" y=\"" + svg_num1(ty) +
                            "\" text-anchor=\"middle\"" + value_labels.style + ">" + value + "</text>";
                }
            }
        }
        if (k % stride == 0) {
            // Cut to the room of its labelled bars, so that neighbours never run together.
            const double room = G * static_cast<double>(stride) - 8;
            // Twelve characters with fewer than nine labels, otherwise six, and fewer still down
            // to three while the text is too wide.
            std::size_t keep = L < 9 ? 12 : 6;
            std::string label = clip_text(labels[k], keep);
            while (keep > 3 && text_width(label, text_style_of_class("qvp-t")) > room) label = clip_text(labels[k], --keep);
            body += "<text class=\"qvp-t\" x=\"" + svg_num1(cx) + "\" y=\"298\" text-anchor=\"middle\">" +
                    escape_xml_text(label) + "</text>";
        }
    }
    // One series needs no key, as the axis titles describe it.
    if (series.size() > 1) {
        std::vector<LegendItem> legend;
        for (std::size_t s = 0; s < series.size(); ++s) legend.push_back({series[s].name, kBarClass[s % 4]});
        draw_legend_row(body, legend);
    }
    return body;
}

}  // namespace qv
