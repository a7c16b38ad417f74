// The model page, the navigation panel and the list widgets they share, on
// an ImGui context without a window: each drawer runs inside a window of
// the test's own, with the pointer and keys injected into the toolkit.
#include <gtest/gtest.h>

#include <imgui.h>

#include <algorithm>
#include <functional>

#include "desktop/src/window/app.hpp"
#include "desktop/src/window/model_page.hpp"
#include "desktop/src/window/navigation.hpp"
#include "desktop/src/window/panels.hpp"
#include "desktop/src/window/text_cut.hpp"
#include "desktop/src/window/widgets.hpp"
#include "desktop/tests/headless_imgui.hpp"

namespace desk {
namespace {

// [SECTION] Cutting text

std::size_t code_points(std::string_view text) {
    // Bytes of the form 10xxxxxx continue a code point and are skipped, so the count is of first
    // bytes. "é" is C3 A9: C3 masks to C0 and counts, A9 masks to 80 and does not, which gives 1.
    return static_cast<std::size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// 10 points per code point, so that a case reads as a count of characters.
float ten_per_code_point(std::string_view text) { return 10.0f * static_cast<float>(code_points(text)); }

TEST(TextCut, CutsOnWholeCodePointsWithAnEllipsis) {
    struct Case {
        std::string_view text;
        float width;
        std::string_view cut;
    };
    // The ellipsis is three bytes but one code point, so it costs 10 points. "abcd" needs 40; in
    // 30 it leaves 20 for letters, hence two. "ab cd" in 40 has room for "ab ", and the blank is
    // then dropped. The mixed case needs 50; in 35 there are 25 left, enough for two code points
    // and not for a third. In 5 points the ellipsis comes back although it is itself too wide.
    const Case cases[] = {
        {"abc", 30, "abc"},                                        // fits exactly
        {"abcd", 30, "ab\xE2\x80\xA6"},                            // two letters and the ellipsis
        {"ab cd", 40, "ab\xE2\x80\xA6"},                           // no blank before the ellipsis
        {"\xC3\xA9\xE6\x97\xA5\xE6\x9C\xAC\xF0\x9F\x8C\x8Dx", 35,  // é 日 本 🌍 x
         "\xC3\xA9\xE6\x97\xA5\xE2\x80\xA6"},
        {"abc", 5, "\xE2\x80\xA6"},  // not even the ellipsis fits
        {"", 0, ""},
        {"line\nbreak", 1000, "line\nbreak"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cut_to_width(c.text, c.width, ten_per_code_point), c.cut) << c.text << " in " << c.width;
    }
    // Each control character turns into one blank and runs are not merged, so "\r\t" leaves two
    // blanks.
    EXPECT_EQ(one_line("two\nlines\r\tand a tab"), "two lines  and a tab");
}

// A title of the bar shows whole words or gives way: never a piece of a word.
TEST(TextCut, CutAtAWordOrNothing) {
    struct Case {
        std::string_view text;
        float width;
        std::string_view cut;
    };
    // The text is 20 characters, so it needs 200 points. "Network service" with the ellipsis is
    // 16, which sets the limit at 160, and "Network" with it is 8, which sets the next one at 80.
    // One point less at either limit drops a further word, and where no first word fits the result
    // is empty, without the ellipsis that cut_to_width would give.
    const Case cases[] = {
        {"Network service area", 200, "Network service area"},                 // fits
        {"Network service area", 190, "Network service\xE2\x80\xA6"},        // the last word gives way
        {"Network service area", 160, "Network service\xE2\x80\xA6"},        // exactly
        {"Network service area", 159, "Network\xE2\x80\xA6"},
        {"Network service area", 80, "Network\xE2\x80\xA6"},
        {"Network service area", 79, ""},                                       // not a whole word: nothing
        {"Geospatial", 90, ""},
        {"a  b", 25, "a\xE2\x80\xA6"},                                         // blanks before the cut dropped
        {"\xC3\xA9t\xC3\xA9 long", 40, "\xC3\xA9t\xC3\xA9\xE2\x80\xA6"},  // été…, counted in code points
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cut_at_word(c.text, c.width, ten_per_code_point), c.cut) << c.text << " in " << c.width;
    }
}

// At every width from the widest word up, the explanation's numbers, a
// number with its unit and a ratio stay whole on one line; every line fits
// and the lines give back the words in order.
TEST(TextWrap, NumbersUnitsAndRatiosNeverBreak) {
    const std::string text =
        "ends at latitude 52.8308 and longitude 1.16915, a straight-line distance of 8933.14 m. "
        "At 1 : 50000 a map distance of 4.2 cm is 2.1 km on the ground, -7134.76 m east.";
    const std::vector<std::string> whole = {"52.8308", "1.16915,", "8933.14 m.", "1 : 50000", "4.2 cm", "2.1 km",
                                            "-7134.76 m"};
    // 130 is the width of "straight-line", the widest word at 13 characters. Below it a word would
    // have to be split, and the comparison of the joined lines with the text could not hold.
    for (float width = 130; width <= 900; width += 10) {
        std::vector<std::string_view> lines = wrap_to_width(text, width, ten_per_code_point);
        std::string joined;
        for (std::string_view line : lines) {
            EXPECT_LE(ten_per_code_point(line), width) << line;
            EXPECT_FALSE(line.empty() || line.front() == ' ' || line.back() == ' ') << "[" << line << "]";
            // Lines are joined with one blank because the text has single blanks between its
            // words. A word split over two lines therefore gains a blank and makes the joined text
            // differ.
            joined += (joined.empty() ? "" : " ") + std::string(line);
            for (const std::string& piece : whole) {
                // A piece that starts on this line ends on it.
                std::size_t first = piece.find(' ') == std::string::npos ? piece.size() : piece.find(' ');
                std::string head = piece.substr(0, first);
                // A line that ends in the first word of a longer piece was broken inside it, such
                // as one ending in "8933.14" with "m." on the next. For a piece without a blank
                // the head is the whole piece and this test is passed over; a split number shows
                // in the joined text instead.
                if (line.size() >= head.size() && line.substr(line.size() - head.size()) == head && head != piece)
                    ADD_FAILURE() << piece << " broken at width " << width << ": [" << line << "]";
            }
        }
        EXPECT_EQ(joined, text) << width;
    }
    // Hard line breaks, an empty line and a word wider than the line.
    EXPECT_EQ(wrap_to_width("a\n\nb", 100, ten_per_code_point), (std::vector<std::string_view>{"a", "", "b"}));
    // With no blank to break at, the word is split after as many code points as fit, three of 10
    // points in 30, and no ellipsis is added.
    EXPECT_EQ(wrap_to_width("abcdef", 30, ten_per_code_point), (std::vector<std::string_view>{"abc", "def"}));
    // Empty text still gives one line, an empty one, rather than an empty list.
    EXPECT_EQ(wrap_to_width("", 30, ten_per_code_point), (std::vector<std::string_view>{""}));
}

// Code points of one to four bytes, measured by their length: at every
// width the cut is a whole-code-point prefix with the ellipsis that fits,
// and one code point more would not.
TEST(TextCut, EveryWidthGivesTheLongestPrefixThatFits) {
    const std::string text = "Gau\xC3\x9F-Kr\xC3\xBCger \xE2\x86\x92 \xE5\x9C\xB0\xE5\x9B\xB3 \xF0\x9F\x97\xBA end";
    // Width by bytes makes code points differ in width: "G" is 4 points, "ß" is 8, an arrow or the
    // ellipsis 12 and the map sign 16. A cut that merely counted code points would fail here.
    auto bytes_wide = [](std::string_view t) { return 4.0f * static_cast<float>(t.size()); };
    std::vector<std::size_t> ends;
    for (std::size_t i = 1; i <= text.size(); ++i) {
        // An offset ends a code point when the text ends there or the next byte starts another
        // one. After "Gau" the bytes are C3 9F and a hyphen, so the ends run 1, 2, 3, 5; 4 is left
        // out because 9F continues the "ß".
        if (i == text.size() || (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) ends.push_back(i);
    }
    // The text is 33 bytes or 132 points wide, and the loop runs to 136, so it covers both cut
    // results and the widths at which the text comes back whole.
    for (float width = 0; width <= bytes_wide(text) + 4; width += 1) {
        std::string cut = cut_to_width(text, width, bytes_wide);
        if (cut == text) {
            EXPECT_LE(bytes_wide(cut), width);
            continue;
        }
        // These two stop the test on failure, because the subtraction that yields the kept part
        // would wrap round for a cut shorter than the ellipsis.
        ASSERT_GE(cut.size(), kEllipsis.size());
        ASSERT_EQ(cut.substr(cut.size() - kEllipsis.size()), kEllipsis);
        std::string_view kept(cut.data(), cut.size() - kEllipsis.size());
        EXPECT_EQ(text.compare(0, kept.size(), kept), 0) << width;
        EXPECT_TRUE(kept.empty() || std::find(ends.begin(), ends.end(), kept.size()) != ends.end())
            << "cut inside a code point at width " << width;
        // A lone ellipsis is let off the width check: it is returned even at widths under 12,
        // where it does not fit.
        if (!kept.empty()) {
            EXPECT_LE(bytes_wide(cut), width);
        }
        // Cut at a word: the text goes on with a blank there, and the next
        // blank, or the longest prefix, would not fit as a word's end.
        if (kept.size() < text.size() && text[kept.size()] == ' ') {
            // The search starts one past the blank at the cut, or it would find that same blank
            // again. After "Gauß-Krüger" the cut is at 13 and the next blank at 17, so the longer
            // text is 17 + 3 bytes, 80 points, and this cut is right just for widths below 80.
            const std::size_t next_blank = text.find(' ', kept.size() + 1);
            if (next_blank != std::string::npos) {
                std::string longer(std::string_view(text).substr(0, next_blank));
                longer += kEllipsis;
                EXPECT_GT(bytes_wide(longer), width) << "a longer word fits at width " << width;
            }
            continue;
        }
        // One code point more, blanks dropped, does not fit.
        auto next = std::upper_bound(ends.begin(), ends.end(), kept.size());
        while (next != ends.end() && text[*next - 1] == ' ') ++next;
        // The full text is left out because it is shown without an ellipsis, so its width with one
        // says nothing.
        if (next != ends.end() && *next < text.size()) {
            std::string longer(std::string_view(text).substr(0, *next));
            longer += kEllipsis;
            EXPECT_GT(bytes_wide(longer), width) << "a longer prefix fits at width " << width;
        }
    }
}

// [SECTION] Harness

class Drawers : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so the app state, including its queued
    // actions, starts afresh and a test may count from zero.
    DesktopApp app;
    Palette palette = palette_for(false);
    // Read again on each frame, so a test can resize the window between frames.
    ImVec2 window_size{1000, 700};

    void SetUp() override {
        test::create_headless_imgui(ImVec2(4000, 4000));
        ImGuiIO& io = ImGui::GetIO();
        const ImGuiKey keys[] = {ImGuiKey_DownArrow, ImGuiKey_UpArrow, ImGuiKey_Escape, ImGuiKey_Enter,
                                 ImGuiKey_KeyPadEnter};
        // The five keys get slots 100 to 104 of KeysDown. press() finds the slot again through
        // KeyMap, so a test that presses a further key needs a mapping for it too.
        for (int i = 0; i < 5; ++i) io.KeyMap[keys[i]] = 100 + i;
        app.focus_ask = false;
    }
    // Scroll positions, focus and the held mouse button live in the context, so destroying it
    // keeps them from reaching the next test.
    void TearDown() override { ImGui::DestroyContext(); }

    // One frame with `draw` in a window at the origin; the frame layout then
    // holds what this frame recorded.
    void frame(const std::function<void()>& draw) {
        app.last_layout = std::move(app.frame_layout);
        // A moved-from layout has no dependable content, so an empty one takes its place. Tests
        // that look for a missing region or count the items rely on this fresh start.
        app.frame_layout = FrameLayout{};
        ImGui::NewFrame();
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        ImGui::SetNextWindowSize(window_size);
        // Without decoration there is no title bar or scrollbar, so the content area is the window
        // less its padding on each side. The expected row width and the list bounds in the tests
        // are worked out that way.
        ImGui::Begin("harness", nullptr, ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoSavedSettings);
        draw();
        ImGui::End();
        // Render completes the draw data, which the tests read for vertices and colours after the
        // frame.
        ImGui::Render();
    }
    void navigation_frame() {
        frame([&] { draw_navigation_panel(app, palette); });
    }
    void model_page_frame() {
        frame([&] { draw_model_page(app, palette); });
    }
    // The second frame, with the key up again, makes the next call a new press. Without it
    // repeated calls would look like one key held down, and the arrow tests could not count steps.
    // Afterwards the layout is that of the release frame.
    void press(ImGuiKey key, const std::function<void()>& draw) {
        ImGuiIO& io = ImGui::GetIO();
        io.KeysDown[io.KeyMap[key]] = true;
        frame(draw);
        io.KeysDown[io.KeyMap[key]] = false;
        frame(draw);
    }
    // Pointer to `at`, button down, button up: one frame each.
    void click(ImVec2 at, const std::function<void()>& draw) {
        ImGuiIO& io = ImGui::GetIO();
        // The pointer gets a frame of its own so that the toolkit sees the item hovered before the
        // button goes down. `draw` runs three times in all, so a test that finds one queued action
        // also knows that the press and the hover queued none.
        io.MousePos = at;
        frame(draw);
        io.MouseDown[0] = true;
        frame(draw);
        io.MouseDown[0] = false;
        frame(draw);
    }
    static ImVec2 centre(const Rect& r) { return ImVec2(r.x + r.w * 0.5f, r.y + r.h * 0.5f); }

    // Collects the colour of each vertex in the last rendered frame, the text's glyphs as well as
    // filled shapes.
    std::vector<std::uint32_t> painted_colours() {
        std::vector<std::uint32_t> out;
        ImDrawData* data = ImGui::GetDrawData();
        for (int i = 0; i < data->CmdListsCount; ++i) {
            for (const ImDrawVert& v : data->CmdLists[i]->VtxBuffer) out.push_back(v.col);
        }
        return out;
    }
    bool painted(Rgba colour) {
        std::vector<std::uint32_t> all = painted_colours();
        // The packed values must match exactly, alpha included, so a colour drawn faded or blended
        // does not count as painted.
        return std::find(all.begin(), all.end(), packed(colour)) != all.end();
    }
};

// Expected names, keys and order come from this entry of the bundled index. The tests also hold
// fixed facts about it, such as 99 capabilities, 14 topics and positions like topics[3], so a
// change to the index data can call for new values there.
const IndexModel& the_model() {
    const std::vector<IndexModel>& index = force_bundled_index();
    EXPECT_FALSE(index.empty());
    return index.front();
}

// [SECTION] Text line and list row

TEST_F(Drawers, TextLineStaysOnOneLineWithinItsWidth) {
    const std::string text = "Geodesic destination point on the ellipsoid\n(direct problem) with every digit";
    frame([&] {
        // The two lines have different colours so that their vertices can be told apart within one
        // draw list.
        draw_text_line(ImGui::GetWindowDrawList(), text, palette.accent, false, 100, 50, 13.5f, 120);
        draw_text_line(ImGui::GetWindowDrawList(), text, palette.bad, false, 100, 200, 13.5f, 0);  // never below 10
    });
    float right = 0, bottom = 0, right_small = 0;
    for (const ImDrawVert& v : ImGui::GetDrawData()->CmdLists[0]->VtxBuffer) {
        if (v.col == packed(palette.accent)) {
            right = std::max(right, v.pos.x);
            bottom = std::max(bottom, v.pos.y);
        }
        if (v.col == packed(palette.bad)) right_small = std::max(right_small, v.pos.x);
    }
    // The lower bound shows that more than half of the 120 points is used, so an empty or far too
    // short line fails as well as one that is too long. The half point in the upper bounds allows
    // for glyph edges.
    EXPECT_GT(right, 100 + 60);
    EXPECT_LE(right, 100 + 120 + 0.5f);
    EXPECT_LT(bottom, 50 + 13.5f * 1.5f);  // no second line
    EXPECT_GT(right_small, 100);
    // A width of 0 is drawn as 10, so the line ends by 110 rather than vanishing at 100.
    EXPECT_LE(right_small, 100 + 10 + 0.5f);
}

TEST_F(Drawers, ListRowPaintsItsStateAndReportsTheClickOnRelease) {
    struct Case {
        bool selected, highlighted, hovered;
        bool soft_fill, bar, dim_fill, accent_label;
    };
    // Selection wins over hovering: the last row keeps the soft fill and bar and gets no dim fill.
    // A highlight alone changes the label's colour and adds no fill.
    const Case cases[] = {
        {false, false, false, false, false, false, false}, {true, false, false, true, true, false, true},
        {false, true, false, false, false, false, true},   {false, false, true, false, false, true, false},
        {true, false, true, true, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.selected << c.highlighted << c.hovered);
        ImGui::GetIO().MousePos = c.hovered ? ImVec2(50, 20) : ImVec2(-100, -100);
        bool clicked = false;
        Rect row;
        // ImGui finds the hovered window among those of the frame before, so hovering can show
        // from the second frame on. The variables and the draw data keep the values of that last
        // frame.
        for (int i = 0; i < 2; ++i) {
            frame([&] {
                clicked = draw_list_row(palette, "Geodesic destination", c.selected, c.highlighted);
                ImVec2 min = ImGui::GetItemRectMin(), max = ImGui::GetItemRectMax();
                row = Rect{min.x, min.y, max.x - min.x, max.y - min.y};
            });
        }
        EXPECT_FALSE(clicked);
        EXPECT_EQ(row.h, kListRowHeight);
        EXPECT_EQ(row.w, ImGui::GetStyle().WindowPadding.x * -2 + window_size.x);
        EXPECT_EQ(painted(palette.accent_soft), c.soft_fill);
        EXPECT_EQ(painted(palette.surface_dim), c.dim_fill);
        // The bar and the accented label share one colour, so the vertices can show that one of
        // them is there but not which.
        EXPECT_EQ(painted(palette.accent), c.bar || c.accent_label);
        EXPECT_EQ(painted(palette.text), !c.accent_label);
        if (c.hovered) {
            EXPECT_EQ(ImGui::GetMouseCursor(), ImGuiMouseCursor_Hand);
        }
    }
    int clicks = 0;
    // Counts over the three frames of a click, so a row that also reported the press would give
    // more than 1.
    auto row = [&] { clicks += draw_list_row(palette, "Geodesic destination", false, false) ? 1 : 0; };
    click(ImVec2(50, 20), row);
    EXPECT_EQ(clicks, 1);
}

// [SECTION] Model page

TEST(ModelPageRules, ColumnsAndCounts) {
    // One column per full 340 points, held between 1 and 3: 339 gives 0 and is raised to 1, 1019
    // gives 2, and 5000 gives 14 and is lowered to 3.
    const std::pair<float, int> widths[] = {{-5, 1}, {0, 1},    {339, 1},  {340, 1},
                                            {679, 1}, {680, 2}, {1019, 2}, {1020, 3}, {5000, 3}};
    for (auto [width, columns] : widths) EXPECT_EQ(model_grid_columns(width), columns) << width;

    IndexModel row;
    row.version = "2.0";
    // The topic without capabilities still counts as a topic, hence 2 and 2.
    row.topics = {IndexTopic{"a", {IndexCap{"k1", "n1", "x"}, IndexCap{"k2", "n2", "x"}}}, IndexTopic{"empty", {}}};
    EXPECT_EQ(model_counts_line(row), "2 capabilities in 2 topics \xC2\xB7 version 2.0");
    EXPECT_EQ(model_counts_line(the_model()), "99 capabilities in 14 topics \xC2\xB7 version " + the_model().version);
}

TEST_F(Drawers, ModelPageCardsAndTopicsInColumns) {
    window_size = ImVec2(1140, 900);  // a grid of three columns
    model_page_frame();
    const auto& regions = app.frame_layout.regions;
    ASSERT_TRUE(regions.count("model_header"));
    ASSERT_TRUE(regions.count("model"));
    const Rect header = regions.at("model_header");
    const Rect list = regions.at("model");
    EXPECT_EQ(header.h, 122.0f);
    EXPECT_EQ(list.y, header.y + 122 + 14);
    EXPECT_EQ(list.w, header.w);

    const IndexModel& model = the_model();
    // Element 0 of a capability is its key, after which the row's region is named. at() throws for
    // a row that was not recorded, so the topics compared here must start within the card.
    auto first_row = [&](std::size_t topic) { return regions.at("capability:" + model.topics[topic].caps[0][0]); };
    // Topic j in column j mod 3: the fourth under the first, the second beside it.
    EXPECT_EQ(first_row(3).x, first_row(0).x);
    // The fourth topic has to start below all rows of the first, not merely lower than its first
    // row.
    EXPECT_GT(first_row(3).y, first_row(0).y + kListRowHeight * model.topics[0].caps.size());
    EXPECT_GT(first_row(1).x, first_row(0).x + 300);
    EXPECT_GT(first_row(2).x, first_row(1).x + 300);
    EXPECT_EQ(first_row(4).x, first_row(1).x);
    // Rows lie within the list card; those below it are not recorded.
    for (const auto& [name, r] : regions) {
        if (name.rfind("capability:", 0) != 0) continue;
        EXPECT_GE(r.y, list.y);
        EXPECT_LE(r.y + r.h, list.y + list.h);
    }
    // 99 is the number of capabilities in the model, so fewer regions means that rows out of view
    // were left out and that the bounds check above had something to prove.
    EXPECT_LT(std::count_if(regions.begin(), regions.end(), [](const auto& r) { return r.first.rfind("cap", 0) == 0; }),
              99);
    EXPECT_TRUE(app.pending_actions.empty());
}

TEST_F(Drawers, ClickingACapabilityOpensItOnce) {
    model_page_frame();
    const std::string key = the_model().topics[1].caps[2][0];
    ASSERT_TRUE(app.frame_layout.regions.count("capability:" + key));
    // The centre is worked out before click() draws its first frame, so it comes from the layout
    // drawn above.
    click(centre(app.frame_layout.regions.at("capability:" + key)), [&] { draw_model_page(app, palette); });
    ASSERT_EQ(app.pending_actions.size(), 1u);
    const auto* open = std::get_if<act::Open>(&app.pending_actions[0]);
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(open->model, kModelId);
    EXPECT_EQ(open->capability, key);
}

TEST_F(Drawers, ModelPageInALowAreaAndForAnUnknownModel) {
    // Less the padding, 130 points of height remain. The header takes 122 and leaves 8, less than
    // the gap of 14 before the list, so the list card is not drawn at all.
    window_size = ImVec2(900, 130 + 2 * ImGui::GetStyle().WindowPadding.y);
    model_page_frame();
    ASSERT_TRUE(app.frame_layout.regions.count("model_header"));
    EXPECT_EQ(app.frame_layout.regions.at("model_header").h, 122.0f);
    EXPECT_FALSE(app.frame_layout.regions.count("model"));

    window_size = ImVec2(900, 700);
    app.view = ModelView{"no_such_model"};
    model_page_frame();
    EXPECT_TRUE(app.frame_layout.regions.empty());
}

TEST_F(Drawers, PendingScrollMovesTheTopicList) {
    window_size = ImVec2(900, 500);
    model_page_frame();
    app.pending_scroll = PendingScroll{"model", 2, 0};
    // The request is taken up in one frame and the new position shows in the next, as ImGui
    // applies a scroll set during a frame when the window begins again.
    model_page_frame();
    model_page_frame();
    EXPECT_FALSE(app.pending_scroll.has_value());
    EXPECT_GT(app.frame_layout.scroll_positions.at("model"), 500.0f);
}

// [SECTION] Navigation panel

class Navigation : public Drawers {
protected:
    // The same drawing as navigation_frame(), in the form that press() and click() take.
    std::function<void()> panel = [this] { draw_navigation_panel(app, palette); };

