// Values written as text: the unit after a number, a list of numbers in
// brackets or parentheses, the agreement of two numeric lists, the JSON form
// of an engine input value and two tests on unit dimensions. The form index
// and the question readers recognise units and lists through these only, so
// a unit or a list reads the same wherever it is written.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "qv-engine/src/ask/notation/tokens.hpp"
#include "qv-engine/src/engine/engine.hpp"
#include "qv-engine/src/text/json.hpp"
#include "qv-engine/src/units/units.hpp"

namespace qv {

// The unit written after a number token.
struct UnitReading {
    std::string unit_text;        // the joined token texts ("km/h")
    std::size_t token_count = 0;  // tokens after the number that it spans, 1 to 7
    ParsedUnit parsed;
};

// The longest unit of at most 7 tokens after tokens[position]: the first
// part may follow a blank, the later parts are written without ("5 km/h").
std::optional<UnitReading> read_unit_tokens(std::span<const Token> tokens, std::size_t position);

// Lists are JSON arrays of numbers and arrays, at most 3 deep, at most 2000
// entries at each level.
inline constexpr std::size_t kMaxListEntries = 2000;
inline constexpr std::size_t kMaxListDepth = 3;

// A list written as JSON, "(1, 2, 3)", or in the lenient bracket grammar
// ("[1, 2, ]"); nothing for anything else.
std::optional<JsonValue> parse_list_value(std::string_view text);

// The two numbers of a list token of exactly two ("(3, 4)", "[0, 1.5)").
std::optional<std::pair<double, double>> two_number_list(const Token& t);
// The text inside one enclosing pair of brackets ("[0-1 2; 1-2 3]" gives
// "0-1 2; 1-2 3"), for an edges input, whose own reader takes the edges text.
std::string edges_list_text(std::string_view text);

// The lenient list grammar from text[pos] (a "["), nested `level` deep;
// advances pos past the closing "]".
std::optional<JsonValue> parse_bracket_list(std::string_view text, std::size_t& pos, std::size_t level);

// Numbers within a relative 1e-9 (both finite), arrays entry by entry.
bool list_numbers_agree(const JsonValue& a, const JsonValue& b);

// Texts as strings, integers and floats as numbers (a non-finite float as
// null), JSON values copied.
JsonValue input_value_to_json(const InputValue& value);

// The number a placed value holds or starts with (3000 and "3000 m" both
// give 3000); nothing for a list or a text that starts with no number.
std::optional<double> placed_number(const InputValue& v);

bool dimension_eq(const Dimension& a, const Dimension& b);
bool is_dimensionless(const Dimension& d);

// x and v both finite and within a relative `tolerance` of each other, with
// 1e-300 as the smallest scale.
bool numbers_close(double x, double v, double tolerance);

}  // namespace qv
