// The window state report: key order, number forms, the home and model
// pages, search and navigation, rectangles in pixels, and the sections of
// an open capability (reading, answer, inputs, figures, explanation).
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "desktop/src/automation/state_report.hpp"

namespace desk {
namespace {

using qv::JsonValue;

// Each test sets the fields of a DesktopApp by hand, calls window_state_json on it and compares
// the resulting JSON with literal text. No window is drawn: what would be on screen is put
// straight into last_layout, so a test controls rectangles, rows and layout names. Most checks go
// through at(), which tells a missing key from a null one, and keys_of(), which also fixes the key
// order. The capability tests share OpenFixture and change its state between reports, so later
// checks in a test depend on what earlier ones left set.
const ScreenMetrics kScreen{1.0f, 0.0f, 0.0f, 1280.0f, 800.0f};

// Returns the keys in stored order, so comparing the result with a list fails on a reordered key
// as well as on a missing one.
std::vector<std::string> keys_of(const JsonValue& object) {
    std::vector<std::string> keys;
    for (const qv::JsonMember& m : object.members) keys.push_back(m.key);
    return keys;
}

// The compact JSON text at a path of keys ("" when missing).
std::string at(const JsonValue& doc, std::initializer_list<std::string_view> path) {
    const JsonValue* v = &doc;
    for (std::string_view key : path) {
        // Only objects can be stepped through; an array on the way ends the walk with "". A key
        // that holds JSON null is found and gives "null", so the two cases stay distinct.
        v = v->kind == qv::JsonKind::Object ? qv::json_get(*v, key) : nullptr;
        if (v == nullptr) return "";
    }
    return qv::json_write(*v);
}

TEST(StateReport, MeasuredNumbersAreShortestFloats) {
    // Whole numbers keep ".0", and 0.1f gives "0.1" rather than the longer digits of its double
    // value. 123456789012.0f shows only the digits a float needs, padded with zeros. 1e13 and
    // 1.5e-7 take the exponent form while 2.5e-6 does not. NaN and infinity become null because
    // JSON has no number for them.
    const std::pair<float, const char*> cases[] = {
        {1280.0f, "1280.0"},   {1.5f, "1.5"},         {0.0f, "0.0"},        {0.1f, "0.1"},
        {0.000001f, "0.000001"}, {1e13f, "1e+13"},    {1.5e-7f, "1.5e-7"},  {-3.25f, "-3.25"},
        {123456789012.0f, "123456790000.0"},          {2.5e-6f, "0.0000025"}, {-1.25e20f, "-1.25e+20"},
        {std::numeric_limits<float>::quiet_NaN(), "null"}, {std::numeric_limits<float>::infinity(), "null"},
    };
    for (auto [x, expected] : cases) EXPECT_EQ(qv::json_write(measured_number(x)), expected) << x;
}

TEST(StateReport, HomeViewIsTheModelPage) {
    DesktopApp app;
    // One drawn region named after a capability is what makes exactly one capability count as
    // visible further down.
    app.last_layout.regions["capability:geo_map_scale_ground_distance"] = Rect{0, 0, 10, 10};
    JsonValue r = window_state_json(app, kScreen);
    // Sections with nothing to tell, such as not_read and about, are still present as null, while
    // the sections of an open capability are absent from this page.
    EXPECT_EQ(keys_of(r), (std::vector<std::string>{"app", "window", "view", "model", "path", "search", "navigation",
                                                    "ask", "not_read", "model_page", "about", "idle", "rects"}));
    EXPECT_EQ(at(r, {"app"}), R"({"title":"QARVEN Geospatial Analytics","version":"1.5.0","models":1})");
    EXPECT_EQ(at(r, {"window"}),
              R"({"width":1280.0,"height":800.0,"pixels_per_point":1.0,"theme":"light","navigation":true,"renderer":"none"})");
    EXPECT_EQ(at(r, {"view"}), "\"model\"");
    EXPECT_EQ(at(r, {"model"}),
              R"({"id":"geospatial_analytics","name":"Geospatial Analytics","field":"Geospatial","version":"1.5.0"})");
    EXPECT_EQ(at(r, {"path"}), R"([{"name":"Geospatial Analytics","open":"geospatial_analytics"}])");
    EXPECT_EQ(at(r, {"not_read"}), "null");
    EXPECT_EQ(at(r, {"about"}), "null");
    EXPECT_EQ(at(r, {"idle"}), "true");
    EXPECT_TRUE(at(r, {"ask", "placeholder"}).starts_with("\"Ask in words, e.g. "));

    const JsonValue* page = qv::json_get(r, "model_page");
    ASSERT_NE(page, nullptr);
    std::size_t caps = 0, visible = 0;
    // Counts the capabilities topic by topic; adding the boolean adds 1 for a visible one and 0
    // otherwise.
    for (const JsonValue& topic : qv::json_get(*page, "topics")->items)
        for (const JsonValue& cap : qv::json_get(topic, "capabilities")->items) {
            ++caps;
            visible += qv::json_get(cap, "visible")->boolean;
        }
    // The total in the report must agree with the count over the topics. The lower bound of 50
    // keeps an empty or nearly empty catalog from passing.
    EXPECT_EQ(at(*page, {"capabilities"}), std::to_string(caps));
    EXPECT_GT(caps, 50u);
    EXPECT_EQ(visible, 1u);

    // Three settings changed at once, each with its own place in the report: about turns from null
    // into an object, theme becomes dark, and idle is false while a scroll is pending.
    app.about_open = true;
    app.dark = true;
    app.pending_scroll = PendingScroll{"home", 0, 300.0f};
    JsonValue busy = window_state_json(app, kScreen);
    EXPECT_EQ(at(busy, {"about"}), R"({"title":"QARVEN Geospatial Analytics","version":"1.5.0","renderer":"none"})");
    EXPECT_EQ(at(busy, {"window", "theme"}), "\"dark\"");
    EXPECT_EQ(at(busy, {"idle"}), "false");
}

TEST(StateReport, ModelWithoutARow) {
    DesktopApp app;
    // An id that has no row in the catalog still gives a full report: the id doubles as the name,
    // and field and version are null.
    app.view = ModelView{"other_model"};
    JsonValue r = window_state_json(app, kScreen);
    EXPECT_EQ(at(r, {"model"}), R"({"id":"other_model","name":"other_model","field":null,"version":null})");
    EXPECT_EQ(at(r, {"path"}), R"([{"name":"other_model","open":"other_model"}])");
    // Here the key is left out altogether, unlike the null sections of the model's own page.
    EXPECT_EQ(qv::json_get(r, "model_page"), nullptr);
}

TEST(StateReport, WindowNavigationAndRectangles) {
    DesktopApp app;
    // The regions are given out of order, and the report lists them by key.
    app.last_layout.regions = {{"capability:geo_x", {0, 0, 1, 1}}, {"ask_button", {1, 2, 3, 4}},
                               {"ask_box", {10.25f, 0.2f, 100.0f, 20.75f}}};
    // Two pixels per point scale the rectangles but not the window size, which is only rounded:
    // 899.5 reads 900.0 and 600.25 reads 600.0. At this width the navigation is hidden by default,
    // while the 1280 of kScreen shows it.
    JsonValue narrow = window_state_json(app, ScreenMetrics{2.0f, 0.0f, 0.0f, 899.5f, 600.25f});
    EXPECT_EQ(at(narrow, {"window", "width"}), "900.0");
    EXPECT_EQ(at(narrow, {"window", "height"}), "600.0");
    EXPECT_EQ(at(narrow, {"window", "navigation"}), "false");
    EXPECT_EQ(at(narrow, {"navigation", "shown"}), "false");
    // Each number is doubled and then rounded, halves upwards: 10.25 gives 20.5 and so 21, 0.2
    // gives 0.4 and so 0, and 20.75 gives 41.5 and so 42.
    EXPECT_EQ(at(narrow, {"rects"}),
              R"({"ask_box":[21.0,0.0,200.0,42.0],"ask_button":[2.0,4.0,6.0,8.0],"capability:geo_x":[0.0,0.0,2.0,2.0]})");
    // An explicit mode wins over the width in both directions: Shown in the narrow window here,
    // Hidden in the wide one below.
    app.nav_mode = NavMode::Shown;
    EXPECT_EQ(at(window_state_json(app, ScreenMetrics{2.0f, 0, 0, 899.5f, 600}), {"navigation", "shown"}), "true");
    app.nav_mode = NavMode::Hidden;
    EXPECT_EQ(at(window_state_json(app, kScreen), {"window", "navigation"}), "false");
}

TEST(StateReport, SearchResultsAndNavigationRows) {
    DesktopApp app;
    // Rows come out by their top edge, not in list order: 5 first, then the two at 50, which keep
    // their order in the list. The row at 10 is dropped because its second flag, visible, is
    // false.
    app.last_layout.items = {
        {"Below", "geospatial_analytics/geo_b", "capability", Rect{0, 50, 1, 1}, false, true, std::nullopt},
        {"Hidden", std::nullopt, "topic", Rect{0, 10, 1, 1}, false, false, true},
        {"Top", "geospatial_analytics", "overview", Rect{0, 5, 1, 1}, true, true, std::nullopt},
        {"Same top, drawn later", std::nullopt, "topic", Rect{0, 50, 1, 1}, false, true, false},
    };
    // The optional keys appear only when they have something to say: open and expanded when set,
    // selected when true. An expanded value of false is still written, since it differs from a row
    // that cannot expand.
    const char* rows =
        R"([{"kind":"overview","text":"Top","open":"geospatial_analytics","selected":true},)"
        R"({"kind":"capability","text":"Below","open":"geospatial_analytics/geo_b"},)"
        R"({"kind":"topic","text":"Same top, drawn later","expanded":false}])";
    // Text made only of blanks counts as no search, so the navigation rows stay and the results
    // are empty.
    for (const char* blank : {"", "   "}) {
        app.search_text = blank;
        JsonValue r = window_state_json(app, kScreen);
        EXPECT_EQ(at(r, {"search", "results"}), "[]") << '"' << blank << '"';
        EXPECT_EQ(at(r, {"navigation", "rows"}), rows) << '"' << blank << '"';
    }

    // With real search text the results take the place of the rows, although last_layout still
    // holds the items from above.
    app.search_text = "geodesic destination";
    // selected_result counts from 0 while the reported index counts from 1, so this marks the
    // second hit, results[1].
    app.selected_result = 1;
    JsonValue r = window_state_json(app, kScreen);
    EXPECT_EQ(at(r, {"navigation", "rows"}), "[]");
    // This reference points into r, which must therefore stay alive and unchanged while the
    // results are read.
    const std::vector<JsonValue>& results = qv::json_get(*qv::json_get(r, "search"), "results")->items;
    ASSERT_GE(results.size(), 2u);
    EXPECT_EQ(keys_of(results[0]), (std::vector<std::string>{"index", "name", "model", "topic", "open"}));
    EXPECT_EQ(at(results[0], {"index"}), "1");
    EXPECT_EQ(at(results[0], {"model"}), "\"Geospatial Analytics\"");
    EXPECT_TRUE(at(results[0], {"open"}).starts_with("\"geospatial_analytics/geo_")) << at(results[0], {"open"});
    EXPECT_EQ(at(results[1], {"selected"}), "true");
    // An unselected hit has no selected key at all, hence "" and not "false".
    EXPECT_EQ(at(results[0], {"selected"}), "");
    // A selection past the last hit marks none of them.
    app.selected_result = 99;
    EXPECT_EQ(at(window_state_json(app, kScreen), {"search"}).find("selected"), std::string::npos);
}

// [SECTION] An open capability, built by hand.

InputField field(std::string symbol, std::string meaning, std::string si_unit, std::string type, std::string value,
                 std::string unit) {
    // Members not set here keep their defaults. The reports below rely on required being true by
    // default, which shows as "optional":false.
    InputField f;
    f.symbol = std::move(symbol);
    f.meaning = std::move(meaning);
    f.si_unit = std::move(si_unit);
    f.type = std::move(type);
    f.value = std::move(value);
    f.unit = std::move(unit);
    return f;
}

// A capability view with three inputs and no answer, reading or figures. The view points at the
// cap member by address, so a test can edit cap afterwards and see it in the next report; a copy
// of the fixture would still point at the cap of the first one.
struct OpenFixture {
    DesktopApp app;
    CapData cap;

