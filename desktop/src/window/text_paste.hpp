#pragma once
// Pasted text reaches a text box as it was copied. The toolkit's own paste
// drops every control character but a line end in a box of several lines:
// a table copied from a spreadsheet lost its tabs ("1.0\t2.0" became
// "1.02.0"), and a column pasted into a one-line field its line ends. A
// paste into the active box is taken here instead and put in whole.
#include <imgui.h>

#include <string>

namespace desk {

// Around one text box's call: when the box `id` is being edited and the
// paste keys are pressed in this frame, keeps the clipboard's text and has
// the toolkit read an empty clipboard for the call, so that it pastes
// nothing itself; the box's callback (with CallbackAlways) then calls
// `put_in`. Gives the clipboard back at the end of the scope.
class TakenPaste {
public:
    explicit TakenPaste(ImGuiID id);
    ~TakenPaste();
    TakenPaste(const TakenPaste&) = delete;
    TakenPaste& operator=(const TakenPaste&) = delete;

    // Puts the kept text in place of the selection, or at the caret; once.
    void put_in(ImGuiInputTextCallbackData* data);

private:
    std::string text_;
    bool taken_ = false;
    const char* (*get_)(void*) = nullptr;
};

// The text with its line ends as one kind: "\r\n" and a lone "\r" (as
// older programs copy lines) become "\n". Tabs, no-break and narrow blanks
// stay.
std::string pasted_line_ends(std::string_view text);

// A one-line text field with a hint whose pasted text comes in whole.
bool text_field_with_hint(const char* id, const char* hint, std::string& text);

}  // namespace desk
