/*
 * Builds the JSON replies to a question, from a plain refusal to a solved answer. A chosen reading
 * is first written out as capability, inputs and a request; an incomplete reading returns with
 * what is missing, and a complete one goes to the solver if the caller wants it solved. A solved
 * answer is then reordered around the asked output, given the reading's assumptions and claims,
 * and put in the asked units before it is serialized. Those steps depend on their order, because
 * each works on the answer the one before it left.
 */
#include "qv-engine/src/ask/choosing/answer_record.hpp"

#include <algorithm>
#include <cmath>

#include "qv-engine/src/ask/choosing/asked_unit_values.hpp"
#include "qv-engine/src/ask/choosing/claim_checks.hpp"
#include "qv-engine/src/ask/choosing/set_aside_values.hpp"
#include "qv-engine/src/ask/reader/reader_base.hpp"
#include "qv-engine/src/text/message_text.hpp"

namespace qv {

namespace {

JsonValue text_list(const std::vector<std::string>& texts) {
    JsonValue out = json_array();
    for (const std::string& t : texts) json_push(out, json_string(t));
    return out;
}

JsonValue optional_text(const std::optional<std::string>& t) { return t ? json_string(*t) : json_null(); }

// "could not place 14 and 2231": the values that could have filled an input.
std::string could_not_place(const CandidateReading& reading) {
    std::vector<std::string> values;
    for (const LeftoverValue& v : reading.left_over) {
        if (!v.set_aside) values.push_back(v.text);
    }
    // a count without its values comes only from a reader that names none
    if (values.size() != reading.unread) return std::to_string(reading.unread) + " stated value(s) could not be placed";
    // a point's latitude and longitude, named as written, are one text
    std::vector<std::string> named;
    // Repeats are dropped only after the comparison with the unread count, which is made against
    // the full list; dropping them earlier could make the two differ and lose the named values.
    for (std::string& v : values) {
        if (std::find(named.begin(), named.end(), v) == named.end()) named.push_back(std::move(v));
    }
    values = std::move(named);
    std::string said = "could not place ";
    // Three values read "14, 2231 and 7": the last is joined by "and", the ones between by commas,
    // and a single value gets neither.
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i) said += i + 1 == values.size() ? " and " : ", ";
        said += values[i];
    }
    return said;
}

// The procedure output the reading asks for, when the reading names one.
const ProcedureOutput* asked_output(const ModelPack& pack, const CandidateReading& reading) {
    // Null covers a key that is no procedure, a reading without a target and a target that matches
    // no output's symbol; the caller then leaves the answer's order alone.
    const Procedure* p = find_procedure_by_key(pack.procedures, reading.key);
    if (!p || !reading.target) return nullptr;
    for (const ProcedureOutput& out : p->outputs) {
        if (out.symbol == *reading.target) return &out;
    }
    return nullptr;
}

// The asked output becomes the answer's primary value and leads its values,
// the others following in their order: the question's own result comes first.
void lead_with_output(EngineAnswer& answer, const ProcedureOutput& asked) {
    auto it = std::find_if(answer.values.begin(), answer.values.end(),
                           [&](const AnswerValue& v) { return v.name == asked.symbol; });
    // When the solver returned no value under the asked symbol, the answer keeps its own primary
    // value and names.
    if (it == answer.values.end()) return;
    std::rotate(answer.values.begin(), it, it + 1);
    const AnswerValue& lead = answer.values.front();
    std::optional<double> x = json_number_f64(lead.value);
    // A lead that yields no finite number clears the primary value, so that a number belonging to
    // another output does not stay beside the new unit and symbol.
    answer.value = x && std::isfinite(*x) ? x : std::nullopt;
    answer.unit = lead.unit;
    answer.solved_for = asked.symbol;
    answer.target = asked.symbol;
    answer.phrase = asked.meaning;
}

}  // namespace

// Uses the same keys for outcome, capability, inputs, target and message as a full reply, so a
// caller can read both alike; nothing was chosen, hence the nulls and the empty inputs.
JsonValue ask_refusal(std::string_view outcome, std::string message) {
    JsonValue r = json_object();
    json_set(r, "outcome", json_string(std::string(outcome)));
    json_set(r, "capability", json_null());
    json_set(r, "inputs", json_object());
    json_set(r, "target", json_null());
    json_set(r, "message", json_string(std::move(message)));
    return r;
}

