// The clause readers of the command reader. Each takes one clause and
// returns not claimed, a reply, or actions with an optional note.
#pragma once

#include <span>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "desktop/src/intent/intent_types.hpp"

namespace desk {

// Help, refused verbs, quit, home, navigation, theme, About, version,
// screenshot, copy and close, in that order.
MatchResult match_builtin(const Words& clause, IntentState& state);

MatchResult match_compute_reset(const Words& clause, std::string_view view);
MatchResult match_tab(const Words& clause, const IntentState& state);
MatchResult match_find(const Words& clause, const IntentState& state);
MatchResult match_scroll(const Words& clause, std::string_view view);
MatchResult match_resize(const Words& clause);
MatchResult match_wait(const Words& clause);
MatchResult match_set_input(const Words& clause, const IntentState& state);
MatchResult match_change_input(const Words& clause, const IntentState& state);
MatchResult match_read_value(const Words& clause, const IntentState& state);
MatchResult match_choose(const Words& clause, const IntentState& state);
MatchResult match_search(const Words& clause);
// The position a clause names ("third", "last", "#2", "result 4"); "last" is `count`.
std::optional<std::uint64_t> ordinal_position(const Words& words, std::uint64_t count);
// The figure a clause names, by number or by the words of its title.
struct FigureNamed {
    enum class Kind : std::uint8_t { None, Figure, Refusal } kind = Kind::None;
    std::uint64_t number = 0;
    std::string refusal;
};
FigureNamed figure_named_in(const Words& clause, IntentState& state);
// Fills in the titles of the figures of a capability the plan has opened.
void figures_on_demand(IntentState& state);
MatchResult match_figure(const Words& clause, IntentState& state);
MatchResult match_open(const Words& clause, std::span<const std::string> later_symbols);

struct NumberReading;
// The value text and unit that a number read from a clause gives an input,
// as one set action, or the refusal that says why not.
MatchResult input_value_and_unit(const NumberReading& reading, const IntentInput& input);
// One word of at most 6 bytes that holds a digit or is two or more capitals.
bool is_lone_symbol_word(const Words& words);

// One input, none, or the text that says the words fit several.
struct InputAmbiguity {
    std::string text;
};
using InputLookup = std::variant<std::monostate, const IntentInput*, InputAmbiguity>;
InputLookup find_input(const std::vector<IntentInput>& inputs, const Words& words);

}  // namespace desk
