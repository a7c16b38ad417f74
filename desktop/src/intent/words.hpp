// Word services of the command reader: phrases in word lists, written and
// spoken numbers with their unit words, numbers written back as text, unit
// scales, word stems and the symbol-like words of a sentence.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "desktop/src/intent/intent_types.hpp"

namespace desk {

// Lower case with the Unicode mappings of the scripts people type here
// (Latin, Greek, Cyrillic; the ohm and kelvin signs).
std::string unicode_lower(std::string_view text);
bool is_alphabetic(char32_t c);
bool is_alphanumeric(char32_t c);

struct PhrasePosition {
    bool found = false;
    std::size_t index = 0;
};
PhrasePosition find_phrase(const Words& words, std::string_view phrase);
// True when the words from the first on begin with the phrase.
bool starts_with_phrase(const Words& words, std::string_view phrase);
bool has_word(const Words& words, std::initializer_list<std::string_view> any_of);
// The lower-case forms joined with single blanks.
std::string joined_lower(const Words& words);
// The written forms joined with single blanks.
std::string written_text(const Words& words);
Words slice(const Words& words, std::size_t from, std::size_t to = SIZE_MAX);

struct NumberReading {
    std::string value_text;
    std::optional<std::string> unit;
    double number = 0;
    std::size_t words_used = 0;
};
struct UnitReading {
    std::string unit;
    std::size_t words_used = 1;
};
struct UnitScale {
    std::string base;
    double factor = 1;
};

bool is_number_text(std::string_view text);
std::optional<double> number_word_value(std::string_view word);
std::optional<NumberReading> read_number_at(const Words& words, std::size_t i);
std::string number_text(double x);
std::optional<UnitReading> read_unit_at(const Words& words, std::size_t i);
std::optional<UnitScale> unit_scale(std::string_view unit);
bool number_follows(const Words& words, std::size_t i);
inline bool is_a_or_an(std::string_view w) { return w == "a" || w == "an"; }
std::optional<std::pair<std::string, std::string>> split_model_path(std::string_view open);

// A word as the reader sees it: lower case and as written.
IntentWord make_word(std::string_view written);
Words words_of(std::initializer_list<std::string_view> written);

std::string word_stem(std::string_view text);
std::vector<std::string> text_stems(std::string_view text);
std::vector<std::string> query_stems(const std::vector<std::string>& words);
std::vector<std::string> intent_content_words(const std::vector<std::string>& words);

// Symbol-like words (R1-style names: a digit, or two capitals) of a clause.
bool is_symbol_word(const IntentWord& word);

}  // namespace desk
