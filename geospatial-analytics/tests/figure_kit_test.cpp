// The plot kit of the model's figures: frame ranges and ticks, marks and the
// legend, and frames over ranges that overflow the double range.
#include <gtest/gtest.h>

#include <cmath>

#include "geospatial-analytics/src/figures/kit/figure_inputs.hpp"
#include "geospatial-analytics/src/figures/kit/plot_frame.hpp"
#include "qv-engine/src/figures/label_placer.hpp"
#include "qv-engine/src/figures/figure_number.hpp"
#include "qv-engine/src/figures/svg_draw.hpp"
#include "qv-engine/src/figures/text_metrics.hpp"

namespace {

using geo::PlotAxis;
using geo::PlotFrame;

struct RangeCase {
    const char* what;
    std::vector<double> xs, ys;
    bool include_zero;
    double x0, x1, y0, y1;
};

TEST(FigureKit, PlotNewRanges) {
    const RangeCase cases[] = {
        {"single point", {3}, {7}, false, 2.4, 3.6, 6.188, 7.812},
        {"x all zero", {0, 0}, {1, 2}, false, -2, 2, 0.92, 2.08},
        {"zero in y", {0, 1}, {5, 7}, true, -0.04, 1.04, -0.56, 7.56},
    };
    for (const RangeCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<PlotFrame> f = geo::plot_new(c.xs, c.ys, c.include_zero);
        ASSERT_TRUE(f);
        EXPECT_NEAR(f->x.min, c.x0, 1e-12);
        EXPECT_NEAR(f->x.max, c.x1, 1e-12);
        EXPECT_NEAR(f->y.min, c.y0, 1e-12);
        EXPECT_NEAR(f->y.max, c.y1, 1e-12);
    }
    // Fitted frames: a zero flow has no place on a log axis; one value spans
    // a decade. The ends are padded by 6 %, or by a twentieth of the decades
    // shown when that is more, so that the end points keep clear of the frame.
    EXPECT_FALSE(geo::plot_new_fit({1, 2}, {0, 5}, false));
    const std::optional<PlotFrame> fit = geo::plot_new_fit({1, 2}, {5}, false);
    ASSERT_TRUE(fit);
    EXPECT_DOUBLE_EQ(fit->y.min, 5 / std::pow(10.0, 0.05));
    EXPECT_DOUBLE_EQ(fit->y.max, 50 * std::pow(10.0, 0.05));
    const std::optional<PlotFrame> close = geo::plot_new_fit({1, 2}, {5, 6}, false);
    ASSERT_TRUE(close);
    EXPECT_DOUBLE_EQ(close->y.min, 5 / 1.06);
    EXPECT_DOUBLE_EQ(close->y.max, 6 * 1.06);
    const std::optional<PlotFrame> ranks = geo::plot_new_fit({1, 1000}, {3, 4}, true);
    ASSERT_TRUE(ranks);
    EXPECT_NEAR(ranks->x.max, 1000 * std::pow(1000.0, 0.05), 1e-9);
}

// A span beyond the double range would put every mark at a NaN pixel: no frame.
TEST(FigureKit, NoFrameForOverflowingRanges) {
    EXPECT_FALSE(geo::plot_new({-1e308, 1e308}, {0, 1}, false));
    EXPECT_FALSE(geo::plot_new({0, 1}, {1e308, -1e308}, false));
    EXPECT_FALSE(geo::plot_new_equal_aspect({-1e308, 1e308}, {0, 1}));
    EXPECT_FALSE(geo::plot_new_equal_aspect({1.7e308, 1.7e308}, {0, 1}));
    EXPECT_FALSE(geo::plot_new_fit({1, 2}, {1, 1.7e308}, false));
    EXPECT_FALSE(geo::plot_new({NAN, INFINITY}, {0, 1}, false));
    // A log axis over most of the double range still gets a handful of finite ticks.
    const PlotAxis wide{1e-300, 1e300, 278, 44, true, false};
    const std::vector<double> ticks = geo::plot_tick_values(wide);
    ASSERT_FALSE(ticks.empty());
    EXPECT_LE(ticks.size(), 8u);
    for (double t : ticks) EXPECT_TRUE(std::isfinite(t));
}

TEST(FigureKit, TickValues) {
    const struct {
        PlotAxis axis;
        std::vector<double> ticks;
    } cases[] = {
        {{0, 10, 96, 504, false, false}, {0, 2, 4, 6, 8, 10}},
        {{0, 1, 96, 504, false, true}, {0, 1}},
        {{1, 1000, 96, 504, true, false}, {1, 10, 100, 1000}},
        {{2, 30, 96, 504, true, false}, {2, 5, 10, 20}},
    };
    for (const auto& c : cases) {
        const std::vector<double> got = geo::plot_tick_values(c.axis);
        ASSERT_EQ(got.size(), c.ticks.size());
        for (std::size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], c.ticks[i], 1e-9 * std::max(1.0, c.ticks[i]));
    }
}

