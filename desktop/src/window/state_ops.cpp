// The operations that open capabilities, start computations and submit
// questions: shared by the window's drawers, the command line and actions.
#include <algorithm>
#include <cmath>

#include "desktop/src/app/readable_text.hpp"
#include "desktop/src/window/app.hpp"
#include "desktop/src/window/reading_texts.hpp"
#include "desktop/src/window/workers.hpp"
#include "qv-engine/src/engine/domain_model.hpp"

namespace desk {

namespace {

const IndexModel* index_row(std::string_view model_id) {
    for (const IndexModel& row : force_bundled_index()) {
        if (row.id == model_id) return &row;
    }
    return nullptr;
}

// The first element of an index entry is the capability's key. A model or key that the index does
// not hold gives an empty topic.
std::string topic_of(std::string_view model_id, std::string_view key) {
    if (const IndexModel* row = index_row(model_id)) {
        for (const IndexTopic& topic : row->topics) {
            for (const IndexCap& cap : topic.caps) {
                if (cap[0] == key) return topic.name;
            }
        }
    }
    return {};
}

// Without a catalog entry the key itself serves as title, with blanks for underscores:
// "geo_geodesic_destination" becomes "geo geodesic destination".
std::string title_of(const CapData* cap, std::string_view key) {
    if (cap != nullptr) return cap->name;
    std::string title(key);
    std::replace(title.begin(), title.end(), '_', ' ');
    return title;
}

}  // namespace

// Another model, or a key without a form, returns before anything is changed, and the caller is
// not told. Otherwise the whole view is replaced by a fresh one, so nothing of the earlier page's
// answer, refusal or edits carries over.
void open_capability(DesktopApp& app, std::string_view model_id, std::string_view key, bool compute_now) {
    if (model_id != kModelId) return;
    std::optional<CapabilityForm> form = capability_form(key);
    if (!form) return;
    const ModelCatalog& catalog = force_model_catalog(0);
    OpenCapability open;
    open.key = std::string(key);
    open.cap = find_cap(catalog, key);
    open.title = title_of(open.cap, key);
    open.topic = topic_of(model_id, key);
    open.form = std::move(*form);
    open.model = &models()[0];
    // Each opening gets a new number, even when the same capability is opened again.
    open.page = ++app.pages_opened;
    app.view = std::move(open);
    app.opened_capability = std::pair<std::string, std::string>(model_id, key);
    // Unties the page from the question. question_reading itself stays, and
    // open_capability_with_reading sets reading_capability again after this call.
    app.reading_capability.reset();
    app.chosen_reading.reset();
    app.enlarged_index.reset();
    app.edited_at.reset();
    if (compute_now) start_compute(app);
}

void open_capability_clear_search(DesktopApp& app, std::string_view model_id, std::string_view key) {
    app.unread_question.reset();
    open_capability(app, model_id, key, true);
}

namespace {

// The conventions the question was first read under ("WGS84, since the
// question names no ellipsoid") hold for another reading too, where it
// leaves that choice open and the choice is one of the form's.
void carry_assumed_choices(const std::vector<AssumedValue>& first, const CapabilityForm& form, QuestionReading& reading) {
    // A choice is carried only if the second reading has no value for the symbol and the form
    // offers exactly that value; otherwise the form would get a convention it does not know, or
    // lose what was read.
    for (const AssumedValue& a : first) {
        const bool read = std::any_of(reading.values.begin(), reading.values.end(),
                                      [&](const ReadValue& v) { return v.name == a.symbol; });
        const bool offered = std::any_of(form.inputs.begin(), form.inputs.end(), [&](const InputField& input) {
            return input.symbol == a.symbol &&
                   std::find(input.choices.begin(), input.choices.end(), a.value) != input.choices.end();
        });
        if (read || !offered) continue;
        // Entered in both lists on purpose: the form is filled from values, while
        // reading_values_text finds the same pair in assumed and leaves it out of the values
        // given.
        reading.values.push_back({a.symbol, a.value, ""});
        reading.assumed.push_back(a);
    }
}

}  // namespace

// Opens the capability, finds the reading that fits it, copies target and values into the form,
// and then either computes or leaves a refusal. Without a question reading it is a plain opening
// that computes the worked example.
void open_capability_with_reading(DesktopApp& app, std::string_view model_id, std::string_view key) {
    if (!app.question_reading) {
        app.unread_question.reset();
        open_capability(app, model_id, key, true);
        return;
    }
    // A copy, because it may be replaced below by a second reading while question_reading must
    // keep the first one with its alternatives and assumptions.
    QuestionReading reading = *app.question_reading;
    bool same = reading.capability.model_id == model_id && reading.capability.key == key;
    // Opened without computing, since the form still holds its initial values until the loop below
    // has filled it. reading_capability has to be set after this call, which clears it.
    open_capability(app, model_id, key, false);
    app.reading_capability = std::pair<std::string, std::string>(model_id, key);
    OpenCapability* open = open_capability_of(app);
    if (open == nullptr) return;
    if (!same) {
        // Another reading reads the user's question again under its own
        // capability; what it cannot read stays empty.
        QuestionResult again = ask_question_as(app.reading_question, key);
        QuestionReading* read = std::get_if<QuestionReading>(&again);
        // A second reading counts only if it landed on the capability asked for. If not, an empty
        // reading stands in, so that no values meant for another form are copied into this one.
        if (read != nullptr && read->capability.key == key) {
            reading = *read;
        } else {
            reading = QuestionReading{};
            reading.capability = make_search_hit(model_id, key, open->title, 0.0f, "");
        }
        carry_assumed_choices(app.question_reading->assumed, open->form, reading);
        // Stored with the carried choices included, so that reading_assumptions can explain them
        // on the alternative's page.
        app.chosen_reading = reading;
        same = true;
    }
    CapabilityForm& form = open->form;
    // Here the target is one of the inputs, the one to solve for. A target that matches no input
    // leaves the form's own target in place.
    if (form.solvable_for_any && reading.target) {
        for (const InputField& input : form.inputs) {
            if (input.symbol == *reading.target) form.target = input.symbol;
        }
    } else if (reading.target && same) {
        // A procedure computes every output: the asked one is sent as the
        // target so that it leads the answer. A symbol of an input is no output.
        const bool names_input = std::any_of(form.inputs.begin(), form.inputs.end(),
                                             [&](const InputField& input) { return input.symbol == *reading.target; });
        if (!names_input) form.target = reading.target;
    }
    const std::optional<std::string> target = form.target;
    auto read_value = [&](const std::string& symbol) -> const ReadValue* {
        for (const ReadValue& v : reading.values) {
            if (v.name == symbol) return &v;
        }
        return nullptr;
    };
    // The question's own values, never the worked example's: an input the
    // question does not give stays empty, and the answer asks for it.
    open->off_example = true;
    for (InputField& input : form.inputs) {
        // The input to solve for is neither filled nor cleared. Without a target the comparison is
        // false for each input, so all of them are handled.
        if (input.symbol == target) continue;
        if (const ReadValue* v = read_value(input.symbol)) {
            input.value = written_value_text(v->value);
            // The unit read is taken over only where the input has a real unit. An empty SI unit
            // or "1" marks a plain number or a choice, whose unit field stays as it is.
            if (!input.si_unit.empty() && input.si_unit != "1") input.unit = v->unit;
        } else {
            input.value.clear();
        }
    }
    app.focus_input.reset();
    if (!reading.answered) {
        // The question is not answered: the form holds what was read, and
        // only the person's own computation gives it an answer.
        open->refusal = trim_white(reading.message).empty()
                            ? "The question was not read completely. Check the inputs and compute the form."
                            : reading.message;
        // From here on form_source names the form and not the question as the source, and
        // shows_reading_message stays quiet because the refusal already holds the message.
        open->form_answer = true;
    }
    // What the reading itself says it needs comes first. Otherwise the focus goes to the first
    // required input that is empty, leaving out the target, which is meant to be computed.
    if (same && !reading.needs.empty()) {
        app.focus_input = reading.needs.front();
    } else {
        for (const InputField& input : form.inputs) {
            if (input.required && input.symbol != target && trim_white(input.value).empty()) {
                app.focus_input = input.symbol;
                break;
            }
        }
    }
    // start_compute clears the refusal, so calling it for an unanswered question would wipe the
    // text just set.
    if (!open->refusal) start_compute(app);
}

// Hands the form as it stands to a worker and returns at once. Form, target and the flags that
// form_source reads must be final before the call.
void start_compute(DesktopApp& app) {
    OpenCapability* open = open_capability_of(app);
    if (open == nullptr) return;
    // The job carries this number, and a job still running keeps its lower one, which tells the
    // two apart.
    ++app.compute_serial;
    // The request below already holds the latest edit, so no edit is left waiting.
    app.edited_at.reset();
    open->computing = true;
    // Fixed at the start, because an edit made while the worker runs would change what form_source
    // returns.
    open->computing_source = form_source(app, *open);
    open->refusal.reset();
    ComputeJob job;
    job.sender = app.worker_channel;
    job.request = request_of(open->form);
    job.model = open->model;
    // Without a shell the job gets a null waker.
    job.waker = app.shell != nullptr ? app.shell->waker() : nullptr;
    job.serial = app.compute_serial;
    job.dark = app.dark;
    start_compute_worker(std::move(job));
}

// Two modes: either the list has its own selection, or the highlight follows the open capability.
// A selection beyond the end of the hits, as after the list got shorter, gives none.
std::optional<std::size_t> highlighted_result(const DesktopApp& app, const std::vector<SearchHit>& hits) {
    if (!app.result_follows_open) {
        if (app.selected_result < hits.size()) return app.selected_result;
        return std::nullopt;
    }
    const OpenCapability* open = open_capability_of(app);
    if (open == nullptr) return std::nullopt;
    const std::string_view model_id = open->model != nullptr ? open->model->id : kModelId;
    for (std::size_t n = 0; n < hits.size(); ++n) {
        if (hits[n].model_id == model_id && hits[n].key == open->key) return n;
    }
    return std::nullopt;
}

// Blank text does nothing. Otherwise the question goes into the history, the box is emptied and a
// worker reads the question; the view stays as it is meanwhile.
void submit_question(DesktopApp& app) {
    std::string question(trim_white(app.ask_text));
    if (question.empty()) return;
    // Only the latest entry is compared: asking A, A stores one entry, while A, B, A stores three.
    if (app.history.empty() || app.history.back() != question) app.history.push_back(question);
    // One entry is added per call, so dropping the single oldest one keeps the limit.
    if (app.history.size() > kHistoryLimit) app.history.erase(app.history.begin());
    app.history_position.reset();
    app.ask_text.clear();
    ++app.question_serial;
    app.question_pending = true;
    ReadJob job;
    job.sender = app.worker_channel;
    // Moved only now, after the history took its own copy.
    job.question = std::move(question);
    job.waker = app.shell != nullptr ? app.shell->waker() : nullptr;
    job.serial = app.question_serial;
    start_read_worker(std::move(job));
}

// The target goes back too, since values of the example fit only the quantity that the example
// solves for.
void reset_inputs_to_example(OpenCapability& open) {
    for (InputField& input : open.form.inputs) {
        input.value = input.example_value;
        input.unit = input.example_unit;
    }
    open.form.target = open.form.example_target;
}

// Flags and inputs are restored first and the computation starts last, because start_compute takes
// both the request and the answer's source from them.
void reset_to_worked_example(DesktopApp& app) {
    OpenCapability* open = open_capability_of(app);
    if (open == nullptr) return;
    reset_inputs_to_example(*open);
    open->off_example = false;
    open->edited = false;
    open->form_answer = false;
    // An answer already there is marked as no longer matching the form.
    open->outdated = open->answer.has_value();
    // The example has nothing to do with the question, so the page lets go of the reading and the
    // banner's texts stop applying. question_reading stays.
    if (reading_applies(app, *open)) {
        app.reading_capability.reset();
        app.chosen_reading.reset();
    }
    start_compute(app);
}

// Does not compute by itself: it notes the time of the edit, which start_compute clears. A refusal
// becomes outdated just like an answer, as both speak of the earlier inputs.
void mark_form_edited(DesktopApp& app, OpenCapability& open) {
    open.off_example = true;
    open.edited = true;
    open.outdated = open.answer.has_value() || open.refusal.has_value();
    app.edited_at = now_of(app);
}

// The order of the tests matters. An untouched example wins over everything; after that, an edit
// or an unanswered reading makes it the form's answer even while the reading still applies. Only a
// form filled from the question and left alone counts as the question's.
AnswerSource form_source(const DesktopApp& app, const OpenCapability& open) {
    if (!open.off_example) return AnswerSource::WorkedExample;
    if (open.form_answer || open.edited || !reading_applies(app, open)) return AnswerSource::Form;
    return AnswerSource::Question;
}

// Takes the stored source and not form_source, which would follow edits made since.
CardFacts card_facts(const OpenCapability& open) {
    return {open.answer_source, open.refusal.has_value(), open.outdated, open.computing};
}

// Drops the earlier reading first, so that its banner cannot appear over the new page. With a
// closest capability that one is opened and computed; the home view is shown when there is none or
// no capability is open afterwards.
void show_unread_question(DesktopApp& app, UnreadQuestion unread) {
    app.question_reading.reset();
    app.reading_capability.reset();
    app.chosen_reading.reset();
    app.unread_question = std::move(unread);
    if (!app.unread_question->closest.empty()) {
        SearchHit first = app.unread_question->closest.front();
        open_capability(app, first.model_id, first.key, true);
        if (open_capability_of(app) != nullptr) return;
    }
    app.view = HomeView{};
    app.enlarged_index.reset();
    app.edited_at.reset();
}

namespace {

// The first capability of the model's index with a worked question: its key
// and the question.
std::optional<std::pair<std::string, std::string>> model_example(std::string_view model_id) {
    if (model_id != kModelId) return std::nullopt;
    const IndexModel* row = index_row(model_id);
    if (row == nullptr) return std::nullopt;
    const ModelCatalog& catalog = force_model_catalog(0);
    for (const IndexTopic& topic : row->topics) {
        for (const IndexCap& cap : topic.caps) {
            // A key that the index lists but the catalog lacks gives null and is passed over.
            const CapData* data = find_cap(catalog, cap[0]);
            if (data != nullptr && !data->question.empty()) return std::pair(std::string(cap[0]), data->question);
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> model_example_question(std::string_view model_id) {
    if (auto example = model_example(model_id)) return example->second;
    return std::nullopt;
}

// Picks a capability first, then a wording for it. The open capability's own question comes before
// an example of its model, then the viewed model's example, then that of kModelId.
std::string example_question(const DesktopApp& app) {
    std::optional<std::pair<std::string, std::string>> example;
    if (const OpenCapability* open = open_capability_of(app)) {
        if (open->cap != nullptr && !open->cap->question.empty()) {
            example = std::pair(open->key, open->cap->question);
        } else if (open->model != nullptr) {
            example = model_example(open->model->id);
        }
    } else if (const ModelView* model = std::get_if<ModelView>(&app.view)) {
        example = model_example(model->model_id);
    } else {
        example = model_example(kModelId);
    }
    // Reached when none of the sources had a question, so example is set from here on and can be
    // dereferenced.
    if (!example) example = std::pair(std::string("geo_geodesic_destination"), std::string(kFallbackExampleQuestion));
    // "Ask in words": a documented question of the capability that names no
    // input by its symbol, else its worked question with the inputs by their
    // names.
    for (const qv::Procedure& p : models()[0].accessor().pack.procedures) {
        if (p.key != example->first) continue;
        for (const std::string& question : p.questions)
            if (written_in_words(question, p.key)) return question_in_words(question, p.key);
    }
    return question_in_words(example->second, example->first);
}

// The reading's own capability comes first, then the alternatives in their order. For a reading A
// with alternatives B and C and B open, the result is A, C. The pointers refer into the reading,
// which must outlive them unchanged.
std::vector<const SearchHit*> other_alternatives(const QuestionReading& reading, std::string_view model_id,
                                                 std::string_view key) {
    std::vector<const SearchHit*> out;
    auto differs = [&](const SearchHit& hit) { return hit.model_id != model_id || hit.key != key; };
    if (differs(reading.capability)) out.push_back(&reading.capability);
    for (const SearchHit& hit : reading.alternatives) {
        if (differs(hit)) out.push_back(&hit);
    }
    return out;
}

// A request is used once: it is taken out and cleared when its area asks. A request for another
// area stays until that one asks.
std::optional<float> apply_pending_scroll(DesktopApp& app, std::string_view name) {
    if (!app.pending_scroll || app.pending_scroll->area != name) return std::nullopt;
    PendingScroll request = std::move(*app.pending_scroll);
    app.pending_scroll.reset();
    switch (request.kind) {
        case 0: {
            auto it = app.last_layout.scroll_positions.find(std::string(name));
            float before = it == app.last_layout.scroll_positions.end() ? 0.0f : it->second;
            // Relative to the offset of the last layout and never above the top: from 100, an
            // amount of -150 gives 0. An area without a recorded offset starts from 0.
            return std::max(0.0f, request.amount + before);
        }
        case 1:
            return 0.0f;
        // A fixed far offset, not limited here to the length of the content.
        default:
            return 10'000'000.0f;
    }
}

void record_section_position(DesktopApp& app, std::string_view name, float offset) {
    // Written to the layout of the current frame, while apply_pending_scroll reads last_layout.
    app.frame_layout.scroll_positions[std::string(name)] = offset;
}

}  // namespace desk

namespace desk {

// Each area has its own bit, and only the one asked for is cleared: bits 011 asked with 001 return
// true and leave 010. The cast is there because the operators widen the value to int.
bool take_scroll_to_top(OpenCapability& open, ScrollArea area) {
    if ((open.scroll_to_top & area) == 0) return false;
    open.scroll_to_top = static_cast<std::uint8_t>(open.scroll_to_top & ~area);
    return true;
}

// Uses the need noted at the closest width: with 300 and 500 noted, 380 gets the one for 300. On a
// tie the earlier entry wins, and with none noted the result is 0.
float explanation_need_at(const OpenCapability& open, float width) {
    const std::pair<float, float>* nearest = nullptr;
    for (const auto& entry : open.explanation_needs) {
        if (nearest == nullptr || std::fabs(entry.first - width) < std::fabs(nearest->first - width)) nearest = &entry;
    }
    return nearest != nullptr ? nearest->second : 0.0f;
}

// Returns true when the need is new or has moved by more than half a point, so that small rounding
// differences do not count as changes.
bool note_explanation_need(OpenCapability& open, std::size_t explanation_hash, float width, float need) {
    // Needs belong to one explanation text; a different hash makes the noted ones worthless.
    if (explanation_hash != open.explanation_needs_of) {
        open.explanation_needs.clear();
        open.explanation_needs_of = explanation_hash;
    }
    for (auto& entry : open.explanation_needs) {
        // Widths within half a point share an entry. With 120 noted, a need of 120.4 is stored but
        // returns false; 121 after that differs by 0.6 and returns true.
        if (std::fabs(entry.first - width) > 0.5f) continue;
        const bool changed = std::fabs(entry.second - need) > 0.5f;
        entry.second = need;
        return changed;
    }
    // A few widths: the columns a window can put the card in.
    if (open.explanation_needs.size() >= 4) open.explanation_needs.erase(open.explanation_needs.begin());
    open.explanation_needs.emplace_back(width, need);
    return true;
}

}  // namespace desk
