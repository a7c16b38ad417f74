/*
 * Checks the path from a unit's text to an SI value: parse_unit turns the text into a factor, a
 * dimension of rational exponents and an offset, and convert_to_si applies them to a number. The
 * layers underneath are tested by themselves too: exponent text, dimension arithmetic, the symbol
 * table and the rewriting of typographic characters. Most tests loop over a table of rows, and the
 * helpers parsed and error_of wrap parse_unit so that a failing row names its text. The tests
 * share no mutable state and can run in any order.
 */
#include "qv-engine/src/units/unit_char.hpp"
#include "qv-engine/src/units/units.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using qv::Dimension;
using qv::Exponent;
using qv::parse_rational_exponent;
using qv::parse_unit;
using qv::ParsedUnit;

// Exponents of kg, m, s, A, K, mol, cd, rad.
Dimension dim(int kg, int m, int s, int A = 0, int K = 0, int mol = 0, int cd = 0, int rad = 0) {
    // An exponent's position is its meaning, so exps[1] in the tests below is the power of the
    // metre and exps[2] that of the second. With the defaults, dim(0, 1, -1) is m/s.
    return qv::whole_dimension({kg, m, s, A, K, mol, cd, rad});
}

// Writes the exponents in index order, so a mismatch can be read in the failure output. The square
// root of a metre starts "0 1/2 0 ". An unreduced 2/4 would print differently from 1/2, so
// comparing these strings also checks that exponents are in lowest terms.
std::string show(const Dimension& d) {
    std::string out;
    for (const Exponent& e : d.exps) {
        out += std::to_string(e.num);
        if (e.den != 1) out += "/" + std::to_string(e.den);
        out += ' ';
    }
    return out;
}

ParsedUnit parsed(std::string_view text) {
    const qv::UnitParse p = parse_unit(text);
    EXPECT_TRUE(p) << "'" << text << "' failed: " << p.error;
    // The expectation above does not stop the test, so a failed parse must not be dereferenced; a
    // default unit lets the remaining rows run.
    return p ? *p.unit : ParsedUnit{};
}

// Hands back the message even when the text parsed, so the caller can compare the full wording in
// one expression.
std::string error_of(std::string_view text) {
    const qv::UnitParse p = parse_unit(text);
    EXPECT_FALSE(p) << "'" << text << "' parsed";
    return p.error;
}

struct UnitCase {
    const char* text;
    double factor;
    Dimension dim;
    // Only the degree Celsius rows set this; other rows expect no offset.
    double offset = 0.0;
};

