#include "desktop/src/window/actions.hpp"

#include <charconv>

#include "desktop/src/search.hpp"
#include "desktop/src/window/app.hpp"

namespace desk {

namespace {

struct Named {
    ActionKind kind;
    std::string_view word;
};

// Actions whose text is a fixed phrase.
constexpr Named kPhrases[] = {
    {ActionKind::Compute, "compute"},         {ActionKind::Reset, "reset"},
    {ActionKind::Home, "home"},               {ActionKind::NextFigure, "next figure"},
    {ActionKind::PreviousFigure, "previous figure"},
    {ActionKind::Close, "close"},             {ActionKind::CloseReading, "close reading"},
    {ActionKind::About, "about"},             {ActionKind::ThemeLight, "theme light"},
    {ActionKind::ThemeDark, "theme dark"},    {ActionKind::NavShow, "nav show"},
    {ActionKind::NavHide, "nav hide"},        {ActionKind::CopyAnswer, "copy answer"},
};

// Actions of a word and a number from 1.
constexpr Named kNumbered[] = {
    {ActionKind::Choose, "choose"},
    {ActionKind::Figure, "figure"},
    {ActionKind::Enlarge, "enlarge"},
    {ActionKind::Reading, "reading"},
};

constexpr std::string_view kTabs[] = {"inputs", "figures", "explanation"};

std::optional<std::uint64_t> read_count(std::string_view text) {
    std::uint64_t n = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), n);
    if (error != std::errc() || end != text.data() + text.size() || n == 0) return std::nullopt;
    return n;
}

