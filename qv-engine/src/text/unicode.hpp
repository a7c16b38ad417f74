// Unicode character properties and case mappings of UTF-8 texts: the
// properties that text methods test (White_Space, Alphabetic, Uppercase,
// Lowercase, numeric types) and the full default case mappings.
//
// Texts are UTF-8; positions handed in and out count code points. Character
// counts are the number of bytes that do not continue a sequence, so walking a
// text never needs to decode it. Properties and mappings come from ICU so they
// follow one Unicode version throughout.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "qv-engine/src/text/utf8.hpp"

namespace qv {

// [SECTION] Character properties

bool uni_is_white_space(char32_t cp);   // White_Space
bool uni_is_alphabetic(char32_t cp);    // Alphabetic
bool uni_is_uppercase(char32_t cp);     // Uppercase
bool uni_is_lowercase(char32_t cp);     // Lowercase
// Decimal value 0-9 of a character of category Nd, or -1.
int uni_decimal_value(char32_t cp);
// Numeric_Type Digit or Decimal (superscripts, circled digits, Nd).
bool uni_is_digit(char32_t cp);
// Any Numeric_Type (Nd, Nl, No and the CJK numerals).
bool uni_is_numeric(char32_t cp);

// The text without the White_Space characters at either end.
std::string_view uni_trim_white_space(std::string_view s);

// [SECTION] Case mapping (full default mappings, root locale)

// Appends the full upper-case mapping of one character ("ß" gives "SS").
void uni_append_upper(std::string& out, char32_t cp);
std::string uni_upper(std::string_view s);
std::string uni_lower(std::string_view s);

// Lower-cases s[begin, end) while reading the final-sigma context from the
// whole of `s`, so capitalizing a word lower-cases its tail as the word would.
void uni_append_lower_range(std::string& out, std::string_view s, std::size_t begin,
                            std::size_t end);

}  // namespace qv
