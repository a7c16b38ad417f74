// The command reader: sentences against a window state become plans of
// actions, notes, or replies.
#include <gtest/gtest.h>

#include <ctime>

#include <chrono>
#include <cstdlib>
#include <random>

#include "desktop/src/action/action.hpp"
#include "desktop/src/intent/read_intent.hpp"
#include "desktop/src/intent/sentence_words.hpp"
#include "desktop/src/intent/words.hpp"
#include "qv-engine/src/platform/sanitizer.hpp"

namespace desk {
namespace {

// A capability page: a distance in m, an azimuth in plain degrees, an
// integer count, a choice and a yes/no input.
const char* kCapabilityState = R"js({
  "view": "capability", "window": {"theme": "dark"}, "app": {"version": "1.5.0"},
  "model": {"id": "geospatial_analytics"},
  "capability": {"open": "geospatial_analytics/geo_geodesic_destination", "name": "Geodesic destination"},
  "inputs": {"find": {}, "fields": [
    {"symbol": "distance", "meaning": "distance along the geodesic", "value": "100000", "unit": "m", "unit_default": "m", "type": "number", "choices": []},
    {"symbol": "azimuth", "meaning": "initial azimuth (degrees)", "value": "45", "unit": "", "unit_default": "", "type": "number", "choices": []},
    {"symbol": "lat1", "meaning": "start latitude (degrees)", "value": "52.2", "unit": "", "unit_default": "", "type": "number", "choices": []},
    {"symbol": "n", "meaning": "number of steps", "value": "10", "unit": "", "unit_default": "", "type": "integer", "choices": []},
    {"symbol": "ellipsoid", "meaning": "reference ellipsoid", "value": "WGS84", "unit": "", "unit_default": "", "type": "choice", "choices": ["WGS84", "GRS80", "Clarke 1866"]},
    {"symbol": "geodesic", "meaning": "follow the geodesic", "value": "true", "unit": "", "unit_default": "", "type": "boolean", "choices": []}
  ]},
  "enlarged": {"index": 2},
  "rects": {"answer": {}, "inputs": {}}
})js";

// EXPECT rather than ASSERT, because an ASSERT macro returns without a value and cannot stand in a
// function that returns one. Text that does not parse marks the test as failed, and the test still
// goes on with whatever value the parser left.
qv::JsonValue parse(const char* text) {
    qv::JsonParseResult r = qv::json_parse(text);
    EXPECT_FALSE(r.error.has_value());
    return r.value;
}

// The plan as its action texts, a "say:" line for a note, or "reply:" and the reply.
std::vector<std::string> outcome(std::string_view sentence, const qv::JsonValue& state) {
    // The result holds either a plain string, which is a refusal or a question back, or an
    // IntentPlan. The string case returns at once, so a "reply:" line always stands alone and
    // never follows action lines.
    IntentResult r = read_intent(sentence, state);
    if (const auto* text = std::get_if<std::string>(&r)) return {"reply: " + *text};
    std::vector<std::string> out;
    const IntentPlan& plan = std::get<IntentPlan>(r);
    for (const Action& a : plan.actions) out.push_back(action_text(a));
    // The note goes after the actions wherever its clause stood in the sentence, so an expected
    // list with both must end in the "say:" line.
    if (plan.note) out.push_back("say: " + *plan.note);
    return out;
}

using Lines = std::vector<std::string>;
// A std::string so that the tables can join it to literals with `+`. Replies are compared in full,
// so a change to the help text reaches the expected lines through this constant.
const std::string kHelp(kIntentHelp);