std::optional<std::string_view> after_word(std::string_view text, std::string_view word) {
    if (text.size() <= word.size() || text.substr(0, word.size()) != word || text[word.size()] != ' ') {
        return std::nullopt;
    }
    return text.substr(word.size() + 1);
}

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
        if (n > closest.size()) return "there is no reading " + std::to_string(n) + " (the list has " +
                                       std::to_string(closest.size()) + ")";
        SearchHit hit = closest[n - 1];
        open_capability(app, hit.model_id, hit.key, true);
        return std::nullopt;
    }
    const OpenCapability* open = open_capability_of(app);
    if (!app.question_reading || !app.reading_capability || open == nullptr) return "no question's reading is on screen";
    std::vector<const SearchHit*> others = other_alternatives(*app.question_reading, kModelId, open->key);
    if (n > others.size()) {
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
    if (n > open->figures.size()) {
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

std::string action_text(const Action& action) {
    for (const Named& phrase : kPhrases) {
        if (phrase.kind == action.kind) return std::string(phrase.word);
    }
    for (const Named& numbered : kNumbered) {
        if (numbered.kind == action.kind) return std::string(numbered.word) + " " + std::to_string(action.number);
    }
    switch (action.kind) {
        case ActionKind::Ask:
            return "ask " + action.text;
        case ActionKind::Open:
            return action.key.empty() ? "open " + action.text : "open " + action.text + "/" + action.key;
        case ActionKind::Search:
            return "search " + action.text;
        case ActionKind::Tab:
            return "tab " + std::string(action.number < 3 ? kTabs[action.number] : "inputs");
        case ActionKind::Screenshot:
            return "screenshot " + action.text;
        default:
            return "compute";
    }
}

std::optional<Action> parse_action_text(std::string_view text) {
    text = trim_white(text);
    for (const Named& phrase : kPhrases) {
        if (text == phrase.word) return Action{phrase.kind, {}, {}, 0};
    }
    for (const Named& numbered : kNumbered) {
        if (std::optional<std::string_view> rest = after_word(text, numbered.word)) {
            if (std::optional<std::uint64_t> n = read_count(*rest)) return Action{numbered.kind, {}, {}, *n};
            return std::nullopt;
        }
    }
    if (std::optional<std::string_view> rest = after_word(text, "ask")) return Action{ActionKind::Ask, std::string(*rest)};
    if (std::optional<std::string_view> rest = after_word(text, "search")) {
        return Action{ActionKind::Search, std::string(*rest)};
    }
    if (text == "search") return Action{ActionKind::Search};
    if (std::optional<std::string_view> rest = after_word(text, "screenshot")) {
        return Action{ActionKind::Screenshot, std::string(*rest)};
    }
    if (std::optional<std::string_view> rest = after_word(text, "open")) {
        std::size_t slash = rest->find('/');
        if (slash == std::string_view::npos) return Action{ActionKind::Open, std::string(*rest)};
        return Action{ActionKind::Open, std::string(rest->substr(0, slash)), std::string(rest->substr(slash + 1))};
    }
    if (std::optional<std::string_view> rest = after_word(text, "tab")) {
        for (std::uint64_t k = 0; k < 3; ++k) {
            if (*rest == kTabs[k]) return Action{ActionKind::Tab, {}, {}, k};
        }
    }
    return std::nullopt;
}

std::optional<std::string> apply_action(DesktopApp& app, const Action& action) {
    switch (action.kind) {
        case ActionKind::Compute:
            start_compute(app);
            return std::nullopt;
        case ActionKind::Ask:
            if (trim_white(action.text).empty()) return std::nullopt;
            app.ask_text = action.text;
            submit_question(app);
            return std::nullopt;
        case ActionKind::Reset:
            if (OpenCapability* open = open_capability_of(app)) {
                reset_inputs_to_example(*open);
                open->off_example = false;
                start_compute(app);
                return std::nullopt;
            }
            return "no capability is open (open one first)";
        case ActionKind::Open:
            if (action.text != kModelId) return "there is no model " + action.text;
            if (action.key.empty()) {
                app.view = ModelView{action.text};
                app.opened_capability = std::pair<std::string, std::string>(action.text, "");
                return std::nullopt;
            }
            if (!capability_form(action.key)) return "the model has no capability " + action.key;
            open_capability_clear_search(app, action.text, action.key);
            return std::nullopt;
        case ActionKind::Home:
            app.view = HomeView{};
            app.unread_question.reset();
            return std::nullopt;
        case ActionKind::Search:
            app.search_text = action.text;
            app.selected_result = 0;
            return std::nullopt;
        case ActionKind::Choose: {
            std::vector<SearchHit> hits = search_capabilities(app.search_text, 60);
            if (action.number > hits.size()) {
                return "there is no search result " + std::to_string(action.number) + " (the search found " +
                       std::to_string(hits.size()) + ")";
            }
            app.selected_result = action.number - 1;
            const SearchHit& hit = hits[action.number - 1];
            open_capability_clear_search(app, hit.model_id, hit.key);
            return std::nullopt;
        }
        case ActionKind::Figure:
            return choose_figure(app, action.number, false);
        case ActionKind::Enlarge:
            return choose_figure(app, action.number, true);
        case ActionKind::NextFigure:
            return step_figure(app, 1);
        case ActionKind::PreviousFigure:
            return step_figure(app, -1);
        case ActionKind::Close:
            return close_something(app);
        case ActionKind::CloseReading:
            return close_reading(app);
        case ActionKind::Reading:
            return open_reading(app, action.number);
        case ActionKind::Tab: {
            OpenCapability* open = open_capability_of(app);
            if (open == nullptr) return "no capability is open (open one first)";
            if (action.number == 0) {
                open->narrow_tab = 0;
            } else if (action.number == 1) {
                open->narrow_tab = 1;
                open->wide_tab = 0;
            } else {
                open->narrow_tab = 2;
                open->wide_tab = 1;
            }
            return std::nullopt;
        }
        case ActionKind::About:
            app.about_open = true;
            return std::nullopt;
        case ActionKind::ThemeLight:
        case ActionKind::ThemeDark:
            app.dark = action.kind == ActionKind::ThemeDark;
            apply_theme(app.dark);
            if (app.automation) apply_script_style();
            return std::nullopt;
        case ActionKind::NavShow:
            app.nav_mode = 1;
            return std::nullopt;
        case ActionKind::NavHide:
            app.nav_mode = 0;
            return std::nullopt;
        case ActionKind::CopyAnswer:
            return copy_answer(app);
        case ActionKind::Screenshot:
            if (app.shell == nullptr) return "there is no window to take a screenshot of";
            app.screenshot = {};
            app.shell->request_screenshot(action.text);
            return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace desk
