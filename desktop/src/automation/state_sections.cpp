// The sections of the window state report that exist while a capability is
// open: how the question was read, the answer, the inputs, the figures, the
// explanation and the enlarged figure.
#include <algorithm>

#include "desktop/src/app/figures.hpp"
#include "desktop/src/app/readable_text.hpp"
#include "desktop/src/automation/state_report.hpp"
#include "desktop/src/window/actions.hpp"
#include "desktop/src/window/reading_texts.hpp"
#include "desktop/src/window/value_forms.hpp"

namespace desk {

namespace {

using qv::JsonValue;

// These two repeat helpers of the main report. Both sets sit in unnamed namespaces, so they do not
// clash at link time.
JsonValue text(std::string s) { return qv::json_string(std::move(s)); }
JsonValue count(std::size_t n) { return qv::json_from_i64(static_cast<std::int64_t>(n)); }

std::string_view model_id_of(const OpenCapability& open) {
    return open.model != nullptr ? open.model->id : kModelId;
}

// Both an empty SI unit and "1" count as having no unit; input_state_json then reports empty units
// for the field.
bool is_unit_free(const InputField& field) { return field.si_unit.empty() || field.si_unit == "1"; }

// Null when there is no reading for the open capability. Otherwise it sets the reading against
// what is open now, since the user may have gone on to a capability other than the one the
// question was read as.
JsonValue reading_object(const DesktopApp& app, const OpenCapability& open) {
    const QuestionReading* reading = reading_for_open_capability(app);
    if (reading == nullptr) return qv::json_null();
    std::string_view model_id = model_id_of(open);
    // Key and model must both agree, as the key alone says nothing about the model. When they
    // differ, "your_choice" is true.
    bool matches = reading->capability.key == open.key && reading->capability.model_id == model_id;
    bool has_answer = reading->answered;
    const std::string& outcome = reading->outcome;
    // An unanswered reading counts as a closest match only for these outcomes, and only while its
    // own capability is open. Any other outcome, or an answered reading, is reported as "read as".
    bool closest = matches && !has_answer && (outcome == "AMBIGUOUS" || outcome == "NEEDS_INPUT" || outcome.empty());

    JsonValue values = qv::json_array();
    const QuestionReading* chosen = chosen_reading_of(app, open);
    // The reading's own values are used when it matches, else those of the alternative chosen for
    // the open capability. With neither, chosen is null and must not be followed, so the values
    // stay an empty array.
    if (matches || chosen != nullptr) {
        for (const ReadValue& v : (matches ? reading : chosen)->values) {
            JsonValue value = qv::json_object();
            qv::json_set(value, "symbol", text(v.name));
            qv::json_set(value, "value", text(trim_point_zero(v.value)));
            qv::json_set(value, "unit", text(v.unit));
            qv::json_push(values, std::move(value));
        }
    }
    bool show_message = shows_reading_message(*reading, matches, open);

    JsonValue others = qv::json_array();
    std::vector<const SearchHit*> alternatives = other_alternatives(*reading, model_id, open.key);
    for (std::size_t i = 0; i < alternatives.size(); ++i) qv::json_push(others, search_hit_json(*alternatives[i], i));

    JsonValue r = qv::json_object();
    qv::json_set(r, "question", text(app.reading_question));
    qv::json_set(r, "status", text(closest ? "closest match" : "read as"));
    qv::json_set(r, "capability", text(reading_title(*reading, matches, open)));
    qv::json_set(r, "your_choice", qv::json_bool(!matches));
    qv::json_set(r, "values", std::move(values));
    qv::json_set(r, "form_changed", qv::json_bool(open.edited));
    qv::json_set(r, "message", show_message ? text(reading->message) : qv::json_null());
    qv::json_set(r, "other_readings", std::move(others));
    return r;
}

// Goes through the cases in order and returns early, so the set of keys depends on the state:
// values, method and assumptions exist only for a solved answer, and a reader should look at
// "state" first.
JsonValue answer_object(const OpenCapability& open) {
    JsonValue a = qv::json_object();
    const AnswerHeading heading = answer_heading(open.answer, card_facts(open));
    // Tested before the answer, so a refusal wins even when an answer is also held.
    if (open.refusal) {
        qv::json_set(a, "state", text("refused"));
        qv::json_set(a, "title", text(heading.text));
        qv::json_set(a, "outcome", text("NOT_ANSWERED"));
        qv::json_set(a, "worked_example", qv::json_bool(false));
        qv::json_set(a, "message", text(*open.refusal));
        return a;
    }
    // With no refusal and no answer yet, the state is "computing" whatever open.computing says,
    // and there is no "outcome" or "worked_example" to read.
    if (!open.answer) {
        qv::json_set(a, "state", text("computing"));
        qv::json_set(a, "title", text("Computing"));
        return a;
    }
    const ComputeAnswer& answer = *open.answer;
    const bool example = heading.state == AnswerState::Example;
    // The order of the tests matters. While a new computation runs, the answer still held is
    // listed below under the state "computing", so its values may belong to earlier inputs. "not
    // computed" comes next, and only then does solved decide between "answer" and "refused".
    qv::json_set(a, "state", text(open.computing                                ? "computing"
                                  : heading.state == AnswerState::NotComputed ? "not computed"
                                  : answer.solved                              ? "answer"
                                                                               : "refused"));
    qv::json_set(a, "title", text(heading.text));
    qv::json_set(a, "outcome", text(answer.outcome));
    qv::json_set(a, "worked_example", qv::json_bool(example));
    // A worked example says what it was computed from.
    if (example) qv::json_set(a, "example_inputs", text(example_inputs_text(open.form)));
    // An unsolved answer has a message in place of values. This also holds while the state is
    // "computing" or "not computed".
    if (!answer.solved) {
        qv::json_set(a, "message", text(answer.message));
        return a;
    }
    JsonValue values = qv::json_array();
    for (const ShownValue& v : answer.values) {
        JsonValue value = qv::json_object();
        qv::json_set(value, "symbol", text(v.symbol));
        qv::json_set(value, "meaning", text(v.meaning));
        qv::json_set(value, "value", text(v.text));
        qv::json_set(value, "unit", text(v.unit));
        // "value" carries the text as shown and "digits" the raw one, so a program can read the
        // number without undoing the display form.
        qv::json_set(value, "digits", text(v.raw));
        qv::json_push(values, std::move(value));
    }
    JsonValue assumptions = qv::json_array();
    for (const std::string& s : answer.assumptions) qv::json_push(assumptions, text(s));
    qv::json_set(a, "values", std::move(values));
    qv::json_set(a, "method", text(answer.title));
    qv::json_set(a, "assumptions", std::move(assumptions));
    return a;
}

// Splits the form in two: "find" names the quantity solved for, and "fields" lists the others.
// With inputs F, m and a and the target m, "find" is m and "fields" holds F and a.
JsonValue inputs_object(const OpenCapability& open) {
    const std::vector<InputField>& inputs = open.form.inputs;
    JsonValue find = qv::json_null();
    if (open.form.solvable_for_any) {
        // A form that can be solved for any input but has no target yet gives an empty symbol and,
        // unless an input has an empty symbol too, an empty meaning. "find" is null only when the
        // form offers no such choice.
        std::string symbol = open.form.target.value_or("");
        auto it = std::find_if(inputs.begin(), inputs.end(), [&](const InputField& f) { return f.symbol == symbol; });
        find = qv::json_object();
        qv::json_set(find, "symbol", text(symbol));
        qv::json_set(find, "meaning", text(it != inputs.end() ? it->meaning : std::string()));
    }
    JsonValue fields = qv::json_array();
    // The cursor points at the form's own inputs and copies the target, so the form must stay
    // unchanged until the loop ends. The target is passed over here even when "find" is null.
    InputCursor cursor{&inputs, open.form.target, 0};
    while (std::optional<JsonValue> field = input_state_json(cursor)) qv::json_push(fields, std::move(*field));
    JsonValue i = qv::json_object();
    qv::json_set(i, "find", std::move(find));
    qv::json_set(i, "fields", std::move(fields));
    return i;
}

// Lists all figures, including those not on screen when the last layout showed one at a time;
// "shown" and "current" tell which case holds.
JsonValue figures_object(const DesktopApp& app, const OpenCapability& open) {
    std::size_t n = open.figures.size();
    bool one_at_a_time = app.last_layout.figures_one_at_a_time;
    JsonValue items = qv::json_array();
    for (std::size_t i = 0; i < n; ++i) {
        const ShownFigure& figure = open.figures[i].figure;
        JsonValue item = qv::json_object();
        qv::json_set(item, "index", count(i + 1));
        qv::json_set(item, "title", text(figure.title));
        qv::json_set(item, "kind", text(figure.slug));
        // The caption is fitted to the current theme, so the same figure can have a different
        // caption in the dark and the light window.
        qv::json_set(item, "caption", text(shade_range_for_theme(figure.caption, app.dark)));
        qv::json_push(items, std::move(item));
    }
    JsonValue f = qv::json_object();
    qv::json_set(f, "count", count(n));
    qv::json_set(f, "shown", text(n == 0 ? "none" : one_at_a_time ? "one at a time" : "all"));
    // selected_figure counts from 0 and the report from 1, matching "index" in the items. Null
    // when no single figure is singled out.
    qv::json_set(f, "current", one_at_a_time ? count(open.selected_figure + 1) : qv::json_null());
    qv::json_set(f, "items", std::move(items));
    return f;
}

// The catalog formula as one line: superscripts as ^(...), subscripts as _(...).
JsonValue formula_text(const CapData* cap) {
    // Null for a missing catalog entry, and further down also for a formula of nothing but white
    // space. Pieces "E = mc" at level 0 and "2" at level 1 join to E = mc^(2).
    if (cap == nullptr) return qv::json_null();
    std::string joined;
    for (const EqPiece& piece : cap->eq) {
        if (piece.level == 1) joined += "^(" + piece.text + ")";
        else if (piece.level == 2) joined += "_(" + piece.text + ")";
        else joined += piece.text;
    }
    std::string_view trimmed = trim_white(joined);
    // The trimmed view is copied into a string of its own, since joined ends with this function.
    return trimmed.empty() ? qv::json_null() : text(std::string(trimmed));
}

// Only "text" depends on the answer. Formula, purpose and conditions come from the catalog entry
// and are there while the answer is still computing or was refused.
JsonValue explanation_object(const OpenCapability& open) {
    // All three must hold, in this order: the tests on the left guard the reads on the right, and
    // the explanation is followed below only when this is true.
    bool explained = open.answer && open.answer->solved && open.answer->explanation;
    JsonValue holds = qv::json_array();
    if (open.cap != nullptr)
        for (const std::string& condition : open.cap->conditions) qv::json_push(holds, text(condition));
    JsonValue e = qv::json_object();
    qv::json_set(e, "text", explained ? text(*open.answer->explanation) : qv::json_null());
    qv::json_set(e, "formula", formula_text(open.cap));
    qv::json_set(e, "purpose", text(open.cap != nullptr ? open.cap->purpose : std::string()));
    qv::json_set(e, "holds_when", std::move(holds));
    return e;
}

JsonValue enlarged_object(const DesktopApp& app, const OpenCapability& open) {
    std::size_t n = open.figures.size();
    // The index is kept in the app, apart from the figures, so it is checked against the current
    // count before use: with two figures, index 2 gives null instead of a read past the end.
    if (!app.enlarged_index || *app.enlarged_index >= n) return qv::json_null();
    std::size_t i = *app.enlarged_index;
    JsonValue e = qv::json_object();
    qv::json_set(e, "index", count(i + 1));
    qv::json_set(e, "of", count(n));
    qv::json_set(e, "title", text(open.figures[i].figure.title));
    qv::json_set(e, "caption", text(shade_range_for_theme(open.figures[i].figure.caption, app.dark)));
    return e;
}

}  // namespace

// Each call gives one field and moves the cursor past it, so repeated calls give the inputs in
// form order. cursor.inputs must be set, as it is followed without a test.
std::optional<JsonValue> input_state_json(InputCursor& cursor) {
    const std::vector<InputField>& inputs = *cursor.inputs;
    // A loop, not a single test, so that several inputs in a row with the target's symbol are all
    // passed over. With no target nothing is skipped.
    while (cursor.next < inputs.size() && cursor.solve_for && inputs[cursor.next].symbol == *cursor.solve_for)
        ++cursor.next;
    // Tested after the skipping, because the target may be the last input. The cursor then stays
    // at the end, and further calls return nothing again.
    if (cursor.next >= inputs.size()) return std::nullopt;
    const InputField& field = inputs[cursor.next++];
    JsonValue choices = qv::json_array();
    for (const std::string& c : field.choices) qv::json_push(choices, text(c));
    bool unit_free = is_unit_free(field);
    JsonValue f = qv::json_object();
    qv::json_set(f, "symbol", text(field.symbol));
    qv::json_set(f, "meaning", text(field.meaning));
    qv::json_set(f, "value", text(field.value));
    // For a field without a unit both unit texts are empty, even if field.unit holds something, so
    // the "1" of a pure number does not show up as a unit.
    qv::json_set(f, "unit", text(unit_free ? std::string() : field.unit));
    qv::json_set(f, "unit_default", text(unit_free ? std::string() : field.si_unit));
    qv::json_set(f, "type", text(field.type));
    qv::json_set(f, "optional", qv::json_bool(!field.required));
    qv::json_set(f, "choices", std::move(choices));
    return f;
}

// All six keys are set on each call. "reading" and "enlarged" may be null; the other four are
// objects.
void append_capability_sections(JsonValue& report, const DesktopApp& app, const OpenCapability& open) {
    qv::json_set(report, "reading", reading_object(app, open));
    qv::json_set(report, "answer", answer_object(open));
    qv::json_set(report, "inputs", inputs_object(open));
    qv::json_set(report, "figures", figures_object(app, open));
    qv::json_set(report, "explanation", explanation_object(open));
    qv::json_set(report, "enlarged", enlarged_object(app, open));
}

}  // namespace desk