// Sentences read with no capability open. A clause that cannot be carried out refuses the whole
// sentence: "go home and compute" gives only the reply about computing, and the "home" before it
// is dropped rather than run.
TEST(ReadIntent, HomePagePhrases) {
    qv::JsonValue home = home_window_state();
    struct Case {
        const char* sentence;
        Lines expected;
    };
    // Waits come out in milliseconds: "wait 2 min" is 2 * 60 * 1000 = 120000, and 601 seconds is
    // one past the limit of 10 minutes. The size 100x100 is refused, not clamped to 640x480. A
    // quoted word keeps the case it was typed in, as "delete" and "Delete" show. "close the
    // window" quits, while "close" alone looks for an enlarged figure or the About box.
    const Case cases[] = {
        {"dark mode", {"theme dark"}},
        {"Turn off dark mode", {"theme light"}},
        {"switch theme", {"theme toggle"}},
        {"resize the window to 1600 by 1000", {"resize 1600x1000"}},
        {"make the window 1024 x 768", {"resize 1024x768"}},
        {"resize to 100 x 100", {"reply: 100x100: the window is between 640x480 and 7680x4320"}},
        {"wait 2 seconds", {"wait 2000"}},
        {"pause for half a second", {"wait 500"}},
        {"wait ten seconds", {"wait 10000"}},
        {"wait 2 min", {"wait 120000"}},
        {"wait 601 seconds", {"reply: a wait is at most 10 minutes"}},
        {"wait until it is done", {"wait idle"}},
        {"version", {"say: This is QARVEN 1.5.0."}},
        {"help", {"say: " + kHelp}},
        {"please delete the history",
         {"reply: \"delete\" is not something this app does: it computes and shows, offline, and changes nothing on "
          "the computer. " + kHelp}},
        {"can you Delete it", {"reply: \"Delete\" is not something this app does: it computes and shows, offline, "
                               "and changes nothing on the computer. " + kHelp}},
        {"close the window", {"quit"}},
        {"show the menu, then hide the sidebar", {"nav show", "nav hide"}},
        {"home", {"home"}},
        {"start", {"reply: Not understood: \"start\". " + kHelp}},
        {"back", {"reply: This is the home page already."}},
        {"close", {"reply: nothing to close: no figure is enlarged and the About box is not open"}},
        {"recalculate", {"reply: no capability is open (open one first)"}},
        {"go home and compute", {"reply: no capability is open (open one first)"}},
        {"copy the answer", {"reply: there is no answer to copy (open a capability first)"}},
        {"take a screenshot", {"screenshot screenshot.png"}},
        {"save a picture as Map.png", {"screenshot Map.png"}},
        {"scroll down", {"scroll model 300"}},
        {"page up", {"scroll model -300"}},
        {"scroll the models to the end", {"scroll model bottom"}},
        {"scroll the sidebar to the top", {"scroll navigation top"}},
        {"   ", {"reply: Say what to do. " + kHelp}},
        {"please", {"reply: Not understood: \"please\". " + kHelp}},
        {"how long is 5 km plus 300 m", {"ask how long is 5 km plus 300 m"}},
        {"what is the geodesic distance from 10 deg to 20 deg?",
         {"ask what is the geodesic distance from 10 deg to 20 deg?"}},
        {"set X9 to 5", {"reply: no capability is open, so there is no input \"X9\" (open one first)"}},
    };
    // The streamed sentence names the failing row, and EXPECT lets the rows after it run.
    for (const Case& c : cases) EXPECT_EQ(outcome(c.sentence, home), c.expected) << c.sentence;
}

// The window state report names the home page "model": this program's own
// model page is the home page; another model's page is a model page.
TEST(ReadIntent, ModelViewOfTheReport) {
    qv::JsonValue own = parse(R"({"view": "model", "model": {"id": "geospatial_analytics"}})");
    EXPECT_EQ(outcome("back", own), Lines{"reply: This is the home page already."});
    EXPECT_EQ(outcome("scroll down", own), Lines{"scroll model 300"});
    // Apart from the model's id this state equals the one above, so the different answer to "back"
    // comes from the id alone. Scrolling gives the same action on both pages.
    qv::JsonValue other = parse(R"({"view": "model", "model": {"id": "other_model"}})");
    EXPECT_EQ(outcome("back", other), Lines{"home"});
    EXPECT_EQ(outcome("scroll down", other), Lines{"scroll model 300"});
}

// A long sentence is read in time that grows with its length: each clause
// looked at the symbols of every later clause anew, so 4,000 clauses took
// twelve seconds. Processor time of 2,000 clauses against 250: about 8 times
// for a linear reading, 64 for a quadratic one.
TEST(ReadIntent, LongSentencesAreReadInLinearTime) {
    qv::JsonValue home = home_window_state();
    // Takes processor time from std::clock, so time in which the process waits for others does not
    // count. The sentence is built before the clock is read, which keeps the cost of the appends
    // out of the measurement.
    auto cpu_seconds = [&](int clauses) {
        std::string sentence;
        // The text ends in a dangling "and " with no clause behind it; the reader is expected to
        // accept that and still return a plan.
        for (int i = 0; i < clauses; ++i) sentence += "open web mercator and ";
        std::clock_t start = std::clock();
        IntentResult r = read_intent(sentence, home);
        // A reply here would mean that the sentence was refused, and its time would then say
        // nothing about planning thousands of clauses.
        EXPECT_TRUE(std::holds_alternative<IntentPlan>(r));
        return static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
    };
    cpu_seconds(50);  // the search index and caches are built before the clock runs
    // The two measurements run one after the other, the short sentence first, because each
    // declarator is finished before the next one starts.
    double small = cpu_seconds(250), large = cpu_seconds(2000);
    // The bound of 24 lies between the two growth rates: three times the 8 of a linear reading,
    // and well below the 64 of a quadratic one. With 0.01 s for 250 clauses, 2000 may take up to
    // 0.24 s, where quadratic growth would need about 0.64 s.
    EXPECT_LT(large, 24 * small) << small << " s for 250 clauses, " << large << " s for 2000";
}

