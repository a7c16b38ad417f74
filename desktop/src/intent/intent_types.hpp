// The records the command reader shares: a word of a sentence, the reader's
// picture of the window, a clause reader's result and a sentence's result.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "desktop/src/action/action.hpp"

namespace desk {

struct IntentWord {
    std::string lower;    // lower-cased with full Unicode case mapping
    std::string written;  // as typed
};
using Words = std::vector<IntentWord>;

struct IntentInput {
    std::string symbol;
    std::string meaning;
    std::string value;
    std::string unit;  // "unit", or "unit_default" when "unit" is empty
    std::string default_unit;
    bool has_unit = false;
    std::string type;
    std::vector<std::string> choices;
};

struct AnswerValue {
    std::string symbol, meaning, value, unit;
};

struct SearchResultEntry {
    std::string name;
    std::string open;  // "{model}/{capability}"
};

struct IntentState {
    std::string view = "home";
    bool dark = true;
    std::optional<std::string> model_id;
    std::optional<std::string> capability_open;
    std::string capability_name;
    bool can_find = false;
    std::vector<IntentInput> inputs;
    std::string answer_state;
    std::vector<AnswerValue> answer_values;
    std::string answer_message;
    std::vector<std::string> figure_titles;
    bool one_at_a_time = false;
    std::optional<std::uint64_t> current_figure;
    std::optional<std::uint64_t> enlarged_figure;
    bool about_shown = false;
    std::string search_text;
    std::vector<SearchResultEntry> search_results;
    bool reading_shown = false;
    std::vector<std::string> other_readings;
    std::vector<std::string> closest;
    std::optional<std::string> explanation;
    std::vector<std::string> on_screen_parts;
    bool parts_stale = false;
    std::string app_version;
    std::vector<std::string> path_names;
    bool tab_shown = false;
    std::optional<std::string> last_set_symbol;
};

struct IntentPlan {
    std::vector<Action> actions;
    std::optional<std::string> note;
};

// The sentence's result: a reply text (nothing is done), or a plan.
using IntentResult = std::variant<std::string, IntentPlan>;

struct NotClaimed {};
// A clause reader's result: not claimed, a reply text, or actions with a note.
using MatchResult = std::variant<NotClaimed, std::string, IntentPlan>;

inline MatchResult plan_of(Action action, std::optional<std::string> note = std::nullopt) {
    return IntentPlan{{std::move(action)}, std::move(note)};
}
inline MatchResult reply(std::string text) { return MatchResult(std::in_place_index<1>, std::move(text)); }

}  // namespace desk
