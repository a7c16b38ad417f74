// The window's whole state and the operations that change it. Only the main
// thread touches a DesktopApp; workers get copies and a channel sender.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "desktop/src/app/compute.hpp"
#include "desktop/src/app/data.hpp"
#include "desktop/src/app/renderer.hpp"
#include "desktop/src/app/search.hpp"
#include "desktop/src/action/regions.hpp"
#include "desktop/src/window/actions.hpp"
#include "desktop/src/window/driver.hpp"
#include "desktop/src/window/launch.hpp"
#include "desktop/src/window/layout.hpp"
#include "desktop/src/window/shell.hpp"
#include "desktop/src/window/theme.hpp"
#include "desktop/src/window/value_forms.hpp"
#include "desktop/src/window/worker_channel.hpp"

struct ImGuiIO;

namespace desk {

inline constexpr std::string_view kModelId = "geospatial_analytics";
inline constexpr double kEditDebounceSeconds = 0.35;
inline constexpr std::size_t kHistoryLimit = 100;
// How long a scripted step waits for workers that do not answer.
inline constexpr double kStepPatienceSeconds = 20.0;

// One row of the navigation as the automation finds it: the overview, a
// topic or a capability, with what an open action needs to show it.
struct LayoutItem {
    std::string text;
    std::optional<std::string> open;  // model id, or "{model}/{key}"; none for a topic
    std::string kind;                 // "overview", "topic" or "capability"
    Rect rect;
    bool selected = false;
    bool visible = false;          // the rectangle meets the panel's clip rectangle
    std::optional<bool> expanded;  // topics only
};

// What one frame recorded while drawing: the window state report and the
// scripts' regions read it from the last frame drawn.
struct FrameLayout {
    std::vector<LayoutItem> items;
    std::map<std::string, float> scroll_positions;
    std::string layout;
    std::map<std::string, Rect> regions;
    bool figures_one_at_a_time = false;
};

struct RasterKey {
    std::uint32_t width = 0;
    bool dark = false;
    bool stacked = false;  // side-by-side panels drawn one under another
    bool operator==(const RasterKey&) const = default;
};

struct TextureSlot {
    std::shared_ptr<Texture> texture;
    std::optional<RasterKey> pending;
    RasterKey current;
};

struct FigureOnScreen {
    TextureSlot normal_view;
    TextureSlot enlarged_view;
    ShownFigure figure;
    float display_width = 520, display_height = 340;
    // Panels side by side, laid one under another for a narrow card: that
    // document and its height (kPanelWidth wide); empty when the figure has no such panels.
    std::string stacked_svg;
    float stacked_height = 0;
};

// The scroll areas of a capability's page, as bits: those that start at
// their top the next time they are drawn.
enum ScrollArea : std::uint8_t {
    kPageArea = 1,
    kAnswerArea = 2,
    kInputsArea = 4,
    kExplanationArea = 8,
    kFiguresArea = 16,
    kEveryArea = 31,
};

struct OpenCapability {
    std::string key;
    std::string title;
    std::string topic;
    CapabilityForm form;
    std::vector<FigureOnScreen> figures;
    std::optional<ComputeAnswer> answer;
    std::optional<std::string> pending_input;
    const ModelEntry* model = nullptr;
    const CapData* cap = nullptr;
    std::size_t selected_figure = 0;
    bool computing = false;
    bool off_example = false;
    // Opened from a reading that did not answer the question: why, shown in
    // place of an answer until the person computes the form. The answer
    // then is the form's (`form_answer`), not the question's.
    std::optional<std::string> refusal;
    bool form_answer = false;
    // The person changed the form since the question or the worked example
    // filled it.
    bool edited = false;
    // The form changed since the answer shown was computed: the card no
    // longer calls it an answer.
    bool outdated = false;
    // What the answer shown was computed from, and what the computation
    // under way computes from.
    AnswerSource answer_source = AnswerSource::WorkedExample;
    AnswerSource computing_source = AnswerSource::WorkedExample;
    std::uint8_t narrow_tab = 0;
    std::uint8_t wide_tab = 0;
    // A tab (or a figure) was chosen: a narrow page that scrolls brings the
    // block under the tabs into view over the next frames (this many).
    std::uint8_t reveal_tab_block = 0;
    // A capability opens with every area at its top; a new answer puts the
    // answer, the explanation and the figures back at theirs.
    std::uint8_t scroll_to_top = kEveryArea;
    std::string last_set_input;  // the input that a set action changed last
    // Which opening of a capability this page is: its fields are new
    // widgets, so that a field still being edited on an earlier page (a
    // refused reading focuses the input it lacks) never writes its text
    // into this one.
    std::uint64_t page = 0;
    // Measured on the last frames: the explanation card's height down to
    // its formula at each card width it was drawn at, for the explanation
    // it shows now.
    std::vector<std::pair<float, float>> explanation_needs;  // card width, height
    // The answer card's height that shows its answer whole, as drawn on the
    // last frame (0 before a new answer is drawn).
    float answer_need = 0;
    std::size_t explanation_needs_of = 0;                    // hash of that explanation
};

// True once for each request that `area` starts at its top (the request is
// taken).
bool take_scroll_to_top(OpenCapability& open, ScrollArea area);

// The explanation card's measured height down to its formula at a card
// `width` wide: the one measured at that width, else at the nearest width
// measured, else 0.
float explanation_need_at(const OpenCapability& open, float width);
// Keeps a height measured at `width`; true when it changed what was known.
bool note_explanation_need(OpenCapability& open, std::size_t explanation_hash, float width, float need);

struct HomeView {};
struct ModelView {
    std::string model_id;
};
using View = std::variant<HomeView, ModelView, OpenCapability>;

struct PendingScroll {
    std::string area;
    std::uint32_t kind = 0;  // 0 by an amount, 1 to the top, 2 to the bottom
    float amount = 0;
};

struct DesktopApp {
    Shell* shell = nullptr;  // outlives the app

