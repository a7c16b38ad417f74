// Questions about what the window shows ("where am i", "what is the
// azimuth"), and clauses that search or choose a search result or reading.
#include <algorithm>
#include <charconv>

#include "desktop/src/action/action_args.hpp"
#include "desktop/src/app/data.hpp"
#include "desktop/src/intent/matchers.hpp"
#include "desktop/src/intent/words.hpp"
#include "desktop/src/app/search.hpp"
#include "qv-engine/src/text/utf8.hpp"

namespace desk {

namespace {

bool in(std::string_view w, std::initializer_list<std::string_view> list) {
    return std::find(list.begin(), list.end(), w) != list.end();
}

// Counts spaces, so the words of a phrase must be separated by exactly one space.
std::size_t phrase_words(std::string_view phrase) {
    return static_cast<std::size_t>(std::count(phrase.begin(), phrase.end(), ' ')) + 1;
}

// The most words skipped by a phrase of the list that begins the clause; 0 for none.
std::size_t longest_leading_phrase(const Words& clause, std::initializer_list<std::string_view> phrases) {
    std::size_t skip = 0;
    // Takes the longest match, so the order of the phrases in a list doesn't matter.
    for (std::string_view p : phrases)
        if (starts_with_phrase(clause, p)) skip = std::max(skip, phrase_words(p));
    return skip;
}

// Decodes one UTF-8 character, changes its case and appends the remaining bytes unchanged, so a
// meaning that starts with a non-ASCII letter is not cut in the middle.
std::string upper_first(const std::string& text) {
    if (text.empty()) return text;
    std::size_t pos = 0;
    char32_t c = qv::utf8_next(text, pos);
    std::string out;
    // In these Latin, Greek and Cyrillic ranges the capital lies 32 code points below the small
    // letter. U+00F7 is the division sign and U+03C2 the final sigma; neither has a capital there,
    // so both are left alone.
    if (c >= 'a' && c <= 'z') c -= 32;
    else if ((c >= 0xE0 && c <= 0xFE && c != 0xF7) || (c >= 0x3B1 && c <= 0x3C9 && c != 0x3C2) || (c >= 0x430 && c <= 0x44F)) c -= 32;
    qv::utf8_append(out, c);
    return out + text.substr(pos);
}

// With meaning "azimuth", symbol "azi1", value "45" and unit "deg" this gives "Azimuth azi1 is 45
// deg."
std::string value_sentence(const AnswerValue& v) {
    std::string name = v.meaning.empty() ? v.symbol : upper_first(v.meaning) + " " + v.symbol;
    return name + " is " + v.value + (v.unit.empty() ? "" : " " + v.unit) + ".";
}

std::string where_am_i(const IntentState& state) {
    std::string path;
    for (const std::string& n : state.path_names) path += (path.empty() ? "" : " / ") + n;
    return "On screen: " + (path.empty() ? std::string("the home page") : path) + ".";
}

bool contains_all(const std::vector<std::string>& stems, const std::vector<std::string>& query) {
    // all_of is true for an empty list, so without this test a question with no usable stems would
    // match every value.
    if (query.empty()) return false;
    return std::all_of(query.begin(), query.end(),
                       [&](const std::string& q) { return std::find(stems.begin(), stems.end(), q) != stems.end(); });
}

// A plan with text only: the question is answered and no action is run.
MatchResult note(std::string text) { return IntentPlan{{}, std::move(text)}; }

std::optional<std::uint64_t> read_position_number(std::string_view w) {
    while (!w.empty() && w[0] == '#') w.remove_prefix(1);
    return read_count(w);
}

}  // namespace

// Returns the first position found from left to right. The result is not checked against count,
// which serves only "last" and "bottom", so callers must reject 0 and numbers beyond their list.
std::optional<std::uint64_t> ordinal_position(const Words& words, std::uint64_t count) {
    static const std::pair<std::string_view, std::uint64_t> ordinals[] = {
        {"first", 1}, {"1st", 1},  {"top", 1},     {"second", 2}, {"2nd", 2},   {"third", 3},  {"3rd", 3},
        {"fourth", 4}, {"4th", 4}, {"fifth", 5},   {"5th", 5},    {"sixth", 6}, {"6th", 6},    {"seventh", 7},
        {"7th", 7},   {"eighth", 8}, {"8th", 8},   {"ninth", 9},  {"9th", 9},   {"tenth", 10}, {"10th", 10}};
    for (std::size_t k = 0; k < words.size(); ++k) {
        const std::string& w = words[k].lower;
        for (const auto& [word, n] : ordinals)
            if (w == word) return n;
        // In an empty list "last" names no position, and the scan goes on.
        if ((w == "last" || w == "bottom") && count != 0) return count;
        // The noun counts only if a number follows: "result 3" gives 3, while "result page" is
        // passed over.
        if (in(w, {"#", "no", "hit", "match", "number", "result", "option", "figure", "reading", "suggestion"}) &&
            k + 1 < words.size())
            if (std::optional<std::uint64_t> n = read_position_number(words[k + 1].lower)) return n;
        // Handles the sign and number written as one word, "#3"; a separate "#" is covered by the
        // list above.
        if (w.size() > 1 && w[0] == '#')
            if (std::optional<std::uint64_t> n = read_position_number(w)) return n;
    }
    return std::nullopt;
}

// Answers a question from the state and changes nothing. After the fixed questions about the page
// and theme it looks in the answer's values, then in the outputs of a refused capability, and last
// in the inputs. What fits none of these is not claimed.
MatchResult match_read_value(const Words& clause, const IntentState& state) {
    Words words;
    for (const IntentWord& w : clause)
        if (w.lower != "?") words.push_back(w);
    if (in(joined_lower(words), {"where am i", "what am i looking at", "what's open", "which capability is this",
                                 "what is open", "what is this", "what's on screen", "what is on screen",
                                 "what page is this"}))
        return note(where_am_i(state));
    // The longest opening counts, so "what is" removes both words although "what" alone is in the
    // list too.
    std::size_t skip = longest_leading_phrase(
        clause, {"what is", "what's", "whats", "what are", "how much is", "how big is", "how large is", "how high is",
                 "tell me", "show me", "give me", "read me", "say", "what does", "what value is", "what was",
                 "how much", "what", "value of"});
    if (skip == 0) return NotClaimed{};
    Words rest;
    for (std::size_t k = skip; k < clause.size(); ++k)
        if (!in(clause[k].lower, {"?", "to", "be", "on", "at", "now", "out", "set", "here", "come", "used", "equal",
                                  "shown", "right", "given", "typed", "equals", "screen", "entered", "currently"}))
            rest.push_back(clause[k]);
    if (rest.empty()) return NotClaimed{};
    std::vector<std::string> lowers;
    for (const IntentWord& w : rest) {
        // A number or an equals sign means the clause gives a value rather than asks for one.
        if (is_number_text(w.lower) || w.lower == "=") return NotClaimed{};
        lowers.push_back(w.lower);
    }
    std::vector<std::string> content = intent_content_words(lowers);
    if (content.size() > 6) return NotClaimed{};
    // Articles are removed from the joined text only, so that "the answer" equals "answer" in the
    // comparisons below.
    std::string text = joined_lower(rest);
    while (text.starts_with("the ")) text.erase(0, 4);
    while (text.starts_with("a ")) text.erase(0, 2);
    if (in(text, {"open", "this", "this page"})) return note(where_am_i(state));
    if (in(text, {"mode", "theme"})) return note(std::string("The ") + (state.dark ? "dark" : "light") + " theme.");
    // The questions above can be answered on any page; the ones below need an open capability.
    if (state.view != "capability") return NotClaimed{};
    bool refused = state.answer_state == "refused";
    // "it" and "the answer" mean the first answer value, or the reason when the capability refused
    // the inputs.
    if (in(text, {"it", "answer", "result", "output"})) {
        if (refused) return note("There is no number: " + state.answer_message);
        if (!state.answer_values.empty()) return note(value_sentence(state.answer_values.front()));
        return NotClaimed{};
    }
    std::vector<std::string> query = query_stems(content);
    const AnswerValue* by_symbol = nullptr;
    // Keeps the first value whose symbol is one of the words, compared in lower case.
    for (const AnswerValue& v : state.answer_values)
        if (!by_symbol && std::find(lowers.begin(), lowers.end(), unicode_lower(v.symbol)) != lowers.end()) by_symbol = &v;
    // A partial match has all the stems asked for somewhere in its meaning; an exact one has the
    // same stems in the same order and no others.
    std::vector<const AnswerValue*> partial, exact;
    for (const AnswerValue& v : state.answer_values) {
        std::vector<std::string> stems = text_stems(v.meaning);
        if (!contains_all(stems, query)) continue;
        partial.push_back(&v);
        if (stems == query) exact.push_back(&v);
    }
    // A single partial match decides, then a single exact one among several, and in both cases a
    // symbol in the question takes precedence. With meanings "azimuth" and "back azimuth", asking
    // for "azimuth" fits both but is exact for the first. A symbol on its own decides only when no
    // meaning matches.
    const AnswerValue* chosen = nullptr;
    if (partial.size() == 1) chosen = by_symbol ? by_symbol : partial[0];
    else if (exact.size() == 1) chosen = by_symbol ? by_symbol : exact[0];
    else if (partial.empty() && by_symbol) chosen = by_symbol;
    if (chosen) {
        if (refused) return note("There is no " + chosen->meaning + " now: " + state.answer_message);
        return note(value_sentence(*chosen));
    }
    // Several meanings fit and none stands out, so the user is asked which one instead of getting
    // an arbitrary value.
    if (partial.size() >= 2) {
        std::vector<std::pair<std::string, std::string>> pairs;
        for (const AnswerValue* v : partial) pairs.emplace_back(v->symbol, v->meaning);
        std::string list;
        for (const std::string& label : paired_labels(pairs)) list += (list.empty() ? "" : ", ") + label;
        return note("Which one: " + list + "?");
    }
    // A refused answer may have no values to search, so the quantity is looked up among the
    // capability's declared outputs. The reply can then name it and give the reason.
    if (refused && !query.empty() && state.capability_open)
        if (auto path = split_model_path(*state.capability_open); path && path->first == "geospatial_analytics") {
            const ModelCatalog& catalog = force_model_catalog(0);
            if (auto it = catalog.caps.find(path->second); it != catalog.caps.end())
                for (const Output& out : it->second.outputs)
                    if (contains_all(text_stems(out.meaning), query) ||
                        std::find(lowers.begin(), lowers.end(), unicode_lower(out.symbol)) != lowers.end())
                        return note("There is no " + out.meaning + " for these inputs: " + state.answer_message);
        }
    // Inputs come last, so an answer value wins when a word fits both.
    InputLookup found = find_input(state.inputs, rest);
    if (const auto* input = std::get_if<const IntentInput*>(&found)) {
        const IntentInput& i = **input;
        return note(i.symbol + " (" + i.meaning + ") is set to " + i.value + (i.unit.empty() ? "" : " " + i.unit) + ".");
    }
    return NotClaimed{};
}

// Decides first whether the clause is about readings or search results, then turns the position
// into an action. Words such as "reading" or "closest" settle it; otherwise the state does.
MatchResult match_choose(const Words& clause, const IntentState& state) {
    bool reading_mode = has_word(clause, {"reading", "closest", "readings", "suggestion", "alternative", "interpretation"});
    bool result_mode = has_word(clause, {"hit", "one", "match", "entry", "result", "option", "results", "capability"});
    bool verb = has_word(clause, {"go", "use", "try", "pick", "open", "take", "show", "click", "choose", "select"});
    bool reading_path = reading_mode;
    if (!reading_mode) {
        // "pick", "choose" and "select" are enough alone; other verbs such as "open" or "show"
        // need a word like "result" or "option" beside them.
        if (!((verb && result_mode) || has_word(clause, {"pick", "choose", "select"}))) return NotClaimed{};
        // With no word for readings, search results go first: "choose 2" means a reading only when
        // there are no results and other readings exist.
        if (!state.other_readings.empty() && state.search_results.empty()) {
            reading_path = true;
        } else if (state.search_results.empty()) {
            if (has_word(clause, {"results", "result"})) return reply("there are no search results (search first)");
            return NotClaimed{};
        }
    }
    if (!reading_path) {
        std::uint64_t n = state.search_results.size();
        std::optional<std::uint64_t> p = ordinal_position(clause, n);
        if (!p) return NotClaimed{};
        if (*p == 0 || *p > n)
            return reply("there are " + std::to_string(n) + " search results, not " + std::to_string(*p));
        return plan_of(act::Choose{*p});
    }
    // The closest readings stand in when there are no other readings. The number in the action
    // counts within the list chosen here.
    const std::vector<std::string>& list = !state.other_readings.empty() ? state.other_readings : state.closest;
    std::uint64_t m = list.size();
    if (m == 0) return reply("no other reading is on screen (ask a question first)");
    std::optional<std::uint64_t> p = ordinal_position(clause, m);
    if (!p) {
        // "another reading" without a number takes the first; any other clause without a position
        // gets the list to choose from.
        if (has_word(clause, {"next", "other", "another", "alternative"})) return plan_of(act::Reading{std::uint64_t{1}});
        std::string names;
        for (const std::string& n : list) names += (names.empty() ? "" : "; ") + n;
        return reply("which reading: " + names);
    }
    if (*p == 0 || *p > m) return reply("there are " + std::to_string(m) + " other readings, not " + std::to_string(*p));
    return plan_of(act::Reading{*p});
}

// Removes the search phrase and the filler after it, and searches for what is left in the user's
// own spelling. A search is returned even when nothing is left.
MatchResult match_search(const Words& clause) {
    std::size_t skip = longest_leading_phrase(
        clause, {"search for", "search", "look for", "look up", "lookup", "find me", "search the app for", "is there",
                 "are there", "where is", "where are", "show me capabilities for", "show me capabilities about",
                 "find capabilities for", "find capabilities about", "capabilities for", "capabilities about", "find"});
    // A bare "find" is too general to claim, as in "find the azimuth"; "find me" has two words and
    // passes.
    if (skip == 0 || (skip == 1 && clause[0].lower == "find")) return NotClaimed{};
    Words rest;
    for (std::size_t k = skip; k < clause.size(); ++k)
        if (clause[k].lower != "?") rest.push_back(clause[k]);
    // Only leading filler is dropped, so the same words inside the query stay: "search for the
    // distance to a point" keeps "distance to a point".
    while (!rest.empty() &&
           in(rest.front().lower, {"a", "an", "on", "to", "the", "for", "any", "some", "with", "about", "stuff", "things",
                                   "related", "anything", "something", "capability", "capabilities"}))
        rest.erase(rest.begin());
    return plan_of(act::Search{written_text(rest)});
}

}  // namespace desk
