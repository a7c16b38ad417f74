// What a small window keeps in view, drawn frame by frame on a toolkit
// context without a window, with the real reader and computations: what
// was read (or that it was not) stays over the answer, the cards do not
// overlap, a search shows its results, a chosen figure is shown, and the
// figures are drawn as wide as their card allows.
#include <gtest/gtest.h>

#include <imgui.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "desktop/src/app/fonts.hpp"
#include "desktop/src/automation/script_runner.hpp"
#include "desktop/src/window/actions.hpp"
#include "desktop/src/window/app.hpp"
#include "desktop/src/window/figures_block.hpp"
#include "desktop/src/window/reading_texts.hpp"
#include "desktop/tests/window_fixture.hpp"

namespace desk {
namespace {

class WindowSizes : public test::WindowContextTest {
protected:
    void SetUp() override {
        WindowContextTest::SetUp();
        install_fonts(ImGui::GetIO(), 1.0f);
    }

    void size(float width, float height, bool dark) {
        ImGui::GetIO().DisplaySize = ImVec2(width, height);
        app.dark = dark;
        apply_theme(dark);
    }
    // Frames until the reader and the computation are done and the layout
    // has settled on what they brought.
    void settle() {
        frame();
        for (int i = 0; i < 4000 && !window_is_idle(app); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            frame();
        }
        ASSERT_TRUE(window_is_idle(app));
        for (int i = 0; i < 12; ++i) frame();
    }
    void ask(const std::string& question) {
        app.ask_text = question;
        submit_question(app);
        settle();
    }
    void act(Action action) {
        ASSERT_FALSE(apply_action(app, action).error) << action_text(action);
        for (int i = 0; i < 12; ++i) frame();
    }
    const Rect* region(const std::string& name) const {
        auto it = app.frame_layout.regions.find(name);
        return it == app.frame_layout.regions.end() ? nullptr : &it->second;
    }
    bool on_screen(const Rect& r) const {
        const ImVec2 screen = ImGui::GetIO().DisplaySize;
        return r.w > 0 && r.h > 0 && r.x >= 0 && r.y >= 0 && r.x + r.w <= screen.x + 0.5f && r.y + r.h <= screen.y + 0.5f;
    }
};

bool overlap(const Rect& a, const Rect& b) {
    return a.x < b.x + b.w - 0.5f && b.x < a.x + a.w - 0.5f && a.y < b.y + b.h - 0.5f && b.y < a.y + a.h - 0.5f;
}

// The note, the title, the banner, the cards and the tabs of the page.
constexpr const char* kPageRegions[] = {"not_read", "capability_name", "reading", "answer", "tab:inputs",
                                        "tab:figures", "tab:explanation", "inputs", "figures", "explanation"};

TEST_F(WindowSizes, WhatWasReadStaysOverTheAnswerAndNothingOverlaps) {
    struct Case {
        const char* question;
        const char* note;  // the region that says how it was read
    };
    // Read only partly (the engine would not answer it), and not read at all.
    const Case cases[] = {{"Distance from 52°42'07\"N 8°55'29\"W to 53°20'N 6°15'W, and twice the distance", "reading"},
                          {"What is the weather in Dublin tomorrow?", "not_read"}};
    for (ImVec2 screen : {ImVec2(640, 480), ImVec2(800, 600)}) {
        for (bool dark : {false, true}) {
            for (const Case& c : cases) {
                SCOPED_TRACE(std::to_string(int(screen.x)) + "x" + std::to_string(int(screen.y)) +
                             (dark ? " dark: " : " light: ") + c.question);
                size(screen.x, screen.y, dark);
                ask(c.question);
                ASSERT_EQ(app.frame_layout.layout, "narrow");
                const Rect* note = region(c.note);
                const Rect* answer = region("answer");
                ASSERT_TRUE(note && answer);
                EXPECT_TRUE(on_screen(*note));
                EXPECT_LE(note->y + note->h, answer->y + 0.5f);
                for (std::size_t i = 0; i < std::size(kPageRegions); ++i) {
                    for (std::size_t j = i + 1; j < std::size(kPageRegions); ++j) {
                        const Rect* a = region(kPageRegions[i]);
                        const Rect* b = region(kPageRegions[j]);
                        if (a && b) {
                            EXPECT_FALSE(overlap(*a, *b)) << kPageRegions[i] << " and " << kPageRegions[j];
                        }
                    }
                }
            }
        }
    }
    // A partly read question says so in the banner, in red under the title.
    ASSERT_TRUE(app.unread_question);
    ask(cases[0].question);
    ASSERT_TRUE(app.question_reading && !app.question_reading->answered);
    EXPECT_FALSE(app.question_reading->message.empty());
}

// A narrow window has no room for the navigation at its side: a search
// brings it out over the content with its results, and choosing one closes
// it over the capability chosen. The unread note says where the search is.
TEST_F(WindowSizes, ASearchShowsItsResultsAtEverySize) {
    for (ImVec2 screen : {ImVec2(640, 480), ImVec2(800, 600), ImVec2(1280, 800)}) {
        SCOPED_TRACE(screen.x);
        size(screen.x, screen.y, false);
        app.nav_mode = NavMode::ByWidth;
        open_capability(app, kModelId, "geo_utm_zone", false);
        act(act::Search{"distance"});
        const Rect* first = region("result:1");
        const Rect* navigation = region("navigation");
        ASSERT_TRUE(first && navigation);
        EXPECT_TRUE(on_screen(*first));
        EXPECT_TRUE(on_screen(*navigation));
        act(act::Choose{1});
        EXPECT_EQ(region("result:1") != nullptr, screen.x >= 900) << "the drawer closes on a choice";
        EXPECT_NE(open_capability_of(app)->key, "geo_utm_zone");
        act(act::Search{""});
    }
    const std::string message = "No model reads this question. Try other words, or search on the left.";
    EXPECT_EQ(unread_message_text(message, true), message);
    EXPECT_EQ(unread_message_text(message, false),
              "No model reads this question. Try other words, or search with \u2630 at the top left.");
}

TEST_F(WindowSizes, AFigureChosenInANarrowWindowIsShown) {
    size(800, 600, false);
    open_capability(app, kModelId, "geo_ordinary_kriging", true);
    settle();
    ASSERT_GE(open_capability_of(app)->figures.size(), 2u);
    EXPECT_EQ(open_capability_of(app)->narrow_tab, 0);
    act(act::SelectFigure{std::uint64_t{2}});
    EXPECT_EQ(open_capability_of(app)->narrow_tab, 1);
    const Rect* tab = region("figure_tab:2");
    const Rect* figure = region("figure:2");
    ASSERT_TRUE(tab && figure);
    EXPECT_TRUE(on_screen(*tab));
    EXPECT_GT(figure->h, 150.0f);
    // Stepping through the figures out of the enlarged window shows them too.
    act(act::Tab{TabName::Explanation});
    act(act::NextFigure{});
    EXPECT_EQ(open_capability_of(app)->narrow_tab, 1);
    EXPECT_NE(region("figure:3"), nullptr);
}

// A figure fills its card's width up to the size at which its labels read
// as the window's text, and lies whole in its card (an axis cut off hides
// what the figure plots), at every size where the card holds it readable;
// in the short card of a 640 x 480 window it keeps a readable size (its
// labels at 10 pixels or more) and the list scrolls to the rest of it.
TEST_F(WindowSizes, FiguresAreAsWideAsTheirCardAndWholeInIt) {
    for (ImVec2 screen : {ImVec2(640, 480), ImVec2(1600, 1000), ImVec2(1920, 1080)}) {
        SCOPED_TRACE(screen.x);
        size(screen.x, screen.y, false);
        open_capability(app, kModelId, "geo_geodesic_destination", true);
        settle();
        act(act::Tab{TabName::Figures});
        const OpenCapability& open = *open_capability_of(app);
        const std::size_t shown = app.frame_layout.figures_one_at_a_time ? open.selected_figure : 0;
        const Rect* card = region("figures");
        const Rect* figure = region("figure:" + std::to_string(shown + 1));
        ASSERT_TRUE(card && figure);
        const float own = open.figures[shown].display_width;
        const float room = card->w - 2 * 18.0f - ImGui::GetStyle().ScrollbarSize;
        const float aspect = open.figures[shown].display_height / own;
        EXPECT_LE(figure->w, kFigureMostScale * own + 0.5f);
        EXPECT_GE(figure->y, card->y);
        EXPECT_LE(figure->y + figure->h, card->y + card->h + 0.5f);
        if (screen.x == 640) {
            // Readable, the part in view cut at the card's foot.
            EXPECT_GE(figure->w, kFigureLeastScale * own - 0.5f);
            EXPECT_LT(figure->h, figure->w * aspect - 1.0f);
        } else {
            // The region is the picture as far as it is in view: its whole height, inside the card.
            EXPECT_NEAR(figure->h, figure->w * aspect, 1.0f);
            EXPECT_GE(figure->w, std::min(room, kFigureMostScale * own) - 1.0f);
        }
    }
}

// A new answer is read from its top: the explanation scrolled down for one
// answer starts at its top for the next.
TEST_F(WindowSizes, ANewAnswerStartsEachBlockAtItsTop) {
    size(800, 600, false);
    open_capability(app, kModelId, "geo_ordinary_kriging", true);
    settle();
    act(act::Tab{TabName::Explanation});
    act(act::Scroll{"explanation", ScrollAmount{ScrollAmount::Kind::Bottom, 0}});
    ASSERT_GT(app.frame_layout.scroll_positions.at("explanation"), 0.0f);
    act(act::Set{"px", "5", std::nullopt});
    shell.advance(1.0);  // past the pause after an edit
    settle();
    EXPECT_EQ(app.frame_layout.scroll_positions.at("explanation"), 0.0f);
}

}  // namespace
}  // namespace desk
