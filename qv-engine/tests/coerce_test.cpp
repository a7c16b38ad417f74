/*
 * Turns one given value into the typed value its declaration asks for, or refuses it with a
 * message. Small helpers build a declaration, run the coercion and hand back either the typed
 * value or the refusal text, and the tests go through choices, booleans, integers, texts, vectors,
 * matrices and edges. Limits and choices are set on the declaration after it is made. Messages are
 * compared in full, including their quoting and the spellings True and None for JSON values.
 */
#include "qv-engine/src/coerce/coerce.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using qv::InputValue;
using qv::ProcedureInput;

// The parse error is not looked at, so the texts passed in must be valid JSON.
qv::JsonValue json(std::string_view text) { return qv::json_parse(text).value; }
InputValue text(const char* s) { return InputValue::text(s); }
// Keeps even a single number or string as a JSON value, which is a different kind from text,
// integer or real. The kind matters: an empty text and an empty JSON string meet different length
// rules below.
InputValue js(const char* s) { return InputValue::json(json(s)); }

ProcedureInput declared(std::string symbol, std::string type) {
    ProcedureInput in;
    in.symbol = std::move(symbol);
    in.type = std::move(type);
    return in;
}

// The refusal message, or "" when accepted ("<shape>" for a refusal without one).
std::string refusal(const ProcedureInput& in, const InputValue& v) {
    qv::CoerceResult r = qv::coerce_input(in, v);
    if (r) return "";
    // Without this mark a refusal that has no message would look like an acceptance.
    return r.message.empty() ? "<shape>" : r.message;
}

// The typed value; a refusal fails the test.
qv::TypedInput accepted(const ProcedureInput& in, const InputValue& v) {
    qv::CoerceResult r = qv::coerce_input(in, v);
    // The fatal checks of the test library cannot be used in a function that returns a value, so
    // the failure is recorded and a value is still returned. One edge instead of none keeps the
    // [0] lookups of the edge tests in range.
    if (!r) {
        ADD_FAILURE() << "refused: " << r.message;
        return qv::TypedInput::edges({qv::Edge{"", "", std::nullopt}});
    }
    return *r.input;
}

// The result has the declared spelling, so 'wgs84' yields 'WGS84'. Only outer blanks are trimmed;
// the inner blank of 'WGS 84' makes it another text. Messages quote a text but show a number bare.
TEST(Coerce, ChoiceMatchesTrimmedAndCaseFolded) {
    ProcedureInput in = declared("ellipsoid", "choice");
    in.choices = {"WGS84", "GRS80"};
    for (InputValue v : {text("wgs84"), text("  WGS84 ")}) {
        qv::CoerceResult r = qv::coerce_input(in, v);
        ASSERT_TRUE(r);
        EXPECT_EQ(r.input->as_text(), "WGS84");
    }
    EXPECT_EQ(refusal(in, text("WGS 84")), "ellipsoid: one of WGS84, GRS80; got 'WGS 84'");
    EXPECT_EQ(refusal(in, InputValue::integer(84)), "ellipsoid: one of WGS84, GRS80; got 84");
}

// The text '1' and the integer 1 both mean true, but the real 1.0 is refused although it is equal
// in value.
TEST(Coerce, BooleanWords) {
    ProcedureInput in = declared("flag", "boolean");
    for (InputValue v : {text("Yes"), text("TRUE"), text("1"), js("true"), InputValue::integer(1)}) {
        qv::CoerceResult r = qv::coerce_input(in, v);
        ASSERT_TRUE(r);
        EXPECT_TRUE(r.input->as_bool());
    }
    EXPECT_FALSE(accepted(in, text(" no ")).as_bool());
    EXPECT_EQ(refusal(in, InputValue::real(1.0)), "flag: expected true or false, got 1.0");
    EXPECT_EQ(refusal(in, text("maybe")), "flag: expected true or false, got 'maybe'");
}

