/*
 * Exercises the path from typed form fields to a shown answer. Input texts become typed JSON
 * values, a request is written both as the text sent to the engine and as the typed inputs the
 * explanation reads, and compute_capability runs it and returns the sent text beside the answer.
 * Most full runs start from a form built out of the fixture pack and the first model catalog,
 * while smaller ones build the request by hand with field(). The last test covers the two number
 * formatters on their own.
 */
#include "desktop/src/app/compute.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "desktop/tests/bridge_fixture.hpp"
#include "qv-engine/src/engine/engine.hpp"
#include "qv-engine/src/engine/explain.hpp"
#include "qv-engine/src/text/plain_number.hpp"

namespace desk {
namespace {

using test::fixture_entry;
using test::fixture_model;

// The SI unit comes before the value and the typed unit after it, so two units stand in one call:
// field("map_distance", "m", "3", "m"). The meaning is left unset; a test that needs one sets it
// afterwards.
InputField field(std::string symbol, std::string si_unit, std::string value, std::string unit = "",
                 std::string type = "number") {
    InputField f;
    f.symbol = std::move(symbol);
    f.si_unit = std::move(si_unit);
    f.value = std::move(value);
    f.unit = std::move(unit);
    f.type = std::move(type);
    return f;
}

TEST(ComputeBridge, TypedValuesOfInputTexts) {
    struct Case {
        const char* text;
        const char* type;
        const char* json;
    };
    // Whole numbers keep their digits and lose only a plus sign and leading zeros, so the 23-digit
    // case comes out exact, which a double could not do. Texts with a point or exponent go through
    // a double: 1e3 is written 1000.0. What does not parse in full, or overflows as 1e999 does,
    // stays a quoted string. The declared type decides too: TRUE is a boolean only where the type
    // says so.
    const Case cases[] = {
        {"0042", "number", "42"},
        {"-0012", "integer", "-12"},
        {"+5", "number", "5"},
        {"-0", "number", "-0"},
        {"00000", "number", "0"},
        {"12345678901234567890123", "number", "12345678901234567890123"},
        {".5", "number", "0.5"},
        {"1e3", "number", "1000.0"},
        {"-2.50", "number", "-2.5"},
        {"1.2.3", "number", "\"1.2.3\""},
        {"inf", "number", "\"inf\""},
        {"1e999", "number", "\"1e999\""},
        {"1e", "number", "\"1e\""},
        {".", "number", "\".\""},
        {"12 km", "number", "\"12 km\""},
        {"TRUE", "boolean", "true"},
        {"False", "boolean", "false"},
        {"TRUE", "text", "\"TRUE\""},
        // A typed list is a list; a broken one stays the text it is.
        {"[8, 6, 6.5]", "vector", "[8,6,6.5]"},
        {"[[0, 1], [1, 0]]", "matrix", "[[0,1],[1,0]]"},
        {"[8, 6", "vector", "\"[8, 6\""},
        {"[8, 6]", "text", "\"[8, 6]\""},
    };
    for (const Case& c : cases) {
        // Comparing the written JSON tells 42 from 42.0 and a number from a quoted string, which
        // comparing as doubles would blur.
        EXPECT_EQ(qv::json_write(typed_input_value(c.text, c.type)), c.json) << c.text << " as " << c.type;
    }
}

TEST(ComputeBridge, RequestSendsTrimmedTextsWithUnitsOnlyForQuantities) {
    ComputeRequest request;
    request.key = "geo_map_scale_ground_distance";
    // One field for each unit rule: a real SI unit keeps the typed unit, while an empty SI unit or
    // "1" means no quantity, so "ignored" and "km" are dropped. The field of spaces and a tab
    // counts as blank and is left out of both texts.
    request.inputs = {field("map_distance", "m", " 0.042 ", " m "), field("scale", "", "50000", "ignored"),
                      field("share", "1", "12", "km"), field("blank", "m", "  \t", "m")};
    RequestTexts texts = write_compute_request(request);
    EXPECT_EQ(texts.request_json,
              R"({"key":"geo_map_scale_ground_distance","inputs":{"map_distance":"0.042 m","scale":"50000",)"
              R"("share":"12"},"target":null})");
    // The same inputs in the second form: the value is typed (0.042, not "0.042 m") and the unit
    // stands beside it, empty for the two plain numbers.
    EXPECT_EQ(qv::json_write(texts.context_inputs),
              R"({"map_distance":{"value":0.042,"unit":"m"},"scale":{"value":50000,"unit":""},)"
              R"("share":{"value":12,"unit":""}})");
}

// The explanation writes a typed list's inputs as people write a list.
TEST(ComputeBridge, TypedListReadsWithoutBracketsInTheExplanation) {
    InputField y = field("y", "", "[8, 6, 6.5, 1200000]");
    // field() would leave the type at "number"; the value is turned into a list only under a list
    // type.
    y.type = "vector";
    const RequestTexts texts = write_compute_request(ComputeRequest{"k", {y}, std::nullopt});
    qv::JsonValue context = qv::json_object();
    qv::json_set(context, "inputs", texts.context_inputs);
    // Besides dropping the brackets, the number writer groups digits by three with a narrow
    // no-break space (U+202F), so 1200000 reads as 1 200 000.
    EXPECT_EQ(qv::fill_explanation("values {in:y}.", context, qv::answer_number_text),
              "values 8, 6, 6.5, 1\u202f200\u202f000.");
}

TEST(ComputeBridge, TargetFieldIsNeverSent) {
    // Field b holds a value and is also the target. Its value must stay out of the inputs, or the
    // request would give the very quantity it asks for.
    ComputeRequest request{"k", {field("a", "", "1"), field("b", "", "2")}, std::string("b")};
    EXPECT_EQ(write_compute_request(request).request_json, R"({"key":"k","inputs":{"a":"1"},"target":"b"})");
}

TEST(ComputeBridge, SolvedAnswerWithMeaningsTitleAndExplanation) {
    std::optional<CapabilityForm> form =
        capability_form_in(fixture_model().pack, force_model_catalog(0), "geospatial_analytics",
                           "geo_map_scale_ground_distance");
    ASSERT_TRUE(form);
    ComputeResult result = compute_capability(fixture_entry(), request_of(*form));
    const ComputeAnswer& a = result.answer;
    EXPECT_EQ(result.request_json,
              R"({"key":"geo_map_scale_ground_distance","inputs":{"map_distance":"0.042 m","scale":"50000"},"target":null})");
    ASSERT_TRUE(a.solved) << a.outcome << " " << a.message;
    ASSERT_EQ(a.values.size(), 2u);
    EXPECT_EQ(a.values[0].symbol, "ground_distance");
    EXPECT_EQ(a.values[0].meaning, "ground distance");  // from the catalog's outputs
    // The answer is 0.042 × 50000 = 2100. The raw text keeps the engine's "2100.0", and the shown
    // text drops the point and zero.
    EXPECT_EQ(a.values[0].text, "2100");
    EXPECT_EQ(a.values[0].raw, "2100.0");
    EXPECT_EQ(a.values[0].unit, "m");
    EXPECT_EQ(a.values[1].unit, "");
    // The method's plain-text formula is left to the typeset one.
    EXPECT_EQ(a.title, "Ground distance from a map distance and a representative fraction");
    ASSERT_TRUE(a.explanation);
    // The explanation must name both the input as given and the result, each with its unit, which
    // shows that its placeholders were filled from this run.
    EXPECT_NE(a.explanation->find("0.042 m"), std::string::npos) << *a.explanation;
    EXPECT_NE(a.explanation->find("2100 m"), std::string::npos) << *a.explanation;
    EXPECT_GE(a.elapsed_ms, 0.0);
}

TEST(ComputeBridge, AskedOutputOfAProcedureLeadsTheShownValues) {
    std::optional<CapabilityForm> form = capability_form_in(fixture_model().pack, force_model_catalog(0),
                                                            "geospatial_analytics", "geo_map_scale_ground_distance");
    ASSERT_TRUE(form);
    ComputeRequest request = request_of(*form);
    // This target is an output, not an input. It changes the order of the shown values but hides
    // none: ground_km, 2100 / 1000 = 2.1, moves ahead of ground_distance.
    request.target = "ground_km";
    const ComputeResult asked = compute_capability(fixture_entry(), request);
    ASSERT_TRUE(asked.answer.solved) << asked.answer.message;
    ASSERT_EQ(asked.answer.values.size(), 2u);
    EXPECT_EQ(asked.answer.values[0].symbol, "ground_km");
    EXPECT_EQ(asked.answer.values[0].text, "2.1");
    EXPECT_EQ(asked.answer.values[1].symbol, "ground_distance");
    // every input still goes out: the target names an output
    EXPECT_EQ(asked.request_json,
              R"({"key":"geo_map_scale_ground_distance","inputs":{"map_distance":"0.042 m","scale":"50000"},"target":"ground_km"})");
}

TEST(ComputeBridge, InputMeaningWinsAndUnitOneIsShownEmpty) {
    ComputeRequest request{"geo_fixture_echo", {field("map_distance", "m", "3", "m"), field("share", "1", "0.5")},
                           std::nullopt};
    // The echo procedure returns its inputs under their own symbols, so a meaning set on the input
    // can be carried to the value of the same symbol.
    request.inputs[0].meaning = "length given";
    ComputeAnswer a = compute_capability(fixture_entry(), request).answer;
    ASSERT_TRUE(a.solved) << a.outcome << " " << a.message;
    ASSERT_EQ(a.values.size(), 2u);
    EXPECT_EQ(a.values[0].meaning, "length given");
    EXPECT_EQ(a.values[1].symbol, "share");
    // The field's SI unit "1" marks a plain ratio, and a reader should see 0.5 and not "0.5 1".
    EXPECT_EQ(a.values[1].unit, "");
    EXPECT_EQ(a.title, "Echo of its inputs: returns what it is given");
    EXPECT_FALSE(a.explanation);  // the catalog has no templates for it
}

TEST(ComputeBridge, BlankFormNeedsInputAndEmptiesTheThreadCache) {
    ComputeRequest full{"geo_fixture_echo", {field("map_distance", "m", "3", "m")}, std::nullopt};
    ComputeResult first = compute_capability(fixture_entry(), full);
    ASSERT_TRUE(first.answer.solved);
    // The cache is looked up by the parsed request, so the text that was sent is parsed again to
    // get the same key.
    qv::JsonValue first_request = qv::json_parse(first.request_json).value;
    EXPECT_TRUE(qv::cached_answer(first_request));

    // Spaces alone count as no input, so the request goes out with an empty inputs object and the
    // engine asks for input instead of solving.
    ComputeRequest blank{"geo_fixture_echo", {field("map_distance", "m", "   ", "m")}, std::nullopt};
    ComputeResult second = compute_capability(fixture_entry(), blank);
    EXPECT_EQ(second.request_json, R"({"key":"geo_fixture_echo","inputs":{},"target":null})");
    EXPECT_EQ(second.answer.outcome, "NEEDS_INPUT");
    EXPECT_FALSE(second.answer.message.empty());
    EXPECT_TRUE(second.answer.values.empty());
    // The same lookup succeeded before the blank run, so it is that run which emptied the cache.
    // Both runs and both lookups must stay on one thread and in this order.
    EXPECT_FALSE(qv::cached_answer(first_request));
}

TEST(CapabilityForm, FieldsFromPackAndWorkedExample) {
    std::optional<CapabilityForm> form = capability_form_in(fixture_model().pack, force_model_catalog(0),
                                                            "geospatial_analytics", "geo_map_scale_ground_distance");
    ASSERT_TRUE(form);
    ASSERT_EQ(form->inputs.size(), 2u);
    EXPECT_EQ(form->inputs[0].symbol, "map_distance");
    // The form opens filled with the catalog's worked example, as typed text and not as a number.
    EXPECT_EQ(form->inputs[0].value, "0.042");
    EXPECT_EQ(form->inputs[0].unit, "m");  // empty example unit becomes the SI unit
    EXPECT_EQ(form->inputs[1].value, "50000");
    EXPECT_EQ(form->inputs[1].unit, "");
    EXPECT_FALSE(form->target);
    EXPECT_FALSE(form->solvable_for_any);

    // No catalog entry: empty values, units from the kind, choices in order.
    std::optional<CapabilityForm> echo =
        capability_form_in(fixture_model().pack, force_model_catalog(0), "geospatial_analytics", "geo_fixture_echo");
    ASSERT_TRUE(echo);
    EXPECT_EQ(echo->inputs[0].value, "");
    EXPECT_EQ(echo->inputs[0].unit, "m");
    EXPECT_FALSE(echo->inputs[1].required);
    EXPECT_EQ(echo->inputs[3].choices, (std::vector<std::string>{"WGS84", "GRS80"}));

    // An unknown key gives no form at all, not an empty one.
    EXPECT_FALSE(capability_form_in(fixture_model().pack, force_model_catalog(0), "geospatial_analytics", "geo_nope"));
}

TEST(ComputeText, FormatTwoDecimalsAndTrimPointZero) {
    // Trailing zeros and a bare point are dropped after rounding to two decimals. A small negative
    // keeps its sign, so -0.004 gives "-0", and large values are written without an exponent.
    const std::pair<double, const char*> decimals[] = {
        {3.1, "3.1"}, {100, "100"}, {0.004, "0"}, {-0.004, "-0"}, {-2.5, "-2.5"}, {1e9, "1000000000"}};
    for (auto [x, text] : decimals) EXPECT_EQ(format_two_decimals(x), text) << x;
    // Only an optional minus and at least one digit before a final ".0" are trimmed. "1.50" does
    // not end that way, ".0" has no digit, and "1e5.0" has a letter in front, so they come back
    // unchanged.
    const std::pair<const char*, const char*> trims[] = {
        {"12.0", "12"}, {"-3.0", "-3"}, {"1.50", "1.50"}, {".0", ".0"}, {"-.0", "-.0"}, {"1e5.0", "1e5.0"}};
    for (auto [in, out] : trims) EXPECT_EQ(trim_point_zero(in), out) << in;
}

}  // namespace
}  // namespace desk