// Expected dimensions are worked out in base units. For C^2/(N*m^2), C is A*s and N is kg*m/s^2,
// so the numerator is A^2*s^2, the denominator kg*m^3/s^2, and the quotient has kg -1, m -3, s 4,
// A 2.
TEST(ParseUnit, FactorsDimensionsAndOffsets) {
    const Dimension speed = dim(0, 1, -1);
    const Dimension energy = dim(1, 2, -2);
    Dimension root_length;
    // dim takes whole numbers only, so a fractional exponent is set by hand.
    root_length.exps[1] = Exponent{1, 2};
    // A prefix belongs to its symbol and is raised with it: km^2 is 1000 squared, or 1e6. Masses
    // are counted in kilograms, so mg is 0.001 * 0.001 = 1e-6 and Gg is 1e9 * 0.001 = 1e6. One rpm
    // is 2*pi/60 rad/s, which gives 0.1047 and a radian exponent of 1, unlike Hz.
    const UnitCase cases[] = {
        {"km/h", 1000.0 / 3600.0, speed},
        {"kg*m^2/s^2", 1, energy},
        {"J/(mol*K)", 1, dim(1, 2, -2, 0, -1, -1)},
        {"C^2/(N*m^2)", 1, dim(-1, -3, 4, 2)},
        {"m/s/s", 1, dim(0, 1, -2)},
        {"m/s^2", 1, dim(0, 1, -2)},
        {"(m/s)^2", 1, dim(0, 2, -2)},
        {"m ^2", 1, dim(0, 2, 0)},
        {"  m / s  ", 1, speed},
        {"m^(1/2)", 1, root_length},
        {"m^0.5", 1, root_length},
        {"m^( -1 / 2 )", 1, [] { Dimension d; d.exps[1] = Exponent{-1, 2}; return d; }()},
        {"km^2", 1e6, dim(0, 2, 0)},
        {"m^(-0)", 1, Dimension{}},
        {"1", 1, Dimension{}},
        {"1/s", 1, dim(0, 0, -1)},
        {"1 / s", 1, dim(0, 0, -1)},
        {"(1)^2", 1, Dimension{}},
        {"%", 0.01, Dimension{}},
        {"%^2", 0.01 * 0.01, Dimension{}},
        // Degrees Celsius alone keep their offset, also inside parentheses.
        {"degC", 1, dim(0, 0, 0, 0, 1), 273.15},
        {"\u00B0C", 1, dim(0, 0, 0, 0, 1), 273.15},
        {"(degC)", 1, dim(0, 0, 0, 0, 1), 273.15},
        {"((\u00B0C))", 1, dim(0, 0, 0, 0, 1), 273.15},
        {"K", 1, dim(0, 0, 0, 0, 1)},
        // Angles are a base dimension of their own.
        {"deg", 0.017453292519943295, dim(0, 0, 0, 0, 0, 0, 0, 1)},
        {"\u00B0", 0.017453292519943295, dim(0, 0, 0, 0, 0, 0, 0, 1)},
        {"rev", 6.283185307179586, dim(0, 0, 0, 0, 0, 0, 0, 1)},
        {"rpm", 0.10471975511965977, dim(0, 0, -1, 0, 0, 0, 0, 1)},
        {"mrad", 0.001, dim(0, 0, 0, 0, 0, 0, 0, 1)},
        {"Hz", 1, dim(0, 0, -1)},
        // A whole symbol wins over a prefixed reading.
        {"m", 1, dim(0, 1, 0)},
        {"min", 60, dim(0, 0, 1)},
        {"mi", 1609.344, dim(0, 1, 0)},
        {"mph", 0.44704, speed},
        {"mmHg", 133.322387415, dim(1, -1, -2)},
        {"Pa", 1, dim(1, -1, -2)},
        {"cd", 1, dim(0, 0, 0, 0, 0, 0, 1)},
        {"h", 3600, dim(0, 0, 1)},
        {"kg", 1, dim(1, 0, 0)},
        {"Cal", 4184, energy},
        // Prefixes before prefixable symbols; the gram carries the kilogram base.
        {"mm", 0.001, dim(0, 1, 0)},
        {"ms", 0.001, dim(0, 0, 1)},
        {"mg", 1e-6, dim(1, 0, 0)},
        {"Gg", 1e6, dim(1, 0, 0)},
        {"cm", 0.01, dim(0, 1, 0)},
        {"kWh", 3.6e6, energy},
        {"kcal", 4184, energy},
        {"MeV", 1e6 * 1.602176634e-19, energy},
        {"mL", 1e-6, dim(0, 3, 0)},
        {"kPa", 1000, dim(1, -1, -2)},
        {"mmol", 0.001, dim(0, 0, 0, 0, 0, 1)},
        {"nm", 1e-9, dim(0, 1, 0)},
        {"pF", 1e-12, dim(-1, -2, 4, 2)},
        {"fs", 1e-15, dim(0, 0, 1)},
        {"um", 1e-6, dim(0, 1, 0)},
        {"\u00B5m", 1e-6, dim(0, 1, 0)},
        {"\u03BCs", 1e-6, dim(0, 0, 1)},
        {"k\u03A9", 1000, dim(1, 2, -3, -2)},
        {"\u03A9*m", 1, dim(1, 3, -3, -2)},
        {"kohm", 1000, dim(1, 2, -3, -2)},
        {"mho", 1, dim(-1, -2, 3, 2)},
        {"MVAr", 1e6, dim(1, 2, -3)},
        // Surveyors' units by their exact definitions (the nearest doubles of
        // 1200/3937 m to the US survey foot, 66 feet to the chain, 100 links to it).
        {"ftUS", 0.3048006096012192, dim(0, 1, 0)},
        {"miUS", 1609.3472186944373, dim(0, 1, 0)},
        {"chUS", 20.116840233680467, dim(0, 1, 0)},
        {"lkUS", 0.20116840233680466, dim(0, 1, 0)},
        {"ch", 20.1168, dim(0, 1, 0)},
        {"lk", 0.201168, dim(0, 1, 0)},
        {"ftCl", 0.3047972654, dim(0, 1, 0)},
        {"hm", 100, dim(0, 1, 0)},
        {"ha", 10000, dim(0, 2, 0)},
    };
    for (const UnitCase& c : cases) {
        SCOPED_TRACE(c.text);
        const ParsedUnit u = parsed(c.text);
        // Compared without tolerance, so a new row needs the exact double the parser reaches; a
        // rounded decimal would fail.
        EXPECT_EQ(u.factor, c.factor);
        EXPECT_EQ(show(u.dim), show(c.dim));
        EXPECT_EQ(u.offset, c.offset);
    }
}

