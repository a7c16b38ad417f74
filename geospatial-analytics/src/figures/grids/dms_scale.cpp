// An angle in degrees, minutes and seconds on two nested scales: the whole
// degree in minutes on top, the minute that holds the angle in seconds below,
// dashed links showing which interval the lower scale enlarges.
#include <cmath>

#include "geospatial-analytics/src/figures/builders.hpp"
#include "geospatial-analytics/src/figures/kit/figure_inputs.hpp"
#include "qv-engine/src/figures/svg_draw.hpp"
#include "qv-engine/src/figures/text_metrics.hpp"

namespace geo {

namespace {

// Maps a fraction of the scale to the canvas, 0 to x = 40 and 1 to x = 480, so 0.5 lands on 260.
// Nothing is clamped.
double scale_x(double t) { return t * 440 + 40; }

// Serves minutes and seconds alike, as both run to 60. The 13 ticks stand five units apart; the
// even ones are taller and carry the labels 0, 10 and so on up to 60.
void ticked_scale(qv::SvgCanvas& canvas, double y, const char* unit, double label_y) {
    qv::svg_line_path(canvas.body, 40, y, 480, y);
    for (int i = 0; i <= 12; ++i) {
        const double x = scale_x(i / 12.0);
        qv::svg_line_path(canvas.body, x, y, x, y - (i % 2 ? 6 : 10));
        if (i % 2 == 0) qv::svg_text_clamped(canvas, "middle", "qvp-lt", std::to_string(5 * i) + unit, x, label_y);
    }
}

}  // namespace

// Measures both texts with a gap of 16 units against the 440 units of the scale. The two style
// classes must stay those that fig_dms_scale draws these texts with, or the measured widths would
// be wrong.
bool dms_header_fits(std::string_view heading, std::string_view equation) {
    const double gap = 16;
    return qv::text_width(heading, qv::text_style_of_class("qvp-bt")) + gap +
               qv::text_width(equation, qv::text_style_of_class("qvp-vt")) <=
           scale_x(1) - scale_x(0);
}

// Serves both directions of the conversion: the flag decides which side is read from the answer
// and which from the inputs, and the drawing is then shared. A missing hemisphere becomes an empty
// text and does not stop the figure.
OptFigure fig_dms_scale(FigureRequest& request, bool from_decimal) {
    using qv::svg_num1;
    std::optional<double> deg, min, sec, decimal;
    std::string hemisphere;
    if (from_decimal) {
        deg = answer_number(request, "degrees");
        min = answer_number(request, "minutes");
        sec = answer_number(request, "seconds");
        decimal = si_number(request, "decimal");
        hemisphere = qv::input_display_text(request.answer->values, "hemisphere").value_or("");
    } else {
        deg = number_output_or_input(request, "degrees");
        min = number_output_or_input(request, "minutes");
        sec = si_number(request, "seconds");
        decimal = answer_number(request, "decimal");
        hemisphere = qv::input_as_text(request, "hemisphere").value_or("");
    }
    if (!deg || !min || !sec || !decimal) return std::nullopt;
    // Degrees and minutes lose their sign, but seconds keep theirs, so negative seconds are
    // refused by the check that follows.
    const double D = std::fabs(*deg), M = std::fabs(*min), S = *sec;
    // Seconds may slightly exceed 60, which leaves room for a value rounded up to 60; at 60.4 the
    // lower dot sits near x = 482.9, just past the scale's end. Minutes must stay below 60.
    if (!(M < 60) || !(S >= 0 && S < 60.5)) return std::nullopt;
    qv::SvgCanvas canvas;
    canvas.height = 250;
    ticked_scale(canvas, 80, "\u2032", 98);
    // Seconds count as a fraction of a minute: 30 minutes 36 seconds is 30.6 of 60, at x = 264.4.
    canvas.body += "<circle class=\"qvp-m\" cx=\"" + svg_num1(scale_x((M + S / 60) / 60)) + "\" cy=\"80\" r=\"6\"/>";
    const std::string dms = fmt6(D) + "\u00b0 " + fmt6(M) + "\u2032 " + fmt6(S) + "\u2033 " + hemisphere;
    // The scale's heading and the whole angle share a row when both fit
    // across the scale; otherwise the angle takes its own row above the
    // scale, so that neither is clamped over the other.
    const std::string heading = fmt6(D) + "\u00b0 to " + fmt6(D + 1) + "\u00b0 (ticks every 5 minutes)";
    const std::string equation = fmt6(std::fabs(*decimal)) + "\u00b0 = " + dms;
    const bool one_row = dms_header_fits(heading, equation);
    qv::svg_text_clamped(canvas, "start", "qvp-bt", heading, 40, one_row ? 52 : 30);
    qv::svg_text_clamped(canvas, "end", "qvp-vt", equation, 480, 52);
    // The links run from the two ends of minute M to the two ends of the lower scale. For minute
    // 30 they leave the top at 260 and about 267.3.
    qv::svg_dashed_connector(canvas.body, scale_x(M / 60), 40);
    qv::svg_dashed_connector(canvas.body, scale_x((M + 1) / 60), 480);
    ticked_scale(canvas, 170, "\u2033", 188);
    const double cx = scale_x(S / 60);
    canvas.body += "<circle class=\"qvp-m\" cx=\"" + svg_num1(cx) + "\" cy=\"170\" r=\"6\"/>";
    qv::svg_text_clamped(canvas, "middle", "qvp-vt", fmt6(S) + "\u2033", cx, 150);
    qv::svg_text_clamped(canvas, "start", "qvp-bt", "within minute " + fmt6(M) + "\u2032: seconds 0 to 60", 40, 216);
    qv::svg_text_clamped(canvas, "end", "qvp-vt", dms, 480, 240);
    std::string caption;
    if (from_decimal) {
        caption = "The angle " + format_degrees(*decimal) + " on two nested scales: the whole degree " + fmt6(D) +
                  "\u00b0 divided into minutes, then minute " + fmt6(M) + "\u2032 divided into seconds. Returned: " +
                  dms + ".";
    } else {
        // Radians are needed only for this caption, yet their absence still drops the whole
        // figure.
        const auto radians = answer_number(request, "radians");
        if (!radians) return std::nullopt;
        caption = "The angle " + dms +
                  " (inputs) on nested scales: the position within the degree (top), the seconds within the minute "
                  "(bottom), and the returned decimal value " +
                  format_degrees(*decimal) + " (" + fmt6(*radians) + " rad).";
    }
    return qv::finish_figure(request, "scale",
                             from_decimal ? "Decimal degrees split into degrees, minutes and seconds"
                                          : "Degrees, minutes and seconds as one decimal angle",
                             250, caption, canvas.body);
}

}  // namespace geo
