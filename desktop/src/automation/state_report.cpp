/*
 * Turns the application object and the layout recorded for the last drawn frame into nested JSON
 * objects. window_state_json leads: it works out the model id, that model's index row and the open
 * capability once, then hands them to the small builders, which share no state and only read the
 * app. Positions, visible rows and the layout name come from last_layout and so describe that
 * frame, while texts, flags and answers are read from the app as it stands at the call. An open
 * capability gets its own sections through append_capability_sections; with none open, the model's
 * page takes their place.
 */
#include "desktop/src/automation/state_report.hpp"

#include <imgui.h>

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "desktop/src/app/log.hpp"

namespace desk {

namespace {

using qv::JsonValue;

// Compared word for word with the layout name the frame recorded. If the two texts drift apart,
// the "tab" of a wide tabbed window silently turns to null.
constexpr std::string_view kTabbedLayout = "wide, figures and explanation as tabs";

JsonValue text(std::string s) { return qv::json_string(std::move(s)); }
JsonValue count(std::size_t n) { return qv::json_from_i64(static_cast<std::int64_t>(n)); }
// Rounds to a whole number but stays a float in the report: 150.75 becomes 151.0, and a value that
// is not finite becomes null through measured_number.
JsonValue rounded(float x) { return measured_number(std::round(x)); }

// The id comes from whichever view is active. An open capability without a model falls back to
// kModelId, so the report has an id to look up and to build its "open" texts from.
std::string model_id_of(const DesktopApp& app) {
    if (const auto* model = std::get_if<ModelView>(&app.view)) return model->model_id;
    if (const auto* open = std::get_if<OpenCapability>(&app.view))
        return open->model != nullptr ? std::string(open->model->id) : std::string(kModelId);
    return std::string(kModelId);
}

// Null when no row has this id. window_state_json then shows the id in place of the name, gives
// null for field and version, and leaves out the model page.
const IndexModel* index_row(const std::string& id) {
    for (const IndexModel& row : force_bundled_index())
        if (row.id == id) return &row;
    return nullptr;
}

// Describes the open capability itself; its answer, inputs and figures are added separately.
// open.cap may be null, in which case the purpose is an empty text.
JsonValue capability_object(const DesktopApp& app, const OpenCapability& open, const std::string& model_id) {
    // Stays null in a layout without tabs, where no single part is the one in front. The wide and
    // the narrow layout each keep their own tab number: narrow_tab 1 means "figures", while
    // wide_tab 1 means "explanation".
    JsonValue tab = qv::json_null();
    const std::string& layout = app.last_layout.layout;
    if (layout == kTabbedLayout) tab = text(open.wide_tab != 0 ? "explanation" : "figures");
    else if (layout == "narrow")
        tab = text(open.narrow_tab == 0 ? "inputs" : open.narrow_tab == 1 ? "figures" : "explanation");
    JsonValue c = qv::json_object();
    qv::json_set(c, "id", text(open.key));
    qv::json_set(c, "name", text(open.title));
    qv::json_set(c, "topic", text(open.topic));
    // The same form as in search hits and on the model page, model id, slash, key, so a reader can
    // treat every "open" value of a capability alike.
    qv::json_set(c, "open", text(model_id + "/" + open.key));
    qv::json_set(c, "purpose", text(open.cap != nullptr ? open.cap->purpose : std::string()));
    qv::json_set(c, "worked_example", qv::json_bool(!open.off_example));
    qv::json_set(c, "layout", text(layout));
    qv::json_set(c, "tab", std::move(tab));
    return c;
}

JsonValue path_entry(std::string name, std::string open) {
    JsonValue e = qv::json_object();
    qv::json_set(e, "name", text(std::move(name)));
    qv::json_set(e, "open", text(std::move(open)));
    return e;
}

// Runs the search again on the current text instead of reading rows from the last frame, so the
// list can be ahead of what was drawn. At most 60 hits are asked for.
JsonValue search_object(const DesktopApp& app) {
    JsonValue results = qv::json_array();
    std::vector<SearchHit> hits = search_capabilities(app.search_text, 60);
    const std::optional<std::size_t> highlighted = highlighted_result(app, hits);
    for (std::size_t i = 0; i < hits.size(); ++i) {
        JsonValue hit = search_hit_json(hits[i], i);
        // highlighted is optional: when it is empty the comparison is false for each i, and no hit
        // gets "selected". The key is left out rather than set to false.
        if (i == highlighted) qv::json_set(hit, "selected", qv::json_bool(true));
        qv::json_push(results, std::move(hit));
    }
    JsonValue s = qv::json_object();
    qv::json_set(s, "text", text(app.search_text));
    qv::json_set(s, "results", std::move(results));
    return s;
}

// The rows stay an empty array when the navigation is hidden or when the search text holds more
// than white space; search_object covers the hits in that case. "shown" tells a hidden navigation
// from one that merely has no rows.
JsonValue navigation_object(const DesktopApp& app, bool shown) {
    JsonValue rows = qv::json_array();
    if (shown && trim_white(app.search_text).empty()) {
        std::vector<const LayoutItem*> visible;
        for (const LayoutItem& row : app.last_layout.items)
            if (row.visible) visible.push_back(&row);
        // A total order of the tops (NaN included) keeps the sort well defined.
        auto key = [](const LayoutItem* r) {
            // Read as an integer, a negative float sorts backwards. The next line flips every bit
            // but the sign when the sign is set, which puts the order right: -2.0 (0xC0000000)
            // becomes 0xBFFFFFFF and -1.0 (0xBF800000) becomes 0xC07FFFFF, so -2.0 comes first. A
            // positive value keeps its bits.
            auto bits = std::bit_cast<std::int32_t>(r->rect.y);
            return bits ^ ((bits >> 31) & 0x7FFFFFFF);
        };
        // Stable, so rows with the same top keep the order in which the layout recorded them. Only
        // pointers are moved; the rows stay in last_layout.
        std::stable_sort(visible.begin(), visible.end(),
                         [&](const LayoutItem* a, const LayoutItem* b) { return key(a) < key(b); });
        for (const LayoutItem* row : visible) {
            JsonValue r = qv::json_object();
            qv::json_set(r, "kind", text(row->kind));
            qv::json_set(r, "text", text(row->text));
            // "open" and "expanded" appear only on rows that carry them, so a missing "expanded"
            // means the row has no such state, while false means it is closed.
            if (row->open) qv::json_set(r, "open", text(*row->open));
            if (row->expanded) qv::json_set(r, "expanded", qv::json_bool(*row->expanded));
            if (row->selected) qv::json_set(r, "selected", qv::json_bool(true));
            qv::json_push(rows, std::move(r));
        }
    }
    JsonValue n = qv::json_object();
    qv::json_set(n, "shown", qv::json_bool(shown));
    qv::json_set(n, "rows", std::move(rows));
    return n;
}

// Null unless a question went unread. The closest capabilities are numbered from 1 in their stored
// order, as in the search results.
JsonValue not_read_object(const DesktopApp& app) {
    if (!app.unread_question) return qv::json_null();
    JsonValue closest = qv::json_array();
    for (std::size_t i = 0; i < app.unread_question->closest.size(); ++i)
        qv::json_push(closest, search_hit_json(app.unread_question->closest[i], i));
    JsonValue n = qv::json_object();
    qv::json_set(n, "question", text(app.reading_question));
    qv::json_set(n, "message", text(app.unread_question->message));
    qv::json_set(n, "closest", std::move(closest));
    return n;
}

// Lists all capabilities of the model, drawn or not. In each index entry, cap[0] is the key and
// cap[1] the name.
JsonValue model_page(const DesktopApp& app, const IndexModel& row) {
    std::size_t total = 0;
    JsonValue topics = qv::json_array();
    for (const IndexTopic& topic : row.topics) {
        JsonValue caps = qv::json_array();
        for (const IndexCap& cap : topic.caps) {
            JsonValue c = qv::json_object();
            qv::json_set(c, "name", text(cap[1]));
            qv::json_set(c, "open", text(row.id + "/" + cap[0]));
            // True when the last frame recorded a region under this exact name. The "capability:"
            // prefix has to match the one the layout uses, or everything here reads as not
            // visible.
            qv::json_set(c, "visible", qv::json_bool(app.last_layout.regions.contains("capability:" + cap[0])));
            qv::json_push(caps, std::move(c));
            // Counted across all topics: topics with 3 and 4 capabilities give 7.
            ++total;
        }
        JsonValue t = qv::json_object();
        qv::json_set(t, "name", text(topic.name));
        qv::json_set(t, "capabilities", std::move(caps));
        qv::json_push(topics, std::move(t));
    }
    JsonValue page = qv::json_object();
    qv::json_set(page, "name", text(row.display));
    qv::json_set(page, "field", text(row.field));
    qv::json_set(page, "summary", text(row.summary));
    qv::json_set(page, "version", text(row.version));
    qv::json_set(page, "capabilities", count(total));
    qv::json_set(page, "topics", std::move(topics));
    return page;
}

// The first line covers waits that can arise in either view; computations and figure pictures are
// looked at only with a capability open. Work of a new kind needs a test here too, or the report
// says idle while it runs.
bool is_idle(const DesktopApp& app) {
    if (app.question_pending || app.edited_at || app.pending_scroll || !app.pending_actions.empty()) return false;
    const OpenCapability* open = std::get_if<OpenCapability>(&app.view);
    if (open == nullptr) return true;
    if (open->computing) return false;
    return std::none_of(open->figures.begin(), open->figures.end(), [](const FigureOnScreen& f) {
        // Both views are checked, since a figure may still wait for its enlarged picture when the
        // normal one is ready, and the other way round.
        return f.normal_view.pending.has_value() || f.enlarged_view.pending.has_value();
    });
}

JsonValue rects_object(const DesktopApp& app, float ppp) {
    JsonValue rects = qv::json_object();
    for (const auto& [name, r] : app.last_layout.regions) {
        JsonValue box = qv::json_array();
        for (float v : {r.x, r.y, r.w, r.h}) qv::json_push(box, rounded(v * ppp));
        qv::json_set(rects, name, std::move(box));
    }
    return rects;
}

}  // namespace

// The horizontal framebuffer scale stands for both directions, and the rectangle starts at 0, 0,
// so its far corner equals the display size.
ScreenMetrics toolkit_screen() {
    const ImGuiIO& io = ImGui::GetIO();
    return ScreenMetrics{io.DisplayFramebufferScale.x, 0.0f, 0.0f, io.DisplaySize.x, io.DisplaySize.y};
}

// Takes the shortest scientific form from std::to_chars, splits it into digits and exponent, and
// sets the decimal point by hand. The result becomes a JSON number from that text, so no
// conversion to double can add digits: 0.1f stays 0.1.
JsonValue measured_number(float x) {
    if (!std::isfinite(x)) return qv::json_null();
    char buf[64];
    // Without a precision argument, std::to_chars gives the fewest digits that read back to the
    // same float: 1280 comes out as 1.28e+03, which leaves digits "128" and exponent 3.
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::scientific);
    std::string_view sci(buf, ec == std::errc() ? static_cast<std::size_t>(end - buf) : 0);
    bool negative = !sci.empty() && sci.front() == '-';
    if (negative) sci.remove_prefix(1);
    std::size_t e_at = sci.find('e');
    std::string digits;
    for (char c : sci.substr(0, e_at))
        if (c != '.') digits += c;
    int exponent = std::atoi(std::string(sci.substr(e_at + 1)).c_str());
    std::string out = negative ? "-" : "";
    if (exponent >= -6 && exponent <= 12) {
        if (exponent < 0) {
            // For 0.05 the digits are "5" and the exponent is -2, so one zero goes between the
            // point and the digits.
            out += "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
        } else {
            std::size_t whole = static_cast<std::size_t>(exponent) + 1;
            // 1280 needs exponent + 1 = 4 whole digits but has only "128", so a zero is added; the
            // empty fraction then becomes "0", giving 1280.0. For 12.5, digits "125" with exponent
            // 1 split into 12 and 5.
            if (digits.size() < whole) digits.append(whole - digits.size(), '0');
            std::string fraction = digits.substr(whole);
            out += digits.substr(0, whole) + "." + (fraction.empty() ? "0" : fraction);
        }
    } else {
        out += digits.substr(0, 1);
        if (digits.size() > 1) out += "." + digits.substr(1);
        // Written without leading zeros in the exponent: 1.5e-07 from std::to_chars becomes
        // 1.5e-7.
        out += std::string("e") + (exponent < 0 ? "-" : "+") + std::to_string(std::abs(exponent));
    }
    return qv::json_number_from_text(out).value_or(qv::json_null());
}

