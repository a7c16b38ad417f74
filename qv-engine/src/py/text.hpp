// The repr and str text forms of runtime values, the quoting of texts and the
// decimal text of big integers with its digit limit.
#pragma once

#include "qv-engine/src/py/value.hpp"

#include <gmpxx.h>

#include <string>
#include <string_view>

namespace qv {

struct JsonValue;

// Big integers with more decimal digits than this have no decimal text.
inline constexpr std::size_t kMaxIntStrDigits = 4300;

std::string value_repr(const PyValue& v);
std::string value_str(const PyValue& v);
// The text between quotes, in the runtime's literal style: single quotes
// unless the text holds a single quote and no double quote.
std::string str_repr(std::string_view text);
// The decimal digits with "-" for a negative number; Value "Exceeds the limit
// (4300 digits) ..." beyond the digit limit.
PyResultOf<std::string> bigint_to_decimal(const mpz_class& n);
// The Value error of the digit limit.
PyError int_digit_limit_error();

// A JSON value as a literal of the value runtime, for quoting it in messages:
// None, True, [1, 2.5, 'a'], {'k': nan}.
std::string json_value_text(const JsonValue& json);

}  // namespace qv
