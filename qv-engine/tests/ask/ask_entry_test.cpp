/*
 * Tests the path of a question from its text to the JSON answer: refusals before any reading,
 * documented forms, free wording taken by the reader, and the choice among several readings. Most
 * tests ask the shared fixture model a question and check outcome, message and key order. Others
 * build candidate readings by hand and call the sorting, choosing and holding steps directly, so
 * that scores and leftovers can be set exactly. The debug output is checked by setting an
 * environment variable and capturing stderr.
 */
#include <cstdlib>

#include "qv-engine/src/ask/ask_entry.hpp"
#include "qv-engine/src/ask/choosing/set_aside_values.hpp"
#include "qv-engine/tests/ask/ask_fixture.hpp"

#include <gtest/gtest.h>

namespace {

using Keys = std::vector<std::string>;
using qv_test::keys_of;

qv::JsonValue ask(const std::string& question) { return qv::answer_question(qv_test::ask_model(), question); }

std::string text(const qv::JsonValue& r, const char* key) {
    const qv::JsonValue* v = qv::json_get(r, key);
    return v && v->kind == qv::JsonKind::String ? v->text : "<" + (v ? qv::json_write(*v) : std::string("none")) + ">";
}

// Refusals share these keys in this order, so a caller finds inputs and target in them even though
// nothing was read.
const Keys kRefusalKeys{"outcome", "capability", "inputs", "target", "message"};

// n counts pieces, not characters: 400 times "x " is 800 characters.
std::string repeated(const std::string& piece, std::size_t n) {
    std::string out;
    for (std::size_t i = 0; i < n; ++i) out += piece;
    return out;
}

// The cases sit on both sides of two limits. 2001 letters are too long, while 2000 times "é"
// passes although it takes 4000 bytes in UTF-8, so characters are counted and not bytes. 400
// one-letter words are too many to read although they make only 800 characters, and 399 get
// through to the search, which then finds no capability.
TEST(AskEntry, RefusalsBeforeReading) {
    struct Case {
        std::string question;
        const char* outcome;
        const char* message;
    } cases[] = {
        {"", "UNRECOGNIZED_FORMAT", "Type a question, e.g. one of the documented examples."},
        {" \t\n", "UNRECOGNIZED_FORMAT", "Type a question, e.g. one of the documented examples."},
        {repeated("a", 2001), "INVALID_INPUT", "The question is longer than 2000 characters."},
        {repeated("x ", 400), "INVALID_INPUT", "The question is too long to read."},
        {"Please, what is the the?", "UNRECOGNIZED_FORMAT",
         "No capability of this model matches these words. Search the capabilities or use one of the documented "
         "examples."},
        {"northng", "UNRECOGNIZED_FORMAT",  // one letter off: no fuzzy matching here
         "No capability of this model matches these words. Search the capabilities or use one of the documented "
         "examples."},
        {repeated("x ", 399), "UNRECOGNIZED_FORMAT",
         "No capability of this model matches these words. Search the capabilities or use one of the documented "
         "examples."},
        {repeated("é", 2000), "UNRECOGNIZED_FORMAT",
         "No capability of this model matches these words. Search the capabilities or use one of the documented "
         "examples."},
    };
    for (const Case& c : cases) {
        qv::JsonValue r = ask(c.question);
        // Only the first 40 bytes are printed, to keep the long generated questions out of a
        // failure report.
        EXPECT_EQ(keys_of(r), kRefusalKeys) << c.question.substr(0, 40);
        EXPECT_EQ(text(r, "outcome"), c.outcome) << c.question.substr(0, 40);
        EXPECT_EQ(text(r, "message"), c.message) << c.question.substr(0, 40);
        EXPECT_EQ(qv::json_write(*qv::json_get(r, "inputs")), "{}");
    }
}

TEST(AskEntry, DocumentedForms) {
    const std::string form =
        "Albers equal-area forward: lat = 40, lon = -100, lat1 = 29.5, lat2 = 45.5, lat0 = 23, lon0 = -96, "
        "ellipsoid = GRS80";
    qv::JsonValue r = ask(form);
    EXPECT_EQ(text(r, "outcome"), "SOLVED");
    EXPECT_EQ(text(r, "reading"), "form");
    EXPECT_EQ(text(r, "capability"), "geo_albers_equal_area_forward");
    EXPECT_EQ(keys_of(r), (Keys{"capability", "name", "kind", "inputs", "target", "request", "reading", "outcome",
                                "message", "answer"}));

    // Other values in the verified slots; a courtesy word before it is trimmed.
    r = ask("Please albers equal-area forward: lat = 41.5, lon = -101, lat1 = 29.5, lat2 = 45.5, lat0 = 23, "
            "lon0 = -96, ellipsoid = GRS80?");
    // The form is recognized with other numbers than the documented ones: lat and lon differ here,
    // and the new values must reach the inputs. They are written as -101.0 and not -101 because
    // these inputs are real numbers.
    EXPECT_EQ(text(r, "reading"), "form");
    EXPECT_EQ(qv::json_write(*qv::json_get(r, "inputs")),
              R"({"lat":41.5,"lon":-101.0,"lat1":29.5,"lat2":45.5,"lat0":23.0,"lon0":-96.0,"ellipsoid":"GRS80"})");

    // The wording is that of a documented form, but the question cannot be answered with these
    // values. It ends as a refusal that carries one more key, reading, after the usual five.
    r = ask("Albers equal-area forward: lat = 95, lon = -100");
    EXPECT_EQ(keys_of(r), (Keys{"outcome", "capability", "inputs", "target", "message", "reading"}));
    EXPECT_EQ(text(r, "outcome"), "INVALID_INPUT");
    EXPECT_EQ(text(r, "message"),
              "This documented question is not answered by the package: see the capability's guide for what it "
              "computes.");

    // Matching a documented form does not promise a solution: inputs may still be missing, and the
    // reading is reported as "form" all the same.
    r = ask("Slope class of a terrain slope.");
    EXPECT_EQ(text(r, "outcome"), "NEEDS_INPUT");
    EXPECT_EQ(text(r, "reading"), "form");
}

// Here the inputs are named in words instead of symbols, and no output is asked for, yet the
// answer carries the target tx. The zoom is written as 12 and not 12.0, since it is read as an
// integer.
TEST(AskEntry, ReaderAnswers) {
    qv::JsonValue r = ask("Web Mercator tile index, latitude 40, longitude -100, zoom level 12");
    EXPECT_EQ(text(r, "outcome"), "SOLVED") << qv::json_write(r);
    EXPECT_EQ(text(r, "message"), "Web Mercator tile index.");
    EXPECT_EQ(text(r, "reading"), "reader");
    EXPECT_EQ(text(r, "target"), "tx");
    EXPECT_EQ(qv::json_write(*qv::json_get(r, "inputs")), R"({"lat":40.0,"lon":-100.0,"zoom":12})");
    EXPECT_EQ(qv::json_write(*qv::json_get(*qv::json_get(r, "request"), "target")), R"("tx")");

    // Every value is read, but the words say more than this capability
    // reads. The ellipsoid named is one of its own choices, and "lat" labels
    // a value the question states, so neither is a doubt of its own.
    r = ask("What is the northing for lat = 40, lon = -100, lat1 = 29.5, lat2 = 45.5, lat0 = 23, lon0 = -96 with the "
            "GRS80 ellipsoid on the Albers projection?");
    EXPECT_EQ(text(r, "outcome"), "NEEDS_INPUT");
    // Nothing is missing in this reading, so the empty needs show that the doubt alone holds it
    // back.
    EXPECT_EQ(qv::json_write(*qv::json_get(r, "needs")), "[]");
    EXPECT_EQ(text(r, "message"),
              "This looks like Albers equal-area conic projection: coordinates and scale factors, but the question "
              "could not be read completely (the question mentions 'northing' of the optional input FN, which is not "
              "read). Check the inputs and solve it from the form.");

    r = ask("Albers projection northing for lat = 40");
    EXPECT_EQ(text(r, "outcome"), "NEEDS_INPUT");
    // Everything but the one stated value is listed, with the text input ellipsoid after the
    // numbers.
    EXPECT_EQ(qv_test::texts_of(*qv::json_get(r, "needs")), (Keys{"lon", "lat1", "lat2", "lat0", "lon0", "ellipsoid"}));
}

// Such words could turn the question round, so the reading is held back even though the slope of
// 30 % is stated. The expected word is the one quoted in the doubt, which may differ from the
// spelling in the question: "counter-clockwise" is reported as 'clockwise', and "can't" loses its
// apostrophe.
TEST(AskEntry, WordsThatChangeTheMeaning) {
    struct Case {
        const char* question;
        const char* word;
    } cases[] = {
        {"Slope class without a slope of 30 %", "without"},
        {"Slope class, not a slope of 30 % except here", "not"},
        {"Slope class of a counter-clockwise slope of 30 %", "clockwise"},
        {"Slope class: can't have 30 %", "cant"},
    };
    for (const Case& c : cases) {
        qv::JsonValue r = ask(c.question);
        EXPECT_EQ(text(r, "outcome"), "NEEDS_INPUT") << c.question;
        std::string doubt = std::string("the word '") + c.word + "' changes the meaning in a way this reader does not read";
        // Searches within the message, because the doubt is only one part of the sentence around
        // it.
        EXPECT_NE(text(r, "message").find(doubt), std::string::npos) << text(r, "message");
    }
}

TEST(AskEntry, AmbiguousReadings) {
    // Both destinations read every value, and both names are written.
    qv::JsonValue r = ask("Geodesic or rhumb destination: lat1 = 52.2, lon1 = 0.12, azimuth = 45, distance = 100 km, "
                          "ellipsoid = WGS84. What is lat2?");
    EXPECT_EQ(text(r, "outcome"), "AMBIGUOUS") << qv::json_write(r);
    EXPECT_EQ(text(r, "message"),
              "This question can be read by several capabilities (geo_geodesic_destination, geo_rhumb_destination): "
              "choose one.");
    // There is no answer key: although both readings are complete, neither is solved until one is
    // chosen. The record describes the first reading, and alternatives lists only the other one,
    // while the message names both.
    EXPECT_EQ(keys_of(r), (Keys{"capability", "name", "kind", "inputs", "target", "request", "reading",
                                "alternatives", "outcome", "message"}));
    EXPECT_EQ(qv::json_write(*qv::json_get(r, "alternatives")),
              R"([{"capability":"geo_rhumb_destination","name":"Destination along a rhumb line (loxodrome) on the ellipsoid"}])");
}

TEST(AskEntry, ReadingOrderAndDebugLines) {
    std::vector<qv::CandidateReading> readings(4);
    readings[0].key = "b";
    readings[1].key = "ab";
    readings[2].key = "a";
    readings[3].key = "c";
    readings[3].score = 2.0f;
    qv::sort_readings(readings);
    // The higher score comes first, and equal scores fall back to the key in ascending order, so
    // "c" with 2.0 leads and "a", "ab", "b" follow. Without the second rule, ties would hang on
    // the order in which the readings arrived.
    EXPECT_EQ((Keys{readings[0].key, readings[1].key, readings[2].key, readings[3].key}), (Keys{"c", "a", "ab", "b"}));

    qv::CandidateReading r;
    r.key = "geo_x";
    r.score = 12.34567f;
    r.needs = {"lat"};
    r.doubt = {"a \"quoted\" doubt"};
    r.unread = 2;
    r.target = "y";
    // The key is padded to 40 columns, here 5 characters and 35 spaces, and the score takes 7
    // columns with three decimals, so 12.34567 becomes 12.346. Quotes inside a doubt are escaped.
    EXPECT_EQ(qv::reading_debug_line(r), "geo_x" + std::string(35, ' ') +
                                             R"( score  12.346 complete false needs ["lat"] unread 2 doubt ["a \"quoted\" doubt"] target Some("y"))");
    r = qv::CandidateReading{};
    // A key longer than the column is written in full and pushes the rest of the line to the
    // right.
    r.key = std::string(45, 'k');
    EXPECT_EQ(qv::reading_debug_line(r), std::string(45, 'k') + " score   0.000 complete true needs [] unread 0 doubt [] target None");