// Sentences that set, scale or ask for inputs. An input is found by its symbol or by words of its
// meaning, and a word that fits several is refused with the candidates listed: "degrees" occurs in
// the meanings of both azimuth and lat1.
TEST(ReadIntent, InputsOfTheOpenCapability) {
    // The relative phrases below start from the values in this state: distance 100000 m and n 10.
    // Its "enlarged" entry is why "back" and "make it smaller" come out as "close".
    qv::JsonValue state = parse(kCapabilityState);
    struct Case {
        const char* sentence;
        Lines expected;
    };
    // A bare number takes the input's unit, so 5 becomes "5 m". Nautical miles are converted: 12 *
    // 1.852 = 22.224 km. "Increase by" adds to the current value, 100000 m + 5 km = 105000 m,
    // while "increase to" replaces it. "A bit smaller" takes off a tenth, giving 90000 m. An
    // integer input is rounded: 10 + 2.5 = 12.5 is set as 13. "It" needs an input named earlier in
    // the same sentence.
    const Case cases[] = {
        {"set the distance to 250 km", {"set distance 250 km"}},
        {"set the distance to 250 kilometres", {"set distance 250 km"}},
        {"distance = 1,000 m", {"set distance 1000 m"}},
        {"set distance to 5", {"set distance 5 m"}},
        {"use 3 mi for the distance", {"set distance 3 mi"}},
        {"set the distance to 12 nautical miles", {"set distance 22.224 km"}},
        {"set the distance to 40 nmi", {"set distance 74.08 km"}},
        {"set the distance to twenty two point five km", {"set distance 22.5 km"}},
        {"set the distance to 5 k", {"set distance 5 km"}},
        {"set the distance to 5 ha", {"reply: distance (distance along the geodesic) is in m; 5 ha is another quantity"}},
        {"set the distance to 5 percent",
         {"reply: distance takes a value, not a percentage (say \"increase distance by 10%\")"}},
        {"make the azimuth 30 degrees", {"set azimuth 30"}},
        {"set n to 3 km", {"reply: n is a pure number: it takes no unit (km)"}},
        {"set X9 to 5",
         {"reply: the open capability has no input \"X9\": its inputs are distance, azimuth, lat1, n, ellipsoid, "
          "geodesic"}},
        {"set it to 5", {"reply: which input? The inputs are distance, azimuth, lat1, n, ellipsoid, geodesic"}},
        {"set lat1 to 10 and set it to 6", {"set lat1 10", "set lat1 6"}},
        {"set the ellipsoid to grs80", {"set ellipsoid GRS80"}},
        {"switch to grs80", {"set ellipsoid GRS80"}},
        {"set ellipsoid to clarke 1866", {"reply: Not understood: \"set ellipsoid to clarke 1866\". " + kHelp}},
        {"set ellipsoid to mars", {"reply: ellipsoid is one of: WGS84, GRS80, Clarke 1866"}},
        {"set geodesic to no", {"set geodesic false"}},
        {"set the degrees to 5",
         {"reply: \"degrees\" fits more than one input: azimuth (initial azimuth (degrees)), lat1 (start latitude "
          "(degrees)); name it by its symbol"}},
        {"double the distance", {"set distance 200000 m"}},
        {"halve the distance", {"set distance 50000 m"}},
        {"make the distance a bit smaller", {"set distance 90000 m"}},
        {"increase the distance by 10%", {"set distance 110000 m"}},
        {"increase the distance by 5 km", {"set distance 105000 m"}},
        {"decrease the distance by 2 deg", {"reply: distance is in m; deg is another quantity"}},
        {"increase the distance to 150", {"set distance 150 m"}},
        {"divide the distance by 0", {"reply: dividing by zero is not a value"}},
        {"increase n by 2.5", {"set n 13"}},
        {"double the ellipsoid", {"reply: ellipsoid is \"WGS84\" now: only a number can be made larger or smaller"}},
        {"make it smaller", {"close"}},
        {"compute, then reset", {"compute", "reset"}},
        {"explain it", {"tab explanation"}},
        {"show me the figures", {"tab figures"}},
        {"solve for lat1", {"find lat1"}},
        {"find lat1 = 5", {"reply: Not understood: \"find lat1 = 5\". " + kHelp}},
        {"scroll the explanation to the end", {"scroll explanation bottom"}},
        {"scroll", {"scroll inputs 300"}},
        {"back", {"close"}},
        {"take a screenshot of the figures", {"reply: the figures is not on screen now"}},
        {"take a screenshot of the teapot",
         {"reply: no part of the window is called \"the teapot\"; a picture can show the window, the answer, the "
          "inputs, the figures, one figure or the explanation"}},
        {"copy the answer", {"copy answer"}},
    };
    // Plans are compared but not carried out, so the rows do not affect one another: "double the
    // distance" starts from 100000 m even though earlier rows set other distances.
    for (const Case& c : cases) EXPECT_EQ(outcome(c.sentence, state), c.expected) << c.sentence;
}

