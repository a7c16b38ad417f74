// The window's state and frame update on an ImGui context without a window:
// worker results pushed into the channel out of order, input injected into
// the toolkit, a clock the test moves, and the renderers' order.
#include <gtest/gtest.h>

#include <imgui.h>

#include <atomic>
#include <condition_variable>
#include <fstream>
#include <map>
#include <thread>

#include "desktop/src/app/search.hpp"
#include "desktop/src/automation/script_runner.hpp"
#include "desktop/src/window/actions.hpp"
#include "desktop/src/window/app.hpp"
#include "desktop/src/cli/renderer_choice.hpp"
#include "desktop/src/window/workers.hpp"
#include "desktop/tests/child_process.hpp"
#include "desktop/tests/fake_shell.hpp"
#include "desktop/tests/window_fixture.hpp"

namespace desk {
namespace {

using test::CountingWaker;
using test::FakeShell;
using test::FakeTexture;
using test::slurp;
using test::TempDir;

class WindowFrame : public test::WindowContextTest {
protected:
    // A capability open without a worker started for it.
    OpenCapability& open_without_compute(std::string_view key) {
        open_capability(app, kModelId, key, false);
        OpenCapability* open = open_capability_of(app);
        EXPECT_NE(open, nullptr) << key;
        return *open;
    }

