// Units and physical dimensions: exact rational dimension vectors, the unit
// text parser ("km/h", "kg*m^2/s^2", "degC", "1"), the table of unit symbols
// with their factors to SI, and the conversion of a value written in a unit
// to the SI value of a quantity kind.
//
// Everything here is a pure function of its arguments; the tables are
// constant data, so any thread may call in at any time. Failures are values:
// a parse gives either a ParsedUnit or one message text.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qv {

// One exact rational number num/den: den > 0, lowest terms, zero is 0/1.
// Because of the invariants, field-wise equality is rational equality.
struct Exponent {
    int64_t num = 0;
    int64_t den = 1;

    friend bool operator==(const Exponent&, const Exponent&) = default;
};

// num/den reduced to lowest terms with the sign on the numerator; nothing
// when den is 0 or the reduced fraction does not fit 64 bits (1/INT64_MIN).
std::optional<Exponent> make_exponent(int64_t num, int64_t den);

// Positions of the base dimensions in a Dimension, with their SI base units.
enum class BaseDimension : int {
    mass = 0,                // kg
    length = 1,              // m
    time = 2,                // s
    electric_current = 3,    // A
    temperature = 4,         // K
    amount = 5,              // mol
    luminous_intensity = 6,  // cd
    angle = 7,               // rad
};

inline constexpr int dimension_count = 8;

// The exponents of the eight base dimensions, in the order of BaseDimension.
// Angle is a base dimension of its own, so "rpm" (s^-1 rad) and "Hz" (s^-1)
// are not interchangeable.
struct Dimension {
    std::array<Exponent, dimension_count> exps{};

    Exponent& operator[](BaseDimension b) { return exps[static_cast<int>(b)]; }
    const Exponent& operator[](BaseDimension b) const { return exps[static_cast<int>(b)]; }
    bool dimensionless() const { return *this == Dimension{}; }

    friend bool operator==(const Dimension&, const Dimension&) = default;
};

// A dimension with whole exponents, in the order of BaseDimension.
constexpr Dimension whole_dimension(std::array<int, dimension_count> e) {
    Dimension d;
    for (int i = 0; i < dimension_count; ++i) d.exps[i] = Exponent{e[i], 1};
    return d;
}

// Dimension arithmetic, exponent by exponent. Each gives nothing when an
// exponent leaves the 64-bit range (only possible with exponents of many
// digits); scale_dimension also when q is 0.
std::optional<Dimension> add_dimensions(const Dimension& a, const Dimension& b);       // a·b
std::optional<Dimension> subtract_dimensions(const Dimension& a, const Dimension& b);  // a/b
std::optional<Dimension> scale_dimension(const Dimension& d, int64_t p, int64_t q);    // d^(p/q)

// The same in place, for the unit parser's hot path: false on overflow, and
// `d` is then left in an unspecified state.
bool multiply_dimension_into(Dimension& d, const Dimension& other);
bool divide_dimension_into(Dimension& d, const Dimension& other);
bool scale_dimension_in_place(Dimension& d, int64_t p, int64_t q);

// A parsed unit text. A value v written in the unit is v * factor + offset in
// SI; offset is 273.15 for degrees Celsius and 0 for every other unit.
struct ParsedUnit {
    Dimension dim;
    double factor = 1.0;
    double offset = 0.0;
};

// One row of the unit table. Exponents of dim are whole numbers.
struct UnitEntry {
    std::string_view symbol;  // matched exactly and case-sensitively
    double factor;            // SI value of one unit
    Dimension dim;
    bool prefixable;          // accepts a decimal prefix ("k", "m", "µ" ...)
};

// The unit table: the entry whose symbol is exactly `symbol`, or null.
// Symbols are one to four bytes; anything longer is not in the table.
const UnitEntry* unit_symbol(std::string_view symbol);

// The special symbols outside the table, which take no prefix: "°", "deg",
// "rev" (angles) and "degC", "°C" (temperature with an offset).
std::optional<ParsedUnit> unit_special_symbol(std::string_view symbol);

// The value of a decimal prefix character (G M k c m u µ μ n p f), or nothing.
std::optional<double> unit_prefix_value(char32_t c);

// Result of parse_unit: the unit, or the message of the first failure.
struct UnitParse {
    std::optional<ParsedUnit> unit;
    std::string error;  // set exactly when unit is empty

    explicit operator bool() const { return unit.has_value(); }
};

// Parses a unit text. Messages: "empty or oversized unit", "not a unit: {text}",
// "unbalanced parenthesis", "unknown unit: {symbol}", "an offset unit cannot
// be combined with another unit", "an offset unit cannot be raised to a power".
UnitParse parse_unit(std::string_view text);

// Reads an exact rational from an integer ("-2"), a fraction ("1/2") or a
// decimal ("0.25"); nothing when the text is not such a number.
std::optional<Exponent> parse_rational_exponent(std::string_view text);

// The SI value of v written in `unit`: the product first, the offset added
// last, and left out for a kind that measures a difference (25 degC is
// 298.15 K as a temperature, 25 K as a temperature difference).
inline double to_si_value(double v, const ParsedUnit& unit, bool difference) {
    double si = v * unit.factor;
    if (!difference) si += unit.offset;
    return si;
}

enum class SiStatus {
    converted,
    unreadable_unit,  // parse_unit failed; unit_error holds its message
    wrong_dimension,  // the unit parses but is not of the kind's dimension
};

struct SiConversion {
    SiStatus status = SiStatus::converted;
    double si = 0.0;         // meaningful when converted
    std::string unit_error;  // the parser's message when unreadable
};

// Converts v written in unit_text to the SI value of a quantity kind of
// dimension kind_dim; `difference` is the kind's difference flag.
SiConversion convert_to_si(double v, std::string_view unit_text, const Dimension& kind_dim,
                           bool difference);

}  // namespace qv