TEST(FigureKit, MarksAndLegend) {
    PlotFrame f = *geo::plot_new({0, 3}, {0, 3}, false);
    // A point that is not drawable starts a new subpath; no trailing blank.
    const std::string d = geo::plot_path_data(f, {{0, 0}, {NAN, 1}, {2, 2}, {3, 3}});
    EXPECT_EQ(std::count(d.begin(), d.end(), 'M'), 2);
    EXPECT_EQ(std::count(d.begin(), d.end(), 'L'), 1);
    EXPECT_NE(d.back(), ' ');
    geo::plot_path(f, {{NAN, NAN}}, 1, "a");
    geo::plot_polygon(f, {{0, 0}, {1, 1}}, 2, "two points");
    geo::plot_dots(f, {{1, 1}}, 3, "a");
    ASSERT_EQ(f.legend.size(), 1u);  // first slot kept, the polygon of two points adds none
    EXPECT_EQ(f.legend[0].class_index, 1u);
    EXPECT_TRUE(f.body.find("<path") == std::string::npos);

    std::vector<geo::Point> many(500, {1, 1});
    PlotFrame g = *geo::plot_new({0, 3}, {0, 3}, false);
    geo::plot_dots(g, many, 0, "");
    EXPECT_EQ(std::count(g.body.begin(), g.body.end(), '<'), 400);

    geo::plot_heat_cell(g, false, 0, 0, 1, 1, 1.7);
    EXPECT_NE(g.body.find("fill-opacity=\"1.00\""), std::string::npos);
    geo::plot_heat_cell(g, true, 0, 0, 1, 1, -0.2);
    EXPECT_NE(g.body.find("class=\"qvp-hn\""), std::string::npos);
    EXPECT_NE(g.body.find("fill-opacity=\"0.00\""), std::string::npos);

    // A marker near the top right: text ends left of it and stands below it.
    PlotFrame m = *geo::plot_new({96, 504}, {44, 278}, false);
    m.x = {96, 504, 96, 504, false, false};
    m.y = {278, 44, 278, 44, false, false};
    geo::plot_marker(m, "ab", 480, 60);
    EXPECT_NE(m.overlay.find("x=\"470.0\" y=\"82.0\" text-anchor=\"end\""), std::string::npos) << m.overlay;
    // Asked for the side below: under the point while the plot has room, else above it.
    struct SideCase {
        double y;
        const char* text_at;
    };
    for (const SideCase& c : {SideCase{150, "x=\"110.0\" y=\"172.0\""}, SideCase{260, "x=\"110.0\" y=\"250.0\""}}) {
        PlotFrame b = m;
        b.overlay.clear();
        geo::plot_marker(b, "ab", 100, c.y, true);
        EXPECT_NE(b.overlay.find(c.text_at), std::string::npos) << b.overlay;
    }
    // An unlabelled marker writes its ring and no empty text.
    PlotFrame ring = m;
    ring.overlay.clear();
    geo::plot_marker(ring, "", 100, 150);
    EXPECT_NE(ring.overlay.find("<circle"), std::string::npos);
    EXPECT_EQ(ring.overlay.find("<text"), std::string::npos);
    geo::plot_text(m, "middle", "qvp-lt", "0123456789", 20, 100, 0, 0);
    EXPECT_NE(m.overlay.find("<text class=\"qvp-lt\" x=\"42.0\""), std::string::npos) << m.overlay;

    // Legend row: the last entry first, each 22 px more than its measured label to the left of the one after it.
    PlotFrame l = *geo::plot_new({0, 1}, {0, 1}, false);
    geo::plot_legend_add(l, "a", 0);
    geo::plot_legend_add(l, "bb", 1);
    const std::string row = geo::plot_finish(l, "", "", "");
    const qv::TextStyle legend = qv::text_style_of_class("qvp-lt");
    const double bb = 504 - qv::text_width("bb", legend) - 22, a = bb - qv::text_width("a", legend) - 22;
    EXPECT_NEAR(qv::text_width("bb", legend), 16.5, 0.1);  // DejaVu Sans at 13 px
    EXPECT_NE(row.find("<g class=\"qvp-key\"><rect class=\"qvp-b2\" x=\"" + qv::svg_num1(bb) +
                       "\" y=\"28\" width=\"12\" height=\"10\"/>"
                       "<rect class=\"qvp-c2\" x=\"" + qv::svg_num1(bb + 0.6) + "\" y=\"28.6\" width=\"10.8\" height=\"8.8\" "
                       "style=\"stroke-width:1.2\"/><text class=\"qvp-lt\" x=\"" + qv::svg_num1(bb + 16) + "\""),
              std::string::npos) << row;
    EXPECT_NE(row.find("x=\"" + qv::svg_num1(a) + "\" y=\"28\""), std::string::npos);
    PlotFrame six = *geo::plot_new({0, 1}, {0, 1}, false);
    for (const char* name : {"one", "two", "three", "four", "five", "six"}) geo::plot_legend_add(six, name, 0);
    const std::string shown = geo::plot_finish(six, "", "", "");
    EXPECT_NE(shown.find(">five<"), std::string::npos);
    EXPECT_EQ(shown.find(">six<"), std::string::npos);

    EXPECT_EQ(geo::clamp_label(std::string(60, 'x'), 56), std::string(53, 'x') + "...");
}