// Questions about what the window shows are answered with a note taken from the state, while
// choosing and searching become actions.
TEST(ReadIntent, ValuesOnScreenSearchAndChoice) {
    // The data is laid out to collide: two of the three answer values have "distance" in their
    // meaning, lat1 is an input but not an answer value, and there are exactly two search results.
    qv::JsonValue state = parse(R"js({
      "view": "capability", "window": {"theme": "light"}, "app": {"version": "1.5.0"},
      "capability": {"open": "geospatial_analytics/geo_geodesic_inverse"},
      "path": [{"name": "Geodesy"}, {"name": "Geodesic inverse"}],
      "inputs": {"fields": [{"symbol": "lat1", "meaning": "start latitude (degrees)", "value": "52.2", "unit": "", "type": "number"}]},
      "answer": {"state": "solved", "values": [
        {"symbol": "s12", "meaning": "geodesic distance", "value": "968.9", "unit": "km"},
        {"symbol": "s", "meaning": "distance along the parallel", "value": "970.1", "unit": "km"},
        {"symbol": "azi1", "meaning": "initial azimuth", "value": "45.5", "unit": "deg"}]},
      "search": {"text": "slope", "results": [{"name": "Slope", "open": "geospatial_analytics/a"},
                                              {"name": "Aspect", "open": "geospatial_analytics/b"}]}
    })js");
    struct Case {
        const char* sentence;
        Lines expected;
    };
    // "What is the distance" fits s12 and s, so the note asks which one, yet "the answer" gives
    // the first value, s12. A symbol matches whatever its case, as "S12" shows. "The last one" is
    // counted from the list, here 2, and #3 is refused because it lies past the end. "Search for
    // something" names no subject and gives a bare "search".
    const Case cases[] = {
        {"where am i", {"say: On screen: Geodesy / Geodesic inverse."}},
        {"what is the theme", {"say: The light theme."}},
        {"what is the initial azimuth?", {"say: Initial azimuth azi1 is 45.5 deg."}},
        {"what is S12", {"say: Geodesic distance s12 is 968.9 km."}},
        {"tell me the answer", {"say: Geodesic distance s12 is 968.9 km."}},
        {"what is the distance",
         {"say: Which one: geodesic distance (s12), distance along the parallel (s)?"}},
        {"what is lat1", {"say: lat1 (start latitude (degrees)) is set to 52.2."}},
        {"choose the second result", {"choose 2"}},
        {"pick the last one", {"choose 2"}},
        {"select #3", {"reply: there are 2 search results, not 3"}},
        {"show the other reading", {"reply: no other reading is on screen (ask a question first)"}},
        {"search for the capabilities about slope", {"search slope"}},
        {"search for something", {"search"}},
        {"find capabilities for slope", {"search slope"}},
    };
    for (const Case& c : cases) EXPECT_EQ(outcome(c.sentence, state), c.expected) << c.sentence;
    // The same question on the home page, where the answer names the page instead of joining the
    // names of a path with " / ".
    EXPECT_EQ(outcome("where am i", home_window_state()), Lines{"say: On screen: the home page."});
}

