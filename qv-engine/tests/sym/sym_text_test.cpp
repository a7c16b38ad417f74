// The canonical trees of sums, products, powers and functions and their text
// form, read through the formula reader where a formula can say it.
#include "sym_helpers.hpp"

namespace qv::test {
namespace {

// Each formula is read by S, printed by value_repr and compared letter for letter, so a row fixes
// both the canonical order of terms and the printer's choice of parentheses. The text need not be
// the input: 1 - x comes back as -x + 1, and 3*x**-2 as 3/x**2, while x**-2 without a coefficient
// keeps its power as x**(-2).
TEST(SymText, FormulaTextTable) {
    struct Case {
        const char* formula;
        const char* text;
    };
    const Case cases[] = {
        {"x**2 + 2*x + 1", "x**2 + 2*x + 1"}, {"x + 1", "x + 1"},         {"pi + 1", "pi + 1"},
        {"x + sin(x)", "x + sin(x)"},         {"1 - x", "-x + 1"},        {"x - y", "x - y"},
        {"x*y - x", "x*y - x"},               {"1 + 1/x", "1 + 1/x"},     {"x + sqrt(x)", "x + sqrt(x)"},
        {"2*x", "2*x"},                       {"-x", "-x"},               {"-2*x*y", "-2*x*y"},
        {"x/2", "x/2"},                       {"-x/2", "-x/2"},           {"x/y", "x/y"},
        {"2/x", "2/x"},                       {"-1/x", "-1/x"},           {"1/(x*y)", "1/(x*y)"},
        {"3*x/(2*y)", "3*x/(2*y)"},           {"3*x**-2", "3/x**2"},      {"y*(x+1)", "y*(x + 1)"},
        {"y/(x+1)", "y/(x + 1)"},             {"x**2", "x**2"},           {"(x+1)**2", "(x + 1)**2"},
        {"2**x", "2**x"},                     {"(-2)**x", "(-2)**x"},     {"(1/2)**x", "(1/2)**x"},
        {"x**y", "x**y"},                     {"x**(y+1)", "x**(y + 1)"}, {"x**(2*y)", "x**(2*y)"},
        {"x**sin(y)", "x**(sin(y))"},         {"x**pi", "x**pi"},         {"sqrt(x)", "sqrt(x)"},
        {"sqrt(x+1)", "sqrt(x + 1)"},         {"1/x", "1/x"},             {"1/(x+1)", "1/(x + 1)"},
        {"1/sqrt(x)", "1/sqrt(x)"},           {"x**-2", "x**(-2)"},       {"x**(1/3)", "x**(1/3)"},
        {"x**(-3/2)", "x**(-3/2)"},           {"3", "3"},                 {"-3/4", "-3/4"},
        {"0", "0"},                           {"sin(x)", "sin(x)"},       {"log(x+1)", "log(x + 1)"},
        {"123456789012345678901234567890", "123456789012345678901234567890"},
    };
    for (const Case& c : cases) EXPECT_EQ(value_repr(S(c.formula)), c.text) << c.formula;
}

// Builders are called directly, so zoo, nan and nested powers reach the rules without passing
// through the reader.
TEST(SymText, BuilderRulesTable) {
    SymRef x = sym_x(), y = sym_y();
    struct Case {
        SymRef e;
        const char* text;
    };
    // Numeric powers are taken out as far as they are exact: 12 = 4*3 gives 2*sqrt(3), and 27/8
    // has cube root 3/2, whose square is 9/4. The square root of x**2 must become Abs(x), because
    // x may be negative. Trigonometric arguments are reduced first: 5*pi/2 less a full turn is
    // pi/2, so its sine is 1, whereas tan(pi/5) stays as it is.
    const Case cases[] = {
        {sym_pow(sym_zoo(), num(0)), "1"},
        {sym_pow(sym_nan(), num(0)), "nan"},
        {sym_pow(num(0), num(-2)), "zoo"},
        {sym_pow(num(0), x), "0**x"},
        {sym_pow(num(-8), num(1, 3)), "(-8)**(1/3)"},
        {sym_pow(num(12), num(1, 2)), "2*sqrt(3)"},
        {sym_pow(num(8), num(2, 3)), "4"},
        {sym_pow(num(27, 8), num(2, 3)), "9/4"},
        {sym_pow(num(4), num(-1, 2)), "1/2"},
        {sym_pow(num(2), num(-1, 2)), "sqrt(2)/2"},
        {sym_pow(sym_pow(x, num(2)), num(1, 2)), "Abs(x)"},
        {sym_pow(sym_func(SymFunction::Abs, x), num(2)), "x**2"},
        {sym_pow(sym_pow(x, num(2)), num(1, 3)), "(x**2)**(1/3)"},
        {sym_mul(sym_func(SymFunction::Exp, x), sym_func(SymFunction::Exp, y)), "exp(x + y)"},
        {sym_mul(sym_pow(num(2), num(1, 3)), sym_pow(num(4), num(1, 3))), "2**(1/3)*4**(1/3)"},
        {sym_sum({x, num(1), num(2)}), "x + 3"},
        {sym_sum({sym_zoo(), sym_zoo()}), "nan"},
        {sym_product({num(0), sym_zoo()}), "nan"},
        {sym_product({num(2), sym_add(x, y)}), "2*x + 2*y"},
        {sym_neg(sym_sub(x, num(1))), "-x + 1"},
        {sym_func(SymFunction::Sin, sym_div(sym_neg(sym_pi()), num(4))), "-sqrt(2)/2"},
        {sym_func(SymFunction::Cos, sym_mul(num(7, 6), sym_pi())), "-sqrt(3)/2"},
        {sym_func(SymFunction::Sin, sym_mul(num(5, 2), sym_pi())), "1"},
        {sym_func(SymFunction::Tan, sym_div(sym_pi(), num(2))), "zoo"},
        {sym_func(SymFunction::Tan, sym_div(sym_pi(), num(4))), "1"},
        {sym_func(SymFunction::Tan, sym_div(sym_pi(), num(5))), "tan(pi/5)"},
        {sym_func(SymFunction::Log, num(0)), "zoo"},
        {sym_func(SymFunction::Sin, sym_sub(num(1), x)), "-sin(x - 1)"},
        {sym_func(SymFunction::Cos, sym_neg(x)), "cos(x)"},
        {sym_func(SymFunction::Atan, num(-1)), "-pi/4"},
        {sym_func(SymFunction::Acos, sym_neg(x)), "acos(-x)"},
        {sym_func(SymFunction::Exp, sym_func(SymFunction::Log, x)), "x"},
        {sym_func(SymFunction::Abs, sym_func(SymFunction::Abs, x)), "Abs(x)"},
        {sym_func(SymFunction::Abs, sym_pow(x, num(3))), "Abs(x**3)"},
        {sym_func(SymFunction::Sin, sym_zoo()), "nan"},
        {sym_func(SymFunction::Log, sym_zoo()), "zoo"},
    };
    for (const Case& c : cases) EXPECT_EQ(text_of(c.e), c.text);
}

TEST(SymText, OrderAndEquality) {
    SymRef x = sym_x();
    // 100 is larger than pi yet sorts before it, so this order does not follow numeric value.
    EXPECT_LT(compare_nodes(num(100), sym_pi()), 0);
    EXPECT_LT(compare_nodes(sym_pi(), sym_e()), 0);
    EXPECT_LT(compare_nodes(x, sym_mul(num(2), x)), 0);
    // Together with the next line this pins character order with a prefix first; ordering by
    // length would pass here but put "b" before "ab".
    EXPECT_LT(compare_nodes(sym_symbol("a"), sym_symbol("ab")), 0);
    EXPECT_LT(compare_nodes(sym_symbol("ab"), sym_symbol("b")), 0);
    // Sine sorts before cosine, so functions are not ordered by the alphabet.
    EXPECT_LT(compare_nodes(sym_func(SymFunction::Sin, x), sym_func(SymFunction::Cos, x)), 0);
    // The two nodes are built separately and compared by content, so 2/4 has to count as 1/2.
    EXPECT_TRUE(sym_expr_eq(*sym_div(num(1), num(2)), *sym_div(num(2), num(4))));
    EXPECT_EQ(text_of(split_coefficient(sym_product({num(3), x, sym_y()})).second), "x*y");
    // The sign follows the leading term of the canonical form: 1 - x is held as -x + 1, x - 1
    // starts with a plain x.
    EXPECT_TRUE(looks_negative(sym_sub(num(1), x)));
    EXPECT_FALSE(looks_negative(sym_sub(x, num(1))));
    // x occurs twice in the tree but must be listed once.
    auto names = free_symbol_names(*sym_add(sym_mul(x, sym_y()), x));
    EXPECT_EQ(names, (std::vector<std::string>{"x", "y"}));
}

// Runtime values: operators, equality, repr and JSON of Sym and Poly.
TEST(SymText, RuntimeOperatorsEqualityAndJson) {
    PyValue x = S("x");
    EXPECT_EQ(show(value_add(x, PyValue::from_int(1))), "Sym x + 1");
    // Symbolic division by zero is a value, zoo, and not an error.
    EXPECT_EQ(show(value_truediv(x, PyValue::from_int(0))), "Sym zoo");
    EXPECT_EQ(show(value_add(x, str("a"))), "Type(\"unsupported operand for +\")");
    EXPECT_EQ(show(value_pow(x, PyValue::from_int(2))), "Sym x**2");
    EXPECT_EQ(show(value_neg(S("x - 1"))), "Sym -x + 1");
    // An exact rational equals a float of the same value, and 0.5 has no rounding in binary.
    EXPECT_TRUE(value_eq(S("1/2"), PyValue::from_float(0.5)));
    EXPECT_TRUE(value_eq(S("x**2 + 1"), S("1 + x*x")));
    EXPECT_FALSE(value_eq(S("x"), str("x")));
    // A value without free symbols is written as a JSON number; one that still holds x becomes a
    // string.
    EXPECT_EQ(json_write(value_to_json(S("2*pi"))), "6.283185307179586");
    EXPECT_EQ(json_write(value_to_json(S("x + 1"))), "\"x + 1\"");
    // pi**1000 is about 10**497, far above the largest double near 1.8*10**308, so the conversion
    // must report an error instead of returning infinity.
    auto v = to_float(value_pow(S("pi"), PyValue::from_int(1000)).take());
    EXPECT_TRUE(v.is_error()) << "an overflowing power has no float value";
    EXPECT_EQ(to_float(S("sqrt(2)")).value(), std::sqrt(2.0));
}

}  // namespace
}  // namespace qv::test