TEST(FigureKit, CaptionListsAreCapped) {
    EXPECT_EQ(geo::format_number_list({1, 2.5, 1e-13}), "1, 2.5 and 0");
    EXPECT_EQ(geo::format_number_list({}), "");
    const std::string long_list = geo::format_number_list(std::vector<double>(5000, 1.5));
    EXPECT_LT(long_list.size(), 250u);
    EXPECT_NE(long_list.find(", \u2026 (5000 values)"), std::string::npos);
    EXPECT_EQ(geo::format_degrees(-1e-15), "0\u00b0");
}

}  // namespace

// Figure texts write numbers as the answer does: plain digits, grouped from
// five digits, and a power of ten only past the answer's plain limit (and
// below 1e-4).
TEST(FigureNumbers, PlainAsTheAnswerWritesThem) {
    struct Case {
        double x;
        unsigned digits;
        const char* text;
    };
    const Case cases[] = {
        {12309.4, 4, "12\u202f309"},   // was 1.231e+04
        {12000, 2, "12\u202f000"},     // was 1.2e+04
        {1231, 4, "1231"},
        {-338391.2, 6, "-338\u202f391"},
        {0.16642, 4, "0.1664"},
        {0.000123, 4, "0.000123"},
        // as the answer writes the same value: plain, grouped, the integer digits whole
        {2.5e6, 4, "2\u202f500\u202f000"},
        {7261188.13511, 4, "7\u202f261\u202f188"},
        {-1.23456e7, 4, "-12\u202f345\u202f600"},
        {3e12, 4, "3\u202f000\u202f000\u202f000\u202f000"},
        {999999.7, 6, "1\u202f000\u202f000"},
        {2e15, 4, "2\u202f\u00d7\u202f10\u00b9\u2075"},  // past the answer's plain digits
        {-1e-15, 6, "0"},
        {1e-5, 4, "1\u202f\u00d7\u202f10\u207b\u2075"},
    };
    for (const Case& c : cases) EXPECT_EQ(qv::figure_number(c.x, c.digits), c.text) << c.x;

    // Ticks between a million and ten million follow the same rule.
    const std::string svg = geo::plot_finish(*geo::plot_new({0, 1}, {1.0e6, 2.0e6}, false), "x", "y", "");
    EXPECT_NE(svg.find(">1\u202f400\u202f000</text>"), std::string::npos) << svg;
    EXPECT_EQ(svg.find("\u00d710"), std::string::npos);
    EXPECT_EQ(svg.find("1400000"), std::string::npos);
}

