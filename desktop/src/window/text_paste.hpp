#pragma once
// Pasted text reaches a text box as it was copied. The toolkit's own paste
// drops every control character but a line end in a box of several lines:
// a table copied from a spreadsheet lost its tabs ("1.0\t2.0" became
// "1.02.0"), and a column pasted into a one-line field its line ends. A
// paste into the active box is taken here instead and put in whole.
#include <imgui.h>

#include <string>

namespace desk {

// Around one text box's call: while the paste keys are down the toolkit
// reads an empty clipboard for the call, so that it pastes nothing itself;
// the box's callback (with CallbackAlways) calls `put_in`, which pastes the
// clipboard's text whole when the box `id` has the keyboard and this press
// of the keys is not pasted yet: one paste for each press, however long the
// frames while the keys are down. Gives the clipboard back at the end of the
// scope.
class TakenPaste {
public:
    explicit TakenPaste(ImGuiID id);
    ~TakenPaste();
    TakenPaste(const TakenPaste&) = delete;
    TakenPaste& operator=(const TakenPaste&) = delete;

    // Puts the clipboard's text in place of the selection, or at the caret.
    void put_in(ImGuiInputTextCallbackData* data);

private:
    ImGuiID id_;
    bool taken_ = false;
    const char* (*get_)(void*) = nullptr;
    void* user_data_ = nullptr;
};

// The text with its line ends as one kind: "\r\n" and a lone "\r" (as
// older programs copy lines) become "\n". Tabs, no-break and narrow blanks
// stay.
std::string pasted_line_ends(std::string_view text);

// A one-line text field with a hint whose pasted text comes in whole.
bool text_field_with_hint(const char* id, const char* hint, std::string& text);

}  // namespace desk
