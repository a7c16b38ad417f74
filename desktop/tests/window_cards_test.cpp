// The answer, inputs and reading cards drawn on a toolkit context without a
// window: the regions they record, the actions their buttons and keys queue,
// and what the layout does at its thresholds.
#include <gtest/gtest.h>

#include <imgui.h>
#include <imgui_internal.h>

#include <functional>

#include "desktop/src/window/app.hpp"
#include "desktop/src/app/palette.hpp"
#include "desktop/src/window/panels.hpp"

#include "desktop/tests/fake_shell.hpp"

namespace desk {
namespace {

using ClipboardShell = test::FakeShell;

constexpr int kEnterKey = 13;

class Cards : public ::testing::Test {
protected:
    ClipboardShell shell;
    DesktopApp app;
    Palette palette = palette_for(false);

    void SetUp() override {
        ImGui::CreateContext();
        ImGuiIO& io = ImGui::GetIO();
        io.IniFilename = nullptr;
        io.DeltaTime = 1.0f / 60.0f;
        io.KeyMap[ImGuiKey_Enter] = kEnterKey;
        unsigned char* pixels = nullptr;
        int w = 0, h = 0;
        io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
        app.shell = &shell;
        open_capability(app, kModelId, "geo_geodesic_destination", false);
        ASSERT_NE(open_capability_of(app), nullptr);
    }
    void TearDown() override { ImGui::DestroyContext(); }

    OpenCapability& open() { return *open_capability_of(app); }

