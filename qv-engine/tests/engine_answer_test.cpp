/*
 * Covers the way into and out of the engine: request JSON becomes named input values, an answer
 * becomes JSON text, and the last solved answer is cached per thread. Inputs are either copied
 * from the request or left pointing into it, and in the second case the parsed request must
 * outlive them. An answer is written in a fixed member order, with four members present even when
 * nothing was solved. The cache is matched on the request as written, so equal values in another
 * order or style do not hit.
 */
#include "qv-engine/src/engine/engine.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <thread>

namespace {

using qv::EngineAnswer;
using qv::InputValue;

// Records a parse error and still returns a value, since a fatal check is not possible in a
// function with a result.
qv::JsonValue parse(std::string_view text) {
    qv::JsonParseResult r = qv::json_parse(text);
    EXPECT_FALSE(r.error) << text;
    return r.value;
}

// The way a number is written decides its kind: 12.0 and 1e3 are floats although whole. A whole
// number too large for a 64-bit integer, here 2^64, becomes a float, and 1e400 becomes nan, so
// neither is an error.
TEST(RequestValues, JsonValuesBecomeInputValuesByKind) {
    struct Case {
        const char* json;
        InputValue::Kind kind;
    };
    const Case cases[] = {
        {"7", InputValue::Kind::Integer},     {"-0", InputValue::Kind::Integer},
        {"\"7\"", InputValue::Kind::Text},    {"7.5", InputValue::Kind::Float},
        {"12.0", InputValue::Kind::Float},    {"1e3", InputValue::Kind::Float},
        {"18446744073709551616", InputValue::Kind::Float},
        {"1e400", InputValue::Kind::Float},   {"true", InputValue::Kind::Json},
        {"[1, 2]", InputValue::Kind::Json},   {"{\"a\": 1}", InputValue::Kind::Json},
        {"null", InputValue::Kind::Json},
    };
    for (const Case& c : cases) EXPECT_EQ(qv::json_to_input_value(parse(c.json)).kind(), c.kind) << c.json;
    EXPECT_EQ(qv::json_to_input_value(parse("7")).as_integer(), 7);
    EXPECT_EQ(qv::json_to_input_value(parse("1e3")).as_float(), 1000.0);
    EXPECT_EQ(qv::json_to_input_value(parse("18446744073709551616")).as_float(), 18446744073709551616.0);
    EXPECT_TRUE(std::isnan(qv::json_to_input_value(parse("1e400")).as_float()));
}

// Names and value kinds of the inputs read, as "name:kind" joined by blanks.
std::string named_inputs_text(const std::vector<qv::NamedInput>& inputs) {
    // Indexed by the number of the kind, so these names must stay in the order of the enumerators.
    static const char* const kinds[] = {"json", "text", "integer", "float"};
    std::string out;
    for (const qv::NamedInput& in : inputs) {
        if (!out.empty()) out += ' ';
        out += in.name + ":" + kinds[static_cast<int>(in.value.kind())];
    }
    return out;
}

// Badly formed entries are kept, not dropped: a name that is no text becomes empty, and a missing
// value is read as JSON. Five entries therefore give five inputs. The cap keeps the first entries,
// and inputs that are absent or a plain text give an empty list.
TEST(RequestValues, InputsAsObjectOrLenientPairsUpToTheCap) {
    struct Case {
        const char* request;
        std::size_t cap;
        const char* read;
    };
    const Case cases[] = {
        {R"({"inputs": {"b": 1, "a": "x", "c": 2.5}})", 64, "b:integer a:text c:float"},
        {R"({"inputs": [["b", 1], [7, 2], ["c"], "d", []]})", 64, "b:integer :integer c:json :json :json"},
        {R"({"inputs": "a=1"})", 64, ""},
        {R"({"key": "k"})", 64, ""},
        {R"({"inputs": {"a": 1, "b": 2, "c": 3}})", 2, "a:integer b:integer"},
        {R"({"inputs": [["a", 1], ["b", 2], ["c", 3]]})", 2, "a:integer b:integer"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(named_inputs_text(qv::request_named_inputs(parse(c.request), c.cap)), c.read) << c.request;
    }
    // Without a cap every input is read.
    std::string many = R"({"inputs": [)";
    // The same name is repeated a hundred times, and each one is kept, because pairs are not
    // merged by name.
    for (int k = 0; k < 100; ++k) many += (k ? ",[\"x\",1]" : "[\"x\",1]");
    many += "]}";
    EXPECT_EQ(qv::request_named_inputs(parse(many)).size(), 100u);
    EXPECT_EQ(qv::request_named_inputs(parse(many), 64).size(), 64u);
}

// The compute path reads the request's lists where the request holds them;
// the owning reader copies them, for callers that keep the inputs longer.
TEST(RequestValues, InPlaceInputsReferToTheRequestsLists) {
    for (const char* text : {R"({"inputs": {"n": 2, "W": [[0, 1], [1, 0]], "s": "x"}})",
                             R"({"inputs": [["n", 2], ["W", [[0, 1], [1, 0]]], ["s", "x"]]})"}) {
        // Must stay a named value for the whole loop body, since the values read in place, and
        // copies of them, point into it.
        const qv::JsonValue request = parse(text);
        const std::vector<qv::NamedInput> in_place = qv::request_named_inputs_in_place(request);
        const std::vector<qv::NamedInput> owned = qv::request_named_inputs(request);
        ASSERT_EQ(named_inputs_text(in_place), "n:integer W:json s:text") << text;
        ASSERT_EQ(named_inputs_text(owned), "n:integer W:json s:text") << text;
        const qv::JsonValue* inputs = qv::json_get(request, "inputs");
        // The list sits in a different place in each form: as a member of the object, or as the
        // second item of the second pair. Its address, not its content, tells a reference from a
        // copy.
        const qv::JsonValue& W = inputs->kind == qv::JsonKind::Object ? *qv::json_get(*inputs, "W") : inputs->items[1].items[1];
        EXPECT_EQ(&in_place[1].value.as_json(), &W) << text;
        EXPECT_NE(&owned[1].value.as_json(), &W) << text;
        EXPECT_TRUE(qv::json_equal(owned[1].value.as_json(), W)) << text;
        // Copies of an in-place value still refer to the request.
        const qv::InputValue copy = in_place[1].value;
        EXPECT_EQ(&copy.as_json(), &W) << text;
    }
    // A pair without a value reads as null in either form.
    EXPECT_EQ(qv::request_named_inputs_in_place(parse(R"({"inputs": [["a"]]})"))[0].value.as_json().kind, qv::JsonKind::Null);
}

TEST(AnswerJson, RefusalWritesOnlyTheFourAlwaysWrittenMembers) {
    EngineAnswer a = qv::answer_with_outcome(qv::kInvalidInput, "bad \"x\"\n\x01 \xC2\xB0");
    EXPECT_EQ(qv::answer_to_json(a),
              "{\"outcome\":\"INVALID_INPUT\",\"message\":\"bad \\\"x\\\"\\n\\u0001 \xC2\xB0\",\"value\":null,\"unit\":null}");
}

// Numbers change style with size: 1e15 is written in full with '.0' and 1e16 with an exponent,
// 0.00001 in full and 1.5e-7 with an exponent. Infinity becomes null because JSON has no way to
// write it. Values held as JSON keep their own writing, such as 2.50.
TEST(AnswerJson, FullAnswerKeepsMemberOrderAndFloatStyle) {
    EngineAnswer a;
    a.outcome = "SOLVED";
    a.value = 1e15;
    a.unit = "m";
    a.solved_for = "x";
    a.si = {{"lat", 0.00001}, {"big", 1e16}, {"small", 1.5e-7}, {"inf", HUGE_VAL}, {"one", 1.0}};
    a.values = {{"x", parse("-338796.0"), "m"}, {"list", parse("[1, 2.50]"), ""}, {"d", parse("{\"b\":1,\"a\":2}"), ""}};
    a.target = "x";
    a.phrase = "easting";
    a.assumptions = {"first", "second"};
    a.name = "Albers";
    a.equation = "x = rho sin(theta)";
    // Set here although the expected text has no such member: the inputs used travel with the
    // answer but are not written.
    a.inputs_used = {{"lat", "", 1.0, ""}};
    EXPECT_EQ(qv::answer_to_json(a),
              "{\"outcome\":\"SOLVED\",\"message\":\"\",\"value\":1000000000000000.0,\"unit\":\"m\",\"solved_for\":\"x\","
              "\"si\":[[\"lat\",0.00001],[\"big\",1e16],[\"small\",1.5e-7],[\"inf\",null],[\"one\",1.0]],"
              "\"values\":[[\"x\",-338796.0,\"m\"],[\"list\",[1,2.50],\"\"],[\"d\",{\"b\":1,\"a\":2},\"\"]],"
              "\"target\":\"x\",\"phrase\":\"easting\",\"assumptions\":[\"first\",\"second\"],\"name\":\"Albers\","
              "\"equation\":\"x = rho sin(theta)\"}");

    // A solved answer whose primary value is not a number keeps its values.
    a.value = std::numeric_limits<double>::quiet_NaN();
    a.si.clear();
    a.assumptions.clear();
    a.phrase.clear();
    a.name.clear();
    a.equation.clear();
    a.solved_for.reset();
    a.target.reset();
    // An empty unit is written as "", which differs from the null of a refusal whose unit was not
    // set.
    a.unit = "";
    a.values.resize(1);
    EXPECT_EQ(qv::answer_to_json(a),
              "{\"outcome\":\"SOLVED\",\"message\":\"\",\"value\":null,\"unit\":\"\",\"values\":[[\"x\",-338796.0,\"m\"]]}");
}

// The original is changed only after the clone is made, so any storage the two shared would show
// up as a change in the clone.
TEST(AnswerJson, CloneIsDeepIncludingInputsUsed) {
    EngineAnswer a = qv::answer_with_outcome(qv::kSolved, "");
    a.inputs_used = {{"lat", "", 1.0, ""}, {"ellipsoid", "", std::nan(""), "GRS80"}};
    a.values = {{"x", parse("[1]"), "m"}};
    EngineAnswer b = qv::clone_answer(a);
    a.values[0].value.items.clear();
    a.inputs_used[1].text = "WGS84";
    EXPECT_EQ(qv::json_write(b.values[0].value), "[1]");
    EXPECT_EQ(b.inputs_used[1].text, "GRS80");
}

// A number is shown with six significant digits, a boolean as yes or no, and a list as compact
// JSON. Null and an overflowing number give no text, just as an unknown name does, so callers
// cannot tell these cases apart.
TEST(AnswerValues, DisplayTextByJsonKind) {
    std::vector<qv::AnswerValue> values = {
        {"n", parse("1234567.891"), "m"}, {"big", parse("1e400"), ""}, {"f", parse("false"), ""},
        {"t", parse("true"), ""},        {"s", parse("\"N\""), ""},    {"l", parse("[1, 2.5]"), ""},
        {"z", parse("null"), ""},        {"n", parse("2"), ""},
    };
    EXPECT_EQ(qv::input_display_text(values, "n"), "1.23457e+06");  // the first of that name
    EXPECT_EQ(qv::input_display_text(values, "big"), std::nullopt);
    EXPECT_EQ(qv::input_display_text(values, "f"), "no");
    EXPECT_EQ(qv::input_display_text(values, "t"), "yes");
    EXPECT_EQ(qv::input_display_text(values, "s"), "N");
    EXPECT_EQ(qv::input_display_text(values, "l"), "[1,2.5]");
    EXPECT_EQ(qv::input_display_text(values, "z"), std::nullopt);
    EXPECT_EQ(qv::input_display_text(values, "missing"), std::nullopt);
}

// [SECTION] The per-thread answer cache

EngineAnswer solved(double v) {
    EngineAnswer a = qv::answer_with_outcome(qv::kSolved, "");
    a.value = v;
    return a;
}

// The key takes key, inputs and target in that order, wherever they stand in the request, but
// keeps the inside of inputs as written: b stays before a, and 1.50 is not shortened. Missing
// members become null, as they do for a request that is no object.
TEST(AnswerCache, KeyIsTheCompactTripleAsWritten) {
    EXPECT_EQ(qv::answer_cache_key(parse(R"({"target": null, "inputs": {"b": 1.50, "a": "3 km"}, "key": "geo_x"})")),
              R"(["geo_x",{"b":1.50,"a":"3 km"},null])");
    EXPECT_EQ(qv::answer_cache_key(parse(R"({"key": "geo_x"})")), R"(["geo_x",null,null])");
    EXPECT_EQ(qv::answer_cache_key(parse("[1]")), "[null,null,null]");
}

TEST(AnswerCache, HoldsTheLastSolvedAnswerOfTheThreadOnly) {
    // The slot belongs to the thread and outlives a single test, so it is emptied first in case an
    // earlier test left an answer.
    qv::forget_answer();
    const qv::JsonValue request = parse(R"({"key": "geo_x", "inputs": {"a": 1, "b": 2}, "target": null})");
    const qv::JsonValue reordered = parse(R"({"key": "geo_x", "inputs": {"b": 2, "a": 1}, "target": null})");

    qv::remember_answer(request, solved(4.0), 2500);
    std::optional<qv::AnswerCacheEntry> hit = qv::cached_answer(request);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->answer.value, 4.0);
    EXPECT_EQ(hit->solve_steps, 2500u);
    EXPECT_FALSE(qv::cached_answer(reordered));  // member order is part of the key

    // Another thread has its own, empty slot.
    bool seen_elsewhere = true;
    // The flag starts as true, so the check passes only if the thread ran and found nothing.
    // Joining at once makes it safe to read the flag afterwards.
    std::thread([&] { seen_elsewhere = qv::cached_answer(request).has_value(); }).join();
    EXPECT_FALSE(seen_elsewhere);

    // A later request that is not solved empties the slot.
    qv::remember_answer(reordered, qv::answer_with_outcome(qv::kNeedsInput, "x needs a"), 10);
    EXPECT_FALSE(qv::cached_answer(request));
    EXPECT_FALSE(qv::cached_answer(reordered));

    // A solved answer replaces the previous one.
    qv::remember_answer(request, solved(1.0), 1);
    qv::remember_answer(reordered, solved(2.0), 2);
    EXPECT_FALSE(qv::cached_answer(request));
    // There is one slot and not one per request, so remembering the second answer is enough to
    // lose the first.
    EXPECT_EQ(qv::cached_answer(reordered)->answer.value, 2.0);
    // Leaves the slot empty for tests that run later on this thread.
    qv::forget_answer();
}

}  // namespace
