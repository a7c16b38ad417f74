// The ask panel: one centred column with the framed ask box and its button,
// and the hint line under it.
#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cmath>
#include <string_view>
#include <vector>

#include "desktop/src/window/app.hpp"
#include "desktop/src/window/focus_request.hpp"
#include "desktop/src/window/layout.hpp"
#include "desktop/src/window/soft_wrap.hpp"
#include "desktop/src/window/tab_order.hpp"
#include "desktop/src/window/text_paste.hpp"
#include "desktop/src/window/theme.hpp"
#include "desktop/src/window/widgets.hpp"
#include "qv-engine/src/text/utf8.hpp"

namespace desk {

namespace {

constexpr float kAskButtonWidth = 96.0f, kAskButtonHeight = 42.0f;
constexpr float kEditorGap = 12.0f;
constexpr float kEditorMaxHeight = 132.0f;
constexpr float kAskFontSize = 15.5f;
constexpr float kAverageCharWidth = 7.4f;

// The ask box's toolkit id, known once it has been drawn.
ImGuiID g_ask_box_id = 0;

// The box's own text: the question wrapped to the box's width (the toolkit
// wraps no text box), kept between frames with where its wrap broke lines.
struct AskBoxText {
    std::string shown;              // the toolkit's buffer: the question with its wrapping breaks
    std::vector<std::size_t> soft;  // where those breaks are
    std::string question;           // `shown` without them
    float width = 0.0f;
    std::string* app_text = nullptr;  // the application's question, kept in step
    TakenPaste* paste = nullptr;      // a paste taken from the toolkit in this frame
};
AskBoxText g_box;

float ask_text_width(std::string_view text) { return ImGui::CalcTextSize(text.data(), text.data() + text.size()).x; }

// Outside the toolkit's call only: `shown` is its buffer.
void wrap_box_text(const std::string& question, float width) {
    if (question == g_box.question && width == g_box.width && g_box.shown.size() == question.size()) return;
    SoftWrapped wrapped = soft_wrap(question, width, ask_text_width);
    g_box.shown = std::move(wrapped.shown);
    g_box.soft = std::move(wrapped.soft);
    g_box.question = question;
    g_box.width = width;
}

int ask_box_callback(ImGuiInputTextCallbackData* data) {
    auto* box = static_cast<AskBoxText*>(data->UserData);
    if (data->EventFlag == ImGuiInputTextFlags_CallbackResize) {
        box->shown.resize(static_cast<std::size_t>(data->BufTextLen));
        data->Buf = box->shown.data();
        return 0;
    }
    if (data->EventFlag != ImGuiInputTextFlags_CallbackAlways) return 0;
    if (box->paste != nullptr) box->paste->put_in(data);
    // The toolkit's own copy is edited here; it writes it back to `shown`
    // after this call, so `shown` still holds the last frame's text.
    std::string_view now(data->Buf, static_cast<std::size_t>(data->BufTextLen));
    if (now != box->shown) {
        // An edit: the wrap's breaks follow it.
        box->soft = carry_soft_breaks(box->shown, now, box->soft);
        box->question = without_soft_breaks(now, box->soft);
        *box->app_text = box->question;
    } else if (*box->app_text != box->question) {
        // Changed from outside while being edited: the box takes it whole.
        data->DeleteChars(0, data->BufTextLen);
        data->InsertChars(0, box->app_text->c_str());
        box->soft.clear();
        box->question = *box->app_text;
    }
    // Wrapped again at the box's width: blanks and breaks trade places, so
    // the length and the caret stay.
    SoftWrapped wrapped = soft_wrap(box->question, box->width, ask_text_width);
    if (wrapped.shown.size() == static_cast<std::size_t>(data->BufTextLen)) {
        if (std::string_view(data->Buf, static_cast<std::size_t>(data->BufTextLen)) != wrapped.shown) {
            std::copy(wrapped.shown.begin(), wrapped.shown.end(), data->Buf);
            data->BufDirty = true;
        }
        box->soft = std::move(wrapped.soft);
    }
    return 0;
}

void draw_spinner(ImDrawList* painter, ImVec2 centre, float radius, Rgba colour) {
    float start = static_cast<float>(ImGui::GetTime()) * 6.0f;
    painter->PathArcTo(centre, radius, start, start + 4.2f, 24);
    painter->PathStroke(packed(colour), 0, 2.0f);
}

constexpr float kEditorPaddingY = 4.0f;
constexpr float kCaretWidth = 2.0f;

std::vector<std::string_view> lines_of(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    for (std::size_t nl; (nl = text.find('\n', start)) != std::string_view::npos; start = nl + 1) {
        lines.push_back(text.substr(start, nl - start));
    }
    lines.push_back(text.substr(start));
    return lines;
}

float line_width(std::string_view line) {
    return ImGui::CalcTextSize(line.data(), line.data() + line.size()).x;
}

// Paints `text` in the current font inside `editor`, shifted so that the
// end of its last line shows; returns the caret's box there.
Box paint_text_end_in_view(std::string_view text, const Box& editor, Rgba colour) {
    std::vector<std::string_view> lines = lines_of(text);
    const float line_height = ImGui::GetTextLineHeight();
    const float shift_x = std::max(0.0f, line_width(lines.back()) + kCaretWidth - editor.width());
    const float shift_y =
        std::max(0.0f, static_cast<float>(lines.size()) * line_height - (editor.height() - 2.0f * kEditorPaddingY));
    ImDrawList* painter = ImGui::GetWindowDrawList();
    painter->PushClipRect(ImVec2(editor.x0, editor.y0), ImVec2(editor.x1, editor.y1), true);
    float y = editor.y0 + kEditorPaddingY - shift_y;
    for (std::string_view line : lines) {
        painter->AddText(ImVec2(editor.x0 - shift_x, y), packed(colour), line.data(), line.data() + line.size());
        y += line_height;
    }
    painter->PopClipRect();
    const float x = editor.x0 - shift_x + line_width(lines.back());
    y -= line_height;
    return {x, y, x + kCaretWidth, y + line_height};
}

// The caret of the box being edited, with the box's own scrolling.
Box active_caret(std::string_view text, const Box& editor) {
    ImGuiInputTextState* state = ImGui::GetInputTextState(g_ask_box_id);
    if (state == nullptr) return {};
    // The caret counts characters; the text is UTF-8.
    std::size_t offset = 0;
    for (int i = 0; i < state->Stb.cursor && offset < text.size(); ++i) {
        offset += std::max<std::size_t>(1, qv::utf8_offset(text.substr(offset), 1));
    }
    std::vector<std::string_view> lines = lines_of(text.substr(0, std::min(offset, text.size())));
    float scroll_y = 0.0f;
    ImGuiWindow* parent = ImGui::GetCurrentWindow();
    char name[256];
    ImFormatString(name, sizeof name, "%s/%s_%08X", parent->Name, "##composer", g_ask_box_id);
    if (ImGuiWindow* child = ImGui::FindWindowByName(name)) scroll_y = child->Scroll.y;
    const float line_height = ImGui::GetTextLineHeight();
    const float x = editor.x0 + line_width(lines.back()) - state->ScrollX;
    const float y = editor.y0 + kEditorPaddingY + static_cast<float>(lines.size() - 1) * line_height - scroll_y;
    return {x, y, x + kCaretWidth, y + line_height};
}

// The hint set in the current font into at most `rows` lines of `width`
// points, broken between words, the last line cut with "…": the box
// clips what runs past its edge, under the Ask button.
std::string hint_in_lines(const std::string& hint, float width, std::size_t rows) {
    ImFont* font = ImGui::GetFont();
    const float size = ImGui::GetFontSize();
    std::string out;
    const char* at = hint.c_str();
    const char* end = at + hint.size();
    for (std::size_t row = 0; at < end && row < rows; ++row) {
        if (row + 1 == rows) {
            std::string rest(at, end);
            if (line_width(rest) > width) {
                const std::string ellipsis = "…";
                const char* cut = font->CalcWordWrapPositionA(size / font->FontSize, at, end, width - line_width(ellipsis));
                rest = std::string(at, cut);
                while (!rest.empty() && rest.back() == ' ') rest.pop_back();
                rest += ellipsis;
            }
            out += rest;
            break;
        }
        const char* wrap = font->CalcWordWrapPositionA(size / font->FontSize, at, end, width);
        if (wrap == at) wrap = at + 1;
        out.append(at, wrap);
        while (!out.empty() && out.back() == ' ') out.pop_back();
        at = wrap;
        while (at < end && *at == ' ') ++at;
        if (at < end) out += '\n';
    }
    return out;
}

}  // namespace

std::string ask_hint(std::string_view example, bool short_window, float editor_width) {
    std::string shown(example);
    if (short_window) {
        long n = std::max(static_cast<long>(std::floor(editor_width / kAverageCharWidth)) - 18, 20L);
        if (qv::utf8_length(shown) > static_cast<std::size_t>(n)) {
            shown = shown.substr(0, qv::utf8_offset(shown, static_cast<std::size_t>(n))) + "…";
        }
    }
    return "Ask in words, e.g. " + shown;
}

bool ask_box_has_focus() {
    return ImGui::GetCurrentContext() != nullptr && g_ask_box_id != 0 && ImGui::GetActiveID() == g_ask_box_id;
}

void draw_ask_panel(DesktopApp& app, const Palette& palette, AskPanelFrame& frame) {
    float available = ImGui::GetContentRegionAvail().x;
    float width = std::min(available, kAskColumnMaxWidth);
    ImVec2 start = ImGui::GetCursorScreenPos();
    ImVec2 box_min(start.x + std::max(0.0f, (available - width) / 2.0f), start.y);
    ImDrawList* painter = ImGui::GetWindowDrawList();
    painter->ChannelsSplit(2);
    painter->ChannelsSetCurrent(1);

    // The row inside the box: the editor area, then the button at its end.
    float row_x = box_min.x + 16.0f;
    float row_width = width - 16.0f - 10.0f;
    float editor_width = std::max(10.0f, row_width - kAskButtonWidth - kEditorGap);
    float editor_height = 0.0f;
    {
        FontScope font(FontFamily::Proportional, kAskFontSize);
        // Room for the caret and a scroll bar at the right.
        const float wrap_width = std::max(10.0f, editor_width - ImGui::GetStyle().ScrollbarSize - 2.0f * kCaretWidth);
        if (ImGui::GetActiveID() != g_ask_box_id || g_ask_box_id == 0) {
            wrap_box_text(app.ask_text, wrap_width);
        } else {
            g_box.width = wrap_width;  // the box wraps again in its next call
        }
        const std::string& shown = g_box.shown;
        std::size_t lines = static_cast<std::size_t>(std::count(shown.begin(), shown.end(), '\n')) + 1;
        float rows = std::max(static_cast<float>(lines), frame.short_window ? 1.0f : 2.0f);
        editor_height = std::min(kEditorMaxHeight, rows * ImGui::GetTextLineHeight() + 8.0f);
    }
    float row_height = std::max(editor_height, kAskButtonHeight);
    float row_y = box_min.y + 10.0f;

    ImGui::SetCursorScreenPos(ImVec2(row_x, row_y + (row_height - editor_height) / 2.0f));
    {
        FontScope font(FontFamily::Proportional, kAskFontSize);
        ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(0.0f, 4.0f));
        ImGui::PushStyleVar(ImGuiStyleVar_FrameBorderSize, 0.0f);
        ImGui::PushStyleColor(ImGuiCol_FrameBg, ImVec4(0, 0, 0, 0));
        ImGui::PushStyleColor(ImGuiCol_TextDisabled, style_colour(palette.text_faint));
        const std::size_t hint_rows =
            static_cast<std::size_t>(std::max(1.0f, std::floor((editor_height - 8.0f) / ImGui::GetTextLineHeight())));
        std::string hint =
            hint_in_lines(ask_hint(frame.example, frame.short_window, editor_width), editor_width - 4.0f, hint_rows);
        g_ask_box_id = ImGui::GetID("##composer");
        // The request stays until the box has the focus: a window that
        // appears in the same frame may take it first.
        if (app.focus_ask && ImGui::GetActiveID() != g_ask_box_id) {
            request_keyboard_focus();
        } else {
            tab_focus_here(g_ask_box_id);
        }
        // A box that is not being edited would show the start of its text;
        // it paints the text itself so that the end, where typing goes on,
        // stays in view (a question typed by a script, one from the history).
        const bool own_paint = ImGui::GetActiveID() != g_ask_box_id && !app.ask_text.empty();
        if (own_paint) ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(0, 0, 0, 0));
        const ImVec2 editor_min = ImGui::GetCursorScreenPos();
        g_box.app_text = &app.ask_text;
        std::string& shown = g_box.shown;
        TakenPaste paste(g_ask_box_id);
        g_box.paste = &paste;
        ImGui::InputTextEx("##composer", hint.c_str(), shown.data(), static_cast<int>(shown.capacity()) + 1,
                           ImVec2(editor_width, editor_height),
                           static_cast<int>(ImGuiInputTextFlags_Multiline) | ImGuiInputTextFlags_CallbackResize |
                               ImGuiInputTextFlags_CallbackAlways,
                           ask_box_callback, &g_box);
        g_box.paste = nullptr;
        tab_stop(TabStopKind::FramedField);
        if (own_paint) ImGui::PopStyleColor();
        if (ImGui::IsItemEdited()) app.history_position.reset();
        if (ImGui::GetActiveID() == g_ask_box_id) {
            app.focus_ask = false;
        } else if (app.focus_ask && app.shell != nullptr && !app.automation) {
            // The toolkit gives the focus a frame or two after the request:
            // those frames come now, not with the next key, which would be lost.
            app.shell->repaint_after(0.0);
        }
        const Box editor{editor_min.x, editor_min.y, editor_min.x + editor_width, editor_min.y + editor_height};
        const Box caret = own_paint ? paint_text_end_in_view(g_box.shown, editor, palette.text)
                                    : active_caret(g_box.shown, editor);
        if (!caret.empty()) frame.regions.emplace_back("ask_caret", intersect(caret, editor));
        ImGui::PopStyleColor(2);
        ImGui::PopStyleVar(2);
    }

    bool enabled = !trim_white(app.ask_text).empty();
    ImGui::SetCursorScreenPos(
        ImVec2(box_min.x + width - 10.0f - kAskButtonWidth, row_y + (row_height - kAskButtonHeight) / 2.0f));
    if (primary_button(palette, app.question_pending ? "Reading###ask-button" : "Ask###ask-button", enabled, kAskButtonWidth,
                       kAskButtonHeight)) {
        frame.submit = true;
    }
    if (enabled && ImGui::IsItemHovered()) ImGui::SetTooltip("Enter");
    frame.regions.emplace_back("ask_button", last_item_box());

    ImVec2 box_max(box_min.x + width, row_y + row_height + 10.0f);
    // The whole box drawn takes the pointer, not only the text area inside
    // it: a click on its margin puts the keyboard in the box.
    if (ImGui::IsWindowHovered() && !ImGui::IsAnyItemHovered() && ImGui::IsMouseHoveringRect(box_min, box_max)) {
        ImGui::SetMouseCursor(ImGuiMouseCursor_TextInput);
        if (ImGui::IsMouseClicked(ImGuiMouseButton_Left)) app.focus_ask = true;
    }
    bool focused = ask_box_has_focus();
    painter->ChannelsSetCurrent(0);
    draw_soft_shadow(painter, Box{box_min.x, box_min.y, box_max.x, box_max.y}, 16.0f, 4.0f, 16.0f, palette.dark ? 90 : 18);
    painter->AddRectFilled(box_min, box_max, packed(palette.card), 16.0f);
    if (focused) {
        painter->AddRect(box_min, box_max, packed(scaled(palette.accent, 0.8f)), 16.0f, 0, 1.5f);
    } else {
        painter->AddRect(ImVec2(box_min.x + 0.5f, box_min.y + 0.5f), ImVec2(box_max.x - 0.5f, box_max.y - 0.5f),
                         packed(palette.border), 16.0f, 0, 1.0f);
    }
    painter->ChannelsMerge();
    frame.regions.emplace_back("ask_box", Box{box_min.x, box_min.y, box_max.x, box_max.y});

    ImGui::SetCursorScreenPos(ImVec2(box_min.x, box_max.y));
    ImGui::Dummy(ImVec2(width, 0.0f));
    if (frame.short_window && !app.question_pending) return;
    // The hint line: 4 points under the box, 6 in from its edge.
    FontScope font(FontFamily::Proportional, 12.0f);
    float line_height = ImGui::GetTextLineHeight();
    ImVec2 at(box_min.x + 6.0f, box_max.y + 4.0f);
    if (app.question_pending) {
        float radius = line_height / 2.0f - 1.0f;
        draw_spinner(painter, ImVec2(at.x + radius, at.y + line_height / 2.0f), radius, palette.text_muted);
        painter->AddText(ImVec2(at.x + 2.0f * radius + 8.0f, at.y), packed(palette.text_muted), "Reading the question");
        if (app.shell != nullptr && !app.automation) app.shell->repaint_after(1.0 / 30.0);
    } else if (app.escape_armed && ask_box_has_focus()) {
        painter->AddText(at, packed(palette.text_muted), "Escape again to clear the question");
    } else {
        painter->AddText(at, packed(palette.text_faint),
                         "Enter to ask  ·  Shift+Enter for a new line  ·  ↑ ↓ earlier questions  ·  Ctrl+K search");
    }
    ImGui::SetCursorScreenPos(ImVec2(box_min.x, at.y));
    ImGui::Dummy(ImVec2(width, line_height));
}

}  // namespace desk
