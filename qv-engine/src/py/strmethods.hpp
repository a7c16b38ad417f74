// Methods of text values (kind Str).
//
// Positions, lengths, widths and counts are in characters (code points);
// substring search works on the UTF-8 bytes and converts byte positions back
// by counting the bytes that begin a character. White space is the Unicode
// White_Space set; case mappings are the full default ones. A missing text
// argument fails with Type "missing argument", one of another kind with Type
// "a str is required"; integers are read as value_to_i64 reads them.
#pragma once

#include <cstddef>
#include <string_view>

#include "qv-engine/src/py/value.hpp"

namespace qv {

// join, find, index, count, startswith, endswith, split, splitlines, replace,
// strip, lstrip, rstrip, upper, lower, title, capitalize, center, ljust,
// rjust, zfill, isdigit, isascii, isalpha, isupper, islower, isspace and
// translate; any other name fails with Unsupported "str.{}".
PyResult str_method(std::string_view text, std::string_view name, const PyValue* args,
                    std::size_t count);

// The text with each character mapped through the Dict `table` (code point to
// None, an Int code point or a Str).
PyResult str_translate(std::string_view text, const PyValue& table);

}  // namespace qv
