// A lean form of the report: the sections that scripts, controllers and the
// command reader read (the view, the open capability, its inputs, answer and
// figures, the search, the notes, the boxes, idleness and the regions).
#include "desktop/src/automation/state_report.hpp"

#include <imgui.h>

#include <cmath>

#include "desktop/src/automation/script_runner.hpp"
#include "desktop/src/main_log.hpp"
#include "desktop/src/search.hpp"
#include "desktop/src/window/app.hpp"

namespace desk {

namespace {

using qv::json_set;
using qv::json_string;
using qv::JsonValue;

JsonValue count(std::size_t n) { return qv::json_from_i64(static_cast<std::int64_t>(n)); }

// A measured number: 32-bit, plainly with a fraction (1280.0).
JsonValue measured(float x) {
    if (!std::isfinite(x)) return qv::json_null();
    return qv::json_from_f64(static_cast<double>(x));
}

JsonValue hit_json(const SearchHit& hit, std::size_t position) {
    JsonValue o = qv::json_object();
    json_set(o, "index", count(position + 1));
    json_set(o, "name", json_string(hit.name));
    json_set(o, "model", json_string(hit.model));
    json_set(o, "topic", json_string(hit.topic));
    json_set(o, "open", json_string(std::string(hit.model_id) + "/" + hit.key));
    return o;
}

JsonValue texts(const std::vector<std::string>& list) {
    JsonValue a = qv::json_array();
    for (const std::string& t : list) qv::json_push(a, json_string(t));
    return a;
}

bool pure_number(const std::string& si_unit) { return si_unit.empty() || si_unit == "1"; }

JsonValue inputs_json(const OpenCapability& open) {
    const CapabilityForm& form = open.form;
    JsonValue inputs = qv::json_object();
    if (form.solvable_for_any) {
        JsonValue find = qv::json_object();
        std::string symbol = form.target.value_or("");
        std::string meaning;
        for (const InputField& f : form.inputs) {
            if (f.symbol == symbol) {
                meaning = f.meaning;
                break;
            }
        }
        json_set(find, "symbol", json_string(symbol));
        json_set(find, "meaning", json_string(meaning));
        json_set(inputs, "find", std::move(find));
    } else {
        json_set(inputs, "find", qv::json_null());
    }
    JsonValue fields = qv::json_array();
    for (const InputField& f : form.inputs) {
        if (form.target && f.symbol == *form.target) continue;
        JsonValue o = qv::json_object();
        json_set(o, "symbol", json_string(f.symbol));
        json_set(o, "meaning", json_string(f.meaning));
        json_set(o, "value", json_string(f.value));
        json_set(o, "unit", json_string(pure_number(f.si_unit) ? "" : f.unit));
        json_set(o, "unit_default", json_string(pure_number(f.si_unit) ? "" : f.si_unit));
        json_set(o, "type", json_string(f.type));
        json_set(o, "optional", qv::json_bool(!f.required));
        json_set(o, "choices", texts(f.choices));
        qv::json_push(fields, std::move(o));
    }
    json_set(inputs, "fields", std::move(fields));
    return inputs;
}

JsonValue answer_json(const OpenCapability& open) {
    JsonValue o = qv::json_object();
    if (!open.answer) {
        json_set(o, "state", json_string("computing"));
        json_set(o, "title", json_string("Computing"));
        return o;
    }
    const ComputeAnswer& a = *open.answer;
    json_set(o, "state", json_string(open.computing ? "computing" : a.solved ? "answer" : "refused"));
    json_set(o, "title", json_string(a.solved ? "Answer" : std::string(outcome_heading(a.outcome))));
    json_set(o, "outcome", json_string(a.outcome));
    json_set(o, "worked_example", qv::json_bool(!open.off_example));
    if (a.solved) {
        JsonValue values = qv::json_array();
        for (const ShownValue& v : a.values) {
            JsonValue e = qv::json_object();
            json_set(e, "symbol", json_string(v.symbol));
            json_set(e, "meaning", json_string(v.meaning));
            json_set(e, "value", json_string(v.text));
            json_set(e, "unit", json_string(v.unit));
            json_set(e, "digits", json_string(v.raw));
            qv::json_push(values, std::move(e));
        }
        json_set(o, "values", std::move(values));
        json_set(o, "method", json_string(a.title));
        json_set(o, "assumptions", texts(a.assumptions));
    } else {
        json_set(o, "message", json_string(a.message));
    }
    return o;
}

JsonValue figures_json(const DesktopApp& app, const OpenCapability& open) {
    bool one_at_a_time = app.last_layout.figures_one_at_a_time;
    JsonValue o = qv::json_object();
    json_set(o, "count", count(open.figures.size()));
    json_set(o, "shown", json_string(open.figures.empty() ? "none" : one_at_a_time ? "one at a time" : "all"));
    json_set(o, "current", one_at_a_time ? count(open.selected_figure + 1) : qv::json_null());
    JsonValue items = qv::json_array();
    for (std::size_t i = 0; i < open.figures.size(); ++i) {
        const ShownFigure& f = open.figures[i].figure;
        JsonValue e = qv::json_object();
        json_set(e, "index", count(i + 1));
        json_set(e, "title", json_string(f.title));
        json_set(e, "kind", json_string(f.slug));
        json_set(e, "caption", json_string(f.caption));
        qv::json_push(items, std::move(e));
    }
    json_set(o, "items", std::move(items));
    return o;
}

}  // namespace

qv::JsonValue window_state_json(const DesktopApp& app) {
    JsonValue doc = qv::json_object();
    JsonValue about_app = qv::json_object();
    json_set(about_app, "title", json_string(app_title()));
    json_set(about_app, "version", json_string(std::string(kAppVersion)));
    json_set(about_app, "models", count(1));
    json_set(doc, "app", std::move(about_app));

    float width = 0, height = 0, ppp = 1;
    if (ImGui::GetCurrentContext() != nullptr) {
        const ImGuiIO& io = ImGui::GetIO();
        width = io.DisplaySize.x;
        height = io.DisplaySize.y;
        ppp = io.DisplayFramebufferScale.x > 0 ? io.DisplayFramebufferScale.x : 1.0f;
    }
    bool nav_shown = app.nav_mode == 2 ? width >= 900.0f : app.nav_mode == 1;
    JsonValue window = qv::json_object();
    json_set(window, "width", measured(std::round(width)));
    json_set(window, "height", measured(std::round(height)));
    json_set(window, "pixels_per_point", measured(ppp));
    json_set(window, "theme", json_string(app.dark ? "dark" : "light"));
    json_set(window, "navigation", qv::json_bool(nav_shown));
    json_set(doc, "window", std::move(window));

    const OpenCapability* open = open_capability_of(app);
    std::string model_id(kModelId);
    if (const ModelView* mv = std::get_if<ModelView>(&app.view)) model_id = mv->model_id;
    const IndexModel* row = nullptr;
    for (const IndexModel& r : force_bundled_index()) {
        if (r.id == model_id) {
            row = &r;
            break;
        }
    }
    std::string display = row ? row->display : model_id;
    json_set(doc, "view", json_string(open ? "capability" : "model"));
    JsonValue model = qv::json_object();
    json_set(model, "id", json_string(model_id));
    json_set(model, "name", json_string(display));
    json_set(model, "field", row ? json_string(row->field) : qv::json_null());
    json_set(model, "version", row ? json_string(row->version) : qv::json_null());
    json_set(doc, "model", std::move(model));

    JsonValue path = qv::json_array();
    JsonValue first = qv::json_object();
    json_set(first, "name", json_string(display));
    json_set(first, "open", json_string(model_id));
    qv::json_push(path, std::move(first));
    if (open) {
        std::string target = model_id + "/" + open->key;
        JsonValue cap = qv::json_object();
        json_set(cap, "id", json_string(open->key));
        json_set(cap, "name", json_string(open->title));
        json_set(cap, "topic", json_string(open->topic));
        json_set(cap, "open", json_string(target));
        json_set(cap, "purpose", json_string(open->cap ? open->cap->purpose : ""));
        json_set(cap, "worked_example", qv::json_bool(!open->off_example));
        const std::string& layout = app.last_layout.layout;
        json_set(cap, "layout", json_string(layout));
        JsonValue tab = qv::json_null();
        if (layout == "wide, figures and explanation as tabs") {
            tab = json_string(open->wide_tab ? "explanation" : "figures");
        } else if (layout == "narrow") {
            tab = json_string(open->narrow_tab == 0 ? "inputs" : open->narrow_tab == 1 ? "figures" : "explanation");
        }
        json_set(cap, "tab", std::move(tab));
        json_set(doc, "capability", std::move(cap));
        JsonValue second = qv::json_object();
        json_set(second, "name", json_string(open->title));
        json_set(second, "open", json_string(target));
        qv::json_push(path, std::move(second));
    }
    json_set(doc, "path", std::move(path));

    JsonValue search = qv::json_object();
    json_set(search, "text", json_string(app.search_text));
    JsonValue results = qv::json_array();
    std::vector<SearchHit> hits = search_capabilities(app.search_text, 60);
    for (std::size_t i = 0; i < hits.size(); ++i) {
        JsonValue hit = hit_json(hits[i], i);
        if (i == app.selected_result) json_set(hit, "selected", qv::json_bool(true));
        qv::json_push(results, std::move(hit));
    }
    json_set(search, "results", std::move(results));
    json_set(doc, "search", std::move(search));
    JsonValue navigation = qv::json_object();
    json_set(navigation, "shown", qv::json_bool(nav_shown));
    json_set(navigation, "rows", qv::json_array());
    json_set(doc, "navigation", std::move(navigation));

    JsonValue ask = qv::json_object();
    json_set(ask, "text", json_string(app.ask_text));
    json_set(ask, "placeholder", json_string("Ask in words, e.g. " + example_question(app)));
    json_set(ask, "reading", qv::json_bool(app.question_pending));
    json_set(doc, "ask", std::move(ask));
    if (app.unread_question) {
        JsonValue note = qv::json_object();
        json_set(note, "question", json_string(app.reading_question));
        json_set(note, "message", json_string(app.unread_question->message));
        JsonValue closest = qv::json_array();
        for (std::size_t i = 0; i < app.unread_question->closest.size(); ++i) {
            qv::json_push(closest, hit_json(app.unread_question->closest[i], i));
        }
        json_set(note, "closest", std::move(closest));
        json_set(doc, "not_read", std::move(note));
    } else {
        json_set(doc, "not_read", qv::json_null());
    }

    if (open) {
        JsonValue reading = qv::json_null();
        if (app.question_reading && app.reading_capability && app.reading_capability->second == open->key) {
            reading = qv::json_object();
            json_set(reading, "question", json_string(app.reading_question));
            JsonValue others = qv::json_array();
            std::vector<const SearchHit*> alternatives = other_alternatives(*app.question_reading, kModelId, open->key);
            for (std::size_t i = 0; i < alternatives.size(); ++i) qv::json_push(others, hit_json(*alternatives[i], i));
            json_set(reading, "other_readings", std::move(others));
        }
        json_set(doc, "reading", std::move(reading));
        json_set(doc, "answer", answer_json(*open));
        json_set(doc, "inputs", inputs_json(*open));
        json_set(doc, "figures", figures_json(app, *open));
        JsonValue explanation = qv::json_object();
        bool has_text = open->answer && open->answer->solved && open->answer->explanation;
        json_set(explanation, "text", has_text ? json_string(*open->answer->explanation) : qv::json_null());
        json_set(explanation, "purpose", json_string(open->cap ? open->cap->purpose : ""));
        json_set(doc, "explanation", std::move(explanation));
        JsonValue enlarged = qv::json_null();
        if (app.enlarged_index && *app.enlarged_index < open->figures.size()) {
            const ShownFigure& f = open->figures[*app.enlarged_index].figure;
            enlarged = qv::json_object();
            json_set(enlarged, "index", count(*app.enlarged_index + 1));
            json_set(enlarged, "of", count(open->figures.size()));
            json_set(enlarged, "title", json_string(f.title));
            json_set(enlarged, "caption", json_string(f.caption));
        }
        json_set(doc, "enlarged", std::move(enlarged));
    }
    JsonValue about = qv::json_null();
    if (app.about_open) {
        about = qv::json_object();
        json_set(about, "title", json_string(app_title()));
        json_set(about, "version", json_string(std::string(kAppVersion)));
    }
    json_set(doc, "about", std::move(about));
    json_set(doc, "idle", qv::json_bool(window_is_idle(app)));
    JsonValue rects = qv::json_object();
    for (const auto& [name, r] : app.last_layout.regions) {
        JsonValue a = qv::json_array();
        for (float v : {r.x, r.y, r.w, r.h}) qv::json_push(a, measured(std::round(v * ppp)));
        json_set(rects, name, std::move(a));
    }
    json_set(doc, "rects", std::move(rects));
    return doc;
}

}  // namespace desk