// What counts is that the value is exactly whole, not how it is written: grouped digits, '2.0' and
// '1e2' all pass, while 2.5 is refused, not rounded.
TEST(Coerce, IntegersWrittenExactlyWithinBounds) {
    ProcedureInput in = declared("deg", "integer");
    struct Case {
        InputValue value;
        std::int64_t expected;
    };
    // The literal for -3 is split after its bytes because a hex escape takes in every hex digit
    // that follows, and the 3 would become part of it.
    const Case accepted[] = {
        {text("12"), 12},        {text(" +12 "), 12},        {text("1,200"), 1200},   {text("1_000"), 1000},
        {text("\xE2\x88\x92" "3"), -3}, {text("2.0"), 2},    {text("1e2"), 100},      {InputValue::real(3.0), 3},
        {js("7"), 7},            {InputValue::integer(-9), -9}, {js("\"4\""), 4},
    };
    for (const Case& c : accepted) {
        qv::CoerceResult r = qv::coerce_input(in, c.value);
        ASSERT_TRUE(r) << r.message;
        EXPECT_EQ(r.input->as_integer(), c.expected);
    }
    EXPECT_EQ(refusal(in, text("2.5")), "deg: expected a whole number written exactly, got '2.5'");
    // 1e16 is whole but lies above 2^53, about 9.0e15, where neighbouring integers share one
    // double. The twenty nines below exceed the range of a 64-bit integer.
    EXPECT_EQ(refusal(in, InputValue::real(1e16)), "deg: expected a whole number written exactly, got 1e+16");
    EXPECT_EQ(refusal(in, text("99999999999999999999")),
              "deg: expected a whole number written exactly, got '99999999999999999999'");
    // A JSON true is not taken as 1, and null gets the message for something that is no number at
    // all.
    EXPECT_EQ(refusal(in, js("true")), "deg: expected a whole number, got True");
    EXPECT_EQ(refusal(in, text("abc")), "deg: 'abc' is not a number");
    EXPECT_EQ(refusal(in, js("null")), "deg: None is not a number");

    // A bound carries its number and its written form, and messages quote the written form, hence
    // '180.0'. The refused value is shown with six significant digits, so 1234567 appears as
    // 1.23457e+06. Bounds are inclusive: 180 itself passes.
    in.min = qv::InputBound{0.0, "0"};
    in.max = qv::InputBound{180.0, "180.0"};
    EXPECT_EQ(refusal(in, text("-1")), "deg: must be at least 0, got -1");
    EXPECT_EQ(refusal(in, InputValue::integer(1234567)), "deg: must be at most 180.0, got 1.23457e+06");
    EXPECT_EQ(refusal(in, InputValue::integer(180)), "");
}

TEST(Coerce, TextLengthsCountCodePoints) {
    ProcedureInput in = declared("name", "text");
    in.min_length = 1;
    in.max_length = 12;
    EXPECT_EQ(refusal(in, text("")), "name: needs at least 1 entries, got 0");
    EXPECT_EQ(refusal(in, text("abcdefghijklm")), "name: allows at most 12 entries, got 13");
    // Twelve characters of two bytes each are 24 bytes, yet they fit a maximum of 12.
    EXPECT_EQ(refusal(in, text("\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9")), "");
    // Blanks are part of a text value and are kept, unlike around choices and boolean words.
    EXPECT_EQ(accepted(in, text("  kept  ")).as_text(), "  kept  ");
    EXPECT_EQ(refusal(in, js("\"\"")), "");  // a JSON string skips the limits
    EXPECT_EQ(refusal(in, InputValue::integer(3)), "name: expected text, got 3");
}

