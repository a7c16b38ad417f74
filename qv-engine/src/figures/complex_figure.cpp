// Complex outputs of an answer (objects with re and im) in the complex plane:
// each marked where the user's inputs put it, and traced while the first
// sweep input runs over its range; the plane on one scale for both axes,
// with the dashed unit circle when the answer speaks of a radius.
#include <algorithm>
#include <cmath>

#include "qv-engine/src/figures/figure_chooser.hpp"
#include "qv-engine/src/figures/figure_number.hpp"
#include "qv-engine/src/text/num.hpp"

namespace qv {

namespace {

// Zero, negative and NaN inputs all give 0, because x > 0 is false for each of them, so the cast
// is not reached with a negative; 19.2 gives 19.
std::size_t floor_count(double x) { return x > 0 ? static_cast<std::size_t>(std::floor(x)) : 0; }

// Tests only that both members are present. Whether they are finite numbers is left to
// json_complex, so an output chosen here can still end up without a marker.
bool has_re_im(const JsonValue& v) {
    return v.kind == JsonKind::Object && json_get(v, "re") && json_get(v, "im");
}

// The result of one sample run. roots holds one slot per chosen name, in the order of names, and a
// slot stays empty when that run gave no usable value; the later loop relies on this when it pairs
// roots[k] with traces[k].
struct TraceRow {
    double x = 0.0;
    std::vector<std::optional<std::pair<double, double>>> roots;
};

}  // namespace

// A plain number counts as a point on the real axis, 3 as (3, 0), so a trace goes on where a root
// turns real during the sweep. An object lacking a part, or with one that is not finite, gives
// nothing.
std::optional<std::pair<double, double>> json_complex(const JsonValue& value) {
    if (value.kind == JsonKind::Object) {
        const JsonValue* re = json_get(value, "re");
        const JsonValue* im = json_get(value, "im");
        if (!re || !im) return std::nullopt;
        std::optional<double> r = finite_json_number(*re);
        std::optional<double> i = finite_json_number(*im);
        if (!r || !i) return std::nullopt;
        return std::pair{*r, *i};
    }
    if (std::optional<double> x = finite_json_number(value)) return std::pair{*x, 0.0};
    return std::nullopt;
}

std::string complex_plane_figure(const std::vector<ComplexTrace>& traces, const std::vector<ComplexMarker>& markers,
                                 bool unit_circle, std::string_view answer_text) {
    // Starting with the origin keeps both lists non-empty when there is neither trace nor marker,
    // and counts the origin in the extent.
    std::vector<double> res{0.0};
    std::vector<double> ims{0.0};
    for (const ComplexTrace& t : traces)
        for (const auto& [re, im] : t) {
            res.push_back(re);
            ims.push_back(im);
        }
    for (const ComplexMarker& m : markers) {
        res.push_back(m.re);
        ims.push_back(m.im);
    }
    if (unit_circle) {
        // The circle's extremes on both axes join the extent, so the window is chosen with the
        // whole circle in mind and not just the roots.
        res.insert(res.end(), {-1.0, 1.0});
        ims.insert(ims.end(), {-1.0, 1.0});
    }
    const PlaneWindow win = equal_scale_window(res, ims);
    std::string body;
    draw_axes(body, win.x, win.y, "Real part", "Imaginary part", answer_text);
    // The clip rectangle is the plot area, x 96 to 504 and y 44 to 278. The word CLIPID must stay
    // as spelled, since the document frame replaces it with a unique id.
    body += "<clipPath id=\"CLIPID\"><rect x=\"96\" y=\"44\" width=\"408\" height=\"234\"/></clipPath>"
            "<g clip-path=\"url(#CLIPID)\">";
    if (unit_circle) {
        // The radius is the pixel distance between 0 and 1 on the real axis. It fits the imaginary
        // axis too only because both share one scale.
        const double cx = axis_pixel(win.x, 0);
        body += "<circle class=\"qvp-c4\" stroke-dasharray=\"5 4\" cx=\"" + svg_num1(cx) + "\" cy=\"" +
                svg_num1(axis_pixel(win.y, 0)) + "\" r=\"" + svg_num1(std::fabs(axis_pixel(win.x, 1) - cx)) + "\"/>";
    }
    static constexpr const char* kCurve[4] = {"qvp-c", "qvp-c2", "qvp-c3", "qvp-c4"};
    // The class follows the trace's position, so a trace without path data draws nothing but does
    // not shift the colours of those after it.
    for (std::size_t k = 0; k < traces.size(); ++k) {
        std::vector<CurvePoint> points(traces[k].begin(), traces[k].end());
        const std::string d = curve_path_data(points, win.x, win.y);
        if (!d.empty()) body += "<path class=\"" + std::string(kCurve[k % 4]) + "\" d=\"" + d + "\"/>";
    }
    body += "</g>";
    // Markers come after the clipping group is closed, so a ring or label near the edge is not cut
    // off.
    for (std::size_t m = 0; m < markers.size(); ++m) {
        const double px = axis_pixel(win.x, markers[m].re);
        const double py = axis_pixel(win.y, markers[m].im);
        // Each further label sits 16 pixels lower relative to its own marker, which keeps the
        // labels of coinciding roots apart: at py = 100 the first is written at 92, the second at
        // 108.
        body += "<circle class=\"qvp-m\" cx=\"" + svg_num1(px) + "\" cy=\"" + svg_num1(py) +
                "\" r=\"6\"/><text class=\"qvp-mt\" x=\"" + svg_num1(px + 9) + "\" y=\"" +
                svg_num1(py - 8 + 16 * static_cast<double>(m)) + "\">" +
                escape_xml_text(markers[m].name + " = " + complex_text(markers[m].re, markers[m].im)) + "</text>";
    }
    return body;
}

// The user's own answer fixes the names, and every sample run is then read by those names. Without
// a complex output there is no figure; without a sweep input the markers are drawn alone.
std::optional<FigureContent> complex_roots_figure(FigureRunBudget& budget, const ChooserContext& ctx,
                                                  const std::vector<SweepInput>& sweeps) {
    std::vector<std::string> names;
    for (const AnswerOutput& o : ctx.outputs)
        if (has_re_im(o.value) && names.size() < 4) names.push_back(o.name);
    if (names.empty()) return std::nullopt;

    std::vector<ComplexMarker> markers;
    // The first output of a name settles it, finite or not, so markers can be fewer than names.
    for (const std::string& name : names)
        for (const AnswerOutput& o : ctx.outputs)
            if (o.name == name) {
                if (std::optional<std::pair<double, double>> z = json_complex(o.value))
                    markers.push_back({name, z->first, z->second});
                break;
            }

    std::vector<ComplexTrace> traces(names.size());
    if (!sweeps.empty()) {
        const SweepInput& s = sweeps.front();
        const double r = static_cast<double>(figure_runs_left(budget));
        // Takes 30% of the runs left, but at least 9 while that many remain, and at most 31
        // samples: 20 runs left give 9, 64 give 19, 200 give 31. Below 3 the count is set to 2.
        const std::size_t m = std::max(std::min<std::size_t>(floor_count(r), 9), floor_count(0.3 * r));
        const std::size_t count = m < 3 ? 2 : std::min<std::size_t>(m, 31);
        const std::vector<double> samples = sweep_values(s, count);
        std::vector<TraceRow> rows;
        for (std::size_t i : bisection_order(samples.size())) {
            // A refused run ends the sweep, while a run without an answer costs only its own
            // sample.
            if (figure_run_refused(budget)) break;
            std::optional<EngineAnswer> answer = governed_figure_run(budget, inputs_with_number(ctx.inputs, s, samples[i]));
            if (!answer) continue;
            const std::vector<AnswerOutput> outputs = answer_outputs(*budget.model, budget.key, *answer);
            TraceRow row{samples[i], {}};
            for (const std::string& name : names) {
                // Roots are matched by name, not position, as a run may list other outputs than
                // the user's answer did. A missing one still pushes an empty slot to keep the row
                // aligned with names.
                auto o = std::find_if(outputs.begin(), outputs.end(), [&](const AnswerOutput& x) { return x.name == name; });
                row.roots.push_back(o == outputs.end() ? std::nullopt : json_complex(o->value));
            }
            rows.push_back(std::move(row));
        }
        // Rows arrive in bisection order; they must be sorted by x before the traces are filled,
        // or the curves would jump back and forth.
        std::stable_sort(rows.begin(), rows.end(), [](const TraceRow& a, const TraceRow& b) { return a.x < b.x; });
        for (const TraceRow& row : rows)
            for (std::size_t k = 0; k < names.size(); ++k)
                if (row.roots[k]) traces[k].push_back(*row.roots[k]);
    }

    // Any meaning that contains "radius" in lower case turns the circle on, whereas an output's
    // name must equal it exactly.
    const bool unit_circle = std::any_of(ctx.outputs.begin(), ctx.outputs.end(), [](const AnswerOutput& o) {
        return o.meaning.find("radius") != std::string::npos || o.name == "radius";
    });

    FigureContent out;
    out.body = complex_plane_figure(traces, markers, unit_circle, ctx.answer_text);
    std::vector<std::string> given;
    for (const ComplexMarker& m : markers) given.push_back(m.name + " = " + complex_text(m.re, m.im));
    out.caption = "Your inputs give " + join_texts(given, ", ") + ".";
    if (sweeps.empty()) {
        out.title = "The roots in the complex plane";
    } else {
        const SweepInput& s = sweeps.front();
        const std::string label = swept_quantity_label(s);
        // The caption quotes the ends of the sweep range, whichever samples actually gave an
        // answer.
        const auto [lo, hi] = sweep_range(s);
        out.title = "The roots in the complex plane as " + label + " varies";
        out.caption += " The lines trace each root as " + label + " runs from " + figure_number(lo, 4) + " to " +
                       figure_number(hi, 4) + " (the other inputs as entered).";
    }
    if (unit_circle) out.caption += " Dashed: the unit circle.";
    return out;
}

}  // namespace qv
