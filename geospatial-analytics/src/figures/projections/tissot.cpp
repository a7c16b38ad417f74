// Tissot's indicatrix of every projection the capability offers, on the
// central meridian at 0, 20, 40 and 60 degrees and at the point's own
// latitude for the projection asked about: each ellipse has the returned
// parallel scale k across and the meridian scale h up, over a dashed circle
// of scale 1, all at one pixel scale. Every k and h is a run of the model.
#include <array>
#include <cmath>

#include "geospatial-analytics/src/figures/builders.hpp"
#include "geospatial-analytics/src/figures/kit/figure_inputs.hpp"
#include "qv-engine/src/engine/engine.hpp"
#include "qv-engine/src/figures/figure_runs.hpp"
#include "qv-engine/src/figures/svg_draw.hpp"

namespace geo {

namespace {

struct TissotSample {
    bool present = false;
    double k = 0, h = 0;
};

bool same_ignoring_ascii_case(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

std::string spaced(std::string s) {
    for (char& c : s)
        if (c == '_') c = ' ';
    return s;
}

// The indicatrix at a point as a closed path around (cx, cy): the image of
// the unit circle under the map that takes east to k along the parallel
// (drawn level) and north to h along the meridian, the meridian at `theta`
// degrees to the parallel and leaning towards the central meridian on the
// way to the pole.
std::string indicatrix_path(double cx, double cy, double k, double h, double theta, double lat, double lon) {
    constexpr double kPi = 3.14159265358979323846;
    const double t = theta * kPi / 180.0;
    const double lean = lat * lon > 0 ? -1.0 : lat * lon < 0 ? 1.0 : 0.0;
    const double mx = lean * h * std::cos(t), my = h * std::sin(t);
    std::string d;
    constexpr int kSteps = 48;
    for (int i = 0; i <= kSteps; ++i) {
        const double u = 2.0 * kPi * i / kSteps;
        const double x = cx + k * std::cos(u) + mx * std::sin(u);
        const double y = cy - my * std::sin(u);  // up is north
        d += (i == 0 ? "M" : "L") + qv::svg_num1(x) + " " + qv::svg_num1(y);
    }
    return d + "Z";
}

}  // namespace

OptFigure fig_tissot_ellipses(FigureRequest& request) {
    using qv::svg_num1;
    const std::optional<std::string> chosen = qv::input_as_text(request, "projection");
    const auto lat = si_number(request, "lat");
    if (!chosen || !lat || !request.model) return std::nullopt;
    const qv::Procedure* procedure = qv::find_procedure_by_key(request.model->pack.procedures, request.key);
    if (!procedure) return std::nullopt;
    std::vector<std::string> choices;
    bool found = false;
    for (const qv::ProcedureInput& in : procedure->inputs)
        if (in.symbol == "projection") {
            choices = in.choices;
            found = true;
        }
    if (!found) return std::nullopt;
    if (choices.size() > 6) choices.resize(6);

    const double lats[5] = {0, 20, 40, 60, *lat};
    std::vector<std::array<TissotSample, 5>> rows;
    double largest = 1;
    for (const std::string& choice : choices) {
        std::array<TissotSample, 5> row;
        for (int m = 0; m < 5; ++m) {
            const std::optional<qv::EngineAnswer> a = qv::run_for_figure(
                request, request.key,
                {{"projection", qv::InputValue::text(choice)}, {"lat", qv::InputValue::real(lats[m])},
                 {"lon", qv::InputValue::real(0)}});
            if (!a) continue;
            const auto k = qv::answer_has_finite(*a, "k"), h = qv::answer_has_finite(*a, "h");
            if (!k || !h || !(*k > 0) || !(*h > 0)) continue;
            row[m] = {true, *k, *h};
            largest = std::max({largest, *k, *h});
        }
        rows.push_back(row);
    }
    // The ringed ellipse is the answer's own, at the stated point: the
    // image of a small circle under the returned scales, k along the
    // parallel, h along the meridian, the two at the returned angle.
    const auto k = answer_number(request, "k"), h = answer_number(request, "h"), areal = answer_number(request, "s");
    const auto theta = answer_number(request, "theta_prime");
    const double lon = si_number(request, "lon").value_or(0.0);
    if (!k || !h || !areal || !theta || !(*k > 0) || !(*h > 0)) return std::nullopt;
    if (const auto a = answer_number(request, "a")) largest = std::max(largest, *a);
    largest = std::max({largest, *k, *h});
    const double s = std::max(8.0, 27 / largest);
    const double n = static_cast<double>(rows.size());
    qv::SvgCanvas canvas;
    canvas.height = 64 * n + 76;
    const std::string lat_text = fmt6(*lat) + "\u00b0";
    const std::string point_text = "latitude " + format_degrees(*lat) + ", longitude " + format_degrees(lon);
    const char* const heads[4] = {"0\u00b0", "20\u00b0", "40\u00b0", "60\u00b0"};
    for (int m = 0; m < 4; ++m) qv::svg_text_clamped(canvas, "middle", "qvp-lt", heads[m], (m + 0.5) * 68 + 160, 46);
    qv::svg_text_clamped(canvas, "middle", "qvp-bt", lat_text, 470, 46);

    std::optional<std::size_t> chosen_row;
    for (std::size_t r = 0; r < choices.size(); ++r)
        if (same_ignoring_ascii_case(choices[r], *chosen)) {
            chosen_row = r;
            break;
        }
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const double y = 64.0 * static_cast<double>(r) + 90;
        qv::svg_text_clamped(canvas, "end", "qvp-lt", spaced(choices[r]), 150, y + 5);
        for (int m = 0; m < 5; ++m) {
            if (m == 4 && chosen_row != r) continue;
            const double x = m == 4 ? 470 : (m + 0.5) * 68 + 160;
            canvas.body += "<circle class=\"qvp-c4\" cx=\"" + svg_num1(x) + "\" cy=\"" + svg_num1(y) + "\" r=\"" +
                           svg_num1(s) + "\" stroke-dasharray=\"3 3\"/>";
            if (m == 4) {
                canvas.body += "<path class=\"qvp-c\" d=\"" + indicatrix_path(x, y, *k * s, *h * s, *theta, *lat, lon) +
                               "\"/><circle class=\"qvp-m\" cx=\"" + svg_num1(x) + "\" cy=\"" + svg_num1(y) +
                               "\" r=\"3\"/>";
                continue;
            }
            const TissotSample& t = rows[r][m];
            if (!t.present) continue;
            canvas.body += "<ellipse class=\"qvp-c3\" cx=\"" + svg_num1(x) + "\" cy=\"" + svg_num1(y) + "\" rx=\"" +
                           svg_num1(t.k * s) + "\" ry=\"" + svg_num1(t.h * s) + "\"/>";
        }
    }
    qv::svg_text_clamped(canvas, "start", "qvp-bt",
                         spaced(*chosen) + " at " + lat_text + ", " + fmt6(lon) + "\u00b0: h = " + fmt4(*h) +
                             ", k = " + fmt4(*k) + ", areal scale " + fmt4(*areal),
                         16, 22);
    qv::svg_text_clamped(canvas, "end", "qvp-lt", "dashed: scale 1; along the parallel k, along the meridian h", 504,
                         canvas.height - 8);
    if (!chosen_row) return std::nullopt;
    const std::string caption =
        "Tissot's indicatrix on the central meridian at latitudes 0\u00b0, 20\u00b0, 40\u00b0 and 60\u00b0 for each "
        "projection the model offers: each ellipse has the returned parallel scale k as its horizontal semi-axis and "
        "the meridian scale h as its vertical one (perpendicular on the central meridian), the dashed circle is scale "
        "1, all at one scale. Right column, ringed: " +
        spaced(*chosen) + " at the stated point, " + point_text + ": the image of a small circle with the returned "
        "h = " + fmt6(*h) + " along the meridian and k = " + fmt6(*k) + " along the parallel, the two at " +
        format_degrees(*theta) + " to each other.";
    return qv::finish_figure(request, "ellipses", "Tissot ellipses along the central meridian", canvas.height, caption,
                             canvas.body);
}

}  // namespace geo