// Blanks, commas and semicolons all separate numbers, alone or mixed, and outer brackets are
// optional. Number texts inside a JSON array are read as well. An empty list is accepted as long
// as no minimum length is set.
TEST(Coerce, VectorsFromTextsAndArrays) {
    ProcedureInput in = declared("v", "vector");
    for (InputValue v : {text("[1, 2, 3]"), text("1 2 3"), text("1;2 ,3"), js("[1, 2, 3]"), js("[\"1\", 2.0, 3]")}) {
        qv::CoerceResult r = qv::coerce_input(in, v);
        ASSERT_TRUE(r) << r.message;
        EXPECT_EQ(r.input->as_vector(), (std::vector<double>{1, 2, 3}));
    }
    EXPECT_EQ(accepted(in, text("[]")).as_vector().size(), 0u);
    EXPECT_EQ(refusal(in, text("[1, x]")), "v: 'x' is not a number");
    EXPECT_EQ(refusal(in, js("[1, null]")), "v: None is not a number");
    EXPECT_EQ(refusal(in, js("[true]")), "v: expected a number, got True");
    // 1e400 is beyond the largest double, about 1.8e308, and reaches the finite check as nan. The
    // text form below can still quote what was written.
    EXPECT_EQ(refusal(in, js("[1e400]")), "v: nan is not a finite number");  // elements read like request values
    EXPECT_EQ(refusal(in, text("1 inf")), "v: 'inf' is not a finite number");
    // A single number is not widened to a vector of one; it is refused with an empty message.
    EXPECT_EQ(refusal(in, InputValue::integer(5)), "<shape>");
    in.min_length = 4;
    EXPECT_EQ(refusal(in, text("1 2 3")), "v: needs at least 4 entries, got 3");
}

// Rows end at a semicolon or at a bracket. A JSON row may also be a string, which is read one
// character per number, so "12" is the row 1, 2.
TEST(Coerce, MatricesMustBeRectangular) {
    ProcedureInput in = declared("m", "matrix");
    const std::vector<std::vector<double>> expected = {{1, 2}, {3, 4}};
    for (InputValue v : {text("1 2; 3 4"), text("[[1, 2], [3, 4]]"), text("[[1, 2] [3, 4]]"), text("[1,2];[3,4]"),
                         js("[[1, 2], [3, 4]]"), js("[\"12\", \"34\"]")}) {
        qv::CoerceResult r = qv::coerce_input(in, v);
        ASSERT_TRUE(r) << r.message;
        EXPECT_EQ(r.input->as_matrix(), expected);
    }
    // A trailing semicolon adds no row, but an explicit [] does: '1 2;[]' has rows of lengths 2
    // and 0 and is refused.
    EXPECT_EQ(accepted(in, text("1 2;")).as_matrix(), (std::vector<std::vector<double>>{{1, 2}}));
    const char* rectangular = "m: expected a rectangular matrix (rows of equal length)";
    EXPECT_EQ(refusal(in, text("1 2; 3")), rectangular);
    EXPECT_EQ(refusal(in, text("1 2;[]")), rectangular);
    EXPECT_EQ(refusal(in, text("")), rectangular);
    EXPECT_EQ(refusal(in, js("[5]")), "<shape>");
}

// JSON arrays of numbers are read where the request holds them; whatever is
// not a finite number sends the value through the general reading, so the
// values and the refusals are those of the element-by-element path.
TEST(Coerce, JsonListsReadInPlaceGiveTheGeneralPathsResults) {
    ProcedureInput v = declared("v", "vector");
    // Integer texts read as integers first: 2^53 + 1 rounds once, as its float does.
    EXPECT_EQ(accepted(v, js("[9007199254740993, -0, 1e2, 18446744073709551616, 0.1]")).as_vector(),
              (std::vector<double>{9007199254740992.0, 0.0, 100.0, 18446744073709551616.0, 0.1}));
    EXPECT_EQ(accepted(v, js("[]")).as_vector().size(), 0u);
    EXPECT_EQ(refusal(v, js("[1, 2, 1e400]")), "v: nan is not a finite number");
    // The length is checked before the elements are read, so three items against a maximum of two
    // report the length and not the null.
    v.max_length = 2;
    EXPECT_EQ(refusal(v, js("[1, 2, null]")), "v: allows at most 2 entries, got 3");

    ProcedureInput m = declared("m", "matrix");
    EXPECT_EQ(accepted(m, js("[[1, 2.5], [-3, 4e-1]]")).as_matrix(), (std::vector<std::vector<double>>{{1, 2.5}, {-3, 0.4}}));
    EXPECT_EQ(refusal(m, js("[[1, 2], [3, null]]")), "m: None is not a number");
    // A row that is no list is refused before any number is read.
    EXPECT_EQ(refusal(m, js("[[1, null], 5]")), "<shape>");
    EXPECT_EQ(refusal(m, js("[[1, 2], [3]]")), "m: expected a rectangular matrix (rows of equal length)");
    // A matrix needs at least one column, although an empty vector is accepted.
    EXPECT_EQ(refusal(m, js("[[]]")), "m: expected a rectangular matrix (rows of equal length)");
    // One row is a list and the other a string, so both ways of reading rows must work within one
    // matrix.
    EXPECT_EQ(accepted(m, js("[[1, 2], \"34\"]")).as_matrix(), (std::vector<std::vector<double>>{{1, 2}, {3, 4}}));
}

