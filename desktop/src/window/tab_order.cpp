#include "desktop/src/window/tab_order.hpp"

#include <imgui_internal.h>

#include <algorithm>
#include <string_view>
#include <vector>

#include "desktop/src/window/focus_request.hpp"

namespace desk {

namespace {

// A stop names its window by id, looked up when used: a pointer kept from an
// earlier frame may name a window of a context since destroyed (a new one can
// take the same address).
struct TabStop {
    ImGuiID id = 0;
    ImGuiID window = 0;
    ImRect rect;
    bool text_field = false;
};

struct TabOrder {
    std::vector<TabStop> drawn;     // this frame's stops, in drawing order
    std::vector<TabStop> previous;  // the last frame's
    ImGuiID focused = 0;            // reached with Tab
    ImGuiID text_to_focus = 0;      // a text field to focus when it is drawn
    int text_focus_tries = 0;       // frames left to take that focus
    ImGuiContext* context = nullptr;
    int frame = 0;  // the context's frame count when last used
};

TabOrder& order() {
    static TabOrder state;
    // A new toolkit context (a test's, a new window's) starts with no order;
    // one made where an old one was is told by its frame count starting over.
    ImGuiContext* context = ImGui::GetCurrentContext();
    const int frame = context != nullptr ? context->FrameCount : 0;
    if (state.context != context || frame < state.frame) state = TabOrder{};
    state.context = context;
    state.frame = frame;
    return state;
}

ImGuiWindow* window_of(const TabStop& stop) { return stop.window != 0 ? ImGui::FindWindowByID(stop.window) : nullptr; }

bool pressed(ImGuiKey key) {
    const int index = ImGui::GetKeyIndex(key);
    return index >= 0 && ImGui::IsKeyPressed(index, true);
}

void consume(ImGuiKey key) {
    const int index = ImGui::GetKeyIndex(key);
    if (index < 0) return;
    ImGui::GetIO().KeysDown[index] = false;
    ImGui::GetIO().KeysDownDuration[index] = -1.0f;
}

// The keyboard's current place: the text field being edited, else the
// button that shows the focus ring.
ImGuiID current_place(const TabOrder& state) {
    ImGuiContext& g = *ImGui::GetCurrentContext();
    if (g.ActiveId != 0) return g.ActiveId;
    if (!g.NavDisableHighlight && g.NavId != 0) return g.NavId;
    return state.focused;
}

void move_to(TabOrder& state, const TabStop& stop) {
    ImGuiContext& g = *ImGui::GetCurrentContext();
    ImGui::ClearActiveID();  // the text edited so far stays
    state.focused = stop.id;
    if (stop.text_field) {
        state.text_to_focus = stop.id;
        state.text_focus_tries = 3;
        return;
    }
    ImGuiWindow* window = window_of(stop);
    if (window == nullptr) return;
    ImGui::FocusWindow(window);
    ImGui::SetFocusID(stop.id, window);
    g.NavDisableHighlight = false;
    g.NavDisableMouseHover = true;
    ImGui::ScrollToBringRectIntoView(window, stop.rect);
}

}  // namespace

void handle_tab_keys(const char* modal) {
    TabOrder& state = order();
    state.previous.swap(state.drawn);
    state.drawn.clear();
    ImGuiContext& g = *ImGui::GetCurrentContext();
    ImGuiIO& io = ImGui::GetIO();
    // A popup (an open drop-down) keeps the keys to itself; Enter picks its
    // highlighted entry as Space does: the one the arrows reached, else the
    // one under the pointer.
    if (ImGui::IsPopupOpen("", ImGuiPopupFlags_AnyPopupId)) {
        ImGuiWindow* popup = g.NavWindow;
        if (popup == nullptr || (popup->Flags & ImGuiWindowFlags_Popup) == 0 || g.ActiveId != 0) return;
        if (!(pressed(ImGuiKey_Enter) || pressed(ImGuiKey_KeyPadEnter))) return;
        ImGuiID pick = 0;
        if (!g.NavDisableHighlight && g.NavId != 0) {
            pick = g.NavId;
        } else if (g.HoveredWindow == popup) {
            pick = g.HoveredIdPreviousFrame;
        }
        if (pick == 0) return;
        consume(ImGuiKey_Enter);
        consume(ImGuiKey_KeyPadEnter);
        g.NavActivateId = g.NavActivateDownId = g.NavActivatePressedId = pick;
        return;
    }
    // Over a modal window the keys stay inside it.
    if (modal != nullptr) {
        std::erase_if(state.previous, [modal](const TabStop& stop) {
            const ImGuiWindow* window = window_of(stop);
            return window == nullptr || std::string_view(window->RootWindow->Name) != modal;
        });
    }
    if (!io.KeyCtrl && !io.KeyAlt && pressed(ImGuiKey_Tab) && !state.previous.empty()) {
        consume(ImGuiKey_Tab);
        ImGui::NavMoveRequestCancel();  // the toolkit's tabbing would stay in one panel
        const ImGuiID here = current_place(state);
        const auto found = std::find_if(state.previous.begin(), state.previous.end(),
                                        [here](const TabStop& s) { return s.id == here; });
        const long n = static_cast<long>(state.previous.size());
        long next = 0;
        if (found == state.previous.end()) {
            next = io.KeyShift ? n - 1 : 0;
        } else {
            next = (found - state.previous.begin() + (io.KeyShift ? n - 1 : 1)) % n;
        }
        move_to(state, state.previous[static_cast<std::size_t>(next)]);
        return;
    }
    // Space or Enter press the button that shows the focus ring.
    if (g.ActiveId == 0 && !g.NavDisableHighlight && g.NavId != 0 && g.NavId == state.focused &&
        (pressed(ImGuiKey_Space) || pressed(ImGuiKey_Enter) || pressed(ImGuiKey_KeyPadEnter))) {
        consume(ImGuiKey_Space);
        consume(ImGuiKey_Enter);
        consume(ImGuiKey_KeyPadEnter);
        g.NavActivateId = g.NavActivateDownId = g.NavActivatePressedId = g.NavId;
    }
}

void tab_stop(TabStopKind kind, bool enabled) {
    const bool text_field = kind == TabStopKind::TextField || kind == TabStopKind::FramedField;
    TabOrder& state = order();
    ImGuiContext& g = *ImGui::GetCurrentContext();
    const ImGuiID id = g.LastItemData.ID;
    if (id == 0) return;
    if (enabled) state.drawn.push_back({id, g.CurrentWindow->ID, g.LastItemData.Rect, text_field});
    if (id != state.focused) return;
    // A click elsewhere, or an edit ended, puts the ring away.
    const bool held = text_field ? g.ActiveId == id : (g.NavId == id && !g.NavDisableHighlight);
    if (state.text_to_focus == id && (held || --state.text_focus_tries <= 0)) state.text_to_focus = 0;
    if (!held) {
        if (state.text_to_focus != id) state.focused = 0;
        return;
    }
    if (kind == TabStopKind::FramedField || kind == TabStopKind::ToolkitButton) return;
    ImRect ring = g.LastItemData.Rect;
    ring.Expand(3.0f);
    const ImRect clip = g.CurrentWindow->ClipRect;
    ImDrawList* painter = ImGui::GetWindowDrawList();
    painter->PushClipRect(ImVec2(clip.Min.x - 4.0f, clip.Min.y - 4.0f), ImVec2(clip.Max.x + 4.0f, clip.Max.y + 4.0f));
    painter->AddRect(ring.Min, ring.Max, ImGui::GetColorU32(ImGuiCol_NavHighlight), 8.0f, 0, 2.0f);
    painter->PopClipRect();
}

void tab_focus_here(ImGuiID id) {
    TabOrder& state = order();
    // Asked until the field is being edited: the request can take a frame.
    if (state.text_to_focus == 0 || state.text_to_focus != id || ImGui::GetActiveID() == id) return;
    request_keyboard_focus();
}

TabPlace tab_place() {
    const TabOrder& state = order();
    for (const std::vector<TabStop>* stops : {&state.drawn, &state.previous}) {
        for (const TabStop& stop : *stops) {
            if (stop.id == state.focused) return {stop.id, stop.rect.Min, stop.rect.Max};
        }
    }
    return {};
}

}  // namespace desk
