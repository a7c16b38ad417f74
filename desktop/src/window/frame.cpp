// One frame of the window: worker results in, the runner's step, the
// debounced computation, the layout, and the queued actions out.
#include <imgui.h>

#include "desktop/src/app/log.hpp"
#include "desktop/src/app/stacked_figure.hpp"
#include "desktop/src/window/app.hpp"
#include "desktop/src/window/content.hpp"
#include "desktop/src/window/reading_texts.hpp"

namespace desk {

namespace {

// The toolkit's renderers blend straight alpha, so the raster goes up as it
// is: premultiplied pixels would be darkened once more at every soft edge. A
// pixel count that does not match is a broken invariant.
std::shared_ptr<Texture> load_figure_texture(Shell* shell, const std::string& name, const RasterImage& image) {
    // Widening the width first keeps the whole product in size_t. A 200 by 100 raster needs 80000
    // bytes.
    if (image.rgba.size() != static_cast<std::size_t>(image.width) * image.height * 4) {
        qv::panic("a figure's pixels match its size");
    }
    // Without a shell there is nothing to make a texture with; callers store the null pointer and
    // carry on.
    if (shell == nullptr) return nullptr;
    return shell->make_texture(name, static_cast<int>(image.width), static_cast<int>(image.height), image.rgba.data());
}

// Puts a finished computation into the open capability: the answer first, then its figures with
// what each needs for its first drawing.
void apply_computed(DesktopApp& app, Computed message) {
    OpenCapability* open = open_capability_of(app);
    // Checked before anything is touched: a result with another serial must neither replace the
    // answer nor end the wait of the computation that is current.
    if (message.serial != app.compute_serial || open == nullptr) return;
    open->computing = false;
    open->answer = std::move(message.answer);
    open->answer_source = open->computing_source;
    open->outdated = false;
    open->answer_need = 0;
    // A new answer is read from its top; the inputs stay where the user
    // is editing them.
    open->scroll_to_top |= kAnswerArea | kExplanationArea | kFiguresArea;
    if (open->answer->solved) {
        // The assumptions made while reading the question go in front of the computation's own, in
        // their order.
        std::vector<std::string> assumed = reading_assumptions(app, *open);
        open->answer->assumptions.insert(open->answer->assumptions.begin(), assumed.begin(), assumed.end());
    }
    std::vector<FigureOnScreen> figures;
    for (std::size_t i = 0; i < message.figures.size(); ++i) {
        FigureOnScreen shown;
        shown.figure = std::move(message.figures[i]);
        if (const std::optional<RasterImage>& raster = shown.figure.raster) {
            shown.display_width = std::max(1.0f, raster->svg_width);
            shown.display_height = std::max(1.0f, raster->svg_height);
            // Serial and index keep names apart between computations and figures, as in
            // "fig-7-0-first"; later images of the same figure end in "true" or "false" instead.
            std::string name = "fig-" + std::to_string(message.serial) + "-" + std::to_string(i) + "-first";
            shown.normal_view.texture = load_figure_texture(app.shell, name, *raster);
            shown.normal_view.current = {raster->width, message.dark};
        } else if (shown.figure.svg_width > 0 && shown.figure.svg_height > 0) {
            // Not rasterised yet: the figures panel asks for it at its own width.
            shown.display_width = std::max(1.0f, shown.figure.svg_width);
            shown.display_height = std::max(1.0f, shown.figure.svg_height);
            shown.normal_view.current = {0, message.dark};
        } else {
            shown.normal_view.current = {0, message.dark};
        }
        // Comes after the display size is settled, because the stacked form is derived from that
        // size.
        if (std::optional<StackedFigure> stacked =
                stacked_figure(shown.figure.svg, shown.display_width, shown.display_height)) {
            shown.stacked_svg = std::move(stacked->svg);
            shown.stacked_height = stacked->height;
        }
        figures.push_back(std::move(shown));
    }
    open->figures = std::move(figures);
    // The selection survives a new answer while its index still exists: 2 stays 2 with three
    // figures and becomes 0 with two.
    if (open->selected_figure >= open->figures.size()) open->selected_figure = 0;
    // The request is used up by this answer even when the index is out of range, so it cannot
    // enlarge a figure of a later one.
    std::optional<std::uint64_t> enlarge = app.pending_enlarge;
    app.pending_enlarge.reset();
    if (enlarge && *enlarge < open->figures.size()) app.enlarged_index = static_cast<std::size_t>(*enlarge);
}

void apply_figure_image(DesktopApp& app, FigureImage message) {
    OpenCapability* open = open_capability_of(app);
    // The serial ties the index to the answer it was asked for; without it a late image could land
    // on another answer's figure.
    if (message.serial != app.compute_serial || open == nullptr || message.index >= open->figures.size()) return;
    FigureOnScreen& figure = open->figures[message.index];
    TextureSlot& slot = message.enlarged ? figure.enlarged_view : figure.normal_view;
    // The request is over whether or not an image came.
    slot.pending.reset();
    if (message.image) {
        std::string name = "fig-" + std::to_string(message.serial) + "-" + std::to_string(message.index) + "-" +
                           (message.enlarged ? "true" : "false");
        slot.texture = load_figure_texture(app.shell, name, *message.image);
    }
    // Recorded without an image too; the slot then keeps the texture it had, if it had one.
    slot.current = {message.width, message.dark, message.stacked};
}

void apply_question_read(DesktopApp& app, QuestionRead message) {
    if (message.serial != app.question_serial) return;
    app.question_pending = false;
    app.reading_question = std::move(message.question);
    // A question that could not be read stops here: no capability is opened for it.
    if (UnreadQuestion* unread = std::get_if<UnreadQuestion>(&message.result)) {
        show_unread_question(app, std::move(*unread));
        return;
    }
    app.unread_question.reset();
    app.question_reading = std::move(std::get<QuestionReading>(message.result));
    // A copy, so that the arguments below do not refer into app.question_reading while the call
    // works on the app.
    SearchHit capability = app.question_reading->capability;
    open_capability_with_reading(app, capability.model_id, capability.key);
}

}  // namespace

void apply_worker_result(DesktopApp& app, WorkerResult result) {
    if (auto* computed = std::get_if<Computed>(&result)) {
        apply_computed(app, std::move(*computed));
    } else if (auto* image = std::get_if<FigureImage>(&result)) {
        apply_figure_image(app, std::move(*image));
    } else {
        // The last branch takes whatever is left; std::get throws if the result holds a kind not
        // handled here.
        apply_question_read(app, std::move(std::get<QuestionRead>(result)));
    }
}

void run_debounce(DesktopApp& app) {
    if (!app.edited_at) return;
    Clock::time_point now = app.shell != nullptr ? app.shell->now() : Clock::now();
    // Clamped at zero in case the edit's time lies ahead of this clock, which would lengthen the
    // wait.
    double elapsed = std::max(0.0, std::chrono::duration<double>(now - *app.edited_at).count());
    if (elapsed < kEditDebounceSeconds) {
        // Asks for a frame when the wait ends, since no input may arrive to cause one. With a wait
        // of 0.35 s and 0.10 s gone, that is 0.25 s from now.
        if (app.shell != nullptr) app.shell->repaint_after(kEditDebounceSeconds - elapsed);
    } else {
        start_compute(app);
    }
}

void execute_pending_actions(DesktopApp& app) {
    // The list is taken out before it runs, so an action queued by another one waits for the next
    // frame and cannot disturb this loop.
    std::vector<Action> actions = std::move(app.pending_actions);
    app.pending_actions.clear();
    for (const Action& action : actions) {
        // A failed action is logged and the ones after it still run.
        if (StepResult result = apply_action(app, action); result.error) {
            append_log_line(action_text(action) + ": " + *result.error);
        }
        // This frame is already drawn, so the action's effect needs another one to show.
        if (app.shell != nullptr) app.shell->waker()->repaint();
    }
}

void update_frame(DesktopApp& app) {
    // Takes in every result that is ready, so that the runner and the panels below work on the
    // newest state.
    while (std::optional<WorkerResult> result = app.worker_channel->try_receive()) {
        apply_worker_result(app, std::move(*result));
    }
    app.last_layout = std::move(app.frame_layout);
    // Starts empty, so a region that is not drawn this time does not linger from the frame before.
    app.frame_layout = FrameLayout{};
    if (app.runner) {
        // The runner works on the app; anything it stores in app.runner meanwhile is dropped.
        std::unique_ptr<WindowDriver> runner = std::move(app.runner);
        runner->step(app);
        app.runner = std::move(runner);
    }
    // Runs before drawing: an edit typed in this frame's panels is first looked at in the next
    // frame.
    run_debounce(app);
    draw_window(app);
    // Actions queued by the panels wait until the whole window is laid out, so none of them
    // changes the app halfway through.
    execute_pending_actions(app);
    if (app.runner) app.runner->after_frame(app);
}

}  // namespace desk
