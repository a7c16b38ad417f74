#include <imgui.h>

#include "desktop/src/window/app.hpp"
#include "desktop/src/window/panels.hpp"

namespace desk {

void draw_answer_block(DesktopApp&, OpenCapability& open, const Palette&) {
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

}  // namespace desk
