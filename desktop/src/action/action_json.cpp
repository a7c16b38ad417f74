/*
 * Reads actions given as JSON, or as a control line that may hold JSON, into a ScriptStep: the
 * action, an optional hold time and whether to wait after it. An object's "action" name selects a
 * reader from a table; a name without one is joined with its arguments into a line for
 * parse_action_line, so both forms meet in the same Action type. Where the line form already has
 * an argument parser, the readers pass field texts to it and so share its limits. Failures travel
 * up as ArgError, and the only lasting state is the constant table of readers.
 */
#include "desktop/src/action/action_json.hpp"

#include <cmath>
#include <functional>
#include <string>
#include <unordered_map>

#include "desktop/src/action/action_line.hpp"
#include "desktop/src/app/search.hpp"

namespace desk {

namespace {

using qv::JsonKind;
using qv::JsonValue;
using Keys = std::vector<std::string>;

std::optional<std::string> text_of(const JsonValue& object, const Keys& keys) {
    return json_text_of_keys(object, keys);
}

// The text of the first qualifying key when it is not blank (kept untrimmed).
std::optional<std::string> non_blank(const JsonValue& object, const Keys& keys) {
    std::optional<std::string> text = text_of(object, keys);
    // Only the test uses the trimmed text; the caller gets the spaces as written.
    if (!text || trim_space(*text).empty()) return std::nullopt;
    return text;
}

// A JSON number written as plain digits, at least 1, within 64 bits.
std::optional<std::uint64_t> whole_from_one(const JsonValue& v) {
    // read_count would accept a "+", so it is ruled out here. Forms such as 1.0 or 1e2 are refused
    // because read_count leaves no character over.
    if (v.kind != JsonKind::Number || v.text.empty() || v.text[0] == '+') return std::nullopt;
    std::optional<std::uint64_t> n = read_count(v.text);
    if (!n || *n == 0) return std::nullopt;
    return n;
}

// A finite JSON number from 0 to `most`, as a 32-bit float.
std::optional<float> number_within(const JsonValue& v, double most) {
    if (v.kind != JsonKind::Number) return std::nullopt;
    std::optional<double> x = qv::json_number_f64(v);
    // Checked as a double, before the narrowing to float could round a value just above the limit
    // down to it.
    if (!x || !std::isfinite(*x) || *x < 0.0 || *x > most) return std::nullopt;
    return static_cast<float>(*x);
}

// The seconds of "seconds", else "secs"; none when neither is there.
ArgResult<std::optional<float>> read_seconds(const JsonValue& object) {
    // "seconds" wins over "secs" when both are there. A key that is present must hold a number in
    // range: null is an error, not a missing time.
    const JsonValue* v = qv::json_get(object, "seconds");
    if (!v) v = qv::json_get(object, "secs");
    if (!v) return std::optional<float>();
    std::optional<float> s = number_within(*v, 600.0);
    if (!s) return ArgError{"\"seconds\" is 0 to 600"};
    return std::optional<float>(s);
}

ArgError needs(std::string what) { return ArgError{std::move(what)}; }

template <class T, class Make>
ArgResult<Action> then(ArgResult<T> read, Make make) {
    // Passes an error on unchanged; otherwise `make` turns the value into one of the act types,
    // which is then wrapped as an Action.
    if (auto* error = std::get_if<ArgError>(&read)) return *error;
    return Action(make(std::get<T>(std::move(read))));
}

// An optional text field given as true (a copy of `copy`), false or null
// (none), or a text; nothing when the value is of any other kind.
std::optional<std::optional<std::string>> flag_or_text(const JsonValue* v, bool missing_means,
                                                       const std::string& copy) {
    // The outer optional tells whether the field was acceptable, the inner one whether there is a
    // text. `missing_means` true treats an absent field like true, otherwise like false.
    if (!v) return missing_means ? std::optional<std::string>(copy) : std::optional<std::string>();
    // Both branches take the inner optional's type, so false gives an accepted "none" and not the
    // refusal that the last line returns.
    if (v->kind == JsonKind::Bool) return v->boolean ? std::optional<std::string>(copy) : std::nullopt;
    if (v->kind == JsonKind::Null) return std::optional<std::string>();
    if (v->kind == JsonKind::String) return std::optional<std::string>(v->text);
    return std::nullopt;
}

using Reader = std::function<ArgResult<Action>(const JsonValue&)>;

ArgResult<Action> read_ask(const JsonValue& o) {
    std::optional<std::string> q = non_blank(o, {"question", "text"});
    if (!q) return needs("ask needs \"question\"");
    return Action(act::Ask{*q});
}

ArgResult<Action> read_set(const JsonValue& o) {
    std::optional<std::string> input = text_of(o, {"input", "symbol"});
    if (!input) return needs("set needs \"input\"");
    // Numbers and booleans count as texts here, so "value": 300 and "value": "300" give the same
    // action.
    std::optional<std::string> value = text_of(o, {"value"});
    if (!value) return needs("set needs \"value\"");
    return Action(act::Set{*input, *value, text_of(o, {"unit"})});
}

ArgResult<Action> read_nav(const JsonValue& o) {
    // A boolean "show" decides at once. Otherwise "value" is read as in the line form, and a
    // missing one becomes an empty text, which means toggle.
    if (const JsonValue* show = qv::json_get(o, "show"); show && show->kind == JsonKind::Bool)
        return Action(act::Nav{show->boolean ? ShowHide::Show : ShowHide::Hide});
    return then(parse_show_hide(text_of(o, {"value"}).value_or("")), [](ShowHide s) { return act::Nav{s}; });
}

ArgResult<Action> read_narrate(const JsonValue& o) {
    std::optional<std::string> text = non_blank(o, {"text", "say"});
    if (!text) return needs("narrate needs \"text\"");
    // true repeats the narrated text as the caption; a missing caption means none.
    std::optional<std::optional<std::string>> caption = flag_or_text(qv::json_get(o, "caption"), false, *text);
    if (!caption) return needs("\"caption\" is true, false or a text");
    const JsonValue* block = qv::json_get(o, "block");
    // Only a literal true blocks; a missing field or one of another kind counts as false.
    return Action(act::Narrate{*text, *caption, block && block->kind == JsonKind::Bool && block->boolean});
}

ArgResult<Action> read_open(const JsonValue& o) {
    // "model" takes precedence over "path", and a blank model is an error rather than a reason to
    // try the path.
    if (std::optional<std::string> model = text_of(o, {"model"})) {
        if (trim_space(*model).empty()) return needs("open needs \"model\" (and \"capability\") or \"path\"");
        std::optional<std::string> capability = text_of(o, {"capability"});
        // An empty capability is treated as not given, so the action never carries an empty one.
        if (capability && capability->empty()) capability.reset();
        return Action(act::Open{*model, capability});
    }
    // A path is handed to the line reader as the argument of "open", which leaves its splitting to
    // that one place.
    if (std::optional<std::string> path = text_of(o, {"path"})) return parse_action_line("open " + *path);
    return needs("open needs \"model\" (and \"capability\") or \"path\"");
}

ArgResult<Action> read_find(const JsonValue& o) {
    std::optional<std::string> symbol = text_of(o, {"symbol", "input"});
    if (!symbol) return needs("find needs \"symbol\"");
    return Action(act::Find{*symbol});
}

ArgResult<Action> read_wait(const JsonValue& o) {
    const JsonValue* ms = qv::json_get(o, "ms");
    // Plain digits are read as an integer further down; a number with a sign, point or exponent
    // goes through a double in the branch below.
    bool digits = ms && ms->kind == JsonKind::Number && !ms->text.empty() &&
                  ms->text.find_first_not_of("0123456789") == std::string::npos;
    if (!digits) {
        // Any other value is refused rather than read as "wait idle": a
        // step that asked for a time must not wait for something else.
        if (!ms || ms->kind == JsonKind::Null) return Action(act::WaitIdle{});
        if (ms->kind != JsonKind::Number) {
            return needs("\"ms\" is a whole number of milliseconds, 0 to 600000; got " + qv::json_write(*ms));
        }
        std::optional<double> x = qv::json_number_f64(*ms);
        // The limit is tested before wholeness, so a number that is too large gets the message
        // about the limit.
        if (x && *x > 600000) return needs("wait at most 600000 ms");
        // Whole values in other spellings pass: 5e2 and 500.0 both give 500, while 1.5 and -1 are
        // refused.
        if (!x || !(*x >= 0) || *x != std::trunc(*x)) return needs("\"ms\" is a whole number of milliseconds, 0 to 600000");
        return Action(act::Wait{static_cast<std::uint64_t>(*x)});
    }
    std::optional<std::uint64_t> n = read_count(ms->text);  // nothing: beyond 64 bits
    if (!n || *n > 600000) return needs("wait at most 600000 ms");
    return Action(act::Wait{*n});
}

ArgResult<Action> read_intent_object(const JsonValue& o, bool can_run) {
    std::optional<std::string> text = non_blank(o, {"text", "sentence"});
    if (!text) return needs("intent needs \"text\"");
    // With can_run false, as for "plan", a "run" field is ignored and the intent stays unrun. With
    // it true, the intent runs unless "run" is false.
    bool run = can_run;
    if (const JsonValue* r = qv::json_get(o, "run"); can_run && r && r->kind == JsonKind::Bool) run = r->boolean;
    return Action(act::Intent{*text, run});
}

ArgResult<Action> read_zoom(const JsonValue& o) {
    ArgResult<std::optional<float>> seconds = read_seconds(o);
    if (auto* error = std::get_if<ArgError>(&seconds)) return *error;
    std::optional<std::string> region = text_of(o, {"region"});
    // A missing region, an empty one and "out" all end as a zoom without a region.
    if (region && (region->empty() || *region == "out")) region.reset();
    return Action(act::Zoom{region, std::get<0>(seconds)});
}

ArgResult<Action> read_title(const JsonValue& o) {
    ArgResult<std::optional<float>> seconds = read_seconds(o);
    if (auto* error = std::get_if<ArgError>(&seconds)) return *error;
    std::optional<std::string> title = non_blank(o, {"title", "text"});
    if (!title) return needs("title needs \"title\"");
    // A title also starts a chapter of the same name unless told otherwise: a missing "chapter"
    // copies the title, a text replaces it, and false or null gives none.
    std::optional<std::optional<std::string>> chapter = flag_or_text(qv::json_get(o, "chapter"), true, *title);
    if (!chapter) return needs("\"chapter\" is a title, or false");
    return Action(act::Title{*title, text_of(o, {"subtitle", "sub"}).value_or(""), non_blank(o, {"narrate", "say"}),
                             *chapter, std::get<0>(seconds)});
}

ArgResult<Action> read_choose(const JsonValue& o) {
    const JsonValue* index = qv::json_get(o, "index");
    // A missing index and an unusable one, such as 0 or "2", lead to the same error.
    std::optional<std::uint64_t> n = index ? whole_from_one(*index) : std::nullopt;
    if (!n) return needs("choose needs \"index\" (from 1)");
    return Action(act::Choose{*n});
}

ArgResult<Action> read_scroll(const JsonValue& o) {
    std::optional<std::string> region_text = text_of(o, {"region"});
    if (!region_text) return needs("scroll needs \"region\"");
    ArgResult<std::string> region = parse_scroll_region(*region_text);
    if (auto* error = std::get_if<ArgError>(&region)) return *error;
    // A JSON number works as well as a word: 120 becomes the text "120" and so 120 points down,
    // just as "top" gives the top.
    std::optional<std::string> amount = text_of(o, {"amount", "by"});
    if (!amount) return needs("scroll needs \"amount\"");
    // The lambda may hold `region` by reference because `then` calls it before returning.
    return then(parse_scroll_amount(*amount),
                [&](ScrollAmount a) { return act::Scroll{std::get<std::string>(region), a}; });
}

ArgResult<Action> read_resize(const JsonValue& o) {
    const JsonValue* w = qv::json_get(o, "width");
    const JsonValue* h = qv::json_get(o, "height");
    std::optional<std::string> size;
    // Two numbers are joined into the line form, 1600 and 1000 giving 1600x1000, so
    // parse_window_size applies the same limits. Unless both are numbers, "size" is used instead.
    if (w && h && w->kind == JsonKind::Number && h->kind == JsonKind::Number) size = w->text + "x" + h->text;
    else size = text_of(o, {"size"});
    if (!size) return needs("resize needs \"width\" and \"height\" or \"size\"");
    return then(parse_window_size(*size), [](WindowSize s) { return act::Resize{s.width, s.height}; });
}

ArgResult<Action> read_chapter(const JsonValue& o) {
    std::optional<std::string> title = non_blank(o, {"title", "text"});
    if (!title) return needs("chapter needs \"title\"");
    return Action(act::Chapter{*title});
}

ArgResult<Action> read_caption(const JsonValue& o) {
    ArgResult<std::optional<float>> seconds = read_seconds(o);
    if (auto* error = std::get_if<ArgError>(&seconds)) return *error;
    // A caption without a text is no error; it becomes a caption with an empty text.
    return Action(act::Caption{text_of(o, {"text"}).value_or(""), std::get<0>(seconds)});
}

ArgResult<Action> read_highlight(const JsonValue& o) {
    ArgResult<std::optional<float>> seconds = read_seconds(o);
    if (auto* error = std::get_if<ArgError>(&seconds)) return *error;
    std::optional<std::string> region = text_of(o, {"region"});
    if (!region) return needs("highlight needs \"region\"");
    return Action(act::Highlight{*region, std::get<0>(seconds)});
}

ArgResult<Action> read_screenshot(const JsonValue& o) {
    std::optional<std::string> file = text_of(o, {"file", "path"});
    // The file name is required and must not be empty, whereas an empty region below counts as no
    // region.
    if (!file || file->empty()) return needs("screenshot needs \"file\"");
    std::optional<std::string> region = text_of(o, {"region"});
    if (region && region->empty()) region.reset();
    return Action(act::Screenshot{*file, region});
}

template <class Kind>
Reader item_reader() {
    // One reader serves the action types that hold just an ItemRef; Kind must be constructible
    // from one in braces.
    return [](const JsonValue& o) { return then(item_ref_from_json(o), [](ItemRef r) { return Kind{r}; }); };
}

// The readers by action name; a name without one becomes an action line.
const std::unordered_map<std::string, Reader>& readers() {
    // Built at the first call and constant from then on. Keys must be in lower case, because
    // read_action lowers the name before it looks it up.
    static const std::unordered_map<std::string, Reader> table = {
        {"ask", read_ask},
        {"set", read_set},
        {"tab", [](const JsonValue& o) {
             // A missing tab becomes an empty text, which parse_tab_name refuses.
             return then(parse_tab_name(text_of(o, {"tab", "name"}).value_or("")), [](TabName t) { return act::Tab{t}; });
         }},
        {"nav", read_nav},
        {"navigation", read_nav},
        {"toggle nav", read_nav},
        {"say", read_narrate},
        {"narrate", read_narrate},
        {"open", read_open},
        {"find", read_find},
        {"wait", read_wait},
        {"plan", [](const JsonValue& o) { return read_intent_object(o, false); }},
        {"do", [](const JsonValue& o) { return read_intent_object(o, true); }},
        {"intent", [](const JsonValue& o) { return read_intent_object(o, true); }},
        {"zoom", read_zoom},
        {"theme", [](const JsonValue& o) {
             // A missing theme becomes an empty text, which parse_theme reads as toggle.
             return then(parse_theme(text_of(o, {"theme", "value"}).value_or("")),
                         [](ThemeChoice t) { return act::Theme{t}; });
         }},
        {"state", [](const JsonValue& o) {
             std::optional<std::string> file = text_of(o, {"file"});
             if (file && file->empty()) file.reset();
             return ArgResult<Action>(Action(act::State{file}));
         }},
        {"title", read_title},
        {"search", [](const JsonValue& o) {
             return ArgResult<Action>(Action(act::Search{text_of(o, {"text", "query"}).value_or("")}));
         }},
        {"choose", read_choose},
        {"figure", item_reader<act::SelectFigure>()},
        {"enlarge", item_reader<act::Enlarge>()},
        {"reading", item_reader<act::Reading>()},
        {"scroll", read_scroll},
        {"resize", read_resize},
        {"chapter", read_chapter},
        {"caption", read_caption},
        {"highlight", read_highlight},
        {"screenshot", read_screenshot},
    };
    return table;
}

// "record" with a text of "file" starts a recording; without one the name
// takes the action-line road ("record stop").
std::optional<ArgResult<Action>> read_record(const JsonValue& o) {
    std::optional<std::string> file = text_of(o, {"file"});
    if (!file) return std::nullopt;
    const JsonValue* fps = qv::json_get(o, "fps");
    if (!fps) return ArgResult<Action>(Action(act::RecordStart{*file, std::nullopt}));
    // The rate is passed on as JSON text: 30 arrives as 30, while a string keeps its quotes and is
    // refused, as is null.
    return then(parse_fps(qv::json_write(*fps)), [&](std::uint32_t n) { return act::RecordStart{*file, n}; });
}

// The action's name is matched in any case; a name that is a whole action
// line ("ask What is ...") is read as written, so a question keeps its capitals.
ArgResult<Action> read_action(const JsonValue& object, const std::string& written) {
    const std::string name = ascii_lowercase(written);
    // Tried before the table, which has no entry for recording. Without a file the code goes on to
    // build an action line.
    if (name == "record" || name == "record start")
        if (std::optional<ArgResult<Action>> started = read_record(object)) return *started;
    const auto& table = readers();
    if (auto it = table.find(name); it != table.end()) return it->second(object);
    std::string line = written;
    // The arguments follow after a space: the action "record" with the text "stop" becomes the
    // line "record stop".
    if (std::optional<std::string> args = text_of(object, {"text", "args"})) line += " " + *args;
    return parse_action_line(line);
}

}  // namespace

ArgResult<ItemRef> item_ref_from_json(const JsonValue& o) {
    for (const char* key : {"index", "number"}) {
        const JsonValue* v = qv::json_get(o, key);
        if (!v) continue;
        if (std::optional<std::uint64_t> n = whole_from_one(*v)) return ItemRef(*n);
        // A number key that is present but unusable ends the search with an error; the title is
        // not tried in its place.
        return ArgError{"\"" + std::string(key) + "\" is a whole number from 1"};
    }
    // Reached only when neither number key is present; the words are read by the same parser as in
    // the line form.
    if (std::optional<std::string> words = text_of(o, {"title", "name", "text"})) return parse_item_ref(*words);
    return ArgError{"give \"index\" (from 1) or \"title\""};
}

ArgResult<ScriptStep> parse_action_json(const JsonValue& value) {
    if (value.kind == JsonKind::String) {
        ArgResult<Action> action = parse_action_line(value.text);
        if (auto* error = std::get_if<ArgError>(&action)) return *error;
        // A plain string has no room for options, so it gets no hold and waits afterwards.
        return ScriptStep{std::get<Action>(std::move(action)), std::nullopt, true};
    }
    if (value.kind != JsonKind::Object) return ArgError{"an action is a string or an object {\"action\": ...}"};
    const JsonValue* wait = qv::json_get(value, "wait");
    // Waiting is the default: only a boolean false turns it off, and a value of another kind is
    // ignored. This flag belongs to the step and is separate from the "wait" action, whose time is
    // in "ms".
    bool wait_after = !(wait && wait->kind == JsonKind::Bool) || wait->boolean;

    std::optional<std::string> name = text_of(value, {"action"});
    if (!name) return ArgError{"the object has no \"action\""};
    ArgResult<Action> read = read_action(value, *name);
    if (auto* error = std::get_if<ArgError>(&read)) return *error;
    ScriptStep step{std::get<Action>(std::move(read)), std::nullopt, wait_after};

    if (const JsonValue* hold = qv::json_get(value, "hold")) {
        // The result is also empty for null or a text, so a "hold" that is present must be a
        // number from 0 to 600.
        step.hold = number_within(*hold, 600.0);
        if (!step.hold) return ArgError{"\"hold\" is seconds of video, 0 to 600"};
    }
    // These two wait even when the object says "wait": false. The test looks at the finished
    // action, so it also covers names that came through the line reader.
    if (std::holds_alternative<act::WaitIdle>(step.action) || std::holds_alternative<act::Screenshot>(step.action))
        step.wait = true;
    return step;
}

std::variant<ScriptStep, std::string> read_control_line(std::string_view line) {
    // The first character alone decides: a brace or a quote means JSON, anything else an action
    // line. Leading white space is not skipped, so a brace after a space goes to the line reader.
    if (!line.empty() && (line.front() == '{' || line.front() == '"')) {
        qv::JsonParseResult parsed = qv::json_parse(line);
        // Syntax errors and refused actions both come back as the string alternative, so the
        // caller has a single error form to handle.
        if (parsed.error) return "not valid JSON: " + qv::json_error_text(*parsed.error);
        ArgResult<ScriptStep> step = parse_action_json(parsed.value);
        if (const ArgError* e = std::get_if<ArgError>(&step)) return e->text;
        return std::get<ScriptStep>(std::move(step));
    }
    ArgResult<Action> action = parse_action_line(line);
    if (const ArgError* e = std::get_if<ArgError>(&action)) return e->text;
    return ScriptStep{std::get<Action>(std::move(action)), std::nullopt, true};
}

}  // namespace desk
