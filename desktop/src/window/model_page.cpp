#include <imgui.h>

#include "desktop/src/data.hpp"
#include "desktop/src/window/app.hpp"
#include "desktop/src/window/draw_support.hpp"
#include "desktop/src/window/panels.hpp"

namespace desk {

void draw_model_page(DesktopApp& app, const Palette&) {
    ImGui::TextWrapped("Type a question above, or open a capability:");
    for (const IndexModel& row : force_bundled_index()) {
        for (const IndexTopic& topic : row.topics) {
            if (!ImGui::CollapsingHeader(topic.name.c_str())) continue;
            for (const IndexCap& cap : topic.caps) {
                if (ImGui::Selectable(cap[1].c_str())) queue_action(app, act::Open{row.id, cap[0]});
            }
        }
    }
}

}  // namespace desk
