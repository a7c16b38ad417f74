// Clauses that change an input relative to its value on screen: "double the
// distance", "make lat1 a bit smaller", "increase the azimuth by 10%".
#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "desktop/src/action/action_args.hpp"
#include "desktop/src/intent/matchers.hpp"
#include "desktop/src/intent/words.hpp"

namespace desk {

namespace {

bool in(std::string_view w, std::initializer_list<std::string_view> list) {
    return std::find(list.begin(), list.end(), w) != list.end();
}

// These words are read twice: once to decide the direction of the change, and once to keep them
// out of the input's name. A word added here can therefore no longer be part of a name.
const std::initializer_list<std::string_view> kUpWords = {"up",     "more",   "grow",   "lift",
                                                              "bump",   "raise",  "boost",  "bigger",
                                                              "larger", "higher", "greater", "increase"};
const std::initializer_list<std::string_view> kDownWords = {"cut",    "less",    "drop",     "down",
                                                                "lower",  "reduce",  "shrink",   "lessen",
                                                                "smaller", "decrease", "decrement"};
const std::initializer_list<std::string_view> kFactorWords = {"double", "twice",     "triple",
                                                                  "treble", "quadruple", "halve"};
const std::initializer_list<std::string_view> kOtherWords = {
    "make",   "set",   "change", "the",  "a",     "bit",  "little", "slightly", "much",    "lot",   "way",  "by",
    "to",     "it",    "times",  "multiply", "multiplied", "divide", "divided", "add", "plus", "subtract", "minus",
    "take",   "from",  "in",     "half", "of",    "and",  "please", "value",    "some",    "more",  "less", "than",
    "is",     "be",    "should", "turn", "go",    "push", "pull",   "can",      "you",     "would", "could", "get",
    "rather", "somewhat", "even", "percent", "%", "factor", "fold", "away",   "off",     "x"};

// Returns the multiplier a word carries by itself, so "halve" gives 0.5 with no number in the
// clause. The table is searched in its own order, not the clause's: if both "double" and "halve"
// occur, 2 is returned.
std::optional<double> factor_of(const Words& clause) {
    static const std::pair<std::string_view, double> factors[] = {
        {"double", 2}, {"twice", 2}, {"triple", 3}, {"treble", 3}, {"quadruple", 4}, {"halve", 0.5}};
    for (const auto& [word, factor] : factors)
        if (has_word(clause, {word})) return factor;
    if (find_phrase(clause, "in half").found || find_phrase(clause, "by half").found) return 0.5;
    return std::nullopt;
}

std::string symbols_of(const std::vector<IntentInput>& inputs) {
    std::string out;
    for (const IntentInput& in : inputs) out += (out.empty() ? "" : ", ") + in.symbol;
    return out;
}

// Expresses the amount in the input's own unit, or returns the sentence that tells the user why it
// can't. Both units must share a base before their factors are compared. With factors of 1000 for
// the given unit and 1 for the input's, 2 becomes 2 * 1000 / 1 = 2000.
std::variant<double, std::string> convert_amount(const NumberReading& r, const IntentInput& input) {
    // A bare number is taken to be in the input's unit already.
    if (!r.unit) return r.number;
    std::optional<UnitScale> given = unit_scale(*r.unit);
    if (!given) return "\"" + *r.unit + "\" is not a unit for " + input.symbol;
    std::optional<UnitScale> own = unit_scale(input.unit);
    if (!own) return input.symbol + " has no unit to compare " + *r.unit + " with";
    if (given->base != own->base) return input.symbol + " is in " + input.unit + "; " + *r.unit + " is another quantity";
    return r.number * given->factor / own->factor;
}

// Rounds halves away from zero, so 2.5 gives "3" and -2.5 gives "-3". NaN becomes "0", and values
// beyond the 64-bit range stop at its ends.
std::string integer_text(double x) {
    if (std::isnan(x)) return "0";
    double r = std::round(x);
    // The limit is 2^63, one more than the largest int64, which a double can't hold exactly.
    // Casting a double this large would be undefined, so this test and the next must come before
    // the cast; they also catch the infinities.
    if (r >= 9.2233720368547758e18) return std::to_string(std::numeric_limits<std::int64_t>::max());
    if (r <= -9.2233720368547758e18) return std::to_string(std::numeric_limits<std::int64_t>::min());
    return std::to_string(static_cast<std::int64_t>(r));
}

}  // namespace

// Works out the operation and direction, splits the clause into an amount and a name, finds the
// input, then computes the new value from its present text and returns it as a Set action.
// NotClaimed means the clause is not about changing an input; reply is used when it is but can't
// be carried out.
MatchResult match_change_input(const Words& clause, const IntentState& state) {
    if (clause.empty()) return NotClaimed{};
    std::optional<double> factor = factor_of(clause);
    bool multiply = has_word(clause, {"multiplied", "multiply", "times"});
    bool divide = has_word(clause, {"divided", "divide"});
    bool add = has_word(clause, {"plus", "add"});
    bool subtract = has_word(clause, {"minus", "subtract", "take"});
    bool up = has_word(clause, kUpWords), down = has_word(clause, kDownWords);
    bool operation = factor || multiply || divide || add || subtract;
    // An explicit operation needs no direction word but must not have two opposite ones. Without
    // an operation exactly one direction is required, so "set lat1" is not claimed here.
    if (operation ? (up && down) : (up == down)) return NotClaimed{};

    std::optional<NumberReading> amount;
    Words name;
    for (std::size_t k = 0; k < clause.size();) {
        if (std::optional<NumberReading> r = read_number_at(clause, k)) {
            k += r->words_used;
            // A later number replaces an earlier one, so the last in the clause is the amount.
            amount = std::move(r);
            continue;
        }
        const std::string& w = clause[k].lower;
        // What none of the lists knows is left as the input's name: "make lat1 a bit smaller"
        // leaves "lat1".
        if (!(in(w, kFactorWords) || in(w, kUpWords) || in(w, kDownWords) || in(w, kOtherWords)))
            name.push_back(clause[k]);
        ++k;
    }

    const IntentInput* input = nullptr;
    InputLookup found = find_input(state.inputs, name);
    if (const auto* amb = std::get_if<InputAmbiguity>(&found)) return reply(amb->text);
    if (const auto* one = std::get_if<const IntentInput*>(&found)) {
        input = *one;
    } else {
        bool pointing = has_word(clause, {"it", "that"});
        // The clause names no known input, so "it", "that" or a missing name refers to the input
        // set last.
        if (state.last_set_symbol && (pointing || name.empty())) {
            for (const IntentInput& in : state.inputs)
                if (in.symbol == *state.last_set_symbol) input = &in;
            // The remembered symbol may not belong to the inputs now on the form.
            if (!input) return NotClaimed{};
        } else if (pointing && name.empty() && !amount && state.enlarged_figure && down) {
            // With no input set before, "make it smaller" refers to the enlarged figure.
            return plan_of(act::Close{});
        } else if (name.empty() && (pointing || factor)) {
            if (state.inputs.empty()) return NotClaimed{};
            return reply("which input? The inputs are " + symbols_of(state.inputs));
        } else if (!name.empty() && !state.inputs.empty() && is_lone_symbol_word(name)) {
            return reply("the open capability has no input \"" + written_text(name) + "\": its inputs are " +
                         symbols_of(state.inputs));
        } else {
            return NotClaimed{};
        }
    }

    std::optional<double> current = read_f64(trim_space(input->value));
    if (!current)
        return reply(input->symbol + " is \"" + input->value + "\" now: only a number can be made larger or smaller");
    double value = 0;
    // The order of these branches is the precedence: a factor word wins over a number, and a
    // number with "times" or "divide" wins over the direction words.
    if (factor) {
        value = *current * *factor;
    } else if (amount && multiply) {
        value = *current * amount->number;
    } else if (amount && divide) {
        if (amount->number == 0) return reply("dividing by zero is not a value");
        value = *current / amount->number;
    } else if (!amount) {
        // An operation such as "add" can get here with neither an amount nor a direction, which
        // leaves nothing to compute.
        if (up == down) return NotClaimed{};
        bool small = has_word(clause, {"bit", "little", "slightly", "somewhat"});
        bool big = has_word(clause, {"lot", "way", "much"});
        // From 50, "a bit smaller" gives 45, "smaller" 25 and "much smaller" 5; "bigger" gives
        // 100. A small word wins over a big one when both occur.
        value = *current * (up ? (small ? 1.1 : big ? 10.0 : 2.0) : (small ? 0.9 : big ? 0.1 : 0.5));
    } else {
        double sign = (up && !subtract) || add || (!down && !subtract) ? 1.0 : -1.0;
        PhrasePosition to = find_phrase(clause, "to");
        // "increase lat1 to 50" names the final value, so it skips the arithmetic below. A
        // percentage stays relative even after "to".
        if (to.found && number_follows(clause, to.index) && amount->unit != "%") {
            return input_value_and_unit(*amount, *input);
        }
        if (amount->unit == "%") {
            // Reducing 200 by 10% gives 200 * (1 - 0.1) = 180.
            value = *current * (1.0 + sign * amount->number / 100.0);
        } else {
            std::variant<double, std::string> converted = convert_amount(*amount, *input);
            if (const auto* error = std::get_if<std::string>(&converted)) return reply(*error);
            value = *current + sign * std::get<double>(converted);
        }
    }
    std::string text = input->type == "integer" ? integer_text(value) : number_text(value);
    std::optional<std::string> unit;
    // The value was computed in the input's own unit, so that unit goes with it, not the one the
    // user typed.
    if (input->has_unit && !input->unit.empty()) unit = input->unit;
    return plan_of(act::Set{input->symbol, text, unit});
}

}  // namespace desk