// The placer leaves a free label alone, moves one that meets another text to
// the nearest free place, and leads back to one it had to carry far.
TEST(LabelPlacer, NearestFreePlaceOrALeader) {
    qv::LabelBoard board;
    board.canvas = {2, 2, 518, 338};
    const qv::LabelBox label{100, 100, 140, 110};
    qv::Placement p = qv::place_label(board, label, false);
    EXPECT_EQ(p.dx, 0);
    EXPECT_EQ(p.dy, 0);

    board.texts.push_back({120, 98, 180, 112});
    p = qv::place_label(board, label, false);
    EXPECT_FALSE(qv::meets_hard(board, {100 + p.dx, 100 + p.dy, 140 + p.dx, 110 + p.dy}));
    EXPECT_LE(std::hypot(p.dx, p.dy), 24);
    EXPECT_FALSE(p.leader);

    // Walled in by texts on every side within reach: carried out with a leader.
    board.texts = {{40, 60, 200, 98}, {40, 112, 200, 150}, {40, 96, 98, 114}, {142, 96, 200, 114}};
    p = qv::place_label(board, label, false);
    EXPECT_TRUE(p.leader);
    EXPECT_FALSE(qv::meets_hard(board, {100 + p.dx, 100 + p.dy, 140 + p.dx, 110 + p.dy}));
}

// A label with no clear place at all among dense lines keeps its place, and
// the lines it meets (only those) are cut around it.
TEST(LabelPlacer, LinesAreCutAroundALabelWithNoClearPlace) {
    std::string lines;
    for (int y = 20; y <= 300; y += 9)
        lines += "<path class=\"qvp-c4\" d=\"M20," + std::to_string(y) + " L500," + std::to_string(y) + "\"/>";
    const std::string far = "<g transform=\"translate(0,400)\"><path class=\"qvp-c\" d=\"M20,20 L500,20\"/></g>";
    const std::string label = "<text class=\"qvp-lt\" x=\"200\" y=\"150\">on the lines</text>";
    const std::string placed = qv::place_figure_labels("<svg width=\"520\" height=\"740\">" + label + lines + far + "</svg>");
    EXPECT_NE(placed.find(label), std::string::npos) << "the label keeps its place";
    const std::size_t mask = placed.find("<mask id=\"qv-gap0\" maskUnits=\"userSpaceOnUse\"");
    ASSERT_NE(mask, std::string::npos) << placed;
    // The gap covers the label's box, in the lines' own coordinates.
    EXPECT_NE(placed.find("fill=\"black\"", mask), std::string::npos);
    std::size_t cut = 0;
    for (std::size_t at = placed.find(" mask=\"url(#qv-gap0)\""); at != std::string::npos;
         at = placed.find(" mask=\"url(#qv-gap0)\"", at + 1))
        ++cut;
    EXPECT_GE(cut, 1u);
    EXPECT_LE(cut, 3u) << "only the lines through the label";
    EXPECT_NE(placed.find("<path class=\"qvp-c\" d=\"M20,20 L500,20\"/>"), std::string::npos) << "a far line stays whole";

    // The same label away from the lines stays as it is, and nothing is cut.
    const std::string alone = qv::place_figure_labels("<svg width=\"520\" height=\"340\">" + label + "</svg>");
    EXPECT_EQ(alone, "<svg width=\"520\" height=\"340\">" + label + "</svg>");
}

