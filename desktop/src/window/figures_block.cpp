#include "desktop/src/window/figures_block.hpp"
#include "desktop/src/window/tab_order.hpp"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cmath>

#include "desktop/src/app/figures.hpp"
#include "desktop/src/app/stacked_figure.hpp"
#include "desktop/src/window/app.hpp"
#include "desktop/src/window/card_support.hpp"
#include "desktop/src/window/draw_support.hpp"
#include "desktop/src/window/figure_rasters.hpp"
#include "desktop/src/window/widgets.hpp"
#include "qv-engine/src/text/utf8.hpp"

namespace desk {

namespace {

constexpr float kFiguresHeadingSize = 15.0f;
constexpr float kCountSize = 12.5f;
constexpr float kHintSize = 12.0f;
constexpr float kTitleSize = 13.5f;
constexpr float kMissingSize = 13.0f;
constexpr float kTabGap = 10.0f;
constexpr float kTabRowHeight = 28.0f;  // one row of pill buttons
constexpr float kFrameRadius = 10.0f;
constexpr std::size_t kTabLabelLimit = 35;

// One figure in its cell, from the cell's top: the title row (grid only),
// then the framed picture, as wide as the cell up to `kFigureMostScale`
// times the figure's own width and no taller than `most_height` (the figure
// whole in its card: an axis out of view hides what it plots), with its own
// aspect; its raster request, hover and click. Returns the cell's bottom.
float draw_figure_cell(DesktopApp& app, OpenCapability& open, const Palette& palette, std::size_t i, const Rect& cell,
                       bool with_title, const Rect& clip, float most_height) {
    FigureOnScreen& figure = open.figures[i];
    const LaidOutFigure laid = laid_out_figure(figure, cell.w);
    ImDrawList* painter = ImGui::GetWindowDrawList();
    float picture_top = cell.y;
    if (with_title) {
        draw_text_line(painter, figure.figure.title, palette.text_muted, true, cell.x + 2.0f, cell.y + 2.0f, kTitleSize,
                       cell.w - 4.0f);
        // A title cut to its cell shows whole under the pointer.
        const ImVec2 title_min(cell.x, cell.y), title_max(cell.x + cell.w, cell.y + kFigureTitleRow);
        if (text_size({FontFamily::Bold, kTitleSize, {}}, figure.figure.title).x > cell.w - 4.0f &&
            ImGui::IsMouseHoveringRect(title_min, title_max) && ImGui::IsWindowHovered())
            wrapped_tooltip(figure.figure.title, kBodySize * 30.0f);
        picture_top += kFigureTitleRow;
    }
    const float pw = fitted_figure_width(cell.w, most_height - (picture_top - cell.y), laid.width, laid.height);
    const float ph = pw * laid.height / laid.width;
    const Rect picture{cell.x + (cell.w - pw) / 2.0f, picture_top, pw, ph};

    ImGui::SetCursorScreenPos(ImVec2(picture.x, picture.y));
    ImGui::PushID(static_cast<int>(i));
    const bool clicked = ImGui::InvisibleButton("figure", ImVec2(std::max(pw, 1.0f), std::max(ph, 1.0f)));
    tab_stop();  // Enter enlarges it
    const bool hovered = ImGui::IsItemHovered();
    ImGui::PopID();
    record_region(app, "figure:" + std::to_string(i + 1), clipped(picture, clip));
    const ImVec2 min(picture.x, picture.y), max(picture.x + pw, picture.y + ph);
    // The card's own colour under the figure, as in the enlarged view: the figure's colours and its label masks are
    // chosen against it.
    painter->AddRectFilled(min, max, packed(palette.card), kFrameRadius);
    painter->AddRect(min, max, packed(hovered ? scaled(palette.accent, 0.6f) : palette.border), kFrameRadius, 0, 1.0f);

    const float ppp = ImGui::GetIO().DisplayFramebufferScale.x > 0 ? ImGui::GetIO().DisplayFramebufferScale.x : 1.0f;
    RasterRequest request{raster_width_for(pw, ppp), app.dark, app.compute_serial, laid.width, i, false, laid.stacked};
    request_figure_raster(figure.normal_view, *laid.svg, request, app.worker_channel,
                          app.shell != nullptr ? app.shell->waker() : nullptr);

    if (figure.normal_view.texture) {
        painter->AddImage(figure.normal_view.texture->id(), min, max);
    } else if (!figure.normal_view.pending) {
        // (While the first raster is being made the frame stays empty.)
        TextStyle style{FontFamily::Proportional, kMissingSize, palette.bad};
        const char* text = "This figure could not be drawn.";
        ImVec2 size = text_size(style, text);
        draw_text_line(painter, text, palette.bad, false, picture.x + (pw - size.x) / 2.0f, picture.y + (ph - size.y) / 2.0f,
                       kMissingSize, pw);
    }
    // The caption follows the pointer only: a figure that holds the keyboard
    // (back from the enlarged view) with the pointer elsewhere would put it
    // over whatever lies beside the figure, the ask box among them.
    if (hovered && ImGui::IsMouseHoveringRect(min, max)) {
        ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
        // Wrapped at about 30 ems: a caption is a paragraph, not one line across the window.
        wrapped_tooltip(shade_range_for_theme(figure.figure.caption, app.dark), kBodySize * 30.0f);
    }
    if (clicked) queue_action(app, act::Enlarge{ItemRef(std::uint64_t{i + 1})});
    return picture_top + ph;
}

}  // namespace

LaidOutFigure laid_out_figure(const FigureOnScreen& figure, float cell_width) {
    const bool narrow = shown_figure_width(cell_width, figure.display_width) < kFigureLeastScale * figure.display_width;
    if (narrow && !figure.stacked_svg.empty() && figure.stacked_height > 0)
        return {&figure.stacked_svg, static_cast<float>(kPanelWidth), figure.stacked_height, true};
    return {&figure.figure.svg, figure.display_width, figure.display_height, false};
}

float shown_figure_width(float cell_width, float display_width) {
    return std::max(0.0f, std::min(cell_width, kFigureMostScale * display_width));
}

float fitted_figure_width(float cell_width, float most_height, float display_width, float display_height) {
    const float wide = shown_figure_width(cell_width, display_width);
    if (!(most_height > 0.0f) || !(display_height > 0.0f)) return wide;
    // Never so small that its labels cannot be read: then the list scrolls.
    const float floor = std::min(wide, kFigureLeastScale * display_width);
    return std::max(floor, std::min(wide, most_height * display_width / display_height));
}

FigureGrid choose_figure_grid(std::size_t n, float width, float height, float aspect, float display_width) {
    FigureGrid grid;
    if (n == 0) return grid;
    const float own = std::max(display_width, 1.0f);
    const float fit = std::floor((width + kFigureGap) / (own + kFigureGap));
    grid.columns = fit >= static_cast<float>(n) ? n : fit >= 1.0f ? static_cast<std::size_t>(fit) : 1;
    grid.rows = (n + grid.columns - 1) / grid.columns;
    const float cell = (width - kFigureGap * static_cast<float>(grid.columns - 1)) / static_cast<float>(grid.columns);
    grid.best_width = shown_figure_width(cell, own);
    const float rows = static_cast<float>(grid.rows);
    const float all = rows * (kFigureTitleRow + grid.best_width * aspect) + kFigureGap * (rows - 1.0f);
    grid.tabs = n > 1 && !(all <= height);
    return grid;
}

std::string figure_tab_label(std::string_view title, std::size_t keep) {
    const std::size_t limit = keep == kTabLabelKeep ? kTabLabelLimit : keep + 1;
    if (qv::utf8_length(title) < limit) return std::string(title);
    return std::string(title.substr(0, qv::utf8_offset(title, keep))) + "…";
}

namespace {

std::vector<std::string> words_of(std::string_view text) {
    std::vector<std::string> words;
    std::string word;
    for (char c : text) {
        if (c == ' ') {
            if (!word.empty()) words.push_back(std::move(word));
            word.clear();
        } else {
            word += c;
        }
    }
    if (!word.empty()) words.push_back(std::move(word));
    return words;
}

// Where the aside that opens at `open` ends (past its ")" or the "..." it
// was cut at), or npos when the brackets there are no aside: an aside stands
// after a blank and as words of its own, so "(NIR - R)/(NIR + R)", a
// formula, stays whole.
std::size_t aside_end(std::string_view title, std::size_t open) {
    if (open == 0 || title[open - 1] != ' ') return std::string_view::npos;
    int depth = 0;
    for (std::size_t i = open; i < title.size(); ++i) {
        if (title[i] == '(') {
            ++depth;
        } else if (title[i] == ')' && --depth == 0) {
            const bool own_words = i + 1 == title.size() || title[i + 1] == ' ' || title[i + 1] == ',';
            return own_words ? i + 1 : std::string_view::npos;
        } else if (title.compare(i, 3, "...") == 0) {
            return i + 3;
        }
    }
    return std::string_view::npos;
}

// The title without its parenthesised asides, as words. An aside cut short
// ("(below 1... as area varies") ends where it was cut.
std::vector<std::string> title_words(std::string_view title) {
    std::string plain;
    for (std::size_t i = 0; i < title.size(); ++i) {
        if (title[i] == '(') {
            if (const std::size_t end = aside_end(title, i); end != std::string_view::npos) {
                i = end - 1;
                continue;
            }
        }
        plain += title[i];
    }
    return words_of(plain);
}

}  // namespace

namespace {

// A word that says nothing without the word before it: a number, or a word
// that joins two parts of a title.
bool leans_on_word_before(std::string_view word) {
    if (!word.empty() && word[0] >= '0' && word[0] <= '9') return true;
    for (std::string_view joining : {"and", "or", "as", "of", "for", "with", "in", "at", "on", "by", "to", "from"})
        if (word == joining) return true;
    return false;
}

std::string joined_words(const std::vector<std::string>& words, std::size_t from) {
    std::string text;
    for (std::size_t i = from; i < words.size(); ++i) text += (text.empty() ? "" : " ") + words[i];
    return text;
}

std::size_t shared_lead(const std::vector<std::string>& a, const std::vector<std::string>& b) {
    std::size_t n = 0;
    while (n < a.size() && n < b.size() && a[n] == b[n]) ++n;
    return n;
}

// At most `most` characters: whole words and "…" where words had to go,
// the first word cut when even it is too long.
std::string cut_at_words(std::string_view text, std::size_t most) {
    if (qv::utf8_length(text) <= most) return std::string(text);
    std::size_t end = qv::utf8_offset(text, most - 1);
    const std::size_t blank = text.rfind(' ', end);
    if (blank != std::string_view::npos && blank > 0) end = blank;
    std::string_view kept = text.substr(0, end);
    while (!kept.empty() && (kept.back() == ' ' || kept.back() == ',')) kept.remove_suffix(1);
    return std::string(kept) + "…";
}

}  // namespace

std::vector<std::string> figure_tab_labels(const std::vector<std::string>& titles, std::size_t keep) {
    // Whole labels up to this many characters.
    const std::size_t most = keep >= kTabLabelKeep ? kTabLabelLimit - 1 : keep + 1;
    std::vector<std::vector<std::string>> words;
    for (const std::string& t : titles) words.push_back(title_words(t));
    std::vector<std::string> labels;
    for (std::size_t i = 0; i < titles.size(); ++i) {
        const std::vector<std::string>& w = words[i];
        // The words this title shares at its start with the most alike other title.
        std::size_t lead = 0;
        for (std::size_t j = 0; j < titles.size(); ++j) {
            if (j != i) lead = std::max(lead, shared_lead(w, words[j]));
        }
        lead = w.empty() ? 0 : std::min(lead, w.size() - 1);
        const std::string plain = joined_words(w, 0);
        // "Latitude … distance varies": the first word, then from the first
        // word that tells it from the others, with the word before that one
        // when it is a number ("Local … entry 2 varies").
        // What tells this title apart, from the word before it when it alone
        // would mean nothing: a number ("Entry 2 varies", not "2 varies") or a
        // joining word ("Estimate and its variance", not "And its variance").
        std::size_t from = lead;
        while (from > 0 && from < w.size() && leans_on_word_before(w[from]) && from + 2 > lead) --from;
        const std::string elided = from >= 2 ? w[0] + " … " + joined_words(w, from) : plain;
        std::string own = joined_words(w, from);
        if (lead > 0 && !own.empty() && own[0] >= 'a' && own[0] <= 'z') own[0] = static_cast<char>(own[0] - 32);
        std::string label;
        // The title's subject (its first word) goes only when it and the word
        // after it leave no room.
        const bool plain_tells = lead == 1 && qv::utf8_length(w[0]) + 1 + qv::utf8_length(w[1]) < most;
        const std::string& last = plain_tells ? plain : own;
        for (const std::string* candidate : std::initializer_list<const std::string*>{&titles[i], &plain, &elided, &last}) {
            if (!candidate->empty() && qv::utf8_length(*candidate) <= most) {
                label = *candidate;
                break;
            }
        }
        if (label.empty()) {
            // Cut from the end, keeping the word that tells the tabs apart.
            const bool head_fits = from >= 2 && qv::utf8_length(w[0]) + 3 + qv::utf8_length(w[from]) < most;
            label = cut_at_words(head_fits ? elided : plain_tells ? plain : lead > 0 ? own : plain, most);
        }
        labels.push_back(std::move(label));
    }
    // Tabs that still read alike say their number.
    for (std::size_t i = 0; i < labels.size(); ++i) {
        bool alike = false;
        for (std::size_t j = 0; j < labels.size(); ++j) alike = alike || (j != i && labels[j] == labels[i]);
        if (alike) labels[i] = std::to_string(i + 1) + ". " + labels[i];
    }
    return labels;
}

std::string_view figures_empty_text(bool computing, bool has_answer, bool solved) {
    if (computing) return "Drawing the figures";
    if (!has_answer) return "The figures appear with the answer.";
    if (solved) return "No figure is drawn for these inputs.";
    return "No figure: these inputs were not computed.";
}

void draw_figures_block(DesktopApp& app, OpenCapability& open, const Palette& palette, const Rect& card) {
    const Rect clip = painter_clip();
    record_region(app, "figures", clipped(card, clip));
    paint_card(card, palette.card, palette.border, kCardRadius);
    const float left = card.x + kCardMarginX, right = card.x + card.w - kCardMarginX;
    const float top = card.y + kCardMarginY, bottom = card.y + card.h - kCardMarginY;
    ImDrawList* painter = ImGui::GetWindowDrawList();
    const std::size_t n = open.figures.size();

    // Heading row.
    TextStyle heading{FontFamily::Bold, kFiguresHeadingSize, palette.text};
    const float heading_h = text_size(heading, "Figures").y;
    draw_text_line(painter, "Figures", palette.text, true, left, top, kFiguresHeadingSize, right - left);
    if (n > 0) {
        float x = left + text_size(heading, "Figures").x + 8.0f;
        TextStyle count{FontFamily::Proportional, kCountSize, palette.text_faint};
        std::string number = std::to_string(n);
        draw_text_line(painter, number, palette.text_faint, false, x, top + heading_h - text_size(count, number).y,
                       kCountSize, right - x);
        TextStyle hint{FontFamily::Proportional, kHintSize, palette.text_faint};
        const char* hint_text = "click a figure to enlarge.";
        ImVec2 hint_size = text_size(hint, hint_text);
        float hint_x = std::max(x + text_size(count, number).x + 12.0f, right - hint_size.x);
        draw_text_line(painter, hint_text, palette.text_faint, false, hint_x, top + heading_h - hint_size.y, kHintSize,
                       right - hint_x);
    }
    float y = top + heading_h + 4.0f;

    if (n == 0) {
        ImGui::SetCursorScreenPos(ImVec2(left, y));
        const bool solved = open.answer && open.answer->solved;
        if (open.computing) {
            spinner(14.0f, palette.text_faint);
            ImGui::SameLine();
        }
        styled_text({FontFamily::Proportional, kBodySize, palette.text_faint},
                    figures_empty_text(open.computing, open.answer.has_value(), solved), 0.0f, right - left);
        app.frame_layout.figures_one_at_a_time = false;
        ImGui::SetCursorScreenPos(ImVec2(card.x, card.y + card.h));
        return;
    }

    // The figures scroll under the heading when they are taller than the card.
    const float W = right - left, H = std::max(bottom - y, 1.0f);
    // Where a picture must end to be seen whole: within the card and within
    // what the page shows of it (a small window's card may run past its foot).
    const float visible_bottom = clip.y + clip.h - kCardMarginY;
    const FigureOnScreen& first = open.figures.front();
    const FigureGrid grid = choose_figure_grid(n, W, H, first.display_height / first.display_width, first.display_width);
    app.frame_layout.figures_one_at_a_time = grid.tabs;
    ImGui::SetCursorScreenPos(ImVec2(left, y));
    if (std::optional<float> offset = apply_pending_scroll(app, "figures")) {
        ImGui::SetNextWindowScroll(ImVec2(-1.0f, *offset));
    } else if (take_scroll_to_top(open, kFiguresArea)) {
        ImGui::SetNextWindowScroll(ImVec2(-1.0f, 0.0f));
    }
    if (ImGui::BeginChild("figure-list", ImVec2(W, H), false, ImGuiWindowFlags_NoBackground)) {
        const Rect inner = painter_clip();
        const ImVec2 origin = ImGui::GetCursorScreenPos();
        const float x0 = origin.x, x1 = origin.x + std::max(ImGui::GetContentRegionAvail().x, 1.0f);
        float end = origin.y;
        if (grid.tabs) {
            const std::size_t selected = std::min(open.selected_figure, n - 1);
            // One row of tabs: the labels are cut shorter until they fit.
            std::vector<std::string> titles;
            for (const FigureOnScreen& f : open.figures) titles.push_back(f.figure.title);
            std::vector<std::string> labels;
            auto row_width = [](const std::vector<std::string>& row) {
                float width = -6.0f;
                for (const std::string& label : row) width += pill_button_width(label) + 6.0f;
                return width;
            };
            std::size_t fitting = kTabLabelKeep;
            for (std::size_t keep = kTabLabelKeep; keep > 6; --keep) {
                labels = figure_tab_labels(titles, keep);
                fitting = keep;
                if (row_width(labels) <= x1 - x0) break;
            }
            // What the row leaves goes to the tabs cut shortest: each takes
            // its longer label while the row still fits, the whole title first.
            for (std::size_t i = 0; i < n; ++i) {
                std::vector<std::string> tried = labels;
                tried[i] = titles[i];
                if (row_width(tried) <= x1 - x0) labels = std::move(tried);
            }
            for (std::size_t keep = kTabLabelKeep; keep > fitting; --keep) {
                const std::vector<std::string> longer = figure_tab_labels(titles, keep);
                for (std::size_t i = 0; i < n; ++i) {
                    if (labels[i] == titles[i] || qv::utf8_length(longer[i]) <= qv::utf8_length(labels[i])) continue;
                    std::vector<std::string> tried = labels;
                    tried[i] = longer[i];
                    if (row_width(tried) <= x1 - x0) labels = std::move(tried);
                }
            }
            auto label_of = [&](std::size_t i) { return labels[i]; };
            float x = x0, row_bottom = origin.y;
            float row_top = origin.y;
            for (std::size_t i = 0; i < n; ++i) {
                const std::string label = label_of(i);
                // Tabs that would run past the card start a new row.
                if (x > x0 && x + pill_button_width(label) > x1) {
                    x = x0;
                    row_top = row_bottom + 6.0f;
                }
                ImGui::SetCursorScreenPos(ImVec2(x, row_top));
                ImGui::PushID(static_cast<int>(i));
                if (pill_button(palette, label, i == selected)) {
                    queue_action(app, act::SelectFigure{ItemRef(std::uint64_t{i + 1})});
                }
                if (label != titles[i] && ImGui::IsItemHovered()) wrapped_tooltip(titles[i], kBodySize * 30.0f);
                ImGui::PopID();
                Rect tab = last_item_rect();
                record_region(app, "figure_tab:" + std::to_string(i + 1), clipped(tab, inner));
                x = tab.x + tab.w + 6.0f;
                row_bottom = std::max(row_bottom, tab.y + tab.h);
            }
            const float cell_top = row_bottom + kTabGap;
            end = draw_figure_cell(app, open, palette, selected, Rect{x0, cell_top, x1 - x0, 0.0f}, false, inner,
                                   std::min(origin.y + H, visible_bottom) - cell_top);
        } else {
            const float cell_w = (x1 - x0 - kFigureGap * static_cast<float>(grid.columns - 1)) /
                                 static_cast<float>(grid.columns);
            float row_top = origin.y;
            for (std::size_t i = 0; i < n; i += grid.columns) {
                float row_bottom = row_top;
                for (std::size_t j = i; j < std::min(n, i + grid.columns); ++j) {
                    const float cx = x0 + static_cast<float>(j - i) * (cell_w + kFigureGap);
                    // One row fits the card's height; several were chosen because they fit.
                    const float most = grid.rows == 1 ? std::min(origin.y + H, visible_bottom) - row_top : 0.0f;
                    row_bottom = std::max(row_bottom, draw_figure_cell(app, open, palette, j,
                                                                       Rect{cx, row_top, cell_w, 0.0f}, true, inner, most));
                }
                end = row_bottom;
                row_top = row_bottom + kFigureGap;
            }
        }
        // The list's content ends with its last figure.
        ImGui::SetCursorScreenPos(ImVec2(x0, end));
        ImGui::Dummy(ImVec2(0.0f, 0.0f));
        record_section_position(app, "figures", ImGui::GetScrollY());
        fade_scrolled_edges(palette.card);
    }
    ImGui::EndChild();
    ImGui::SetCursorScreenPos(ImVec2(card.x, card.y + card.h));
}

float figures_grid_height(const OpenCapability& open, const FigureGrid& grid, float width) {
    const std::size_t n = open.figures.size();
    if (n == 0 || grid.columns == 0) return 0.0f;
    const float cell_w = (width - kFigureGap * static_cast<float>(grid.columns - 1)) / static_cast<float>(grid.columns);
    float height = 0.0f;
    for (std::size_t i = 0; i < n; i += grid.columns) {
        float row = 0.0f;
        for (std::size_t j = i; j < std::min(n, i + grid.columns); ++j) {
            const LaidOutFigure laid = laid_out_figure(open.figures[j], cell_w);
            row = std::max(row, shown_figure_width(cell_w, laid.width) * laid.height / laid.width);
        }
        height += (i == 0 ? 0.0f : kFigureGap) + kFigureTitleRow + row;
    }
    return height;
}

float figures_card_height(const OpenCapability& open, float card_width, float most) {
    const std::size_t n = open.figures.size();
    if (n == 0) return 0.0f;
    const float chrome = 2.0f * kCardMarginY + text_size({FontFamily::Bold, kFiguresHeadingSize, {}}, "Figures").y + 4.0f;
    const float W = card_width - 2.0f * kCardMarginX;
    const FigureOnScreen& first = open.figures.front();
    const FigureGrid grid = choose_figure_grid(n, W, most - chrome, first.display_height / first.display_width, first.display_width);
    if (!grid.tabs) return chrome + figures_grid_height(open, grid, W);
    const LaidOutFigure shown = laid_out_figure(open.figures[std::min(open.selected_figure, n - 1)], W);
    const float w = shown_figure_width(W, shown.width);
    return chrome + kTabRowHeight + kTabGap + w * shown.height / shown.width;
}

}  // namespace desk
