// The plot kit of the model's own figures: an x/y frame over a fixed plot
// area (x 96 to 504, y 278 at the bottom to 44 at the top of a 520-wide
// panel), the marks drawn into it and the finished panel body. Every element
// is written to the byte so that all figures look alike.
//
// [SECTION] Frame records and constructors
// [SECTION] Marks
// [SECTION] Finishing
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace geo {

using Point = std::pair<double, double>;

// ---------------------------------------------------------------------------
// [SECTION] Frame records and constructors
// ---------------------------------------------------------------------------

struct PlotAxis {
    double min = 0.0;  // data value at px_min, margins included
    double max = 1.0;
    double px_min = 0.0;
    double px_max = 1.0;
    bool log = false;    // base-10 logarithmic
    bool whole = false;  // whole-number data: linear tick steps of at least 1
};

// Slot k (used modulo 4) picks qvp-b.. qvp-b4 for the swatch and the
// parallel line, dot and fill classes for the marks.
struct LegendEntry {
    std::string name;
    unsigned class_index = 0;
};

struct PlotFrame {
    std::string body;  // data layer, clipped to the plot area
    std::vector<LegendEntry> legend;
    std::string overlay;  // above the data layer, not clipped
    std::optional<std::vector<std::string>> categories;
    PlotAxis x;
    PlotAxis y;
};

// Smallest and largest finite value; nothing when none is finite.
std::optional<std::pair<double, double>> finite_range(const std::vector<double>& values);

// The constructors give nothing when a list has no finite value, and also
// when the frame's ends or span would not be finite numbers (values near the
// double range overflow the margins): such a frame would put every mark at a
// non-finite pixel.
std::optional<PlotFrame> plot_new(const std::vector<double>& xs, const std::vector<double>& ys, bool include_zero);
std::optional<PlotFrame> plot_new_equal_aspect(const std::vector<double>& xs, const std::vector<double>& ys);
std::optional<PlotFrame> plot_new_fit(const std::vector<double>& xs, const std::vector<double>& ys, bool log_x);

std::vector<double> plot_tick_values(const PlotAxis& axis);

// The pixel of a data value on an axis (log-aware).
double axis_pixel(const PlotAxis& axis, double v);

// Pixels per data unit of the x axis (a linear factor, also on a log axis).
double x_scale(const PlotAxis& axis);

// The pixel of a drawable point: finite coordinates, x positive on a log x
// axis, and a finite pixel.
std::optional<Point> frame_pixel(const PlotFrame& frame, double x, double y);

// ---------------------------------------------------------------------------
// [SECTION] Marks
// ---------------------------------------------------------------------------

void plot_legend_add(PlotFrame& frame, std::string_view name, unsigned class_index);
std::string plot_path_data(const PlotFrame& frame, const std::vector<Point>& points);
void plot_path(PlotFrame& frame, const std::vector<Point>& points, unsigned class_index, std::string_view name);
// A line through the points as one smooth curve per run of drawable points
// (Catmull-Rom through every point): lines sampled coarsely along a curve.
void plot_smooth_path(PlotFrame& frame, const std::vector<Point>& points, unsigned class_index, std::string_view name);
// A solid grey circle of radius r data units round (cx, cy): the outline of a globe.
void plot_limb(PlotFrame& frame, double cx, double cy, double r);
void plot_dashed_path(PlotFrame& frame, const std::vector<Point>& points, unsigned class_index,
                      std::string_view name);
void plot_dots(PlotFrame& frame, const std::vector<Point>& points, unsigned class_index, std::string_view name);
void plot_sample_dots(PlotFrame& frame, const std::vector<Point>& points, unsigned class_index,
                      std::string_view name);
void plot_polygon(PlotFrame& frame, const std::vector<Point>& points, unsigned class_index, std::string_view name);
void plot_dashed_circle(PlotFrame& frame, unsigned class_index, std::string_view name, double cx, double cy,
                        double r);
void plot_arrow(PlotFrame& frame, unsigned class_index, double x0, double y0, double x1, double y1, double gap);
void plot_heat_cell(PlotFrame& frame, bool negative, double x0, double y0, double x1, double y1, double opacity);
// A ringed point with its label beside it, above the point unless `below` asks
// for the side below (kept above when there is no room under it).
void plot_marker(PlotFrame& frame, std::string_view label, double x, double y, bool below = false);
// A text dx, dy pixels from the point (x, y); `names_point` when it is that
// point's label, so that a label moved off its place keeps a leader to it.
void plot_text(PlotFrame& frame, std::string_view anchor, std::string_view cls, std::string_view label, double x,
               double y, double dx, double dy, bool names_point = false);

// Class names of a slot (modulo 4).
std::string line_class(unsigned slot);
std::string dot_class(unsigned slot);
std::string fill_class(unsigned slot);
std::string swatch_class(unsigned slot);

// ---------------------------------------------------------------------------
// [SECTION] Finishing
// ---------------------------------------------------------------------------

// Grid, ticks, frame, titles, note, the clipped data layer, the overlay and
// the legend, in that order. Consumes the frame.
std::string plot_finish(PlotFrame frame, std::string_view x_label, std::string_view y_label, std::string_view note);

// At most n characters: a longer text keeps n - 3, less trailing blanks, and "...".
std::string clamp_label(std::string_view text, std::size_t n);

// & < > and the quotation mark as entities.
std::string escape_svg_text(std::string_view text);

// Characters (Unicode scalar values) of a UTF-8 text.
std::size_t char_count(std::string_view text);

}  // namespace geo