    // One frame with `body` drawn in a window of `width` x `height` points
    // without padding.
    void frame(const std::function<void()>& body, float width = 1200.0f, float height = 800.0f) {
        ImGui::GetIO().DisplaySize = ImVec2(width, height);
        ImGui::NewFrame();
        app.frame_layout = {};
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        ImGui::SetNextWindowSize(ImVec2(width, height));
        ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
        ImGui::Begin("test", nullptr, ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoSavedSettings);
        body();
        ImGui::End();
        ImGui::PopStyleVar();
        ImGui::Render();
    }
    void inputs_frame(Rect card) {
        frame([&] { draw_inputs_editor(app, open(), palette, card); });
    }
    void answer_frame(Rect card) {
        frame([&] { draw_answer_block(app, open(), palette, card); });
    }
    bool has_region(const std::string& name) const { return app.frame_layout.regions.count(name) != 0; }
    Rect region(const std::string& name) const {
        auto it = app.frame_layout.regions.find(name);
        EXPECT_NE(it, app.frame_layout.regions.end()) << name;
        return it == app.frame_layout.regions.end() ? Rect{} : it->second;
    }
    // A press and release of the primary button at the centre of `r`.
    void click(const Rect& r, const std::function<void()>& draw) {
        ImGuiIO& io = ImGui::GetIO();
        io.MousePos = ImVec2(r.x + r.w / 2, r.y + r.h / 2);
        draw();
        io.MouseDown[0] = true;
        draw();
        io.MouseDown[0] = false;
        draw();
    }
    template <typename A>
    std::size_t queued() const {
        std::size_t n = 0;
        for (const Action& a : app.pending_actions) n += std::holds_alternative<A>(a) ? 1 : 0;
        return n;
    }
};

// The list's width is the card less 2 x 18 of margin and 6: 861 points of
// card leave 819 (one column), 862 leave 820 (two).
TEST_F(Cards, InputsGoIntoTwoColumnsFromAListOf820Points) {
    ASSERT_EQ(open().form.inputs.size(), 5u);
    inputs_frame(Rect{0, 0, 861, 420});
    EXPECT_GT(region("input:lon1").y, region("input:lat1").y);
    EXPECT_EQ(region("input:lon1").x, region("input:lat1").x);

    inputs_frame(Rect{0, 0, 862, 420});
    Rect lat1 = region("input:lat1"), lon1 = region("input:lon1"), ellipsoid = region("input:ellipsoid");
    EXPECT_EQ(lon1.y, lat1.y);
    EXPECT_GT(lon1.x, lat1.x + lat1.w);
    // Five inputs make three rows; the fifth sits alone under the first.
    EXPECT_EQ(ellipsoid.x, lat1.x);
    EXPECT_GT(ellipsoid.y, region("input:azimuth").y);
    for (const char* name : {"inputs", "compute_button", "reset_button"}) EXPECT_TRUE(has_region(name)) << name;
    EXPECT_FALSE(has_region("find"));
    EXPECT_LT(region("reset_button").x, region("compute_button").x);
}

TEST_F(Cards, TheTargetIsNotAnInputAndTheFindBoxChoosesIt) {
    open().form.target = "lat1";
    inputs_frame(Rect{0, 0, 700, 420});
    EXPECT_FALSE(has_region("input:lat1"));
    EXPECT_TRUE(has_region("input:lon1"));
    EXPECT_FALSE(has_region("find"));
    open().form.solvable_for_any = true;
    inputs_frame(Rect{0, 0, 700, 420});
    ASSERT_TRUE(has_region("find"));
    EXPECT_LE(region("find").w, 420.0f);
    EXPECT_LT(region("find").y + region("find").h, region("input:lon1").y);
}

TEST_F(Cards, ButtonsQueueComputeAndReset) {
    Rect card{0, 0, 700, 420};
    inputs_frame(card);
    inputs_frame(card);
    click(region("compute_button"), [&] { inputs_frame(card); });
    EXPECT_EQ(queued<act::Compute>(), 1u);
    app.pending_actions.clear();
    click(region("reset_button"), [&] { inputs_frame(card); });
    EXPECT_EQ(queued<act::Reset>(), 1u);
    EXPECT_EQ(queued<act::Compute>(), 0u);
}

// The input to focus takes the keys; an edit marks the inputs edited for the
// debounce, and Enter computes at once.
TEST_F(Cards, TypingEditsTheFocusedInputAndEnterComputes) {
    Rect card{0, 0, 700, 420};
    open().off_example = false;
    app.focus_input = "distance";
    inputs_frame(card);
    EXPECT_FALSE(app.focus_input.has_value());  // taken once
    inputs_frame(card);
    ImGui::GetIO().AddInputCharacter('9');
    inputs_frame(card);
    const InputField* distance = nullptr;
    for (const InputField& input : open().form.inputs) {
        if (input.symbol == "distance") distance = &input;
    }
    ASSERT_NE(distance, nullptr);
    EXPECT_EQ(distance->value, "9");
    EXPECT_TRUE(open().off_example);
    ASSERT_TRUE(app.edited_at.has_value());
    EXPECT_EQ(*app.edited_at, shell.clock);
    EXPECT_EQ(queued<act::Compute>(), 0u);

    ImGui::GetIO().KeysDown[kEnterKey] = true;
    inputs_frame(card);
    ImGui::GetIO().KeysDown[kEnterKey] = false;
    EXPECT_EQ(queued<act::Compute>(), 1u);
}

// An optional choice offers "default" first: picking a choice sets the value
// and marks the inputs edited; picking "default" empties it again.
TEST_F(Cards, OptionalChoicePicksAValueAndDefault) {
    InputField* ellipsoid = nullptr;
    for (InputField& input : open().form.inputs) {
        if (input.symbol == "ellipsoid") ellipsoid = &input;
    }
    ASSERT_NE(ellipsoid, nullptr);
    ASSERT_EQ(ellipsoid->type, "choice");
    ASSERT_FALSE(ellipsoid->choices.empty());
    ellipsoid->required = false;
    ellipsoid->value.clear();
    Rect card{0, 0, 700, 420};  // one column 658 wide: the label area is 250
    auto draw = [&] { inputs_frame(card); };
    draw();
    Rect row = region("input:ellipsoid");
    Rect box{row.x + 250 + 6, row.y, 40, row.h};
    // Entry n of the open list, counted from 0.
    auto pick = [&](int n) {
        click(box, draw);
        ImGuiContext& g = *ImGui::GetCurrentContext();
        ASSERT_EQ(g.OpenPopupStack.Size, 1);
        ImGuiWindow* list = g.OpenPopupStack[0].Window;
        ASSERT_NE(list, nullptr);
        float line = ImGui::GetTextLineHeight(), step = ImGui::GetTextLineHeightWithSpacing();
        Rect entry{list->Pos.x + 8, list->Pos.y + 8 + static_cast<float>(n) * step, 40, line};
        click(entry, draw);
    };
    pick(1);
    EXPECT_EQ(ellipsoid->value, ellipsoid->choices.front());
    EXPECT_TRUE(app.edited_at.has_value());
    app.edited_at.reset();
    pick(0);
    EXPECT_EQ(ellipsoid->value, "");
    EXPECT_TRUE(app.edited_at.has_value());
}

TEST_F(Cards, APendingInputIsScrolledIntoView) {
    Rect card{0, 0, 600, 140};  // room for about two rows
    open().pending_input = "ellipsoid";
    inputs_frame(card);
    EXPECT_FALSE(open().pending_input.has_value());
    EXPECT_FALSE(has_region("input:ellipsoid"));
    inputs_frame(card);
    EXPECT_GT(app.frame_layout.scroll_positions["inputs"], 0.0f);
    EXPECT_TRUE(has_region("input:ellipsoid"));
    EXPECT_FALSE(has_region("input:lat1"));
}

ComputeAnswer solved_answer(std::size_t values) {
    ComputeAnswer a;
    a.outcome = "SOLVED";
    a.solved = true;
    a.title = "Geodesic destination";
    for (std::size_t i = 0; i < values; ++i) {
        a.values.push_back({"v" + std::to_string(i + 1), "a value", "1234.57", "1234.5678901", "m"});
    }
    a.elapsed_ms = 1.5;
    return a;
}

TEST_F(Cards, CopyIsOfferedForASolvedAnswerOnly) {
    Rect card{0, 0, 700, 300};
    answer_frame(card);  // no answer yet
    EXPECT_TRUE(has_region("answer"));
    EXPECT_FALSE(has_region("copy_button"));

    ComputeAnswer refused;
    refused.outcome = "INVALID_INPUT";
    refused.message = "distance cannot be used";
    open().answer = refused;
    answer_frame(card);
    EXPECT_FALSE(has_region("copy_button"));

    open().answer = solved_answer(3);
    answer_frame(card);
    answer_frame(card);  // buttons at the right end settle once measured
    ASSERT_TRUE(has_region("copy_button"));
    click(region("copy_button"), [&] { answer_frame(card); });
    ASSERT_EQ(queued<act::CopyAnswer>(), 1u);
    execute_pending_actions(app);
    EXPECT_EQ(shell.clipboard, "1234.5678901 m");
}

// Below 170 points of card the first value takes one row with the copy
// button beside it; from 170 on it is shown large under its symbol.
TEST_F(Cards, FirstValueRowBelow170PointsOfCard) {
    open().answer = solved_answer(1);
    answer_frame(Rect{0, 0, 700, 169});
    Rect in_row = region("copy_button");
    answer_frame(Rect{0, 0, 700, 170});
    Rect large = region("copy_button");
    EXPECT_GT(large.y, in_row.y + 10.0f);
}

TEST_F(Cards, ACardOutOfSightRecordsNoRegions) {
    open().answer = solved_answer(1);
    answer_frame(Rect{0, 900, 700, 300});  // below the 800-point window
    EXPECT_FALSE(has_region("answer"));
    EXPECT_FALSE(has_region("copy_button"));
}

class Banner : public Cards {
protected:
    void SetUp() override {
        Cards::SetUp();
        QuestionReading reading;
        reading.capability.key = "geo_geodesic_destination";
        reading.capability.name = "Geodesic destination";
        reading.capability.model_id = kModelId;
        reading.outcome = "NEEDS_INPUT";
        reading.message = "It needs distance.";
        reading.values = {{"lat1", "52.0", ""}};
        for (int i = 0; i < 4; ++i) {
            SearchHit alternative;
            alternative.key = "alt" + std::to_string(i);
            alternative.name = std::string(29, 'a') + std::to_string(i);  // 30 characters
            alternative.model_id = kModelId;
            reading.alternatives.push_back(alternative);
        }
        app.question_reading = reading;
        app.reading_question = "Geodesic destination: lat1 = 52.2, lon1 = 0.12, azimuth = 45";
        app.reading_capability = std::pair<std::string, std::string>(std::string(kModelId), "geo_geodesic_destination");
    }
    void banner_frame(float width) {
        frame([&] { draw_reading_banner(app, open(), palette, width); }, width);
    }
};

// Four readings of 30 characters need 976 points of room: the room is the
// width less 120.
TEST_F(Banner, OtherReadingsInlineOrInAMenu) {
    auto narrow = [&] { banner_frame(1000); };
    narrow();
    EXPECT_TRUE(has_region("readings_menu"));
    EXPECT_FALSE(has_region("reading:1"));
    // The menu lists the readings in order; its third entry is reading 3.
    click(region("readings_menu"), narrow);
    ImGuiContext& g = *ImGui::GetCurrentContext();
    ASSERT_EQ(g.OpenPopupStack.Size, 1);
    ImGuiWindow* menu = g.OpenPopupStack[0].Window;
    ASSERT_NE(menu, nullptr);
    EXPECT_GE(menu->Size.x, 520.0f);
    float step = ImGui::GetTextLineHeightWithSpacing();
    click(Rect{menu->Pos.x + 8, menu->Pos.y + 8 + 2 * step, 40, ImGui::GetTextLineHeight()}, narrow);
    ASSERT_EQ(queued<act::Reading>(), 1u);
    EXPECT_EQ(std::get<act::Reading>(app.pending_actions.front()).which, ItemRef(std::uint64_t{3}));
    EXPECT_EQ(g.OpenPopupStack.Size, 0);
    app.pending_actions.clear();

    banner_frame(1096);
    EXPECT_FALSE(has_region("readings_menu"));
    for (int n = 1; n <= 4; ++n) EXPECT_TRUE(has_region("reading:" + std::to_string(n))) << n;
    click(region("reading:2"), [&] { banner_frame(1096); });
    ASSERT_EQ(queued<act::Reading>(), 1u);
    EXPECT_EQ(std::get<act::Reading>(app.pending_actions.front()).which, ItemRef(std::uint64_t{2}));
}

TEST_F(Banner, NothingWhenTheReadingDoesNotApply) {
    app.reading_capability.reset();
    banner_frame(1096);
    EXPECT_TRUE(app.frame_layout.regions.empty());
}

}  // namespace
}  // namespace desk
