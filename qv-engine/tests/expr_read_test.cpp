// Reading expression trees from JSON, and JSON values as runtime literals.
#include "qv-engine/src/expr/expr.hpp"
#include "qv-engine/src/text/json.hpp"
#include "qv-engine/src/py/text.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace qv;

// A parse error is recorded as a test failure but does not stop the test, so the caller still
// receives whatever value the result holds.
JsonValue parse(const char* text) {
    JsonParseResult r = json_parse(text);
    EXPECT_FALSE(r.error.has_value()) << text;
    return std::move(r.value);
}

// Hands back the result unchecked, so that the error table can inspect failures that read_eval
// would report as test failures.
ExprResult<ExprNode> read(const char* text) { return read_expr_node(parse(text)); }

// Reads the tree and evaluates it over `values`.
ExprValue read_eval(const char* text, const SymbolValues& values = {}) {
    // Reading and evaluating are separate stages with their own errors, and each check names the
    // JSON text so that a failure shows which stage and input caused it.
    ExprResult<ExprNode> node = read(text);
    EXPECT_TRUE(node.ok) << text << ": " << node.error;
    ExprResult<ExprValue> v = eval_expr(node.value, values);
    EXPECT_TRUE(v.ok) << text << ": " << v.error;
    return v.value;
}

TEST(ExprRead, Errors) {
    struct Case {
        const char* json;
        const char* error;
    };
    // The key that is recognised first decides the node, and its error stands even if a later key
    // would be valid. Operands are read before their count is checked, so an unknown constant in a
    // power is reported ahead of other faults. LambertW takes one or two arguments, and the second
    // must be a literal number node, since it selects the branch while reading; a symbol there is
    // refused. 1e400 parses as JSON but is rejected as a number here.
    const Case cases[] = {
        {"[1]", "an expression node must be an object"},
        {"3", "an expression node must be an object"},
        {R"({"n": 1e400})", "bad number"},
        {R"({"n": "2"})", "bad number"},
        {R"({"n": null, "s": "x"})", "bad number"},  // "n" decides even when bad
        {R"({"k": "tau"})", "unknown constant tau"},
        {R"({"q": 5})", "unknown expression node"},  // falls through to the end
        {R"({"c": 5})", "bad complex"},
        {R"({"c": [1]})", "bad complex"},
        {R"({"q": [1]})", "bad ratio"},
        {R"({"s": 1})", "bad symbol"},
        {R"({"+": {}})", "bad list"},
        {R"({"*": "x"})", "bad list"},
        {R"({"+": [{"n": 1}, 2]})", "an expression node must be an object"},
        {R"({"^": [{"n": 2}]})", "bad power"},
        {R"({"^": [{"n": 2}, {"k": "phi"}]})", "unknown constant phi"},  // elements first
        {R"({})", "unknown expression node"},
        {R"({"f": "sin"})", "unknown expression node"},
        {R"({"a": [{"n": 1}]})", "unknown expression node"},
        {R"({"f": "sqrt", "a": [{"n": 1}]})", "unsupported function sqrt"},
        {R"({"f": "Sin", "a": [{"n": 1}]})", "unsupported function Sin"},  // case-sensitive
        {R"({"f": 3, "a": [{"n": 1}]})", "unsupported function "},
        {R"({"f": "sin", "a": {"n": 1}})", "bad list"},
        {R"({"f": "sin", "a": []})", "no argument for sin"},
        {R"({"f": "LambertW", "a": []})", "bad LambertW arguments"},
        {R"({"f": "LambertW", "a": {"n": 1}})", "bad LambertW arguments"},
        {R"({"f": "LambertW", "a": [{"n": 1}, {"n": -1}, {"n": 0}]})", "bad LambertW arguments"},
        {R"({"f": "LambertW", "a": [{"n": 1}, 5]})", "bad LambertW branch"},
        {R"({"f": "LambertW", "a": [{"n": 1}, {"n": "-1"}]})", "bad LambertW branch"},
        {R"({"f": "LambertW", "a": [{"n": 1}, {"s": "k"}]})", "bad LambertW branch"},
        {R"({"f": "LambertW", "a": [{"n": 1}, {"n": 1}]})", "unsupported LambertW branch 1"},
        {R"({"f": "LambertW", "a": [{"n": 1}, {"n": 0.5}]})", "unsupported LambertW branch 0.5"},
        {R"({"f": "LambertW", "a": [{"n": 1}, {"n": -2.0}]})", "unsupported LambertW branch -2"},
        {R"({"f": "LambertW", "a": [{"s": 1}]})", "bad symbol"},
    };
    for (const Case& c : cases) {
        const ExprResult<ExprNode> r = read(c.json);
        EXPECT_FALSE(r.ok) << c.json;
        // The exact message is compared, so rewording an error in the reader means updating this
        // table.
        EXPECT_EQ(r.error, c.error) << c.json;
    }
}

