// The phrases that drive the window itself, tried before the matcher chain.
#include <algorithm>

#include "desktop/src/intent/matchers.hpp"
#include "desktop/src/intent/sentence_words.hpp"
#include "desktop/src/intent/words.hpp"

namespace desk {

namespace {

bool in(std::string_view w, std::initializer_list<std::string_view> list) {
    return std::find(list.begin(), list.end(), w) != list.end();
}

bool is_on_screen(const IntentState& s, const std::string& part) {
    return std::find(s.on_screen_parts.begin(), s.on_screen_parts.end(), part) != s.on_screen_parts.end();
}

// Replaces each character found in the set: "figure:2" with "_:" and '-' becomes "figure-2".
std::string with_blanks(std::string text, std::string_view replaced, char by) {
    for (char& c : text)
        if (replaced.find(c) != std::string_view::npos) c = by;
    return text;
}

// Claims a clause only if its whole wording is on this list, so "take me to the main page" goes
// home, while "open home loans" stops at "loans" and is left for other readers.
MatchResult match_home(const Words& clause) {
    for (const IntentWord& w : clause)
        if (!in(w.lower, {"go", "me", "to", "us", "the", "all", "way", "get", "back", "take", "home", "page", "main",
                          "show", "open", "head", "jump", "start", "bring", "screen", "return", "navigate",
                          "beginning"}))
            return NotClaimed{};
    // A destination word is required as well; "go back" passes the list but names none, so it can
    // reach match_close.
    if (!has_word(clause, {"beginning", "start", "home", "main"})) return NotClaimed{};
    if (clause.size() == 1 && clause[0].lower == "start") return NotClaimed{};
    return plan_of(act::Home{});
}

MatchResult match_nav(const Words& clause) {
    if (!has_word(clause, {"nav", "menu", "pane", "side", "panel", "drawer", "sidebar", "navigation"}) ||
        has_word(clause, {"theme", "figure"}))
        return NotClaimed{};
    // When both a show word and a hide word occur, neither wins, and only a toggle word can still
    // claim the clause.
    bool show = has_word(clause, {"show", "open", "reveal", "expand", "unhide", "display", "bring"});
    bool hide = has_word(clause, {"hide", "remove", "dismiss", "close", "collapse", "minimize"});
    if (hide && !show) return plan_of(act::Nav{ShowHide::Hide});
    if (show && !hide) return plan_of(act::Nav{ShowHide::Show});
    if (has_word(clause, {"flip", "toggle", "switch"})) return plan_of(act::Nav{ShowHide::Toggle});
    return NotClaimed{};
}

MatchResult match_theme(const Words& clause) {
    bool dark = has_word(clause, {"dark", "night", "black", "darker"});
    bool light = has_word(clause, {"day", "light", "white", "bright", "lighter", "brighter"});
    bool theme_word = has_word(clause, {"mode", "modes", "theme", "themes", "color", "colors", "colour", "colours",
                                        "scheme", "background", "appearance"});
    bool switch_word = has_word(clause, {"go", "use", "set", "put", "turn", "make", "flip", "switch", "change",
                                         "toggle", "enable", "activate"});
    // Exactly one of the two themes is named. If both are, the clause is not claimed, because the
    // toggle test below requires that dark is absent.
    if (dark != light) {
        // A clause of one or two words, such as "dark please", is enough by itself; a longer one
        // needs a theme or switch word, so a sentence that merely mentions light is left alone.
        if (!(theme_word || switch_word || clause.size() <= 2)) return NotClaimed{};
        // An off word inverts the choice: "turn off dark mode" compares true with true, which
        // gives false and so Light, while "turn off light mode" gives Dark.
        bool to_dark = dark != has_word(clause, {"off", "exit", "leave", "disable", "deactivate"});
        return plan_of(act::Theme{to_dark ? ThemeChoice::Dark : ThemeChoice::Light});
    }
    // With no theme named, "switch theme" toggles. Graph and figure words rule this out, so that
    // "change the color of the graph" does not alter the window.
    if (!dark && theme_word && (switch_word || has_word(clause, {"opposite", "other"})) &&
        !has_word(clause, {"graph", "figure"}))
        return plan_of(act::Theme{ThemeChoice::Toggle});
    return NotClaimed{};
}

// The region a picture is asked of, by the words that name a part of the window.
std::optional<std::string> region_of_words(const Words& region_words) {
    std::vector<std::string> texts;
    for (const IntentWord& w : region_words) texts.push_back(w.lower);
    struct Group {
        std::vector<std::string_view> names;
        const char* region;
    };
    static const std::vector<Group> groups = {
        {{"enlarged", "zoomed", "big"}, "enlarged"},
        {{"figures", "graphs", "plots", "charts", "diagrams"}, "figures"},
        {{"answer", "result", "results", "output", "outputs"}, "answer"},
        {{"inputs", "form", "values"}, "inputs"},
        {{"explanation", "meaning", "formula"}, "explanation"},
        {{"navigation", "sidebar", "menu"}, "navigation"},
        {{"search"}, "search_box"},
        {{"question", "banner"}, "reading"}};
    // The order of the groups decides, not the order of the words: "meaning of the result" gives
    // "answer", because that group is tried before "explanation".
    for (const Group& g : groups)
        for (std::string_view name : g.names)
            if (any_word_stem_equals(texts, name)) return std::string(g.region);
    return std::nullopt;
}

MatchResult match_screenshot(const Words& clause, IntentState& state) {
    // The first list asks for a picture by itself; words such as "image" or "picture" also need a
    // verb like "take" or "save".
    bool asks = has_word(clause, {"capture", "snapshot", "screenshot", "screengrab", "screenshots"}) ||
                (has_word(clause, {"png", "shot", "photo", "image", "picture"}) &&
                 has_word(clause, {"get", "take", "save", "grab", "make"}));
    if (!asks) return NotClaimed{};
    std::optional<std::string> file;
    for (const IntentWord& w : clause)
        if (w.lower.ends_with(".png")) {
            // The typed form is kept so that the file name does not lose its capitals; the first
            // such word wins.
            file = w.written;
            break;
        }
    Words region_words;
    // Words after "of" name the region. Without "of", whatever follows the screenshot word is
    // taken, unless a naming word such as "called" comes next.
    PhrasePosition of = find_phrase(clause, "of");
    if (of.found) {
        region_words = slice(clause, of.index + 1);
    } else {
        for (std::size_t k = 0; k < clause.size(); ++k) {
            if (!in(clause[k].lower, {"screenshot", "screengrab", "snapshot", "capture"})) continue;
            if (k + 1 < clause.size() && in(clause[k + 1].lower, {"called", "named", "as", "to"})) break;
            region_words = slice(clause, k + 1);
            break;
        }
    }
    // Cuts the file name off the region: "the answer as a.png" becomes "the answer".
    for (std::size_t k = 0; k < region_words.size(); ++k)
        if (in(region_words[k].lower, {"called", "named", "as", "to"})) {
            region_words.resize(k);
            break;
        }
    std::optional<std::string> region;
    // Words for the whole window leave the region unset, as does naming no region at all.
    if (!region_words.empty() && !has_word(region_words, {"app", "all", "whole", "window", "screen", "everything"})) {
        // Figures are tried before the general names, so a particular figure is not taken for the
        // whole group of figures, and a refusal ends the clause with its own text.
        FigureNamed named = figure_named_in(region_words, state);
        if (named.kind == FigureNamed::Kind::Refusal) return reply(named.refusal);
        // The figure that is enlarged now is asked for as "enlarged_figure"; another one, say 2,
        // becomes "figure:2".
        if (named.kind == FigureNamed::Kind::Figure)
            region = state.enlarged_figure == named.number ? std::string("enlarged_figure")
                                                           : "figure:" + std::to_string(named.number);
        else
            region = region_of_words(region_words);
        if (!region)
            return reply("no part of the window is called \"" + written_text(region_words) +
                         "\"; a picture can show the window, the answer, the inputs, the figures, one figure or the "
                         "explanation");
        // The check applies only while the part list describes the window. After a planned action
        // the part may have appeared, and an empty list says nothing about what is shown.
        if (!state.parts_stale && !state.on_screen_parts.empty() && !is_on_screen(state, *region))
            return reply("the " + with_blanks(*region, "_:", ' ') + " is not on screen now");
    }
    // A file name from the clause comes first; otherwise region "figure:2" gives
    // "screenshot-figure-2.png".
    std::string name = file ? *file
                       : region ? "screenshot-" + with_blanks(*region, "_:", '-') + ".png"
                                : std::string("screenshot.png");
    return plan_of(act::Screenshot{name, region});
}

MatchResult match_close(const std::string& phrase, const IntentState& state) {
    // Phrases that name the banner come first, so they close it even while a figure is enlarged.
    if (in(phrase, {"hide the banner", "close the banner", "hide the reading", "close the reading",
                    "close the message", "close the question", "dismiss the banner", "dismiss the message"})) {
        if (state.reading_shown) return plan_of(act::CloseReading{});
        return reply("no question's banner is on screen");
    }
    if (!in(phrase, {"esc", "done", "back", "close", "escape", "dismiss", "go back", "close it", "close this",
                     "close that", "dismiss it", "never mind", "normal size", "close about", "back to normal",
                     "shrink it back", "make it normal", "close the plot", "exit fullscreen", "close the popup",
                     "close the image", "close the graph", "close the figure", "exit full screen",
                     "close the window", "close the picture", "leave full screen", "close the about box",
                     "close the enlarged figure"}))
        return NotClaimed{};
    // What lies over the page is closed before any navigation, so "back" with an enlarged figure
    // closes the figure and stays on the page.
    if (state.enlarged_figure || state.about_shown) return plan_of(act::Close{});
    // Steps up one level at a time: from a capability to its model, and from a model to the home
    // page.
    if (phrase == "back" || phrase == "go back") {
        if (state.view == "model") return plan_of(act::Home{});
        if (state.view == "capability" && state.model_id) return plan_of(act::Open{*state.model_id, std::nullopt});
        return reply("This is the home page already.");
    }
    // Reached by general words such as "close" or "done" once no figure or About box is open.
    if (state.reading_shown) return plan_of(act::CloseReading{});
    return reply("nothing to close: no figure is enlarged and the About box is not open");
}

}  // namespace

// Tries the readers in a fixed order, and the first that claims the clause decides. A reply text
// counts as claimed too, so later readers do not see that clause.
MatchResult match_builtin(const Words& clause, IntentState& state) {
    std::string phrase = joined_lower(clause);
    // A plan with no actions and only a note shows the text without doing anything.
    if (in(phrase, {"help", "commands", "what can i do", "show commands", "list commands", "what can i say",
                    "what can you do", "how do i use this", "how does this work", "what do you understand"}))
        return IntentPlan{{}, std::string(kIntentHelp)};
    // Runs before the readers that plan actions, so a refused verb is answered even if the rest of
    // the clause would match one of them.
    if (MatchResult refused = refused_verb_reply(clause); !std::holds_alternative<NotClaimed>(refused)) return refused;
    if (in(phrase, {"quit", "exit", "quit qarven", "quit the app", "exit the app", "close qarven", "close the app",
                    "close the window", "quit the program", "exit the program", "close the program"}))
        return plan_of(act::Quit{});
    // These three need only the clause; the readers after them also look at the state.
    for (auto test : {match_home, match_nav, match_theme})
        if (MatchResult r = test(clause); !std::holds_alternative<NotClaimed>(r)) return r;
    if (in(phrase, {"about", "about box", "show about", "open about", "about the app", "about this app",
                    "show the about box", "open the about box", "show about this app"}))
        return plan_of(act::About{});
    if (phrase == "version" || (has_word(clause, {"version"}) && has_word(clause, {"which", "what", "show", "tell"})))
        return IntentPlan{{}, "This is QARVEN " + state.app_version + "."};
    if (MatchResult r = match_screenshot(clause, state); !std::holds_alternative<NotClaimed>(r)) return r;
    // The word "copy" claims the clause wherever it stands, and the view decides between the
    // action and the reply.
    if (has_word(clause, {"copy"})) {
        if (state.view == "capability") return plan_of(act::CopyAnswer{});
        return reply("there is no answer to copy (open a capability first)");
    }
    // Comes last because its plain words, such as "done" or "back", depend on what is open; a
    // phrase not on its lists is returned as not claimed.
    return match_close(phrase, state);
}

}  // namespace desk
