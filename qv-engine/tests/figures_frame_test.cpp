// The figure frame, the run budget, the drawing primitives and the label texts.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <regex>

#include "qv-engine/src/figures/figure_chooser.hpp"
#include "qv-engine/src/figures/text_metrics.hpp"
#include "qv-engine/src/figures/svg_draw.hpp"
#include "qv-engine/src/figures/figure_number.hpp"

namespace {

using qv::AxisScale;
using qv::InputValue;
using qv::NamedInput;

// The time that fake_now reports. A test moves it by hand, which makes the clock checks exact and
// free of waiting.
std::uint64_t g_fake_now = 0;
std::uint64_t fake_now() { return g_fake_now; }

// A model with nothing filled in, for the tests that check captions and budgets without solving
// anything.
qv::DomainModel empty_model() { return qv::DomainModel{}; }

TEST(FigureDocument, RootAttributesStyleSheetEscapingAndClipIds) {
    // Pins the length of the style sheet, not its text. An edit that changes the length fails
    // here, and this number then has to change with the sheet.
    EXPECT_EQ(qv::figure_style_sheet().size(), 1477u);
    // The height 12.5 is written as 13 in both the viewBox and the height attribute, so a half
    // rounds up here. The body uses the placeholder CLIPID twice, once as a reference and once as
    // an id.
    const std::string doc = qv::svg_document("qvm-geo-utm-zone-map", "A & B < C's", "d \"q\"",
                                             "<g clip-path=\"url(#CLIPID)\"/><clipPath id=\"CLIPID\"/>", 12.5);
    const std::string head =
        "<svg class=\"qvp\" viewBox=\"0 0 520 13\" role=\"img\" aria-labelledby=\"qvm-geo-utm-zone-map-t\" "
        "aria-describedby=\"qvm-geo-utm-zone-map-d\" xmlns=\"http://www.w3.org/2000/svg\" "
        "font-family=\"system-ui, sans-serif\" font-size=\"12\" width=\"520\" height=\"13\"><style>.qvp-g{";
    EXPECT_EQ(doc.substr(0, head.size()), head);
    EXPECT_NE(doc.find("<title id=\"qvm-geo-utm-zone-map-t\">A &amp; B &lt; C's</title>"
                       "<desc id=\"qvm-geo-utm-zone-map-d\">d &quot;q&quot;</desc>"),
              std::string::npos);
    // Both uses of the placeholder must become the same id, made from the document's slug, or the
    // reference would point at nothing. The slug also keeps ids apart when several figures stand
    // in one page.
    EXPECT_NE(doc.find("url(#qvm-geo-utm-zone-map-k)\"/><clipPath id=\"qvm-geo-utm-zone-map-k\"/></svg>"),
              std::string::npos);
    EXPECT_EQ(doc.find("CLIPID"), std::string::npos);
    // Escaping is not idempotent: text that has been escaped already is escaped again, so it has
    // to be applied exactly once.
    EXPECT_EQ(qv::escape_xml_text("&lt;"), "&amp;lt;");
}

TEST(FigureDocument, FinishFigureValueClause) {
    qv::DomainModel model = empty_model();
    std::vector<NamedInput> inputs;
    std::optional<std::string> target;
    struct Case {
        std::optional<double> value;
        std::optional<std::string> unit;
        std::optional<std::string> solved_for;
        std::string caption;
        std::string expected;
    };
    // The clause is added for a finite value with a name to call it by, and left out when the
    // caption already contains the number. The unit decides the wording: "m" gives "In SI units",
    // while "1" and an empty unit give "The model returns".
    const Case cases[] = {
        {2.5, "m", "x", "Cap.", "Cap. In SI units: x = 2.5 m."},
        // a pure number or one in degrees converts to nothing: no "SI units"
        {2.5, "1", "x", "Cap.", "Cap. The model returns x = 2.5."},
        {2.5, "", "x", "Cap.", "Cap. The model returns x = 2.5."},
        {std::nullopt, "", "x", "Cap.", "Cap."},
        {7261188.13511, "m", "x", "Cap.", "Cap. In SI units: x = 7\u202f261\u202f188.13511 m."},
        {2.5, "m", "x", "Already 2.5 here.", "Already 2.5 here."},
        {std::nullopt, "m", "x", "Cap.", "Cap."},
        {std::numeric_limits<double>::infinity(), "m", "x", "Cap.", "Cap."},
        {2.5, "m", std::nullopt, "Cap.", "Cap."},
    };
    for (const Case& c : cases) {
        qv::EngineAnswer answer;
        answer.value = c.value;
        answer.unit = c.unit;
        answer.solved_for = c.solved_for;
        qv::FigureRequest request{&model, "geo_slope_aspect_horn", &inputs, &answer, &target, 0, 400};
        qv::Figure f = qv::finish_figure(request, "window", "T", 340, c.caption, "");
        EXPECT_EQ(f.caption, c.expected);
        // The slug is the key with its underscores turned into hyphens, followed by the suffix
        // passed in.
        EXPECT_EQ(f.slug, "geo-slope-aspect-horn-window");
    }
}

TEST(FigureDocument, EngineFiguresAreNumberedAndCappedAtFour) {
    std::vector<qv::Figure> figures;
    // Four accepted figures fill the list, so the next call meets the cap.
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(qv::emit_engine_figure(" Your inputs: a = 1.", "geo-x", figures, "curve",
                                           qv::FigureContent{"T", "", "C."}));
    // The fifth figure is refused by the return value and the list stays at four; nothing is
    // replaced.
    EXPECT_FALSE(qv::emit_engine_figure("", "geo-x", figures, "curve", qv::FigureContent{"T", "", "C."}));
    EXPECT_FALSE(qv::emit_engine_figure("", "geo-x", figures, "curve", std::nullopt));
    ASSERT_EQ(figures.size(), 4u);
    // The number in the slug counts from 1, so index 3 carries live-4.
    EXPECT_EQ(figures[3].slug, "geo-x-live-4");
    EXPECT_EQ(figures[0].caption, "C. Your inputs: a = 1.");
    // The ids inside the document have their own prefix and the same running number, which keeps
    // them distinct across the figures of one answer.
    EXPECT_NE(figures[0].svg.find("aria-labelledby=\"qvr-geo-x-1-t\""), std::string::npos);
    EXPECT_NE(figures[0].svg.find("viewBox=\"0 0 520 340\""), std::string::npos);
}

TEST(FigureTexts, ClipTextAndInputsClause) {
    // A text exactly as long as the limit is left whole.
    EXPECT_EQ(qv::clip_text(std::string(28, 'a'), 28), std::string(28, 'a'));
    // The three dots count towards the limit of 28, which leaves 25 characters: 24 letters and a
    // blank. The trailing blank is dropped too, so the dots follow the last letter.
    EXPECT_EQ(qv::clip_text(std::string(24, 'a') + " bcdefghijklmnop", 28), std::string(24, 'a') + "...");
    // The limit counts characters, not bytes: é takes two bytes in UTF-8, yet one é and three dots
    // make up the 4. A cut by bytes could split a letter and spoil the XML.
    EXPECT_EQ(qv::clip_text("ééééé", 4), "é...");
    std::vector<NamedInput> inputs;
    // Ten inputs, of which the clause names the first eight and leaves out v8 and v9 without a
    // sign.
    for (int i = 0; i < 10; ++i) inputs.push_back({"v" + std::to_string(i), InputValue::integer(i)});
    inputs[1].value = InputValue::json(qv::json_parse("[1, 2]").value);
    // 40 characters are cut to 25 and the dots, the same limit of 28 as above.
    inputs[2].value = InputValue::text(std::string(40, 'x'));
    EXPECT_EQ(qv::inputs_clause(inputs), " Your inputs: v0 = 0, v1 = (list), v2 = " + std::string(25, 'x') +
                                             "..., v3 = 3, v4 = 4, v5 = 5, v6 = 6, v7 = 7.");
    EXPECT_EQ(qv::inputs_clause({}), "");
}

TEST(FigureBudget, CapsAllowancesAndClock) {
    qv::DomainModel model = empty_model();
    const std::optional<std::string> none;
    // A budget of 0 still allows one run, the base answer, without which there would be nothing to
    // draw.
    EXPECT_EQ(qv::make_figure_budget(model, "k", none, {}, 0, true).run_cap, 1u);
    // A larger request is held at 400. With no budget given, the last flag decides: 120 when it is
    // false, 400 when it is true.
    EXPECT_EQ(qv::make_figure_budget(model, "k", none, {}, 1000, true).run_cap, 400u);
    EXPECT_EQ(qv::make_figure_budget(model, "k", none, {}, {}, false).run_cap, 120u);
    EXPECT_EQ(qv::make_figure_budget(model, "k", none, {}, {}, true).run_cap, 400u);

    qv::FigureRunBudget b = qv::make_figure_budget(model, "k", none, 2.0, 50, false);
    qv::seed_figure_budget(b, 50000);
    EXPECT_EQ(qv::figure_effective_cap(b), 400u);
    // 11 250 000 is 225 runs of the 50 000 steps seeded above.
    EXPECT_EQ(qv::figure_step_allowance(b), 11250000u);
    b = qv::make_figure_budget(model, "k", none, 0.5, {}, false);
    qv::seed_figure_budget(b, 700);
    // The seed of 700 is raised to a floor of 2000 steps a run, so a cheap base answer does not
    // starve the runs that follow.
    EXPECT_EQ(b.steps_per_run, 2000u);
    EXPECT_EQ(qv::figure_step_allowance(b), 800000u);  // 900 solves capped at 400
    b = qv::make_figure_budget(model, "k", none, {}, {}, false);
    qv::seed_figure_budget(b, 0);
    // With a seed of 0 the allowance is still above zero: 360 000 is 180 runs at the floor of 2000
    // steps.
    EXPECT_EQ(qv::figure_step_allowance(b), 360000u);

    // Set before the budget is made, so that the additions below are the time that passes for it.
    g_fake_now = 1'000'000;
    b = qv::make_figure_budget(model, "k", none, {}, {}, true, &fake_now);
    qv::seed_figure_budget(b, 2000);
    b.runs_used = 4;
    g_fake_now += 200'000;
    // Four runs in 200 000 make 50 000 a run, and one more is still allowed. After another 50 000
    // none is left, although the run count itself is far below its cap.
    EXPECT_EQ(qv::figure_runs_left(b), 1u);
    g_fake_now += 50'000;
    EXPECT_EQ(qv::figure_runs_left(b), 0u);
    EXPECT_TRUE(qv::figure_run_refused(b));
}

TEST(AxisTicks, LinearAndLog) {
    struct Case {
        AxisScale axis;
        std::vector<double> ticks;
    };
    // An axis is its low and high value, the pixel positions of those two ends, and the log flag.
    // Equal ends give a single tick; twelve decades are thinned to every third one; a log axis
    // from 2 to 8 holds no power of ten and still gets a tick.
    const Case cases[] = {
        {{0, 10, 96, 504, false}, {0, 2, 4, 6, 8, 10}},
        {{-1e-12, 1, 96, 504, false}, {0, 0.2, 0.4, 0.6000000000000001, 0.8, 1}},
        {{3, 3, 96, 504, false}, {3}},
        {{1, 1e12, 278, 44, true}, {1, 1e3, 1e6, 1e9, 1e12}},
        {{2, 8, 278, 44, true}, {4}},
    };
    for (const Case& c : cases) {
        std::vector<double> t = qv::axis_ticks(c.axis);
        // Has to stop the case here, because the loop indexes both lists by the same i.
        ASSERT_EQ(t.size(), c.ticks.size());
        // The tolerance is relative, so for a tick at 0 it is 0 and the value has to be exact.
        for (std::size_t i = 0; i < t.size(); ++i) EXPECT_NEAR(t[i], c.ticks[i], 1e-12 * std::fabs(c.ticks[i]));
    }
    // EXPECT_NEAR cannot tell -0 from 0, but a label could show the sign; the low end of -1e-12 is
    // there to provoke it.
    EXPECT_EQ(std::signbit(qv::axis_ticks({-1e-12, 1, 96, 504, false})[0]), false);
}

// A non-finite number is written as the one marker, in every writer, and the
// figure filter finds non-finite numbers in any spelling but not inside words.
TEST(SvgPieces, NonFiniteNumbersAreMarkedAndFound) {
    const double inf = std::numeric_limits<double>::infinity();
    // Both infinities and NaN lose their sign and kind and come out as one marker, so a later
    // search has a single spelling to expect from these writers.
    for (double v : {inf, -inf, std::nan("")}) {
        for (const std::string& written : {qv::svg_num0(v), qv::svg_num1(v), qv::svg_num2(v), qv::svg_plain(v)}) {
            EXPECT_EQ(written, "NaN");
        }
    }
    struct Case {
        const char* svg;
        bool non_finite;
    };
    // A path command may touch its number, as in "Linf", so a letter in front does not rule a
    // match out. In the harmless texts the letters go on after "nan" or "inf", or stand in the
    // middle of a word as in "financial".
    const Case cases[] = {
        {"<path d=\"M0,0 L1,NaN\"/>", true},
        {"<path d=\"M0,0 L-nan,2\"/>", true},  // C's %f of a NaN
        {"<path d=\"M0,0 Linf,2\"/>", true},
        {"<path d=\"M0,0 L1 inf\"/>", true},
        {"<circle r=\"-Infinity\"/>", true},
        {"<text>Nanjing inflow, financial info</text>", false},
        {"<text>Infrastructure</text>", false},
    };
    for (const Case& c : cases) EXPECT_EQ(qv::svg_has_non_finite(c.svg), c.non_finite) << c.svg;
}

TEST(SvgPieces, NumbersPathsLabelsAndLegends) {
    EXPECT_EQ(qv::svg_plain(44.0), "44");
    EXPECT_EQ(qv::svg_plain(0.5), "0.5");
    // Large whole numbers are written out in full, with no exponent.
    EXPECT_EQ(qv::svg_plain(1e21), "1000000000000000000000");
    // 1.25 is exact in binary, so this is a true tie and it goes to the even digit, 1.2. The next
    // line fixes that a small negative number keeps its sign after rounding to zero.
    EXPECT_EQ(qv::svg_num1(1.25), "1.2");
    EXPECT_EQ(qv::svg_num1(-0.04), "-0.0");

    const AxisScale x{0, 2, 96, 504, false};
    // The pixel range runs downwards because y grows down in SVG. Zero lies at 161 and a unit is
    // 11.7 px, so the value 1 comes out at 149.3.
    const AxisScale y{-10, 10, 278, 44, false};
    // The missing point ends the stroke: the next point starts with M, so no line is drawn across
    // the gap. One x unit is 204 px, hence 96, 300 and 504.
    EXPECT_EQ(qv::curve_path_data({std::make_pair(0.0, 1.0), std::nullopt, std::make_pair(1.0, 2.0),
                                   std::make_pair(2.0, 3.0)},
                                  x, y),
              "M96.0,149.3 M300.0,137.6 L504.0,125.9");
    // A jump from 9 to -9 covers 210.6 of the 234 px of height and is taken as a break, not as a
    // steep line, so both points get an M.
    EXPECT_EQ(qv::curve_path_data({std::make_pair(0.0, 9.0), std::make_pair(1.0, -9.0)}, x, y),
              "M96.0,55.7 M300.0,266.3");

    // "abcde" is 39.6 px in DejaVu Sans at 13 px: its end moves to 4 + 39.6.
    qv::SvgCanvas canvas{"", 520, 340};
    // Both coordinates are pulled in: y from 3 to 14 here, and y from 500 to 336 in the next call,
    // 4 px above the lower edge of the canvas.
    qv::svg_text_clamped(canvas, "end", "qvp-lt", "abcde", 10, 3);
    qv::svg_text_clamped(canvas, "start", "qvp-lt", "x", 100, 500);
    EXPECT_EQ(canvas.body,
              "<text class=\"qvp-lt\" x=\"43.6\" y=\"14.0\" text-anchor=\"end\">abcde</text>"
              "<text class=\"qvp-lt\" x=\"100.0\" y=\"336.0\" text-anchor=\"start\">x</text>");

    std::string body;
    // The row is written from the last entry backwards: the expected body starts with "five". The
    // first entry, "one", is the one left out.
    qv::draw_legend_row(body, {{"one", "qvp-b"}, {"two", "qvp-b2"}, {"", "qvp-b3"}, {"3", "qvp-b4"}, {"4", "qvp-b"},
                               {"five", "qvp-b2"}});
    EXPECT_EQ(body.find(">one<"), std::string::npos);
    EXPECT_NE(body.find(">two<"), std::string::npos);
    // Each translucent swatch carries an outline in its series' solid colour.
    // The row is one legend group; "five" (23.9 px in DejaVu Sans at 13 px) ends at 504.
    EXPECT_EQ(body.find("<g class=\"qvp-key\"><rect class=\"qvp-b2\" x=\"458.1\" y=\"28\" width=\"12\" height=\"10\"/>"
                        "<rect class=\"qvp-c2\" x=\"458.7\" y=\"28.6\" width=\"10.8\" height=\"8.8\" "
                        "style=\"stroke-width:1.2\"/><text class=\"qvp-lt\" x=\"474.1\" y=\"37\">five</text>"),
              0u) << body;
    struct Outline {
        const char* swatch;
        const char* outline_class;  // nullptr: no outline
    };
    for (const Outline& c : {Outline{"qvp-b", "qvp-c"}, Outline{"qvp-b3", "qvp-c3"}, Outline{"qvp-b4", "qvp-c4"},
                             Outline{"qvp-b5", nullptr}, Outline{"qvp-bt", nullptr}, Outline{"qvp-d2", nullptr},
                             Outline{"qvp-s", nullptr}}) {
        // The outline is 1.2 px wide and inset by half of that, 0.6, on every side of the 12 x 10
        // swatch. Its outer edge therefore falls on the swatch's edge: 12 - 1.2 = 10.8 and 10 -
        // 1.2 = 8.8.
        const std::string outline = qv::legend_swatch_outline(c.swatch, 10, 20);
        if (c.outline_class == nullptr) {
            EXPECT_EQ(outline, "") << c.swatch;
        } else {
            EXPECT_EQ(outline, "<rect class=\"" + std::string(c.outline_class) +
                                   "\" x=\"10.6\" y=\"20.6\" width=\"10.8\" height=\"8.8\" style=\"stroke-width:1.2\"/>")
                << c.swatch;
        }
    }
}

TEST(FigureKit, BarChartScalesAndHighlights) {
    // Values 1 and 50 000 lie too far apart for a linear axis, so the chart has to turn to a log
    // one.
    const std::string log_chart = qv::fig_bar_chart({"a", "b"}, {{"", {1.0, 50000.0}}}, {}, "", "", "");
    EXPECT_NE(log_chart.find(">10\u202f000<"), std::string::npos);  // decade ticks, plain below a million
    const std::string signed_chart = qv::fig_bar_chart({"a", "b", "c"}, {{"", {-2.0, 3.0, 1.0}}}, {2}, "", "", "");
    // 22 px above the tallest bar and below the lowest for their values: the
    // 5 units of the bars take 190 px, so the axis runs -2.579 .. 3.579 and
    // the zero baseline is at 278 - 22 - 2 * 38 = 180.
    // Bars at most 60 wide; the negative bar hangs from the baseline, its
    // label below it, inside the frame (278).
    EXPECT_NE(signed_chart.find("<rect class=\"qvp-b4\" x=\"134.0\" y=\"180.0\" width=\"59.0\" height=\"76.0\"/>"
                                "<text class=\"qvp-bt\" x=\"164.0\" y=\"269.0\" text-anchor=\"middle\">-2</text>"),
              std::string::npos)
        << signed_chart;
    // The highlight list holds indexes from 0, so 2 is the third bar, drawn in qvp-b while the
    // others use qvp-b4. Three bars share 408 px, 136 each; the third slot's middle is at 436, and
    // half of 60 less gives 406.
    EXPECT_NE(signed_chart.find("<rect class=\"qvp-b\" x=\"406.0\""), std::string::npos);
    // Without bars the result is an empty string, not an empty frame.
    EXPECT_EQ(qv::fig_bar_chart({}, {}, {}, "", "", ""), "");
    // Each panel is 340 high, so the third starts at 680 and the total is 1020. Its placeholder
    // gets a number of its own, since one id used by several panels would make them share a clip
    // path.
    const auto [stacked, height] = qv::stack_panels({"CLIPID", "a", "CLIPID"});
    EXPECT_EQ(height, 1020);
    EXPECT_NE(stacked.find("<g transform=\"translate(0,680)\">CLIPID2</g>"), std::string::npos);
    // Side by side, the same panels widen the document instead.
    const auto [beside, width] = qv::panels_side_by_side({"CLIPID", "a", "CLIPID"});
    EXPECT_EQ(width, 1560);
    EXPECT_NE(beside.find("<g transform=\"translate(1040,0)\">CLIPID2</g>"), std::string::npos);
    const std::string wide = qv::svg_document("qvm-x", "t", "d", beside, 340, width);
    EXPECT_NE(wide.find("viewBox=\"0 0 1560 340\""), std::string::npos);
    EXPECT_NE(wide.find(" width=\"1560\" height=\"340\">"), std::string::npos);
    // svg_document replaces CLIPID and leaves the 2 behind it, so the panels' ids stay distinct in
    // the finished document.
    EXPECT_NE(wide.find(">qvm-x-k2</g>"), std::string::npos);
    // Five samples from 1 to 16 in equal ratios are 1, 2, 4, 8 and 16. A range that starts at 0
    // has no logarithm there, so the next call falls back to equal steps of 4.
    const std::vector<double> g = qv::spaced_samples(5, true, 1, 16);
    EXPECT_DOUBLE_EQ(g[1], 2);
    EXPECT_DOUBLE_EQ(qv::spaced_samples(5, true, 0, 16)[1], 4);
}

// Twelve values of unlike heights side by side cannot each stand flat over
// its bar: each stands upright in its own bar's column, from the bar's top
// (or the foot of a bar below zero), inside the frame.
TEST(FigureKit, CrowdedBarValuesStandUprightOnTheirBars) {
    const std::vector<double> values{-0.3364, 0.06728, 0.1346, -0.2102, -0.5382, -0.04625,
                                     -0.4121, -0.01682, -1.093, 0.06728, 0, 0.2943};
    qv::BarSeries series{"", {}};
    std::vector<std::string> labels;
    for (std::size_t i = 0; i < values.size(); ++i) {
        series.values.push_back(values[i]);
        labels.push_back(std::to_string(i + 1));
    }
    const std::string chart = qv::fig_bar_chart(labels, {series}, {}, "", "", "");
    // Groups 1 to 4 are the bar's x, y, width and height, 5 and 6 the label's position, 7 its
    // anchor and 8 its text. The pattern needs the label straight after its bar, turned by -90
    // degrees, so a flat label does not match.
    const std::regex rect(R"re(<rect class="qvp-b4?" x="([0-9.]+)" y="([0-9.]+)" width="([0-9.]+)" height="([0-9.]+)"/><text class="qvp-bt" transform="translate\(([0-9.]+),([0-9.]+)\) rotate\(-90\)" text-anchor="(start|end)">([^<]+)</text>)re");
    std::size_t seen = 0;
    // seen picks the value that belongs to a match, which relies on the bars being written in the
    // order of the data.
    for (auto it = std::sregex_iterator(chart.begin(), chart.end(), rect); it != std::sregex_iterator(); ++it, ++seen) {
        const std::smatch& m = *it;
        const double x = std::stod(m[1]), y = std::stod(m[2]), w = std::stod(m[3]), h = std::stod(m[4]);
        const double tx = std::stod(m[5]), ty = std::stod(m[6]);
        const bool below = values[seen] < 0;
        SCOPED_TRACE(m[8].str());
        EXPECT_EQ(m[8].str(), qv::figure_number(values[seen], 4));
        EXPECT_TRUE(tx > x && tx < x + w + 8);  // in its own column
        // The label starts 4 px beyond the bar's free end. The tolerance allows for coordinates
        // that were rounded to one decimal before they were compared.
        EXPECT_NEAR(ty, below ? y + h + 4 : y - 4, 0.11);
        // Text turned by -90 degrees runs upwards. "start" lets it grow up and away from a bar
        // above zero; "end" places it wholly below the foot of a bar under zero.
        EXPECT_EQ(m[7].str(), below ? "end" : "start");
        // The value's length fits between the bar and the frame.
        const double length = qv::text_width(m[8].str(), qv::text_style_of_class("qvp-bt"));
        // 44 and 278 are the top and bottom of the plot frame, so this measures the room between
        // the label's anchor and the frame.
        EXPECT_GE(below ? 278 - ty : ty - 44, length) << chart;
    }
    // Without this count the loop would pass on a chart with no matching label at all. It also
    // shows that the value 0, a bar without height, has its label.
    EXPECT_EQ(seen, values.size()) << chart;
}

// Tick labels as the answer writes its values: plain grouped digits, a
// power of ten only where plain digits would run too long for an axis.
TEST(FigureKit, TickTextsReadAsPeopleWriteThem) {
    // The whole list goes in at once, because the digits needed depend on the neighbours:
    // 6.3354400001 and 6.3354400002 keep all theirs so that the two ticks differ. 2e7 is still
    // written plainly, 2e8 and 1e-5 as powers of ten.
    struct Case {
        std::vector<double> ticks;
        std::vector<std::string> texts;
    } cases[] = {
        {{0, 0.5, 1}, {"0", "0.5", "1"}},
        {{2e6, 4e6, 6e6}, {"2\u202f000\u202f000", "4\u202f000\u202f000", "6\u202f000\u202f000"}},
        {{6335440, 6335445, 6335450}, {"6\u202f335\u202f440", "6\u202f335\u202f445", "6\u202f335\u202f450"}},
        {{6.34e6, 6.35e6, 6.4e6}, {"6\u202f340\u202f000", "6\u202f350\u202f000", "6\u202f400\u202f000"}},
        {{1e7, 1.5e7, 2e7}, {"10\u202f000\u202f000", "15\u202f000\u202f000", "20\u202f000\u202f000"}},
        {{2e8, 4e8}, {"2\u00d710\u2078", "4\u00d710\u2078"}},
        {{6.3354400001e9, 6.3354400002e9}, {"6.3354400001\u00d710\u2079", "6.3354400002\u00d710\u2079"}},
        {{1e-5, 2e-5}, {"1\u00d710\u207b\u2075", "2\u00d710\u207b\u2075"}},
    };
    for (const Case& c : cases) EXPECT_EQ(qv::tick_texts(c.ticks), c.texts);
}

TEST(AxesPlot, LogAndRobustRanges) {
    // Makes a curve whose x values are the positions 0, 1, 2 and so on, so the x range passed to
    // the plot has to match the number of values.
    auto curve = [](std::vector<double> ys) {
        qv::PlotCurve c{"c", {}};
        for (std::size_t i = 0; i < ys.size(); ++i) c.points.push_back(std::make_pair(double(i), ys[i]));
        return c;
    };
    const std::string log_plot =
        qv::fig_axes_plot(0, 3, {curve({1, 10, 100, 2000})}, {}, "", "", {}, "", "", false, false);
    EXPECT_NE(log_plot.find(">1000<"), std::string::npos);
    std::vector<double> ys;
    for (int i = 1; i <= 19; ++i) ys.push_back(i);
    ys.push_back(1000);
    const std::string robust = qv::fig_axes_plot(0, 19, {curve(ys)}, {}, "", "", {}, "", "", false, false);
    // Range 1 to 35 before the margin: ticks 0 to 30 by 10, the outlier clipped away.
    EXPECT_NE(robust.find(">30<"), std::string::npos);
    EXPECT_EQ(robust.find(">40<"), std::string::npos);
    EXPECT_EQ(robust.find(">1000<"), std::string::npos);
    EXPECT_EQ(robust.find("<circle"), std::string::npos);  // 20 points, no margin: no dots

    // A few samples drawn as dots (a geohash's latitude by its length): the
    // far ones too lie inside the frame, none trimmed off it.
    const std::string dots = qv::fig_axes_plot(
        0, 10, {curve({30.0, 48.9, 47.9, 48.14, 48.134, 48.1352, 48.1351, 48.1351, 48.1351, 48.1351, 48.1351})}, {},
        "", "", {}, "", "", false, false);
    std::size_t circles = 0;
    // Each search starts one character after the last hit, which visits every circle once and ends
    // at npos.
    for (std::size_t at = dots.find("<circle"); at != std::string::npos; at = dots.find("<circle", at + 1)) {
        const std::size_t cy = dots.find("cy=\"", at);
        ASSERT_NE(cy, std::string::npos);
        const double y = std::stod(dots.substr(cy + 4));
        EXPECT_GE(y, 44.0) << dots;
        EXPECT_LE(y, 278.0) << dots;
        ++circles;
    }
    // All 11 samples must have a dot. The bounds above would also hold if the far points had
    // simply been left out.
    EXPECT_EQ(circles, 11u);

    // Marks with the same name in a row form one band; the mark without a name leaves a gap
    // between A and B.
    std::vector<qv::RegionMark> marks = {{1, "A"}, {2, "A"}, {3, std::nullopt}, {4, "B"}, {5, "B"}};
    const std::string bands = qv::fig_axes_plot(1, 5, {}, marks, "", "", {}, "", "", false, false);
    // One x unit is 102 px, and a band ends halfway to the next mark. A runs from 1 to 2.5, which
    // is 153 px wide; B starts at 3.5, at 96 + 2.5 x 102 = 351.
    EXPECT_NE(bands.find("<rect class=\"qvp-s\" x=\"96.0\" y=\"44\" width=\"153.0\" height=\"234\"/>"),
              std::string::npos);
    EXPECT_NE(bands.find("<rect class=\"qvp-s2\" x=\"351.0\""), std::string::npos);
    EXPECT_NE(bands.find("y=\"254.0\">A</text>"), std::string::npos);
    EXPECT_EQ(bands.find("clipPath"), std::string::npos);  // no y values: no plot group
}

TEST(LabelTexts, CaseUnitsAndRewrittenInputs) {
    EXPECT_EQ(qv::lower_first_letter("Distance to the nearest facility"), "distance to the nearest facility");
    EXPECT_EQ(qv::lower_first_letter("Élan of the flow"), "élan of the flow");
    // These must come back unchanged: an abbreviation, a single capital letter, a name, a compass
    // direction and a text that starts with a blank.
    for (const char* same : {"UTM zone", "X coordinate", "Moran's I", "North-east bearing", " Distance"})
        EXPECT_EQ(qv::lower_first_letter(same), same);
    // The first letter takes two bytes in UTF-8, so changing the first byte alone would not do.
    EXPECT_EQ(qv::upper_first_letter("élan"), "Élan");
    // Only the last bracketed part goes, and only when a blank stands before it and it is closed:
    // f(x) and "Area (m2" stay as they are. A text that is nothing but a unit becomes empty.
    EXPECT_EQ(qv::without_unit_part("Speed (km) (h)"), "Speed (km)");
    EXPECT_EQ(qv::without_unit_part("f(x)"), "f(x)");
    EXPECT_EQ(qv::without_unit_part("Area (m2"), "Area (m2");
    EXPECT_EQ(qv::without_unit_part(" (m)"), "");
    EXPECT_EQ(qv::complex_text(1, -2), "1 - 2i");
    EXPECT_EQ(qv::complex_text(3, 0), "3");
    // A text that already starts with "the" gets the ending instead, which avoids "The computed
    // the total".
    EXPECT_EQ(qv::computed_title("the total"), "The total, as computed");
    EXPECT_EQ(qv::computed_title("Heights along the profile"), "The computed heights along the profile");

    const std::vector<NamedInput> inputs = {{"d", InputValue::integer(1)}, {"t", InputValue::text("x")}};
    // Takes the sweep by value and aims it at input d, so the objects below can be reused, and
    // returns the rewritten first input as text.
    auto rewritten = [&](qv::SweepInput s, double x) {
        s.name = "d";
        return qv::inputs_with_number(inputs, s, x)[0].value.as_text();
    };
    qv::SweepInput integer;
    integer.integer = true;
    // Halves round away from zero, 2.5 to 3 and -2.5 to -3, and NaN becomes 0 so that the text is
    // still a number.
    EXPECT_EQ(rewritten(integer, 2.5), "3");
    EXPECT_EQ(rewritten(integer, -2.5), "-3");
    EXPECT_EQ(rewritten(integer, NAN), "0");
    qv::SweepInput km;
    km.given_unit = "km";
    // The new number keeps the unit the user wrote, and a real number keeps a decimal even when it
    // is whole.
    EXPECT_EQ(rewritten(km, 12), "12.0 km");
    qv::SweepInput entry;
    entry.is_entry = true;
    entry.entry_index = 1;
    entry.entries = {1, 2, 3};
    // Indexes count from 0, so entry 1 is the second; the other entries are written back with
    // their own values.
    EXPECT_EQ(rewritten(entry, 7.5), "1.0, 7.5, 3.0");
    entry.in_matrix = true;
    entry.columns = 2;
    entry.entries = {1, 2, 3, 4};
    entry.entry_index = 3;
    // A matrix is stored row by row: with 2 columns, index 3 is the second entry of the second
    // row. Rows are separated by semicolons.
    EXPECT_EQ(rewritten(entry, 0), "1.0 2.0; 3.0 0.0");
    qv::SweepInput in_text;
    // 4 and 5 are the start and the end, not included, of "8" in the text. The words around it
    // stay, and 11.6 is written as 12, a whole number like the one it replaces.
    in_text.text_number = qv::TextNumber{"use 8 classes", 4, 5};
    EXPECT_EQ(rewritten(in_text, 11.6), "use 12 classes");
    EXPECT_EQ(qv::inputs_with_number(inputs, in_text, 1)[1].value.as_text(), "x");
}

TEST(SweepValues, NumbersRangesAndOrder) {
    struct Read {
        const char* text;
        std::optional<std::pair<double, std::string>> expected;
    };
    // The second text uses the Unicode minus sign. In "3e" no digits follow the e, so it is read
    // as a unit; an expression, a word and a number too large for a double are refused.
    const Read reads[] = {{"12.5 km", std::make_pair(12.5, "km")},
                          {"\xE2\x88\x92" "4", std::make_pair(-4.0, "")},
                          {"3e2", std::make_pair(300.0, "")},
                          {"3e", std::make_pair(3.0, "e")},
                          {".5", std::make_pair(0.5, "")},
                          {"2 * 3", std::nullopt},
                          {"abc", std::nullopt},
                          {"1e999", std::nullopt}};
    for (const Read& r : reads) EXPECT_EQ(qv::number_with_unit(r.text), r.expected) << r.text;

    struct Range {
        double base;
        bool integer;
        bool log;
        std::pair<double, double> expected;
    };
    // A log range spans a factor of ten either way, 5 giving 0.5 to 50. A real base spans three
    // quarters of its size either way, 2 giving 0.5 to 3.5, and 0, where that would be empty, gets
    // -1 to 1. A negative base still gives the lower end first.
    const Range ranges[] = {{3, true, false, {0, 7}},     {-3, true, false, {-7, 1}}, {12, true, false, {-8, 32}},
                            {5, false, true, {0.5, 50}},  {0, false, false, {-1, 1}}, {2, false, false, {0.5, 3.5}},
                            {-2, false, false, {-3.5, -0.5}}};
    for (const Range& r : ranges) {
        qv::SweepInput s;
        s.base = r.base;
        s.integer = r.integer;
        s.log_scale = r.log;
        EXPECT_EQ(qv::sweep_range(s), r.expected) << r.base;
    }
    qv::SweepInput bounded;
    bounded.base = 2;
    bounded.lower = 10;
    // The lower limit lies above the base, so the range moves up to start at the limit and keeps a
    // width of 1 rather than collapsing.
    EXPECT_EQ(qv::sweep_range(bounded), std::make_pair(10.0, 11.0));

    qv::SweepInput listed;
    listed.base = 2;
    listed.values = std::vector<double>{1, NAN, 3};
    // The NaN is dropped and the base, missing from the list, is put in at its place in the order,
    // so the user's own point is among those drawn.
    EXPECT_EQ(qv::sweep_values(listed, 5), (std::vector<double>{1, 2, 3}));
    listed.base = 3;
    listed.values = std::vector<double>{3, NAN, 1};
    // A falling list keeps its direction, and a base already in it is not added twice.
    EXPECT_EQ(qv::sweep_values(listed, 5), (std::vector<double>{3, 1}));
    qv::SweepInput stepped;
    stepped.base = 1;
    stepped.step = 0.5;
    // The steps are laid out from the base, two of 0.5 to each side, so the base is hit exactly.
    EXPECT_EQ(qv::sweep_values(stepped, 4), (std::vector<double>{0, 0.5, 1, 1.5, 2}));

    // Both ends come first, then the middle, then the middles of the halves. If the runs end
    // early, the points already computed still cover the whole range.
    EXPECT_EQ(qv::bisection_order(5), (std::vector<std::size_t>{0, 4, 2, 1, 3}));
    EXPECT_EQ(qv::bisection_order(9), (std::vector<std::size_t>{0, 8, 4, 2, 6, 1, 3, 5, 7}));
    EXPECT_EQ(qv::bisection_order(1), (std::vector<std::size_t>{0}));
}

// The text is any JSON, not just a number: the cases below also pass lists, a boolean and quoted
// words.
qv::AnswerOutput number_output(std::string name, std::string text, std::string unit) {
    return {std::move(name), std::move(unit), "", qv::json_parse(text).value};
}

TEST(AnswerShapes, TrackedLabelsAndLine) {
    using qv::TrackedOutput;
    auto names = [](const std::vector<TrackedOutput>& t) {
        std::string s;
        for (const TrackedOutput& x : t) s += x.name + (x.index ? std::to_string(*x.index) : "") + " ";
        return s;
    };
    // y is 30 times x and is kept, z is 40 times x and is not: on a shared axis x would shrink to
    // a flat line.
    EXPECT_EQ(names(qv::answer_tracked({number_output("x", "100", "m"), number_output("y", "3000", "m"),
                                        number_output("z", "4000", "m")},
                                       "x")),
              "x y ");
    // All four are alike in size and unit, but at most three are tracked.
    EXPECT_EQ(names(qv::answer_tracked({number_output("x", "5", "m"), number_output("y", "6", "m"),
                                        number_output("z", "7", "m"), number_output("w", "8", "m")},
                                       "x")),
              "x y z ");
    EXPECT_EQ(names(qv::answer_tracked({number_output("x", "0", "m"), number_output("y", "5", "m")}, "x")), "x ");
    // A list of five is tracked by its first four entries, with indexes from 0; the list of seven
    // below gives none.
    EXPECT_EQ(names(qv::answer_tracked({number_output("v", "[1,2,3,4,5]", "m")}, "x")), "v0 v1 v2 v3 ");
    EXPECT_EQ(names(qv::answer_tracked({number_output("v", "[1,2,3,4,5,6,7]", "m")}, "x")), "");

    EXPECT_EQ(qv::output_label(number_output("d", "7.5", "m")), "d = 7.5 m");
    // A boolean is written as a word, and its unit is dropped. A longer list shows four entries
    // and an ellipsis, and a list that mixes numbers and text has no label.
    EXPECT_EQ(qv::output_label(number_output("d", "true", "m")), "d = yes");
    EXPECT_EQ(qv::output_label(number_output("v", "[1,2,3,4,5]", "m")), "v = 1, 2, 3, 4, \u2026 m");
    EXPECT_EQ(qv::output_label(number_output("v", "[1,\"a\"]", "m")), std::nullopt);
    // A plain "yes" and the exact fraction "1/2" are texts too but name no class, so the zone is
    // chosen although it comes last.
    EXPECT_EQ(qv::answer_category_output({number_output("conformal", "\"yes\"", ""),
                                          number_output("angle_exact", "\"1/2\"", ""),
                                          number_output("zone", "\"31U\"", "")}),
              "zone");
    const std::vector<qv::AnswerOutput> xy = {number_output("x", "5", ""), number_output("y", "6", "")};
    EXPECT_EQ(qv::answer_line_text(xy, "x", qv::answer_tracked(xy, "x")), "x = 5;  y = 6");
}

}  // namespace