TEST(ReadIntent, FigurePhrases) {
    // A printf format: the first %s adds members inside "figures", the second adds members to the
    // outermost object. Text passed for either must begin with a comma, since it follows an
    // existing member, and a literal percent sign in this document would have to be doubled.
    const char* doc = R"js({"view": "capability", "app": {"version": "1.5.0"},
      "capability": {"open": "geospatial_analytics/geo_semivariogram"},
      "figures": {"items": [{"title": "Empirical semivariogram"}, {"title": "Semivariogram cloud of pairs"},
                            {"title": "Semivariogram cloud"}], "current": 2%s}%s})js";
    auto state_of = [&](const char* shown, const char* extra) {
        // snprintf cuts text that does not fit instead of writing past the buffer. The cut
        // document would lack its closing braces and trip the expectation in parse, so a longer
        // document needs a larger buffer.
        char text[1024];
        std::snprintf(text, sizeof text, doc, shown, extra);
        return parse(text);
    };
    // The two states differ in how figures are shown: `all` leaves "shown" out, `singly` shows one
    // at a time. In both the current figure is 2 of 3.
    qv::JsonValue all = state_of("", ""), singly = state_of(", \"shown\": \"one at a time\"", "");
    struct Case {
        const char* sentence;
        Lines expected;
    };
    // "Enlarge it" means the current figure, 2, and "the last figure" is 3, counted from the list.
    // "Cloud" occurs in two titles and settles on the third, "Semivariogram cloud", while
    // "semivariogram" occurs in all three and is refused as ambiguous. A picture of one figure
    // gets the figure's number in its default file name.
    const Case cases[] = {
        {"next", {"next figure"}},
        {"next figure", {"next figure"}},
        {"previous plot", {"previous figure"}},
        {"show figure 2", {"enlarge 2"}},
        {"show figure 5", {"reply: there are 3 figures, not 5"}},
        {"show the last figure", {"enlarge 3"}},
        {"enlarge it", {"enlarge 2"}},
        {"make the text bigger", {"reply: Not understood: \"make the text bigger\". " + kHelp}},
        {"show the figures", {"tab figures"}},
        {"enlarge the empirical semivariogram", {"enlarge 1"}},
        {"make the cloud bigger", {"enlarge 3"}},
        {"enlarge the semivariogram", {"reply: more than one figure fits: Empirical semivariogram; Semivariogram cloud "
                                       "of pairs; Semivariogram cloud"}},
        {"take a screenshot of the empirical semivariogram", {"screenshot screenshot-figure-1.png figure:1"}},
    };
    for (const Case& c : cases) EXPECT_EQ(outcome(c.sentence, all), c.expected) << c.sentence;
    // With one figure at a time, "show" turns to the figure without enlarging it, whereas
    // "enlarge" still enlarges.
    EXPECT_EQ(outcome("show figure 2", singly), Lines{"figure 2"});
    EXPECT_EQ(outcome("enlarge figure 1", singly), Lines{"enlarge 1"});
    // An enlarged figure wins over the current one: "it" is 3 here although "current" stays 2.
    EXPECT_EQ(outcome("enlarge it", state_of("", ", \"enlarged\": {\"index\": 3}")), Lines{"enlarge 3"});
    EXPECT_EQ(outcome("show figure 2", home_window_state()),
              Lines{"reply: there is no figure on screen (open a capability first)"});
}

// A later clause can use the inputs of a capability that an earlier clause of the same sentence
// opens, even though the window state passed in has no inputs at all.
TEST(ReadIntent, OpeningFillsTheInputsLaterClausesSet) {
    qv::JsonValue home = home_window_state();
    Lines plan = outcome("open the geodesic destination and set the distance to 250 km", home);
    // ASSERT, because the next lines index the plan: a refused sentence gives a single line, and
    // plan[1] would then read past the end.
    ASSERT_EQ(plan.size(), 2u);
    EXPECT_EQ(plan[0], "open geospatial_analytics/geo_geodesic_destination");
    EXPECT_EQ(plan[1], "set distance 250 km");
    // The worked example's distance is what "double" starts from.
    Lines doubled = outcome("open the geodesic destination, then double the distance", home);
    ASSERT_EQ(doubled.size(), 2u);
    // 2 * 100000 m. The home page has no distance, so the starting value has to come from the
    // capability being opened.
    EXPECT_EQ(doubled[1], "set distance 200000 m");
    // The reply quotes the name without its article: "the flux capacitor" is searched for as "flux
    // capacitor".
    EXPECT_EQ(outcome("open the flux capacitor", home), Lines{"reply: no capability matches \"flux capacitor\" (try search)"});
}