    const char* question = "What is the destination for lat1 = 52.2 or the tile or the slope or the Albers northing?";
    // Only the exact text "1" switches the debug lines on. It comes last on purpose of the check:
    // a value remembered from an earlier question would leave the final pass silent, so the
    // variable has to be read anew for each question.
    for (const char* value : {"true", "01", " 1", "1"}) {
        setenv("QV_ASK_DEBUG", value, 1);
        testing::internal::CaptureStderr();
        ask(question);
        std::string err = testing::internal::GetCapturedStderr();
        std::size_t lines = std::count(err.begin(), err.end(), '\n');
        if (std::string(value) == "1") {
            EXPECT_GE(lines, 2u);
            EXPECT_LE(lines, 8u);
        } else {
            EXPECT_EQ(lines, 0u) << value;
        }
    }
    // The environment belongs to the whole process, so the variable is removed before other tests
    // run.
    unsetenv("QV_ASK_DEBUG");
}

}  // namespace

namespace {

// Fourteen procedures that the word "widget" fits equally: they rank by key.
qv::DomainModel widget_model() {
    std::string procedures;
    for (int i = 0; i < 14; ++i) {
        std::string key = std::string("w_") + static_cast<char>('a' + i);
        // JSON allows no trailing comma, so the separator goes before each procedure except the
        // first.
        if (i) procedures += ",";
        procedures += R"({"key":")" + key + R"(","name":"Widget )" + static_cast<char>('A' + i) +
                      R"(","native":true,"primary":"y","inputs":[{"symbol":"x","kind":"number","meaning":"size","type":"number"}],)"
                      R"("outputs":[{"symbol":"y","kind":"number","meaning":"weight"}]})";
    }
    std::string text = R"({"model":"widgets","version":"1","kinds":{},"relations":[],"procedures":[)" + procedures + "]}";
    qv::PackLoad load = qv::load_pack(text);
    // A function that returns a value cannot use the fatal ASSERT form, so a failed load is only
    // recorded here, and the test on load below keeps the empty pack from being dereferenced.
    EXPECT_TRUE(load) << load.error;
    qv::DomainModel model;
    if (load) model.pack = std::move(*load.pack);
    model.run = qv_test::fixture_run;
    return model;
}

