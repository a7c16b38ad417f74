// Data pasted into a question as rows: a spreadsheet's cells copied with
// their header ("id;x;y" then "PS1;0;0"), rows of numbers on lines of their
// own or between slashes ("0 1 1 / 1 0 1"), and one named row of numbers
// ("complaints: 18;22;25;6"). Each block is read whole, with the tokens it
// was read from, before any capability is considered.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "qv-engine/src/ask/notation/tokens.hpp"

namespace qv {

struct PastedCell {
    std::string text;              // as written, white space trimmed
    std::optional<double> number;  // when the whole cell is one number
};

enum class PastedShape : std::uint8_t {
    Table,  // a header row naming the columns, then rows of cells
    Rows,   // rows of numbers only, all as long: a matrix or a list of edges
    List,   // one row of numbers with its name before it
    Pairs,  // lines of a name and its value: "pixel pitch<TAB>3.3 µm"
};

struct PastedBlock {
    PastedShape shape = PastedShape::Rows;
    // The words that name the block: the text before ":" on its own line or
    // the line just before it ("Weights, rows A..F", "links (km)").
    std::string name;
    std::vector<PastedCell> header;             // Table only
    // data rows; a List has one; Pairs rows are the name, the number and
    // the unit as written (empty when none)
    std::vector<std::vector<PastedCell>> rows;
    // Table only: rows that sum up the others ("Total;12;8"), no data; a
    // table of summary rows alone has no rows (and its header may be one)
    std::vector<std::vector<PastedCell>> summary_rows;
    // Rows only: the label written before each row ("A,420,1900"), when the
    // rows were read after labels that name them
    std::vector<std::string> row_labels;
    // Pairs only: the line after the last is one more item written
    // otherwise ("Eastfield,n/a"), so the block is no whole list
    bool goes_on_otherwise = false;
    // Pairs only: every line is an item's name, a colon and its number
    // ("Lagos: 8048430"), which may as well be values written for symbols
    bool colon_items = false;
    // Table only: the header is a line of bare words ("km density"), which
    // may as well be prose naming the rows under it
    bool bare_header = false;
    // List only: the name is one word before the values with no ":" ("x 31,
    // 38.5, 44.2"), which may as well be a word of the prose before them
    bool bare_label = false;
    // Rows and Table read between "|" or ";": a row of another width came
    // after the first, so no cell can be placed without dropping or shifting
    // one; the widths as written, for the refusal
    std::vector<std::size_t> uneven_widths;
    // A bracket on the line right after the rows that names their columns,
    // "(columns: district, Roma, total)"; its tokens are the block's too
    std::string note;
    std::size_t token_begin = 0;                // tokens the block was read from
    std::size_t token_end = 0;
    std::size_t value_token = 0;                // the token of its first value
    std::size_t line_token_begin = 0;           // the first token of the line of its first value
    std::size_t name_token_begin = 0;           // tokens of the line that names it, if any
    std::size_t name_token_end = 0;
};

// The blocks pasted into `text`, in text order; `tokens` are the tokens of
// the whole text, which the blocks' positions refer to. A block whose lines
// cannot be matched with the tokens is not read.
std::vector<PastedBlock> read_pasted_blocks(std::string_view text, const std::vector<Token>& tokens);

// Tokens around a block that describe the block rather than state a value
// or a choice: its shape ("this 4 x 5 DEM"), the range of its row labels
// ("rows 1..7", "nodes 0-5"), a 0/1 domain ("adjacency (0/1)") and the word
// "rows" ("W rows:", not the row standardisation), in the line that names
// it or just before it (the shape anywhere).
std::vector<std::size_t> block_label_tokens(const std::vector<Token>& tokens, const PastedBlock& block);

// The shape a question states for a block of rows, "4 columns × 5 rows",
// "3x3", "5 rows by 4 cols": its rows and columns, and its tokens.
struct StatedShape {
    double rows = 0;
    double columns = 0;
    std::vector<std::size_t> tokens;
    // said with "rows" or "columns": a bare "2 x 3" may as well be the
    // shape of the map the rows are about ("W (areas A1..A6, 2 x 3 grid)")
    bool named = false;
};

// The shapes stated for rows of numbers in the line that names them or in
// their own line before the first value; a shape that names neither rows nor columns ("3 x 3") is
// read as rows first.
std::vector<StatedShape> stated_shapes(const std::vector<Token>& tokens, const PastedBlock& block);

// The numbers that count the lines of a list, "1. 51.42935 N, 1.85603 W"
// over "2. 51.43071 N, ...", "1) ..." (three lines or more, from 0 or 1, on
// consecutive lines): the tokens of each number and its mark.
std::vector<std::size_t> line_number_tokens(std::string_view text, const std::vector<Token>& tokens);

// The numbers of column k of a block's rows, when every row has a number there.
std::optional<std::vector<double>> pasted_column(const PastedBlock& block, std::size_t k);

// A table whose header names the columns and whose rows are records ("id;x;y"),
// as against one whose header lists the items and whose rows are variables
// ("ward;A;B;C" then "count;14;9;22").
bool is_row_named_table(const PastedBlock& block);

}  // namespace qv
