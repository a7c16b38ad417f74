// The records that cross the engine's boundary when one capability is solved:
// named input values in, an answer record with an outcome code out, and the
// JSON form of answers.
//
// [SECTION] Requests
// [SECTION] Answers
// [SECTION] JSON form
#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "qv-engine/src/text/json.hpp"

namespace qv {

// ---------------------------------------------------------------------------
// [SECTION] Requests
// ---------------------------------------------------------------------------

// One value given for one input. The variant index is the tag:
//   Json    -> a JSON value unchanged (null, booleans, arrays, objects)
//   Text    -> a text
//   Integer -> a signed 64-bit integer
//   Float   -> a 64-bit float
// A Json value is either owned or borrowed from the request it was read from
// (index 4): a list of thousands of numbers is read where the request holds
// it, never copied. A borrowed value lives no longer than its request. A
// Json value read as a number block (read_request_line) is seen by as_json
// with its items; number_block gives its doubles.
struct InputValue {
    enum class Kind : std::uint8_t { Json = 0, Text, Integer, Float };
    using Storage = std::variant<JsonValue, std::string, std::int64_t, double, const JsonValue*>;
    Storage value;

    static InputValue json(JsonValue v) { return {Storage(std::in_place_index<0>, std::move(v))}; }
    static InputValue text(std::string s) { return {Storage(std::in_place_index<1>, std::move(s))}; }
    static InputValue integer(std::int64_t i) { return {Storage(std::in_place_index<2>, i)}; }
    static InputValue real(double x) { return {Storage(std::in_place_index<3>, x)}; }
    // A Json value that refers to `v` in place; `v` must outlive it.
    static InputValue json_in_place(const JsonValue& v) { return {Storage(std::in_place_index<4>, &v)}; }

    Kind kind() const { return value.index() == 4 ? Kind::Json : static_cast<Kind>(value.index()); }
    const JsonValue& as_json() const { return json_unpacked(stored_json()); }
    // The number block of a Json value, or null.
    const JsonNumbers* number_block() const {
        if (value.index() != 0 && value.index() != 4) return nullptr;
        return stored_json().numbers.get();
    }
    const std::string& as_text() const { return std::get<1>(value); }
    std::int64_t as_integer() const { return std::get<2>(value); }
    double as_float() const { return std::get<3>(value); }

private:
    const JsonValue& stored_json() const { return value.index() == 4 ? *std::get<4>(value) : std::get<0>(value); }
};

struct NamedInput {
    std::string name;
    InputValue value;
};

// A request value: strings become Text; numbers Integer when their text is a
// 64-bit integer, otherwise Float (NaN when the text does not read or is not
// finite); null, booleans, arrays and objects stay Json.
InputValue json_to_input_value(const JsonValue& v);
// The same, with arrays and objects left in place in `v` (json_in_place):
// for values read while `v` lives.
InputValue json_to_input_value_in_place(const JsonValue& v);

// "inputs" of a request: an object (member name to value, in order) or an
// array of [name, value] pairs, read leniently (an element that is not an
// array, or whose first item is not a string, gives the empty name; a missing
// second item reads as null); any other form is no inputs. The first
// `max_inputs` are read, the rest ignored.
std::vector<NamedInput> request_named_inputs(const JsonValue& request,
                                             std::size_t max_inputs = std::numeric_limits<std::size_t>::max());
// The same with arrays and objects left in place in `request`
// (json_in_place), for a caller that is done with the inputs before the
// request goes: a list of thousands of numbers is then never copied.
std::vector<NamedInput> request_named_inputs_in_place(
    const JsonValue& request, std::size_t max_inputs = std::numeric_limits<std::size_t>::max());

// ---------------------------------------------------------------------------
// [SECTION] Answers
// ---------------------------------------------------------------------------

// Outcome codes, carried as texts.
inline constexpr std::string_view kSolved = "SOLVED";
inline constexpr std::string_view kNeedsInput = "NEEDS_INPUT";
inline constexpr std::string_view kInvalidInput = "INVALID_INPUT";
inline constexpr std::string_view kOutOfScope = "OUT_OF_SCOPE";
inline constexpr std::string_view kInternalError = "INTERNAL_ERROR";
inline constexpr std::string_view kAmbiguous = "AMBIGUOUS";
inline constexpr std::string_view kUnrecognizedFormat = "UNRECOGNIZED_FORMAT";

struct AnswerValue {
    std::string name;
    JsonValue value;
    std::string unit;  // SI unit of the output's kind; empty for plain numbers, texts, unknown kinds
};

// An input the answer was computed from (kept in memory only).
struct AnswerInput {
    std::string name;
    std::string unit;
    double value = 0.0;  // NaN for an input that is not a number
    std::string text;    // the text of an input read as text; empty for numbers
};

// Fields in the order of the JSON form; inputs_used is never written.
struct EngineAnswer {
    std::string outcome;
    std::string message;
    std::optional<double> value;
    std::optional<std::string> unit;
    std::optional<std::string> solved_for;
    std::vector<std::pair<std::string, double>> si;
    std::vector<AnswerValue> values;
    std::optional<std::string> target;
    std::string phrase;
    std::vector<std::string> assumptions;
    std::string name;
    std::string equation;
    std::vector<AnswerInput> inputs_used;
};

// An answer carrying only the outcome and the message.
EngineAnswer answer_with_outcome(std::string_view outcome, std::string message);

EngineAnswer clone_answer(const EngineAnswer& answer);

// The display text of the named value: yes/no, a number to 6 significant
// digits, a string as it is, arrays and objects as compact JSON; nothing for
// null, an unreadable or non-finite number, or a name not in the list.
std::optional<std::string> input_display_text(const std::vector<AnswerValue>& values,
                                              std::string_view name);

// ---------------------------------------------------------------------------
// [SECTION] JSON form
// ---------------------------------------------------------------------------

// Compact, members in the order outcome, message, value, unit (always
// written), then solved_for, si, values, target, phrase, assumptions, name,
// equation (left out when absent or empty).
std::string answer_to_json(const EngineAnswer& answer);

}  // namespace qv
