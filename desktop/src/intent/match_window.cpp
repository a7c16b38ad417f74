// Compute, reset, tab, solve-for, scroll, resize and wait clauses.
#include <algorithm>
#include <cmath>

#include "desktop/src/action/action_args.hpp"
#include "desktop/src/intent/matchers.hpp"
#include "desktop/src/intent/words.hpp"

namespace desk {

namespace {

bool in(std::string_view w, std::initializer_list<std::string_view> list) {
    return std::find(list.begin(), list.end(), w) != list.end();
}

const char* kNoCapability = "no capability is open (open one first)";

}  // namespace

// The whole clause must equal one of the phrases. "calculate" alone is claimed, but "calculate the
// distance" is not and can still reach match_find.
MatchResult match_compute_reset(const Words& clause, std::string_view view) {
    std::string phrase = joined_lower(clause);
    bool compute =
        in(phrase, {"go", "run", "solve", "run it", "compute", "refresh", "solve it", "evaluate", "recompute",
                    "calculate", "compute it", "solve this", "recalculate", "evaluate it", "work it out",
                    "do the math", "compute now", "compute this", "calculate it", "compute again", "calculate now",
                    "calculate this", "calculate again", "update the answer", "compute the answer",
                    "run the computation", "calculate the answer"});
    bool reset =
        in(phrase, {"undo", "reset", "revert", "restore", "reset it", "undo that", "start over", "default values",
                    "undo my changes", "original values", "reset everything", "reset the inputs", "reset the values",
                    "reset to default", "the default values", "restore the example", "restore the defaults",
                    "put the example back", "reset to the defaults", "use the worked example",
                    "use the original values", "restore the worked example", "back to the worked example",
                    "reset to the worked example", "go back to the worked example"});
    if (!compute && !reset) return NotClaimed{};
    // The view is checked after the phrase is recognised, so this refusal cannot take a clause
    // that belongs to another reader.
    if (view != "capability") return reply(kNoCapability);
    return compute ? plan_of(act::Compute{}) : plan_of(act::Reset{});
}

// Like match_compute_reset, this compares the whole clause, so a longer question that merely
// starts with "why" is not taken for a request to show a tab.
MatchResult match_tab(const Words& clause, const IntentState& state) {
    std::string phrase = joined_lower(clause);
    std::optional<TabName> tab;
    if (in(phrase, {"why", "explain", "explain it", "explanation", "explain this", "what this means",
                    "what does it mean", "explain the answer", "what does this mean", "show the explanation",
                    "show what this means", "show me the explanation", "what does the answer mean"}))
        tab = TabName::Explanation;
    else if (in(phrase, {"inputs", "the inputs", "inputs tab", "show inputs", "show the inputs", "show me the inputs"}))
        tab = TabName::Inputs;
    else if (in(phrase, {"figures", "the figures", "figures tab", "show figures", "show the plots", "show the graphs",
                         "show the figures", "show me the figures"}))
        tab = TabName::Figures;
    if (!tab) return NotClaimed{};
    if (state.view != "capability") return reply(kNoCapability);
    std::optional<std::string> note;
    // The explanation goes along as the plan's note, so the caller gets its text together with the
    // change of tab. The other tabs carry no note.
    if (*tab == TabName::Explanation) note = state.explanation;
    return plan_of(act::Tab{*tab}, note);
}

// Reads a request to solve for one input. Each failure, even a name that fits several inputs,
// returns unclaimed rather than a refusal, because the search and open readers come later and may
// want the same words.
MatchResult match_find(const Words& clause, const IntentState& state) {
    std::size_t skip = 0;
    for (std::string_view verb : {"solve for", "find", "calculate", "compute", "get", "work out"})
        if (starts_with_phrase(clause, verb)) {
            // A verb has one word more than it has spaces, so "solve for" skips 2 words and "find"
            // skips 1.
            skip = static_cast<std::size_t>(std::count(verb.begin(), verb.end(), ' ')) + 1;
            break;
        }
    if (skip == 0 || skip >= clause.size()) return NotClaimed{};
    Words rest = slice(clause, skip);
    // A number or an equals sign means the clause also gives values, which a plain solve-for
    // request does not.
    for (const IntentWord& w : rest)
        if (is_number_text(w.lower) || w.lower == "=") return NotClaimed{};
    if (!state.can_find) return NotClaimed{};
    InputLookup found = find_input(state.inputs, rest);
    if (const auto* input = std::get_if<const IntentInput*>(&found)) return plan_of(act::Find{(*input)->symbol});
    return NotClaimed{};
}

// Claims a clause with "scroll" anywhere in it, but "page up" and "page down" just at its start.
// The amount and the region are worked out separately, and both have defaults, so "scroll" alone
// is a complete command.
MatchResult match_scroll(const Words& clause, std::string_view view) {
    if (!has_word(clause, {"scroll"}) && !starts_with_phrase(clause, "page down") &&
        !starts_with_phrase(clause, "page up"))
        return NotClaimed{};
    // The default is 300 points down; a negative amount moves up.
    ScrollAmount amount{ScrollAmount::Kind::Points, 300.0f};
    // The ends are tested before the direction, so "scroll up to the top" goes to the top instead
    // of moving 300 points.
    if (has_word(clause, {"top", "start", "beginning"})) amount.kind = ScrollAmount::Kind::Top;
    else if (has_word(clause, {"end", "bottom"})) amount.kind = ScrollAmount::Kind::Bottom;
    else if (has_word(clause, {"up"})) amount.points = -300.0f;
    struct Group {
        std::initializer_list<std::string_view> words;
        const char* region;
    };
    // The first group with a word in the clause wins, so the order matters: "scroll the list of
    // models" moves the navigation, although "models" is in a later group.
    static const Group groups[] = {{{"menu", "list", "sidebar", "navigation"}, "navigation"},
                                   {{"form", "inputs"}, "inputs"},
                                   {{"result", "answer"}, "answer"},
                                   {{"meaning", "explanation"}, "explanation"},
                                   {{"models", "cards", "home"}, "home"},
                                   {{"topics", "model", "capabilities"}, "model"}};
    // When the clause names no region, the view decides, and any view other than the model or home
    // page scrolls its inputs.
    std::string region = view == "model" ? "model" : view == "home" ? "home" : "inputs";
    for (const Group& g : groups)
        if (has_word(clause, g.words)) {
            region = g.region;
            break;
        }
    // This program's home page is its model page, drawn as the region
    // "model": a scroll of the home page scrolls what is on screen.
    if (region == "home") region = "model";
    return plan_of(act::Scroll{region, amount});
}

// Needs exactly two numbers joined by "x" or "by", the width first. push_piece has already split
// "1280x800" into three words, so both spellings arrive here in the same form.
MatchResult match_resize(const Words& clause) {
    if (!has_word(clause, {"size", "resize", "window"})) return NotClaimed{};
    std::vector<float> numbers;
    for (const IntentWord& w : clause)
        if (std::optional<float> v = read_f32(w.lower)) numbers.push_back(*v);
    // A clause that mentions the window but gives no pair of numbers is left to the other readers.
    if (numbers.size() != 2 || !has_word(clause, {"x", "by"})) return NotClaimed{};
    // The numbers are put back into one argument text so that the checks and the error text of
    // parse_window_size apply here too.
    ArgResult<WindowSize> size = parse_window_size(float_arg_text(numbers[0]) + "x" + float_arg_text(numbers[1]));
    if (const auto* error = std::get_if<ArgError>(&size)) return reply(error->text);
    const WindowSize& s = std::get<WindowSize>(size);
    return plan_of(act::Resize{s.width, s.height});
}

// "wait" alone, or with "until done", waits for idle. Otherwise the first number in the clause
// gives the time, and a clause with neither is not claimed.
MatchResult match_wait(const Words& clause) {
    if (!has_word(clause, {"wait", "hold", "pause"})) return NotClaimed{};
    if (clause.size() == 1 || find_phrase(clause, "until done").found || find_phrase(clause, "until it is done").found)
        return plan_of(act::WaitIdle{});
    for (std::size_t k = 0; k < clause.size(); ++k) {
        std::optional<NumberReading> r = read_number_at(clause, k);
        if (!r) continue;
        double ms = 0;
        std::size_t after = k + r->words_used;
        // Minutes are recognised from the word after the reading, and before the test for a
        // missing unit, which would take them as seconds. So "wait 2 min" is 120000 ms and "wait
        // 3" is 3000 ms.
        if (after < clause.size() && clause[after].lower == "min") ms = r->number * 60000.0;
        else if (!r->unit || *r->unit == "s") ms = r->number * 1000.0;
        else if (*r->unit == "ms") ms = r->number;
        else return NotClaimed{};
        // Written as a negated range so that a NaN, which fails both comparisons, is refused too.
        // The check must come before the cast below, because converting a negative or too large
        // double to an unsigned integer is undefined.
        if (!(ms >= 0.0 && ms <= 600000.0)) return reply("a wait is at most 10 minutes");
        // Rounds to whole milliseconds, so 0.0016 s becomes 2 ms.
        return plan_of(act::Wait{static_cast<std::uint64_t>(std::round(ms))});
    }
    return NotClaimed{};
}

}  // namespace desk