TEST(ExprRead, Leaves) {
    EXPECT_EQ(read_eval(R"({"n": -2.5})").re, -2.5);
    EXPECT_EQ(read_eval(R"({"k": "pi"})").re, 3.141592653589793);
    EXPECT_EQ(read_eval(R"({"k": "e"})").re, 2.718281828459045);
    // "k" that is not a string gives way to the next keys.
    EXPECT_EQ(read_eval(R"({"k": 3, "s": "x"})", {{"x", 9}}).re, 9);
    EXPECT_EQ(read_eval(R"({"q": [1, 3]})").re, 0.3333333333333333);
    // Unusable ratio parts get defaults instead of an error: 0 for the numerator and 1 for the
    // denominator, which avoids a division by zero.
    EXPECT_EQ(read_eval(R"({"q": ["a", "b"]})").re, 0);       // 0/1
    EXPECT_EQ(read_eval(R"({"q": [6, 1e400]})").re, 6);       // q falls back to 1
    EXPECT_EQ(read_eval(R"({"q": 5, "c": [1, 2]})").im, 2);   // "q" not an array
    // A null component counts as 0, whereas an array of the wrong length is a bad complex.
    const ExprValue c = read_eval(R"({"c": [null, -4]})");
    EXPECT_EQ(c.re, 0);
    EXPECT_EQ(c.im, -4);
    EXPECT_EQ(read_eval(R"({"s": ""})", {{"", 1.5}}).re, 1.5);
}

TEST(ExprRead, OperatorsAndCalls) {
    // 2 x^2 + 1 at x = 3.
    EXPECT_EQ(read_eval(R"({"+": [{"*": [{"n": 2}, {"^": [{"s": "x"}, {"n": 2}]}]}, {"n": 1}]})",
                        {{"x", 3}})
                  .re,
              19);
    // Empty operator lists are valid and give the identity of the operation, 0 for a sum and 1 for
    // a product.
    EXPECT_EQ(read_eval(R"({"+": []})").re, 0);
    EXPECT_EQ(read_eval(R"({"*": []})").re, 1);
    // Of three power operands the last two are base and exponent.
    EXPECT_EQ(read_eval(R"({"^": [{"s": "unset"}, {"n": 3}, {"n": 2}]})").re, 9);
    // The cube-root ratio read from JSON: the principal root of -8.
    const ExprValue root = read_eval(R"({"^": [{"s": "x"}, {"q": [1, 3]}]})", {{"x", -8}});
    EXPECT_NEAR(root.re, 1, 1e-15);
    EXPECT_NEAR(root.im, 1.7320508075688772, 1e-15);
    EXPECT_EQ(read_eval(R"({"^": [{"s": "x"}, {"q": [1, 3]}]})", {{"x", 8}}).re, 2);
    // 10^400 overflows to infinity on its own. Under log the power must still be visible in the
    // tree, so that evaluation can form 400 * ln 10, about 921.03, instead.
    EXPECT_EQ(read_eval(R"({"f": "log", "a": [{"^": [{"n": 10}, {"n": 400}]}]})").re,
              400 * std::log(10.0));
    // Surplus arguments are accepted and have no effect on the value; only -3 counts.
    EXPECT_EQ(read_eval(R"({"f": "Abs", "a": [{"n": -3}, {"n": 7}]})").re, 3);
    const ExprValue sh = read_eval(R"({"f": "sinh", "a": [{"c": [1, 2]}]})");
    EXPECT_EQ(sh.re, std::sinh(1.0));
    EXPECT_EQ(sh.im, 0);
    // Reading checks only the form of a call. A complex argument to atan therefore reads well and
    // fails when it is evaluated.
    const ExprResult<ExprNode> atan = read(R"({"f": "atan", "a": [{"c": [0, 1]}]})");
    ASSERT_TRUE(atan.ok);
    EXPECT_EQ(eval_expr(atan.value, {}).error, "complex atan");
}