    OpenFixture() {
        cap.purpose = "Finds the point at a distance along a geodesic.";
        // The number beside each piece of text selects its form: 0 is plain, 2 is written as
        // _(...) and 1 as ^(...). The pieces here read "[φ_(min), φ_(max)] ^(2)" in the report.
        cap.eq = {{"[φ", 0}, {"min", 2}, {", φ", 0}, {"max", 2}, {"] ", 0}, {"2", 1}};
        cap.conditions = {"|lat| <= 90", "distance >= 0"};
        OpenCapability open;
        open.key = "geo_demo";
        open.title = "Demo capability";
        open.topic = "Geodesy";
        // The first catalog row supplies the model id that every "open" path of this view begins
        // with.
        open.model = &models()[0];
        open.cap = &cap;
        // The three inputs cover different unit rules. The first has a unit that differs from its
        // default; the second has "1" as its SI unit, so its unit "ignored" must not reach the
        // report; the third is a choice without units.
        open.form.inputs = {field("distance", "distance along the geodesic", "m", "number", "250", "km"),
                            field("n", "number of steps", "1", "integer", "10", "ignored"),
                            field("ellipsoid", "reference ellipsoid", "", "choice", "WGS84", "")};
        open.form.inputs[2].choices = {"WGS84", "GRS80"};
        open.form.inputs[2].required = false;
        // The local object is moved from here, so later changes have to go through open().
        app.view = std::move(open);
    }
    // Throws if a test has replaced the view with another kind.
    OpenCapability& open() { return std::get<OpenCapability>(app.view); }
    JsonValue report() { return window_state_json(app, kScreen); }
};

TEST(StateReport, CapabilityViewSections) {
    OpenFixture f;
    f.app.last_layout.layout = "narrow";
    // An index far past the last tab reads as the last one, "explanation".
    f.open().narrow_tab = 7;
    JsonValue r = f.report();
    EXPECT_EQ(keys_of(r), (std::vector<std::string>{"app", "window", "view", "model", "capability", "path", "search",
                                                    "navigation", "ask", "not_read", "reading", "answer", "inputs",
                                                    "figures", "explanation", "enlarged", "about", "idle", "rects"}));
    EXPECT_EQ(at(r, {"view"}), "\"capability\"");
    EXPECT_EQ(at(r, {"capability"}),
              R"({"id":"geo_demo","name":"Demo capability","topic":"Geodesy","open":"geospatial_analytics/geo_demo",)"
              R"("purpose":"Finds the point at a distance along a geodesic.","worked_example":true,"layout":"narrow",)"
              R"("tab":"explanation"})");
    EXPECT_EQ(at(r, {"path"}), R"([{"name":"Geospatial Analytics","open":"geospatial_analytics"},)"
                               R"({"name":"Demo capability","open":"geospatial_analytics/geo_demo"}])");
    EXPECT_EQ(at(r, {"reading"}), "null");
    // With no answer set, the section says "computing" instead of being null.
    EXPECT_EQ(at(r, {"answer"}), R"({"state":"computing","title":"Computing"})");
    EXPECT_EQ(at(r, {"inputs"}),
              R"({"find":null,"fields":[)"
              R"({"symbol":"distance","meaning":"distance along the geodesic","value":"250","unit":"km","unit_default":"m","type":"number","optional":false,"choices":[]},)"
              R"({"symbol":"n","meaning":"number of steps","value":"10","unit":"","unit_default":"","type":"integer","optional":false,"choices":[]},)"
              R"({"symbol":"ellipsoid","meaning":"reference ellipsoid","value":"WGS84","unit":"","unit_default":"","type":"choice","optional":true,"choices":["WGS84","GRS80"]}]})");
    EXPECT_EQ(at(r, {"figures"}), R"({"count":0,"shown":"none","current":null,"items":[]})");
    // The js delimiter is needed because the formula ends in a parenthesis followed by a quote,
    // which would close a plain raw string.
    EXPECT_EQ(at(r, {"explanation"}),
              R"js({"text":null,"formula":"[φ_(min), φ_(max)] ^(2)","purpose":"Finds the point at a distance along a geodesic.",)js"
              R"js("holds_when":["|lat| <= 90","distance >= 0"]})js");
    EXPECT_EQ(at(r, {"enlarged"}), "null");

    // Only layouts with tabs name one. The plain wide layout and an unknown, empty layout give
    // null.
    const std::pair<const char*, const char*> tabs[] = {
        {"wide", "null"}, {"wide, figures and explanation as tabs", "\"figures\""}, {"", "null"}};
    for (auto [layout, tab] : tabs) {
        f.app.last_layout.layout = layout;
        EXPECT_EQ(at(f.report(), {"capability", "tab"}), tab) << layout;
    }
    // The two layouts keep separate tab indexes with different meanings: 1 is "explanation" in the
    // wide tabs but "figures" in the narrow ones. narrow_tab is still 7 here and has no effect on
    // the wide layout.
    f.open().wide_tab = 1;
    f.app.last_layout.layout = "wide, figures and explanation as tabs";
    EXPECT_EQ(at(f.report(), {"capability", "tab"}), "\"explanation\"");
    f.open().narrow_tab = 1;
    f.app.last_layout.layout = "narrow";
    EXPECT_EQ(at(f.report(), {"capability", "tab"}), "\"figures\"");
}

TEST(StateReport, FormulaFindFiguresAndEnlarged) {
    OpenFixture f;
    // When the form can be solved for any symbol, the target moves out of the fields and into
    // find.
    f.open().form.solvable_for_any = true;
    f.open().form.target = "n";
    f.cap.eq.clear();
    f.app.last_layout.figures_one_at_a_time = true;
    JsonValue r = f.report();
    EXPECT_EQ(at(r, {"inputs", "find"}), R"({"symbol":"n","meaning":"number of steps"})");
    std::string fields = at(r, {"inputs", "fields"});
    // The quotes are part of the search text, so the symbol "n" is looked for without matching
    // words such as "number".
    EXPECT_EQ(fields.find("\"n\""), std::string::npos) << fields;
    EXPECT_NE(fields.find("\"ellipsoid\""), std::string::npos) << fields;
    // The current figure is reported as 1 even with an empty list, because it depends on the
    // one-at-a-time setting and not on the count.
    EXPECT_EQ(at(r, {"figures"}), R"({"count":0,"shown":"none","current":1,"items":[]})");
    EXPECT_EQ(at(r, {"explanation", "formula"}), "null");

    // No target in a solvable form gives an object with empty strings; null is kept for a form
    // that cannot be solved for any symbol.
    f.open().form.target.reset();
    EXPECT_EQ(at(f.report(), {"inputs", "find"}), R"({"symbol":"","meaning":""})");

    // Both figures share a slug, so the reported kind may repeat and only index and title tell
    // them apart.
    for (const char* title : {"Geodesic path", "Error ellipse"}) {
        FigureOnScreen shown;
        shown.figure.title = title;
        shown.figure.slug = "path";
        shown.figure.caption = std::string("About ") + title;
        f.open().figures.push_back(std::move(shown));
    }
    // Both indexes count from 0, so 1 is reported as figure 2.
    f.open().selected_figure = 1;
    f.app.enlarged_index = 1;
    r = f.report();
    EXPECT_EQ(at(r, {"figures"}),
              R"({"count":2,"shown":"one at a time","current":2,"items":[)"
              R"({"index":1,"title":"Geodesic path","kind":"path","caption":"About Geodesic path"},)"
              R"({"index":2,"title":"Error ellipse","kind":"path","caption":"About Error ellipse"}]})");
    EXPECT_EQ(at(r, {"enlarged"}), R"({"index":2,"of":2,"title":"Error ellipse","caption":"About Error ellipse"})");
    EXPECT_EQ(at(r, {"idle"}), "true");
    // The pending picture belongs to the first figure while the second is enlarged, so idle has to
    // take in more than the figure on show.
    f.open().figures[0].enlarged_view.pending = RasterKey{800, false};
    EXPECT_EQ(at(f.report(), {"idle"}), "false");
    f.open().figures[0].enlarged_view.pending.reset();
    // Without one-at-a-time, current is null although selected_figure is still 1.
    f.app.last_layout.figures_one_at_a_time = false;
    f.app.enlarged_index = 2;  // the list was replaced by a shorter one
    r = f.report();
    EXPECT_EQ(at(r, {"enlarged"}), "null");
    EXPECT_EQ(at(r, {"figures", "shown"}), "\"all\"");
    EXPECT_EQ(at(r, {"figures", "current"}), "null");

    // Without capability data the section keeps its keys and uses empty values, so readers need
    // not check for a missing section.
    f.open().cap = nullptr;
    EXPECT_EQ(at(f.report(), {"explanation"}), R"({"text":null,"formula":null,"purpose":"","holds_when":[]})");
    EXPECT_EQ(at(f.report(), {"capability", "purpose"}), "\"\"");
}

TEST(StateReport, AnswerStates) {
    OpenFixture f;
    ComputeAnswer solved;
    solved.outcome = "SOLVED";
    solved.solved = true;
    // The five strings are symbol, meaning, rounded value, full digits and unit. They share a
    // type, so a swapped pair would compile and show only in the report, where unit comes before
    // digits.
    solved.values = {{"lat2", "latitude of the end point", "52.8308", "52.8308364668", "deg"}};
    solved.title = "Geodesic destination";
    solved.assumptions = {"WGS84 ellipsoid"};
    solved.explanation = "Solved the direct problem.";
    f.open().answer = solved;
    f.open().off_example = true;
    f.open().answer_source = AnswerSource::Question;
    JsonValue r = f.report();
    // The title in the report describes the state; the title of the answer itself appears as
    // "method". Its explanation goes to the explanation section and not here.
    EXPECT_EQ(at(r, {"answer"}),
              R"({"state":"answer","title":"Answer","outcome":"SOLVED","worked_example":false,"values":[)"
              R"({"symbol":"lat2","meaning":"latitude of the end point","value":"52.8308","unit":"deg","digits":"52.8308364668"}],)"
              R"("method":"Geodesic destination","assumptions":["WGS84 ellipsoid"]})");
    EXPECT_EQ(at(r, {"explanation", "text"}), "\"Solved the direct problem.\"");

    // A running computation keeps the earlier answer.
    f.open().computing = true;
    r = f.report();
    EXPECT_EQ(at(r, {"answer", "state"}), "\"computing\"");
    EXPECT_EQ(at(r, {"answer", "values", "digits"}), "");
    // at() cannot step into array elements, so the kept digits are searched for in the text of the
    // whole list.
    EXPECT_NE(at(r, {"answer", "values"}).find("52.8308364668"), std::string::npos);
    EXPECT_EQ(at(r, {"idle"}), "false");

    ComputeAnswer refused;
    refused.outcome = "INVALID_INPUT";
    refused.message = "distance must be finite";
    // A refusal's explanation must not reach the report: the text is null below, and the reason is
    // given by message alone.
    refused.explanation = "not shown";
    f.open().answer = refused;
    f.open().computing = false;
    r = f.report();
    // A refused answer carries a message in place of values, method and assumptions.
    EXPECT_EQ(at(r, {"answer"}), R"({"state":"refused","title":"An input cannot be used","outcome":"INVALID_INPUT",)"
                                 R"("worked_example":false,"message":"distance must be finite"})");
    EXPECT_EQ(at(r, {"explanation", "text"}), "null");
    // The title depends on the outcome: missing input reads "Not computed", invalid input "An
    // input cannot be used".
    f.open().answer->outcome = "NEEDS_INPUT";
    EXPECT_EQ(at(f.report(), {"answer", "title"}), "\"Not computed\"");
}

// Builds a hit in the one catalog model. The reported "open" path joins model_id and key, so both
// are set.
SearchHit hit(std::string key, std::string name) {
    SearchHit h;
    h.key = std::move(key);
    h.name = std::move(name);
    h.topic = "Geodesy";
    h.model = "Geospatial Analytics";
    h.model_id = kModelId;
    return h;
}

TEST(StateReport, ReadingOfTheOpenCapability) {
    OpenFixture f;
    QuestionReading reading;
    reading.capability = hit("geo_demo", "Demo capability");
    reading.alternatives = {hit("geo_other", "Other capability"), hit("geo_third", "Third capability")};
    // A trailing ".0" is dropped only when digits stand before it: "12.0" gives "12" and "-3.0"
    // gives "-3", but "1.50" and ".0" stay as they are.
    reading.values = {{"distance", "12.0", "km"}, {"n", "-3.0", ""}, {"a", "1.50", ""}, {"b", ".0", ""}};
    reading.outcome = "NEEDS_INPUT";
    reading.message = "  give the azimuth ";
    f.app.question_reading = reading;
    f.app.reading_question = "How far?";
    // Not opened for the reading: no reading section.
    EXPECT_EQ(at(f.report(), {"reading"}), "null");

    // The pair of model id and capability key ties the reading to the open view; without it the
    // reading stays out of the report.
    f.app.reading_capability = std::pair<std::string, std::string>(kModelId, "geo_demo");
    JsonValue r = f.report();
    EXPECT_EQ(at(r, {"reading"}),
              R"({"question":"How far?","status":"closest match","capability":"Demo capability","your_choice":false,)"
              R"("values":[{"symbol":"distance","value":"12","unit":"km"},{"symbol":"n","value":"-3","unit":""},)"
              R"({"symbol":"a","value":"1.50","unit":""},{"symbol":"b","value":".0","unit":""}],"form_changed":false,)"
              R"("message":"  give the azimuth ","other_readings":[)"
              R"({"index":1,"name":"Other capability","model":"Geospatial Analytics","topic":"Geodesy","open":"geospatial_analytics/geo_other"},)"
              R"({"index":2,"name":"Third capability","model":"Geospatial Analytics","topic":"Geodesy","open":"geospatial_analytics/geo_third"}]})");

    // The refusal of the answer already says it.
    ComputeAnswer refused;
    refused.outcome = "MISSING_INPUT";
    refused.message = "give the azimuth";
    f.open().answer = refused;
    // The two messages match once outer blanks are ignored, so the reading does not repeat what
    // the answer says.
    EXPECT_EQ(at(f.report(), {"reading", "message"}), "null");
    // The status follows the outcome of the reading: NEEDS_INPUT gave "closest match", SOLVED
    // gives "read as".
    f.app.question_reading->outcome = "SOLVED";
    EXPECT_EQ(at(f.report(), {"reading", "status"}), "\"read as\"");

    // The user opened one of the alternatives.
    f.open().key = "geo_third";
    f.open().answer.reset();
    f.app.reading_capability = std::pair<std::string, std::string>(kModelId, "geo_third");
    r = f.report();
    EXPECT_EQ(at(r, {"reading", "status"}), "\"read as\"");
    EXPECT_EQ(at(r, {"reading", "your_choice"}), "true");
    // The values were read for geo_demo, so they are not shown for the alternative, and neither is
    // the message.
    EXPECT_EQ(at(r, {"reading", "values"}), "[]");
    EXPECT_EQ(at(r, {"reading", "message"}), "null");
    std::string others = at(r, {"reading", "other_readings"});
    // The first reading takes the place of the opened alternative in the list, numbered from 1
    // again, so the user can go back to it.
    EXPECT_TRUE(others.starts_with(R"([{"index":1,"name":"Demo capability")")) << others;
    EXPECT_EQ(others.find("geo_third"), std::string::npos) << others;

    // A capability that is neither the reading's nor an alternative.
    f.open().key = "geo_unrelated";
    // The pair matches the open view here, so it is the reading itself that does not know this
    // capability.
    f.app.reading_capability = std::pair<std::string, std::string>(kModelId, "geo_unrelated");
    EXPECT_EQ(at(f.report(), {"reading"}), "null");
}

TEST(StateReport, QuestionNotRead) {
    DesktopApp app;
    app.reading_question = "What is a geoid?";
    app.unread_question = UnreadQuestion{"this question names no quantity", {hit("geo_demo", "Demo capability")}};
    // A question still being read sets the flag inside "ask" and keeps the window from being idle,
    // even with an earlier unread question on show.
    app.question_pending = true;
    JsonValue r = window_state_json(app, kScreen);
    EXPECT_EQ(at(r, {"not_read"}),
              R"({"question":"What is a geoid?","message":"this question names no quantity","closest":[)"
              R"({"index":1,"name":"Demo capability","model":"Geospatial Analytics","topic":"Geodesy","open":"geospatial_analytics/geo_demo"}]})");
    EXPECT_EQ(at(r, {"ask", "reading"}), "true");
    EXPECT_EQ(at(r, {"idle"}), "false");
}

}  // namespace
}  // namespace desk