// A solid curve is never cut for a label: the label goes to a clear place,
// far off with a leader if need be. A dashed reference line gives way to a
// label near its place. A bar is a mark. An edge's length keeps to its own
// edge, off the crossing of another. A marked point's long label that finds
// no clear place keeps its value alone.
TEST(LabelPlacer, CurvesBarsEdgesAndTheMarkedPoint) {
    auto placed = [](const std::string& body) {
        return qv::place_figure_labels("<svg width=\"520\" height=\"340\">" + body + "</svg>");
    };
    // Six solid lines 9 apart under the label: no clear place within 24.
    std::string curves;
    for (int y = 126; y <= 171; y += 9)
        curves += "<path class=\"qvp-c\" d=\"M20," + std::to_string(y) + " L500," + std::to_string(y) + "\"/>";
    const std::string label = "<text class=\"qvp-lt\" x=\"200\" y=\"150\">on the curves</text>";
    std::string out = placed(curves + label);
    EXPECT_EQ(out.find(" mask="), std::string::npos) << out;
    EXPECT_EQ(out.find(label), std::string::npos) << "moved";
    EXPECT_EQ(out.find("<path class=\"qvp-f\""), std::string::npos) << "naming no mark, it has no leader: " << out;
    // Naming a point (drawn just beside it), it is led back to the point's rim.
    out = placed(curves + "<circle class=\"qvp-d\" cx=\"192\" cy=\"146\" r=\"3\"/>" + label);
    const std::size_t leader = out.find("<path class=\"qvp-f\" d=\"M");
    ASSERT_NE(leader, std::string::npos) << "with a leader: " << out;
    const double lx = std::atof(out.c_str() + leader + 24), ly = std::atof(out.c_str() + out.find(',', leader) + 1);
    EXPECT_NEAR(std::hypot(lx - 192, ly - 146), 3, 0.6) << out;

    std::string dashed = curves;
    for (std::size_t at = dashed.find("<path "); at != std::string::npos; at = dashed.find("<path ", at + 1))
        dashed.insert(at + 6, "stroke-dasharray=\"4 4\" ");
    out = placed(dashed + label);
    EXPECT_NE(out.find(" mask="), std::string::npos) << "the dashed lines give way: " << out;
    EXPECT_EQ(out.find("<path class=\"qvp-f\""), std::string::npos) << out;

    const std::string on_bar = "<text class=\"qvp-bt\" x=\"150\" y=\"100\" text-anchor=\"middle\">12</text>";
    out = placed("<rect class=\"qvp-b\" x=\"130\" y=\"95\" width=\"40\" height=\"150\"/>" + on_bar);
    EXPECT_EQ(out.find(on_bar), std::string::npos) << "moved off the bar: " << out;

    // Two diagonals crossing at (260, 220); the length of the second is written there.
    const std::string edges =
        "<path class=\"qvp-c4\" d=\"M160,120 L360,320\"/>"
        "<path class=\"qvp-c4\" d=\"M360,120 L160,320\"/><rect class=\"qvp-ka\" x=\"252\" y=\"208\" "
        "width=\"16\" height=\"16\" rx=\"3\"/><text class=\"qvp-vt\" x=\"260\" y=\"220\" text-anchor=\"middle\">6</text>";
    out = placed(edges);
    const std::string opening = "<text class=\"qvp-vt\" x=\"";
    const std::size_t text = out.find(opening);
    ASSERT_NE(text, std::string::npos);
    const double x = std::atof(out.c_str() + text + opening.size()),
                 y = std::atof(out.c_str() + out.find(" y=\"", text) + 4);
    EXPECT_FALSE(x == 260 && y == 220) << "off the crossing: " << out;
    EXPECT_NEAR(x + y, 480, 10) << "on its own edge, x + y = 480: " << out;

    // A long marked label in a plot of upright solid lines 100 apart: its value fits between two.
    std::string lines;
    for (int x = 10; x <= 510; x += 100)
        lines += "<path class=\"qvp-c2\" d=\"M" + std::to_string(x) + ",0 L" + std::to_string(x) + ",340\"/>";
    out = placed(lines + "<text class=\"qvp-mt\" x=\"60\" y=\"160\">v = 1.5 at a long input name = 20 and more</text>");
    EXPECT_NE(out.find(">v = 1.5</text>"), std::string::npos) << out;
    EXPECT_EQ(out.find(" mask="), std::string::npos) << out;
}