// Fourteen procedures match, twelve are read and eight are printed. The twelve show up in the
// result as the chosen w_a plus eleven alternatives.
TEST(AskEntry, AtMostTwelveHitsAreReadAndEightDebugLines) {
    qv::DomainModel model = widget_model();
    setenv("QV_ASK_DEBUG", "1", 1);
    testing::internal::CaptureStderr();
    qv::JsonValue r = qv::answer_question(model, "widget");
    std::string err = testing::internal::GetCapturedStderr();
    unsetenv("QV_ASK_DEBUG");
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 8);
    EXPECT_EQ(err.substr(0, 4), "w_a ");
    EXPECT_EQ(text(r, "outcome"), "NEEDS_INPUT");
    EXPECT_EQ(text(r, "capability"), "w_a");
    Keys alternatives;
    // Relies on capability being the first member of each alternative.
    for (const qv::JsonValue& a : qv::json_get(r, "alternatives")->items) alternatives.push_back(a.members[0].value.text);
    // "Widget A" and "Widget I" have no name word but "widget" ("a" and "i"
    // are stop words) and rank first; w_m and w_n are never read.
    EXPECT_EQ(alternatives, (Keys{"w_i", "w_b", "w_c", "w_d", "w_e", "w_f", "w_g", "w_h", "w_j", "w_k", "w_l"}));
}

}  // namespace