    void send(WorkerResult result) { app.worker_channel->send(std::move(result)); }
};

ComputeAnswer answer_titled(const std::string& title) {
    ComputeAnswer a;
    a.title = title;
    a.solved = true;
    return a;
}

ShownFigure figure_with_raster(std::uint32_t w, std::uint32_t h, float svg_w, float svg_h) {
    ShownFigure f;
    f.slug = "f";
    RasterImage image;
    image.width = w;
    image.height = h;
    image.svg_width = svg_w;
    image.svg_height = svg_h;
    image.rgba.assign(static_cast<std::size_t>(w) * h * 4, 255);
    f.raster = std::move(image);
    return f;
}

// The largest answers the engine accepts: a 400 x 400 weights matrix
// (160,000 values) as the value, its tooltip and the explanation, and a
// reading of 5,000 values, drawn in every tab with the pointer on the value.
// The toolkit indexes a window's vertices in 16 bits: a text of more than
// 16,384 glyphs stopped the program ("Too many vertices in ImDrawList").
TEST_F(WindowFrame, TheLargestAnswersAreDrawnCutAndWhole) {
    std::string matrix = "[";
    for (int i = 0; i < 400; ++i) {
        matrix += i ? ", [" : "[";
        for (int j = 0; j < 400; ++j) matrix += j ? ", 0.0025" : "0.0025";
        matrix += "]";
    }
    matrix += "]";
    std::string profile = "[";
    for (int i = 0; i < 5000; ++i) profile += (i ? ", " : "") + std::to_string(i * 10);
    profile += "]";

    OpenCapability& open = open_without_compute("geo_knn_weights");
    ComputeAnswer answer = answer_titled("k-nearest-neighbour weights");
    answer.values = {ShownValue{"W", "weights matrix", matrix, matrix, ""},
                     ShownValue{"neighbours", "neighbour lists", profile, profile, ""}};
    answer.explanation = "The weights " + matrix + " join the points " + profile + ".";
    open.answer = std::move(answer);
    for (InputField& input : open.form.inputs) input.value = profile;
    QuestionReading reading;
    reading.capability.key = "geo_knn_weights";
    reading.capability.model_id = std::string(kModelId);
    reading.values = {ReadValue{"x", profile, ""}, ReadValue{"y", profile, ""}};
    reading.answered = true;
    app.question_reading = reading;
    app.reading_question = "k nearest neighbours of " + profile;

    for (std::uint8_t tab : {0, 1, 2}) {
        open_capability_of(app)->narrow_tab = tab;
        for (float y = 0; y < 700; y += 35) {
            ImGui::GetIO().MousePos = ImVec2(300, y);
            frame();
            frame();
        }
    }
    // Nothing of the answer was cut away: Copy takes the first value whole.
    StepResult copied = apply_action(app, act::CopyAnswer{});
    EXPECT_FALSE(copied.error.has_value());
    EXPECT_EQ(shell.clipboard, matrix);
}

TEST_F(WindowFrame, OnlyTheLatestComputationIsApplied) {
    OpenCapability& open = open_without_compute("geo_utm_zone");
    app.compute_serial = 2;
    open.computing = true;
    send(Computed{answer_titled("older"), {}, 1, false});
    send(Computed{answer_titled("newer"), {}, 2, false});
    frame();
    OpenCapability* now = open_capability_of(app);
    ASSERT_NE(now, nullptr);
    ASSERT_TRUE(now->answer.has_value());
    EXPECT_EQ(now->answer->title, "newer");
    EXPECT_FALSE(now->computing);

    // The older one arriving last changes nothing either.
    send(Computed{answer_titled("older"), {}, 1, false});
    frame();
    EXPECT_EQ(open_capability_of(app)->answer->title, "newer");

    // After the view went home, even the latest serial is dropped.
    app.view = HomeView{};
    send(Computed{answer_titled("late"), {figure_with_raster(1, 1, 1, 1)}, 2, false});
    frame();
    EXPECT_EQ(open_capability_of(app), nullptr);
    EXPECT_TRUE(shell.textures_made.empty());
}

TEST_F(WindowFrame, ComputedFiguresTexturesSelectionAndPendingEnlarge) {
    struct Case {
        std::optional<std::uint64_t> pending_enlarge;
        std::optional<std::size_t> enlarged_after;
    };
    // The launch's figure number counts from 0: 0 opens the first figure.
    for (const Case& c : {Case{0, 0}, Case{1, 1}, Case{2, 2}, Case{3, std::nullopt}, Case{7, std::nullopt}}) {
        shell.textures_made.clear();
        OpenCapability& open = open_without_compute("geo_utm_zone");
        open.selected_figure = 5;
        app.pending_enlarge = c.pending_enlarge;
        app.compute_serial = 9;
        ShownFigure no_raster;
        ShownFigure half_transparent = figure_with_raster(2, 1, 0, 0);
        // One pixel of half alpha, one fully transparent with a colour.
        half_transparent.raster->rgba = {200, 100, 50, 128, 90, 90, 90, 0};
        send(Computed{answer_titled("a"), {no_raster, half_transparent, figure_with_raster(3, 2, 300, 200)}, 9, true});
        frame();
        const OpenCapability& shown = *open_capability_of(app);
        ASSERT_EQ(shown.figures.size(), 3u);
        EXPECT_EQ(shown.selected_figure, 0u);
        EXPECT_EQ(app.enlarged_index, c.enlarged_after);
        EXPECT_FALSE(app.pending_enlarge.has_value());

        EXPECT_EQ(shown.figures[0].normal_view.texture, nullptr);
        EXPECT_EQ(shown.figures[0].display_width, 520.0f);
        EXPECT_EQ(shown.figures[0].display_height, 340.0f);
        EXPECT_EQ(shown.figures[1].display_width, 1.0f);
        EXPECT_EQ(shown.figures[1].display_height, 1.0f);
        EXPECT_EQ(shown.figures[2].display_width, 300.0f);
        EXPECT_EQ(shown.figures[2].normal_view.current, (RasterKey{3, true}));
        EXPECT_EQ(shell.textures_made, (std::vector<std::string>{"fig-9-1-first", "fig-9-2-first"}));
        auto* texture = static_cast<FakeTexture*>(shown.figures[1].normal_view.texture.get());
        // straight alpha, as the renderers blend: not darkened by its alpha
        EXPECT_EQ(texture->pixels, (std::vector<std::uint8_t>{200, 100, 50, 128, 90, 90, 90, 0}));
        app.enlarged_index.reset();
    }
}

TEST_F(WindowFrame, AnAnswersFiguresAreRasterisedOnceAtTheWidthTheyAreShown) {
    // One capability whose figures fit a grid and one shown one at a time.
    for (const char* key : {"geo_utm_zone", "geo_geodesic_destination"}) {
        SCOPED_TRACE(key);
        shell.textures_made.clear();
        open_capability(app, kModelId, key, true);
        open_capability_of(app)->narrow_tab = 1;  // the figures tab, whichever layout the width gives
        open_capability_of(app)->wide_tab = 0;
        const std::uint64_t serial = app.compute_serial;
        frame();
        for (int i = 0; i < 2000 && !window_is_idle(app); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            frame();
        }
        ASSERT_TRUE(window_is_idle(app));
        frame();  // a frame after idleness asks for nothing more
        const OpenCapability& open = *open_capability_of(app);
        ASSERT_FALSE(open.figures.empty());
        std::vector<std::string> expected;
        for (std::size_t i = 0; i < open.figures.size(); ++i) {
            const bool shown = !app.last_layout.figures_one_at_a_time || i == open.selected_figure;
            const FigureOnScreen& figure = open.figures[i];
            EXPECT_EQ(figure.normal_view.texture != nullptr, shown) << i;
            EXPECT_FALSE(figure.normal_view.pending.has_value()) << i;
            // The document's own size, read without a raster.
            EXPECT_GT(figure.display_width, 100.0f) << i;
            EXPECT_GT(figure.display_height, 100.0f) << i;
            if (shown) expected.push_back("fig-" + std::to_string(serial) + "-" + std::to_string(i) + "-false");
        }
        EXPECT_EQ(shell.textures_made, expected);
        EXPECT_EQ(app.compute_serial, serial);
    }
}

TEST_F(WindowFrame, FigureImagesReplaceTexturesAndAFailureKeepsTheOldOne) {
    open_without_compute("geo_utm_zone");
    app.compute_serial = 4;
    send(Computed{answer_titled("a"), {figure_with_raster(2, 2, 2, 2)}, 4, false});
    frame();
    std::shared_ptr<Texture> first = open_capability_of(app)->figures[0].normal_view.texture;
    ASSERT_NE(first, nullptr);

    send(FigureImage{std::nullopt, 4, 0, 640, false, true});   // failed
    send(FigureImage{RasterImage{}, 3, 0, 800, false, false}); // stale serial
    send(FigureImage{RasterImage{}, 4, 5, 800, false, false}); // no such figure
    frame();
    const TextureSlot& slot = open_capability_of(app)->figures[0].normal_view;
    EXPECT_EQ(slot.texture, first);
    EXPECT_EQ(slot.current, (RasterKey{640, true}));

    RasterImage big;
    big.width = big.height = 1;
    big.rgba = {1, 2, 3, 255};
    send(FigureImage{big, 4, 0, 900, true, false});
    frame();
    const FigureOnScreen& figure = open_capability_of(app)->figures[0];
    EXPECT_EQ(figure.normal_view.texture, first);
    ASSERT_NE(figure.enlarged_view.texture, nullptr);
    EXPECT_EQ(shell.textures_made.back(), "fig-4-0-true");
    EXPECT_EQ(figure.enlarged_view.current, (RasterKey{900, false}));
}

TEST_F(WindowFrame, QuestionReadingsStaleAndUnread) {
    app.question_serial = 2;
    app.question_pending = true;
    send(QuestionRead{"old", UnreadQuestion{"old message", {}}, 1});
    frame();
    EXPECT_TRUE(app.question_pending);
    EXPECT_FALSE(app.unread_question.has_value());

    app.question_reading = QuestionReading{};
    send(QuestionRead{"new", UnreadQuestion{"not read", {}}, 2});
    frame();
    EXPECT_FALSE(app.question_pending);
    EXPECT_EQ(app.reading_question, "new");
    EXPECT_FALSE(app.question_reading.has_value());
    ASSERT_TRUE(app.unread_question.has_value());
    EXPECT_EQ(app.unread_question->message, "not read");
    EXPECT_TRUE(std::holds_alternative<HomeView>(app.view));
}

// Text typed into the focused input edits it and starts the debounce; the
// computation starts 0.35 s after the last edit, once.
TEST_F(WindowFrame, TypedInputComputesAfterTheDebounce) {
    OpenCapability& open = open_without_compute("geo_utm_zone");
    ASSERT_EQ(open.form.inputs.front().symbol, "lat");
    ASSERT_NE(open.form.inputs.front().value, "");
    app.focus_input = "lat";
    frame();  // focus moves to the field and selects its text
    frame();
    ImGui::GetIO().AddInputCharacter('7');
    frame();
    EXPECT_EQ(open_capability_of(app)->form.inputs.front().value, "7");
    ASSERT_TRUE(app.edited_at.has_value());
    EXPECT_TRUE(open_capability_of(app)->off_example);
    std::uint64_t serial = app.compute_serial;

    shell.advance(0.2);
    ImGui::GetIO().AddInputCharacter('1');
    frame();
    EXPECT_EQ(open_capability_of(app)->form.inputs.front().value, "71");
    EXPECT_EQ(app.compute_serial, serial);
    shell.advance(0.3);  // 0.5 s after the first edit, 0.3 s after the second
    frame();
    EXPECT_EQ(app.compute_serial, serial);
    ASSERT_FALSE(shell.delayed_repaints.empty());
    EXPECT_NEAR(shell.delayed_repaints.back(), 0.05, 1e-6);
    shell.advance(0.06);
    frame();
    EXPECT_EQ(app.compute_serial, serial + 1);
    EXPECT_FALSE(app.edited_at.has_value());
    EXPECT_TRUE(open_capability_of(app)->computing);
    frame();
    EXPECT_EQ(app.compute_serial, serial + 1);

    // An edit time that lies ahead counts as no time elapsed.
    app.edited_at = shell.now() + std::chrono::seconds(5);
    shell.delayed_repaints.clear();
    frame();
    ASSERT_EQ(shell.delayed_repaints.size(), 1u);
    EXPECT_NEAR(shell.delayed_repaints[0], 0.35, 1e-6);
}

TEST_F(WindowFrame, AutomatedRunIgnoresTheUsersTyping) {
    open_without_compute("geo_utm_zone");
    app.automation = true;
    std::string before = open_capability_of(app)->form.inputs.front().value;
    app.focus_input = "lat";
    frame();
    frame();
    ImGui::GetIO().AddInputCharacter('7');
    ImGui::GetIO().KeyCtrl = true;
    frame();
    EXPECT_EQ(open_capability_of(app)->form.inputs.front().value, before);
    EXPECT_FALSE(app.edited_at.has_value());
    EXPECT_FALSE(ImGui::GetIO().KeyCtrl);
    EXPECT_LT(ImGui::GetIO().MousePos.x, -1e30f);
}

TEST_F(WindowFrame, AFailedActionIsLoggedAndTheOthersStillRun) {
    std::filesystem::path log = force_data_folder() / "qarven.log";
    auto failures = [&] {
        std::string text = slurp(log);
        std::size_t n = 0;
        for (std::size_t at = 0; (at = text.find(" close reading: no question's banner is on screen\n", at)) !=
                                 std::string::npos;
             ++at) {
            ++n;
        }
        return n;
    };
    std::size_t before = failures();
    int repaints = shell.wake->repaints;
    app.pending_actions = {act::About{}, act::CloseReading{}, act::Nav{ShowHide::Hide}};
    execute_pending_actions(app);
    EXPECT_TRUE(app.about_open);
    EXPECT_EQ(app.nav_mode, NavMode::Hidden);
    EXPECT_TRUE(app.pending_actions.empty());
    EXPECT_EQ(failures(), before + 1);
    EXPECT_EQ(shell.wake->repaints - repaints, 3);
}

TEST_F(WindowFrame, OpeningRefusesOtherModelsAndUnknownKeysAndResetsTheView) {
    OpenCapability& open = open_without_compute("geo_utm_zone");
    open.computing = true;
    app.enlarged_index = 0;
    app.edited_at = shell.now();
    for (auto [model, key] : {std::pair<std::string_view, std::string_view>{"other_model", "geo_utm_zone"},
                              {kModelId, "no_such_capability"}}) {
        open_capability(app, model, key, false);
        ASSERT_NE(open_capability_of(app), nullptr);
        EXPECT_EQ(open_capability_of(app)->key, "geo_utm_zone");
        EXPECT_TRUE(app.enlarged_index.has_value());
    }
    open_capability(app, kModelId, "geo_geodesic_destination", false);
    EXPECT_EQ(open_capability_of(app)->key, "geo_geodesic_destination");
    EXPECT_FALSE(app.enlarged_index.has_value());
    EXPECT_FALSE(app.edited_at.has_value());
    EXPECT_EQ(app.opened_capability, (std::pair<std::string, std::string>(std::string(kModelId), "geo_geodesic_destination")));
}

TEST_F(WindowFrame, AReadingsAskedOutputBecomesTheProceduresTarget) {
    struct Case {
        const char* key;     // the capability opened
        const char* target;  // the reading's target
        std::optional<std::string> form_target;
    };
    const Case cases[] = {
        {"geo_geodesic_midpoint", "distance", "distance"},  // an output: sent so that it leads
        {"geo_geodesic_midpoint", "lat1", std::nullopt},    // an input is never a procedure's target
        {"geo_rhumb_line_inverse", "distance", std::nullopt},  // another capability than the one read
    };
    for (const Case& c : cases) {
        QuestionReading reading;
        reading.capability.key = "geo_geodesic_midpoint";
        reading.capability.model_id = kModelId;
        reading.values = {{"lat1", "40.7128", ""}, {"lon1", "-74.006", ""}, {"lat2", "51.5074", ""},
                          {"lon2", "-0.1278", ""}};
        reading.target = c.target;
        app.question_reading = reading;
        open_capability_with_reading(app, kModelId, c.key);
        const OpenCapability* open = open_capability_of(app);
        ASSERT_NE(open, nullptr);
        EXPECT_EQ(open->form.target, c.form_target) << c.key << " " << c.target;
        for (const InputField& input : open->form.inputs) {
            if (input.symbol == "lat1" && std::string_view(c.key) == "geo_geodesic_midpoint") {
                EXPECT_EQ(input.value, "40.7128");
            }
        }
    }
}

TEST_F(WindowFrame, AReadingFillsTheInputsItNames) {
    QuestionReading reading;
    reading.capability.key = "geo_geodesic_destination";
    reading.capability.model_id = kModelId;
    reading.values = {{"lat1", "52.0", ""}, {"distance", "100", "km"}, {"elsewhere", "3", "m"}};
    reading.answered = true;
    app.question_reading = reading;
    open_capability_with_reading(app, kModelId, "geo_geodesic_destination");
    const OpenCapability* open = open_capability_of(app);
    ASSERT_NE(open, nullptr);
    EXPECT_TRUE(open->off_example);
    EXPECT_EQ(app.reading_capability->second, "geo_geodesic_destination");
    std::map<std::string, std::pair<std::string, std::string>> shown;
    for (const InputField& input : open->form.inputs) shown[input.symbol] = {input.value, input.unit};
    EXPECT_EQ(shown["lat1"].first, "52");
    EXPECT_EQ(shown["distance"], (std::pair<std::string, std::string>("100", "km")));
    EXPECT_EQ(shown["lon1"].first, "");
    EXPECT_EQ(shown["azimuth"].first, "");
    EXPECT_EQ(app.focus_input, "lon1");
    EXPECT_TRUE(open->computing);
}

// A reading that did not answer its question fills the form with what it
// read and waits: no answer until the person computes the form.
TEST_F(WindowFrame, AReadingThatDidNotAnswerFillsTheFormAndWaits) {
    QuestionReading reading;
    reading.capability.key = "geo_geodesic_destination";
    reading.capability.model_id = kModelId;
    reading.values = {{"lat1", "52.0", ""}, {"distance", "100", "km"}};
    reading.message = "This looks like a geodesic destination, but the question could not be read completely.";
    app.question_reading = reading;
    open_capability_with_reading(app, kModelId, "geo_geodesic_destination");
    const OpenCapability* open = open_capability_of(app);
    ASSERT_NE(open, nullptr);
    EXPECT_FALSE(open->computing);
    ASSERT_TRUE(open->refusal.has_value());
    EXPECT_EQ(*open->refusal, reading.message);
    start_compute(app);
    EXPECT_TRUE(open->computing);
    EXPECT_FALSE(open->refusal.has_value());
}

// Another reading reads the user's question again under its capability:
// the walk read as look angles (refused, no heights) and then as the
// geodesic midpoint solves the user's own walk; a capability that reads
// nothing of it shows empty inputs, never its worked example as the answer.
class ReadingChoice : public WindowFrame {
protected:
    const ComputeAnswer& computed() {
        for (int i = 0; i < 1000 && open_capability_of(app)->computing; ++i) {
            frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        const OpenCapability* open = open_capability_of(app);
        EXPECT_FALSE(open->computing);
        return *open->answer;
    }
    void ask(const std::string& question) {
        QuestionResult read = ask_question(question);
        ASSERT_TRUE(std::holds_alternative<QuestionReading>(read)) << question;
        app.reading_question = question;
        app.question_reading = std::get<QuestionReading>(read);
    }
};

TEST_F(ReadingChoice, AnotherReadingSolvesTheUsersValuesOrShowsTheFormEmpty) {
    ask("I walked from 51.5074 N 0.1278 W to 48.8566 N 2.3522 E. Range (how far)?");
    ASSERT_EQ(app.question_reading->capability.key, "geo_look_angles");

    open_capability_with_reading(app, kModelId, "geo_geodesic_midpoint");
    std::map<std::string, std::string> shown;
    for (const InputField& input : open_capability_of(app)->form.inputs) shown[input.symbol] = input.value;
    EXPECT_EQ(shown["lat1"], "51.5074");
    EXPECT_EQ(shown["lon1"], "-0.1278");
    EXPECT_EQ(shown["lat2"], "48.8566");
    EXPECT_EQ(shown["lon2"], "2.3522");
    const ComputeAnswer& walk = computed();
    ASSERT_TRUE(walk.solved) << walk.message;
    EXPECT_TRUE(open_capability_of(app)->off_example);
    ASSERT_FALSE(walk.values.empty());
    EXPECT_EQ(walk.values[0].symbol, "distance");
    // London to Paris, every digit, grouped: not the worked example's 5,586 km.
    EXPECT_EQ(walk.values[0].shown, "343\u202f923.120091");
    ASSERT_NE(app.chosen_reading, std::nullopt);
    EXPECT_EQ(app.chosen_reading->capability.key, "geo_geodesic_midpoint");

    // Nothing of the walk fills a map scale: its inputs stay empty and its
    // answer asks for them.
    open_capability_with_reading(app, kModelId, "geo_map_scale_ground_distance");
    const OpenCapability* scale = open_capability_of(app);
    EXPECT_TRUE(scale->off_example);
    for (const InputField& input : scale->form.inputs) {
        if (input.required) EXPECT_EQ(input.value, "") << input.symbol;
    }
    // the reading answers nothing: the card says so and waits for the form
    EXPECT_FALSE(scale->computing);
    EXPECT_TRUE(scale->refusal.has_value());
}

// A headline number keeps every digit the engine computed, in the answer
// card, and is never in exponent form in the explanation.
TEST_F(ReadingChoice, HeadlineNumbersKeepTheirDigits) {
    ask("UTM coordinates of 48.8566 N 2.3522 E");
    open_capability_with_reading(app, kModelId, app.question_reading->capability.key);
    const ComputeAnswer& utm = computed();
    ASSERT_TRUE(utm.solved) << utm.message;
    std::map<std::string, const ShownValue*> values;
    for (const ShownValue& v : utm.values) values[v.symbol] = &v;
    ASSERT_TRUE(values.count("northing"));
    EXPECT_EQ(values["northing"]->raw, "5411717.17687");
    EXPECT_EQ(values["northing"]->shown, "5\u202f411\u202f717.17687");
    EXPECT_EQ(values["northing"]->text, "5\u202f411\u202f717");  // the state report's six digits, never an exponent
    ASSERT_TRUE(utm.explanation.has_value());
    EXPECT_EQ(utm.explanation->find("e+06"), std::string::npos) << *utm.explanation;
    EXPECT_NE(utm.explanation->find("5\u202f411\u202f717.17687 m"), std::string::npos) << *utm.explanation;
}

// The card heads with what was asked: the nodes of a service area, asked
// for by name or by "which nodes", and their number where that is asked.
TEST_F(ReadingChoice, ServiceAreaHeadsWithItsNodesUnlessTheirNumberIsAsked) {
    const std::string network = "edges = [0-1 2; 1-2 3; 0-2 6; 2-3 1; 3-4 4], source = 0, cutoff = 6";
    for (const auto& [question, head] : std::vector<std::pair<std::string, std::string>>{
             {"Service area: " + network, "reachable"},
             {"Isochrone: " + network, "reachable"},
             {"Which nodes are within 10 minutes of node 0 on the network [0-1 2; 1-2 3; 0-2 6; 2-3 1; 3-4 4] "
              "(edge times in minutes)?",
              "reachable"},
             {"Number of nodes reached: " + network, "count"},
             {"How many nodes are within 10 minutes of node 0 on the network [0-1 2; 1-2 3; 0-2 6; 2-3 1; 3-4 4] "
              "(edge times in minutes)?",
              "count"}}) {
        SCOPED_TRACE(question);
        ask(question);
        ASSERT_TRUE(app.question_reading.has_value());
        open_capability_with_reading(app, kModelId, app.question_reading->capability.key);
        const ComputeAnswer& answer = computed();
        ASSERT_TRUE(answer.solved) << answer.message;
        ASSERT_FALSE(answer.values.empty());
        EXPECT_EQ(answer.values.front().symbol, head);
    }
}

TEST_F(WindowFrame, SubmittedQuestionsKeepAHistoryOfAHundred) {
    app.ask_text = "  how far is Paris from Berlin?  ";
    submit_question(app);
    app.ask_text = "how far is Paris from Berlin?";
    submit_question(app);
    EXPECT_EQ(app.history, std::vector<std::string>{"how far is Paris from Berlin?"});
    EXPECT_EQ(app.ask_text, "");
    EXPECT_EQ(app.question_serial, 2u);
    EXPECT_TRUE(app.question_pending);
    app.ask_text = " \t ";
    submit_question(app);
    EXPECT_EQ(app.question_serial, 2u);

    for (int i = 1; i <= 100; ++i) {
        app.ask_text = "question " + std::to_string(i);
        submit_question(app);
    }
    ASSERT_EQ(app.history.size(), 100u);
    EXPECT_EQ(app.history.front(), "question 1");
    EXPECT_EQ(app.history.back(), "question 100");
}

TEST_F(WindowFrame, PendingScrollIsTakenByItsAreaOnly) {
    app.last_layout.scroll_positions["answer"] = 200.0f;
    struct Case {
        std::uint32_t kind;
        float amount;
        float offset;
    };
    for (const Case& c : {Case{0, -500, 0}, Case{0, 50, 250}, Case{1, 0, 0}, Case{2, 0, 10'000'000}}) {
        app.pending_scroll = PendingScroll{"answer", c.kind, c.amount};
        EXPECT_FALSE(apply_pending_scroll(app, "inputs").has_value());
        EXPECT_EQ(apply_pending_scroll(app, "answer"), c.offset);
        EXPECT_FALSE(app.pending_scroll.has_value());
    }
}

// Past the bound, a request waits in one place; a newer one replaces it, so
// the latest request always runs and old ones never pile up.
TEST(WorkerPool, BoundsLiveWorkersAndTheLatestWaitingRequestRuns) {
    WorkerPool pool(2);
    std::mutex mutex;
    std::condition_variable changed;
    bool release = false;
    std::vector<int> ran;
    for (int id = 1; id <= 6; ++id) {
        ASSERT_TRUE(pool.start([&, id] {
            std::unique_lock<std::mutex> lock(mutex);
            changed.wait(lock, [&] { return release; });
            ran.push_back(id);
            changed.notify_all();
        }));
    }
    EXPECT_EQ(pool.live(), 2u);
    {
        std::lock_guard<std::mutex> lock(mutex);
        release = true;
    }
    changed.notify_all();
    {
        std::unique_lock<std::mutex> lock(mutex);
        ASSERT_TRUE(changed.wait_for(lock, std::chrono::seconds(10), [&] { return ran.size() == 3; }));
    }
    for (int i = 0; i < 100 && pool.live() != 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(pool.live(), 0u);
    std::sort(ran.begin(), ran.end());
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 6}));
}

TEST(RendererOrder, RequestFirstThenDefaultsWithTheAvoidedLast) {
    struct Case {
        std::optional<RendererCode> requested;
        const char* file;
        const char* tries;
        bool rewrite;
    };
    for (const Case& c : {Case{std::nullopt, "", "vulkan, gl, glow", false},
                          Case{kDx12, "", "dx12, vulkan, gl, glow", false},
                          Case{kGl, "avoid=vulkan\n", "gl, glow, vulkan", false},
                          Case{kVulkan, "avoid=vulkan\n", "vulkan, gl, glow", false},
                          Case{std::nullopt, "avoid=vulkan,gl,glow\n", "vulkan, gl, glow", true},
                          Case{std::nullopt, "avoid=glow\navoid=vulkan\n", "gl, vulkan, glow", false}}) {
        RendererTries tries = renderer_tries(c.requested, c.file);
        EXPECT_EQ(renderer_list_text(tries.codes), c.tries) << c.file;
        EXPECT_EQ(tries.rewrite_file, c.rewrite) << c.file;
    }
}

}  // namespace
}  // namespace desk