// Splitting decides what the number and unit readers get to see, so these cases fix where a word
// ends and which marks survive as words of their own.
TEST(IntentWords, SentencesAreSplitIntoWords) {
    auto lowers = [](std::string_view s) {
        std::vector<std::string> out;
        for (const IntentWord& w : sentence_words(s)) out.push_back(w.lower);
        return out;
    };
    using V = std::vector<std::string>;
    // A comma with exactly three digits behind it is a thousands separator and disappears. With
    // four digits, as in the next case, it stays a word between two numbers.
    EXPECT_EQ(lowers("1,000 m"), (V{"1000", "m"}));
    EXPECT_EQ(lowers("1,0000 m"), (V{"1", ",", "0000", "m"}));
    EXPECT_EQ(lowers("800x600"), (V{"800", "x", "600"}));
    // A number is cut off from the letters or the percent sign behind it, so "5km" gives "5" and
    // "km". The "!" at the end is kept as a word.
    EXPECT_EQ(lowers("5km, 10%!"), (V{"5", "km", ",", "10", "%", "!"}));
    // A letter followed by a digit is not cut, so the symbol R1 stays whole as "r1". The
    // multiplication sign becomes "x", and the full stop at the end is dropped.
    EXPECT_EQ(lowers("set R1=2\u00D73."), (V{"set", "r1", "=", "2", "x", "3"}));
    // Curly quotes and the dash leave no word behind, not even an empty one.
    EXPECT_EQ(lowers("\u2018KM\u2019 \u2014 done"), (V{"km", "done"}));
}

// Reads a number, and a unit if one follows, from a given position in a list of words. The reader
// reports how many words it took, which tells its caller where to go on.
TEST(IntentWords, NumbersAndUnits) {
    struct Case {
        std::vector<std::string_view> words;
        // The index of the word where reading starts. It may lie past the end, as in the last row,
        // and then no number is found.
        std::size_t at;
        const char* value;  // nullptr: no number
        const char* unit;   // nullptr: no unit
        // Counts the words of the number and of its unit together: "3 square kilometres" is 3.
        std::size_t used;
    };
    // Number words multiply and add: two * 100 * 1000 = 200000, and one million + two hundred
    // thousand = 1200000. Words that do not complete a number are left unread: "seven point" takes
    // 1 word, "10 per" takes 1, and "two and a half" stops at 2. Typed digits keep their spelling,
    // as "1E3" and "-.5" do, except that a leading plus sign is dropped. "Half" counts as a
    // number, but "a half" read from the "a" does not.
    const Case cases[] = {
        {{"250", "km"}, 0, "250", "km", 2},
        {{"+5"}, 0, "5", nullptr, 1},
        {{"1E3", "ft"}, 0, "1E3", "ft", 2},
        {{"-.5", "deg"}, 0, "-.5", "deg", 2},
        {{"twenty", "one"}, 0, "21", nullptr, 2},
        {{"two", "hundred", "thousand"}, 0, "200000", nullptr, 3},
        {{"one", "million", "two", "hundred", "thousand"}, 0, "1200000", nullptr, 5},
        {{"three", "point", "one", "four"}, 0, "3.14", nullptr, 4},
        {{"a", "hundred", "point", "five"}, 0, "100", nullptr, 2},
        {{"a", "thousand", "metres"}, 0, "1000", "m", 3},
        {{"one", "half"}, 0, "0.5", nullptr, 2},
        {{"half", "an", "hour"}, 0, "0.5", nullptr, 2},
        {{"two", "and", "a", "half"}, 0, "2", nullptr, 1},
        {{"a", "half"}, 0, nullptr, nullptr, 0},
        {{"a", "half"}, 1, "0.5", nullptr, 1},
        {{"point", "five"}, 0, nullptr, nullptr, 0},
        {{"hundred"}, 0, nullptr, nullptr, 0},
        {{"seven", "point"}, 0, "7", nullptr, 1},
        {{"10", "per", "cent"}, 0, "10", "%", 3},
        {{"10", "per"}, 0, "10", nullptr, 1},
        {{"3", "square", "kilometres"}, 0, "3", "km^2", 3},
        {{"3", "km²"}, 0, "3", "km^2", 2},
        {{"20", "kilo", "metres"}, 0, "20", "km", 3},
        {{"5.", "m"}, 0, nullptr, nullptr, 0},
        {{"inf"}, 0, nullptr, nullptr, 0},
        {{"5"}, 1, nullptr, nullptr, 0},
    };
    for (const Case& c : cases) {
        Words words;
        for (std::string_view w : c.words) words.push_back(make_word(w));
        std::optional<NumberReading> r = read_number_at(words, c.at);
        std::string label = written_text(words) + " @" + std::to_string(c.at);
        // Rows without a number end here, so their unit and word count are not compared.
        if (!c.value) {
            EXPECT_FALSE(r) << label;
            continue;
        }
        // ASSERT, because the result is dereferenced below. A failure ends the whole test, and the
        // rows after it do not run.
        ASSERT_TRUE(r) << label;
        EXPECT_EQ(r->value_text, c.value) << label;
        // A missing unit is turned into "none" on both sides, so a unit that is wrongly absent or
        // wrongly present shows up as a plain text difference.
        EXPECT_EQ(r->unit.value_or("none"), c.unit ? c.unit : "none") << label;
        EXPECT_EQ(r->words_used, c.used) << label;
    }
    // Fractions are rounded to six significant digits, yet 999999999 keeps all nine. From 1e9 up
    // and at 0.00001 the exponent form is used, without a plus sign or padding zeros: "1e9",
    // "1e-5". Negative zero loses its sign.
    for (auto [x, text] : std::vector<std::pair<double, const char*>>{{0.0, "0"},      {-0.0, "0"},
                                                                     {1.0 / 3, "0.333333"}, {2.0 / 3, "0.666667"},
                                                                     {999999999, "999999999"}, {0.0001, "0.0001"},
                                                                     {1e9, "1e9"},       {2.5e9, "2.5e9"},
                                                                     {0.00001, "1e-5"},  {-1e-9, "-1e-9"},
                                                                     {12345678901234.0, "1.23457e13"}})
        EXPECT_EQ(number_text(x), text) << x;
    // The factor leads to the base unit: 1 km is 1000 m. Two units measure the same quantity when
    // their bases agree, and since the base of ha is m^2, "5 ha" is refused for a distance in m. A
    // percentage has no scale.
    EXPECT_EQ(unit_scale("km")->factor, 1000);
    EXPECT_EQ(unit_scale("ha")->base, "m^2");
    EXPECT_FALSE(unit_scale("%"));
}

