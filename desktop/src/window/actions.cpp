/*
 * Carries out one action on the state of the app. apply_action picks the branch by the action's
 * type and either changes a few fields itself or passes the action to a function for that kind.
 * Names, numbers and titles given by the user are first resolved to an id, a key or an index, and
 * a failure at that point comes back as a message. Some effects are only noted in the state, such
 * as pending_scroll and reveal_tab_block, and not carried out here.
 */
#include "desktop/src/window/actions.hpp"

#include <imgui.h>

#include <algorithm>
#include <type_traits>

#include "desktop/src/intent/words.hpp"
#include "desktop/src/app/search.hpp"
#include "desktop/src/window/app.hpp"

namespace desk {

namespace {

using Result = StepResult;

// Shared by set, find, tab, compute and reset, which thus fail with the same words.
constexpr std::string_view kNoCapability = "no capability is open (open one first)";

Result fail(std::string text) { return StepResult::fail(std::move(text)); }

// Trimmed, in Unicode lower case, "-" as "_": how models and capabilities are named.
std::string normalised(std::string_view text) {
    // " Free-Fall " becomes "free_fall"; a space inside the name stays a space.
    std::string out = unicode_lower(trim_white(text));
    std::replace(out.begin(), out.end(), '-', '_');
    return out;
}

bool ascii_equal_ignoring_case(std::string_view a, std::string_view b) {
    return a.size() == b.size() && ascii_lowercase(a) == ascii_lowercase(b);
}

// Gives a pointer to the row itself, not a copy, and null when no row has this id, which callers
// have to test for.
const IndexModel* index_row(std::string_view model_id) {
    for (const IndexModel& row : force_bundled_index()) {
        if (row.id == model_id) return &row;
    }
    return nullptr;
}

// Without an ImGui context there is no display to ask, so the width is 0. That lies below any
// positive threshold, and the actions then behave as in a narrow window.
float screen_width() { return ImGui::GetCurrentContext() ? ImGui::GetIO().DisplaySize.x : 0.0f; }

}  // namespace

// [SECTION] Names of models, capabilities and items

ArgResult<std::string> resolve_model_id(std::string_view model) {
    // Only kModelId can come out of this, found by its id or by its display name. The id is
    // compared as it stands, so it has to be in normalised form already to match here.
    std::string n = normalised(model);
    if (n == kModelId) return std::string(kModelId);
    if (const IndexModel* row = index_row(kModelId); row && normalised(row->display) == n) {
        return std::string(kModelId);
    }
    return ArgError{"no model \"" + std::string(model) + "\" in this app"};
}

// Looks through the keys (cap[0]) of every topic before it tries the second names (cap[1]), so a
// name can never win over another capability's key. What is returned is the key as the index
// spells it, not the text that was given.
ArgResult<std::string> resolve_capability_key(std::string_view model_id, std::string_view capability) {
    auto error = [](std::string text) { return ArgError{std::move(text)}; };
    const IndexModel* row = index_row(model_id);
    if (row == nullptr) return error("this model has no index");
    std::string c = normalised(capability);
    for (const IndexTopic& topic : row->topics) {
        for (const IndexCap& cap : topic.caps) {
            if (cap[0] == capability || normalised(cap[0]) == c) return cap[0];
        }
    }
    for (const IndexTopic& topic : row->topics) {
        for (const IndexCap& cap : topic.caps) {
            if (normalised(cap[1]) == c) return cap[0];
        }
    }
    return error("no capability \"" + std::string(capability) + "\" in " + row->display);
}

// Users count from 1 and the result counts from 0. A reference in words is tried first as a whole
// title, then as a set of words.
ArgResult<std::size_t> choose_item(const ItemRef& which, const std::vector<std::string>& titles) {
    if (const std::uint64_t* k = std::get_if<std::uint64_t>(&which)) {
        // Zero is ruled out first because 0 - 1 wraps round in an unsigned number. With three
        // titles, 3 gives index 2 and 4 is refused.
        if (*k >= 1 && *k - 1 < titles.size()) return static_cast<std::size_t>(*k - 1);
        return ArgError{"there is no number " + std::to_string(*k) + ": " + std::to_string(titles.size()) +
                        " on screen"};
    }
    const std::string& words = std::get<std::string>(which);
    std::string lw = unicode_lower(words);
    // A full pass for equal titles comes first, so "speed" finds "Speed" even if "Speed and time"
    // stands before it.
    for (std::size_t i = 0; i < titles.size(); ++i) {
        if (unicode_lower(titles[i]) == lw) return i;
    }
    std::vector<std::string> parts;
    for (std::size_t pos = 0; pos < lw.size();) {
        std::size_t start = lw.find_first_not_of(" \t\n\r\f\v", pos);
        if (start == std::string::npos) break;
        std::size_t end = lw.find_first_of(" \t\n\r\f\v", start);
        if (end == std::string::npos) end = lw.size();
        parts.push_back(lw.substr(start, end - start));
        pos = end;
    }
    // Each word has to occur somewhere in the title, in any order and also inside longer words:
    // "time speed" finds "Speed over time". The test for no words matters because all_of is true
    // for an empty list, and blank text would pick the first title.
    for (std::size_t i = 0; i < titles.size() && !parts.empty(); ++i) {
        std::string lt = unicode_lower(titles[i]);
        if (std::all_of(parts.begin(), parts.end(), [&](const std::string& p) { return lt.find(p) != std::string::npos; })) {
            return i;
        }
    }
    return ArgError{"nothing titled \"" + words + "\" on screen"};
}

// The titles keep the order of the figures, so an index into them is also one into open->figures.
// On success there is at least one title, which step_figure relies on.
ArgResult<std::vector<std::string>> figure_titles(const DesktopApp& app) {
    const OpenCapability* open = open_capability_of(app);
    if (open == nullptr) return ArgError{"no capability is open"};
    if (open->figures.empty()) return ArgError{"there is no figure on screen"};
    std::vector<std::string> titles;
    for (const FigureOnScreen& figure : open->figures) titles.push_back(figure.figure.title);
    return titles;
}

// Gives the question's reading only while it concerns the capability now open: the remembered pair
// has to match it, and the capability has to be the reading's first choice or one of its
// alternatives. The pointer leads into app.question_reading and must not be kept once that
// changes.
const QuestionReading* reading_for_open_capability(const DesktopApp& app) {
    const OpenCapability* open = open_capability_of(app);
    if (open == nullptr || !app.reading_capability || !app.question_reading) return nullptr;
    if (app.reading_capability->first != kModelId || app.reading_capability->second != open->key) return nullptr;
    const QuestionReading& reading = *app.question_reading;
    auto is_open = [&](const SearchHit& hit) { return hit.model_id == kModelId && hit.key == open->key; };
    if (is_open(reading.capability)) return &reading;
    for (const SearchHit& hit : reading.alternatives) {
        if (is_open(hit)) return &reading;
    }
    return nullptr;
}

namespace {

// [SECTION] Kinds with branches

// A narrow window's navigation drawer closes once something in it was
// chosen: what was chosen is under it.
void close_drawer(DesktopApp& app) {
    // Back to ByWidth and not Hidden, so that the window's width decides again from here on. In a
    // wide window, or in another mode, nothing changes.
    if (app.nav_mode == NavMode::Shown && screen_width() < kNavAutoWidth) app.nav_mode = NavMode::ByWidth;
}

// Both names are resolved before anything is changed, so a wrong name leaves the app as it was.
Result open_model_or_capability(DesktopApp& app, const act::Open& open) {
    auto model = resolve_model_id(open.model);
    if (model.index() == 1) return fail(std::get<ArgError>(model).text);
    const std::string& model_id = std::get<0>(model);
    if (!open.capability) {
        app.view = HomeView{};
        // The empty key stands for a model opened without a capability.
        app.opened_capability = std::pair<std::string, std::string>(model_id, "");
        app.unread_question.reset();
        close_drawer(app);
        return Result::ok();
    }
    auto key = resolve_capability_key(model_id, *open.capability);
    if (key.index() == 1) return fail(std::get<ArgError>(key).text);
    open_capability_clear_search(app, model_id, std::get<0>(key));
    close_drawer(app);
    return Result::ok();
}

Result choose_search_result(DesktopApp& app, std::uint64_t index) {
    // Runs the search again with the limit of 60 that the search action also uses, so that a
    // number means the same result in both.
    std::vector<SearchHit> hits = search_capabilities(app.search_text, 60);
    // Results are numbered from 1. Zero is tested first, since index - 1 would wrap round.
    if (index == 0 || index - 1 >= hits.size()) {
        if (hits.empty()) return fail("there are no search results (search first)");
        return fail("there are " + std::to_string(hits.size()) + " search results, not " + std::to_string(index));
    }
    app.selected_result = static_cast<std::size_t>(index - 1);
    app.result_follows_open = true;
    // The reference stays good during the call because hits belongs to this function, whatever
    // opening does to the app's own search state.
    const SearchHit& hit = hits[index - 1];
    open_capability_clear_search(app, hit.model_id, hit.key);
    close_drawer(app);
    return Result::ok();
}

// The value and unit a set action gives a field with a unit: "12 km" is 12
// and km when the action names no unit of its own.
std::pair<std::string, std::string> split_value_unit(const act::Set& set, const InputField& field) {
    std::string value(trim_white(set.value));
    // A unit named by the action wins, and the value is then not taken apart.
    if (set.unit) return {value, std::string(trim_white(*set.unit))};
    // An empty unit or "1" marks a pure number, so no unit is looked for in its text.
    if (field.si_unit.empty() || field.si_unit == "1") return {value, ""};
    return value_and_unit_text(qv::json_string(value));
}

// Finds the field by its symbol, checks the value against the field's type, stores it and marks
// the form as edited. A value that is not among the options of a choice or boolean field leaves
// the field unchanged.
Result set_input(DesktopApp& app, const act::Set& set) {
    OpenCapability* open = open_capability_of(app);
    if (open == nullptr) return fail(std::string(kNoCapability));
    CapabilityForm& form = open->form;
    InputField* field = nullptr;
    for (InputField& f : form.inputs) {
        // The symbol being solved for is an output at the moment, so it cannot be set.
        if (form.solvable_for_any && form.target && f.symbol == *form.target) continue;
        if (f.symbol == set.input || ascii_equal_ignoring_case(f.symbol, set.input)) {
            field = &f;
            break;
        }
    }
    if (field == nullptr) return fail("the open capability has no input \"" + set.input + "\"");
    std::pair<std::string, std::string> split = split_value_unit(set, *field);
    const std::string& value = split.first;
    const std::string& unit = split.second;
    if (field->type == "choice" || field->type == "boolean") {
        std::vector<std::string> options = field->type == "choice" ? field->choices
                                                                    : std::vector<std::string>{"true", "false"};
        // The options are tried before the word "default", so a choice that is itself called
        // "default" can still be picked.
        auto found = std::find_if(options.begin(), options.end(),
                                  [&](const std::string& o) { return ascii_equal_ignoring_case(o, value); });
        if (found != options.end()) {
            // Stores the option's own spelling: "TRUE" is kept as "true".
            field->value = *found;
        } else if (ascii_lowercase(value) == "default" && !field->required) {
            // An empty value stands for the default, which a required field does not accept.
            field->value.clear();
        } else {
            std::string joined;
            for (const std::string& o : options) joined += (joined.empty() ? "" : ", ") + o;
            return fail(set.input + " is one of: " + joined);
        }
    } else {
        field->value = value;
        bool pure_number = field->si_unit.empty() || field->si_unit == "1";
        if (pure_number && !unit.empty()) return fail(set.input + " has no unit");
        // Without a unit in the action the field keeps the one it has.
        if (!pure_number && !unit.empty()) field->unit = unit;
    }
    // Records the form's own symbol, which may differ in case from what the action wrote.
    open->last_set_input = field->symbol;
    mark_form_edited(app, *open);
    return Result::ok();
}

Result find_symbol(DesktopApp& app, const act::Find& find) {
    OpenCapability* open = open_capability_of(app);
    if (open == nullptr) return fail(std::string(kNoCapability));
    if (!open->form.solvable_for_any) {
        return fail("this capability is a procedure: its outputs are fixed (find is for a formula)");
    }
    for (const InputField& f : open->form.inputs) {
        if (f.symbol == find.symbol || ascii_equal_ignoring_case(f.symbol, find.symbol)) {
            // The target is stored in the form's spelling, because set_input compares it exactly
            // when it passes over the symbol solved for.
            open->form.target = f.symbol;
            mark_form_edited(app, *open);
            return Result::ok();
        }
    }
    return fail("the formula has no symbol \"" + find.symbol + "\"");
}

// The frames over which a chosen tab's block is brought into view.
constexpr std::uint8_t kRevealFrames = 4;

// A figure chosen out of the enlarged window is shown: the figures go in
// front of the block that shares their place under the tabs.
void show_figures(OpenCapability& open) {
    // The narrow and the wide layout keep separate tab states, and both are set so that the
    // figures are in front in either. In the wide one, 0 is the figures and 1 the explanation, as
    // in show_tab.
    open.narrow_tab = static_cast<std::uint8_t>(TabName::Figures);
    open.wide_tab = 0;
    open.reveal_tab_block = kRevealFrames;
}

// Enlarging sets only enlarged_index and leaves the selected figure and the tabs alone. The open
// capability is used without a null test below because figure_titles has already failed if there
// is none.
Result choose_figure(DesktopApp& app, const ItemRef& which, bool enlarge) {
    auto titles = figure_titles(app);
    if (titles.index() == 1) return fail(std::get<ArgError>(titles).text);
    auto chosen = choose_item(which, std::get<0>(titles));
    if (chosen.index() == 1) return fail(std::get<ArgError>(chosen).text);
    std::size_t i = std::get<0>(chosen);
    if (enlarge) {
        app.enlarged_index = i;
    } else {
        open_capability_of(app)->selected_figure = i;
        show_figures(*open_capability_of(app));
    }
    return Result::ok();
}

Result step_figure(DesktopApp& app, bool forward) {
    auto titles = figure_titles(app);
    if (titles.index() == 1) return fail(std::get<ArgError>(titles).text);
    std::size_t n = std::get<0>(titles).size();
    // Steps round in a circle. n is added before 1 is taken away so that the unsigned index cannot
    // go below zero: with three figures, back from 0 is (3 + 0 - 1) % 3 = 2, and forward from 2 is
    // 0.
    auto step = [&](std::size_t current) { return forward ? (current + 1) % n : (n + current - 1) % n; };
    // While a figure is enlarged the step moves that one, and the selection underneath stays.
    if (app.enlarged_index) {
        app.enlarged_index = step(*app.enlarged_index);
    } else {
        OpenCapability* open = open_capability_of(app);
        open->selected_figure = step(open->selected_figure);
        show_figures(*open);
    }
    return Result::ok();
}

// An unread question goes first, and the reference then counts among its closest capabilities.
// Otherwise it counts among the other readings of the question behind the open capability.
Result open_reading(DesktopApp& app, const ItemRef& which) {
    if (app.unread_question) {
        std::vector<std::string> titles;
        for (const SearchHit& hit : app.unread_question->closest) titles.push_back(hit.name);
        auto chosen = choose_item(which, titles);
        if (chosen.index() == 1) return fail("closest capabilities: " + std::get<ArgError>(chosen).text);
        // A copy, so that the id and key stay valid even if opening replaces the list they came
        // from.
        SearchHit hit = app.unread_question->closest[std::get<0>(chosen)];
        open_capability(app, hit.model_id, hit.key, true);
        return Result::ok();
    }
    if (const QuestionReading* reading = reading_for_open_capability(app)) {
        std::vector<const SearchHit*> others = other_alternatives(*reading, kModelId, open_capability_of(app)->key);
        std::vector<std::string> titles;
        for (const SearchHit* hit : others) titles.push_back(hit->name);
        auto chosen = choose_item(which, titles);
        if (chosen.index() == 1) return fail("other readings: " + std::get<ArgError>(chosen).text);
        SearchHit hit = *others[std::get<0>(chosen)];
        open_capability_with_reading(app, hit.model_id, hit.key);
        return Result::ok();
    }
    return fail("no question's reading is on screen");
}

Result close_reading(DesktopApp& app) {
    if (app.unread_question) {
        app.unread_question.reset();
    } else if (reading_for_open_capability(app) != nullptr) {
        // Clearing this is enough for reading_for_open_capability to return null; the reading
        // itself stays in question_reading.
        app.reading_capability.reset();
    } else {
        return fail("no question's banner is on screen");
    }
    return Result::ok();
}

Result close_something(DesktopApp& app) {
    // One thing is closed per action, the enlarged figure first. With the About box open as well,
    // a second close is needed.
    if (app.enlarged_index) {
        app.enlarged_index.reset();
    } else if (app.about_open) {
        app.about_open = false;
    } else {
        return fail("nothing to close (no enlarged figure, no About box)");
    }
    return Result::ok();
}

// Copies only the first value of a solved answer, as its raw text with a space and the unit after
// it when it has one: "12.5" and "m/s" give "12.5 m/s".
Result copy_answer(DesktopApp& app) {
    const OpenCapability* open = open_capability_of(app);
    if (open == nullptr) return fail("no capability is open");
    if (!open->answer || !open->answer->solved || open->answer->values.empty()) return fail("there is no answer to copy");
    const ShownValue& first = open->answer->values.front();
    std::string text = first.raw;
    if (!first.unit.empty()) text += " " + first.unit;
    // Without a shell nothing reaches a clipboard, but the action still succeeds and reports the
    // text under "copied".
    if (app.shell != nullptr) app.shell->set_clipboard(text);
    qv::JsonValue result = qv::json_object();
    qv::json_set(result, "copied", qv::json_string(text));
    return Result::ok(std::move(result));
}

Result show_tab(DesktopApp& app, TabName tab) {
    OpenCapability* open = open_capability_of(app);
    if (open == nullptr) return fail(std::string(kNoCapability));
    // The narrow layout takes any tab. The wide one reacts only to the figures and the
    // explanation, and for another tab keeps what it shows.
    open->narrow_tab = static_cast<std::uint8_t>(tab);
    if (tab == TabName::Figures) open->wide_tab = 0;
    if (tab == TabName::Explanation) open->wide_tab = 1;
    open->reveal_tab_block = kRevealFrames;
    return Result::ok();
}

void switch_theme(DesktopApp& app, ThemeChoice choice) {
    app.dark = choice == ThemeChoice::Toggle ? !app.dark : choice == ThemeChoice::Dark;
    apply_theme(app.dark);
    // Comes after apply_theme so that the script style has the last word.
    if (app.automation) apply_script_style();
}

void show_navigation(DesktopApp& app, ShowHide show) {
    // Toggle goes by what is visible now and not by nav_mode, since ByWidth alone does not tell
    // whether the panel shows.
    bool visible = navigation_visible(app.nav_mode, screen_width());
    bool shown = show == ShowHide::Toggle ? !visible : show == ShowHide::Show;
    // A narrow window's drawer that closes leaves the panel to the width:
    // hidden here, at the side again once the window is wide.
    const bool narrow = screen_width() < kNavAutoWidth;
    app.nav_mode = shown ? NavMode::Shown : narrow ? NavMode::ByWidth : NavMode::Hidden;
}

Result scroll(DesktopApp& app, const act::Scroll& s) {
    const auto& areas = app.last_layout.scroll_positions;
    // Only a region in the last layout can be scrolled, so one that was never drawn fails here and
    // leaves no scroll waiting.
    if (areas.find(s.region) == areas.end()) return fail("the " + s.region + " region is not on screen");
    // The kind is passed on as a number: 0 for an amount in points, 1 for the top, 2 for what
    // remains.
    std::uint32_t kind = s.amount.kind == ScrollAmount::Kind::Points ? 0 : s.amount.kind == ScrollAmount::Kind::Top ? 1 : 2;
    app.pending_scroll = PendingScroll{s.region, kind, s.amount.points};
    return Result::ok();
}

// The parameter is a plain function pointer, so a lambda given here cannot capture anything. As it
// returns nothing, ok means only that it was called.
Result needs_capability(DesktopApp& app, void (*then)(DesktopApp&)) {
    if (open_capability_of(app) == nullptr) return fail(std::string(kNoCapability));
    then(app);
    return Result::ok();
}

}  // namespace

// Every alternative of the variant goes through the same lambda, whose stated return type gives
// std::visit the single type it needs. A branch without a return of its own ends at the plain ok
// at the bottom.
StepResult apply_action(DesktopApp& app, const Action& action) {
    return std::visit(
        [&app](const auto& a) -> Result {
            using A = std::decay_t<decltype(a)>;
            if constexpr (std::is_same_v<A, act::Home>) {
                app.view = HomeView{};
                app.unread_question.reset();
            } else if constexpr (std::is_same_v<A, act::Search>) {
                app.search_text = a.query;
                // A new query starts again at the first result, as the old selection belonged to
                // another list.
                app.selected_result = 0;
                app.result_follows_open = false;
                // The results are shown at every size: a hidden navigation
                // comes out (over the content in a narrow window).
                if (!trim_white(a.query).empty() && !navigation_visible(app.nav_mode, screen_width())) {
                    app.nav_mode = NavMode::Shown;
                }
                qv::JsonValue result = qv::json_object();
                // The count stops at 60, the same limit as in choose_search_result, so each number
                // from 1 to this count can be chosen.
                std::size_t hits = search_capabilities(a.query, 60).size();
                qv::json_set(result, "results", qv::json_from_i64(static_cast<std::int64_t>(hits)));
                return Result::ok(std::move(result));
            } else if constexpr (std::is_same_v<A, act::Choose>) {
                return choose_search_result(app, a.index);
            } else if constexpr (std::is_same_v<A, act::Open>) {
                return open_model_or_capability(app, a);
            } else if constexpr (std::is_same_v<A, act::Ask>) {
                // Blank text is refused before ask_text is touched, so what stood in the ask box
                // is kept.
                if (trim_white(a.question).empty()) return fail("give a question");
                app.ask_text = a.question;
                submit_question(app);
            } else if constexpr (std::is_same_v<A, act::Set>) {
                return set_input(app, a);
            } else if constexpr (std::is_same_v<A, act::Find>) {
                return find_symbol(app, a);
            } else if constexpr (std::is_same_v<A, act::Compute>) {
                return needs_capability(app, [](DesktopApp& d) { start_compute(d); });
            } else if constexpr (std::is_same_v<A, act::Reset>) {
                return needs_capability(app, reset_to_worked_example);
            } else if constexpr (std::is_same_v<A, act::Tab>) {
                return show_tab(app, a.tab);
            } else if constexpr (std::is_same_v<A, act::SelectFigure>) {
                return choose_figure(app, a.which, false);
            } else if constexpr (std::is_same_v<A, act::Enlarge>) {
                return choose_figure(app, a.which, true);
            } else if constexpr (std::is_same_v<A, act::NextFigure>) {
                return step_figure(app, true);
            } else if constexpr (std::is_same_v<A, act::PreviousFigure>) {
                return step_figure(app, false);
            } else if constexpr (std::is_same_v<A, act::Reading>) {
                return open_reading(app, a.which);
            } else if constexpr (std::is_same_v<A, act::CloseReading>) {
                return close_reading(app);
            } else if constexpr (std::is_same_v<A, act::Close>) {
                return close_something(app);
            } else if constexpr (std::is_same_v<A, act::About>) {
                app.about_open = true;
            } else if constexpr (std::is_same_v<A, act::Theme>) {
                switch_theme(app, a.theme);
            } else if constexpr (std::is_same_v<A, act::Nav>) {
                show_navigation(app, a.show);
            } else if constexpr (std::is_same_v<A, act::Scroll>) {
                return scroll(app, a);
            } else if constexpr (std::is_same_v<A, act::Resize>) {
                // Without a shell the request is dropped and the action still counts as done.
                if (app.shell != nullptr) app.shell->request_size(a.width, a.height);
            } else if constexpr (std::is_same_v<A, act::CopyAnswer>) {
                return copy_answer(app);
            }
            // The runner's own kinds (Wait to Highlight) do nothing here.
            return Result::ok();
        },
        action);
}

}  // namespace desk
