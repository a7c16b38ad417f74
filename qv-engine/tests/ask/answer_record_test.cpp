/*
 * Tests the JSON records made from a candidate reading: refusals, incomplete readings with their
 * needs and doubts, solved ones with the engine's answer inside, and the answer object alone. Most
 * tests start from one complete Albers reading and spoil or extend it, then compare key lists and
 * written JSON. Those comparisons include the order of the keys, so moving a field in a record
 * fails them even when its content is unchanged.
 */
#include <cmath>

#include "qv-engine/src/ask/choosing/answer_record.hpp"
#include "qv-engine/tests/ask/ask_fixture.hpp"

#include <gtest/gtest.h>

namespace {

using Keys = std::vector<std::string>;
using qv_test::keys_of;

// A reading with nothing missing: six numbers, the ellipsoid as text, and a target. The order of
// the inputs matters, since tests compare the JSON written from them and one keeps only the first
// two. In the loop the first std::pair fixes the element type for the bare braces after it.
qv::CandidateReading albers_reading() {
    qv::CandidateReading r;
    r.key = "geo_albers_equal_area_forward";
    for (auto [name, value] : {std::pair{"lat", 40.0}, {"lon", -100.0}, {"lat1", 29.5}, {"lat2", 45.5},
                               {"lat0", 23.0}, {"lon0", -96.0}}) {
        r.inputs.push_back(qv::NamedInput{name, qv::InputValue::real(value)});
    }
    r.inputs.push_back(qv::NamedInput{"ellipsoid", qv::InputValue::text("GRS80")});
    r.target = "y";
    return r;
}

TEST(AnswerRecord, Refusal) {
    qv::JsonValue r = qv::ask_refusal("UNRECOGNIZED_FORMAT", "Type a question.");
    EXPECT_EQ(qv::json_write(r),
              R"({"outcome":"UNRECOGNIZED_FORMAT","capability":null,"inputs":{},"target":null,"message":"Type a question."})");
}

TEST(AnswerRecord, IncompleteReading) {
    qv::CandidateReading r = albers_reading();
    // Leaves lat and lon. The needs, the unread count and the doubt are then three separate
    // reasons, and the message must join them in that order with semicolons.
    r.inputs.resize(2);
    r.needs = {"lat1", "lat2"};
    r.unread = 1;
    r.doubt = {"lat is given twice"};
    qv::JsonValue a = qv::build_ask_answer(qv_test::ask_model(), r, qv::kReadingByReader, {});
    EXPECT_EQ(keys_of(a), (Keys{"capability", "name", "kind", "inputs", "target", "request", "reading", "outcome",
                                "needs", "message"}));
    EXPECT_EQ(qv::json_get(a, "outcome")->text, "NEEDS_INPUT");
    EXPECT_EQ(qv_test::texts_of(*qv::json_get(a, "needs")), (Keys{"lat1", "lat2"}));
    EXPECT_EQ(qv::json_get(a, "message")->text,
              "This looks like Albers equal-area conic projection: coordinates and scale factors, but the question "
              "could not be read completely (it needs: lat1, lat2; 1 stated value(s) could not be placed; lat is "
              "given twice). Check the inputs and solve it from the form.");

    // The doubt stays, and it is enough on its own to keep the reading incomplete; needs is then
    // written as an empty list instead of being left out.
    r.needs.clear();
    r.unread = 0;
    // A key that the pack does not know stays in the list with an empty name.
    a = qv::build_ask_answer(qv_test::ask_model(), r, qv::kReadingByReader,
                             qv::alternatives_list(qv_test::ask_model().pack, {"geo_tile_index", "nope"}));
    EXPECT_EQ(qv::json_write(*qv::json_get(a, "needs")), "[]");
    EXPECT_NE(qv::json_get(a, "message")->text.find("completely (lat is given twice)."), std::string::npos);
    EXPECT_EQ(qv::json_write(*qv::json_get(a, "alternatives")),
              R"([{"capability":"geo_tile_index","name":"Web Mercator tile index"},{"capability":"nope","name":""}])");
}

// A value left over is either unplaced, which makes the reading incomplete and is named in the
// message, or set aside (the flag true), which only yields a "Not used" note. Of the three values
// here 14 and 2231 m are unplaced, which is why unread is 2.
TEST(AnswerRecord, LeftoverValuesAreNamed) {
    qv::CandidateReading r = albers_reading();
    r.left_over = {{3, "14", "number", false}, {5, "3", "question number", true}, {9, "2231 m", "length", false}};
    r.unread = 2;
    qv::JsonValue a = qv::build_ask_answer(qv_test::ask_model(), r, qv::kReadingByReader, {});
    EXPECT_NE(qv::json_get(a, "message")->text.find("completely (could not place 14 and 2231 m)."), std::string::npos)
        << qv::json_get(a, "message")->text;
    EXPECT_EQ(qv_test::texts_of(*qv::json_get(a, "notes")), (Keys{"Not used: 3 (question number)"}));

    // set aside, the values are said beside the answer, after the reading's own notes
    r.left_over = {{3, "14", "people", true}, {5, "3", "question number", true}};
    // With nothing unplaced, needed or doubted the reading counts as complete, so values set aside
    // do not stop it from being solved.
    r.unread = 0;
    r.notes = {"a note of the reader"};
    a = qv::build_ask_answer(qv_test::ask_model(), r, qv::kReadingByReader, {});
    EXPECT_EQ(qv::json_get(a, "outcome")->text, "SOLVED");
    const Keys said{"a note of the reader", "Not used: 14 (people), 3 (question number)"};
    EXPECT_EQ(qv_test::texts_of(*qv::json_get(a, "notes")), said);
    const Keys assumptions = qv_test::texts_of(*qv::json_get(*qv::json_get(a, "answer"), "assumptions"));
    // Stops the test before begin() + 2 could run past a shorter list. Only the first two
    // assumptions are compared, so further ones may follow the notes.
    ASSERT_GE(assumptions.size(), 2u);
    EXPECT_EQ(Keys(assumptions.begin(), assumptions.begin() + 2), said);
}

TEST(AnswerRecord, CompleteReadingIsSolved) {
    qv::JsonValue a = qv::build_ask_answer(qv_test::ask_model(), albers_reading(), qv::kReadingByForm, {});
    EXPECT_EQ(keys_of(a), (Keys{"capability", "name", "kind", "inputs", "target", "request", "reading", "outcome",
                                "message", "answer"}));
    EXPECT_EQ(qv::json_get(a, "outcome")->text, "SOLVED");
    EXPECT_EQ(qv::json_get(a, "message")->text, "Albers equal-area conic projection: coordinates and scale factors.");
    EXPECT_EQ(qv::json_get(a, "kind")->text, "procedure");
    EXPECT_EQ(qv::json_get(a, "reading")->text, "form");
    EXPECT_EQ(qv::json_get(a, "target")->text, "y");
    EXPECT_EQ(qv::json_write(*qv::json_get(a, "request")),
              R"({"key":"geo_albers_equal_area_forward","inputs":{"lat":40.0,"lon":-100.0,"lat1":29.5,"lat2":45.5,)"
              R"("lat0":23.0,"lon0":-96.0,"ellipsoid":"GRS80"},"target":"y"})");
    const qv::JsonValue& answer = *qv::json_get(a, "answer");
    Keys answer_keys = keys_of(answer);
    ASSERT_GE(answer_keys.size(), 4u);
    // Fixes just the first four keys of the answer; what follows them may vary.
    EXPECT_EQ(Keys(answer_keys.begin(), answer_keys.begin() + 4), (Keys{"outcome", "message", "value", "unit"}));
    // the fixture's run gives x alone: an asked output the answer lacks
    // leaves the procedure's own primary value in place
    EXPECT_EQ(qv::json_get(answer, "solved_for")->text, "x");
    EXPECT_EQ(qv::json_write(*qv::json_get(answer, "values")), R"([["x",1.5,"m"]])");
}

TEST(AnswerRecord, RepeatedSymbolKeepsFirstPlaceAndLastValue) {
    qv::CandidateReading r;
    r.key = "geo_slope_class";
    // One need keeps this reading incomplete, as only the merged inputs matter here: a=1, b=2, a=3
    // must become a=3, b=2.
    r.needs = {"x"};
    r.inputs = {{"a", qv::InputValue::integer(1)}, {"b", qv::InputValue::integer(2)}, {"a", qv::InputValue::integer(3)}};
    qv::JsonValue a = qv::build_ask_answer(qv_test::ask_model(), r, qv::kReadingByReader, {});
    EXPECT_EQ(qv::json_write(*qv::json_get(a, "inputs")), R"({"a":3,"b":2})");
}

// JSON has no infinity or NaN, so both are written as null, in value and inside the si pairs
// alike. The keys value and unit are present even when null, while si, target and assumptions
// appear only when they hold something, as the second half shows.
TEST(AnswerRecord, AnswerObject) {
    qv::EngineAnswer e = qv::answer_with_outcome("SOLVED", "ok");
    e.value = std::numeric_limits<double>::infinity();
    e.si = {{"x", 2.0}, {"y", std::nan("")}};
    EXPECT_EQ(qv::json_write(qv::answer_object(e)),
              R"({"outcome":"SOLVED","message":"ok","value":null,"unit":null,"si":[["x",2.0],["y",null]]})");
    e.value = 5000.0;
    e.unit = "m";
    e.si.clear();
    e.target = "x";
    e.assumptions = {"flat"};
    EXPECT_EQ(qv::json_write(qv::answer_object(e)),
              R"({"outcome":"SOLVED","message":"ok","value":5000.0,"unit":"m","target":"x","assumptions":["flat"]})");
}

TEST(AnswerRecord, NameAndKind) {
    const qv::ModelPack& pack = qv_test::ask_model().pack;
    EXPECT_EQ(qv::capability_name_and_kind(pack, "geo_tile_index"),
              std::make_pair(std::string("Web Mercator tile index"), std::string("procedure")));
    // The start of a real key is no match: the lookup wants the whole key and answers with two
    // empty strings.
    EXPECT_EQ(qv::capability_name_and_kind(pack, "geo_tile"), std::make_pair(std::string(), std::string()));
}

}  // namespace
