/*
 * Checks how text after a number becomes a unit, how bracketed text becomes a JSON list, and how
 * such values are compared and written back. Text goes through tokenize_text before a unit is read
 * from the tokens, while lists are parsed straight from their characters. Later cases build their
 * operands with the list parser, so a fault there shows up in the comparison and output tests too.
 * The tests share no state and can run in any order.
 */
#include "qv-engine/src/ask/notation/text_values.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace qv {
namespace {

TEST(ReadUnitTokens, LongestUnitAfterTheNumber) {
    struct Case {
        const char* text;
        const char* unit;  // nullptr: no unit
        // Tokens taken from the question, not the length of the unit's symbol: "km/h" takes 3
        // ("km", "/", "h"), and "nautical miles" takes 2 although it reads as "nmi".
        std::size_t count;
    };
    const Case cases[] = {
        {"5 km/h", "km/h", 3},   // "km" is accepted first, then replaced by the longer text
        {"5 m^2 here", "m^2", 3},
        {"5 m 2", "m", 1},       // the 2 follows a blank
        {"20 %", "%", 1},
        {"20%", "%", 1},
        {"30 \u00B0", "\u00B0", 1},
        {"20 degC", "degC", 1},
        {"5 /s", nullptr, 0},    // "/" cannot begin a unit
        {"5 [1, 2]", nullptr, 0},
        {"5 6", nullptr, 0},
        {"5", nullptr, 0},
        {"5 furlongs", nullptr, 0},
        {"5 kg*m^2/s^2", "kg*m^2/s", 7},  // at most 7 tokens are read
        // length units written out read as their symbols
        {"3776 metres high", "m", 1},
        {"1200 nautical miles", "nmi", 2},
        {"10 miles", "mi", 1},
        {"3.25 inches", "inch", 1},
        {"1500 feet", "ft", 1},
        {"2 Kilometers", "km", 1},
        {"5 nautical", nullptr, 0},
    };
    for (const Case& c : cases) {
        std::vector<Token> tokens = tokenize_text(c.text);
        // Index 0 is the number's own token; the unit is looked for from the token after it.
        std::optional<UnitReading> unit = read_unit_tokens(tokens, 0);
        if (!c.unit) {
            EXPECT_FALSE(unit) << c.text;
            continue;
        }
        // Has to stop the test on failure, since the next lines dereference the optional.
        ASSERT_TRUE(unit) << c.text;
        EXPECT_EQ(unit->unit_text, c.unit) << c.text;
        EXPECT_EQ(unit->token_count, c.count) << c.text;
    }
    std::vector<Token> tokens = tokenize_text("5 km");
    // The factor belongs to the unit alone: 1000 for "km", not 5000 for "5 km".
    EXPECT_DOUBLE_EQ(read_unit_tokens(tokens, 0)->parsed.factor, 1000.0);
    EXPECT_FALSE(read_unit_tokens(tokens, 1));  // nothing after the last token
    tokens = tokenize_text("2 nautical miles");
    EXPECT_DOUBLE_EQ(read_unit_tokens(tokens, 0)->parsed.factor, 1852.0);
    tokens = tokenize_text("2 inches");
    EXPECT_DOUBLE_EQ(read_unit_tokens(tokens, 0)->parsed.factor, 0.0254);
}

TEST(ParseListValue, AcceptedAndRefused) {
    struct Case {
        std::string text;
        const char* json;  // nullptr: refused
    };
    // 2001 ones, one more than the longest list accepted; the shortened copy below checks the
    // other side of that limit.
    std::string long_list = "[";
    for (int k = 0; k < 2001; ++k) long_list += k ? ",1" : "1";
    long_list += "]";
    const Case cases[] = {
        {"(1, 2, 3)", "[1,2,3]"},
        {"  [[1, 2], [3, 4]] ", "[[1,2],[3,4]]"},
        {"[1, 2, ]", "[1.0,2.0]"},           // the bracket grammar, numbers rebuilt from floats
        {"[ 1e3 , [2.5, [ -4 ]] ]", "[1e3,[2.5,[-4]]]"},
        {"[1, [2, [3, ],],]", "[1.0,[2.0,[3.0]]]"},
        {"[]", "[]"},
        {"[1,,2]", nullptr},
        {"[1 2]", nullptr},
        {"[-]", nullptr},
        {"[1] x", nullptr},
        {"[[[[1]]]]", nullptr},              // four deep
        {"[[[1]]]", "[[[1]]]"},
        {"[1, \"a\"]", nullptr},
        {"[1, null]", nullptr},
        {"7", nullptr},
        {"{\"a\": 1}", nullptr},
        {"()", "[]"},
        {long_list, nullptr},
    };
    for (const Case& c : cases) {
        std::optional<JsonValue> list = parse_list_value(c.text);
        if (!c.json) {
            EXPECT_FALSE(list) << c.text.substr(0, 40);
        } else {
            ASSERT_TRUE(list) << c.text;
            // Comparing written text also checks how numbers are spelled: "1e3" comes back
            // unchanged, whereas a list with a trailing comma comes back with "1.0" for "1".
            EXPECT_EQ(json_write(*list), c.json) << c.text;
        }
    }
    // The last three characters are ",1]", so dropping them and closing the bracket again leaves
    // exactly 2000 numbers.
    std::string exactly_2000 = long_list.substr(0, long_list.size() - 3) + "]";
    ASSERT_EQ(std::count(exactly_2000.begin(), exactly_2000.end(), '1'), 2000);
    EXPECT_TRUE(parse_list_value(exactly_2000));
}

TEST(ListNumbersAgree, RelativeTolerance) {
    // Both helpers dereference without a check, so they must only be given text that parses.
    auto num = [](const char* text) { return *json_number_from_text(text); };
    auto list = [](const char* text) { return *parse_list_value(text); };
    // A relative difference of 1e-10 agrees and one of 1e-5 does not, so the tolerance lies
    // between them.
    EXPECT_TRUE(list_numbers_agree(num("1.0"), num("1.0000000001")));
    EXPECT_FALSE(list_numbers_agree(num("1.0"), num("1.00001")));
    EXPECT_TRUE(list_numbers_agree(num("0"), num("0.0")));
    EXPECT_FALSE(list_numbers_agree(num("1e400"), num("1e400")));  // not finite
    // Nested lists are compared number by number, so "1" and "1.0" agree; the shape must match as
    // well, as the next two cases show.
    EXPECT_TRUE(list_numbers_agree(list("[[1, 2], [3]]"), list("[[1.0, 2], [3.0000000000001]]")));
    EXPECT_FALSE(list_numbers_agree(list("[1, 2]"), list("[1, 2, 3]")));
    EXPECT_FALSE(list_numbers_agree(num("1"), list("[1]")));
    EXPECT_FALSE(list_numbers_agree(json_string("1"), num("1")));
}

TEST(InputValueToJson, EachKind) {
    // JSON has no way to write infinity, hence null.
    EXPECT_EQ(json_write(input_value_to_json(InputValue::real(std::numeric_limits<double>::infinity()))), "null");
    // A real keeps its decimal point even when whole, which tells it apart from an integer in the
    // output.
    EXPECT_EQ(json_write(input_value_to_json(InputValue::real(5000.0))), "5000.0");
    EXPECT_EQ(json_write(input_value_to_json(InputValue::real(0.1))), "0.1");
    EXPECT_EQ(json_write(input_value_to_json(InputValue::integer(-3))), "-3");
    EXPECT_EQ(json_write(input_value_to_json(InputValue::text("10 m"))), "\"10 m\"");
    EXPECT_EQ(json_write(input_value_to_json(InputValue::json(*parse_list_value("[1, 2.50]")))), "[1,2.50]");
}

TEST(Dimensions, EqualityAndDimensionless) {
    const Dimension length = whole_dimension({0, 1, 0, 0, 0, 0, 0, 0});
    // Only dimensions are compared, so the kilometre's factor of 1000 makes no difference.
    EXPECT_TRUE(dimension_eq(length, parse_unit("km").unit->dim));
    EXPECT_FALSE(dimension_eq(length, parse_unit("s").unit->dim));
    EXPECT_TRUE(is_dimensionless(parse_unit("%").unit->dim));
    EXPECT_FALSE(is_dimensionless(parse_unit("deg").unit->dim));  // angle is a dimension of its own
}

}  // namespace
}  // namespace qv
