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
    const double s = std::max(8.0, 27 / largest);
    const double n = static_cast<double>(rows.size());
    qv::SvgCanvas canvas;
    canvas.height = 64 * n + 76;
    const std::string lat_text = fmt6(*lat) + "\u00b0";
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
            const TissotSample& t = rows[r][m];
            if (!t.present) continue;
            canvas.body += std::string("<ellipse class=\"") + (m == 4 ? "qvp-c" : "qvp-c3") + "\" cx=\"" +
                           svg_num1(x) + "\" cy=\"" + svg_num1(y) + "\" rx=\"" + svg_num1(t.k * s) + "\" ry=\"" +
                           svg_num1(t.h * s) + "\"/>";
            if (m == 4)
                canvas.body += "<circle class=\"qvp-m\" cx=\"" + svg_num1(x) + "\" cy=\"" + svg_num1(y) + "\" r=\"3\"/>";
        }
    }
    const auto k = answer_number(request, "k"), h = answer_number(request, "h"), areal = answer_number(request, "s");
    if (!k || !h || !areal) return std::nullopt;
    qv::svg_text_clamped(canvas, "start", "qvp-bt",
                         spaced(*chosen) + " at " + lat_text + ": h = " + fmt4(*h) + ", k = " + fmt4(*k) +
                             ", areal scale " + fmt4(*areal),
                         16, 22);
    qv::svg_text_clamped(canvas, "end", "qvp-lt", "dashed: scale 1; across k, up h", 504, canvas.height - 8);
    const auto theta = answer_number(request, "theta_prime");
    if (!chosen_row || !rows[*chosen_row][4].present || !theta) return std::nullopt;
    const TissotSample& at = rows[*chosen_row][4];
    const std::string caption =
        "Tissot's indicatrix on the central meridian at latitudes 0\u00b0, 20\u00b0, 40\u00b0 and 60\u00b0 for each "
        "projection the model offers: each ellipse has the returned parallel scale k as its horizontal semi-axis and "
        "the meridian scale h as its vertical one (perpendicular on the central meridian), the dashed circle is scale "
        "1, all at one scale. Right column, ringed: " +
        spaced(*chosen) + " at latitude " + format_degrees(*lat) + " on the central meridian, h = " + fmt6(at.h) +
        ", k = " + fmt6(at.k) + ". The returned values for the stated longitude are h = " + fmt6(*h) + ", k = " +
        fmt6(*k) + ", angle between them " + format_degrees(*theta) + ".";
    return qv::finish_figure(request, "ellipses", "Tissot ellipses along the central meridian", canvas.height, caption,
                             canvas.body);
}

}  // namespace geo
