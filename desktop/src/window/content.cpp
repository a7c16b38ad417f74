/*
 * Lays out one frame: a borderless window filling the display holds the top bar, the ask panel and
 * a child region, which shows the open capability if there is one and the model page otherwise.
 * Clicks and shortcuts are pushed as actions through queue_action instead of being carried out on
 * the spot. Typed text, the one-shot focus flag and the layout record are written directly on the
 * app while drawing.
 */
#include "desktop/src/window/content.hpp"

#include <imgui.h>
#include <imgui_stdlib.h>

#include "desktop/src/main_log.hpp"
#include "desktop/src/window/app.hpp"
#include "desktop/src/window/draw_support.hpp"
#include "desktop/src/window/panels.hpp"

namespace desk {

namespace {

void draw_top_bar(DesktopApp& app) {
    ImGui::TextUnformatted(app_title().c_str());
    ImGui::SameLine();
    if (ImGui::SmallButton("Home")) queue_action(app, act::Home{});
    ImGui::SameLine();
    // The label names the theme a click switches to, not the current one.
    if (ImGui::SmallButton(app.dark ? "Light theme" : "Dark theme")) {
        queue_action(app, act::Theme{app.dark ? ThemeChoice::Light : ThemeChoice::Dark});
    }
    ImGui::SameLine();
    if (ImGui::SmallButton("About")) queue_action(app, act::About{});
    ImGui::Separator();
}

void draw_ask_panel(DesktopApp& app) {
    if (app.focus_ask) {
        // Applies to the next widget submitted, so it must stay directly before the input.
        // Clearing the flag makes it a single request; otherwise the box would take the focus back
        // every frame.
        ImGui::SetKeyboardFocusHere();
        app.focus_ask = false;
    }
    std::string hint = example_question(app);
    // A negative width leaves that much room at the right edge, here 80 for the Ask button.
    ImGui::SetNextItemWidth(-80.0f);
    bool submitted = ImGui::InputTextWithHint("##ask", hint.c_str(), &app.ask_text, ImGuiInputTextFlags_EnterReturnsTrue);
    record_item_region(app, "ask_box");
    ImGui::SameLine();
    // The button comes first in the expression because || stops at a true left side: with the
    // operands swapped, pressing Enter would skip drawing the button for that frame.
    submitted = ImGui::Button("Ask", ImVec2(-1.0f, 0.0f)) || submitted;
    record_item_region(app, "ask_button");
    // Blank text is dropped silently, but the text is queued as typed, untrimmed.
    if (submitted && !trim_white(app.ask_text).empty()) queue_action(app, act::Ask{app.ask_text});
    if (app.question_pending) ImGui::TextDisabled("Reading the question...");
    if (app.unread_question) {
        ImGui::TextWrapped("%s", app.unread_question->message.c_str());
        for (std::size_t i = 0; i < app.unread_question->closest.size(); ++i) {
            const SearchHit& hit = app.unread_question->closest[i];
            // The index keeps the buttons apart for ImGui when two hits share a name.
            ImGui::PushID(static_cast<int>(i));
            // References count from 1, so the hit at index 0 is sent as 1.
            if (ImGui::SmallButton(hit.name.c_str())) queue_action(app, act::Reading{ItemRef(std::uint64_t{i + 1})});
            ImGui::PopID();
        }
    }
    ImGui::Separator();
}

void draw_capability(DesktopApp& app, OpenCapability& open) {
    ImGui::TextUnformatted(open.title.c_str());
    if (!open.topic.empty()) {
        ImGui::SameLine();
        ImGui::TextDisabled("%s", open.topic.c_str());
    }
    if (open.cap != nullptr && !open.cap->purpose.empty()) ImGui::TextWrapped("%s", open.cap->purpose.c_str());
    ImGui::Spacing();
    Palette palette = palette_for(app.dark);
    draw_reading_banner(app, open, palette);
    draw_inputs_editor(app, open, palette);
    ImGui::Separator();
    draw_answer_block(app, open, palette);
}

}  // namespace

void draw_window(DesktopApp& app) {
    ImGuiIO& io = ImGui::GetIO();
    // Ctrl+Enter computes from anywhere.
    if (io.KeyCtrl && ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Enter)) && open_capability_of(app)) {
        // Tested before any window begins, so it does not depend on which one has the focus.
        queue_action(app, act::Compute{});
    }
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(io.DisplaySize);
    ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings |
                             ImGuiWindowFlags_NoBringToFrontOnFocus;
    ImGui::Begin("qarven", nullptr, flags);
    draw_top_bar(app);
    draw_ask_panel(app);
    ImGui::BeginChild("central");
    if (OpenCapability* open = open_capability_of(app)) {
        app.frame_layout.layout = "narrow";
        draw_capability(app, *open);
    } else if (const ModelView* model = std::get_if<ModelView>(&app.view)) {
        ImGui::TextUnformatted(model->model_id.c_str());
        draw_model_page(app, palette_for(app.dark));
    } else {
        draw_model_page(app, palette_for(app.dark));
    }
    ImGui::EndChild();
    ImGui::End();
    if (app.about_open) {
        // Begin sets this local to false when the close box is clicked. about_open itself is left
        // alone here; the queued Close carries the request.
        bool open = true;
        ImGui::Begin("About", &open, ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoSavedSettings);
        ImGui::TextUnformatted((app_title() + " " + std::string(kAppVersion)).c_str());
        ImGui::End();
        if (!open) queue_action(app, act::Close{});
    }
}

}  // namespace desk