TEST(ExprRead, LambertWBranches) {
    struct Case {
        const char* json;
        ExprFunction function;
        double value;
    };
    // A missing branch and branch 0 both select LambertW0, and -1 selects LambertWm1 whether
    // written as an integer or as -1.0. The values solve w * e^w = x: at x = -0.1 the lower branch
    // gives about -3.577, since e^-3.577 is about 0.028.
    const Case cases[] = {
        {R"({"f": "LambertW", "a": [{"n": 1}]})", ExprFunction::LambertW0, 0.567143290409783873},
        {R"({"f": "LambertW", "a": [{"n": 1}, {"n": 0}]})", ExprFunction::LambertW0,
         0.567143290409783873},
        {R"({"f": "LambertW", "a": [{"n": -0.1}, {"n": -1}]})", ExprFunction::LambertWm1,
         -3.5771520639572971414},
        {R"({"f": "LambertW", "a": [{"n": -0.1}, {"n": -1.0}]})", ExprFunction::LambertWm1,
         -3.5771520639572971414},
    };
    for (const Case& c : cases) {
        const ExprResult<ExprNode> node = read(c.json);
        ASSERT_TRUE(node.ok) << c.json << ": " << node.error;
        // The branch is stored in the function itself, not as a second argument to evaluate.
        // std::get throws if the node is not a call.
        const auto& call = std::get<ExprCall>(node.value.node);
        EXPECT_EQ(call.function, c.function) << c.json;
        const ExprResult<ExprValue> v = eval_expr(node.value, {});
        ASSERT_TRUE(v.ok) << v.error;
        EXPECT_NEAR(v.value.re, c.value, 1e-15 * std::fabs(c.value)) << c.json;
    }
}

TEST(JsonValueText, RuntimeLiterals) {
    struct Case {
        const char* json;
        const char* text;
    };
    // The text follows Python's literal style: None, True and single-quoted strings, with object
    // keys in input order. Whether a number was written as an integer matters, so 1.0 keeps its
    // point and 1e3 becomes 1000.0. Floats switch to an exponent at 1e16 and for small values such
    // as 1e-05. A number too large for a double, 1e400, comes out as nan.
    const Case cases[] = {
        {R"([1, 2.5, "a", null, true, {"k": 1e400}])", "[1, 2.5, 'a', None, True, {'k': nan}]"},
        {"false", "False"},
        {"-42", "-42"},
        {"9223372036854775807", "9223372036854775807"},
        {"9223372036854775808", "9.223372036854776e+18"},  // beyond 64 bits: a float
        {"1.0", "1.0"},
        {"1e3", "1000.0"},
        {"1e16", "1e+16"},
        {"0.00001", "1e-05"},
        {"-0.0", "-0.0"},
        {"[]", "[]"},
        {"{}", "{}"},
        {R"({"b": [[]], "a": {"c": null}})", "{'b': [[]], 'a': {'c': None}}"},
    };
    for (const Case& c : cases) EXPECT_EQ(json_value_text(parse(c.json)), c.text) << c.json;
}

}  // namespace