TEST(ParseUnit, EquivalentSpellingsAgree) {
    const std::vector<std::vector<const char*>> groups = {
        // Characters are rewritten before "**" is read: "·*" and "··" become "^".
        {"m^2", "m**2", "m\u00B2", "m * m", "(m)^(2)", "m^(4/2)", "m^2.0", "m\u00B7*2", "m\u22C5\u00B72"},
        {"m^3", "m\u00B3", "m**3"},
        {"s^-1", "s^(-1)", "s^\u22121", "s**-1", "1/s", "Hz"},
        {"J", "kg*m^2/s^2", "N*m", "N\u00B7m", "N\u22C5m", "Nm", "W*s", "V*A*s"},
        {"ohm", "\u03A9", "V/A", "1/S", "1/mho"},
    };
    for (const auto& group : groups) {
        // The first spelling is the reference for its group, so a fault in it shows up as a
        // mismatch on the other rows.
        const ParsedUnit first = parsed(group[0]);
        for (const char* text : group) {
            SCOPED_TRACE(text);
            const ParsedUnit u = parsed(text);
            EXPECT_EQ(show(u.dim), show(first.dim));
            // This comparison allows four units in the last place, since spellings may reach the
            // same factor through different products and quotients.
            EXPECT_DOUBLE_EQ(u.factor, first.factor);
            EXPECT_EQ(u.offset, 0.0);
        }
    }
}