namespace {

// Builds a reading by hand with just the fields that the choice is tested on. One made-up need
// marks it as incomplete, a null target leaves the target unset, and no inputs are filled in.
qv::CandidateReading reading(const char* key, float score, bool complete, const char* target = nullptr) {
    qv::CandidateReading r;
    r.key = key;
    r.score = score;
    if (!complete) r.needs = {"lat1"};
    if (target) r.target = target;
    return r;
}

// The scores are chosen around ratios. 10 to 8.4 is about 1.19, a tie even with different targets.
// 10 to 5 is exactly 2, a tie only when the targets agree, and 10 to 4.9 is past it. An incomplete
// reading at 20 to 10 makes the question ambiguous, while 14 to 10 lets the complete one be
// answered. At 11 to 10 with the same target lat2, the incomplete destination is put up for choice
// again.
TEST(AskEntry, ChoiceAmongReadings) {
    const qv::DomainModel& model = qv_test::ask_model();
    qv::AskIndexHandle index = qv::shared_ask_index(model.pack);
    const char* geodesic = "geo_geodesic_destination";
    const char* rhumb = "geo_rhumb_destination";
    const char* albers = "geo_albers_equal_area_forward";
    const char* tile = "geo_tile_index";
    struct Case {
        const char* what;
        std::vector<qv::CandidateReading> readings;
        const char* outcome;  // "answered": put to the engine, whatever it answers
        const char* capability;
        const char* message;  // "" when the answer's own
    } cases[] = {
        {"within 1.2: a tie", {reading(albers, 10.0f, true, "x"), reading(tile, 8.4f, true, "tx")}, "AMBIGUOUS", albers,
         "This question can be read by several capabilities (geo_albers_equal_area_forward, geo_tile_index): choose one."},
        {"within 2 and the same target: a tie", {reading(geodesic, 10.0f, true, "lat2"), reading(rhumb, 5.0f, true, "lat2")},
         "AMBIGUOUS", geodesic,
         "This question can be read by several capabilities (geo_geodesic_destination, geo_rhumb_destination): choose one."},
        {"within 2, other targets", {reading(albers, 10.0f, true, "x"), reading(tile, 5.0f, true, "tx")}, "answered", albers, ""},
        {"beyond 2, the same target", {reading(geodesic, 10.0f, true, "lat2"), reading(rhumb, 4.9f, true, "lat2")},
         "answered", geodesic, ""},
        {"an incomplete reading much stronger", {reading(tile, 20.0f, false, "tx"), reading(albers, 10.0f, true, "x")},
         "AMBIGUOUS", tile,
         "This could be Web Mercator tile index or Albers equal-area conic projection: coordinates and scale factors: "
         "choose one."},
        {"an incomplete reading a little stronger", {reading(tile, 14.0f, false, "tx"), reading(albers, 10.0f, true, "x")},
         "answered", albers, ""},
        {"an incomplete near-same reading", {reading(rhumb, 11.0f, false, "lat2"), reading(geodesic, 10.0f, true, "lat2")},
         "AMBIGUOUS", rhumb,
         "This could be Destination along a rhumb line (loxodrome) on the ellipsoid or Geodesic destination point on "
         "the ellipsoid (direct problem): choose one."},
        {"none complete", {reading(tile, 5.0f, false), reading(tile, 4.0f, false), reading(albers, 3.0f, false)},
         "NEEDS_INPUT", tile, ""},
    };
    for (const Case& c : cases) {
        qv::JsonValue r = qv::choose_reading(model, *index, c.readings);
        // Looks for the presence of an answer instead of a fixed outcome: these readings carry no
        // inputs, so what the engine says about them is not the point here.
        if (std::string(c.outcome) == "answered") {
            EXPECT_NE(qv::json_get(r, "answer"), nullptr) << c.what;
            EXPECT_EQ(qv::json_get(r, "alternatives"), nullptr) << c.what;
        } else {
            EXPECT_EQ(text(r, "outcome"), c.outcome) << c.what;
        }
        EXPECT_EQ(text(r, "capability"), c.capability) << c.what;
        // An empty message in the table means that the text is not compared. The rows that do have
        // one are ambiguous, and those must not contain an answer.
        if (*c.message) {
            EXPECT_EQ(text(r, "message"), c.message) << c.what;
            EXPECT_EQ(qv::json_get(r, "answer"), nullptr) << c.what;
        }
    }
    // The alternatives of an incomplete answer leave out readings of its own capability.
    qv::JsonValue r = qv::choose_reading(model, *index, cases[7].readings);
    EXPECT_EQ(qv::json_write(*qv::json_get(r, "alternatives")),
              R"([{"capability":"geo_albers_equal_area_forward","name":"Albers equal-area conic projection: coordinates and scale factors"}])");
}

TEST(AskEntry, ValueSetAsideByKindIsHeldWhenAnotherReadingPlacesIt) {
    // This lambda hides the function of the same name above, because the test needs leftovers
    // instead of scores.
    auto reading = [](std::string key, std::vector<qv::LeftoverValue> left) {
        qv::CandidateReading r;
        r.key = std::move(key);
        r.left_over = std::move(left);
        return r;
    };
    // The two values differ in the last flag. One set aside with that flag false can be taken back
    // when a reading of another capability has a place for it; with the flag true it stays aside.
    const qv::LeftoverValue by_kind{4, "610 nmi", "length", true, false};
    const qv::LeftoverValue named{1, "7", "people", true, true};
    std::vector<qv::CandidateReading> readings{reading("midpoint", {by_kind, named}), reading("destination", {named}),
                                               reading("midpoint", {by_kind})};
    // Changes the readings in place. A value counts as placed by a rival when it is absent from
    // that rival's leftovers: destination lists only "7", so 610 nmi has a place there, and the
    // first midpoint reading must now report it as unread.
    qv::hold_values_rivals_place(readings);
    EXPECT_EQ(readings[0].unread, 1u);  // the destination places 610 nmi
    EXPECT_FALSE(readings[0].left_over[0].set_aside);
    EXPECT_TRUE(readings[0].left_over[1].set_aside);  // "7 pax" stays aside whoever reads it
    EXPECT_EQ(readings[1].unread, 0u);

    // no other capability places it: it stays aside
    std::vector<qv::CandidateReading> alone{reading("midpoint", {by_kind}), reading("destination", {by_kind})};
    // Both capabilities leave 610 nmi over this time, so there is no rival reading to prefer and
    // neither unread count rises.
    qv::hold_values_rivals_place(alone);
    EXPECT_EQ(alone[0].unread, 0u);
    EXPECT_EQ(alone[1].unread, 0u);
}

}  // namespace
