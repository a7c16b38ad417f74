// Actions as one-line texts: reading a line, writing it back, and the
// argument readers' errors.
#include <gtest/gtest.h>

#include "desktop/src/action/action_json.hpp"
#include "desktop/src/action/action_line.hpp"

namespace desk {
namespace {

// The action text a line reads as, or "error: " and the error.
std::string read_back(std::string_view line) {
    // The result is a variant that holds either the action or an ArgError. The "error: " put in
    // front of a failure keeps it apart from an action's own text, so one column of expected
    // strings can serve both outcomes.
    ArgResult<Action> r = parse_action_line(line);
    if (const auto* e = std::get_if<ArgError>(&r)) return "error: " + e->text;
    return action_text(std::get<Action>(r));
}

// The second column is the form the writer settles on, which often differs from the line that was
// read. "wait 1.5s" becomes milliseconds and comes back as "wait 1500", "resize 1600 X 1000" comes
// back as "resize 1600x1000", and "scroll answer up" as the signed amount -300.
TEST(ActionLine, LinesReadAndWriteBack) {
    // Several rows mark the point where a reading flips. "set distance = 250 km" has its parts
    // split by blanks, but "set distance=250" is one word and leaves no value. "caption 3s" holds
    // nothing but a time, so the time becomes the text, while in "caption Hello there 3s" it is
    // the duration. "wait 601s" is one second past the ten minutes allowed, and "resize 639x480"
    // one pixel under the smallest width.
    const std::pair<const char*, const char*> cases[] = {
        {"", "error: empty action"},
        {"   ", "error: empty action"},
        {"Home", "home"},
        {"HOME now", "home"},
        {"search", "search"},
        {"search  map scale ", "search map scale"},
        {"fly away", "error: unknown action \"fly away\" (docs/DESKTOP_AUTOMATION.md lists them)"},
        {"next page", "error: unknown action \"next page\" (docs/DESKTOP_AUTOMATION.md lists them)"},
        {"set distance = 250 km", "set distance 250 km"},
        {"set distance=250", "error: set <input> <value> [unit]"},
        {"set \"lat1 5", "error: set \"lat1 5: the input's name has no closing quote"},
        {"set \"lat1\" 5", "set lat1 5"},
        {"open geospatial_analytics/geo_map_scale_ground_distance", "open geospatial_analytics/geo_map_scale_ground_distance"},
        {"open geospatial_analytics/", "open geospatial_analytics"},
        {"open", "error: give a model, or model/capability"},
        {"open /", "error: give a model, or model/capability"},
        {"open /geo_utm_zone", "error: give a model, or model/capability"},
        {"choose 0", "error: choose <n>: the number of a search result, from 1"},
        {"choose two", "error: choose <n>: the number of a search result, from 1"},
        {"choose +3", "choose 3"},
        {"figure 0", "error: numbers count from 1"},
        {"figure -1", "figure -1"},
        {"figure  Slope map ", "figure Slope map"},
        {"enlarge", "error: give a number (from 1) or words of a title"},
        {"wait", "wait idle"},
        {"WAIT IDLE", "wait idle"},
        {"wait 1.5s", "wait 1500"},
        {"wait 500", "wait 500"},
        {"wait 601s", "error: \"601s\": wait idle, or a time such as 500, 500ms or 2s (at most 10 minutes)"},
        {"wait -1", "error: \"-1\": wait idle, or a time such as 500, 500ms or 2s (at most 10 minutes)"},
        {"caption 3s", "caption \"3s\""},
        {"caption Hello there 3s", "caption \"Hello there\" 3s"},
        {"caption \"Hi\" 2", "error: \"2\": write the time as 3s or 1500ms"},
        {"caption \"Hi", "error: the text has no closing quote"},
        {"title Week 1 | Maps 2s", "title \"Week 1 | Maps\" 2s"},
        {"title | Maps", "error: title <text> [| <line under it>] [seconds, e.g. 3s]"},
        {"zoom OUT 2s", "zoom out 2s"},
        {"zoom the figures", "zoom thefigures"},
        // a quoted region of blanks alone is no region: read, it would be written as none
        {"zoom \"\t\"", "error: zoom <region> [seconds], or zoom out [seconds]"},
        {"highlight \" \" 2s", "error: highlight <region> [seconds]"},
        {"highlight 10, 20, 300, 200 2s", "highlight 10,20,300,200 2s"},
        {"record start \"my talk.mp4\" 30fps", "record start \"my talk.mp4\" 30"},
        {"record start talk.mp4 121", "error: \"121\": frames a second, 1 to 120"},
        {"record", "error: record start <file.mp4> [fps], or record stop"},
        {"record end now", "record stop"},
        {"screenshot shot.png answer area", "screenshot shot.png answer area"},
        {"screenshot", "error: screenshot <file.png> [region]"},
        {"resize 1600 X 1000", "resize 1600x1000"},
        {"resize 639x480", "error: 639x480: the window is between 640x480 and 7680x4320"},
        {"resize big", "error: \"big\": write the size as WIDTHxHEIGHT, e.g. 1600x1000"},
        {"scroll answer up", "scroll answer -300"},
        {"scroll answer end", "scroll answer bottom"},
        {"scroll answer", "error: \"\": give points (positive scrolls down), top or bottom"},
        {"scroll figures 10", "scroll figures 10"},
        {"scroll page top", "scroll page top"},
        {"scroll header 10",
         "error: \"header\" does not scroll: use one of navigation, home, model, page, answer, inputs, figures, "
         "explanation, enlarged"},
        {"theme", "theme toggle"},
        {"theme Dark", "theme dark"},
        {"theme blue", "error: \"blue\": use dark, light or toggle"},
        {"nav", "nav toggle"},
        {"navigation off", "nav hide"},
        {"toggle theme", "theme toggle"},
        {"toggle sound", "error: toggle \"sound\": use toggle nav or toggle theme"},
        {"close banner", "close reading"},
        {"close door", "error: close \"door\": use close, or close reading"},
        {"tab meaning", "tab explanation"},
        {"tab maps", "error: \"maps\": use inputs, figures or explanation"},
        {"copy answer", "copy answer"},
        {"plan dark mode", "plan dark mode"},
        {"do", "error: give a sentence"},
        {"say hello", "narrate hello"},
        {"state out.json", "state out.json"},
    };
    // EXPECT_EQ lets the loop go on after a mismatch, so one run reports every row that fails, and
    // the streamed line tells which one it was. The std::string on the left makes this a
    // comparison of contents, not of pointers.
    for (const auto& [line, text] : cases) EXPECT_EQ(read_back(line), text) << line;
}

// One line of every kind: its text reads back to an action of the same kind
// and the same text.
TEST(ActionLine, EveryKindReadsBackFromItsText) {
    // Each kind in the Action variant needs at least one line here, or the last loop of this test
    // fails. Extra lines for a kind do no harm: "wait 2.5s" and "wait" cover its timed and its
    // idle form.
    const char* lines[] = {
        "home", "search geodesic", "choose 2", "open geospatial_analytics/geo_utm_zone", "ask How far?",
        "set lat1 = 52.2 deg", "find distance", "compute", "reset", "tab figures", "figure Slope map",
        "enlarge 2", "next", "prev figure", "reading 1", "close question", "close", "about", "theme light",
        "nav off", "scroll inputs -120.5", "resize 1600.5x1000", "wait 2.5s", "wait", "screenshot s.png answer",
        "copy", "state", "exit", "do dark mode", "record start \"my talk.mp4\" 60", "record stop",
        "caption \"Three, two, one\" 2s", "title \"Week 1 | Maps\" 0.5s", "say Hello there", "chapter Scale",
        "zoom the answer 1.25s", "highlight 10, 20, 300, 200",
    };
    // The size comes from the variant itself, so a kind added to Action gets a slot that starts as
    // false and must be covered by a line above.
    std::vector<bool> seen(std::variant_size_v<Action>, false);
    for (const char* line : lines) {
        // Each line makes the trip twice: line to action to text, then that text to action to
        // text. "wait 2.5s" is first written as "wait 2500", and this second form must then stay
        // as it is.
        ArgResult<Action> first = parse_action_line(line);
        // This has to be an ASSERT, because the std::get below throws if the variant holds an
        // ArgError. It ends the whole test at the first line that cannot be read.
        ASSERT_TRUE(std::holds_alternative<Action>(first)) << line;
        std::string text = action_text(std::get<Action>(first));
        ArgResult<Action> again = parse_action_line(text);
        ASSERT_TRUE(std::holds_alternative<Action>(again)) << text;
        // The index compares only which kind of action came back. The fields are compared through
        // the text on the next line, so a field that action_text leaves out is not covered here.
        EXPECT_EQ(std::get<Action>(again).index(), std::get<Action>(first).index()) << line;
        EXPECT_EQ(action_text(std::get<Action>(again)), text) << line;
        seen[std::get<Action>(first).index()] = true;
    }
    // The number in the message is the zero-based position of the kind in the Action variant,
    // which is how to find the alternative that has no line.
    for (std::size_t kind = 0; kind < seen.size(); ++kind) EXPECT_TRUE(seen[kind]) << "kind " << kind;
    // A set input or screenshot file with a blank keeps its quotes, so it reads back whole.
    EXPECT_EQ(read_back("set \"lat 1\" 5"), "set \"lat 1\" 5");
    // The first word after "screenshot" is the file and the rest is the region. Written without
    // its quotes, this would read back as a file "my" and a region "shot.png answer".
    EXPECT_EQ(read_back("screenshot \"my shot.png\" answer"), "screenshot \"my shot.png\" answer");
    // A value that begins with "=" keeps it: the reader takes one "=" as the separator.
    EXPECT_EQ(read_back("set lat0 =====5"), "set lat0 = ====5");
    // This feeds the written form of the line above back in. Since the reader drops one "=", the
    // writer has to put a separator of its own in front of such a value: a bare "set lat0 ====5"
    // would lose a sign and come back with the value "===5".
    EXPECT_EQ(read_back("set lat0 = ====5"), "set lat0 = ====5");
    // A region is read without its blanks, the words that undo a zoom too.
    EXPECT_EQ(read_back("zoom OU\tT 2s"), read_back("zoom out 2s"));
}

// Texts holding a double quote and regions written with blanks: each is
// written in a form the line reader reads back to the same action.
TEST(ActionLine, QuotedTextsAndRegionsReadBackFromTheirText) {
    // The input may be in either form, but what is written is always compared as an action line,
    // since action_text has no JSON form.
    struct Case {
        const char* input;    // an action line, or a JSON object
        const char* written;  // its text
    };
    // The writer puts quotes around a caption or title unless the words hold a quote themselves;
    // then they are written bare, as in caption a"b. Only the last word can be the time: in
    // caption 5" 3s 2s the text is 5" 3s and the time is 2 seconds. Regions lose their blanks, so
    // "answer card" is written as answercard.
    const Case cases[] = {
        {"caption a\"b", "caption a\"b"},
        {"caption Say \"cheese\" 2s", "caption Say \"cheese\" 2s"},
        {"caption 5\" 3s 2s", "caption 5\" 3s 2s"},
        {"caption Hello there", "caption \"Hello there\""},
        {"title The \"Week\" | Maps 1s", "title The \"Week\" | Maps 1s"},
        {"title Week 1 | \"Maps\"", "title Week 1 | \"Maps\""},
        {"title a | b | c", "title \"a | b | c\""},
        {"title W\"5|2s", "title W\"5|2s"},
        {"title W\"5 | in 2s|x", "title W\"5 | in 2s|x"},
        {"title a \"b | 2s 1s", "title a \"b | 2s 1s"},
        {R"({"action": "caption", "text": "It's \"here\"", "seconds": 2})", "caption It's \"here\" 2s"},
        {R"({"action": "title", "title": "The \"end\"", "subtitle": "Maps"})", "title The \"end\" | Maps"},
        {R"({"action": "highlight", "region": "10, 20, 30, 40"})", "highlight 10,20,30,40"},
        {R"({"action": "highlight", "region": "answer card", "seconds": 1.5})", "highlight answercard 1.5s"},
        {R"({"action": "zoom", "region": " 0, 0,640, 480 "})", "zoom 0,0,640,480"},
    };
    for (const Case& c : cases) {
        // read_control_line takes both forms used in the table, a plain action line and a JSON
        // object, and gives back either a step or the error as a string.
        std::variant<ScriptStep, std::string> first = read_control_line(c.input);
        ASSERT_TRUE(std::holds_alternative<ScriptStep>(first)) << c.input;
        // This is a reference into the step held by first, so first must stay alive and unchanged
        // until the end of the loop body.
        const Action& action = std::get<ScriptStep>(first).action;
        const std::string text = action_text(action);
        EXPECT_EQ(text, c.written) << c.input;
        // The text goes through the plain line reader even when the input was JSON, so a field
        // that arrived as JSON must survive being written as words on one line.
        ArgResult<Action> again = parse_action_line(text);
        ASSERT_TRUE(std::holds_alternative<Action>(again)) << text;
        const Action& back = std::get<Action>(again);
        // The std::get calls below ask for the same kind in back as was found in action. They
        // would throw on a different kind, so a mismatch has to stop the test here.
        ASSERT_EQ(back.index(), action.index()) << text;
        // Equal texts alone do not prove that the line was split in the same place. The words and
        // the time are compared one by one, so that a trailing "2s" cannot slip from the duration
        // into the caption unnoticed.
        if (const auto* a = std::get_if<act::Caption>(&action)) {
            EXPECT_EQ(std::get<act::Caption>(back).text, a->text) << text;
            // The time is optional, and two empty ones count as equal. That covers the rows
            // without a time, where the reader must not invent one.
            EXPECT_EQ(std::get<act::Caption>(back).seconds, a->seconds) << text;
        } else if (const auto* t = std::get_if<act::Title>(&action)) {
            // A title has one more place to split, the bar between title and subtitle. In title
            // W"5 | in 2s|x there are two bars and a word that looks like a time, so each part is
            // checked by itself.
            EXPECT_EQ(std::get<act::Title>(back).title, t->title) << text;
            EXPECT_EQ(std::get<act::Title>(back).subtitle, t->subtitle) << text;
            EXPECT_EQ(std::get<act::Title>(back).seconds, t->seconds) << text;
        }
        // For the highlight and zoom rows, which have no branch above, this and the index check
        // are what show that the action came back the same.
        EXPECT_EQ(action_text(back), text) << c.input;
    }
}