// Formulas are searched first, so a key found in both places counts as a formula. An unknown key
// gives two empty texts, which build_ask_answer treats as not a formula.
std::pair<std::string, std::string> capability_name_and_kind(const ModelPack& pack, std::string_view key) {
    if (const Relation* r = find_relation_by_key(pack, key)) return {r->name, "formula"};
    if (const Procedure* p = find_procedure_by_key(pack.procedures, key)) return {p->name, "procedure"};
    return {"", ""};
}

// Keeps the order of the keys; one that is not in the pack is still listed, with an empty name.
std::vector<JsonValue> alternatives_list(const ModelPack& pack, const std::vector<std::string>& keys) {
    std::vector<JsonValue> out;
    out.reserve(keys.size());
    for (const std::string& key : keys) {
        JsonValue alt = json_object();
        json_set(alt, "capability", json_string(key));
        json_set(alt, "name", json_string(capability_name_and_kind(pack, key).first));
        out.push_back(std::move(alt));
    }
    return out;
}

// Outcome, message, value and unit are written in every case, the value as null when absent or not
// finite. The other fields appear only when they hold something, so a reader must test for them.
JsonValue answer_object(const EngineAnswer& answer) {
    JsonValue a = json_object();
    json_set(a, "outcome", json_string(answer.outcome));
    json_set(a, "message", json_string(answer.message));
    json_set(a, "value", answer.value && std::isfinite(*answer.value) ? json_from_f64(*answer.value) : json_null());
    json_set(a, "unit", optional_text(answer.unit));
    if (answer.solved_for) json_set(a, "solved_for", json_string(*answer.solved_for));
    if (!answer.si.empty()) {
        JsonValue si = json_array();
        for (const auto& [name, value] : answer.si) {
            JsonValue pair = json_array();
            json_push(pair, json_string(name));
            json_push(pair, json_from_f64(value));  // null when not finite
            json_push(si, std::move(pair));
        }
        json_set(a, "si", std::move(si));
    }
    if (!answer.values.empty()) {
        JsonValue values = json_array();
        for (const AnswerValue& v : answer.values) {
            // Each value is a positional triple of name, value and unit; the order is part of the
            // format.
            JsonValue triple = json_array();
            json_push(triple, json_string(v.name));
            json_push(triple, v.value);
            json_push(triple, json_string(v.unit));
            json_push(values, std::move(triple));
        }
        json_set(a, "values", std::move(values));
    }
    if (answer.target) json_set(a, "target", json_string(*answer.target));
    if (!answer.phrase.empty()) json_set(a, "phrase", json_string(answer.phrase));
    if (!answer.assumptions.empty()) json_set(a, "assumptions", text_list(answer.assumptions));
    if (!answer.name.empty()) json_set(a, "name", json_string(answer.name));
    if (!answer.equation.empty()) json_set(a, "equation", json_string(answer.equation));
    return a;
}