    std::optional<std::size_t> history_position;
    // The ask box's text when Escape was pressed once in it: a second press
    // with the text unchanged clears it.
    std::optional<std::string> escape_armed;
    // Escape was pressed in the ask box this frame (taken from the toolkit's
    // input before its frame began).
    bool ask_escape_pressed = false;
    std::optional<std::size_t> enlarged_index;
    std::optional<std::uint64_t> pending_enlarge;
    View view = HomeView{};
    WorkerSender worker_channel = std::make_shared<WorkerChannel>();
    std::unique_ptr<WindowDriver> runner;  // an automated run, when one drives the window
    std::string search_text;
    std::string ask_text;
    std::vector<std::string> history;
    std::string reading_question;
    std::vector<Action> pending_actions;
    FrameLayout frame_layout;
    FrameLayout last_layout;
    std::optional<PendingScroll> pending_scroll;
    bool automation = false;
    std::optional<QuestionReading> question_reading;
    std::optional<UnreadQuestion> unread_question;
    std::optional<std::string> focus_input;
    std::optional<std::pair<std::string, std::string>> reading_capability;
    // The question read again under the other reading the user chose (its
    // capability is `reading_capability`'s).
    std::optional<QuestionReading> chosen_reading;
    std::optional<std::pair<std::string, std::string>> opened_capability;
    std::optional<Clock::time_point> edited_at;
    std::size_t selected_result = 0;
    // The highlight went with the result opened from the list: it stays on
    // the open capability, not on a row that no longer is.
    bool result_follows_open = false;
    std::uint64_t question_serial = 0;
    std::uint64_t compute_serial = 0;
    std::uint64_t pages_opened = 0;
    bool dark = false;
    bool focus_search = false;
    bool focus_ask = true;
    bool question_pending = false;
    bool about_open = false;
    NavMode nav_mode = NavMode::ByWidth;
    RendererCode renderer_code = kGlow;
    // The picture of the window that the shell delivered after the last
    // frame, when the runner asked for one.
    std::optional<WindowPicture> picture;
};

// The open capability, or null.
OpenCapability* open_capability_of(DesktopApp& app);
const OpenCapability* open_capability_of(const DesktopApp& app);

// The time on the shell's clock (the system's steady clock without a shell).
Clock::time_point now_of(const DesktopApp& app);

// [SECTION] Creation

// Everything of create_app that needs no toolkit context: the object with
// its initial values, the runner, the crash test, --open and --ask.
std::unique_ptr<DesktopApp> make_app(Shell& shell, const LaunchSettings& settings, RendererCode renderer);
// The theme: "dark" and "light" exactly; otherwise the toolkit's default (light).
bool dark_from_theme_option(const std::optional<std::string>& theme);
// The toolkit styles of automated runs (the theme is theme.hpp's).
void apply_script_style();
// During an automated run only the runner drives the window: the user's
// pointer, buttons, wheel, keys and text of this frame are dropped.
void app_raw_input_hook(DesktopApp& app, ImGuiIO& io);
// QARVEN_CRASH_TEST: "panic" panics, "native" aborts; "native-thread" and
// "exception-thread" fault or throw on a thread of their own (the crash
// report must come from any thread); anything else nothing.
void run_crash_test(const std::optional<std::string>& value);

// [SECTION] State operations

void open_capability(DesktopApp& app, std::string_view model_id, std::string_view key, bool compute_now);
void open_capability_clear_search(DesktopApp& app, std::string_view model_id, std::string_view key);
void open_capability_with_reading(DesktopApp& app, std::string_view model_id, std::string_view key);
void start_compute(DesktopApp& app);
void submit_question(DesktopApp& app);
// The search result highlighted among `hits`: the one the arrows moved to
// (the first after typing), or, once a result was opened, the open
// capability's row; none when that capability is not among them.
std::optional<std::size_t> highlighted_result(const DesktopApp& app, const std::vector<SearchHit>& hits);
void reset_inputs_to_example(OpenCapability& open);
// Reset: the worked example back in the form and computed; the question's
// banner goes, since the page no longer shows what it read.
void reset_to_worked_example(DesktopApp& app);
// The person changed an input or the target: the card's answer is outdated
// and the frame update computes the form 0.35 s after the last change.
void mark_form_edited(DesktopApp& app, OpenCapability& open);
// What the form computes from now: the worked example, the question in the
// banner, or the person's form.
AnswerSource form_source(const DesktopApp& app, const OpenCapability& open);
// What the card's title rule needs to know of the open capability.
CardFacts card_facts(const OpenCapability& open);
// A question that was not read leaves nothing of an earlier answer on
// screen: the page of the closest capability's worked example when there is
// one, else the model's page under the note.
void show_unread_question(DesktopApp& app, UnreadQuestion unread);
// The question offered when no catalog gives one: a question of this model's
// own field that the program reads and solves as it stands.
inline constexpr std::string_view kFallbackExampleQuestion =
    "Geodesic destination: lat1 = 52.2, lon1 = 0.12, azimuth = 45, distance = 100 km, ellipsoid = WGS84";
std::string example_question(const DesktopApp& app);
std::optional<std::string> model_example_question(std::string_view model_id);
std::vector<const SearchHit*> other_alternatives(const QuestionReading& reading, std::string_view model_id,
                                                 std::string_view key);
// The vertical scroll offset for this frame of the area `name`, when a
// pending scroll request names it (the request is consumed).
std::optional<float> apply_pending_scroll(DesktopApp& app, std::string_view name);
void record_section_position(DesktopApp& app, std::string_view name, float offset);

// [SECTION] Frame update

// Applies one worker result (the frame's drain calls it for each message).
void apply_worker_result(DesktopApp& app, WorkerResult result);
// One frame: drain, rotate the layout, runner step, debounce, lay out,
// carry out the queued actions. Needs a current ImGui frame.
void update_frame(DesktopApp& app);
// The debounced computation step alone (exposed for tests).
void run_debounce(DesktopApp& app);
// The queued actions, in order; failures logged.
void execute_pending_actions(DesktopApp& app);

}  // namespace desk
