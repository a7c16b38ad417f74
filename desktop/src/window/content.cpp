#include "desktop/src/window/content.hpp"

#include <imgui.h>
#include <imgui_stdlib.h>

#include "desktop/src/main_log.hpp"
#include "desktop/src/window/app.hpp"

namespace desk {

namespace {

void record_region(DesktopApp& app, const char* name) {
    ImVec2 min = ImGui::GetItemRectMin();
    ImVec2 size = ImGui::GetItemRectSize();
    app.frame_layout.regions[name] = Rect{min.x, min.y, size.x, size.y};
}

void queue(DesktopApp& app, Action action) { app.pending_actions.push_back(std::move(action)); }

void draw_top_bar(DesktopApp& app) {
    ImGui::TextUnformatted(app_title().c_str());
    ImGui::SameLine();
    if (ImGui::SmallButton("Home")) queue(app, act::Home{});
    ImGui::SameLine();
    if (ImGui::SmallButton(app.dark ? "Light theme" : "Dark theme")) {
        queue(app, act::Theme{app.dark ? ThemeChoice::Light : ThemeChoice::Dark});
    }
    ImGui::SameLine();
    if (ImGui::SmallButton("About")) queue(app, act::About{});
    ImGui::Separator();
}

void draw_ask_panel(DesktopApp& app) {
    if (app.focus_ask) {
        ImGui::SetKeyboardFocusHere();
        app.focus_ask = false;
    }
    std::string hint = example_question(app);
    ImGui::SetNextItemWidth(-80.0f);
    bool submitted = ImGui::InputTextWithHint("##ask", hint.c_str(), &app.ask_text, ImGuiInputTextFlags_EnterReturnsTrue);
    record_region(app, "ask_box");
    ImGui::SameLine();
    submitted = ImGui::Button("Ask", ImVec2(-1.0f, 0.0f)) || submitted;
    record_region(app, "ask_button");
    if (submitted && !trim_white(app.ask_text).empty()) queue(app, act::Ask{app.ask_text});
    if (app.question_pending) ImGui::TextDisabled("Reading the question...");
    if (app.unread_question) {
        ImGui::TextWrapped("%s", app.unread_question->message.c_str());
        for (std::size_t i = 0; i < app.unread_question->closest.size(); ++i) {
            const SearchHit& hit = app.unread_question->closest[i];
            ImGui::PushID(static_cast<int>(i));
            if (ImGui::SmallButton(hit.name.c_str())) queue(app, act::Reading{ItemRef(std::uint64_t{i + 1})});
            ImGui::PopID();
        }
    }
    ImGui::Separator();
}

void draw_home(DesktopApp& app) {
    ImGui::TextWrapped("Type a question above, or open a capability:");
    for (const IndexModel& row : force_bundled_index()) {
        for (const IndexTopic& topic : row.topics) {
            if (!ImGui::CollapsingHeader(topic.name.c_str())) continue;
            for (const IndexCap& cap : topic.caps) {
                if (ImGui::Selectable(cap[1].c_str())) queue(app, act::Open{row.id, cap[0]});
            }
        }
    }
}

void draw_answer(const OpenCapability& open) {
    if (open.computing) ImGui::TextDisabled("Computing...");
    if (!open.answer) return;
    const ComputeAnswer& answer = *open.answer;
    ImGui::TextUnformatted(std::string(outcome_heading(answer.outcome)).c_str());
    for (const ShownValue& value : answer.values) {
        std::string line = value.symbol + " = " + value.text + (value.unit.empty() ? "" : " " + value.unit);
        ImGui::BulletText("%s", line.c_str());
        if (!value.meaning.empty()) {
            ImGui::SameLine();
            ImGui::TextDisabled("(%s)", value.meaning.c_str());
        }
    }
    if (!answer.message.empty()) ImGui::TextWrapped("%s", answer.message.c_str());
}

void draw_capability(DesktopApp& app, OpenCapability& open) {
    ImGui::TextUnformatted(open.title.c_str());
    if (!open.topic.empty()) {
        ImGui::SameLine();
        ImGui::TextDisabled("%s", open.topic.c_str());
    }
    if (open.cap != nullptr && !open.cap->purpose.empty()) ImGui::TextWrapped("%s", open.cap->purpose.c_str());
    ImGui::Spacing();
    bool compute_now = false;
    if (ImGui::BeginTable("inputs", 3, ImGuiTableFlags_RowBg)) {
        ImGui::TableSetupColumn("symbol", ImGuiTableColumnFlags_WidthFixed, 140.0f);
        ImGui::TableSetupColumn("value", ImGuiTableColumnFlags_WidthStretch);
        ImGui::TableSetupColumn("unit", ImGuiTableColumnFlags_WidthFixed, 120.0f);
        for (InputField& input : open.form.inputs) {
            ImGui::PushID(input.symbol.c_str());
            ImGui::TableNextRow();
            ImGui::TableNextColumn();
            ImGui::TextUnformatted(input.symbol.c_str());
            if (ImGui::IsItemHovered() && !input.meaning.empty()) ImGui::SetTooltip("%s", input.meaning.c_str());
            ImGui::TableNextColumn();
            if (app.focus_input == input.symbol) {
                ImGui::SetKeyboardFocusHere();
                app.focus_input.reset();
            }
            ImGui::SetNextItemWidth(-1.0f);
            bool enter = ImGui::InputText("##value", &input.value, ImGuiInputTextFlags_EnterReturnsTrue);
            if (ImGui::IsItemEdited()) {
                app.edited_at = app.shell != nullptr ? app.shell->now() : Clock::now();
                open.off_example = true;
            }
            compute_now = compute_now || enter;
            ImGui::TableNextColumn();
            if (!input.si_unit.empty() && input.si_unit != "1") {
                ImGui::SetNextItemWidth(-1.0f);
                if (ImGui::InputText("##unit", &input.unit)) {
                    app.edited_at = app.shell != nullptr ? app.shell->now() : Clock::now();
                    open.off_example = true;
                }
            }
            ImGui::PopID();
        }
        ImGui::EndTable();
    }
    if (ImGui::Button("Compute")) compute_now = true;
    record_region(app, "compute_button");
    ImGui::SameLine();
    if (ImGui::Button("Reset")) queue(app, act::Reset{});
    if (compute_now) queue(app, act::Compute{});
    ImGui::Separator();
    draw_answer(open);
}

}  // namespace

void draw_window(DesktopApp& app) {
    ImGuiIO& io = ImGui::GetIO();
    // Ctrl+Enter computes from anywhere.
    if (io.KeyCtrl && ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Enter)) && open_capability_of(app)) {
        queue(app, act::Compute{});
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
        draw_home(app);
    } else {
        draw_home(app);
    }
    ImGui::EndChild();
    ImGui::End();
    if (app.about_open) {
        bool open = true;
        ImGui::Begin("About", &open, ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoSavedSettings);
        ImGui::TextUnformatted((app_title() + " " + std::string(kAppVersion)).c_str());
        ImGui::End();
        if (!open) queue(app, act::Close{});
    }
}

}  // namespace desk
