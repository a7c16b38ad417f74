#include "desktop/src/window/text_paste.hpp"

#include <imgui_internal.h>
#include <imgui_stdlib.h>

#include <algorithm>

namespace desk {

namespace {

const char* empty_clipboard(void*) { return ""; }

// The keys with which the toolkit pastes: Ctrl+V (Cmd+V where the Mac's
// keys are set) or Shift+Insert; `fresh` only in the frame they went down.
bool paste_keys(bool fresh) {
    const ImGuiIO& io = ImGui::GetIO();
    const bool command = io.ConfigMacOSXBehaviors ? io.KeySuper && !io.KeyCtrl : io.KeyCtrl && !io.KeySuper;
    const bool shortcut = command && !io.KeyAlt && !io.KeyShift;
    const bool shift_only = io.KeyShift && !io.KeyCtrl && !io.KeyAlt && !io.KeySuper;
    auto down = [fresh](ImGuiKey key) {
        const int index = ImGui::GetKeyIndex(key);
        return fresh ? ImGui::IsKeyPressed(index, false) : ImGui::IsKeyDown(index);
    };
    return (shortcut && down(ImGuiKey_V)) || (shift_only && down(ImGuiKey_Insert));
}

// Whether a press of the paste keys is still to be pasted: one press is
// one paste, into the box that has the keyboard while the keys are down.
// The window's loop may hold a quick press down for some frames (until a
// box asked to take the keyboard has it, at the start of a window); the
// toolkit counts a key held through a slow frame as repeated. Worked out
// once a frame, for the toolkit's context.
struct PastePress {
    ImGuiContext* context = nullptr;
    int frame = -1;
    bool waiting = false;
};
PastePress g_press;

bool paste_press_waiting() {
    ImGuiContext* const context = ImGui::GetCurrentContext();
    const int frame = ImGui::GetFrameCount();
    if (g_press.context != context || g_press.frame != frame) {
        if (g_press.context != context) g_press = PastePress{};
        g_press.context = context;
        g_press.frame = frame;
        if (paste_keys(true)) {
            g_press.waiting = true;
        } else if (!paste_keys(false)) {
            g_press.waiting = false;  // let go before any box had the keyboard
        }
    }
    return g_press.waiting;
}

int field_callback(ImGuiInputTextCallbackData* data) {
    if (data->EventFlag == ImGuiInputTextFlags_CallbackAlways) static_cast<TakenPaste*>(data->UserData)->put_in(data);
    return 0;
}

}  // namespace

std::string pasted_line_ends(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r') {
            out += text[i];
        } else {
            out += '\n';
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
        }
    }
    return out;
}

TakenPaste::TakenPaste(ImGuiID id) : id_(id) {
    ImGuiIO& io = ImGui::GetIO();
    const bool waiting = paste_press_waiting();
    if (id == 0 || io.GetClipboardTextFn == nullptr || !paste_keys(false)) return;
    // While the keys are down the toolkit reads an empty clipboard: its own
    // paste drops tabs, and pastes again for a key it counts as repeated.
    get_ = io.GetClipboardTextFn;
    user_data_ = io.ClipboardUserData;
    io.GetClipboardTextFn = empty_clipboard;
    taken_ = waiting;
}

TakenPaste::~TakenPaste() {
    if (get_ != nullptr) ImGui::GetIO().GetClipboardTextFn = get_;
}

void TakenPaste::put_in(ImGuiInputTextCallbackData* data) {
    if (!taken_ || ImGui::GetActiveID() != id_ || !g_press.waiting) return;
    taken_ = false;
    g_press.waiting = false;
    const char* clipboard = get_(user_data_);
    if (clipboard == nullptr || *clipboard == '\0') return;
    const std::string text = pasted_line_ends(clipboard);
    if (data->SelectionStart != data->SelectionEnd) {
        const int from = std::min(data->SelectionStart, data->SelectionEnd);
        data->DeleteChars(from, std::max(data->SelectionStart, data->SelectionEnd) - from);
        data->CursorPos = from;
    }
    data->InsertChars(data->CursorPos, text.c_str(), text.c_str() + text.size());
}

bool text_field_with_hint(const char* id, const char* hint, std::string& text) {
    TakenPaste paste(ImGui::GetID(id));
    return ImGui::InputTextWithHint(id, hint, &text, ImGuiInputTextFlags_CallbackAlways, field_callback, &paste);
}

}  // namespace desk