// A value written in a grid's cell keeps to that cell when lines cross it:
// moved into the next cell it would name the wrong one. With no clear place
// inside, it stays and the lines give way.
TEST(LabelPlacer, ACellValueStaysInItsCell) {
    std::string cells;
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c)
            cells += "<rect class=\"qvp-f\" x=\"" + std::to_string(100 + 60 * c) + "\" y=\"" + std::to_string(100 + 60 * r) +
                     "\" width=\"59\" height=\"59\"/>";
    // A thick stream through the top left corner of the middle cell of the top row.
    const std::string stream = "<path class=\"qvp-c3\" d=\"M150,100 L210,160\"/>";
    const std::string value = "<text class=\"qvp-vt\" x=\"165\" y=\"115\">16</text>";
    std::string out = qv::place_figure_labels("<svg width=\"520\" height=\"340\">" + cells + stream + value + "</svg>");
    const std::size_t at = out.find(">16</text>");
    ASSERT_NE(at, std::string::npos);
    const std::size_t open = out.rfind("<text", at);
    const double x = std::atof(out.c_str() + out.find(" x=\"", open) + 4), y = std::atof(out.c_str() + out.find(" y=\"", open) + 4);
    EXPECT_FALSE(x == 165 && y == 115) << "moved off the stream: " << out;
    EXPECT_TRUE(x > 160 && x < 219 - 16 && y > 100 + 10 && y < 159) << "inside its cell: " << out;

    // Crossed by lines wherever it goes in its cell: it stays, the lines are cut.
    std::string dense;
    for (int y = 104; y <= 156; y += 8)
        dense += "<path class=\"qvp-c3\" d=\"M160," + std::to_string(y) + " L219," + std::to_string(y) + "\"/>";
    out = qv::place_figure_labels("<svg width=\"520\" height=\"340\">" + cells + dense + value + "</svg>");
    EXPECT_NE(out.find(value), std::string::npos) << out;
    EXPECT_NE(out.find(" mask="), std::string::npos) << out;
}

TEST(LabelPlacer, FigurePassMovesLabelsNotTicks) {
    const std::string svg =
        "<svg width=\"520\" height=\"340\"><text class=\"qvp-t\" x=\"90\" y=\"105\" text-anchor=\"end\">100</text>"
        "<text class=\"qvp-lt\" x=\"200\" y=\"105\">first</text><text class=\"qvp-lt\" x=\"205\" y=\"107\">second</text>"
        "<g class=\"qvp-key\"><rect x=\"300\" y=\"28\" width=\"12\" height=\"10\"/><text class=\"qvp-lt\" x=\"316\" "
        "y=\"37\">key</text></g><text class=\"qvp-lt\" x=\"300\" y=\"60\">under the key</text></svg>";
    const std::string placed = qv::place_figure_labels(svg);
    EXPECT_NE(placed.find("<text class=\"qvp-t\" x=\"90\" y=\"105\""), std::string::npos);
    EXPECT_NE(placed.find("<text class=\"qvp-lt\" x=\"200\" y=\"105\">first"), std::string::npos);
    EXPECT_EQ(placed.find("<text class=\"qvp-lt\" x=\"205\" y=\"107\">second"), std::string::npos) << placed;
    EXPECT_NE(placed.find(">key</text>"), std::string::npos);
}