std::string renderer_display_name(RendererCode code) {
    switch (code) {
        case kDx12: return "Direct3D 12";
        case kVulkan: return "Vulkan";
        case kGl: return "OpenGL ES";
        case kGlow: return "OpenGL";
        default: return "none";
    }
}

// Shared by the search results, the closest matches of an unread question and the other readings
// of a read one, so a change of keys here reaches all three.
JsonValue search_hit_json(const SearchHit& hit, std::size_t position) {
    JsonValue h = qv::json_object();
    qv::json_set(h, "index", count(position + 1));
    qv::json_set(h, "name", text(hit.name));
    qv::json_set(h, "model", text(hit.model));
    qv::json_set(h, "topic", text(hit.topic));
    qv::json_set(h, "open", text(std::string(hit.model_id) + "/" + hit.key));
    return h;
}

JsonValue window_state_json(const DesktopApp& app, const ScreenMetrics& screen) {
    float width = screen.max_x - screen.min_x;
    float height = screen.max_y - screen.min_y;
    // Decided from the width in points, so the pixel scale has no part in it.
    bool nav_shown = navigation_visible(app.nav_mode, width);
    std::string renderer = renderer_display_name(current_renderer());
    std::string model_id = model_id_of(app);
    const IndexModel* row = index_row(model_id);
    std::string display = row != nullptr ? row->display : model_id;
    const OpenCapability* open = std::get_if<OpenCapability>(&app.view);

    JsonValue report = qv::json_object();
    JsonValue about_app = qv::json_object();
    qv::json_set(about_app, "title", text(app_title()));
    qv::json_set(about_app, "version", text(std::string(kAppVersion)));
    qv::json_set(about_app, "models", count(1));
    // A part is moved into the report, so it has to be complete by then; keys set on the local
    // variable afterwards would not reach the report.
    qv::json_set(report, "app", std::move(about_app));

    JsonValue window = qv::json_object();
    qv::json_set(window, "width", rounded(width));
    qv::json_set(window, "height", rounded(height));
    qv::json_set(window, "pixels_per_point", measured_number(screen.pixels_per_point));
    qv::json_set(window, "theme", text(app.dark ? "dark" : "light"));
    qv::json_set(window, "navigation", qv::json_bool(nav_shown));
    qv::json_set(window, "renderer", text(renderer));
    qv::json_set(report, "window", std::move(window));

    qv::json_set(report, "view", text(open != nullptr ? "capability" : "model"));
    JsonValue model = qv::json_object();
    qv::json_set(model, "id", text(model_id));
    qv::json_set(model, "name", text(display));
    qv::json_set(model, "field", row != nullptr ? text(row->field) : qv::json_null());
    qv::json_set(model, "version", row != nullptr ? text(row->version) : qv::json_null());
    qv::json_set(report, "model", std::move(model));

    // The way to the current view: the model alone, or the model followed by the open capability.
    JsonValue path = qv::json_array();
    qv::json_push(path, path_entry(display, model_id));
    if (open != nullptr) {
        qv::json_set(report, "capability", capability_object(app, *open, model_id));
        qv::json_push(path, path_entry(open->title, model_id + "/" + open->key));
    }
    qv::json_set(report, "path", std::move(path));
    qv::json_set(report, "search", search_object(app));
    qv::json_set(report, "navigation", navigation_object(app, nav_shown));

    JsonValue ask = qv::json_object();
    qv::json_set(ask, "text", text(app.ask_text));
    qv::json_set(ask, "placeholder", text("Ask in words, e.g. " + example_question(app)));
    qv::json_set(ask, "reading", qv::json_bool(app.question_pending));
    qv::json_set(report, "ask", std::move(ask));
    qv::json_set(report, "not_read", not_read_object(app));

    // The two branches exclude each other, and "model_page" is absent, not null, when a capability
    // is open or the model has no index row.
    if (open != nullptr) append_capability_sections(report, app, *open);
    else if (row != nullptr) qv::json_set(report, "model_page", model_page(app, *row));

    // Null tells that the about window is closed; the key itself is present either way.
    JsonValue about = qv::json_null();
    if (app.about_open) {
        about = qv::json_object();
        qv::json_set(about, "title", text(app_title()));
        qv::json_set(about, "version", text(std::string(kAppVersion)));
        qv::json_set(about, "renderer", text(renderer));
    }
    qv::json_set(report, "about", std::move(about));
    qv::json_set(report, "idle", qv::json_bool(is_idle(app)));
    qv::json_set(report, "rects", rects_object(app, screen.pixels_per_point));
    return report;
}

}  // namespace desk
