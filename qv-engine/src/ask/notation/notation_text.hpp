// The characters the notation readers scan: the question's code points with
// the typographic variants of one mark folded into it (primes and curly
// quotes into ' and ", the ordinal and ring signs into the degree sign, the
// minus sign into '-', no-break and thin spaces into ' ') and each one's
// byte offset in the text, so a thing found keeps its span of the text.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

inline constexpr char32_t kDegreeSign = 0x00B0;
inline constexpr char32_t kRangeDash = 0x2013;  // en and em dashes

struct NotationText {
    std::vector<char32_t> c;      // folded code points, then one 0 past the end
    std::vector<char32_t> raw;    // the code points as written
    std::vector<std::size_t> at;  // byte offset of each, then the text's size
    std::vector<int> depth;       // brackets open before each character
    std::size_t size() const { return c.size() - 1; }
    char32_t operator[](std::size_t i) const { return i < size() ? c[i] : 0; }
};

NotationText make_notation_text(std::string_view text);

bool is_digit_at(const NotationText& t, std::size_t i);
bool is_letter_at(const NotationText& t, std::size_t i);
// A letter or a digit: what a number or a word must not run into.
bool is_alnum_at(const NotationText& t, std::size_t i);
// Skips ' ' and tabs (not line breaks) from i.
std::size_t skip_blanks(const NotationText& t, std::size_t i);

// Whether the letter at i, with a number written on it ("S1", "N01"), is
// the label of its line: it starts a line, and three lines or more start
// with that letter and a number each, no number twice. A hemisphere letter
// so written labels rows of data, it says no hemisphere.
bool labels_lines(const NotationText& t, std::size_t i);

// The lower-cased ASCII word (letters only) that starts at i, or empty.
std::string word_at(const NotationText& t, std::size_t i);
// The word that ends just before i (past blanks and one '.', ':' or '#'), lower-cased.
std::string word_before(const NotationText& t, std::size_t i);

// Up to `count` words before i, nearest first, lower-cased: blanks and the
// marks , : = between them are passed over; anything else ends the search.
std::vector<std::string> words_before(const NotationText& t, std::size_t i, std::size_t count);

// A number written with plain digits: "52", "08.4", ".5" is no number here.
struct DigitsRead {
    double value = 0.0;
    std::size_t end = 0;
    std::size_t int_digits = 0;
    bool integer = true;
    bool grouped = false;  // thousands separators were read
    // blanks group it only because a label of one value stands before it
    // ("x = 445 320.7,"): where a list is taken it may be several numbers
    bool by_label = false;
};

// Plain digits with an optional decimal part, from i.
std::optional<DigitsRead> read_digits(const NotationText& t, std::size_t i);

// Whether a number may start at i: a digit not written on to a word, a
// number, a range dash or a ratio ("0-1 400" is an edge and a length).
bool number_starts_at(const NotationText& t, std::size_t i);

// A number whose integer part is written in groups of three, separated by
// commas or by spaces ("1,220", "12 345.6", "3 645 000"), or a plain number
// when `allow_plain`. A number that looks grouped but breaks the grouping
// ("1,2345") reads as nothing, so no part of it is taken. Commas group only
// outside brackets and away from other commas written without a space (a
// CSV row); spaces group only numbers that are no part of a run of numbers,
// and a first group of three digits ("812 820") only before a word or unit,
// unless `spaced_hundreds` (a scale's "1:100 000", which groups by commas in
// brackets too: "(1:63,360)"). A first group of three
// digits before further groups that are not all zeros ("500,200,100") is a
// list written without blanks.
std::optional<DigitsRead> read_grouped(const NotationText& t, std::size_t i, bool allow_plain,
                                       bool spaced_hundreds = false);

// The shortest text that reads back as `x`, without an exponent from 1e-6 to 1e15.
std::string number_text(double x);

}  // namespace qv
