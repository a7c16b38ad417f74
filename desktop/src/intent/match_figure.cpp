// Clauses about the answer's figures: next and previous, enlarge, show one
// by number or by the words of its title, show them all.
#include <algorithm>
#include <charconv>

#include "desktop/src/action/action_args.hpp"
#include "desktop/src/app/compute.hpp"
#include "desktop/src/app/data.hpp"
#include "desktop/src/intent/matchers.hpp"
#include "desktop/src/intent/words.hpp"
#include "desktop/src/app/figures.hpp"
#include "geospatial-analytics/src/model_id.hpp"

namespace desk {

namespace {

bool in(std::string_view w, std::initializer_list<std::string_view> list) {
    return std::find(list.begin(), list.end(), w) != list.end();
}

// Words that ask for a figure rather than describe one. They are dropped before title matching,
// because every remaining word must occur in the title.
constexpr std::string_view kCommandWords[] = {
    "figure", "figures", "graph", "plot", "chart", "diagram", "picture", "image", "drawing", "show", "me", "bigger",
    "larger", "enlarge", "zoom", "into", "full", "screen", "fullscreen", "make", "view", "open", "see", "blow",
    "up", "expand", "maximize", "magnify", "take", "screenshot", "big", "large", "please", "let", "look", "closer",
    "close", "at", "the", "a", "of", "on", "in", "larger", "enlarged", "display", "versus", "vs"};

}  // namespace

// Brings state.figure_titles up to date by computing the open capability with the inputs in the
// state. It does so only when parts_stale is set, so callers may call it freely before they read
// the titles. On an early return the titles stay as they were.
void figures_on_demand(IntentState& state) {
    if (!state.parts_stale) return;
    // Cleared before the work, so a failed attempt is not repeated for each clause; it runs again
    // only once the flag is set again.
    state.parts_stale = false;
    if (!state.capability_open) return;
    std::optional<std::pair<std::string, std::string>> path = split_model_path(*state.capability_open);
    if (!path || path->first != geo::kModelId) return;
    std::optional<CapabilityForm> form = capability_form(path->second);
    if (!form) return;
    for (InputField& field : form->inputs)
        for (const IntentInput& in : state.inputs)
            if (in.symbol == field.symbol) {
                // The form starts with its own values, and the state's values are laid over those
                // with the same symbol. The form's unit stays when the input has none.
                field.value = in.value;
                if (in.has_unit) field.unit = in.unit;
            }
    const ModelEntry& model = models()[0];
    ComputeResult result = compute_capability(model, request_of(*form));
    if (!result.answer.solved) return;
    // Title k in this list belongs to figure k + 1, the number used in actions and messages.
    state.figure_titles.clear();
    for (const ShownFigure& figure : make_answer_figures(model, result.request_json, state.dark, 1.0f))
        state.figure_titles.push_back(figure.title);
}

// Looks for a position first and then for words of a title. The result is a figure with its number
// counted from 1, a refusal with the text to show, or a default value when the clause names no
// figure.
FigureNamed figure_named_in(const Words& clause, IntentState& state) {
    if (has_word(clause, {"plot", "graph", "chart", "image", "figure", "figures", "diagram", "picture", "drawing"})) {
        figures_on_demand(state);
        // Must be read after figures_on_demand, which may change the number of titles.
        std::uint64_t n = state.figure_titles.size();
        auto out_of_range = [&](std::uint64_t p) {
            return FigureNamed{FigureNamed::Kind::Refusal, 0,
                               "there are " + std::to_string(n) + " figures, not " + std::to_string(p)};
        };
        // ordinal_position does not check its result against n: with three figures "ninth" still
        // gives 9. The range is therefore tested here, and the user gets "there are 3 figures, not
        // 9".
        if (std::optional<std::uint64_t> p = ordinal_position(clause, n)) {
            if (*p >= 1 && *p <= n) return {FigureNamed::Kind::Figure, *p, {}};
            return out_of_range(*p);
        }
        // Covers a number right after words that ordinal_position doesn't look at, as in "graph
        // 2".
        for (std::size_t k = 0; k + 1 < clause.size(); ++k)
            if (in(clause[k].lower, {"plot", "graph", "chart", "figure"}))
                if (std::optional<std::uint64_t> p = read_count(clause[k + 1].lower)) {
                    if (*p >= 1 && *p <= n) return {FigureNamed::Kind::Figure, *p, {}};
                    return out_of_range(*p);
                }
    } else if (!state.figure_titles.empty() || state.parts_stale) {
        figures_on_demand(state);
    }
    std::vector<std::string> title_words;
    std::vector<std::string> lowers;
    for (const IntentWord& w : clause) lowers.push_back(w.lower);
    for (const std::string& w : intent_content_words(lowers)) {
        if (std::find(std::begin(kCommandWords), std::end(kCommandWords), w) != std::end(kCommandWords)) continue;
        std::string stem = word_stem(w);
        if (!stem.empty()) title_words.push_back(stem);
    }
    // Nothing describes a title, so the caller picks a figure itself. Without this return, all_of
    // over an empty list would make each title a match.
    if (title_words.empty()) return {};
    struct Candidate {
        std::uint64_t number;
        std::size_t stems;
    };
    std::vector<Candidate> candidates;
    for (std::size_t k = 0; k < state.figure_titles.size(); ++k) {
        std::vector<std::string> stems = text_stems(state.figure_titles[k]);
        bool all = std::all_of(title_words.begin(), title_words.end(), [&](const std::string& t) {
            return std::find(stems.begin(), stems.end(), t) != stems.end();
        });
        if (all) candidates.push_back({k + 1, stems.size()});
    }
    // The fewer stems a title has beyond the words asked for, the closer it fits. The stable sort
    // keeps titles of equal length in figure order.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Candidate& a, const Candidate& b) { return a.stems < b.stems; });
    if (candidates.empty()) return {};
    // Title lengths of 2 and 4 stems settle on the first; 3 and 3 are a tie and lead to the
    // refusal.
    if (candidates.size() == 1 || candidates[0].stems < candidates[1].stems)
        return {FigureNamed::Kind::Figure, candidates[0].number, {}};
    std::string titles;
    for (const std::string& t : state.figure_titles) titles += (titles.empty() ? "" : "; ") + t;
    return {FigureNamed::Kind::Refusal, 0, "more than one figure fits: " + titles};
}

// Handles next and previous first, then checks that the clause concerns figures at all, and only
// then asks figure_named_in which one. When none is named, the figure in view is used if the
// wording allows it.
MatchResult match_figure(const Words& clause, IntentState& state) {
    bool next = has_word(clause, {"following", "forward", "next"});
    bool previous = has_word(clause, {"prev", "back", "before", "earlier", "previous", "preceding"});
    bool figure_word = has_word(clause, {"one", "plot", "graph", "chart", "image", "figure", "picture", "diagram"});
    bool plural = has_word(clause, {"plots", "graphs", "figures"});
    // A clause of one or two words, such as "go back", needs no figure word; a longer one does.
    // "next reading" and "previous page" are about something else and are left to other matchers.
    if (next != previous && (clause.size() < 3 || figure_word) &&
        !has_word(clause, {"reading", "result", "home", "page"})) {
        figures_on_demand(state);
        if (state.figure_titles.empty()) return reply("there is no figure on screen");
        return next ? plan_of(act::NextFigure{}) : plan_of(act::PreviousFigure{});
    }
    bool enlarge = has_word(clause, {"big", "zoom", "large", "bigger", "larger", "expand", "closer", "enlarge",
                                     "magnify", "maximize", "fullscreen"}) ||
                   find_phrase(clause, "full screen").found || find_phrase(clause, "blow up").found ||
                   find_phrase(clause, "close up").found;
    bool view_verb = has_word(clause, {"go", "see", "show", "open", "view", "look", "display"});
    // Only the presence of a position matters here, not its value. The 99 merely has to be nonzero
    // so that "last" counts as a position.
    bool concerns = enlarge || (view_verb && (figure_word || plural)) || (figure_word && ordinal_position(clause, 99));
    if (!concerns || has_word(clause, {"font", "text", "window"})) return NotClaimed{};
    // Without a capability there are no figures to count: say so before any count.
    if (state.view != "capability" && figure_word) return reply("there is no figure on screen (open a capability first)");
    FigureNamed named = figure_named_in(clause, state);
    if (named.kind == FigureNamed::Kind::Refusal) return reply(named.refusal);
    bool has_named = named.kind == FigureNamed::Kind::Figure;
    if (state.view != "capability") {
        if (figure_word || has_named) return reply("there is no figure on screen (open a capability first)");
        return NotClaimed{};
    }
    if (state.figure_titles.empty()) {
        if (figure_word || enlarge) return reply("there is no figure on screen now (the answer has none)");
        return NotClaimed{};
    }
    // "this figure" is the enlarged one, else the current one, else the first.
    std::uint64_t fallback = state.enlarged_figure.value_or(state.current_figure.value_or(1));
    std::optional<std::uint64_t> number;
    // A named figure wins over the fallback. Without a figure word, only a short clause or one
    // with "this", "that" or "it" may enlarge the fallback; a bare plural opens the figures tab.
    if (has_named) number = named.number;
    else if (figure_word) number = fallback;
    else if (enlarge && (clause.size() < 4 || has_word(clause, {"this", "that", "it"}))) number = fallback;
    else if (plural) return plan_of(act::Tab{TabName::Figures});
    else return NotClaimed{};
    // When figures are not shown one at a time, picking out one of them means enlarging it.
    if (enlarge || !state.one_at_a_time) {
        // Recorded at once so that a later clause read with the same state sees it: "make it
        // smaller" can then close this figure.
        state.enlarged_figure = *number;
        return plan_of(act::Enlarge{*number});
    }
    return plan_of(act::SelectFigure{*number});
}

}  // namespace desk
