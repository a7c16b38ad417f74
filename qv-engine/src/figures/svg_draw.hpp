// The pieces every figure body is assembled from, written to the byte: number
// formats, axes with ticks and titles, curve paths with gaps, legend rows,
// clamped labels and small marks; and the ready-made bodies built on them:
// sample spacing, stacked panels, bar charts and the axes plot of curves.
// Plot area of the engine's x/y figures: x 96 to 504, y 44 to 278.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qv {

// Fixed-point with one decimal (ties to even, -0.0 keeps its sign): 96 -> 96.0.
// Whether the SVG holds a non-finite number in any spelling and letter case
// ("NaN", "nan", "-nan", "inf", "-Infinity"), standing as a token of its own.
bool svg_has_non_finite(std::string_view svg);
std::string svg_num1(double x);
// Fixed-point with two decimals.
std::string svg_num2(double x);
// Fixed-point without decimals (ties to even): font sizes.
std::string svg_num0(double x);
// Shortest round-trip decimal, no exponent, no fraction for whole numbers: 44.0 -> 44.
std::string svg_plain(double x);

struct AxisScale {
    double lo = 0.0;
    double hi = 1.0;
    double start = 0.0;
    double end = 1.0;
    bool log = false;
};

// The pixel of a data value.
double axis_pixel(const AxisScale& axis, double v);

// The plot area as a window with one scale for both axes around the values
// (NaN ignored), widened where it collapses to a point.
struct PlaneWindow {
    AxisScale x;
    AxisScale y;
};
PlaneWindow equal_scale_window(const std::vector<double>& xs, const std::vector<double>& ys);

struct LegendItem {
    std::string label;
    std::string swatch;  // a class of the style sheet
};

struct SvgCanvas {
    std::string body;
    double width = 520.0;
    double height = 340.0;
};

using CurvePoint = std::optional<std::pair<double, double>>;

std::vector<double> axis_ticks(const AxisScale& axis);
void draw_axes(std::string& body, const std::optional<AxisScale>& x, const std::optional<AxisScale>& y,
               std::string_view x_title, std::string_view y_title, std::string_view note);
// The text cut with "..." until it is no wider than `width` in the style of
// the class.
std::string clip_to_width(std::string_view text, std::string_view cls, double width);
void svg_note(std::string& body, std::string_view note);
// An axis title that is too wide for its room on one line, broken between
// words into two (each cut with "..." when still too wide).
std::vector<std::string> title_lines(std::string_view text, std::string_view cls, double width);
// The x axis's title under the tick labels, on one line or two.
std::string x_axis_title(std::string_view title);
// The y axis's title, turned, left of tick labels `widest_tick_label` wide:
// on one line or two as the room beside them allows, over the axis when
// they leave it none.
std::string y_axis_title(std::string_view title, double widest_tick_label);
// The y axis's tick labels in the room left of the frame: long ones (plain
// digits of a large value, as the answer writes it) are set smaller, down to
// 11 px from the 14 of "qvp-t", so that the axis title keeps its place
// beside them. The size, and the widest label at that size.
struct YTickSize {
    double size = 14;
    double widest = 0;
};
YTickSize y_tick_size(const std::vector<std::string>& labels);
// The attribute that sets a y tick label at that size; empty at 14 px.
std::string y_tick_style(const YTickSize& s);
std::string curve_path_data(const std::vector<CurvePoint>& points, const AxisScale& x, const AxisScale& y);

// The outline drawn over a 12 by 10 legend swatch at (x, y) whose fill is
// one of the translucent bar fills (qvp-b to qvp-b4): the matching solid line
// colour, so that the swatch reads on a dark background as well as on a
// light one. Empty for any other class.
std::string legend_swatch_outline(std::string_view swatch, double x, double y);

void draw_legend_row(std::string& body, const std::vector<LegendItem>& items);
// `extra`: further attributes of the text element, from a leading space.
void svg_text_clamped(SvgCanvas& canvas, std::string_view anchor, std::string_view cls, std::string_view text,
                      double x, double y, std::string_view extra = "");
// The fill attribute of a value written on a shaded cell (qvp-hn when
// `negative`, else qvp-hp, at `opacity`): near-white where the cell is too
// dark for the grey of the labels, else nothing (the class's own grey). The
// near-white is left alone by the dark theme, where it reads on every cell.
std::string cell_text_fill(bool negative, double opacity);
void svg_dot_kd(std::string& body, double x, double y);
void svg_line_path(std::string& body, double x1, double y1, double x2, double y2);
void svg_dashed_connector(std::string& body, double x1, double x2);

// [SECTION] Figure kit

// count values from lo to hi, geometric when asked and both ends positive.
std::vector<double> spaced_samples(std::size_t count, bool geometric, double lo, double hi);

// Panels of height 340 stacked downwards; their CLIPIDs numbered apart.
std::pair<std::string, double> stack_panels(const std::vector<std::string>& panels);
// The same panels side by side, each 520 wide: body and the whole width.
// A wide card shows them at a readable size where a stack would be shrunk
// to the card's height.
std::pair<std::string, double> panels_side_by_side(const std::vector<std::string>& panels);

struct BarSeries {
    std::string name;
    std::vector<std::optional<double>> values;  // one per bar label
};

// Bars of one or more series per label; empty when there is nothing to draw.
std::string fig_bar_chart(const std::vector<std::string>& labels, const std::vector<BarSeries>& series,
                          const std::vector<std::size_t>& highlighted, std::string_view x_title,
                          std::string_view y_title, std::string_view note);

// A value grid over two inputs as shaded cells (rows by x sample, cells by y
// sample), with the user's point ringed; empty when there is nothing to draw.
std::string field_heatmap(const std::vector<double>& xs, const std::vector<double>& ys,
                          const std::vector<std::vector<std::optional<double>>>& grid,
                          std::pair<double, double> marked, std::string_view x_title, std::string_view y_title,
                          std::string_view note);

// [SECTION] Axes plot

struct PlotCurve {
    std::string name;
    std::vector<CurvePoint> points;
};

struct RegionMark {
    double x = 0.0;
    std::optional<std::string> label;
};

struct MarkerPoint {
    bool present = false;
    double x = 0.0;
    double y = 0.0;
};

std::string fig_axes_plot(double lo, double hi, const std::vector<PlotCurve>& curves,
                          const std::vector<RegionMark>& marks, std::string_view x_title, std::string_view y_title,
                          const MarkerPoint& marker, std::string_view marker_text, std::string_view answer_text,
                          bool margin, bool log_x_allowed);

}  // namespace qv