namespace {

TEST(SignedGrid, CellsShadesTextsAndLabels) {
    // The shade grows evenly from 0.12 at zero to 0.90 at the largest size in the grid, here 4. So
    // 1 gives 0.12 + 0.78 / 4, written 0.32, and -2 gives 0.51. The sign picks the class, and
    // cells stand 70 px apart but are 69 wide, which leaves a thin line between them.
    const std::string grid = qv::fig_signed_grid({{1, -2}, {0, 4}}, {"1", "2"}, {"1", "2"}, "");
    EXPECT_EQ(grid.find(
                  "<rect class=\"qvp-hp\" x=\"237.0\" y=\"52.0\" width=\"69.0\" height=\"69.0\" fill-opacity=\"0.32\"/>"
              "<text class=\"qvp-ht\" x=\"272.0\" y=\"91.9\" text-anchor=\"middle\" font-size=\"14\">1</text>"
                  "<rect class=\"qvp-hn\""),
              0u);
    for (const char* piece : {"class=\"qvp-hn\" x=\"307.0\" y=\"52.0\"", "fill-opacity=\"0.51\"",
                              "y=\"122.0\" width=\"69.0\" height=\"69.0\" fill-opacity=\"0.12\"", "fill-opacity=\"0.90\"",
                              "text-anchor=\"end\" font-size=\"12\">2</text>"})
        EXPECT_NE(grid.find(piece), std::string::npos) << piece;
    std::vector<std::vector<double>> twelve(12, std::vector<double>(13, 1.0));
    // 12 x 13 cells are too many for numbers inside them; the 12 x 12 grid below still has them.
    EXPECT_EQ(qv::fig_signed_grid(twelve, {}, {}, "").find("qvp-ht"), std::string::npos);
    twelve = std::vector<std::vector<double>>(12, std::vector<double>(12, 1.0));
    EXPECT_NE(qv::fig_signed_grid(twelve, {}, {}, "").find("qvp-ht"), std::string::npos);
    EXPECT_NE(qv::fig_signed_grid({{NAN, 1}}, {}, {}, "").find("<rect class=\"qvp-f\" x=\"237.0\" y=\"52.0\" "
                                                                "width=\"70.0\" height=\"70.0\"/>"),
              std::string::npos);
    // The two dots count towards the limit of 6, which leaves the last four letters.
    EXPECT_EQ(qv::clip_keep_tail("abcdefgh", 6), "..efgh");
    EXPECT_EQ(qv::clip_keep_tail("abcdefgh", 8), "abcdefgh");
}

TEST(SignedGrid, MatrixOutputFigure) {
    qv::ChooserContext ctx;
    // Both the first matrix and the ragged one have to be passed over, leaving d as the one to
    // draw.
    ctx.outputs = {{"edges", "", "", qv::json_parse("[[1,2],[3,4]]").value},
                   {"ragged", "", "", qv::json_parse("[[1,2],[3]]").value},
                   {"d", "m", "pairwise distances", qv::json_parse("[[0,1,2],[1,0,3],[2,3,0]]").value}};
    std::optional<qv::FigureContent> f = qv::output_matrix_figure(ctx);
    ASSERT_TRUE(f);
    // The title uses the output's description and the caption its name, so both have to be carried
    // through.
    EXPECT_EQ(f->title, "The computed pairwise distances (3 x 3)");
    EXPECT_EQ(f->caption, "Each cell is one entry of d for your inputs (row by row; shade by size and sign).");
    // With d gone, the two matrices left are the ones that must not be drawn.
    ctx.outputs.pop_back();
    EXPECT_FALSE(qv::output_matrix_figure(ctx));
}

}  // namespace
