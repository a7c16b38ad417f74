// Records written one to a line, each an item's label and its values named
// alike in every line: "B1: x 15, y 20, depth 2.8", "GWM1, x=120.0,
// y=45.5, 312.41", "comp 1: x 1.85, y 4.33, $412/sq ft". The names say
// which column each value is; a value written without a name takes its
// column by its place, as a table's unnamed column does. Lines whose names
// or units differ from line to line are no table and are not read.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

struct NamedValueCell {
    std::string name;  // as written, empty when the value has none
    double value = 0.0;
    std::string unit;  // the unit written after the value (a currency before it joins it), or empty
};

struct NamedValueRecord {
    std::string label;           // the item's label, without its ':'
    std::size_t label_chars = 0;  // bytes of the line up to and with the mark after the label
    std::vector<NamedValueCell> cells;
};

// The record written on `line`: a label of one or two words ending in a
// letter or digit ("B1", "comp 1", "GWM1"), ':' or the cells' separator
// after it, then two values or more parted by commas or by semicolons, at
// least one with its name.
std::optional<NamedValueRecord> named_value_record(std::string_view line);

// Whether records form the columns of one table: at least three, distinct
// labels, the same names in the same places and one unit per column.
bool records_share_columns(const std::vector<NamedValueRecord>& records);

// Whether byte `at` of `text` lies on a line of a run of such records: a
// number of context there ("$412/sq ft") is a value of the table.
bool in_named_value_rows(std::string_view text, std::size_t at);

// Items written one after another on a line after the bracket that names
// their columns: "per tract (zero-car, all households): T1 420, 1850; T2
// 380, 1420; T3 150, 1990". Each item is a label and as many numbers as the
// others, parted by commas; the items are parted by semicolons.
struct LineItems {
    std::size_t colon = 0;       // byte of the ':' after the bracket, which ends the name
    std::size_t begin = 0;       // bytes of the items: [begin, end)
    std::size_t end = 0;
    std::vector<std::string> labels;
    std::vector<std::vector<double>> rows;
};

// The items after the colon of `line`, three at least, when the bracket
// right before the colon names as many columns as each item has numbers
// (or one more, for the labels); nothing otherwise.
std::optional<LineItems> bracket_named_items(std::string_view line);

// The heading of a column: its name, with the unit in brackets when one is written.
std::string record_column_heading(const NamedValueCell& cell);

}  // namespace qv
