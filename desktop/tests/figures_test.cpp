// Answer figures: sanitising the SVG before it is rendered, the pixel size
// and the scale, rasterising to straight alpha, and the sizes the figures
// panel and the enlarged figure ask rasters for.
#include "qv-engine/src/text/utf8.hpp"
#include <set>
#include <gtest/gtest.h>

#include <thread>

#include "desktop/src/app/compute.hpp"
#include "desktop/src/app/figures.hpp"
#include "desktop/src/app/stacked_figure.hpp"
#include "desktop/src/window/app.hpp"
#include "desktop/src/window/figure_rasters.hpp"
#include "desktop/src/window/figures_block.hpp"

namespace desk {
namespace {

TEST(FigureSanitize, NumbersInAttributeValues) {
    struct Case {
        const char* value;
        const char* clamped;
    };
    const Case cases[] = {
        {"1e9", "100000"},
        {"-250000", "-100000"},
        {"12.5", "12.5"},
        {"inf", "inf"},        // letters are not a number token
        {"1e999", "0"},        // an infinite token
        {"-1e999", "0"},
        {"10-200000", "10-100000"},  // the "-" ends the first token and is copied
        {"0,0 9999999,5", "0,0 100000,5"},
        {"2.5e+6 3", "100000 3"},
        {"1.5em", "1.5em"},    // does not read whole: copied
        {"5-1e999", "5-0"},
    };
    for (const Case& c : cases) EXPECT_EQ(clamp_numbers_in_text(c.value), c.clamped) << c.value;
}

TEST(FigureSanitize, PathDataIsClippedOrClamped) {
    struct Case {
        const char* d;
        const char* sanitized;
    };
    const Case cases[] = {
        {"M0,0 L100,100", "M0,0 L100,100"},
        {"M0,0 L100000,0", "M0,0 L4520,0"},
        {"M-9000,10 L-8000,10", "M0,0"},
        {"M-9000,10 L0,10", "M-4000,10 L0,10"},
        {"M0,0 C1,1 2,2 300000,3", "M0,0 C1,1 2,2 100000,3"},  // a curve: numbers limited only
        {"M0,0 L1,2,3", "M0,0 L1,2,3"},                        // odd count: numbers limited only
        {"M0,0 L1e999,0", "M0,0 L0,0"},  // an infinite number does not read: no NaN from clipping
        {"M0,0 L-5000-5000", "M0,0 L-4000,-4000"},
    };
    for (const Case& c : cases) EXPECT_EQ(sanitize_path_data(c.d), c.sanitized) << c.d;
}

TEST(FigureSanitize, OnlyListedAttributesAfterABlankAndTheDarkGreys) {
    const std::string svg =
        "<svg width=\"520\" height=\"340\"><rect x=\"1e9\" data-x=\"1e9\"\tcy=\"1e9\" fill=\"#716e7b\"/>"
        "<style>.a{stroke:#6b6875;fill:#8a879455}</style></svg>";
    EXPECT_EQ(sanitize_figure_svg(svg, false),
              "<svg width=\"520\" height=\"340\"><rect x=\"100000\" data-x=\"1e9\"\tcy=\"1e9\" fill=\"#716e7b\"/>"
              "<style>.a{stroke:#6b6875;fill:#8a879455}</style></svg>");
    EXPECT_EQ(sanitize_figure_svg(svg, true),
              "<svg width=\"520\" height=\"340\"><rect x=\"100000\" data-x=\"1e9\"\tcy=\"1e9\" fill=\"#d2cfdb\"/>"
              "<style>.a{stroke:#d6d3df;fill:#bab7c555}</style></svg>");
    // A value without its closing quote is copied as it is.
    EXPECT_EQ(sanitize_figure_svg("<a x=\"1e9", false), "<a x=\"1e9");
}

// The dark card turns a shading round: its faintest cells are the darkest.
TEST(FigureSanitize, TheDarkThemeSaysWhereTheShadingIsBright) {
    struct Case {
        std::string text, dark;
    };
    const std::vector<Case> cases = {
        {"kriging estimate: light 9.456 to dark 19.48", "kriging estimate: dark 9.456 to light 19.48"},
        {"shaded by its value (light -3 to dark 1.5×10⁶). Marked", "shaded by its value (dark -3 to light 1.5×10⁶). Marked"},
        {"light 1 to dark 2; light 3 to dark 4", "dark 1 to light 2; dark 3 to light 4"},
        // Not a shading's range.
        {"highlight 3 to dark 4", "highlight 3 to dark 4"},
        {"light grey lines", "light grey lines"},
        {"light 9.456 to da...", "light 9.456 to da..."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(shade_range_for_theme(c.text, false), c.text);
        EXPECT_EQ(shade_range_for_theme(c.text, true), c.dark);
    }
    const std::string svg = "<svg width=\"520\" height=\"340\"><text class=\"qvp-lt\" x=\"504\" y=\"37\" "
                            "text-anchor=\"end\">light 1 to dark 2</text></svg>";
    EXPECT_NE(sanitize_figure_svg(svg, true).find(">dark 1 to light 2<"), std::string::npos);
    EXPECT_EQ(sanitize_figure_svg(svg, false), svg);
}

TEST(FigureRaster, PixelSizesAndTheCap) {
    struct Case {
        float w, h, scale;
        std::uint32_t width, height;
    };
    const Case cases[] = {
        {520, 340, 2.0f, 1040, 680},
        {520, 340, 1.0f, 520, 340},
        {3000, 340, 2.0f, 4096, 465},  // the whole figure, scaled down to fit
        {0, 340, 1.0f, 1, 340},
        {520, 680, 7.877f, 3133, 4096},  // a tall figure keeps its bottom
    };
    for (const Case& c : cases) {
        RasterSize size = raster_size(c.w, c.h, c.scale);
        EXPECT_EQ(size.width, c.width) << c.w << "x" << c.h;
        EXPECT_EQ(size.height, c.height) << c.w << "x" << c.h;
        EXPECT_LE(size.scale, c.scale);
    }
}

TEST(FigureRaster, StraightAlphaAtTheScale) {
    const std::string svg =
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"520\" height=\"340\">"
        "<rect x=\"0\" y=\"0\" width=\"520\" height=\"340\" fill=\"#ff0000\" fill-opacity=\"0.5\"/>"
        "<rect x=\"0\" y=\"330\" width=\"520\" height=\"10\" fill=\"#0000ff\"/></svg>";
    std::optional<RasterImage> image = rasterize_figure(svg, false, 2.0f);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, 1040u);
    EXPECT_EQ(image->height, 680u);
    EXPECT_FLOAT_EQ(image->svg_width, 520.0f);
    ASSERT_EQ(image->rgba.size(), 1040u * 680u * 4u);
    // Half-transparent red stays full red with half alpha (not premultiplied).
    const std::uint8_t* top = &image->rgba[(10 * 1040 + 10) * 4];
    EXPECT_EQ(top[0], 255);
    EXPECT_EQ(top[1], 0);
    EXPECT_NEAR(top[3], 128, 1);
    // The bottom band of a figure taller than the cap is still drawn.
    std::optional<RasterImage> capped = rasterize_figure(svg, false, 20.0f);
    ASSERT_TRUE(capped);
    EXPECT_EQ(capped->width, 4096u);
    const std::uint8_t* bottom = &capped->rgba[((static_cast<std::size_t>(capped->height) - 2) * capped->width + 5) * 4];
    EXPECT_EQ(bottom[2], 255);
    EXPECT_EQ(bottom[3], 255);

    EXPECT_FALSE(rasterize_figure("", false, 1.0f));
    EXPECT_FALSE(rasterize_figure("<svg", false, 1.0f));
}

TEST(FigureRaster, TextIsDrawnWithTheFigureFonts) {
    const std::string svg =
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"200\" height=\"40\">"
        "<text x=\"4\" y=\"30\" font-family=\"sans-serif\" font-size=\"24\" fill=\"#000\">Geodesic</text></svg>";
    std::optional<RasterImage> image = rasterize_figure(svg, false, 1.0f);
    ASSERT_TRUE(image);
    std::size_t inked = 0;
    for (std::size_t i = 3; i < image->rgba.size(); i += 4) inked += image->rgba[i] > 128;
    EXPECT_GT(inked, 100u);
}

TEST(FigureRequest, TheSelfTestsFiguresRunWithoutTheWallClock) {
    struct Case {
        const char* request;
        const char* expected;
    };
    const Case cases[] = {
        {R"({"key":"k","inputs":{"a":"1"},"target":null})",
         R"({"key":"k","inputs":{"a":"1"},"target":null,"budget":400,"clock":false})"},
        {R"({"key":"k","inputs":{},"target":"b","clock":true,"budget":3})",
         R"({"key":"k","inputs":{},"target":"b","clock":false,"budget":400})"},
        {"[1, 2]", "[1, 2]"},
        {"not json", "not json"},
    };
    for (const Case& c : cases) EXPECT_EQ(request_without_figure_clock(c.request), c.expected) << c.request;
}

TEST(FigureRaster, DocumentSizeWithoutRasterising) {
    EXPECT_EQ(figure_document_size(R"(<svg xmlns="http://www.w3.org/2000/svg" width="520" height="440"/>)"),
              std::make_pair(520.0f, 440.0f));
    EXPECT_EQ(figure_document_size(""), std::nullopt);
    EXPECT_EQ(figure_document_size("<svg width=\"520\""), std::nullopt);

    // The compute worker's figures carry the sizes their rasters would report, and no raster.
    const ModelEntry& model = models()[0];
    std::optional<CapabilityForm> form =
        capability_form_in(model.accessor().pack, force_model_catalog(0), model.id, "geo_look_angles");
    ASSERT_TRUE(form);
    ComputeResult result = compute_capability(model, request_of(*form));
    ASSERT_TRUE(result.answer.solved);
    // Without the wall clock both calls draw the same figures however slow the machine is.
    const std::string request = request_without_figure_clock(result.request_json);
    const std::vector<ShownFigure> read = read_answer_figures(model, request);
    const std::vector<ShownFigure> drawn = make_answer_figures(model, request, false, 1.0f);
    ASSERT_FALSE(read.empty());
    ASSERT_EQ(read.size(), drawn.size());
    for (std::size_t i = 0; i < read.size(); ++i) {
        SCOPED_TRACE(read[i].slug);
        EXPECT_FALSE(read[i].raster.has_value());
        ASSERT_TRUE(drawn[i].raster.has_value());
        EXPECT_EQ(read[i].svg, drawn[i].svg);
        EXPECT_EQ(read[i].svg_width, drawn[i].raster->svg_width);
        EXPECT_EQ(read[i].svg_height, drawn[i].raster->svg_height);
    }
}

// Panels side by side (ECEF's globe and its frame) are laid one under
// another for a card too narrow to show them readable side by side: the
// document is 520 wide and as tall as both, and it draws; a wide card and
// a figure of one panel keep the document as it is.
TEST(FigureSizes, SideBySidePanelsStackInANarrowCard) {
    ASSERT_TRUE(force_figure_fonts());
    const ModelEntry& model = models()[0];
    std::optional<CapabilityForm> form =
        capability_form_in(model.accessor().pack, force_model_catalog(0), model.id, "geo_geodetic_to_ecef");
    ASSERT_TRUE(form);
    const ComputeResult result = compute_capability(model, request_of(*form));
    ASSERT_TRUE(result.answer.solved);
    const std::vector<ShownFigure> figures = read_answer_figures(model, request_without_figure_clock(result.request_json));
    std::size_t wide = 0;
    for (const ShownFigure& f : figures) {
        SCOPED_TRACE(f.slug);
        const std::optional<StackedFigure> stacked = stacked_figure(f.svg, f.svg_width, f.svg_height);
        if (f.svg_width < 1040) {
            EXPECT_FALSE(stacked);
            continue;
        }
        ++wide;
        ASSERT_TRUE(stacked);
        EXPECT_EQ(figure_document_size(stacked->svg), std::make_pair(520.0f, 2 * f.svg_height));
        EXPECT_EQ(stacked->svg.find("translate(520,0)"), std::string::npos);
        const std::optional<RasterImage> drawn = rasterize_figure(stacked->svg, false, 1.0f);
        ASSERT_TRUE(drawn);
        EXPECT_EQ(drawn->height, 2 * static_cast<std::uint32_t>(f.svg_height));

        FigureOnScreen shown;
        shown.figure = f;
        shown.display_width = f.svg_width;
        shown.display_height = f.svg_height;
        shown.stacked_svg = stacked->svg;
        shown.stacked_height = stacked->height;
        EXPECT_TRUE(laid_out_figure(shown, 600.0f).stacked);
        EXPECT_EQ(laid_out_figure(shown, 600.0f).width, 520.0f);
        EXPECT_FALSE(laid_out_figure(shown, 1100.0f).stacked);
        EXPECT_EQ(*laid_out_figure(shown, 1100.0f).svg, f.svg);
    }
    EXPECT_GT(wide, 0u);
}

TEST(FigureSizes, RasterWidthsEnlargedSizeAndTabs) {
    EXPECT_EQ(raster_width_for(300, 2), 624u);    // 600 rounded up to 13 × 48
    EXPECT_EQ(raster_width_for(20, 2), 96u);      // at least 64, rounded up to 96
    EXPECT_EQ(raster_width_for(687.5f, 2), 1392u);
    EXPECT_EQ(raster_width_for(5000, 2), 4096u);
    EXPECT_EQ(raster_width_for(std::nanf(""), 2), 96u);

    ShownSize shown = enlarged_figure_size(1000, 800, 500, 400);
    EXPECT_FLOAT_EQ(shown.width, 687.5f);
    EXPECT_FLOAT_EQ(shown.height, 550.0f);
    ShownSize huge = enlarged_figure_size(1000, 800, 10000, 10000);
    EXPECT_FLOAT_EQ(huge.width, 2000.0f);

    // Tabs never read alike: the word that tells a figure from the most
    // alike other one stays, however narrow the row.
    const std::vector<std::string> destination = {"Latitude of the destination as distance varies",
                                                  "Latitude of the destination as bearing varies",
                                                  "Longitude of the destination as distance varies", "Where it ends"};
    EXPECT_EQ(figure_tab_labels(destination, kTabLabelKeep),
              (std::vector<std::string>{"Latitude … distance varies", "Latitude … bearing varies",
                                        "Longitude of the destination as…", "Where it ends"}));
    const std::vector<std::string> kriging = {
        "Kriging estimate and its variance",
        "Kriging estimate as range (practical range for exponential and gaus... varies",
        "Kriging estimate for each choice of variogram model (library parameterization)",
        "Kriging variance as sill (nugget + partial sill) varies"};
    // An aside cut short ends at its cut: what follows tells the tabs apart.
    EXPECT_EQ(figure_tab_labels(kriging, kTabLabelKeep)[1], "Kriging estimate as range varies");
    const std::vector<std::string> index = {
        "Nearest-neighbour distances of a point pattern",
        "Nearest-neighbour index d (below 1... as area of the study region (square units) varies",
        "Nearest-neighbour index d (below 1... as x coordinates of the points, entry 2 varies"};
    EXPECT_EQ(figure_tab_labels(index, kTabLabelKeep),
              (std::vector<std::string>{"Nearest-neighbour distances of a…", "Area of the study region varies",
                                        "Nearest-neighbour … x coordinates…"}));
    // Brackets inside a word are a formula, no aside: the title keeps them.
    const std::vector<std::string> indices = {"Vegetation indices of one pixel", "NDVI over the red and near-infrared plane",
                                              "(NIR - R)/(NIR + R) as near-infrared reflectance varies",
                                              "(NIR - R)/(NIR + R) as red reflectance varies"};
    const std::vector<std::string> index_labels = figure_tab_labels(indices, kTabLabelKeep);
    EXPECT_EQ(index_labels[2], "Near-infrared reflectance varies");
    EXPECT_EQ(index_labels[3], "(NIR … red reflectance varies");
    // A shared first word is the subject: it stays while there is room for
    // it and the word after it; a number keeps the word it counts.
    const std::vector<std::string> geodesic = {"Geodesic against rhumb line to the destination",
                                               "Geodesic circles round the starting point"};
    EXPECT_EQ(figure_tab_labels(geodesic, kTabLabelKeep),
              (std::vector<std::string>{"Geodesic against rhumb line to…", "Geodesic circles round the…"}));
    const std::vector<std::string> entries = {
        "Local Moran's I of each location, entry 1 as values at the n locations, entry 1 varies",
        "Local Moran's I of each location, entry 1 as values at the n locations, entry 2 varies"};
    EXPECT_EQ(figure_tab_labels(entries, kTabLabelKeep),
              (std::vector<std::string>{"Local … entry 1 varies", "Local … entry 2 varies"}));
    for (std::size_t keep : {kTabLabelKeep, std::size_t{20}, std::size_t{12}, std::size_t{7}}) {
        for (const auto* titles : {&destination, &kriging, &geodesic, &entries}) {
            const std::vector<std::string> labels = figure_tab_labels(*titles, keep);
            EXPECT_EQ(std::set<std::string>(labels.begin(), labels.end()).size(), titles->size()) << keep;
            for (const std::string& label : labels) EXPECT_LE(qv::utf8_length(label), std::max<std::size_t>(keep + 4, 10)) << label;
        }
    }
    EXPECT_EQ(figure_tab_labels(destination, 12)[1], "Bearing…");
    // A narrow tab never says a bare number or starts on a joining word.
    const std::vector<std::string> narrow_entries = figure_tab_labels(entries, 14);
    EXPECT_EQ(narrow_entries, (std::vector<std::string>{"Entry 1 varies", "Entry 2 varies"}));
    EXPECT_EQ(figure_tab_labels(kriging, 20)[0], "Estimate and its…");
    EXPECT_EQ(figure_tab_label(std::string(40, 'a')), std::string(32, 'a') + "…");
    EXPECT_EQ(figure_tab_label(std::string(34, 'a')), std::string(34, 'a'));
    EXPECT_EQ(figure_tab_label("Géodésique " + std::string(30, 'x')), "Géodésique " + std::string(21, 'x') + "…");
}

TEST(FigureSizes, GridOrTabs) {
    const float a = 340.0f / 520.0f;
    struct Case {
        std::size_t n;
        float width, height;
        std::size_t columns;
        float shown;  // each figure's width
        bool tabs;
    };
    for (const Case& c : {
             // One figure is a grid of one cell, as wide as the area, however short.
             Case{1, 100, 50, 1, 100, false},
             // ... but its 13-unit labels never larger than the window's text (the list scrolls).
             Case{1, 1600, 50, 1, 580, false},
             // Three that do not all fit in view become tabs, each as wide as that allows.
             Case{3, 700, 300, 1, 580, true},
             Case{3, 500, 300, 1, 500, true},
             // Columns hold the figure at its own size at least: 1200 holds two of 520.
             Case{3, 1200, 900, 2, 580, false},
             Case{3, 1200, 700, 2, 580, true},
             // A figure wider than the area: one column.
             Case{2, 400, 2000, 1, 400, false},
         }) {
        FigureGrid grid = choose_figure_grid(c.n, c.width, c.height, a, 520.0f);
        SCOPED_TRACE(std::to_string(c.n) + " in " + std::to_string(c.width) + " x " + std::to_string(c.height));
        EXPECT_EQ(grid.columns, c.columns);
        EXPECT_FLOAT_EQ(grid.best_width, c.shown);
        EXPECT_EQ(grid.tabs, c.tabs);
    }
    EXPECT_FLOAT_EQ(shown_figure_width(-5.0f, 520.0f), 0.0f);
    // A figure is narrowed to the card's height, whole in view, down to the
    // width where its labels still read (400 of 520: the short card of a
    // 640 x 480 window then scrolls rather than shrink it to 270).
    EXPECT_FLOAT_EQ(fitted_figure_width(1000.0f, 0.0f, 520.0f, 340.0f), 580.0f);
    EXPECT_FLOAT_EQ(fitted_figure_width(1000.0f, 306.0f, 520.0f, 340.0f), 468.0f);
    EXPECT_FLOAT_EQ(fitted_figure_width(1000.0f, 180.0f, 520.0f, 340.0f), 400.0f);
    EXPECT_FLOAT_EQ(fitted_figure_width(1000.0f, 40.0f, 520.0f, 340.0f), 400.0f);
    EXPECT_FLOAT_EQ(fitted_figure_width(100.0f, 40.0f, 520.0f, 340.0f), 100.0f);

    EXPECT_EQ(figures_empty_text(true, true, true), "Drawing the figures");
    EXPECT_EQ(figures_empty_text(false, false, false), "The figures appear with the answer.");
    EXPECT_EQ(figures_empty_text(false, true, true), "No figure is drawn for these inputs.");
    EXPECT_EQ(figures_empty_text(false, true, false), "No figure: these inputs were not computed.");
}

// A slot asks once per (width, theme): a figure that yields no raster is not
// asked for again every frame.
TEST(FigureRaster, ASlotAsksOncePerSizeAndTheme) {
    WorkerSender channel = std::make_shared<WorkerChannel>();
    TextureSlot slot;
    RasterRequest request{624, false, 3, 520, 0, false};
    EXPECT_TRUE(request_figure_raster(slot, "", request, channel, nullptr));
    EXPECT_FALSE(request_figure_raster(slot, "", request, channel, nullptr));  // pending
    std::optional<WorkerResult> answer;
    for (int i = 0; i < 500 && !answer; ++i) {
        answer = channel->try_receive();
        if (!answer) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_TRUE(answer);
    const FigureImage& image = std::get<FigureImage>(*answer);
    EXPECT_FALSE(image.image);  // the empty figure fails
    EXPECT_EQ(image.width, 624u);
    // What the frame does with the answer: no texture, the size remembered.
    slot.pending.reset();
    slot.current = {image.width, image.dark};
    EXPECT_FALSE(request_figure_raster(slot, "", request, channel, nullptr));
    // A new width or theme asks again.
    RasterRequest dark = request;
    dark.dark = true;
    EXPECT_TRUE(request_figure_raster(slot, "", dark, channel, nullptr));
    for (int i = 0; i < 500 && !channel->try_receive(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

}  // namespace
}  // namespace desk
