/*
 * Recognises small tables pasted as plain text, where the column names stand in the cells ("B1: x
 * 15, y 20") or once in brackets before a run of items. For the first form, a line is split into a
 * label and cells, the lines directly above and below it that also read as records are gathered,
 * and the whole run must agree on its columns. The bracketed form is scanned on its own within a
 * single line. Reading is strict: a cell or number that does not fit refuses the record or the
 * items instead of being skipped. No state is kept between calls.
 */
#include "qv-engine/src/ask/notation/named_value_rows.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "qv-engine/src/text/decimal_text.hpp"
#include "qv-engine/src/text/unicode.hpp"

namespace qv {

namespace {

// The length limits below count bytes, not characters.
constexpr std::size_t kMinRecords = 3;
constexpr std::size_t kLongestLabel = 12;
constexpr std::size_t kLongestName = 16;
constexpr std::size_t kLongestUnit = 16;

// ASCII only: the bytes of a UTF-8 letter or mark are neither digit nor letter, so "m²" passes as
// a unit while "m2" is refused for its digit.
bool is_digit(char ch) { return ch >= '0' && ch <= '9'; }
bool is_letter(char ch) { return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z'); }
bool is_alnum(char ch) { return is_digit(ch) || is_letter(ch); }

// "B1", "comp 1", "GWM1": one or two words of letters and digits, the first
// starting with a letter.
bool is_label(std::string_view s) {
    s = uni_trim_white_space(s);
    if (s.empty() || s.size() > kLongestLabel || !is_letter(s.front()) || !is_alnum(s.back())) return false;
    std::size_t blanks = 0;
    for (char ch : s) {
        if (ch == ' ') {
            ++blanks;
        } else if (!is_alnum(ch)) {
            return false;
        }
    }
    return blanks <= 1 && s.find("  ") == std::string_view::npos;
}

// Returns the matched sign itself, so the caller can step over its full length: the euro and pound
// signs take more than one byte in UTF-8.
std::string_view currency_at(std::string_view s) {
    for (std::string_view c : {"$", "\u20AC", "\u00A3"}) {
        if (s.starts_with(c)) return c;
    }
    return {};
}

// "x 15", "x=120.0", "depth: 2.8", "312.41", "$412/sq ft", "-1.42 m".
std::optional<NamedValueCell> read_cell(std::string_view cell) {
    cell = uni_trim_white_space(cell);
    NamedValueCell out;
    std::size_t k = 0;
    // The name is optional, and digits belong to it: "x 15" is the name "x" and the value 15, but
    // "x15" is all name, leaves no number and is refused.
    if (k < cell.size() && is_letter(cell[k])) {
        while (k < cell.size() && (is_alnum(cell[k]) || cell[k] == '_')) ++k;
        if (k > kLongestName) return std::nullopt;
        out.name = std::string(cell.substr(0, k));
        while (k < cell.size() && cell[k] == ' ') ++k;
        if (k < cell.size() && (cell[k] == '=' || cell[k] == ':')) ++k;
        while (k < cell.size() && cell[k] == ' ') ++k;
    }
    // The currency comes before the sign of the number, so "$-5" is read and "-$5" is not.
    const std::string_view currency = currency_at(cell.substr(k));
    k += currency.size();
    const std::size_t number = k;
    if (k < cell.size() && (cell[k] == '-' || cell[k] == '+')) ++k;
    const std::size_t digits = k;
    while (k < cell.size() && is_digit(cell[k])) ++k;
    if (k == digits) return std::nullopt;
    // A point counts as decimal only with a digit after it. In "15." it stays in the rest, where a
    // leading point refuses the cell.
    if (k + 1 < cell.size() && cell[k] == '.' && is_digit(cell[k + 1])) {
        ++k;
        while (k < cell.size() && is_digit(cell[k])) ++k;
    }
    const std::optional<double> v = read_decimal(cell.substr(number, k - number));
    if (!v || !std::isfinite(*v)) return std::nullopt;
    out.value = *v;
    const std::string_view rest = uni_trim_white_space(cell.substr(k));
    // a unit of words and marks, never a second number ("x 15 20")
    if (rest.size() > kLongestUnit || std::any_of(rest.begin(), rest.end(), is_digit)) return std::nullopt;
    if (!rest.empty() && (rest.front() == '.' || rest.front() == ',')) return std::nullopt;
    // Currency and trailing unit are joined into one text, so "$412/sq ft" has the value 412 and
    // the unit "$/sq ft".
    out.unit = std::string(currency) + std::string(rest);
    return out;
}

}  // namespace

std::optional<NamedValueRecord> named_value_record(std::string_view line) {
    line = uni_trim_white_space(line);
    NamedValueRecord record;
    // One semicolon anywhere makes it the separator for the whole line. Commas then stay inside
    // the cells, where "2,8" is refused because a digit is left after the number 2.
    const char sep = line.find(';') != std::string_view::npos ? ';' : ',';
    const std::size_t first_sep = line.find(sep);
    const std::size_t colon = line.find(':');
    std::string_view rest;
    // With no separator first_sep is npos, so any colon comes before it. A colon after the first
    // separator belongs to a cell, as in "B1, depth: 2.8, x 4".
    if (colon != std::string_view::npos && colon < first_sep && is_label(line.substr(0, colon))) {
        record.label = std::string(uni_trim_white_space(line.substr(0, colon)));
        record.label_chars = colon + 1;
        rest = line.substr(colon + 1);
    } else if (first_sep != std::string_view::npos && is_label(line.substr(0, first_sep)) &&
               !read_cell(line.substr(0, first_sep))) {
        record.label = std::string(uni_trim_white_space(line.substr(0, first_sep)));
        record.label_chars = first_sep + 1;
        rest = line.substr(first_sep + 1);
    } else {
        return std::nullopt;
    }
    // An empty field fails in read_cell, so a doubled or trailing separator refuses the line.
    for (std::size_t start = 0;;) {
        const std::size_t at = rest.find(sep, start);
        const std::optional<NamedValueCell> cell =
            read_cell(rest.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        if (!cell) return std::nullopt;
        record.cells.push_back(*cell);
        if (at == std::string_view::npos) break;
        start = at + 1;
    }
    const bool named = std::any_of(record.cells.begin(), record.cells.end(),
                                   [](const NamedValueCell& c) { return !c.name.empty(); });
    if (record.cells.size() < 2 || !named) return std::nullopt;
    return record;
}

// Every record is held against the first one, column by column in the same order. Names may differ
// in case, but units must match exactly, so "2.8 m" under "2.8" breaks the table, and no label may
// occur twice.
bool records_share_columns(const std::vector<NamedValueRecord>& records) {
    if (records.size() < kMinRecords) return false;
    const std::vector<NamedValueCell>& first = records[0].cells;
    // one column without a name at most: two could not be told apart
    if (std::count_if(first.begin(), first.end(), [](const NamedValueCell& c) { return c.name.empty(); }) > 1) {
        return false;
    }
    for (std::size_t i = 0; i < first.size(); ++i) {
        for (std::size_t j = 0; j < i; ++j) {
            if (!first[i].name.empty() && uni_lower(first[i].name) == uni_lower(first[j].name)) return false;
        }
    }
    for (std::size_t r = 0; r < records.size(); ++r) {
        if (records[r].cells.size() != first.size()) return false;
        for (std::size_t q = 0; q < r; ++q) {
            if (records[q].label == records[r].label) return false;
        }
        for (std::size_t i = 0; i < first.size(); ++i) {
            const NamedValueCell& c = records[r].cells[i];
            if (uni_lower(c.name) != uni_lower(first[i].name) || c.unit != first[i].unit) return false;
        }
    }
    return true;
}

// A position on a line break belongs to the line it ends.
bool in_named_value_rows(std::string_view text, std::size_t at) {
    if (at > text.size()) return false;
    auto line_at = [&](std::size_t i) {
        std::size_t b = i, e = i;
        while (b > 0 && text[b - 1] != '\n') --b;
        while (e < text.size() && text[e] != '\n') ++e;
        return std::pair{b, e};
    };
    const auto [b, e] = line_at(at);
    std::optional<NamedValueRecord> own = named_value_record(text.substr(b, e - b));
    if (!own) return false;
    // the run of records around the line, up and down
    std::vector<NamedValueRecord> records{std::move(*own)};
    // lb - 1 is the line break before the current line, so line_at returns the line above. A blank
    // line is no record and ends the run.
    for (std::size_t lb = b; lb > 0;) {
        const auto [pb, pe] = line_at(lb - 1);
        std::optional<NamedValueRecord> r = named_value_record(text.substr(pb, pe - pb));
        if (!r) break;
        records.insert(records.begin(), std::move(*r));
        lb = pb;
    }
    // When the text ends in a line break, le + 1 equals the text's size and line_at gives an empty
    // line, which stops the loop.
    for (std::size_t le = e; le < text.size();) {
        const auto [nb, ne] = line_at(le + 1);
        std::optional<NamedValueRecord> r = named_value_record(text.substr(nb, ne - nb));
        if (!r) break;
        records.push_back(std::move(*r));
        le = ne;
    }
    // The whole run is judged, so one adjoining record with other columns makes the answer false
    // for each line of it.
    return records_share_columns(records);
}

// Reads "Sites (x, y): A 1, 2; B 3, 4; C 5, 6." into the labels A, B, C and rows of two numbers.
// Offsets in the result count from the start of the line as passed, which is not trimmed.
std::optional<LineItems> bracket_named_items(std::string_view line) {
    constexpr std::size_t kMinItems = 3;
    const std::size_t colon = line.find("):");
    if (colon == std::string_view::npos) return std::nullopt;
    const std::size_t open = line.rfind('(', colon);
    if (open == std::string_view::npos) return std::nullopt;
    const std::string_view names = line.substr(open + 1, colon - open - 1);
    if (names.find('(') != std::string_view::npos) return std::nullopt;
    const std::size_t named = static_cast<std::size_t>(std::count(names.begin(), names.end(), ',')) + 1;
    LineItems items;
    items.colon = colon + 1;
    std::size_t k = colon + 2;
    auto skip_blanks = [&] {
        while (k < line.size() && (line[k] == ' ' || line[k] == '\t')) ++k;
    };
    skip_blanks();
    items.begin = k;
    for (;;) {
        // the label: one word of letters and digits, starting with a letter
        const std::size_t label = k;
        while (k < line.size() && is_alnum(line[k])) ++k;
        // Text that cannot be a label stops the scan and keeps the rows read so far, so a
        // semicolon after the last item does no harm. Once a label is accepted, a missing number
        // refuses everything.
        if (k == label || !is_letter(line[label]) || k - label > kLongestLabel || k >= line.size() || line[k] != ' ') break;
        std::vector<double> row;
        for (;;) {
            skip_blanks();
            const std::size_t number = k;
            if (k < line.size() && line[k] == '-') ++k;
            const std::size_t digits = k;
            while (k < line.size() && is_digit(line[k])) ++k;
            if (k == digits) return std::nullopt;
            if (k + 1 < line.size() && line[k] == '.' && is_digit(line[k + 1])) {
                ++k;
                while (k < line.size() && is_digit(line[k])) ++k;
            }
            const std::optional<double> v = read_decimal(line.substr(number, k - number));
            if (!v || !std::isfinite(*v)) return std::nullopt;
            row.push_back(*v);
            // A comma always leads to another number of the same row, so "1,200" is the two values
            // 1 and 200.
            if (k < line.size() && line[k] == ',') {
                ++k;
                continue;
            }
            break;
        }
        if (row.size() < 2 || (!items.rows.empty() && row.size() != items.rows[0].size())) return std::nullopt;
        const std::string name(line.substr(label, line.find(' ', label) - label));
        if (std::find(items.labels.begin(), items.labels.end(), name) != items.labels.end()) return std::nullopt;
        items.labels.push_back(name);
        items.rows.push_back(std::move(row));
        // The end is set after each complete row, so it excludes a closing point or semicolon.
        items.end = k;
        if (k < line.size() && line[k] == ';') {
            ++k;
            skip_blanks();
            continue;
        }
        // the items end the line or the sentence
        if (k == line.size() || (line[k] == '.' && (k + 1 == line.size() || line[k + 1] == ' '))) break;
        return std::nullopt;
    }
    // This also guarantees a first row for the width taken next.
    if (items.rows.size() < kMinItems) return std::nullopt;
    const std::size_t width = items.rows[0].size();
    // One name more than the numbers is allowed for the label's own column: "(site, x, y)" has
    // three names for rows of two numbers.
    if (named != width && named != width + 1) return std::nullopt;
    return items;
}

// Gives "depth (m)", "depth" or "(m)"; a cell with neither name nor unit gives an empty heading.
std::string record_column_heading(const NamedValueCell& cell) {
    if (cell.unit.empty()) return cell.name;
    if (cell.name.empty()) return "(" + cell.unit + ")";
    return cell.name + " (" + cell.unit + ")";
}

}  // namespace qv