// Edges are separated by semicolons or commas, and each joins two names by a dash or by a blank,
// with an optional weight after them. A missing weight stays empty instead of becoming zero or
// one.
TEST(Coerce, EdgesFromTextsAndArrays) {
    ProcedureInput in = declared("edges", "edges");
    qv::CoerceResult weighted = qv::coerce_input(in, text("0-1 2; 1-2 3; 0-2 6"));
    ASSERT_TRUE(weighted);
    const std::vector<qv::Edge>& e = weighted.input->as_edges();
    ASSERT_EQ(e.size(), 3u);
    EXPECT_EQ(e[2].from, "0");
    EXPECT_EQ(e[2].to, "2");
    EXPECT_EQ(e[2].weight, 6.0);

    qv::CoerceResult plain = qv::coerce_input(in, text("A \xE2\x80\x93 B, B C"));
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain.input->as_edges()[0].to, "B");
    EXPECT_FALSE(plain.input->as_edges()[1].weight);

    // Blanks decide what a dash means. After 'A-B ' the minus belongs to the number and gives -4,
    // while in 'A - B 4' the dash stands between two names and the weight is plus 4.
    EXPECT_EQ(accepted(in, text("A-B \xE2\x88\x92" "4")).as_edges()[0].weight, -4.0);
    EXPECT_EQ(accepted(in, text("A - B 4")).as_edges()[0].weight, 4.0);
    EXPECT_EQ(accepted(in, text("A-B 2e3")).as_edges()[0].weight, 2000.0);
    qv::CoerceResult bracketed = qv::coerce_input(in, text("[0-1 2]"));
    ASSERT_TRUE(bracketed);
    EXPECT_EQ(bracketed.input->as_edges()[0].from, "[0-1");
    EXPECT_EQ(bracketed.input->as_edges()[0].to, "2]");
    // Empty pieces between separators are skipped, so a text of separators alone gives no edges,
    // not an error.
    EXPECT_EQ(accepted(in, text(" ; ,")).as_edges().size(), 0u);
    EXPECT_EQ(accepted(in, js("[[\"A\", \"B\", 4]]")).as_edges()[0].weight, 4.0);

    EXPECT_EQ(refusal(in, text("A-B 4, B-C")), "edges: give a weight for every edge or for none");
    // A weight that is no finite number is refused as that, in either form.
    EXPECT_EQ(refusal(in, text("0-1 1e400; 1-2 1")), "edges: '1e400' is not a finite number");
    EXPECT_EQ(refusal(in, text("0-1 nan; 1-2 1")), "edges: 'nan' is not a finite number");
    EXPECT_EQ(refusal(in, text("0-1 -inf")), "edges: '-inf' is not a finite number");
    // 'abc' cannot be read as a number, whereas nan and inf can be read and are refused for not
    // being finite, so the messages differ.
    EXPECT_EQ(refusal(in, text("0-1 abc; 1-2 1")), "edges: 'abc' is not a number");
    EXPECT_EQ(refusal(in, text("0 1 inf")), "edges: 'inf' is not a finite number");
    EXPECT_EQ(accepted(in, text("A-B C-D")).as_edges()[0].from, "A-B");  // dashed names, spaced form
    EXPECT_EQ(refusal(in, text("A-B-C")), "edges: cannot read the edge 'A-B-C'; write 'A-B 4' or 'A B 4'");
    // The comma ends an edge, so this is the edge 'A-B 4' followed by the piece '5', which has no
    // second name. A decimal comma cannot be used in a weight.
    EXPECT_EQ(refusal(in, text("A-B 4,5")), "edges: cannot read the edge '5'; write 'A-B 4' or 'A B 4'");
    EXPECT_EQ(refusal(in, js("[[\"A\"]]")), "edges: each edge is (u, v) or (u, v, weight); got ['A']");
    // A name made only of blanks counts as missing.
    EXPECT_EQ(refusal(in, js("[[\" \", \"B\"]]")), "edges: an edge needs two node names; got [' ', 'B']");
    EXPECT_EQ(refusal(in, js("[[\"A\", \"B\", true]]")), "edges: expected a number, got True");
    EXPECT_EQ(refusal(in, js("[3]")), "<shape>");
    in.min_length = 1;
    EXPECT_EQ(refusal(in, text("")), "edges: needs at least 1 entries, got 0");
}