// The actions are built directly here, without a reader, so a failure points at the writer. A
// whole number loses its decimals (600.0 gives "600") and a fraction keeps just the digits it
// needs (-120.25).
TEST(ActionLine, FloatsAndSecondsAreWrittenShortest) {
    EXPECT_EQ(action_text(act::Resize{800.5f, 600.0f}), "resize 800.5x600");
    EXPECT_EQ(action_text(act::Scroll{"answer", {ScrollAmount::Kind::Points, -120.25f}}), "scroll answer -120.25");
    // The blank in front belongs to the result. A caller can append it as it is, and with no time
    // the empty string leaves no blank at the end of the line.
    EXPECT_EQ(format_seconds_arg(1.5f), " 1.5s");
    EXPECT_EQ(format_seconds_arg(std::nullopt), "");
    // A zoom without a region is the one that undoes a zoom, and it is written with the word "out"
    // in the region's place.
    EXPECT_EQ(action_text(act::Zoom{std::nullopt, 1.5f}), "zoom out 1.5s");
    // The empty subtitle leaves out the bar as well, and the two unset optionals leave no trace in
    // the text. The time is the last of the five values.
    EXPECT_EQ(action_text(act::Title{"Week 1", "", std::nullopt, std::nullopt, 3.0f}), "title \"Week 1\" 3s");
}

