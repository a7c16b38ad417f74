/*
 * Turns the window state document into an IntentState, then changes that picture as actions are
 * planned, without touching the window itself. Reading goes through small lookup helpers that
 * accept an absent or wrongly typed node and give back null, empty text or an empty list, so an
 * incomplete document still yields a usable record. Opening, choosing and resetting a capability
 * share one path that clears the old fields before refilling the inputs from the form. Applying an
 * action also marks the list of on-screen parts as stale, because that list came from the document
 * and is not recomputed here.
 */
#include "desktop/src/intent/intent_state.hpp"

#include <charconv>

#include "desktop/src/action/action_args.hpp"
#include "desktop/src/app/compute.hpp"
#include "desktop/src/app/data.hpp"
#include "desktop/src/intent/words.hpp"
#include "desktop/src/app/search.hpp"
#include "geospatial-analytics/src/model_id.hpp"

namespace desk {

namespace {

// Accepts null so that lookups can be nested: if "window" is absent, asking its result for "theme"
// gives null again instead of a crash.
const qv::JsonValue* at(const qv::JsonValue* object, std::string_view key) {
    if (!object || object->kind != qv::JsonKind::Object) return nullptr;
    return qv::json_get(*object, key);
}

std::string text_at(const qv::JsonValue* object, std::string_view key) { return json_value_text(at(object, key)); }

bool is_object(const qv::JsonValue* v) { return v && v->kind == qv::JsonKind::Object; }

// A JSON number of plain decimal digits (an optional "+") that fits 64 bits.
std::optional<std::uint64_t> index_at(const qv::JsonValue* object, std::string_view key) {
    const qv::JsonValue* v = at(object, key);
    // A number written as a JSON string, such as "3", is refused as well.
    if (!v || v->kind != qv::JsonKind::Number) return std::nullopt;
    return read_count(v->text);
}

// Returns a reference, so the empty case needs a vector that outlives the call; hence the static
// one.
const std::vector<qv::JsonValue>& items_at(const qv::JsonValue* object, std::string_view key) {
    static const std::vector<qv::JsonValue> none;
    const qv::JsonValue* v = at(object, key);
    return v && v->kind == qv::JsonKind::Array ? v->items : none;
}

// An item without the field still adds an empty text, so positions in the result match positions
// in the array.
std::vector<std::string> names_of(const qv::JsonValue* object, std::string_view key, std::string_view field) {
    std::vector<std::string> out;
    for (const qv::JsonValue& item : items_at(object, key)) out.push_back(text_at(&item, field));
    return out;
}

// Emptied as on opening a capability or going home.
void clear_capability(IntentState& s) {
    // The view, the model and the open capability are left alone, since callers set those
    // themselves; search results and the reading banner also survive.
    s.inputs.clear();
    s.answer_values.clear();
    s.answer_state.clear();
    s.answer_message.clear();
    s.figure_titles.clear();
    s.capability_name.clear();
    s.can_find = false;
    s.current_figure.reset();
    s.enlarged_figure.reset();
    s.explanation.reset();
    s.tab_shown = false;
}

}  // namespace

std::string json_value_text(const qv::JsonValue* value) {
    if (!value || value->kind == qv::JsonKind::Null) return "";
    if (value->kind == qv::JsonKind::String) return value->text;
    return qv::json_write(*value);
}

IntentState read_intent_state(const qv::JsonValue& doc) {
    IntentState s;
    s.view = text_at(&doc, "view");
    // Anything but "light" counts as dark, including an absent theme.
    s.dark = text_at(at(&doc, "window"), "theme") != "light";
    if (const qv::JsonValue* id = at(at(&doc, "model"), "id"); id && id->kind == qv::JsonKind::String)
        s.model_id = id->text;
    // The report calls the page of this program's own model "model" whether
    // it was reached as the home page or opened as the model: both show the
    // same page, which is the home page.
    if (s.view == "model" && (!s.model_id || *s.model_id == geo::kModelId)) s.view = "home";
    const qv::JsonValue* cap = at(&doc, "capability");
    if (const qv::JsonValue* open = at(cap, "open"); open && open->kind != qv::JsonKind::Null)
        s.capability_open = json_value_text(open);
    s.capability_name = text_at(cap, "name");
    if (const qv::JsonValue* tab = at(cap, "tab"); tab && tab->kind == qv::JsonKind::String) s.tab_shown = true;
    const qv::JsonValue* inputs = at(&doc, "inputs");
    s.can_find = is_object(at(inputs, "find"));
    for (const qv::JsonValue& f : items_at(inputs, "fields")) {
        IntentInput in;
        in.symbol = text_at(&f, "symbol");
        in.meaning = text_at(&f, "meaning");
        in.value = text_at(&f, "value");
        in.default_unit = text_at(&f, "unit_default");
        in.unit = text_at(&f, "unit");
        // The fallback must come before has_unit is set, so that an input with only a default unit
        // still counts as having one.
        if (in.unit.empty()) in.unit = in.default_unit;
        in.has_unit = !in.unit.empty();
        in.type = text_at(&f, "type");
        for (const qv::JsonValue& c : items_at(&f, "choices")) in.choices.push_back(json_value_text(&c));
        s.inputs.push_back(std::move(in));
    }
    const qv::JsonValue* answer = at(&doc, "answer");
    s.answer_state = text_at(answer, "state");
    s.answer_message = text_at(answer, "message");
    for (const qv::JsonValue& v : items_at(answer, "values"))
        s.answer_values.push_back(
            {text_at(&v, "symbol"), text_at(&v, "meaning"), text_at(&v, "value"), text_at(&v, "unit")});
    const qv::JsonValue* figures = at(&doc, "figures");
    s.figure_titles = names_of(figures, "items", "title");
    s.one_at_a_time = text_at(figures, "shown") == "one at a time";
    s.current_figure = index_at(figures, "current");
    s.enlarged_figure = index_at(at(&doc, "enlarged"), "index");
    s.about_shown = is_object(at(&doc, "about"));
    const qv::JsonValue* search = at(&doc, "search");
    s.search_text = text_at(search, "text");
    for (const qv::JsonValue& r : items_at(search, "results"))
        s.search_results.push_back({text_at(&r, "name"), text_at(&r, "open")});
    const qv::JsonValue* reading = at(&doc, "reading");
    const qv::JsonValue* not_read = at(&doc, "not_read");
    // Either object puts a banner on screen: a question that was read, or one that was not.
    s.reading_shown = is_object(reading) || is_object(not_read);
    s.other_readings = names_of(reading, "other_readings", "name");
    s.closest = names_of(not_read, "closest", "name");
    // A null text leaves the explanation unset, while an empty string sets it to empty text.
    if (const qv::JsonValue* text = at(at(&doc, "explanation"), "text"); text && text->kind != qv::JsonKind::Null)
        s.explanation = json_value_text(text);
    // Only the keys are kept; match_screenshot compares them with the region it is asked for.
    if (const qv::JsonValue* rects = at(&doc, "rects"); is_object(rects))
        for (const qv::JsonMember& m : rects->members) s.on_screen_parts.push_back(m.key);
    s.app_version = text_at(at(&doc, "app"), "version");
    s.path_names = names_of(&doc, "path", "name");
    return s;
}

void open_in_intent_state(IntentState& s, const std::string& model, const std::string& capability) {
    s.view = "capability";
    s.model_id = model;
    s.capability_open = model + "/" + capability;
    s.parts_stale = true;
    clear_capability(s);
    // Forms are looked up only for this program's own model. For another model the picture keeps
    // the new path but has no inputs, no name and can_find false.
    if (model != geo::kModelId) return;
    std::optional<CapabilityForm> form = capability_form(capability);
    if (!form) return;
    s.can_find = form->solvable_for_any;
    const ModelCatalog& catalog = force_model_catalog(0);
    if (auto it = catalog.caps.find(capability); it != catalog.caps.end()) s.capability_name = it->second.name;
    for (const InputField& f : form->inputs) {
        IntentInput in;
        in.symbol = f.symbol;
        in.meaning = f.meaning;
        in.value = f.value;
        // An SI unit that is empty or "1" marks an input without a unit, and its unit text is then
        // left blank whatever the form's unit says.
        in.has_unit = !(f.si_unit.empty() || f.si_unit == "1");
        in.unit = in.has_unit ? f.unit : "";
        in.default_unit = in.unit;
        in.type = f.type;
        in.choices = f.choices;
        s.inputs.push_back(std::move(in));
    }
}

// Actions with no branch below, such as act::Nav or act::Quit, change nothing but the stale mark.
void apply_to_intent_state(IntentState& s, const Action& action) {
    s.parts_stale = true;
    // Going home also drops the search and the reading banner, which opening a capability keeps;
    // the theme stays as it was.
    if (std::holds_alternative<act::Home>(action)) {
        s.view = "home";
        s.model_id.reset();
        s.capability_open.reset();
        clear_capability(s);
        s.search_text.clear();
        s.search_results.clear();
        s.about_shown = false;
        s.reading_shown = false;
        s.other_readings.clear();
        s.closest.clear();
    } else if (const auto* search = std::get_if<act::Search>(&action)) {
        s.search_text = search->query;
        // The old hits go first, so that a following Choose counts within this query's results.
        s.search_results.clear();
        for (const SearchHit& hit : search_capabilities(search->query, 60))
            s.search_results.push_back({hit.name, std::string(hit.model_id) + "/" + hit.key});
    } else if (const auto* choose = std::get_if<act::Choose>(&action)) {
        // Choices count from 1, so 3 takes element 2. An index of 0 or one past the end opens
        // nothing.
        if (choose->index >= 1 && choose->index <= s.search_results.size())
            if (auto path = split_model_path(s.search_results[choose->index - 1].open))
                open_in_intent_state(s, path->first, path->second);
    } else if (const auto* open = std::get_if<act::Open>(&action)) {
        s.view = "model";
        s.model_id = open->model;
        // With a capability named, this call replaces the "model" view set just above with
        // "capability".
        if (open->capability) open_in_intent_state(s, open->model, *open->capability);
    } else if (const auto* set = std::get_if<act::Set>(&action)) {
        for (IntentInput& in : s.inputs) {
            if (in.symbol != set->input) continue;
            in.value = set->value;
            // Without a new unit the input keeps its present one, so setting only a value of 5 on
            // an input in km means 5 km.
            if (set->unit) in.unit = *set->unit;
        }
        // The old values and figures were computed from the earlier inputs, so they are dropped.
        s.answer_values.clear();
        s.figure_titles.clear();
        s.last_set_symbol = set->input;
    } else if (std::holds_alternative<act::Reset>(action)) {
        // Opening the same capability again brings back the worked-example values and units.
        if (s.capability_open)
            if (auto path = split_model_path(*s.capability_open)) open_in_intent_state(s, path->first, path->second);
    } else if (const auto* enlarge = std::get_if<act::Enlarge>(&action)) {
        // Only a figure given by number is recorded; another way of naming it leaves the picture
        // unchanged.
        if (const auto* n = std::get_if<std::uint64_t>(&enlarge->which)) s.enlarged_figure = *n;
    } else if (std::holds_alternative<act::CloseReading>(action)) {
        s.reading_shown = false;
    } else if (std::holds_alternative<act::Close>(action)) {
        s.enlarged_figure.reset();
        s.about_shown = false;
    } else if (std::holds_alternative<act::About>(action)) {
        s.about_shown = true;
    } else if (const auto* theme = std::get_if<act::Theme>(&action)) {
        // Toggle flips the present theme; otherwise the result is dark exactly when Dark was asked
        // for.
        s.dark = theme->theme == ThemeChoice::Toggle ? !s.dark : theme->theme == ThemeChoice::Dark;
    }
}

}  // namespace desk