// Every path returns the same base record with the request in it, and differs in outcome, message
// and whether an answer is attached. The reading is not changed: what is added to its assumptions
// and notes goes into local copies.
JsonValue build_ask_answer(const DomainModel& model, const CandidateReading& reading,
                           std::string_view reading_kind, std::vector<JsonValue> alternatives, bool solve) {
    const ModelPack& pack = model.pack;
    auto [name, kind] = capability_name_and_kind(pack, reading.key);
    bool formula = kind == "formula";

    // A symbol read twice keeps its first place and its last value.
    JsonValue inputs = json_object();
    for (const NamedInput& in : reading.inputs) json_set(inputs, in.name, input_value_to_json(in.value));

    JsonValue request = json_object();
    json_set(request, "key", json_string(reading.key));
    // Passed without a move, because the same object is still needed for the reply itself, which
    // takes it over further down.
    json_set(request, "inputs", inputs);
    // A procedure computes all its outputs: the target it is sent with says
    // which of them the question asked for.
    const ProcedureOutput* asked = formula ? nullptr : asked_output(pack, reading);
    json_set(request, "target",
             formula ? optional_text(reading.target) : asked ? json_string(asked->symbol) : json_null());

    JsonValue r = json_object();
    json_set(r, "capability", json_string(reading.key));
    json_set(r, "name", json_string(name));
    json_set(r, "kind", json_string(kind));
    json_set(r, "inputs", std::move(inputs));
    // This is the target as the reading has it. For a procedure whose outputs lack that symbol,
    // the request carries null while this field still shows the text.
    json_set(r, "target", optional_text(reading.target));
    json_set(r, "request", std::move(request));
    json_set(r, "reading", json_string(std::string(reading_kind)));
    if (!alternatives.empty()) json_set(r, "alternatives", json_array(std::move(alternatives)));
    if (!reading.assumed.empty() || !reading.unused.empty()) {
        JsonValue assumed = json_array();
        // Inputs that were assumed and values that went unused share one list in the reply, the
        // assumed ones first.
        std::vector<AssumedInput> said = reading.assumed;
        said.insert(said.end(), reading.unused.begin(), reading.unused.end());
        for (const AssumedInput& a : said) {
            JsonValue one = json_object();
            json_set(one, "input", json_string(a.symbol));
            json_set(one, "value", json_string(a.value));
            json_set(one, "why", json_string(a.why));
            json_push(assumed, std::move(one));
        }
        json_set(r, "assumed", std::move(assumed));
    }
    std::vector<std::string> notes = reading.notes;
    if (std::optional<std::string> aside = set_aside_note(reading)) notes.push_back(std::move(*aside));
    if (!notes.empty()) json_set(r, "notes", text_list(notes));

    // The return comes before the solver, so a partly read question yields no number. With needs
    // "a" and "b" and one unread 14, the brackets hold "it needs: a, b; could not place 14".
    if (!reading.complete()) {
        std::vector<std::string> missing;
        if (!reading.needs.empty()) missing.push_back("it needs: " + join_texts(reading.needs, ", "));
        if (reading.unread != 0) missing.push_back(could_not_place(reading));
        for (const std::string& d : reading.doubt) missing.push_back(d);
        json_set(r, "outcome", json_string(std::string(kNeedsInput)));
        json_set(r, "needs", text_list(reading.needs));
        json_set(r, "message", json_string("This looks like " + name +
                                           ", but the question could not be read completely (" +
                                           join_texts(missing, "; ") +
                                           "). Check the inputs and solve it from the form."));
        return r;
    }

    // An empty outcome marks a reading that is complete but was not solved; the request above
    // holds what is needed to solve it later.
    if (!solve) {
        json_set(r, "outcome", json_string(""));
        json_set(r, "message", json_string(""));
        return r;
    }
    // A procedure is called without a target; its asked output is brought forward afterwards from
    // the values it returns.
    EngineAnswer answer = solve_capability(model, reading.key, reading.inputs,
                                           formula ? reading.target : std::optional<std::string>());
    if (answer.outcome == kSolved) {
        // Reordering comes before the claims and the units, so both of those steps see the asked
        // output in front.
        if (asked) lead_with_output(answer, *asked);
        std::vector<std::string> assumed;
        for (const AssumedInput& a : reading.assumed) assumed.push_back(a.why);
        for (const AssumedInput& a : reading.unused) assumed.push_back(a.why);
        assumed.insert(assumed.end(), notes.begin(), notes.end());
        const std::vector<std::string> claims = compare_claims(reading.left_over, answer.values);
        assumed.insert(assumed.end(), claims.begin(), claims.end());
        // Inserted at the front, so the reader meets what was assumed about the question, then the
        // notes and claims, before the capability's own assumptions.
        answer.assumptions.insert(answer.assumptions.begin(), assumed.begin(), assumed.end());
        // claims are weighed in SI above; the reply then speaks the asked units
        give_in_asked_units(answer, reading.result_units);
    }
    json_set(r, "outcome", json_string(answer.outcome));
    // A solved reply says just the capability's name, as the result is in the answer; any other
    // outcome passes on the solver's message, and its answer object is attached all the same.
    json_set(r, "message", json_string(answer.outcome == kSolved ? name + "." : answer.message));
    json_set(r, "answer", answer_object(answer));
    return r;
}

}  // namespace qv
