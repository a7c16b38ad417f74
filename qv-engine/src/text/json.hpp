// JSON values, reader and compact writer.
//
// Two properties no packaged library gives together:
// - objects keep their members in insertion order (a repeated key keeps the
//   first position and takes the later value);
// - numbers keep the text they were written with until a caller reads them,
//   so "180" and "180.0" stay different and {"b":1.50,"a":[1e400]} writes
//   back byte for byte.
// Parse errors are values whose text is "{what} at line {L} column {C}".
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qv {

enum class JsonKind : std::uint8_t { Null, Bool, Number, String, Array, Object };

struct JsonMember;
struct JsonNumbers;

// One JSON value. Only the fields of its kind are meaningful:
//   Bool   -> boolean
//   Number -> text (the number exactly as written, valid JSON number syntax)
//   String -> text (UTF-8, escapes decoded)
//   Array  -> items, or numbers (a number block: items then empty)
//   Object -> members, in insertion order, keys unique
// Number blocks are made only by a reader asked for them
// (JsonReadOptions::number_blocks_at); json_unpacked gives such an array
// with its items, and the writers and json_equal read either form.
struct JsonValue {
    // User-provided so that value-initialisation (JsonValue{}, vector growth)
    // does not zero-fill the whole record before constructing its members.
    // Defined below JsonMember: the members vector needs a complete element
    // type wherever the constructor is defined (clang insists).
    JsonValue() noexcept;

    JsonKind kind = JsonKind::Null;
    bool boolean = false;
    std::string text;
    std::vector<JsonValue> items;
    std::vector<JsonMember> members;
    std::shared_ptr<const JsonNumbers> numbers;
};

struct JsonMember {
    JsonMember() noexcept {}
    JsonMember(std::string k, JsonValue v) : key(std::move(k)), value(std::move(v)) {}

    std::string key;
    JsonValue value;
};

inline JsonValue::JsonValue() noexcept {}

// An array of numbers, or of rows of numbers, read straight into doubles
// instead of a JSON value per number: a list of thousands of numbers costs
// its digits, not a record each. Shared, never changed after reading.
struct JsonNumbers {
    // Every number in order, rows one after another, each read as a request
    // reads a number: a text that is a 64-bit integer as that integer, any
    // other as json_text_to_f64 reads it.
    std::vector<double> values;
    bool rows = false;                  // an array of rows, each a non-empty array of numbers
    std::vector<std::size_t> row_ends;  // rows: where each row ends in values
    bool finite = true;                 // every value is finite

    // The array as json_write writes it: its own copy, or a part of a text
    // the reader was given to share (an array written without white space
    // is that text as it stands).
    std::string_view text() const {
        return shared_text_ ? std::string_view(*shared_text_).substr(text_at_, text_size_) : std::string_view(own_text_);
    }
    void set_text(std::string text);
    void set_text(std::shared_ptr<const std::string> shared, std::size_t at, std::size_t size);

    // The array as JSON values, read from its text the first time it is
    // asked for (messages that quote the value, shapes the fast readers do
    // not take). Not safe to ask from two threads at once.
    const JsonValue& tree() const;

private:
    std::string own_text_;
    std::shared_ptr<const std::string> shared_text_;
    std::size_t text_at_ = 0;
    std::size_t text_size_ = 0;
    mutable std::unique_ptr<JsonValue> tree_;
};

// `v` itself, or for a number block the array with its items.
inline const JsonValue& json_unpacked(const JsonValue& v) { return v.numbers ? v.numbers->tree() : v; }

// Deeper nesting than this is refused by the reader instead of exhausting
// the stack of whoever walks the tree later.
inline constexpr std::size_t kJsonMaxDepth = 512;

// line and column count from 1; column counts characters (code points).
// line 0 marks an error without a position.
struct JsonError {
    std::string what;
    std::uint32_t line = 0;
    std::uint32_t column = 0;
    // The text is well formed as far as it was read, but an array or object
    // passed the caller's limit on entries.
    bool over_limit = false;
};

// "{what} at line {L} column {C}", or what alone when the error has no position.
std::string json_error_text(const JsonError& error);

struct JsonParseResult {
    JsonValue value;                 // JSON null when parsing failed
    std::optional<JsonError> error;  // set when parsing failed
};

// Reads exactly one JSON value surrounded by optional white space.
JsonParseResult json_parse(std::string_view text);
// The same, refusing a document whose arrays and objects hold more than
// `max_entries` entries in all, as soon as the one past it begins: the work on
// an oversized document stops there instead of building all of it. The
// error reads "more than {max_entries} entries in all arrays and objects".
JsonParseResult json_parse(std::string_view text, std::size_t max_entries);

struct JsonReadOptions {
    std::size_t max_entries = SIZE_MAX;
    // Member names from the document's top: an array that is a member value
    // of the object found there and holds only numbers, or only non-empty
    // rows of only numbers, is read as a number block. Any other array reads
    // as usual, and so does a block that would break a rule of the reader
    // (its errors and positions are the usual ones).
    std::vector<std::string> number_blocks_at;
    // The text being read, when the caller hands it over: a number block
    // written without white space then keeps its part of this text instead
    // of a copy (and with it the text). Taken only when it is the very text
    // read.
    std::shared_ptr<const std::string> shared_text;
};
JsonParseResult json_parse(std::string_view text, const JsonReadOptions& options);

// [SECTION] Making values
JsonValue json_null();
JsonValue json_bool(bool b);
JsonValue json_string(std::string s);
JsonValue json_array(std::vector<JsonValue> items = {});
JsonValue json_object();
JsonValue json_from_i64(std::int64_t i);
// A number in the answer form's float style (json_float_text); infinities and
// not-a-number give JSON null.
JsonValue json_from_f64(double x);
// A number holding `text` as written; nothing when `text` is not JSON number syntax.
std::optional<JsonValue> json_number_from_text(std::string_view text);

// Appends to an array.
void json_push(JsonValue& array, JsonValue item);
// Sets a member of an object: replaces the value of an existing key in place,
// otherwise appends the member.
void json_set(JsonValue& object, std::string key, JsonValue value);

// [SECTION] Reading values
// The member's value, or nullptr when `object` is not an object or lacks the key.
const JsonValue* json_get(const JsonValue& object, std::string_view key);
JsonValue* json_get(JsonValue& object, std::string_view key);

// The string of a member, or empty when missing or not a string.
std::string_view json_get_string(const JsonValue& object, std::string_view key);

// Same kind; numbers and strings as written (1.0 and 1 differ); arrays entry
// by entry; objects of one size whose keys all have equal values in the other,
// in any order.
bool json_equal(const JsonValue& a, const JsonValue& b);

// A number's written text; empty for other kinds.
std::string_view json_number_text(const JsonValue& v);
// A number's text read as a 64-bit float: overflow gives an infinity and
// underflow a zero of the text's sign. Nothing for other kinds.
std::optional<double> json_number_f64(const JsonValue& v);
// A number whose text is an optional "-" and decimal digits within the signed
// 64-bit range. Nothing otherwise (1.0, 1e3, 18446744073709551616, other kinds).
std::optional<std::int64_t> json_number_i64(const JsonValue& v);

// The same readers over bare text. json_text_to_i64 takes an optional "+" or
// "-" and decimal digits only; json_text_to_f64 takes JSON number syntax.
std::optional<std::int64_t> json_text_to_i64(std::string_view text);
std::optional<double> json_text_to_f64(std::string_view text);

// [SECTION] Writing values
// Compact JSON: no white space, members in insertion order, numbers with their
// stored text, strings escaped (quotation mark, reverse solidus, control
// characters as \b \f \n \r \t or \u00xx; everything else as itself).
std::string json_write(const JsonValue& v);
void json_write_to(std::string& out, const JsonValue& v);
// A string literal with its quotation marks.
void json_write_string(std::string& out, std::string_view s);

// The answer form's float text: shortest round-trip digits; plain notation with
// at least one digit after the point when 1e-5 <= |x| < 1e16 (1.0, 0.00001,
// 1000000000000000.0); otherwise exponent notation without "+" or padding
// (1e16, 1.5e-7, 1e-6). Infinities and not-a-number give "null".
std::string json_float_text(double x);
void json_write_f64(std::string& out, double x);

}  // namespace qv