// Type names must match exactly, including case, so 'Choice' is not 'choice'.
TEST(Coerce, UnknownTypesAreRefused) {
    EXPECT_EQ(refusal(declared("x", "number"), text("1")), "x: unknown input type 'number'");
    EXPECT_EQ(refusal(declared("x", "Choice"), text("1")), "x: unknown input type 'Choice'");
}

// Underscores may stand only between digits, so '2_5.5' is 25.5 while '_1', '1_' and '1__0' are
// refused. An overflowing text such as '1e400' reads as infinity, not as unreadable; the coercion
// above is what refuses values that are not finite.
TEST(Coerce, FloatTextsOfTheScriptingDialect) {
    struct Case {
        const char* text;
        std::optional<double> expected;
    };
    const Case cases[] = {
        {"2_5.5", 25.5}, {"_1", {}},    {"1_", {}},          {"1__0", {}},   {"Infinity", HUGE_VAL},
        {"-inf", -HUGE_VAL}, {"e5", {}}, {"+-1", {}},        {"1e", {}},     {" 1. ", 1.0},
        {".5", 0.5},     {"2e-3", 0.002}, {"1e400", HUGE_VAL}, {"", {}},      {"1.2.3", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(qv::parse_float_text(c.text), c.expected) << c.text;
    // -0 equals 0 and nan does not equal itself, so neither can be checked by the equality test of
    // the table.
    EXPECT_TRUE(std::signbit(*qv::parse_float_text("-0")));
    EXPECT_TRUE(std::isnan(*qv::parse_float_text("-NaN")));
}

// Brackets are removed only as a pair, so a lone '[' is kept as an item.
TEST(Coerce, ListTextsAndUnreadableQuantity) {
    EXPECT_EQ(qv::split_list_text("[8, 6, 6, 3, 2, 1]").size(), 6u);
    EXPECT_EQ(qv::split_list_text(" [x] "), std::vector<std::string>{"x"});
    EXPECT_EQ(qv::split_list_text("["), std::vector<std::string>{"["});
    // The underscore of the kind is written as a blank in the message, and the unit passed in
    // appears in its example.
    qv::EngineAnswer a = qv::answer_unreadable_quantity("dt", text("hot"), "temperature_difference", "K");
    EXPECT_EQ(qv::answer_to_json(a),
              "{\"outcome\":\"INVALID_INPUT\",\"message\":\"cannot read dt='hot': give a number and a unit of "
              "temperature difference (e.g. '3 K').\",\"value\":null,\"unit\":null}");
}

}  // namespace