// Rows pin the exact wording and, where a text has several faults, which one is reported. A
// decimal exponent is accepted bare but not in parentheses, so m^0.5 parses and m^(0.5) does not.
// Adjacent symbols are no product: kNm is unknown although Nm is a symbol. An offset unit is
// refused even where the operation would change nothing, as in degC*1 and degC^1. In the last row
// the two exponents of m add up to one more than INT64_MAX.
TEST(ParseUnit, FailureMessages) {
    const struct {
        std::string text;
        std::string message;
    } cases[] = {
        {"", "empty or oversized unit"},
        {"   ", "empty or oversized unit"},
        {"\u3000\u00A0", "empty or oversized unit"},
        // Grammar and token faults name the caller's text unchanged.
        {"m^(0.5)", "not a unit: m^(0.5)"},
        {"m/s)", "not a unit: m/s)"},
        {"N m", "not a unit: N m"},
        {"m/", "not a unit: m/"},
        {"m*", "not a unit: m*"},
        {"*m", "not a unit: *m"},
        {"m/*s", "not a unit: m/*s"},
        {"^2", "not a unit: ^2"},
        {")", "not a unit: )"},
        {"(", "not a unit: ("},
        {"()", "not a unit: ()"},
        {"m2", "not a unit: m2"},
        {"m^ 2", "not a unit: m^ 2"},
        {"m / s ^ 2", "not a unit: m / s ^ 2"},
        {"m^2^3", "not a unit: m^2^3"},
        {"m***2", "not a unit: m***2"},
        {"m^+2", "not a unit: m^+2"},
        {"m^-", "not a unit: m^-"},
        {"m^2.", "not a unit: m^2."},
        {"m^.5", "not a unit: m^.5"},
        {"m^(1/2", "not a unit: m^(1/2"},
        {"m^(1/)", "not a unit: m^(1/)"},
        {"m^(1/-2)", "not a unit: m^(1/-2)"},
        {"m^(1/0)", "not a unit: m^(1/0)"},
        {"m^99999999999999999999", "not a unit: m^99999999999999999999"},
        {"m^0.1234567890123456789", "not a unit: m^0.1234567890123456789"},
        {"1s", "not a unit: 1s"},
        {"1_m", "not a unit: 1_m"},
        {"1\u00B5m", "not a unit: 1\u00B5m"},
        {"10", "not a unit: 10"},
        {"1.5", "not a unit: 1.5"},
        {"2/s", "not a unit: 2/s"},
        {"10 m", "not a unit: 10 m"},
        {"1 s", "not a unit: 1 s"},
        {"m+s", "not a unit: m+s"},
        {"[m]", "not a unit: [m]"},
        {"\u2126", "not a unit: \u2126"},  // the ohm sign is not the Greek omega
        {" m m ", "not a unit:  m m "},
        {"m\xFF", "not a unit: m\xFF"},
        {"(m/s", "unbalanced parenthesis"},
        {"(m s)", "unbalanced parenthesis"},
        {"((m)", "unbalanced parenthesis"},
        {"furlong", "unknown unit: furlong"},
        {"m/furlong", "unknown unit: furlong"},
        {"kt", "unknown unit: kt"},
        {"kmin", "unknown unit: kmin"},
        {"mkg", "unknown unit: mkg"},
        {"kNm", "unknown unit: kNm"},
        {"kh", "unknown unit: kh"},
        {"mdeg", "unknown unit: mdeg"},
        {"\u00B0F", "unknown unit: \u00B0F"},
        {"degF", "unknown unit: degF"},
        {"k", "unknown unit: k"},
        {"\u00B5", "unknown unit: \u00B5"},
        {"Tm", "unknown unit: Tm"},
        {"degC/s", "an offset unit cannot be combined with another unit"},
        {"1/degC", "an offset unit cannot be combined with another unit"},
        {"J/degC", "an offset unit cannot be combined with another unit"},
        {"degC*1", "an offset unit cannot be combined with another unit"},
        {"degC^2", "an offset unit cannot be raised to a power"},
        {"degC^1", "an offset unit cannot be raised to a power"},
        {"(\u00B0C)^(1/1)", "an offset unit cannot be raised to a power"},
        // Token faults come before grammar faults, symbols are resolved in order.
        {"(m/s 2", "not a unit: (m/s 2"},
        {"degC/furlong", "unknown unit: furlong"},
        {"degC^(1/0)", "not a unit: degC^(1/0)"},
        // Exponents whose arithmetic leaves 64 bits are refused.
        {"m^(1/999999999999)*m^(1/999999999998)",
         "not a unit: m^(1/999999999999)*m^(1/999999999998)"},
        {"m^9223372036854775807*m", "not a unit: m^9223372036854775807*m"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(error_of(c.text), c.message) << "for '" << c.text << "'";
    }
}

TEST(ParseUnit, LengthLimitCountsCharactersAfterRewriting) {
    std::string per_second;
    // Adds 28 times two characters, 56 in all; with the four of "m /s" that makes exactly 60, the
    // longest text accepted.
    for (int i = 0; i < 28; ++i) per_second += "/s";
    const std::string sixty = "m /s" + per_second;        // 60 code points
    const std::string sixty_one = "m  /s" + per_second;   // 61
    // The checks below sit on the edge of the limit and mean nothing if this count is off, so the
    // test stops here when it fails.
    ASSERT_EQ(sixty.size(), 60u);
    EXPECT_TRUE(parse_unit(sixty));
    EXPECT_TRUE(parse_unit("\t " + sixty + " \u00A0"));  // trimmed before counting
    // The extra space stands inside the text, so unlike the outer blanks it is counted.
    EXPECT_EQ(error_of(sixty_one), "empty or oversized unit");

    // 60 code points as written, 61 once "²" has become "^2".
    const std::string squared = "m" + per_second + "/s\u00B2";
    EXPECT_EQ(error_of(squared), "empty or oversized unit");
    // Without the exponent the same text has 59 characters and parses, so the refusal above comes
    // from the rewritten "²" alone.
    EXPECT_TRUE(parse_unit("m" + per_second + "/s"));

    // A character of several bytes counts once.
    std::string omegas;
    for (int i = 0; i < 29; ++i) omegas += "\u03A9*";   // 58 code points
    EXPECT_TRUE(parse_unit(omegas + "k\u03A9"));          // 60, 119 bytes
    // 58 characters plus the three of "Ω^2" make 61, one too many.
    EXPECT_EQ(error_of(omegas + "\u03A9^2"), "empty or oversized unit");
}

// The expected fraction is in lowest terms with the sign on the numerator.
struct ExponentCase {
    const char* text;
    int64_t num;
    int64_t den;
};

TEST(ParseRationalExponent, ReadsIntegersFractionsAndDecimals) {
    const ExponentCase cases[] = {
        {"2/4", 1, 2},
        {"1/-2", -1, 2},
        {"-1/-2", 1, 2},
        {"0/5", 0, 1},
        {" 3 / 6 ", 1, 2},
        {"+6/+4", 3, 2},
        {"-0.25", -1, 4},
        {".5", 1, 2},
        {"5.", 5, 1},
        {"-.5", -1, 2},
        {"--0.5", -1, 2},
        {"+-0.5", 1, 2},
        {"2.50", 5, 2},
        {"0.123456789012345678", 61728394506172839, 500000000000000000},
        {"+3", 3, 1},
        {"-0", 0, 1},
        {"-2", -2, 1},
        {"\u00A07\u3000", 7, 1},
        {"9223372036854775807", INT64_MAX, 1},
        {"-9223372036854775808", INT64_MIN, 1},
    };
    for (const ExponentCase& c : cases) {
        SCOPED_TRACE(c.text);
        const auto e = parse_rational_exponent(c.text);
        // Stops at the first row that cannot be read, because the lines below dereference the
        // result.
        ASSERT_TRUE(e.has_value());
        EXPECT_EQ(e->num, c.num);
        EXPECT_EQ(e->den, c.den);
    }
}

TEST(ParseRationalExponent, RefusesWhatIsNotARationalNumber) {
    // Nineteen decimals would need the denominator 10^19, beyond 64 bits. INT64_MIN is accepted as
    // a numerator but not as a denominator, because moving its sign to the numerator would need
    // +2^63. A fraction takes whole numbers only, so 1.5/2 is refused, and a digit outside ASCII
    // is no digit here.
    for (const char* text : {"", " ", "+", "-", "3/0", "1.5/2", "1/2/3", "/2", "2/", "1.2.3",
                             "1e3", ".", "-.", "0.1234567890123456789", "9223372036854775808",
                             "-9223372036854775809", "99999999999999999999/2", "1/-9223372036854775808",
                             "++3", "+-3", "3 4", "1x", "\u0663", "1. 5"}) {
        EXPECT_FALSE(parse_rational_exponent(text).has_value()) << "'" << text << "'";
    }
}

TEST(DimensionArithmetic, ReducesAndRefusesOverflow) {
    Dimension half;
    half.exps[1] = Exponent{1, 2};
    Dimension third;
    third.exps[1] = Exponent{1, 3};
    third.exps[2] = Exponent{-2, 1};

    // 1/2 + 1/3 = 5/6 for the metre, while the second, absent from the first operand, keeps its
    // -2.
    const auto sum = qv::add_dimensions(half, third);
    ASSERT_TRUE(sum);
    EXPECT_EQ(sum->exps[1], (Exponent{5, 6}));
    EXPECT_EQ(sum->exps[2], (Exponent{-2, 1}));

    const auto zero = qv::subtract_dimensions(half, half);
    ASSERT_TRUE(zero);
    EXPECT_TRUE(zero->dimensionless());

    // Each exponent is multiplied by the power: 1/3 * -3/4 = -1/4 and -2 * -3/4 = 3/2.
    const auto scaled = qv::scale_dimension(third, 3, -4);  // power -3/4
    ASSERT_TRUE(scaled);
    EXPECT_EQ(scaled->exps[1], (Exponent{-1, 4}));
    EXPECT_EQ(scaled->exps[2], (Exponent{3, 2}));

    EXPECT_FALSE(qv::scale_dimension(third, 1, 0));
    Dimension huge;
    huge.exps[0] = Exponent{INT64_MAX, 1};
    EXPECT_FALSE(qv::add_dimensions(huge, dim(1, 0, 0)));
    // -2 - INT64_MAX is one below INT64_MIN; with -1 the result would still have fitted.
    EXPECT_FALSE(qv::subtract_dimensions(dim(-2, 0, 0), huge));
    EXPECT_FALSE(qv::scale_dimension(huge, 2, 1));
    // Denominators whose product leaves 64 bits.
    Dimension tiny_a;
    tiny_a.exps[0] = Exponent{1, INT64_MAX};
    Dimension tiny_b;
    tiny_b.exps[0] = Exponent{1, INT64_MAX - 1};
    // Neighbouring integers share no factor, so the common denominator is the full product and no
    // reduction can bring it back into range.
    EXPECT_FALSE(qv::add_dimensions(tiny_a, tiny_b));
    // ... but an exact result that fits is kept: 1/(2^62) + 1/(2^62) = 1/(2^61).
    Dimension quarter;
    quarter.exps[0] = Exponent{1, int64_t{1} << 62};
    // Multiplying the denominators directly would give 2^124, so the sum has to be reduced before
    // it is judged too large.
    const auto doubled = qv::add_dimensions(quarter, quarter);
    ASSERT_TRUE(doubled);
    EXPECT_EQ(doubled->exps[0], (Exponent{1, int64_t{1} << 61}));

    // The sign moves to the numerator and the common factor 2 is divided out; zero becomes 0/1
    // whatever its denominator was.
    EXPECT_EQ(qv::make_exponent(6, -4), (Exponent{-3, 2}));
    EXPECT_EQ(qv::make_exponent(0, -7), (Exponent{0, 1}));
    EXPECT_FALSE(qv::make_exponent(1, 0));
    EXPECT_FALSE(qv::make_exponent(1, INT64_MIN));
}

// The lookup takes whole symbols only and heeds case. It strips no prefix and accepts neither a
// shortened nor a lengthened name, such as mmH or mmHgX. The degree units are absent from it
// although parse_unit reads them.
TEST(UnitSymbol, FindsEveryTableSymbolExactly) {
    for (const char* symbol : {"%", "A", "C", "F", "H", "J", "K", "L", "N", "S", "T", "V", "W", "g",
                               "h", "m", "s", "t", "kg", "cd", "hr", "Pa", "Hz", "\u03A9", "Wb", "eV",
                               "Wh", "Nm", "ft", "mi", "yd", "hp", "yr", "VA", "mol", "rad", "min",
                               "day", "atm", "bar", "ohm", "mph", "cal", "Cal", "rpm", "var", "VAr",
                               "mho", "mmHg", "ftUS", "miUS", "ch", "lk", "chUS", "lkUS", "ftCl", "hm", "ha"}) {
        const qv::UnitEntry* e = qv::unit_symbol(symbol);
        // The pointer is used on the next line, so a missing symbol has to end the test here.
        ASSERT_NE(e, nullptr) << symbol;
        EXPECT_EQ(e->symbol, symbol);
    }
    for (const char* symbol : {"", "M", "k", "KG", "mmH", "mmHgX", "deg", "degC", "\u2126", "furlong", "ftus", "are", "a"}) {
        EXPECT_EQ(qv::unit_symbol(symbol), nullptr) << symbol;
    }
    // The kilogram already carries a prefix, so a further one must go on the gram: mg parses
    // above, mkg is unknown.
    EXPECT_FALSE(qv::unit_symbol("kg")->prefixable);
    EXPECT_TRUE(qv::unit_symbol("g")->prefixable);
}

// One character can become two, as "²" does, which is why length is counted after this step.
// Characters without a rewriting come back as their own UTF-8 text, including one that needs four
// bytes.
TEST(NormalizeUnitChar, RewritesTypographicCharacters) {
    EXPECT_EQ(qv::normalize_unit_char(U'\u00B2'), "^2");
    EXPECT_EQ(qv::normalize_unit_char(U'\u00B3'), "^3");
    EXPECT_EQ(qv::normalize_unit_char(U'\u00B7'), "*");
    EXPECT_EQ(qv::normalize_unit_char(U'\u22C5'), "*");
    EXPECT_EQ(qv::normalize_unit_char(U'\u2212'), "-");
    EXPECT_EQ(qv::normalize_unit_char(U'm'), "m");
    EXPECT_EQ(qv::normalize_unit_char(U'\u00B0'), "\u00B0");
    EXPECT_EQ(qv::normalize_unit_char(U'\u2126'), "\u2126");
    EXPECT_EQ(qv::normalize_unit_char(U'\U0001D400'), "\U0001D400");
}

// Kinds as a pack declares them: dimension and difference flag.
struct Kind {
    Dimension dim;
    // When set, the offset is left out: a rise of 25 degC is 25 K, while a temperature of 25 degC
    // is 298.15 K.
    bool difference = false;
};

// The result is value * factor + offset: 36 km/h is 36 * 1000 / 3600 = 10 m/s, and 0 degC is
// 273.15 K. Kelvin has no offset, so 300 K gives the same number for a temperature and for a
// difference.
TEST(ConvertToSi, AppliesFactorThenOffset) {
    const Kind speed{dim(0, 1, -1)};
    const Kind temperature{dim(0, 0, 0, 0, 1)};
    const Kind temperature_difference{dim(0, 0, 0, 0, 1), true};
    const Kind angle{dim(0, 0, 0, 0, 0, 0, 0, 1)};
    const Kind length{dim(0, 1, 0)};
    const Kind energy{dim(1, 2, -2)};
    const Kind pressure{dim(1, -1, -2)};
    const struct {
        double v;
        const char* unit;
        Kind kind;
        double si;
    } cases[] = {
        {36, "km/h", speed, 10.0},
        {25, "degC", temperature, 298.15},
        {25, "\u00B0C", temperature, 298.15},
        {25, "degC", temperature_difference, 25.0},
        {0, "degC", temperature, 273.15},
        {300, "K", temperature, 300.0},
        {300, "K", temperature_difference, 300.0},
        {90, "deg", angle, 1.5707963267948966},
        {3, "km", length, 3000.0},
        {0.5, "mi", length, 804.672},
        {2, "kWh", energy, 7.2e6},
        {1, "atm", pressure, 101325.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.v) + " " + c.unit);
        const qv::SiConversion r = qv::convert_to_si(c.v, c.unit, c.kind.dim, c.kind.difference);
        // Checked first, since the number means something only after a conversion; the parser's
        // message is printed if the unit was the cause.
        ASSERT_EQ(r.status, qv::SiStatus::converted) << r.unit_error;
        EXPECT_EQ(r.si, c.si);
    }
}