// Polite and linking words are stripped from a sentence, but not where they carry its meaning.
TEST(IntentWords, FillersAndQuestions) {
    auto stripped = [](std::initializer_list<std::string_view> w) { return joined_lower(strip_fillers(words_of(w))); };
    EXPECT_EQ(stripped({"please", "please", "compute", "it"}), "compute it");
    // "Next" stays here because it belongs to the command. In the two cases below it merely links
    // to "compute" and goes, along with its comma.
    EXPECT_EQ(stripped({"next", "figure"}), "next figure");
    EXPECT_EQ(stripped({"next", ",", "compute"}), "compute");
    EXPECT_EQ(stripped({"next", "compute"}), "compute");
    // "Me" is kept after "show" but removed as part of "for me" in the next case.
    EXPECT_EQ(stripped({"show", "me"}), "show me");
    EXPECT_EQ(stripped({"compute", "it", "for", "me"}), "compute it");
    EXPECT_EQ(stripped({"compute", "it", "please", "thanks"}), "compute it");
    // A sentence made of a filler alone keeps it, so the result is not empty.
    EXPECT_EQ(stripped({"thanks"}), "thanks");
    EXPECT_TRUE(reads_as_question(words_of({"what", "is", "the", "distance", "for", "lat1", "=", "52"})));
    EXPECT_FALSE(reads_as_question(words_of({"switch", "the", "theme"})));
    // A question without a question word: a quantity, "to" and another unit ask for a conversion.
    EXPECT_TRUE(reads_as_question(words_of({"12", "km", "to", "miles"})));
    EXPECT_FALSE(reads_as_question({}));
}

