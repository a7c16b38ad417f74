// Clauses that give one input of the open capability a new value, and the
// input finder that the solve-for, change and value readers share.
#include <algorithm>
#include <cmath>

#include "desktop/src/intent/matchers.hpp"
#include "desktop/src/intent/words.hpp"

namespace desk {

namespace {

bool in(std::string_view w, std::initializer_list<std::string_view> list) {
    return std::find(list.begin(), list.end(), w) != list.end();
}

// Words that may stand between an input's name and its value. match_set_input cuts a text or
// choice clause at the first of them, and drops them from the name when the value is a number.
const std::initializer_list<std::string_view> kLinkWords = {
    "to", "=", "at", "as", "be", "is", "equal", "equals", "of", "should", "becomes", "into", "with", "on"};

std::string symbols_of(const std::vector<IntentInput>& inputs) {
    std::string out;
    for (const IntentInput& in : inputs) out += (out.empty() ? "" : ", ") + in.symbol;
    return out;
}

// A boolean input is listed with fixed words because match_choice_value reads it without looking
// at its choices.
std::string choices_of(const IntentInput& input) {
    if (input.type == "boolean") return "true, false";
    std::string out;
    for (const std::string& c : input.choices) out += (out.empty() ? "" : ", ") + c;
    return out;
}

std::vector<std::string> lower_texts(const Words& words) {
    std::vector<std::string> out;
    for (const IntentWord& w : words) out.push_back(w.lower);
    return out;
}

// Returns the choice as the input spells it, not as the user wrote it. The words are joined
// without spaces and each choice loses its spaces, hyphens and underscores, so "great circle"
// becomes "greatcircle" and fits a choice written "Great_Circle".
std::optional<std::string> match_choice_value(const IntentInput& input, const Words& words) {
    if (input.type == "boolean") {
        // The true words are tested first, so a clause that holds both "yes" and "no" reads as
        // true.
        if (has_word(words, {"on", "true", "yes"})) return "true";
        if (has_word(words, {"false", "off", "no"})) return "false";
        return std::nullopt;
    }
    if (input.choices.empty()) return std::nullopt;
    std::string joined;
    for (const IntentWord& w : words) joined += w.lower;
    std::vector<const std::string*> order;
    for (const std::string& c : input.choices) order.push_back(&c);
    // The test below looks for a choice anywhere inside the joined words, so the longest goes
    // first: "bilinear" would otherwise be taken for "linear". Choices of equal length keep their
    // listed order.
    std::stable_sort(order.begin(), order.end(), [](auto* a, auto* b) { return a->size() > b->size(); });
    for (const std::string* c : order) {
        std::string plain;
        for (char ch : unicode_lower(*c))
            if (ch != ' ' && ch != '-' && ch != '_') plain += ch;
        // An empty string is found in any text, so a choice made of separators alone must be
        // skipped or it would match every clause.
        if (!plain.empty() && joined.find(plain) != std::string::npos) return *c;
    }
    return std::nullopt;
}

// Reads a clause that gives a choice but names no input, such as "use great circle". It needs a
// setting verb, and exactly one choice input must accept the words after the first `leading` ones.
// Boolean inputs are left out, since "yes" would fit them all alike.
MatchResult match_bare_choice(const std::vector<IntentInput>& inputs, const Words& clause, std::size_t leading,
                              bool set_verb) {
    if (!set_verb) return NotClaimed{};
    Words rest = slice(clause, leading);
    const IntentInput* chosen = nullptr;
    std::string choice;
    for (const IntentInput& in : inputs) {
        if (in.type != "choice") continue;
        std::optional<std::string> c = match_choice_value(in, rest);
        if (!c) continue;
        // Two inputs that accept the words leave no way to choose between them, so the clause is
        // left to the later readers.
        if (chosen) return NotClaimed{};
        chosen = &in, choice = *c;
    }
    if (!chosen) return NotClaimed{};
    return plan_of(act::Set{chosen->symbol, choice, std::nullopt});
}

MatchResult set_action(const std::string& symbol, std::string value, std::optional<std::string> unit) {
    return plan_of(act::Set{symbol, std::move(value), std::move(unit)});
}

// Tells an angle input by the text of its meaning, because such an input carries no unit of its
// own.
bool meaning_in_degrees(const IntentInput& input) {
    std::vector<std::string> stems = text_stems(input.meaning);
    return std::find(stems.begin(), stems.end(), "degree") != stems.end();
}

MatchResult no_such_input(const Words& name, const IntentState& state) {
    if (state.inputs.empty())
        return reply("no capability is open, so there is no input \"" + written_text(name) + "\" (open one first)");
    return reply("the open capability has no input \"" + written_text(name) + "\": its inputs are " +
                 symbols_of(state.inputs));
}

}  // namespace

// The value text and unit that `reading` gives `input`, or a refusal.
MatchResult input_value_and_unit(const NumberReading& r, const IntentInput& input) {
    // A number without a unit takes the input's own unit, so "5" for an input in km is set as 5
    // km. The value text is passed on as read, not formatted again from the number.
    if (!r.unit) return set_action(input.symbol, r.value_text,
                                   input.has_unit && !input.unit.empty() ? std::optional(input.unit) : std::nullopt);
    std::string unit = *r.unit;
    if (unit == "%")
        return reply(input.symbol + " takes a value, not a percentage (say \"increase " + input.symbol + " by 10%\")");
    // A bare prefix is completed with the base of the input's unit: "k" for an input whose base is
    // "m" becomes "km". The result must itself be a known unit, and then goes through the checks
    // below like a unit the user wrote.
    if (unit == "k" || unit == "M") {
        std::optional<UnitScale> scale = unit_scale(input.unit);
        if (!scale) return reply(input.symbol + " has no unit to put \"k\" in front of");
        unit += scale->base;
        if (!unit_scale(unit)) return reply(unit + " is not a unit");
    }
    // Angles are plain numbers of degrees here: the unit is read, not passed on.
    if (!input.has_unit && (unit == "deg" || unit == "rad") && meaning_in_degrees(input))
        return set_action(input.symbol, unit == "deg" ? r.value_text : number_text(r.number * 180.0 / M_PI),
                          std::nullopt);
    // This must come after the degree case, which accepts a unit for an input that has none. An
    // empty type counts as a number here.
    if (!input.has_unit && (input.type == "number" || input.type == "integer" || input.type.empty()))
        return reply(input.symbol + " is a pure number: it takes no unit (" + unit + ")");
    // The refusal needs both units to be known and their bases to differ. A different unit with
    // the same base is passed on unconverted, and a unit that unit_scale does not know is passed
    // on as written.
    std::optional<UnitScale> given = unit_scale(unit), own = unit_scale(input.unit);
    if (given && own && given->base != own->base)
        return reply(input.symbol + " (" + input.meaning + ") is in " + input.unit + "; " + r.value_text + " " + unit +
                     " is another quantity");
    // Hectares and nautical miles have no symbol the engine reads: the value
    // goes in the unit of the same quantity that it does read.
    if (unit == "ha") return set_action(input.symbol, number_text(r.number / 100.0), std::string("km^2"));
    // A square kilometre is 100 hectares and a nautical mile is 1.852 km, so 250 ha comes to 2.5
    // km^2 and 10 nmi to 18.52 km.
    if (unit == "nmi") return set_action(input.symbol, number_text(r.number * 1.852), std::string("km"));
    return set_action(input.symbol, r.value_text, unit);
}

bool is_lone_symbol_word(const Words& words) {
    if (words.size() != 1 || words[0].written.size() > 6 || words[0].written.empty()) return false;
    const std::string& w = words[0].written;
    if (std::any_of(w.begin(), w.end(), [](char c) { return c >= '0' && c <= '9'; })) return true;
    // "GM" passes and so does "R2" by the digit test above, but "R" and "Gm" do not.
    // match_set_input relies on this to refuse an unknown symbol without claiming ordinary words.
    return w.size() >= 2 && std::all_of(w.begin(), w.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
}

// Looks for a symbol among the words first, then for inputs whose meaning holds all the query
// stems. The pointer returned points into `inputs`, so it is valid while that vector is unchanged.
InputLookup find_input(const std::vector<IntentInput>& inputs, const Words& words) {
    if (inputs.empty() || words.empty()) return std::monostate{};
    std::vector<std::string> query = query_stems(intent_content_words(lower_texts(words)));
    for (const IntentWord& w : words) {
        for (const IntentInput& in : inputs) {
            // Symbols of one letter are compared with their case, which keeps "r" and "R" apart as
            // two inputs. Longer symbols are compared in lower case.
            bool hit = in.symbol.size() == 1 ? w.written == in.symbol : w.lower == unicode_lower(in.symbol);
            if (!hit) continue;
            std::string sym = word_stem(in.symbol);
            std::vector<std::string> meaning = text_stems(in.meaning);
            // The other words must agree with the symbol. For an input d that means "distance",
            // "distance d" is accepted, while "density d" ends the search with no input and does
            // not go on to the meanings.
            for (const std::string& q : query)
                if (q != sym && q != "input" && q != "value" &&
                    std::find(meaning.begin(), meaning.end(), q) == meaning.end())
                    return std::monostate{};
            return &in;
        }
    }
    // Without this return an empty query would fit every input that has a meaning, because all_of
    // is true for an empty range.
    if (query.empty()) return std::monostate{};
    std::vector<const IntentInput*> candidates, exact;
    for (const IntentInput& in : inputs) {
        std::vector<std::string> stems = text_stems(in.meaning);
        if (stems.empty()) continue;
        bool all = std::all_of(query.begin(), query.end(),
                               [&](const std::string& q) { return std::find(stems.begin(), stems.end(), q) != stems.end(); });
        if (!all) continue;
        candidates.push_back(&in);
        // An exact fit has the same stems in the same order. It settles a tie: "radius" fits both
        // "radius" and "outer radius", and the first is chosen as the one exact fit.
        if (stems == query) exact.push_back(&in);
    }
    if (candidates.empty()) return std::monostate{};
    if (candidates.size() == 1) return candidates[0];
    if (exact.size() == 1) return exact[0];
    std::string list;
    for (const IntentInput* c : candidates) list += (list.empty() ? "" : ", ") + c->symbol + " (" + c->meaning + ")";
    return InputAmbiguity{"\"" + written_text(words) + "\" fits more than one input: " + list +
                          "; name it by its symbol"};
}

// Tries "value for name" first, then a name followed by a number, and if no number is found a
// choice or text value after a link word. A clause that fits none of these is left unclaimed for
// the later readers.
MatchResult match_set_input(const Words& clause, const IntentState& state) {
    if (clause.empty()) return NotClaimed{};
    if (in(clause[0].lower, {"a", "an", "how", "why", "what", "find", "which", "compute", "calculate", "determine"}))
        return NotClaimed{};
    std::size_t v = 0;
    // Moves v past the leading verbs and articles, to where a name or value can start. It may
    // reach the end of the clause, which the code below has to allow for.
    while (v < clause.size() &&
           in(clause[v].lower, {"a", "an", "the", "set", "put", "use", "let", "try", "make", "type", "give", "fill",
                                "enter", "change", "assign", "update", "switch"}))
        ++v;
    // A setting verb as first word permits bare choices and refusals of unknown names. Without
    // one, "distance 5 km" can still set an input, but a failed lookup is usually left to other
    // readers.
    bool set_verb = in(clause[0].lower, {"set", "put", "use", "let", "try", "make", "type", "give", "fill", "enter",
                                         "change", "assign", "update", "switch"});

    // "use 5 km for the distance"
    PhrasePosition for_at = find_phrase(clause, "for");
    if (for_at.found && for_at.index > v) {
        // The words are cut before "for" so that the number reading cannot run past it.
        Words before = slice(clause, 0, for_at.index);
        for (std::size_t k = v; k < for_at.index; ++k) {
            std::optional<NumberReading> r = read_number_at(before, k);
            if (!r) continue;
            // The number and its unit must reach right up to "for". In "use 5 km for the distance"
            // the number starts at 1 and uses 2 words, which gives 3, the index of "for".
            // Otherwise the general reading below is tried.
            if (k + r->words_used != for_at.index) break;
            Words name = slice(clause, for_at.index + 1);
            InputLookup found = find_input(state.inputs, name);
            if (const auto* input = std::get_if<const IntentInput*>(&found)) return input_value_and_unit(*r, **input);
            if (const auto* amb = std::get_if<InputAmbiguity>(&found)) return reply(amb->text);
            if (set_verb && !state.inputs.empty())
                return reply("the open capability has no input \"" + written_text(name) + "\": its inputs are " +
                             symbols_of(state.inputs));
            return NotClaimed{};
        }
    }

    std::optional<NumberReading> reading;
    std::size_t k = v;
    // Leaves k at the first word where a number can be read, with `reading` filled; if there is
    // none, `reading` stays empty.
    for (; k < clause.size() && !(reading = read_number_at(clause, k)); ++k) {
    }
    if (!reading) {
        // A choice, yes/no or text value.
        std::size_t l = v;
        while (l < clause.size() && !in(clause[l].lower, kLinkWords)) ++l;
        if (l >= clause.size()) return match_bare_choice(state.inputs, clause, v, set_verb);
        InputLookup found = find_input(state.inputs, slice(clause, v, l));
        if (const auto* amb = std::get_if<InputAmbiguity>(&found)) return reply(amb->text);
        const auto* input = std::get_if<const IntentInput*>(&found);
        // In "switch to great circle" the link word comes straight after the verb, so the name is
        // empty and finds no input. The words may still be a choice of some input.
        if (!input) return match_bare_choice(state.inputs, clause, v, set_verb);
        const IntentInput& inp = **input;
        if (inp.type == "number" || inp.type == "integer") return NotClaimed{};
        if (inp.type == "choice" || inp.type == "boolean") {
            if (std::optional<std::string> c = match_choice_value(inp, slice(clause, l + 1)))
                return set_action(inp.symbol, *c, std::nullopt);
            return reply(inp.symbol + " is one of: " + choices_of(inp));
        }
        // A text input takes everything after the link word in its written form, so capitals are
        // kept.
        if (l + 1 >= clause.size()) return NotClaimed{};
        return set_action(inp.symbol, written_text(slice(clause, l + 1)), std::nullopt);
    }
    // The name is what remains between the verb and the number: "set the distance to 5 km" leaves
    // "distance".
    Words name;
    for (std::size_t j = v; j < k; ++j)
        if (!in(clause[j].lower, kLinkWords) && !in(clause[j].lower, {"a", "an", "the", "its", "now", "value"}))
            name.push_back(clause[j]);
    // Apart from a few closing words, anything after the number means the clause says more than
    // this reader understands, so it is not claimed.
    for (std::size_t j = k + reading->words_used; j < clause.size(); ++j)
        if (!in(clause[j].lower, {".", "!", "now", "please", "thanks", "instead"})) return NotClaimed{};

    // With no name, or just a pronoun, the value goes to the input set last, as in "make it 7". A
    // number alone, without a verb, is not enough.
    if (name.empty() || (name.size() == 1 && in(name[0].lower, {"it", "this", "that"}))) {
        if (name.empty() && !set_verb) return NotClaimed{};
        // The last symbol may belong to no input that is open now, so it is looked up again before
        // use.
        if (state.last_set_symbol)
            for (const IntentInput& in : state.inputs)
                if (in.symbol == *state.last_set_symbol) return input_value_and_unit(*reading, in);
        if (name.empty() || state.inputs.empty()) return NotClaimed{};
        return reply("which input? The inputs are " + symbols_of(state.inputs));
    }
    InputLookup found = find_input(state.inputs, name);
    if (const auto* input = std::get_if<const IntentInput*>(&found)) {
        const IntentInput& inp = **input;
        if (inp.type == "choice" || inp.type == "boolean") return reply(inp.symbol + " is one of: " + choices_of(inp));
        return input_value_and_unit(*reading, inp);
    }
    if (const auto* amb = std::get_if<InputAmbiguity>(&found)) return reply(amb->text);
    // Unknown names are refused here if they look like symbols, as in "R2 = 5". Other words may be
    // meant for a later reader.
    bool equals_before = k > 0 && clause[k - 1].lower == "=";
    if ((set_verb || equals_before) && is_lone_symbol_word(name)) return no_such_input(name, state);
    return NotClaimed{};
}

}  // namespace desk