// The radian counts as a dimension, so rpm converts to an angular frequency but not to a plain
// one, Hz the other way round, and the bare number "1" is no angle.
TEST(ConvertToSi, RefusesOtherDimensionsAndUnreadableUnits) {
    const Dimension frequency = dim(0, 0, -1);
    const Dimension angular_frequency = dim(0, 0, -1, 0, 0, 0, 0, 1);
    const Dimension length = dim(0, 1, 0);
    const Dimension angle = dim(0, 0, 0, 0, 0, 0, 0, 1);

    EXPECT_EQ(qv::convert_to_si(60, "rpm", angular_frequency, false).si, 60 * 0.10471975511965977);
    EXPECT_EQ(qv::convert_to_si(60, "rad/s", angular_frequency, false).status, qv::SiStatus::converted);
    EXPECT_EQ(qv::convert_to_si(60, "rpm", frequency, false).status, qv::SiStatus::wrong_dimension);
    EXPECT_EQ(qv::convert_to_si(60, "Hz", angular_frequency, false).status, qv::SiStatus::wrong_dimension);
    EXPECT_EQ(qv::convert_to_si(3, "s", length, false).status, qv::SiStatus::wrong_dimension);
    EXPECT_EQ(qv::convert_to_si(3, "1", angle, false).status, qv::SiStatus::wrong_dimension);

    // A unit that cannot be read has a status of its own, apart from a wrong dimension, and passes
    // on the parser's message unchanged.
    const qv::SiConversion bad = qv::convert_to_si(3, "furlong", length, false);
    EXPECT_EQ(bad.status, qv::SiStatus::unreadable_unit);
    EXPECT_EQ(bad.unit_error, "unknown unit: furlong");
}

}  // namespace
