// The formula reader: typed conveniences, the size limits and every refusal
// with its exact message.
#include "sym_helpers.hpp"

#include "qv-engine/src/sym/formula.hpp"
#include "qv-engine/src/sym/formula_grammar.hpp"

namespace qv::test {
namespace {

// A refusal comes back with "! " in front, so one string comparison tells an accepted formula from
// a refused one.
std::string read(std::string_view text) {
    FormulaResult r = parse_formula(text);
    if (auto* m = std::get_if<std::string>(&r)) return "! " + *m;
    return text_of(std::get<SymRef>(r));
}

// The plus sign goes before every term but the first: x three times gives x+x+x. A count of zero
// gives an empty string.
std::string repeat_terms(std::string_view term, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += (i ? "+" : "") + std::string(term);
    return s;
}

TEST(FormulaReader, TypedFormsReadAsTheirPlainForms) {
    struct Case {
        const char* typed;
        const char* text;
    };
    // Decimals are read as exact fractions, so 1.5e-3x is 3*x/2000. An e with digits after it is
    // an exponent, and without them it is the constant: 2e5 is 200000 but 2e is 2*E. Powers group
    // from the right, so 2 ** 3 ** 2 is 2**9. Line breaks are allowed inside brackets and around
    // the formula. An exponent with a symbol in it, such as y+100, escapes the limit of 64.
    const Case cases[] = {
        {"x^2", "x**2"},
        {"x\u00b2", "x**2"},
        {"x\u00b3", "x**3"},
        {"2\u00b7x", "2*x"},
        {"2\u00d7x", "2*x"},
        {"x \u2212 1", "x - 1"},
        {"2\u03c0", "2*pi"},
        {"[x+1]*{x-1}", "(x - 1)*(x + 1)"},
        {"sin^2(x) + cos\u00b2(x)", "sin(x)**2 + cos(x)**2"},
        {"2x", "2*x"},
        {"2 x", "2*x"},
        {"2xy", "2*x*y"},
        {"2e5", "200000"},
        {"2e", "2*E"},
        {"1.5e-3x", "3*x/2000"},
        {"x(x+1)", "x*(x + 1)"},
        {"pi(2)", "2*pi"},
        {"sin(x)cos(x)", "sin(x)*cos(x)"},
        {"0.1", "1/10"},
        {"2.5e-3", "1/400"},
        {"1e22", "10000000000000000000000"},
        {"sqrt(x)", "sqrt(x)"},
        {"ln(x)", "log(x)"},
        {"arcsin(x)", "asin(x)"},
        {"-x", "-x"},
        {"+x", "x"},
        {"x # a note", "x"},
        {"(x\n + 1)", "x + 1"},
        {"x\n\n# only a comment\n", "x"},
        {"x**64", "x**64"},
        {"x**-64", "x**(-64)"},
        {"x**(y+100)", "x**(y + 100)"},
        {"1_5*x", "15*x"},
        {"2 ** 3 ** 2", "512"},
    };
    for (const Case& c : cases) EXPECT_EQ(read(c.typed), c.text) << c.typed;
}

TEST(FormulaReader, RefusalsTable) {
    struct Case {
        std::string typed;
        const char* message;
    };
    // Blanks count towards the length, so 300 spaces and an x are one code point too many. 0x10 is
    // no hexadecimal number: it splits into 0 times the name x10. The exponent limit looks at the
    // value of a constant exponent, so e*30, about 81.5, is refused like 65. A divisor is
    // evaluated too, which is how 1-1 is caught. Text that does not parse is "cannot read", while
    // "unsupported syntax" is for forms that parse but have no meaning here, such as x == 1.
    const Case cases[] = {
        {"", "the expression is missing or too long"},
        {"   ", "the expression is missing or too long"},
        {std::string(300, ' ') + "x", "the expression is missing or too long"},
        {"x)", "cannot read the expression 'x)'"},
        {"(x", "cannot read the expression '(x'"},
        {"sin x", "cannot read the expression 'sin x'"},
        {"x\ny", "cannot read the expression 'x\\ny'"},
        {"x ; y", "cannot read the expression 'x ; y'"},
        {repeat_terms("x", 41), "the expression is too complex"},
        {repeat_terms("1", 54), "the expression is too complex"},
        {"theta", "unknown name 'theta' (this capability uses x, y, z, t)"},
        {"\u03b8+1", "unknown name 'theta' (this capability uses x, y, z, t)"},
        {"X", "unknown name 'X' (this capability uses x, y, z, t)"},
        {"E", "unknown name 'E' (this capability uses x, y, z, t)"},
        {"0x10", "unknown name 'x10' (this capability uses x, y, z, t)"},
        {"sin^2(x)+cos^2(x)+tan^2(x)+sec^2(x)+csc^2(x)", "unknown name 'csc' (this capability uses x, y, z, t)"},
        {"f(x)", "unsupported syntax in 'f(x)'"},
        {"x (y)", "unsupported syntax in 'x (y)'"},
        {"Abs(x)", "unsupported syntax in 'Abs(x)'"},
        {"log(x, 2)", "unsupported syntax in 'log(x, 2)'"},
        {"sin()", "unsupported syntax in 'sin()'"},
        {"sin(x=1)", "unsupported syntax in 'sin(x=1)'"},
        {"x == 1", "unsupported syntax in 'x == 1'"},
        {"x // 2", "unsupported syntax in 'x // 2'"},
        {"'x'", "unsupported syntax in \"'x'\""},
        {"x, y", "unsupported syntax in 'x, y'"},
        {"x,", "unsupported syntax in 'x,'"},
        {"1e999", "unsupported syntax in '1e999'"},
        {"x/0", "division by zero in the expression"},
        {"x/0.0", "division by zero in the expression"},
        {"x/(1-1)", "division by zero in the expression"},
        {"x**65", "exponents are limited to 64 in size"},
        {"x**-65", "exponents are limited to 64 in size"},
        {"x**64.5", "exponents are limited to 64 in size"},
        {"2**(e*30)", "exponents are limited to 64 in size"},
        {"0**-1", "the expression is undefined"},
    };
    for (const Case& c : cases) EXPECT_EQ(read(c.typed), std::string("! ") + c.message) << c.typed;
}

// These are the accepted neighbours of refused rows above. A sum of n x terms weighs 4n - 2, so 40
// terms weigh 158 and pass while 41 weigh 162. A sum of n ones weighs 3n - 2: 53 give 157, and 54
// give 160, which is refused.
TEST(FormulaReader, SizeLimitsAtTheirEdges) {
    EXPECT_EQ(read(std::string(299, ' ') + "x"), "x");  // 300 code points pass
    EXPECT_EQ(read(repeat_terms("x", 40)), "40*x");     // weight 158
    EXPECT_EQ(read(repeat_terms("1", 53)), "53");       // weight 157
}

// The same reader message arrives as a value error when S is called through the module, while an
// argument of the wrong kind is a type error. A polynomial passes through S and stays a polynomial
// instead of turning into an expression.
TEST(FormulaReader, SThroughTheModuleGivesValueErrors) {
    EXPECT_EQ(show(fn("S", {str("x)")})), "Value(\"cannot read the expression 'x)'\")");
    EXPECT_EQ(show(fn("S", {list_value_new({})})), "Type(\"cannot use list as an expression\")");
    PyValue p = fn("Poly", {S("x+1"), str("x")}).take();
    EXPECT_TRUE(fn("S", {p}).value().is(PyTag::Poly));
}

TEST(FormulaGrammar, WeightsOfTheSyntaxTree) {
    struct Case {
        const char* text;
        std::uint64_t weight;  // 0: refused
    };
    // The weights fit one for a number, two for a name and two for a binary operation: 2 * x + 1
    // is 1 + 2 + 1 for the operands and 4 for the operators, 8 in all. Grouping brackets add
    // nothing, but a comma makes a tuple, which adds two. The grammar weighs comparisons and
    // lambdas although the formula reader later refuses them.
    const Case cases[] = {
        {"2 * x + 1", 8}, {"- x ** 2", 7}, {"( x )", 2}, {"( )", 2}, {"( x , 1 )", 5}, {"( x , 1 , )", 5},
        {"sin ( x )", 5}, {"sin ( x , k = 2 )", 7}, {"sin ( k = 1 , x )", 0}, {"sin ( * x )", 7},
        {"sin ( )", 3}, {"x . y", 4}, {"x . if", 0}, {"~ x", 4}, {"x == y", 6}, {"0 < x < 1", 7},
        {"x not in y", 6}, {"x is not y", 6}, {"x not y", 0}, {"not x", 4}, {"x or y or z", 8},
        {"x if y else z", 7}, {"x if y", 0}, {"lambda x , y : x", 8}, {"lambda : 1", 3},
        {"lambda x = 1 : x", 0}, {"( x for x in y )", 8}, {"( x for x in y if z )", 10},
        {"sum ( x for x in y )", 11}, {"x := 1", 4}, {"* x", 4}, {"await x", 0}, {"1__0", 0}, {"007", 0},
        {"1.2.3", 0}, {"'abc' 'def'", 1},
    };
    for (const Case& c : cases) {
        auto tokens = tokenize_formula(c.text);
        // Zero can stand for a refusal because the lightest accepted row weighs 1.
        std::uint64_t w = 0;
        if (tokens) {
            TokenCursor cursor{*tokens, 0};
            FormulaTree t = parse_expression(cursor);
            // The cursor must have reached the end token as well. Without that check, a parse that
            // stopped early would report the weight of the leading part as if the whole text had
            // been accepted.
            if (t && (*tokens)[cursor.index].kind == TokenKind::End) w = node_weight(*t);
        }
        EXPECT_EQ(w, c.weight) << c.text;
    }
}

}  // namespace
}  // namespace qv::test