// Seeded random sentences from the reader's own vocabulary and stray bytes:
// none may crash, hang or take long. QARVEN_INTENT_FUZZ sets the count.
TEST(ReadIntent, RandomSentencesNeverCrashOrHang) {
    const char* env = std::getenv("QARVEN_INTENT_FUZZ");
    // strtoull gives 0 for text that does not start with a number, and then no random sentence is
    // read.
    const std::size_t count = env ? std::strtoull(env, nullptr, 10) : 3000;
    // Holds more than command words: an empty string, blanks, a lone quote, a lone bracket, and
    // two bytes that are not valid UTF-8. Repeating or reordering entries changes which sentences
    // the fixed seed produces.
    const std::vector<std::string> vocabulary = {
        "open", "the", "geodesic", "destination", "and", "set", "distance", "to", "250", "km", "double", "it",
        "make", "azimuth", "30", "degrees", "dark", "mode", "resize", "window", "1600", "by", "1000", "x", "wait",
        "2", "seconds", "half", "a", "point", "five", "twenty", "hundred", "thousand", "million", "per", "cent",
        "%", ",", ";", "then", "after", "please", "next", "figure", "scroll", "up", "top", "screenshot", "of",
        "inputs", "help", "version", "back", "close", "?", "=", "1,000", "800x600", "5km", "-3e2", "\u00D7",
        "\u2014", "\u03A9", "\u2019", "\"", "(", "choose", "search", "for", "increase", "by", "10%", "lat1",
        "X9", "ellipsoid", "grs80", "no", "find", "solve", "how", "what", "is", "m", "mi", "ft", "ha", "km²",
        "square", "metres", "delete", "home", "compute", "reset", "explain", "\xff\xfe", "", "  ", "e", ".", "+"};
    // One state without inputs and one with inputs of several types, so that "set", "double" and
    // "increase" find targets in half of the sentences.
    qv::JsonValue states[] = {home_window_state(), parse(kCapabilityState)};
    // The first capability search loads the engine; time sentences, not that.
    read_intent("open the geodesic destination", states[0]);
    // The standard fixes this generator's output for a given seed, and the draws below use `%`
    // instead of library distributions, whose results may differ between implementations. A
    // failure therefore comes back with the same sentences.
    std::mt19937_64 rng(20261213);
    // a hang, not a slow machine: the sanitizers slow every sentence several times
    const double bound_seconds = qv::kAddressSanitizer ? 5.0 : 1.0;
    double slowest = 0;
    std::string slowest_sentence;
    for (std::size_t n = 0; n < count; ++n) {
        std::string sentence;
        // From 0 to 13 words. A length of 0 gives an empty sentence, which must still produce a
        // reply or a plan.
        std::size_t length = rng() % 14;
        for (std::size_t k = 0; k < length; ++k) {
            const std::string& w = vocabulary[rng() % vocabulary.size()];
            // About one word in five is joined on without a space, so "5" and "km" may fuse into
            // "5km", and a stray byte may land inside a word.
            sentence += (rng() % 5 == 0 ? "" : " ") + w;
        }
        auto timed = [&] {
            auto start = std::chrono::steady_clock::now();
            // Even rounds read against the home page, odd ones against the capability page.
            IntentResult r = read_intent(sentence, states[n % 2]);
            // The elements of a braced list are evaluated left to right, so the clock stops after
            // the result has been moved into the pair.
            return std::pair{std::move(r),
                             std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count()};
        };
        auto [r, seconds] = timed();
        // A busy machine can stall any one sentence: a hang hangs again, a stall does not.
        if (seconds >= bound_seconds) seconds = std::min(seconds, timed().second);
        // The comma makes both assignments the body of the `if`: the sentence is copied just when
        // it sets a new maximum, and stays paired with its time.
        if (seconds > slowest) slowest = seconds, slowest_sentence = sentence;
        // Either kind of result must have text: an action that prints as nothing or an empty reply
        // would leave the user with no response to read.
        if (const auto* plan = std::get_if<IntentPlan>(&r))
            for (const Action& a : plan->actions) EXPECT_FALSE(action_text(a).empty()) << sentence;
        else
            EXPECT_FALSE(std::get<std::string>(r).empty()) << sentence;
    }
    RecordProperty("slowest_ms", std::to_string(slowest * 1000));
    std::printf("slowest sentence of %zu: %.3f ms (\"%s\")\n", count, slowest * 1000, slowest_sentence.c_str());
    // Checked once after the loop, so a failure reports the slowest sentence of the run and not
    // the first slow one. A call that never returns does not get this far.
    EXPECT_LT(slowest, bound_seconds);
}

}  // namespace
}  // namespace desk
