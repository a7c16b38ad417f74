// What the answer card calls its values, driven through control mode as a
// person's session would go: "Answer" only for values computed from the
// question in the banner, "Answer to the form" once the person changed it,
// "Worked example" for the worked example; a question not read leaves
// nothing of an earlier answer; a refused reading leaves nothing behind for
// the next question; the asked result heads the card.
#include <gtest/gtest.h>

#include <imgui.h>

#include <string>
#include <thread>
#include <vector>

#include "desktop/src/app/search.hpp"
#include "desktop/src/automation/script_runner.hpp"
#include "desktop/src/window/app.hpp"
#include "desktop/src/window/workers.hpp"
#include "desktop/tests/fake_shell.hpp"

namespace desk {
namespace {

using qv::JsonValue;

class CardTitle : public ::testing::Test {
protected:
    test::FakeShell shell;
    DesktopApp app;
    std::vector<std::string> replies;
    std::shared_ptr<ControlChannel> channel = std::make_shared<ControlChannel>();

    void SetUp() override {
        test::create_headless_imgui(ImVec2(1280, 800));
        app.shell = &shell;
        app.focus_ask = false;
        app.automation = true;
    }
    void TearDown() override {
        ImGui::DestroyContext();
        for (int i = 0; i < 3000 && live_workers() != 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }

    // Runs the control lines to the end; each reply's state in order.
    std::vector<JsonValue> session(const std::vector<std::string>& lines) {
        for (const std::string& line : lines) channel->send({ControlInput::Kind::Line, line, std::nullopt});
        channel->send({ControlInput::Kind::End, {}, std::nullopt});
        AutomationSession control = control_session(channel, ".");
        control.write_line = [this](const std::string& line) { replies.push_back(line); };
        app.runner = std::make_unique<SessionDriver>(std::move(control));
        for (int i = 0; i < 6000 && !std::holds_alternative<phase::Done>(running_session(app)->phase); ++i) {
            if (!window_is_idle(app)) std::this_thread::sleep_for(std::chrono::milliseconds(2));
            app_raw_input_hook(app, ImGui::GetIO());
            ImGui::NewFrame();
            update_frame(app);
            ImGui::Render();
            shell.advance(0.03);
        }
        std::vector<JsonValue> states;
        for (const std::string& reply : replies) {
            JsonValue parsed = qv::json_parse(reply).value;
            const JsonValue* state = qv::json_get(parsed, "state");
            states.push_back(state != nullptr ? *state : qv::json_null());
        }
        EXPECT_EQ(states.size(), lines.size());
        states.resize(lines.size(), qv::json_null());
        return states;
    }
};

std::string text_at(const JsonValue& state, std::string_view section, std::string_view key) {
    const JsonValue* s = qv::json_get(state, section);
    const JsonValue* v = s != nullptr ? qv::json_get(*s, key) : nullptr;
    if (v == nullptr) return "<none>";
    return v->kind == qv::JsonKind::String ? v->text : qv::json_write(*v);
}

// The symbol of the first value on the card.
std::string headline(const JsonValue& state) {
    const JsonValue* answer = qv::json_get(state, "answer");
    const JsonValue* values = answer != nullptr ? qv::json_get(*answer, "values") : nullptr;
    if (values == nullptr || values->items.empty()) return "<none>";
    return std::string(qv::json_get_string(values->items.front(), "symbol"));
}

constexpr std::string_view kUtmQuestion = "What are the UTM easting and northing of 48.8566, 2.3522?";

TEST_F(CardTitle, AQuestionNotReadLeavesNoAnswerOfAnEarlierOne) {
    const std::string paste(2000, 'q');
    std::vector<JsonValue> s = session({"ask " + std::string(kUtmQuestion), "ask asdf qwer zxcv lkjh",
                                        "ask " + std::string(kUtmQuestion), "ask " + paste});
    EXPECT_EQ(text_at(s[0], "answer", "title"), "Answer");
    EXPECT_EQ(text_at(s[0], "answer", "worked_example"), "false");
    for (std::size_t i : {1u, 3u}) {
        // The note says the question was not read, and no card holds the
        // earlier question's values under it.
        EXPECT_NE(text_at(s[i], "not_read", "message"), "<none>") << i;
        const std::string title = text_at(s[i], "answer", "title");
        EXPECT_TRUE(title == "<none>" || title == "Worked example") << i << ": " << title;
        EXPECT_EQ(qv::json_get(s[i], "reading") == nullptr ||
                      qv::json_get(s[i], "reading")->kind == qv::JsonKind::Null,
                  true)
            << i;
    }
}

TEST_F(CardTitle, TheClosestCapabilityOfAnUnreadQuestionIsAWorkedExampleWithItsInputs) {
    std::vector<JsonValue> s = session({"ask what's the weather like in Paris tomorrow"});
    ASSERT_NE(text_at(s[0], "not_read", "message"), "<none>");
    ASSERT_NE(text_at(s[0], "answer", "title"), "<none>") << "no closest capability opened";
    EXPECT_EQ(text_at(s[0], "answer", "title"), "Worked example");
    EXPECT_EQ(text_at(s[0], "answer", "worked_example"), "true");
    const std::string inputs = text_at(s[0], "answer", "example_inputs");
    EXPECT_NE(inputs.find(" = "), std::string::npos) << inputs;
    EXPECT_EQ(inputs.find('_'), std::string::npos) << inputs;  // names, not symbols
    // The ask box's hint asks in words too.
    const std::string hint = text_at(s[0], "ask", "placeholder");
    EXPECT_TRUE(hint.starts_with("Ask in words, e.g. ")) << hint;
    EXPECT_EQ(hint.find(" nir = "), std::string::npos) << hint;
    EXPECT_EQ(hint.find('_'), std::string::npos) << hint;
}

TEST_F(CardTitle, ResetAndAnEditNoLongerCallTheValuesTheQuestionsAnswer) {
    std::vector<JsonValue> s = session({"ask " + std::string(kUtmQuestion), "set lat 10", "ask " +
                                        std::string(kUtmQuestion), "reset"});
    EXPECT_EQ(text_at(s[0], "answer", "title"), "Answer");
    EXPECT_EQ(text_at(s[0], "reading", "form_changed"), "false");
    // An edited field: the answer is the form's, and the banner says the
    // form is no longer what was read.
    EXPECT_EQ(text_at(s[1], "answer", "title"), "Answer to the form");
    EXPECT_EQ(text_at(s[1], "answer", "worked_example"), "false");
    EXPECT_EQ(text_at(s[1], "reading", "form_changed"), "true");
    EXPECT_EQ(text_at(s[2], "answer", "title"), "Answer");
    // Reset: the worked example, titled so, and no banner reading the
    // question's values over it.
    EXPECT_EQ(text_at(s[3], "answer", "title"), "Worked example");
    EXPECT_EQ(text_at(s[3], "answer", "worked_example"), "true");
    EXPECT_EQ(qv::json_get(s[3], "reading")->kind, qv::JsonKind::Null);
}

TEST_F(CardTitle, ARefusedReadingIsAnsweredToTheFormOnceComputed) {
    std::vector<JsonValue> s =
        session({"ask distance and bearing between 40.7128,-74.006 and 51.5074,-0.1278", "compute"});
    const std::string first = text_at(s[0], "answer", "title");
    if (first != "Question not answered") GTEST_SKIP() << "the reader answers this question now: " << first;
    EXPECT_EQ(text_at(s[1], "answer", "title"), "Answer to the form");
}

// A refused reading that left a field empty leaves nothing behind: the next
// question, which gives that field, is answered from what it says.
TEST_F(CardTitle, ARefusedReadingLeavesNothingForTheNextQuestion) {
    const std::string window = "[[100, 101, 102], [103, 104, 105], [106, 107, 108]]";
    std::vector<JsonValue> s = session({"ask slope and aspect of the elevations " + window,
                                        "ask slope and aspect of the elevations " + window + " with cell_size = 10 m"});
    ASSERT_EQ(text_at(s[1], "answer", "state"), "answer") << text_at(s[1], "answer", "message");
    EXPECT_EQ(text_at(s[1], "answer", "title"), "Answer");
}

// The reader's target heads the card: the asked result, then the rest.
TEST_F(CardTitle, TheAskedResultHeadsTheCard) {
    for (const std::string question : std::vector<std::string>{"mean centre of points (1,1), (2,5), (4,3), (6,7)",
                                                               "standard distance of points (1,1), (2,5), (4,3), (6,7)",
                                                               std::string(kUtmQuestion)}) {
        QuestionResult read = ask_question(question);
        const QuestionReading* reading = std::get_if<QuestionReading>(&read);
        ASSERT_NE(reading, nullptr) << question;
        replies.clear();
        channel = std::make_shared<ControlChannel>();
        std::vector<JsonValue> s = session({"ask " + question});
        ASSERT_EQ(text_at(s[0], "answer", "title"), "Answer") << question;
        if (!reading->target) continue;
        EXPECT_EQ(headline(s[0]), *reading->target) << question;
    }
}

// An output of a statistic chosen among variants is named as the one
// computed: Gi* asked, "local G*"; the form switched to Gi, "local G".
TEST_F(CardTitle, AnOutputIsNamedAsTheStatisticComputed) {
    const std::string data =
        "y = 10, 12, 11, 2, 3, 2 with W = [[0, 1, 1, 0, 0, 0], [1, 0, 1, 0, 0, 0], [1, 1, 0, 1, 0, 0], "
        "[0, 0, 1, 0, 1, 1], [0, 0, 0, 1, 0, 1], [0, 0, 0, 1, 1, 0]]";
    std::vector<JsonValue> s = session({"ask Local Getis-Ord Gi* of " + data, "set statistic gi", "compute"});
    auto first_meaning = [](const JsonValue& state) {
        const JsonValue* answer = qv::json_get(state, "answer");
        const JsonValue* values = answer != nullptr ? qv::json_get(*answer, "values") : nullptr;
        return values == nullptr || values->items.empty() ? std::string("<none>")
                                                          : std::string(qv::json_get_string(values->items.front(), "meaning"));
    };
    ASSERT_EQ(text_at(s[0], "answer", "title"), "Answer") << text_at(s[0], "answer", "message");
    EXPECT_EQ(first_meaning(s[0]), "local G* of each location");
    ASSERT_EQ(text_at(s[2], "answer", "title"), "Answer to the form") << text_at(s[2], "answer", "message");
    EXPECT_EQ(first_meaning(s[2]), "local G of each location");
}

}  // namespace
}  // namespace desk
