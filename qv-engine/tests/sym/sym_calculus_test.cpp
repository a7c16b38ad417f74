// diff, expand, integrate, subs and the module's functions through the
// runtime's entry points (call_method, sym_apply_function).
#include "sym_helpers.hpp"

namespace qv::test {
namespace {

PyValue i(long n) { return PyValue::from_int(n); }

// The optional third argument is a count of derivatives. A float count is truncated, so 2.7 acts
// as 2 and x**3 gives 6*x, while 0 and -1 leave the expression unchanged. True is refused rather
// than taken as a count of 1. Several variables are applied in turn: x*y by x is y, and by y is
// then 1.
TEST(SymCalculus, DiffTable) {
    struct Case {
        // Each result is computed while the table is being built, so all the calls have run before
        // the first comparison.
        PyResult result;
        const char* shown;
    };
    PyValue x = S("x"), y = S("y");
    // The count of 1000000000 on x**2 passes only because the work ends once a derivative is zero
    // (2*x, 2, 0). Other expressions run into the limit on the number of derivatives. A lone
    // variable is not inferred either: diff of x without a second argument is a type error.
    const Case cases[] = {
        {method(S("x**2"), "diff", {x}), "Sym 2*x"},
        {fn("diff", {S("x**3"), x, i(2)}), "Sym 6*x"},
        {fn("diff", {S("x**3"), x, i(0)}), "Sym x**3"},
        {fn("diff", {S("x*y"), x, y}), "Sym 1"},
        {fn("diff", {S("x**3"), x, PyValue::from_float(2.7)}), "Sym 6*x"},
        {fn("diff", {S("x**3"), x, i(-1)}), "Sym x**3"},
        {fn("diff", {S("x*y*z"), y}), "Sym x*z"},
        {fn("diff", {S("asin(x)"), x}), "Sym 1/sqrt(-x**2 + 1)"},
        {fn("diff", {S("log(x)"), x}), "Sym 1/x"},
        {fn("diff", {S("sin(3) + exp(y)"), x}), "Sym 0"},
        {fn("diff", {S("x**x"), x}), "Sym (log(x) + 1)*x**x"},
        {fn("diff", {S("x**2"), x, i(1000000000)}), "Sym 0"},
        {fn("diff", {S("x")}), "Type(\"diff() needs a variable\")"},
        {fn("diff", {S("x**2"), x, PyValue::from_bool(true)}), "Type(\"a variable is expected\")"},
        {fn("diff", {}), "Type(\"sympy.diff() missing an argument\")"},
    };
    // The shown text starts with the kind of the value, so a Sym 2 that turned into an Int 2 would
    // fail even though the numbers agree. EXPECT_EQ lets the later rows run after a mismatch.
    for (const Case& c : cases) EXPECT_EQ(show(c.result), c.shown);
}

// Integration works on the expanded form, which is how (x+1)**2 becomes x**3/3 + x**2 + x with no
// constant term. Expansion reaches into function arguments but leaves a negative power of a sum as
// it is.
TEST(SymCalculus, ExpandAndIntegrateTable) {
    PyValue x = S("x"), y = S("y");
    struct Case {
        PyResult result;
        const char* shown;
    };
    // Factors free of the variable count as constants, so x*sin(y) by x only halves and raises x.
    // A tuple gives a definite integral: x from 0 to 1 is 1/2 - 0. Two variables integrate in
    // turn: x*y becomes x**2*y/2, then x**2*y**2/4. A sine, cosine or exponential needs an
    // argument linear in x, so sin(2*x) is accepted and sin(x**2) is refused, as are 1/x and
    // products such as x*sin(x).
    const Case cases[] = {
        {method(S("(x+1)**2"), "expand"), "Sym x**2 + 2*x + 1"},
        {method(S("x*(y+z)"), "expand"), "Sym x*y + x*z"},
        {method(S("sin(x*(y+1))"), "expand"), "Sym sin(x*y + x)"},
        {method(S("(x+1)**-2"), "expand"), "Sym (x + 1)**(-2)"},
        {method(S("(x+1)**2"), "integrate", {x}), "Sym x**3/3 + x**2 + x"},
        {method(S("x**2"), "integrate", {x}), "Sym x**3/3"},
        {method(S("5"), "integrate", {x}), "Sym 5*x"},
        {method(S("y"), "integrate", {str("x")}), "Sym x*y"},
        {method(S("x*sin(y)"), "integrate", {x}), "Sym x**2*sin(y)/2"},
        {method(S("x"), "integrate", {tuple_value_new({x, i(0), i(1)})}), "Sym 1/2"},
        {method(S("x*y"), "integrate", {x, y}), "Sym x**2*y**2/4"},
        {method(S("sin(2*x)"), "integrate", {x}), "Sym -cos(2*x)/2"},
        {method(S("3*cos(x)"), "integrate", {x}), "Sym 3*sin(x)"},
        {method(S("exp(x) + x"), "integrate", {x}), "Sym x**2/2 + exp(x)"},
        {method(S("e**(3*x)"), "integrate", {x}), "Sym exp(3*x)/3"},
        {method(S("x*sin(x)"), "integrate", {x}), "Unsupported(\"integrate of a non-polynomial\")"},
        {method(S("sin(x)**2"), "integrate", {x}), "Unsupported(\"integrate of a non-polynomial\")"},
        {method(S("sin(x**2)"), "integrate", {x}), "Unsupported(\"integrate of a non-polynomial\")"},
        {method(S("1/x"), "integrate", {x}), "Unsupported(\"integrate of a non-polynomial\")"},
        {method(S("5"), "integrate"), "Unsupported(\"integrate without a variable\")"},
        {method(S("x"), "integrate", {list_value_new({x})}), "Type(\"a variable is expected\")"},
    };
    for (const Case& c : cases) EXPECT_EQ(show(c.result), c.shown);
}

TEST(SymCalculus, SubsAndModuleFunctionsTable) {
    PyValue x = S("x"), y = S("y");
    // Both replacements must happen at once. Done one after the other, x - y would become y - y
    // and collapse to 0 instead of y - x.
    PyValue swap = dict_value_new({{x, y}, {y, x}});
    struct Case {
        PyResult result;
        const char* shown;
    };
    // A string names a variable as a key for subs, but has() does not match it and answers False.
    // N and evalf answer nan for an expression with a free symbol instead of failing, while sign
    // refuses it. sign settles pi - 4 from its numeric value, about -0.86. An empty prod gives 1,
    // the neutral factor.
    const Case cases[] = {
        {method(S("x**2 + 1"), "subs", {x, i(2)}), "Sym 5"},
        {method(S("x - y"), "subs", {swap}), "Sym y - x"},
        {method(S("x + 1"), "subs", {dict_value_new({{str("x"), i(1)}})}), "Sym 2"},
        {method(S("x"), "subs", {S("x*y"), i(1)}), "Type(\"a variable is expected\")"},
        {method(S("x"), "subs", {x, str("a")}), "Type(\"cannot use str as an expression\")"},
        {method(S("x"), "subs", {list_value_new({})}), "Type(\"subs() arguments\")"},
        {method(S("x"), "subs"), "Type(\".subs() missing an argument\")"},
        {method(S("sin(x)"), "subs", {x, i(0)}), "Sym 0"},
        {method(S("x*y"), "has", {x}), "Bool True"},
        {method(S("x*y"), "has", {str("x")}), "Bool False"},
        {method(S("x"), "frob"), "Unsupported(\"expression method .frob\")"},
        {fn("sign", {i(-3)}), "Sym -1"},
        {fn("sign", {S("pi - 4")}), "Sym -1"},
        {fn("sign", {S("x")}), "Unsupported(\"sign of x cannot be decided: it has no finite real value\")"},
        {fn("sign", {str("x")}), "Type(\"sign() of this value\")"},
        {fn("N", {S("pi")}), "Float 3.141592653589793"},
        {fn("N", {i(2)}), "Float 2.0"},
        {fn("N", {S("x")}), "Float nan"},
        {fn("N", {S("(-8)**(1/3)")}), "Complex (nan+nanj)"},
        {fn("prod", {list_value_new({})}), "Sym 1"},
        {fn("prod", {list_value_new({i(2), i(3)})}), "Sym 6"},
        {fn("sqrt", {i(4)}), "Sym 2"},
        {fn("Abs", {S("-x")}), "Sym Abs(x)"},
        {fn("frob", {i(1)}), "Unsupported(\"sympy.frob\")"},
        {method(S("x**2"), "evalf", {i(30)}), "Float nan"},
    };
    for (const Case& c : cases) EXPECT_EQ(show(c.result), c.shown);
}

TEST(SymCalculus, SignOfExpWithANonFiniteIntermediateFails) {
    // exp(1000) overflows a double: the difference is inf - inf.
    PyValue e = value_sub(fn("exp", {i(1000)}).take(), fn("exp", {i(1001)}).take()).take();
    // exp(1001) is plainly the larger, yet neither term fits a double, so the numeric difference
    // has no sign to read. The refusal is expected in place of a guess.
    EXPECT_EQ(show(fn("sign", {e})),
              "Unsupported(\"sign of -exp(1001) + exp(1000) cannot be decided: it has no finite real value\")");
    // The same shape with finite values is decided: about 22026 - 59874 is negative.
    EXPECT_EQ(show(fn("sign", {value_sub(fn("exp", {i(10)}).take(), fn("exp", {i(11)}).take()).take()})), "Sym -1");
}

TEST(SymPoly, ArithmeticMethodsAndText) {
    PyValue x = S("x");
    // The generator is passed as a string and defaults to x. take() relies on the polynomial being
    // accepted, so refusals are tested through fn directly in the table.
    auto poly = [&](const char* f, const char* g = "x") { return fn("Poly", {S(f), str(g)}).take(); };
    struct Case {
        PyResult result;
        const char* shown;
    };
    // The zero comes from cancellation, not from a literal 0, so the sum must drop its vanished
    // leading terms. What remains is the single coefficient 0, with a degree of minus infinity as
    // a Float instead of an Int.
    PyValue zero = value_add(poly("x**2 - 1"), poly("1 - x**2")).take();
    // Results stay polynomials while the operands allow it: 1/2 and 0.25 join as exact rationals,
    // but a foreign symbol, a division or the power 513 gives a plain expression. The kind of the
    // point decides the kind of eval: 1/2 gives the exact 5/4 and 0.5 the Float 1.25. sqf_list
    // takes the constant out first, so 2*x**3 - 2*x is 2 times x**3 - x, and a constant has no
    // factors. sqf_part keeps one copy of each factor: (x - 1)*(x + 2) is x**2 + x - 2.
    const Case cases[] = {
        {PyResult(zero), "Poly Poly(0, x, domain='QQ')"},
        {method(zero, "degree"), "Float -inf"},
        {method(zero, "all_coeffs"), "List [0]"},
        {method(value_mul(poly("x"), poly("x + 1")).take(), "all_coeffs"), "List [1, 1, 0]"},
        {value_pow(poly("x + 1"), i(3)), "Poly Poly(x**3 + 3*x**2 + 3*x + 1, x, domain='QQ')"},
        {value_pow(poly("x"), i(0)), "Poly Poly(1, x, domain='QQ')"},
        {value_pow(poly("x"), i(513)), "Sym x**513"},
        {value_add(poly("x"), fraction_value_new(mpq_class(1, 2))), "Poly Poly(x + 1/2, x, domain='QQ')"},
        {value_add(poly("x"), PyValue::from_float(0.25)), "Poly Poly(x + 1/4, x, domain='QQ')"},
        {value_add(poly("x"), S("y")), "Sym x + y"},
        // Polynomials in different generators fall back to an expression.
        {value_add(poly("x"), poly("y", "y")), "Sym x + y"},
        {value_truediv(poly("x"), i(2)), "Sym x/2"},
        {method(poly("x**2 + 1"), "eval", {fraction_value_new(mpq_class(1, 2))}), "Sym 5/4"},
        {method(poly("x**2 + 1"), "eval", {PyValue::from_float(0.5)}), "Float 1.25"},
        {method(poly("x**2 + 1"), "eval"), "Type(\"eval() needs a point\")"},
        {method(poly("2*x + 4"), "monic"), "Poly Poly(x + 2, x, domain='QQ')"},
        {method(poly("2*x + 1"), "integrate"), "Poly Poly(x**2 + x, x, domain='QQ')"},
        {method(poly("3"), "diff"), "Poly Poly(0, x, domain='QQ')"},
        {method(poly("x**3 + 2"), "degree"), "Int 3"},
        {method(poly("(x - 1)**2*(x + 2)"), "sqf_list"),
         "Tuple (1, [(Poly(x + 2, x, domain='QQ'), 1), (Poly(x - 1, x, domain='QQ'), 2)])"},
        {method(poly("2*x**3 - 2*x"), "sqf_list"), "Tuple (2, [(Poly(x**3 - x, x, domain='QQ'), 1)])"},
        {method(poly("5"), "sqf_list"), "Tuple (5, [])"},
        {method(poly("(x - 1)**2*(x + 2)"), "sqf_part"), "Poly Poly(x**2 + x - 2, x, domain='QQ')"},
        {method(poly("x"), "frob"), "Unsupported(\"polynomial method .frob\")"},
        {fn("Poly", {S("sin(x)"), x}), "Other(\"PolynomialError\")"},
        {fn("Poly", {S("sqrt(x)"), x}), "Other(\"PolynomialError\")"},
        {fn("Poly", {S("x")}), "Unsupported(\"Poly without a generator\")"},
    };
    for (const Case& c : cases) EXPECT_EQ(show(c.result), c.shown);
}

TEST(SymPoly, SymbolicCoefficientsAnswerThreeMethodsAndFallBackInArithmetic) {
    // The coefficient of x**2 is the symbol y, so the polynomial cannot be held with rational
    // coefficients. Its list still runs from the highest power down and includes the absent
    // constant as 0.
    PyValue p = fn("Poly", {S("y*x**2 + 2*x"), str("x")}).take();
    EXPECT_EQ(show(method(p, "degree")), "Int 2");
    EXPECT_EQ(show(method(p, "all_coeffs")), "List [y, 2, 0]");
    EXPECT_EQ(show(method(p, "as_expr")), "Sym y*x**2 + 2*x");
    // The refusal speaks of irrational coefficients, and symbolic ones such as y fall under the
    // same message.
    EXPECT_EQ(show(method(p, "monic")), "Unsupported(\"method .monic of a polynomial with irrational coefficients\")");
    // Not a zero polynomial: it takes part in arithmetic as its expression.
    EXPECT_EQ(show(value_add(fn("Poly", {S("x"), str("x")}).take(), p)), "Sym y*x**2 + 3*x");
    EXPECT_TRUE(value_truthy(p));
}

}  // namespace
}  // namespace qv::test
