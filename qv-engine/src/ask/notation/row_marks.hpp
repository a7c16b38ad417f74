// Rows of values written on one line and parted by a mark, as a writer of
// decimal commas parts them where English would use semicolons or new
// lines: "312,4 318,9 325,0 / 309,7 316,2 321,8 / ...", "250 0,041 | 500
// 0,072 | ...", "M1 0; 0; 7,42 — M2 1.500; 200; 7,88 — ...".
#pragma once

#include <cstddef>
#include <string_view>

namespace qv {

// The rows that one mark ("/", "|" or an em dash, blanks around it) parts
// on the line of byte i, when the run of numbers around i is such rows:
// three or more rows, each of as many numbers parted by blanks, two or more
// per row, none with more than one comma, one column or more with a comma
// in every row. {0, 0} otherwise.
struct InlineRows {
    std::size_t rows = 0;
    std::size_t cells = 0;
    // a column with no comma beside one with a comma in every row ("250
    // 0,041 | 500 0,072"): whole numbers beside decimals, where pairs of
    // values parted by commas would stand in every column
    bool plain_and_comma_columns = false;
};
InlineRows inline_rows_around(std::string_view q, std::size_t i);

// The bytes of a mark that parts rows of values at byte i ("|" or an em
// dash, blanks around it, a number before it and a number or a short label
// and a number after it, the question holding two such marks or more), or
// 0. A slash parts nothing here: English writes its rows with it too.
std::size_t row_mark_at(std::string_view q, std::size_t i);

// How English writes the mark of rows at byte i: ';' after a row whose
// values semicolons part ("0; 0; 7,42 — 1.500; ..."), '/' after one whose
// values blanks part ("312,4 318,9 325,0 | ..."), as the readers of points
// and of windows read them.
char row_mark_in_english(std::string_view q, std::size_t i);

}  // namespace qv