    void type(std::string_view text) {
        // Each byte is queued as one character, so the text must be ASCII. The whole text arrives
        // in a single frame, and the search box must have the focus beforehand.
        for (char c : text) ImGui::GetIO().AddInputCharacter(static_cast<unsigned>(c));
        navigation_frame();
    }
    void focus_the_search_box() {
        // The flag is a request that the panel clears when it draws. The second frame lets the
        // field become active, so that characters and keys sent after this call reach it.
        app.focus_search = true;
        navigation_frame();
        EXPECT_FALSE(app.focus_search);
        navigation_frame();
    }
    // The pointers lead into the current layout. The next frame moves that layout to last_layout
    // and the one after replaces it, so fetch the items again after drawing.
    std::vector<const LayoutItem*> items_of(std::string_view kind) {
        std::vector<const LayoutItem*> out;
        for (const LayoutItem& item : app.frame_layout.items) {
            if (item.kind == kind) out.push_back(&item);
        }
        return out;
    }
    // The first item of that kind with exactly this text, or null when the frame recorded none.
    const LayoutItem* item(std::string_view kind, std::string_view text) {
        for (const LayoutItem* i : items_of(kind)) {
            if (i->text == text) return i;
        }
        return nullptr;
    }
    std::size_t result_regions() {
        return static_cast<std::size_t>(std::count_if(app.frame_layout.regions.begin(), app.frame_layout.regions.end(),
                                                      [](const auto& r) { return r.first.rfind("result:", 0) == 0; }));
    }
    std::string topic_of_key(std::string_view key) {
        for (const IndexTopic& topic : the_model().topics) {
            for (const IndexCap& cap : topic.caps) {
                if (cap[0] == key) return topic.name;
            }
        }
        return "";
    }
};

TEST_F(Navigation, TypingArrowsEnterAndEscapeInTheSearchBox) {
    focus_the_search_box();
    // A leftover selection, which the typed text must set back to the first result.
    app.selected_result = 4;
    type("utm");
    EXPECT_EQ(app.search_text, "utm");
    EXPECT_EQ(app.selected_result, 0u);
    std::size_t hits = search_capabilities("utm", kSearchResultLimit).size();
    // With three hits or more the last but one differs from the first, so the steps below can be
    // told from a reset.
    ASSERT_GE(hits, 3u);
    EXPECT_EQ(result_regions(), hits);
    ASSERT_TRUE(app.frame_layout.regions.count("search_box"));

    press(ImGuiKey_DownArrow, panel);
    EXPECT_EQ(app.selected_result, 1u);
    // Two presses more than there are hits: the selection stops at the last one and does not wrap
    // to the top.
    for (std::size_t i = 0; i < hits + 2; ++i) press(ImGuiKey_DownArrow, panel);
    EXPECT_EQ(app.selected_result, hits - 1);
    press(ImGuiKey_UpArrow, panel);
    EXPECT_EQ(app.selected_result, hits - 2);
    EXPECT_TRUE(app.pending_actions.empty());

    press(ImGuiKey_Enter, panel);
    ASSERT_EQ(app.pending_actions.size(), 1u);
    const auto* choose = std::get_if<act::Choose>(&app.pending_actions[0]);
    ASSERT_NE(choose, nullptr);
    // The selection counts from 0 and the action from 1. With 5 hits the selected result is 3 here
    // and the queued index 4.
    EXPECT_EQ(choose->index, hits - 1);  // counted from 1
    app.pending_actions.clear();

    // Out of the field the keys do nothing.
    press(ImGuiKey_DownArrow, panel);
    press(ImGuiKey_Escape, panel);
    EXPECT_EQ(app.selected_result, hits - 2);
    EXPECT_TRUE(app.pending_actions.empty());

    focus_the_search_box();
    press(ImGuiKey_Escape, panel);
    ASSERT_EQ(app.pending_actions.size(), 1u);
    const auto* search = std::get_if<act::Search>(&app.pending_actions[0]);
    ASSERT_NE(search, nullptr);
    EXPECT_EQ(search->query, "");
}

TEST_F(Navigation, ResultsAreCappedAndANoMatchSearchShowsNothingElse) {
    window_size = ImVec2(400, 3900);
    const std::string_view broad = "latitude longitude point distance area";
    for (std::string_view query : {broad, std::string_view("geodesic"), std::string_view("zzqqxx qqzzyy")}) {
        SCOPED_TRACE(query);
        app.search_text = std::string(query);
        navigation_frame();
        std::size_t hits = search_capabilities(query, kSearchResultLimit).size();
        EXPECT_LE(hits, kSearchResultLimit);
        EXPECT_EQ(result_regions(), hits);
        if (hits > 0) {
            // Together with the count above, this shows that the regions are numbered from 1 up to
            // the number of hits.
            EXPECT_TRUE(app.frame_layout.regions.count("result:" + std::to_string(hits)));
        }
        // Overview and topics give way as soon as the box holds text, even when nothing matches.
        EXPECT_TRUE(app.frame_layout.items.empty());
    }
    // The loop ends on the query without a match, so the broad one is put back to have a third
    // result to click.
    app.search_text = std::string(broad);
    navigation_frame();
    EXPECT_EQ(result_regions(), search_capabilities(broad, kSearchResultLimit).size());
    // Hits far below the best are left out: "kriging" is the kriging capability alone.
    EXPECT_EQ(search_capabilities("kriging", kSearchResultLimit).size(), 1u);

    click(centre(app.frame_layout.regions.at("result:3")), panel);
    ASSERT_EQ(app.pending_actions.size(), 1u);
    EXPECT_EQ(std::get<act::Choose>(app.pending_actions[0]).index, 3u);
}

TEST_F(Navigation, TopicsAndTheOverviewWithAnEmptySearchBox) {
    navigation_frame();
    const IndexModel& model = the_model();
    ASSERT_FALSE(app.frame_layout.items.empty());
    const LayoutItem& overview = app.frame_layout.items.front();
    EXPECT_EQ(overview.kind, "overview");
    EXPECT_EQ(overview.text, "Overview \xC2\xB7 99 capabilities");
    EXPECT_EQ(overview.open, std::optional<std::string>(std::string(kModelId)));
    EXPECT_FALSE(overview.selected);
    // The overview opens something and has no expanded state; a topic is the reverse, it expands
    // and opens nothing.
    EXPECT_FALSE(overview.expanded.has_value());
    std::vector<const LayoutItem*> topics = items_of("topic");
    ASSERT_EQ(topics.size(), model.topics.size());
    for (std::size_t i = 0; i < topics.size(); ++i) {
        EXPECT_EQ(topics[i]->text, model.topics[i].name);
        EXPECT_EQ(topics[i]->expanded, std::optional<bool>(false));
        EXPECT_FALSE(topics[i]->open.has_value());
    }
    EXPECT_TRUE(items_of("capability").empty());

    click(centre(overview.rect), panel);
    ASSERT_EQ(app.pending_actions.size(), 1u);
    const auto& open = std::get<act::Open>(app.pending_actions[0]);
    EXPECT_EQ(open.model, kModelId);
    EXPECT_FALSE(open.capability.has_value());
}

TEST_F(Navigation, OpeningACapabilityOpensItsTopicAndCentresItsRowOnce) {
    // Low enough that the opened section does not fit, so the list has to scroll to show the
    // selected row.
    window_size = ImVec2(320, 420);
    open_capability(app, kModelId, "geo_utm_forward", false);
    ASSERT_TRUE(app.opened_capability.has_value());
    // While the search box holds text the marker waits.
    app.search_text = "utm";
    navigation_frame();
    EXPECT_TRUE(app.opened_capability.has_value());
    app.search_text.clear();

    navigation_frame();
    EXPECT_FALSE(app.opened_capability.has_value());
    const std::string topic = topic_of_key("geo_utm_forward");
    ASSERT_NE(item("topic", topic), nullptr);
    EXPECT_EQ(item("topic", topic)->expanded, std::optional<bool>(true));
    std::vector<const LayoutItem*> caps = items_of("capability");
    std::size_t in_topic = 0;
    for (const IndexTopic& t : the_model().topics) {
        if (t.name == topic) in_topic = t.caps.size();
    }
    ASSERT_EQ(caps.size(), in_topic);  // only the open section's rows
    auto selected = std::find_if(caps.begin(), caps.end(), [](const LayoutItem* i) { return i->selected; });
    ASSERT_NE(selected, caps.end());
    // A capability's row names model and key joined by a slash, while the overview's names the
    // model alone.
    EXPECT_EQ((*selected)->open, std::optional<std::string>("geospatial_analytics/geo_utm_forward"));
    EXPECT_EQ(std::count_if(caps.begin(), caps.end(), [](const LayoutItem* i) { return i->selected; }), 1);
    // Some rows must lie out of view, or the check of the scrolling would pass without any.
    EXPECT_TRUE(std::any_of(caps.begin(), caps.end(), [](const LayoutItem* i) { return !i->visible; }));

    navigation_frame();  // the scroll asked for lands
    ASSERT_GT(app.frame_layout.scroll_positions.at("navigation"), 0.0f);
    // Looked up again for its new place after scrolling. The old pointer still serves for its text
    // because just one frame has been drawn since.
    const LayoutItem* row = item("capability", (*selected)->text);
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(row->visible);
    const Rect& search = app.frame_layout.regions.at("search_box");
    float list_top = search.y + search.h + 8, list_bottom = window_size.y - ImGui::GetStyle().WindowPadding.y;
    // The list's middle line crosses the row.
    float middle = (list_top + list_bottom) / 2;
    EXPECT_LT(row->rect.y, middle);
    EXPECT_GT(row->rect.y + row->rect.h, middle);

    // Once: the user's scroll stays.
    app.pending_scroll = PendingScroll{"navigation", 1, 0};
    navigation_frame();
    navigation_frame();
    EXPECT_EQ(app.frame_layout.scroll_positions.at("navigation"), 0.0f);
}

TEST_F(Navigation, AClosedTopicStaysClosedWhenAnotherTopicsCapabilityOpens) {
    // Tall enough for the topics and an open section to be in view, as a click needs a visible
    // row.
    window_size = ImVec2(320, 2000);
    open_capability(app, kModelId, "geo_utm_forward", false);
    navigation_frame();
    const std::string utm_topic = topic_of_key("geo_utm_forward");
    // A click on an open topic closes it, and that choice has to outlast the opening of a
    // capability elsewhere.
    click(centre(item("topic", utm_topic)->rect), panel);
    ASSERT_EQ(item("topic", utm_topic)->expanded, std::optional<bool>(false));

    open_capability(app, kModelId, "geo_geodesic_destination", false);
    navigation_frame();
    const std::string geodesy_topic = topic_of_key("geo_geodesic_destination");
    // The test means nothing if both capabilities share a topic, since opening the second would
    // then rightly open it again.
    ASSERT_NE(geodesy_topic, utm_topic);
    EXPECT_EQ(item("topic", utm_topic)->expanded, std::optional<bool>(false));
    EXPECT_EQ(item("topic", geodesy_topic)->expanded, std::optional<bool>(true));

    // A click on another row of the open section queues its opening.
    const std::string other = the_model().topics[3].caps[1][1];
    ASSERT_NE(item("capability", other), nullptr);
    // Emptied so that the single action found afterwards is the one from this click.
    app.pending_actions.clear();
    click(centre(item("capability", other)->rect), panel);
    ASSERT_EQ(app.pending_actions.size(), 1u);
    const auto& open = std::get<act::Open>(app.pending_actions[0]);
    EXPECT_EQ(open.model, kModelId);
    EXPECT_EQ(open.capability, the_model().topics[3].caps[1][0]);
}

}  // namespace
}  // namespace desk