// A step read from a JSON text: its action text, then " hold=H" and
// " nowait" when set, or "error: " and the error.
std::string step_of(std::string_view json) {
    qv::JsonParseResult parsed = qv::json_parse(json);
    // A typing slip in a test's own JSON gets a prefix of its own. With "error: " it could be
    // taken for an answer from parse_action_json.
    if (parsed.error) return "bad fixture: " + qv::json_error_text(*parsed.error);
    ArgResult<ScriptStep> r = parse_action_json(parsed.value);
    if (const auto* e = std::get_if<ArgError>(&r)) return "error: " + e->text;
    const ScriptStep& step = std::get<ScriptStep>(r);
    std::string out = action_text(step.action);
    // The test is whether a hold was given, not whether it is above zero, so a hold of 0 would be
    // shown too.
    if (step.hold) out += " hold=" + float_arg_text(*step.hold);
    // Waiting is the normal case and is left out, so only a step that kept "wait": false shows a
    // mark. The screenshot row below gives false and still expects no mark, while the ask and wait
    // rows keep it.
    if (!step.wait) out += " nowait";
    return out;
}

// These rows fix which complaint wins as well as its wording. An ask with a bad hold and no
// question reports the missing question, so the action's own fields are read before the hold.
TEST(ActionObject, ObjectsReadAsActions) {
    // A null counts as a field that was not given: "ms": null waits for idle, and "value": null is
    // reported as missing. A blank "question" is refused even though "text" has a value, so the
    // second name is no fallback for a blank first one. Numbers go by value, not spelling: 5e2 is
    // 500, 2.5 is no whole number, and 1e308 gets the "at most" error. Numeric strings are refused
    // for "index", "number", "hold" and "fps".
    const std::pair<const char*, const char*> cases[] = {
        {"42", "error: an action is a string or an object {\"action\": ...}"},
        {"null", "error: an action is a string or an object {\"action\": ...}"},
        {"[]", "error: an action is a string or an object {\"action\": ...}"},
        {R"({"say": "hi"})", "error: the object has no \"action\""},
        {R"({"action": null})", "error: the object has no \"action\""},
        {R"("wait 2s")", "wait 2000"},
        {R"({"action": "ASK", "question": "How far is Paris from Berlin?"})", "ask How far is Paris from Berlin?"},
        // a whole line as the name keeps the question's capitals (hemisphere letters)
        {R"({"action": "Ask UTM zone of 3°04′33″S, 37°21′12″E"})", "ask UTM zone of 3°04′33″S, 37°21′12″E"},
        {R"({"action": " ask", "question": "x"})", "error: give a question"},
        {R"({"action": "ask", "question": "  ", "text": "x"})", "error: ask needs \"question\""},
        {R"({"action": "home", "hold": 2})", "home hold=2"},
        {R"({"action": "home", "hold": "2"})", "error: \"hold\" is seconds of video, 0 to 600"},
        {R"({"action": "home", "hold": 601})", "error: \"hold\" is seconds of video, 0 to 600"},
        {R"({"action": "ask", "hold": "2"})", "error: ask needs \"question\""},
        {R"({"action": "ask", "wait": false, "question": "x"})", "ask x nowait"},
        {R"({"action": "screenshot", "file": "a.png", "wait": false})", "screenshot a.png"},
        {R"({"action": "screenshot", "path": "a.png", "region": ""})", "screenshot a.png"},
        {R"({"action": "screenshot", "file": ""})", "error: screenshot needs \"file\""},
        {R"({"action": "wait"})", "wait idle"},
        {R"({"action": "wait", "ms": null})", "wait idle"},
        {R"({"action": "wait", "ms": "soon"})", "error: \"ms\" is a whole number of milliseconds, 0 to 600000; got \"soon\""},
        {R"({"action": "wait", "ms": "abc"})", "error: \"ms\" is a whole number of milliseconds, 0 to 600000; got \"abc\""},
        {R"({"action": "wait", "ms": [5]})", "error: \"ms\" is a whole number of milliseconds, 0 to 600000; got [5]"},
        {R"({"action": "wait", "ms": -5})", "error: \"ms\" is a whole number of milliseconds, 0 to 600000"},
        {R"({"action": "wait", "ms": 2.5})", "error: \"ms\" is a whole number of milliseconds, 0 to 600000"},
        {R"({"action": "wait", "ms": 1e308})", "error: wait at most 600000 ms"},
        {R"({"action": "wait", "ms": 5e2})", "wait 500"},
        {R"({"action": "wait", "ms": 600000, "wait": false})", "wait 600000 nowait"},
        {R"({"action": "wait", "ms": 600001})", "error: wait at most 600000 ms"},
        {R"({"action": "title", "title": "Week 1", "seconds": "3s"})", "error: \"seconds\" is 0 to 600"},
        {R"({"action": "title", "text": "Week 1", "sub": "Maps", "secs": 3})", "title \"Week 1 | Maps\" 3s"},
        {R"({"action": "title", "chapter": 5, "title": "A"})", "error: \"chapter\" is a title, or false"},
        {R"({"action": "zoom", "region": "out"})", "zoom out"},
        {R"({"action": "zoom"})", "zoom out"},
        {R"({"action": "zoom", "region": "answer", "seconds": 1.5})", "zoom answer 1.5s"},
        {R"({"action": "set", "input": "distance", "value": 250, "unit": "km"})", "set distance 250 km"},
        {R"({"action": "set", "symbol": "geodesic", "value": true})", "set geodesic true"},
        {R"({"action": "set", "value": 1})", "error: set needs \"input\""},
        {R"({"action": "set", "input": "x", "value": null})", "error: set needs \"value\""},
        {R"({"action": "figure", "title": "2"})", "figure 2"},
        {R"({"action": "figure", "name": "slope map"})", "figure slope map"},
        {R"({"action": "enlarge", "index": 0})", "error: \"index\" is a whole number from 1"},
        {R"({"action": "enlarge", "index": 1.5})", "error: \"index\" is a whole number from 1"},
        {R"({"action": "reading", "number": "2"})", "error: \"number\" is a whole number from 1"},
        {R"({"action": "reading"})", "error: give \"index\" (from 1) or \"title\""},
        {R"({"action": "record", "file": "t.mp4", "fps": "30"})", "error: \"\"30\"\": frames a second, 1 to 120"},
        {R"({"action": "record", "file": "my talk.mp4", "fps": 30})", "record start \"my talk.mp4\" 30"},
        {R"({"action": "record", "text": "stop"})", "record stop"},
        {R"({"action": "record start", "args": "v.mp4"})", "record start v.mp4"},
        {R"({"action": "resize", "width": 1600, "height": 1000})", "resize 1600x1000"},
        {R"({"action": "resize", "width": 100, "height": 1000})",
         "error: 100x1000: the window is between 640x480 and 7680x4320"},
        {R"({"action": "resize", "size": "1024x768"})", "resize 1024x768"},
        {R"({"action": "resize", "width": 1600})", "error: resize needs \"width\" and \"height\" or \"size\""},
        {R"({"action": "open", "model": "geospatial_analytics", "capability": ""})", "open geospatial_analytics"},
        {R"({"action": "open", "path": "geospatial_analytics/geo_utm_zone"})", "open geospatial_analytics/geo_utm_zone"},
        {R"({"action": "open"})", "error: open needs \"model\" (and \"capability\") or \"path\""},
        {R"({"action": "open", "model": " "})", "error: open needs \"model\" (and \"capability\") or \"path\""},
        {R"({"action": "nav", "show": false})", "nav hide"},
        {R"({"action": "toggle nav"})", "nav toggle"},
        {R"({"action": "navigation", "value": "on"})", "nav show"},
        {R"({"action": "theme"})", "theme toggle"},
        {R"({"action": "theme", "value": "blue"})", "error: \"blue\": use dark, light or toggle"},
        {R"({"action": "tab", "name": "meaning"})", "tab explanation"},
        {R"({"action": "tab"})", "error: \"\": use inputs, figures or explanation"},
        {R"({"action": "plan", "sentence": "dark mode", "run": true})", "plan dark mode"},
        {R"({"action": "do", "text": "dark mode", "run": false})", "plan dark mode"},
        {R"({"action": "intent"})", "error: intent needs \"text\""},
        {R"({"action": "choose", "index": 3})", "choose 3"},
        {R"({"action": "choose", "index": "3"})", "error: choose needs \"index\" (from 1)"},
        {R"({"action": "scroll", "region": "answer", "by": 120})", "scroll answer 120"},
        {R"({"action": "scroll", "amount": "top"})", "error: scroll needs \"region\""},
        {R"({"action": "scroll", "region": "answer"})", "error: scroll needs \"amount\""},
        {R"({"action": "highlight", "region": "10, 20, 30, 40"})", "highlight 10,20,30,40"},
        {R"({"action": "highlight"})", "error: highlight needs \"region\""},
        {R"({"action": "caption"})", "caption \"\""},
        {R"({"action": "chapter", "text": " "})", "error: chapter needs \"title\""},
        {R"({"action": "narrate"})", "error: narrate needs \"text\""},
        {R"({"action": "say", "text": "hi", "caption": 3})", "error: \"caption\" is true, false or a text"},
        {R"({"action": "find"})", "error: find needs \"symbol\""},
        {R"({"action": "state", "file": ""})", "state"},
        {R"({"action": "search"})", "search"},
        {R"({"action": "next figure"})", "next figure"},
        {R"({"action": "close", "text": "door"})", "error: close \"door\": use close, or close reading"},
        {R"({"action": "fly", "args": "away"})",
         "error: unknown action \"fly away\" (docs/DESKTOP_AUTOMATION.md lists them)"},
    };
    // The JSON itself is streamed as the message, so a failing row can be found by searching the
    // table for it.
    for (const auto& [json, expected] : cases) EXPECT_EQ(step_of(json), expected) << json;
}

