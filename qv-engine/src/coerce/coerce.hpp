// Coercion of input values to the type a capability declares for them: a
// choice among declared words, a boolean, a whole number with bounds, a free
// text, a vector, a rectangular matrix, or graph edges with optional weights.
// Users type lists as texts ("[8, 6, 6, 3, 2, 1]", "45, 5; 10, 40",
// "0-1 2; 1-2 3"), programs send JSON arrays; both give the same value.
//
// Also the small readers shared with the reader of inputs: the text of a
// value, its literal form in messages, and the reading of numbers.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "qv-engine/src/answer/answer.hpp"
#include "qv-engine/src/pack/pack.hpp"
#include "qv-engine/src/pack/typed_input.hpp"

namespace qv {

// A refusal with a message (beginning with the input's symbol) or, when the
// message is empty, a refusal of the value's shape that the caller words.
struct CoerceResult {
    std::optional<TypedInput> input;
    std::string message;
    // A matrix read with a `square` count that has not that many rows of
    // that many entries: refused (message empty) before any entry was read.
    bool not_square = false;

    explicit operator bool() const { return input.has_value(); }
};

// With `square`, a matrix must have that many rows of that many entries; its
// rows are counted before anything else of it is read, so a matrix of
// millions of entries for a handful of values costs no more than its count.
CoerceResult coerce_input(const ProcedureInput& declared, const InputValue& value,
                          std::optional<std::size_t> square = std::nullopt);

// Text unchanged; Integer in decimal; Float by float_repr; Json as a runtime literal.
std::string input_value_to_text(const InputValue& value);
// Text quoted as a runtime literal; otherwise as input_value_to_text. Either
// is cut after kQuotedValueLimit code points, "..." marking the cut.
std::string input_value_literal(const InputValue& value);
// "[" + the literals joined with ", " + "]".
std::string input_values_literal(const std::vector<InputValue>& values);

// A number of an input, or the message refusing it.
struct FloatRead {
    std::optional<double> value;
    std::string message;
};
FloatRead input_value_to_float(const InputValue& value, std::string_view symbol);

// float() of the scripting dialect: trimmed, a sign, inf/infinity/nan, "_"
// between digits, a decimal literal.
std::optional<double> parse_float_text(std::string_view text);

// Elements of a JSON array as request values, or the keys of an object as
// texts; nothing for anything else.
std::optional<std::vector<InputValue>> input_value_to_list(const InputValue& value);

// Items of a list typed as text: outer brackets dropped, cut at blanks, ",",
// ";" and white space.
std::vector<std::string> split_list_text(std::string_view text);
// How many items split_list_text finds, without making them.
std::size_t count_list_text(std::string_view text);

// INVALID_INPUT "cannot read {symbol}={literal}: give a number and a unit of
// {kind} (e.g. '3 {unit}')."
EngineAnswer answer_unreadable_quantity(std::string_view symbol, const InputValue& value,
                                        std::string_view kind_name, std::string_view si_unit);

}  // namespace qv
