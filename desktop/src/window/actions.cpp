#include "desktop/src/window/actions.hpp"

#include <algorithm>

#include "desktop/src/search.hpp"
#include "desktop/src/window/app.hpp"

#include <type_traits>

namespace desk {

namespace {

std::optional<std::string> close_something(DesktopApp& app) {
    if (app.enlarged_index) {
        app.enlarged_index.reset();
    } else if (app.about_open) {
        app.about_open = false;
    } else {
        return "nothing to close (no enlarged figure, no About box)";
    }
    return std::nullopt;
}

std::optional<std::string> close_reading(DesktopApp& app) {
    if (app.unread_question) {
        app.unread_question.reset();
        return std::nullopt;
    }
    if (!app.question_reading || !app.reading_capability || !open_capability_of(app)) {
        return "no question's banner is on screen";
    }
    app.reading_capability.reset();
    return std::nullopt;
}

std::optional<std::string> open_reading(DesktopApp& app, std::uint64_t n) {
    if (app.unread_question) {
        const std::vector<SearchHit>& closest = app.unread_question->closest;
        if (n == 0 || n > closest.size()) return "there is no reading " + std::to_string(n) + " (the list has " +
                                       std::to_string(closest.size()) + ")";
        SearchHit hit = closest[n - 1];
        open_capability(app, hit.model_id, hit.key, true);
        return std::nullopt;
    }
    const OpenCapability* open = open_capability_of(app);
    if (!app.question_reading || !app.reading_capability || open == nullptr) return "no question's reading is on screen";
    std::vector<const SearchHit*> others = other_alternatives(*app.question_reading, kModelId, open->key);
    if (n == 0 || n > others.size()) {
        return "there is no reading " + std::to_string(n) + " (the list has " + std::to_string(others.size()) + ")";
    }
    SearchHit hit = *others[n - 1];
    open_capability_with_reading(app, hit.model_id, hit.key);
    return std::nullopt;
}

std::optional<std::string> copy_answer(DesktopApp& app) {
    const OpenCapability* open = open_capability_of(app);
    if (open == nullptr) return "no capability is open";
    if (!open->answer || !open->answer->solved || open->answer->values.empty()) return "there is no answer to copy";
    const ShownValue& first = open->answer->values.front();
    std::string text = first.raw;
    if (!first.unit.empty()) text += " " + first.unit;
    if (app.shell != nullptr) app.shell->set_clipboard(text);
    return std::nullopt;
}

std::optional<std::string> choose_figure(DesktopApp& app, std::uint64_t n, bool enlarge) {
    OpenCapability* open = open_capability_of(app);
    if (open == nullptr) return "no capability is open (open one first)";
    if (n == 0 || n > open->figures.size()) {
        return "there is no figure " + std::to_string(n) + " (the answer has " + std::to_string(open->figures.size()) +
               ")";
    }
    if (enlarge) {
        app.enlarged_index = n - 1;
    } else {
        open->selected_figure = n - 1;
    }
    return std::nullopt;
}

std::optional<std::string> step_figure(DesktopApp& app, int step) {
    OpenCapability* open = open_capability_of(app);
    if (open == nullptr || open->figures.empty()) return "there are no figures on screen";
    std::size_t count = open->figures.size();
    open->selected_figure = (open->selected_figure + count + static_cast<std::size_t>(step)) % count;
    return std::nullopt;
}

}  // namespace

namespace {

// The number (from 1) an item reference names among `titles`: its own
// number, or the first title that holds its words (case aside).
std::optional<std::uint64_t> item_number(const ItemRef& which, const std::vector<std::string>& titles) {
    if (const std::uint64_t* n = std::get_if<std::uint64_t>(&which)) return *n;
    std::string words = ascii_lowercase(std::get<std::string>(which));
    for (std::size_t i = 0; i < titles.size(); ++i) {
        if (ascii_lowercase(titles[i]).find(words) != std::string::npos) return i + 1;
    }
    return std::nullopt;
}

std::string item_words(const ItemRef& which) {
    if (const std::uint64_t* n = std::get_if<std::uint64_t>(&which)) return std::to_string(*n);
    return "\"" + std::get<std::string>(which) + "\"";
}

std::optional<std::string> choose_figure_ref(DesktopApp& app, const ItemRef& which, bool enlarge) {
    OpenCapability* open = open_capability_of(app);
    if (open == nullptr) return "no capability is open (open one first)";
    std::vector<std::string> titles;
    for (const FigureOnScreen& figure : open->figures) titles.push_back(figure.figure.title);
    std::optional<std::uint64_t> n = item_number(which, titles);
    if (!n) return "no figure is titled " + item_words(which);
    return choose_figure(app, *n, enlarge);
}

std::optional<std::string> open_reading_ref(DesktopApp& app, const ItemRef& which) {
    std::vector<std::string> names;
    if (app.unread_question) {
        for (const SearchHit& hit : app.unread_question->closest) names.push_back(hit.name);
    } else if (const OpenCapability* open = open_capability_of(app); open && app.question_reading) {
        for (const SearchHit* hit : other_alternatives(*app.question_reading, kModelId, open->key)) {
            names.push_back(hit->name);
        }
    }
    std::optional<std::uint64_t> n = item_number(which, names);
    if (!n) return "no reading is named " + item_words(which);
    return open_reading(app, *n);
}

std::optional<std::string> open_model_or_capability(DesktopApp& app, const act::Open& open) {
    if (open.model != kModelId) return "there is no model " + open.model;
    if (!open.capability || open.capability->empty()) {
        app.view = ModelView{open.model};
        app.opened_capability = std::pair<std::string, std::string>(open.model, "");
        return std::nullopt;
    }
    if (!capability_form(*open.capability)) return "the model has no capability " + *open.capability;
    open_capability_clear_search(app, open.model, *open.capability);
    return std::nullopt;
}

std::optional<std::string> choose_search_result(DesktopApp& app, std::uint64_t index) {
    std::vector<SearchHit> hits = search_capabilities(app.search_text, 60);
    if (index == 0 || index > hits.size()) {
        return "there is no search result " + std::to_string(index) + " (the search found " +
               std::to_string(hits.size()) + ")";
    }
    app.selected_result = index - 1;
    const SearchHit& hit = hits[index - 1];
    open_capability_clear_search(app, hit.model_id, hit.key);
    return std::nullopt;
}

std::optional<std::string> show_tab(DesktopApp& app, TabName tab) {
    OpenCapability* open = open_capability_of(app);
    if (open == nullptr) return "no capability is open (open one first)";
    switch (tab) {
        case TabName::Inputs:
            open->narrow_tab = 0;
            break;
        case TabName::Figures:
            open->narrow_tab = 1;
            open->wide_tab = 0;
            break;
        case TabName::Explanation:
            open->narrow_tab = 2;
            open->wide_tab = 1;
            break;
    }
    return std::nullopt;
}

void switch_theme(DesktopApp& app, ThemeChoice choice) {
    app.dark = choice == ThemeChoice::Toggle ? !app.dark : choice == ThemeChoice::Dark;
    apply_theme(app.dark);
    if (app.automation) apply_script_style();
}

void show_navigation(DesktopApp& app, ShowHide show) {
    bool shown = show == ShowHide::Toggle ? app.nav_mode == 0 : show == ShowHide::Show;
    app.nav_mode = shown ? 1 : 0;
}

std::optional<std::string> reset_capability(DesktopApp& app) {
    OpenCapability* open = open_capability_of(app);
    if (open == nullptr) return "no capability is open (open one first)";
    reset_inputs_to_example(*open);
    open->off_example = false;
    start_compute(app);
    return std::nullopt;
}

}  // namespace

std::optional<std::string> apply_action(DesktopApp& app, const Action& action) {
    using Result = std::optional<std::string>;
    return std::visit(
        [&app, &action](const auto& a) -> Result {
            using A = std::decay_t<decltype(a)>;
            if constexpr (std::is_same_v<A, act::Compute>) {
                start_compute(app);
            } else if constexpr (std::is_same_v<A, act::Ask>) {
                if (trim_white(a.question).empty()) return std::nullopt;
                app.ask_text = a.question;
                submit_question(app);
            } else if constexpr (std::is_same_v<A, act::Reset>) {
                return reset_capability(app);
            } else if constexpr (std::is_same_v<A, act::Open>) {
                return open_model_or_capability(app, a);
            } else if constexpr (std::is_same_v<A, act::Home>) {
                app.view = HomeView{};
                app.unread_question.reset();
            } else if constexpr (std::is_same_v<A, act::Search>) {
                app.search_text = a.query;
                app.selected_result = 0;
            } else if constexpr (std::is_same_v<A, act::Choose>) {
                return choose_search_result(app, a.index);
            } else if constexpr (std::is_same_v<A, act::SelectFigure>) {
                return choose_figure_ref(app, a.which, false);
            } else if constexpr (std::is_same_v<A, act::Enlarge>) {
                return choose_figure_ref(app, a.which, true);
            } else if constexpr (std::is_same_v<A, act::NextFigure>) {
                return step_figure(app, 1);
            } else if constexpr (std::is_same_v<A, act::PreviousFigure>) {
                return step_figure(app, -1);
            } else if constexpr (std::is_same_v<A, act::Close>) {
                return close_something(app);
            } else if constexpr (std::is_same_v<A, act::CloseReading>) {
                return close_reading(app);
            } else if constexpr (std::is_same_v<A, act::Reading>) {
                return open_reading_ref(app, a.which);
            } else if constexpr (std::is_same_v<A, act::Tab>) {
                return show_tab(app, a.tab);
            } else if constexpr (std::is_same_v<A, act::About>) {
                app.about_open = true;
            } else if constexpr (std::is_same_v<A, act::Theme>) {
                switch_theme(app, a.theme);
            } else if constexpr (std::is_same_v<A, act::Nav>) {
                show_navigation(app, a.show);
            } else if constexpr (std::is_same_v<A, act::CopyAnswer>) {
                return copy_answer(app);
            } else if constexpr (std::is_same_v<A, act::Screenshot>) {
                if (app.shell == nullptr) return "there is no window to take a screenshot of";
                app.screenshot = {};
                app.shell->request_screenshot(a.file);
            } else {
                return "\"" + action_text(action) + "\" is not carried out by this window yet";
            }
            return std::nullopt;
        },
        action);
}

}  // namespace desk