// The fields that the text form leaves out.
TEST(ActionObject, FieldsBeyondTheTextForm) {
    // The lambda returns a value, and ASSERT macros work only in functions that return void, so
    // this uses EXPECT. If the step is an error, the std::get after it throws and the test fails
    // there. The action is returned as a copy, so it outlives the local result.
    auto action_of = [](const char* json) {
        ArgResult<ScriptStep> r = parse_action_json(qv::json_parse(json).value);
        EXPECT_TRUE(std::holds_alternative<ScriptStep>(r)) << json;
        return std::get<ScriptStep>(r).action;
    };
    // With no "chapter" given, the title's own text serves as the chapter name, while narration
    // stays unset unless it is asked for.
    act::Title plain = std::get<act::Title>(action_of(R"({"action": "title", "title": "Week 1"})"));
    EXPECT_EQ(plain.chapter, "Week 1");
    EXPECT_FALSE(plain.narrate);
    // "text" stands in for "title" here, and "say" fills the narrate field. A chapter given as a
    // string replaces the default taken from the title.
    act::Title other = std::get<act::Title>(
        action_of(R"({"action": "title", "text": "Week 1", "chapter": "Maps", "say": "Welcome"})"));
    EXPECT_EQ(other.chapter, "Maps");
    EXPECT_EQ(other.narrate, "Welcome");
    // An explicit false is the way to get a title without a chapter, since leaving the field out
    // gives the default. EXPECT_FALSE on an optional checks that it is empty.
    EXPECT_FALSE(std::get<act::Title>(action_of(R"({"action": "title", "title": "A", "chapter": false})")).chapter);

    // The caption field takes three kinds of value: true copies the spoken text, a string is used
    // as it stands, and null is the same as no caption.
    act::Narrate copied = std::get<act::Narrate>(action_of(R"({"action": "say", "text": "Hi", "caption": true})"));
    EXPECT_EQ(copied.caption, "Hi");
    EXPECT_FALSE(copied.block);
    // With "narrate" as the action's name, "say" can carry the spoken text. "block" is false
    // unless set, as the case before this one shows.
    act::Narrate own = std::get<act::Narrate>(
        action_of(R"({"action": "narrate", "say": "Hi", "caption": "Hello", "block": true})"));
    EXPECT_EQ(own.caption, "Hello");
    EXPECT_TRUE(own.block);
    EXPECT_FALSE(std::get<act::Narrate>(action_of(R"({"action": "say", "text": "Hi", "caption": null})")).caption);

    // The unit is kept in a field of its own and is not joined to the value, which the text "set
    // distance 250 km" cannot show.
    act::Set set = std::get<act::Set>(action_of(R"({"action": "set", "input": "distance", "value": "250", "unit": "km"})"));
    EXPECT_EQ(set.value, "250");
    EXPECT_EQ(set.unit, "km");
    // The figure is held as either a number or words. Numbers count from 1, so "-1" must be held
    // as words; std::get would throw if it had been stored as a number.
    EXPECT_EQ(std::get<std::string>(std::get<act::SelectFigure>(action_of(R"({"action": "figure", "text": "-1"})")).which),
              "-1");
}

}  // namespace
}  // namespace desk
