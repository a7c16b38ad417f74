#include <imgui.h>
#include <imgui_stdlib.h>

#include "desktop/src/window/app.hpp"
#include "desktop/src/window/draw_support.hpp"
#include "desktop/src/window/panels.hpp"

namespace desk {

void draw_inputs_editor(DesktopApp& app, OpenCapability& open, const Palette&) {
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
    record_item_region(app, "compute_button");
    ImGui::SameLine();
    if (ImGui::Button("Reset")) queue_action(app, act::Reset{});
    if (compute_now) queue_action(app, act::Compute{});
}

}  // namespace desk
