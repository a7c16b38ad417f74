/*
 * Checks how JSON values turn into display text and how that text is put into explanation
 * templates. Both tests walk a table and compare std::optional results, where nullopt means that
 * no text can be given. A value without text, such as null, makes a template that asks for it give
 * nullopt as a whole, so no half-filled sentence comes back.
 */
#include "qv-engine/src/engine/explain.hpp"

#include <gtest/gtest.h>

namespace {

qv::JsonValue json(std::string_view text) {
    qv::JsonParseResult r = qv::json_parse(text);
    EXPECT_FALSE(r.error) << text;
    return r.value;
}

TEST(Explain, ValueTexts) {
    struct Case {
        const char* json;
        std::optional<std::string> text;
    };
    // The 20-digit integer keeps its digits, while fractions are rounded to six significant
    // digits, so 1.0000001 gives 1. An object reads as complex when re and im are its sole keys; a
    // string im then gives nullopt, not plain object text.
    const Case cases[] = {
        {"true", "yes"},
        {"false", "no"},
        {"2", "2"},
        {"-0", "0"},
        {"2.50", "2.5"},
        {"1e3", "1000"},
        {"12345678901234567890", "12345678901234567890"},
        {"0.25", "0.25"},
        {"1.0000001", "1"},
        {"1234567.891", "1.23457e+06"},
        {"\"N\"", "N"},
        {"[1, 2.5]", "[1, 2.5]"},
        {"[]", "[]"},
        {"[1, null]", std::nullopt},
        {"null", std::nullopt},
        {R"({"re": 1, "im": -2})", "1 - 2i"},
        {R"({"re": 1, "im": 0})", "1 + 0i"},
        {R"({"re": 1, "im": -0.0})", "1 - 0i"},
        {R"({"re": 3, "im": "4"})", std::nullopt},
        {R"({"a": 1})", "{a: 1}"},
        {R"({"a": 1, "b": [true]})", "{a: 1, b: [yes]}"},
        {R"({"re": 1, "im": 2, "x": 3})", "{re: 1, im: 2, x: 3}"},
        {"{}", "{}"},
    };
    for (const Case& c : cases) EXPECT_EQ(qv::explain_value_text(json(c.json)), c.text) << c.json;
}

TEST(Explain, TemplatesFillOnlyWhenEveryPlaceholderIsKnown) {
    const qv::JsonValue values = json(R"({
        "inputs": {"lat": {"value": 40, "unit": "deg"}, "k": {"value": 1}, "e": {"value": "GRS80"}},
        "outputs": {"x": {"value": 1234567.891, "unit": "m"}, "k": {"value": 0.5, "unit": "1"},
                    "n": {"value": null}, "odd": {"value": 2, "unit": 5}, "bad": 3}})");
    struct Case {
        const char* tmpl;
        std::optional<std::string> filled;
    };
    // A malformed or unknown placeholder stays as literal text, but a well-formed one with no
    // value rejects the whole template. In {{in:lat} the first brace is literal, which gives {40
    // deg.
    const Case cases[] = {
        {"{out:x} {unit:x}", "1.23457e+06 m m"},
        {"{out:k} {unit:k}", std::nullopt},  // a unit of "1" counts as none
        {"{in:lat}", "40 deg"},
        {"{in:x}", std::nullopt},
        {"{val:x}", "1.23457e+06 m"},
        {"{val:lat}", "40 deg"},
        {"{val:k}", "0.5"},  // outputs first
        {"{in:k}", "1"},
        {"{out:n}", std::nullopt},
        {"{out:bad}", std::nullopt},
        {"{out:odd}", "2 5"},
        {"Ellipsoid {in:e}.", "Ellipsoid GRS80."},
        {"no placeholders {at all", "no placeholders {at all"},
        {"{in:1x} {foo:x} {in:} {{in:lat}", "{in:1x} {foo:x} {in:} {40 deg"},
        {"{in:lat} and {in:x", "40 deg and {in:x"},
        {"{in:zz} {in:lat}", std::nullopt},
        {"{ a: b } {in:lat}", "{ a: b } 40 deg"},
    };
    for (const Case& c : cases) EXPECT_EQ(qv::fill_explanation(c.tmpl, values), c.filled) << c.tmpl;
    // Values that are not an object matter only once a placeholder needs one.
    EXPECT_EQ(qv::fill_explanation("{in:lat}", json("[]")), std::nullopt);
    EXPECT_EQ(qv::fill_explanation("plain", json("null")), "plain");
}

}  // namespace
