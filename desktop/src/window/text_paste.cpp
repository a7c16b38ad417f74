#include "desktop/src/window/text_paste.hpp"

#include <imgui_internal.h>
#include <imgui_stdlib.h>

#include <algorithm>

namespace desk {

namespace {

const char* empty_clipboard(void*) { return ""; }

// The keys with which the toolkit pastes: Ctrl+V (Cmd+V where the Mac's
// keys are set) or Shift+Insert.
bool paste_keys_pressed() {
    const ImGuiIO& io = ImGui::GetIO();
    const bool command = io.ConfigMacOSXBehaviors ? io.KeySuper && !io.KeyCtrl : io.KeyCtrl && !io.KeySuper;
    const bool shortcut = command && !io.KeyAlt && !io.KeyShift;
    const bool shift_only = io.KeyShift && !io.KeyCtrl && !io.KeyAlt && !io.KeySuper;
    return (shortcut && ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_V))) ||
           (shift_only && ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Insert)));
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

TakenPaste::TakenPaste(ImGuiID id) {
    ImGuiIO& io = ImGui::GetIO();
    if (id == 0 || ImGui::GetActiveID() != id || !paste_keys_pressed() || io.GetClipboardTextFn == nullptr) return;
    const char* clipboard = io.GetClipboardTextFn(io.ClipboardUserData);
    if (clipboard == nullptr || *clipboard == '\0') return;
    text_ = pasted_line_ends(clipboard);
    taken_ = true;
    get_ = io.GetClipboardTextFn;
    io.GetClipboardTextFn = empty_clipboard;
}

TakenPaste::~TakenPaste() {
    if (get_ != nullptr) ImGui::GetIO().GetClipboardTextFn = get_;
}

void TakenPaste::put_in(ImGuiInputTextCallbackData* data) {
    if (!taken_) return;
    taken_ = false;
    if (data->SelectionStart != data->SelectionEnd) {
        const int from = std::min(data->SelectionStart, data->SelectionEnd);
        data->DeleteChars(from, std::max(data->SelectionStart, data->SelectionEnd) - from);
        data->CursorPos = from;
    }
    data->InsertChars(data->CursorPos, text_.c_str(), text_.c_str() + text_.size());
}

bool text_field_with_hint(const char* id, const char* hint, std::string& text) {
    TakenPaste paste(ImGui::GetID(id));
    return ImGui::InputTextWithHint(id, hint, &text, ImGuiInputTextFlags_CallbackAlways, field_callback, &paste);
}

}  // namespace desk
