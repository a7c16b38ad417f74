#include "qv-engine/src/ask/notation/pasted_rows.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <iterator>
#include <span>

#include "qv-engine/src/ask/notation/labelled_rows.hpp"
#include "qv-engine/src/ask/notation/language_words.hpp"
#include "qv-engine/src/ask/notation/named_value_rows.hpp"
#include "qv-engine/src/ask/notation/notation_text.hpp"
#include "qv-engine/src/text/decimal_text.hpp"
#include "qv-engine/src/text/unicode.hpp"

namespace qv {

namespace {

constexpr std::size_t kMinListCells = 3;
constexpr std::size_t kMinItemLabels = 3;
constexpr std::size_t kLongestItemLabel = 3;
constexpr std::size_t kLongestItemCode = 8;
constexpr std::size_t kLongestHeaderWords = 3;
constexpr std::size_t kLongestHeaderCell = 32;
constexpr std::size_t kRowsWordReach = 4;
constexpr std::size_t kLongestRowName = 8;

struct TextLine {
    std::string_view text;
    std::size_t token_begin = 0;
    std::size_t token_end = 0;
};

// One number and nothing else: a digit, finite, "−" read as "-".
std::optional<double> cell_number(std::string_view cell) {
    std::string folded;
    for (std::size_t k = 0; k < cell.size(); ++k) {
        if (cell.compare(k, 3, "\u2212") == 0) {
            folded += '-';
            k += 2;
        } else {
            folded += cell[k];
        }
    }
    if (folded.find_first_of("0123456789") == std::string::npos) return std::nullopt;
    std::optional<double> v = read_decimal(folded);
    if (!v || !std::isfinite(*v)) return std::nullopt;
    return v;
}

PastedCell make_cell(std::string_view text) {
    std::string_view t = trim_white_space(text);
    // the full stop of a sentence that ends with the last number: "250.0."
    if (t.size() >= 2 && t.back() == '.' && t[t.size() - 2] >= '0' && t[t.size() - 2] <= '9' && cell_number(t.substr(0, t.size() - 1))) {
        t.remove_suffix(1);
    }
    return PastedCell{std::string(t), cell_number(t)};
}

std::vector<std::string_view> split_at(std::string_view text, char sep) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (;;) {
        std::size_t at = text.find(sep, start);
        parts.push_back(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        if (at == std::string_view::npos) break;
        start = at + 1;
    }
    return parts;
}

bool all_numbers(const std::vector<PastedCell>& cells) {
    for (const PastedCell& c : cells) {
        if (!c.number) return false;
    }
    return !cells.empty();
}

// The cells of a line, split at tabs, else semicolons, else commas, else at
// runs of two spaces or more (columns aligned with spaces), else (numbers
// only) at white space. A line without a separator is one cell.
std::vector<PastedCell> split_cells(std::string_view line) {
    char sep = 0;
    for (char s : {'|', '\t', ';', ','}) {
        if (line.find(s) != std::string_view::npos) {
            sep = s;
            break;
        }
    }
    std::vector<PastedCell> cells;
    if (sep) {
        for (std::string_view part : split_at(line, sep)) cells.push_back(make_cell(part));
        while (!cells.empty() && cells.back().text.empty()) cells.pop_back();
        // a table drawn with bars opens its rows with one: "| 1 | 1250 |"
        if (sep == '|' && !cells.empty() && cells.front().text.empty()) cells.erase(cells.begin());
        return cells;
    }
    std::string_view rest = trim_white_space(line);
    if (rest.find("  ") != std::string_view::npos) {
        while (!rest.empty()) {
            std::size_t end = rest.find("  ");
            cells.push_back(make_cell(rest.substr(0, end)));
            if (end == std::string_view::npos) break;
            rest = trim_white_space(rest.substr(end));
        }
        return cells;
    }
    while (!rest.empty()) {
        std::size_t end = rest.find_first_of(" \t");
        cells.push_back(make_cell(rest.substr(0, end)));
        if (end == std::string_view::npos) break;
        rest = trim_white_space(rest.substr(end));
    }
    if (cells.size() >= 2 && all_numbers(cells)) return cells;
    return {make_cell(line)};
}

// "pixel pitch" and "3.3 µm": a name of words and a number with the words
// after it, as the name, the number and the rest.
std::optional<std::vector<PastedCell>> name_and_value(const std::vector<PastedCell>& cells) {
    if (cells.size() != 2 || cells[0].number || cells[0].text.find_first_of("0123456789") != std::string::npos ||
        cells[0].text.empty()) {
        return std::nullopt;
    }
    const std::string& value = cells[1].text;
    const std::size_t space = value.find(' ');
    std::optional<double> number = cell_number(value.substr(0, space));
    if (!number) return std::nullopt;
    std::string rest = space == std::string::npos ? "" : std::string(trim_white_space(value.substr(space)));
    return std::vector<PastedCell>{cells[0], PastedCell{value.substr(0, space), number}, PastedCell{rest, std::nullopt}};
}

enum class LineKind : std::uint8_t { Prose, Numbers, Cells, Named, Pair };

struct ReadLine {
    LineKind kind = LineKind::Prose;
    std::string label;                          // Named: the words before ":"
    std::size_t label_chars = 0;                // bytes up to and with the ":"
    bool colon_pair = false;                    // Pair: "Lagos: 8048430"
    bool bare_words = false;                    // Cells: bare words heading the rows under them
    bool bare_label = false;                    // Named: a one-word label with no ":" ("x 31, 38.5")
    std::vector<std::vector<PastedCell>> rows;  // one row, or the slash rows
};

std::size_t word_count(std::string_view text) {
    std::size_t words = 0;
    bool in_word = false;
    for (char ch : text) {
        const bool blank = ch == ' ' || ch == '\t';
        if (!blank && !in_word) ++words;
        in_word = !blank;
    }
    return words;
}

// "complaints", "population per node 0..5": a few words that name a row, not
// a sentence ("... 1-3 4. Opportunities").
bool is_row_name(std::string_view label) {
    if (label.empty() || label.find_first_of(";=?!") != std::string_view::npos) return false;
    if (label.find(". ") != std::string_view::npos) return false;
    return word_count(label) <= kLongestRowName;
}

// `one_line`: the question is one line, where a row of numbers named before
// ":" must be separated by semicolons or tabs ("x: 1, 2, 3" is the reader's
// of symbols).
ReadLine read_line(std::string_view text, bool one_line) {
    ReadLine line;
    // "T = [809, 263, 754]", "=====", "k = 2": an assignment in a call's
    // notation or a rule, no row of cells; its one row is empty
    if (text.find_first_of("[]=") != std::string_view::npos) {
        line.rows.emplace_back();
        return line;
    }
    std::string_view body = text;
    // "complaints: 18;22;25", "W rows: 0 1 / 1 0": a name, ":" and the values;
    // only after the last colon can they be (a cell holding a colon is no number)
    // a colon between digits is a time's or a ratio's ("04:00"), no label's
    const std::size_t colon_at = text.rfind(':');
    const bool digit_colon = colon_at != std::string_view::npos && colon_at > 0 && colon_at + 1 < text.size() &&
                             std::isdigit(static_cast<unsigned char>(text[colon_at - 1])) &&
                             std::isdigit(static_cast<unsigned char>(text[colon_at + 1]));
    if (const std::size_t colon = colon_at; colon != std::string_view::npos && colon > 0 && !digit_colon) {
        std::string_view after = text.substr(colon + 1);
        std::vector<PastedCell> cells = split_cells(after);
        const bool values = cells.size() >= 2 && all_numbers(cells);
        if (values && is_row_name(trim_white_space(text.substr(0, colon))) &&
            !(one_line && after.find_first_of(";\t") == std::string_view::npos)) {
            line.label = std::string(trim_white_space(text.substr(0, colon)));
            line.label_chars = colon + 1;
            body = after;
        }
    }
    // "x 31, 38.5, 44.2": a one-word name before the first of the values,
    // as a colon would part them, on a line of its own
    if (line.label.empty() && !one_line && text.find_first_of(";\t:") == std::string_view::npos) {
        const std::string_view trimmed = trim_white_space(text);
        const std::size_t blank = trimmed.find(' ');
        const std::string_view name = trimmed.substr(0, blank);
        const bool word = !name.empty() && std::all_of(name.begin(), name.end(), [](char ch) {
            return std::isalpha(static_cast<unsigned char>(ch)) || ch == '_';
        });
        if (blank != std::string_view::npos && word) {
            const std::string_view after = trimmed.substr(blank + 1);
            std::vector<PastedCell> cells = split_cells(after);
            if (after.find(',') != std::string_view::npos && cells.size() >= kMinListCells && all_numbers(cells)) {
                line.label = std::string(name);
                line.label_chars = static_cast<std::size_t>(after.data() - text.data());
                line.bare_label = true;
                body = after;
            }
        }
    }
    // "Lagos: 8048430", "Port Harcourt: 1865000": an item's name of words, a
    // colon and one number, nothing after it
    if (line.label.empty()) {
        if (const std::size_t colon = text.find(':'); colon != std::string_view::npos && colon > 0) {
            const std::string_view name = trim_white_space(text.substr(0, colon));
            const std::string_view value = trim_white_space(text.substr(colon + 1));
            const std::optional<double> number = cell_number(value);
            if (number && value.find_first_of(" \t") == std::string_view::npos && is_row_name(name) &&
                name.find_first_of("0123456789") == std::string_view::npos && word_count(name) <= kLongestHeaderWords) {
                line.kind = LineKind::Pair;
                line.colon_pair = true;
                line.rows.push_back({PastedCell{std::string(name), std::nullopt}, PastedCell{std::string(value), number},
                                     PastedCell{}});
                return line;
            }
        }
    }
    std::vector<PastedCell> cells = split_cells(body);
    if (!line.label.empty()) {
        line.kind = cells.size() >= kMinListCells ? LineKind::Named : LineKind::Prose;
        line.rows.push_back(std::move(cells));
        return line;
    }
    if (cells.size() >= 2) line.kind = all_numbers(cells) ? LineKind::Numbers : LineKind::Cells;
    if (std::optional<std::vector<PastedCell>> pair = name_and_value(cells)) {
        line.kind = LineKind::Pair;
        line.rows.push_back(std::move(*pair));
        return line;
    }
    line.rows.push_back(std::move(cells));
    return line;
}

// A header names its columns in a few words each ("h_ellipsoidal_m",
// "pixels across track"); a sentence cut at its commas is no header.
bool is_header(const std::vector<PastedCell>& cells) {
    // "adjacency (0/1, symmetric):" introduces what follows; it heads no column
    if (cells.empty() || cells.back().text.ends_with(':')) return false;
    for (const PastedCell& c : cells) {
        if (word_count(c.text) > kLongestHeaderWords || c.text.size() > kLongestHeaderCell) return false;
    }
    return true;
}

// "=====", "---+---": a line that only rules off the lines around it.
bool is_rule_line(std::string_view line) {
    line = trim_white_space(line);
    return line.size() >= 2 && line.find_first_not_of("=-_+|:~ \t") == std::string_view::npos;
}

// "Total;12;8", "mean;4;2.67": a row that sums up the rows above it; so
// does a row named for the whole area ("City;885;3680", "All five;8797000").
bool is_summary_row(const std::vector<PastedCell>& cells) {
    if (cells.empty() || cells[0].number) return false;
    std::string label = uni_lower(cells[0].text);
    if (!label.empty() && label.back() == ':') label.pop_back();
    static constexpr std::string_view kSummaries[] = {"total", "totals", "grand total", "subtotal", "sum", "mean",
                                                      "average", "avg", "median", "overall", "city", "citywide",
                                                      "city wide", "city total", "whole", "all", "everyone"};
    if (std::find(std::begin(kSummaries), std::end(kSummaries), label) != std::end(kSummaries)) return true;
    // "all tracts", "whole city", "entire region"
    const std::string_view first = std::string_view(label).substr(0, label.find(' '));
    return first.size() < label.size() && (first == "all" || first == "whole" || first == "entire");
}

bool has_number(const std::vector<PastedCell>& cells) {
    for (const PastedCell& c : cells) {
        if (c.number) return true;
    }
    return false;
}

// The lines of the text with the tokens of each; empty when the lines'
// tokens, read one line at a time, are not the text's own tokens.
std::vector<TextLine> text_lines(std::string_view text, const std::vector<Token>& tokens) {
    std::vector<TextLine> lines;
    std::size_t at = 0, start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        std::vector<Token> own = tokenize_text(line);
        if (at + own.size() > tokens.size()) return {};
        for (std::size_t k = 0; k < own.size(); ++k) {
            if (own[k].text != tokens[at + k].text) return {};
        }
        lines.push_back(TextLine{line, at, at + own.size()});
        at += own.size();
        start = end + 1;
    }
    if (at != tokens.size() && tokens.size() < kMaxTokens) return {};
    return lines;
}

bool names_next_line(const std::vector<ReadLine>& read, std::size_t i) {
    return i > 0 && (read[i - 1].kind == LineKind::Prose || read[i - 1].kind == LineKind::Cells);
}

std::string block_name(const std::vector<TextLine>& lines, const std::vector<ReadLine>& read, std::size_t i) {
    if (!names_next_line(read, i)) return {};
    std::string_view name = trim_white_space(lines[i - 1].text);
    if (!name.empty() && name.back() == ':') name.remove_suffix(1);
    return std::string(trim_white_space(name));
}

// Rows written between slashes anywhere in the text, "0,1,1 / 1,0,1 / 1,1,0"
// or "251.0 249.5 / 252.3 250.6": two rows at least, all as long, of two
// numbers or more.
std::optional<PastedBlock> slash_rows_at(const std::vector<Token>& tokens, std::size_t t) {
    // the second number of a pair "0/540" starts no rows
    if (t >= 2 && tokens[t - 1].text == "/" && !tokens[t - 1].space_before && !tokens[t].space_before &&
        tokens[t - 2].kind == TokenKind::Number) {
        return std::nullopt;
    }
    PastedBlock b;
    b.shape = PastedShape::Rows;
    std::size_t k = t, end = t;
    for (;;) {
        std::vector<PastedCell> row;
        while (k < tokens.size() && tokens[k].kind == TokenKind::Number) {
            row.push_back(PastedCell{tokens[k].text, tokens[k].value});
            ++k;
            if (k + 1 < tokens.size() && tokens[k].text == "," && tokens[k + 1].kind == TokenKind::Number) ++k;
        }
        if (row.size() < 2 || (!b.rows.empty() && row.size() != b.rows[0].size())) break;
        b.rows.push_back(std::move(row));
        end = k;
        if (!(k + 1 < tokens.size() && tokens[k].text == "/" && tokens[k + 1].kind == TokenKind::Number)) break;
        ++k;
    }
    if (b.rows.size() < 2) return std::nullopt;
    b.token_begin = b.value_token = t;
    b.token_end = end;
    return b;
}

// The numbers from k with blanks between them ("312 318 325"): one row of
// cells; k moves past them.
std::vector<PastedCell> numbers_with_blanks_between(const std::vector<Token>& tokens, std::size_t& k) {
    std::vector<PastedCell> row;
    while (k < tokens.size() && tokens[k].kind == TokenKind::Number && (row.empty() || tokens[k].space_before)) {
        row.push_back(PastedCell{tokens[k].text, tokens[k].value});
        ++k;
    }
    return row;
}

// Rows written between commas after the word "rows", "rows 100 101 102,
// 103 104 105, 106 107 108": numbers with blanks between them in a row, two
// rows at least, all as long, of two numbers or more.
std::optional<PastedBlock> comma_rows_at(const std::vector<Token>& tokens, std::size_t t) {
    constexpr std::size_t kRowsWordBefore = 2;  // "rows 100 ...", "rows: 100 ..."
    bool said = false;
    for (std::size_t back = 1; back <= kRowsWordBefore && back <= t; ++back) {
        said = said || tokens[t - back].lower == "rows";
    }
    if (!said) return std::nullopt;
    PastedBlock b;
    b.shape = PastedShape::Rows;
    std::size_t k = t, end = t;
    for (;;) {
        std::vector<PastedCell> row = numbers_with_blanks_between(tokens, k);
        if (row.size() < 2 || (!b.rows.empty() && row.size() != b.rows[0].size())) return std::nullopt;
        b.rows.push_back(std::move(row));
        end = k;
        if (!(k + 1 < tokens.size() && tokens[k].text == "," && tokens[k + 1].kind == TokenKind::Number)) break;
        ++k;
    }
    if (b.rows.size() < 2) return std::nullopt;
    b.token_begin = b.value_token = t;
    b.token_end = end;
    return b;
}

// At least three lines from i of labelled rows of one width whose labels
// name them; nothing otherwise.
std::vector<LabelledRow> labelled_rows_at(const std::vector<TextLine>& lines, std::size_t i) {
    constexpr std::size_t kMinLabelledRows = 3;
    std::vector<LabelledRow> rows;
    for (std::size_t k = i; k < lines.size(); ++k) {
        std::optional<LabelledRow> row = labelled_row(lines[k].text);
        if (!row || (!rows.empty() && row->numbers.size() != rows[0].numbers.size())) break;
        rows.push_back(std::move(*row));
    }
    if (rows.size() < kMinLabelledRows || !labels_name_rows(rows)) return {};
    return rows;
}

// "B1: x 15, y 20, depth 2.8" over "B2: x 85, y 10, depth 3.4": records whose
// values are named alike on every line, read as a table headed by the names,
// its first column the labels. At least three lines from i, or nothing.
std::optional<PastedBlock> named_value_rows_at(const std::vector<TextLine>& lines, const std::vector<ReadLine>& read,
                                               std::size_t i) {
    std::vector<NamedValueRecord> records;
    for (std::size_t k = i; k < lines.size(); ++k) {
        std::optional<NamedValueRecord> record = named_value_record(lines[k].text);
        if (!record || (!records.empty() && record->cells.size() != records[0].cells.size())) break;
        records.push_back(std::move(*record));
    }
    if (!records_share_columns(records)) return std::nullopt;
    PastedBlock b;
    b.shape = PastedShape::Table;
    b.name = block_name(lines, read, i);
    b.header.push_back(PastedCell{});
    for (const NamedValueCell& cell : records[0].cells) b.header.push_back(PastedCell{record_column_heading(cell), std::nullopt});
    for (const NamedValueRecord& record : records) {
        std::vector<PastedCell> row{PastedCell{record.label, std::nullopt}};
        for (const NamedValueCell& cell : record.cells) row.push_back(PastedCell{number_text(cell.value), cell.value});
        b.rows.push_back(std::move(row));
        b.row_labels.push_back(record.label);
    }
    b.token_begin = lines[i].token_begin;
    b.value_token = b.token_begin + tokenize_text(lines[i].text.substr(0, records[0].label_chars)).size();
    b.token_end = lines[i + records.size() - 1].token_end;
    return b;
}

// "D0;2.4" over "D1;3.1", "W-4<TAB>12": lines of one item's code and one
// value, at least three, the codes distinct. The first line is no header
// naming two columns: it is the first item.
std::size_t coded_value_lines_at(const std::vector<ReadLine>& read, std::size_t i) {
    std::vector<std::string> codes;
    std::size_t k = i;
    for (; k < read.size(); ++k) {
        if (read[k].kind != LineKind::Cells || read[k].rows.size() != 1) break;
        const std::vector<PastedCell>& cells = read[k].rows[0];
        if (cells.size() != 2 || cells[0].number || !cells[1].number) break;
        const std::string& code = cells[0].text;
        const bool letter = std::any_of(code.begin(), code.end(), [](char ch) { return (ch | 0x20) >= 'a' && (ch | 0x20) <= 'z'; });
        const bool digit = code.find_first_of("0123456789") != std::string::npos;
        if (!letter || !digit || code.size() > kLongestItemCode || code.find(' ') != std::string::npos) break;
        if (std::find(codes.begin(), codes.end(), code) != codes.end()) return 0;
        codes.push_back(code);
    }
    return codes.size() >= kMinItemLabels ? k - i : 0;
}

// "(columns: district, Roma, total)" at the start of a line: one bracket of
// a word or two, a colon, and names between commas, which says what the
// columns of the rows just above it are. The bracket's length, or 0.
std::size_t column_note_length(std::string_view line) {
    constexpr std::size_t kLongestNoteWords = 2;
    const std::size_t open = line.find_first_not_of(" \t");
    if (open == std::string_view::npos || line[open] != '(') return 0;
    const std::size_t close = line.find(')', open);
    if (close == std::string_view::npos) return 0;
    const std::string_view inside = line.substr(open + 1, close - open - 1);
    const std::size_t colon = inside.find(':');
    if (colon == std::string_view::npos || inside.find('(') != std::string_view::npos) return 0;
    const std::string_view lead = trim_white_space(inside.substr(0, colon));
    if (lead.empty() || word_count(lead) > kLongestNoteWords || lead.find_first_of("0123456789") != std::string_view::npos) {
        return 0;
    }
    return inside.find(',', colon) == std::string_view::npos ? 0 : close + 1;
}

// "0;1;4 | 1;2;4.5 | 2;3;3 (from;to;minutes)": rows of numbers parted by
// semicolons, one after another between bars, three rows at least and all as
// long, with the heading of their columns in the bracket right after them.
// Without a heading, which the cells' semicolons name, they are left to
// the readers of items.
std::optional<PastedBlock> barred_rows_at(const std::vector<Token>& tokens, std::size_t t) {
    constexpr std::size_t kMinRows = 3;
    if (t > 0 && (tokens[t - 1].text == ";" || tokens[t - 1].text == "|")) return std::nullopt;
    PastedBlock b;
    b.shape = PastedShape::Table;
    std::size_t k = t;
    for (;;) {
        std::vector<PastedCell> row;
        while (k < tokens.size() && tokens[k].kind == TokenKind::Number) {
            row.push_back(PastedCell{tokens[k].text, tokens[k].value});
            ++k;
            if (k + 1 < tokens.size() && tokens[k].text == ";" && tokens[k + 1].kind == TokenKind::Number) {
                ++k;
            } else {
                break;
            }
        }
        if (row.size() < 2 || (!b.rows.empty() && row.size() != b.rows[0].size())) return std::nullopt;
        b.rows.push_back(std::move(row));
        if (!(k + 1 < tokens.size() && tokens[k].text == "|" && tokens[k + 1].kind == TokenKind::Number)) break;
        ++k;
    }
    if (b.rows.size() < kMinRows || k >= tokens.size() || tokens[k].text != "(") return std::nullopt;
    std::size_t h = k + 1;
    while (h < tokens.size() && tokens[h].kind == TokenKind::Word) {
        b.header.push_back(PastedCell{tokens[h].text, std::nullopt});
        ++h;
        if (h < tokens.size() && tokens[h].text == ";") ++h;
    }
    if (h >= tokens.size() || tokens[h].text != ")" || b.header.size() != b.rows[0].size()) return std::nullopt;
    b.token_begin = b.value_token = t;
    b.token_end = h + 1;
    return b;
}

// The words before the first value that may head the columns of rows
// written after them: back from the value (past one ":") to the end of the
// sentence, a number or a line's start, at most kHeadingReach tokens.
std::vector<std::size_t> heading_tokens(const std::vector<Token>& tokens, std::size_t t, std::size_t line_begin) {
    constexpr std::size_t kHeadingReach = 24;
    std::size_t k = t;
    if (k > line_begin && tokens[k - 1].text == ":") --k;
    std::vector<std::size_t> out;
    while (k > line_begin && out.size() < kHeadingReach) {
        const Token& tok = tokens[k - 1];
        if (tok.kind == TokenKind::Number || tok.kind == TokenKind::List || tok.text == "." || tok.text == "?" ||
            tok.text == "!" || (tok.text == ":" && !tok.space_before)) {  // " : " parts two names
            break;
        }
        out.insert(out.begin(), --k);
    }
    if (out.size() == kHeadingReach) return {};  // a sentence, not a heading
    return out;
}

// Column names in a heading, "distances (m) and ground elevation (m)",
// "(distancia m, cota m)", "lag m : gamma m²": the last `width` pieces
// between a comma, a semicolon, a spaced "/" or ":" or a word joining two
// values, each a few words; the words before the first piece name the rows
// as prose does. A bracket closing the heading that parts names is read
// alone. Nothing when the heading does not part into `width` names.
std::optional<std::vector<PastedCell>> heading_columns(const std::vector<Token>& tokens, std::vector<std::size_t> heading,
                                                       std::size_t width, LanguageSet languages) {
    if (heading.empty() || width < 2) return std::nullopt;
    auto parts = [&](std::span<const std::size_t> span) {
        std::vector<std::vector<std::size_t>> out(1);
        for (std::size_t k : span) {
            const Token& tok = tokens[k];
            const bool joins = tok.text == "," || tok.text == ";" || ((tok.text == "/" || tok.text == ":") && tok.space_before) ||
                               (tok.kind == TokenKind::Word && is_word_of(tok.lower, WordClass::And, languages));
            if (joins) {
                out.emplace_back();
            } else {
                out.back().push_back(k);
            }
        }
        return out;
    };
    // "... A (distancia m, cota m)": the bracket's own names
    if (tokens[heading.back()].text == ")") {
        std::size_t depth = 0, open = heading.size();
        for (std::size_t j = heading.size(); j-- > 0;) {
            const std::string& x = tokens[heading[j]].text;
            if (x == ")") ++depth;
            if (x == "(" && --depth == 0) {
                open = j;
                break;
            }
        }
        if (open < heading.size()) {
            std::span<const std::size_t> inside(heading.data() + open + 1, heading.size() - open - 2);
            if (parts(inside).size() == width) heading = std::vector<std::size_t>(inside.begin(), inside.end());
        }
    }
    std::vector<std::vector<std::size_t>> pieces = parts(heading);
    if (pieces.size() < width) return std::nullopt;
    std::vector<PastedCell> names;
    for (std::size_t p = pieces.size() - width; p < pieces.size(); ++p) {
        std::string name;
        std::size_t words = 0, depth = 0;
        for (std::size_t k : pieces[p]) {
            if (!name.empty() && tokens[k].space_before) name += ' ';
            name += tokens[k].text;
            // "(m)": the unit in its bracket is no word of the name
            depth += tokens[k].text == "(" ? 1 : 0;
            depth -= tokens[k].text == ")" && depth > 0 ? 1 : 0;
            words += tokens[k].kind == TokenKind::Word && depth == 0 ? 1 : 0;
        }
        // a piece cut out of a bracket ("m²)") names nothing
        const bool cut = std::count(name.begin(), name.end(), '(') != std::count(name.begin(), name.end(), ')');
        if (cut || words == 0 || words > kLongestHeaderWords || name.size() > kLongestHeaderCell) return std::nullopt;
        names.push_back(PastedCell{std::move(name), std::nullopt});
    }
    return names;
}

// Rows of numbers with blanks between the cells and "|" or ";" between the
// rows, "48.2 47.5 46.9 | 47.8 47.1 46.3 | 47.4 46.6 45.8", "0 845; 1500
// 812; 3000 868": three rows at least, of two numbers or more. A heading
// before them that parts into as many names as a row has cells heads the
// columns; two cells a row need one ("52.1 4.3; 52.2 4.4" may be points a
// reader of points takes). A row of another width is kept, and the block
// said uneven: it is refused, never read by dropping a cell.
std::optional<PastedBlock> parted_rows_at(const std::vector<Token>& tokens, std::size_t t, std::size_t line_begin,
                                          LanguageSet languages) {
    constexpr std::size_t kMinRows = 3;
    auto parts_rows = [&](std::size_t k) { return k < tokens.size() && (tokens[k].text == "|" || tokens[k].text == ";"); };
    if (t > 0 && parts_rows(t - 1)) return std::nullopt;
    PastedBlock b;
    b.shape = PastedShape::Rows;
    std::vector<std::size_t> widths;
    std::string sep;
    std::size_t k = t, end = t;
    for (;;) {
        std::vector<PastedCell> row = numbers_with_blanks_between(tokens, k);
        if (b.rows.empty() && row.size() < 2) return std::nullopt;
        widths.push_back(row.size());
        b.rows.push_back(std::move(row));
        end = k;
        if (!(parts_rows(k) && (sep.empty() || tokens[k].text == sep) && k + 1 < tokens.size() &&
              tokens[k + 1].kind == TokenKind::Number)) {
            break;
        }
        sep = tokens[k].text;
        ++k;
    }
    if (b.rows.size() < kMinRows) return std::nullopt;
    // "1 250 000; 830 000": numbers written with blanks between groups of
    // three digits, one number a row, for the reader of such numbers
    auto group = [](const PastedCell& c) { return c.text.size() == 3 && c.text.find_first_not_of("0123456789") == std::string::npos; };
    if (std::all_of(b.rows.begin(), b.rows.end(), [&](const std::vector<PastedCell>& row) {
            return row.size() >= 2 && row[0].text.size() <= 3 && std::all_of(row.begin() + 1, row.end(), group);
        })) {
        return std::nullopt;
    }
    const std::size_t width = b.rows[0].size();
    if (std::any_of(widths.begin(), widths.end(), [&](std::size_t w) { return w != width; })) b.uneven_widths = widths;
    // a heading names the two columns of pairs; over wider rows it may as
    // well name what both the rows and the columns are ("classes A / B / C")
    const std::vector<std::size_t> heading = heading_tokens(tokens, t, line_begin);
    if (std::optional<std::vector<PastedCell>> names = heading_columns(tokens, heading, width, languages);
        names && width == 2 && b.uneven_widths.empty()) {
        b.shape = PastedShape::Table;
        b.header = std::move(*names);
        b.name_token_begin = heading.front();
        b.name_token_end = t;
    } else if (width < 3 && b.uneven_widths.empty()) {
        return std::nullopt;
    }
    b.line_token_begin = line_begin;
    b.token_begin = b.value_token = t;
    b.token_end = end;
    return b;
}

// "row1: 23.4 22.8 22.1" over "row2: 22.9 22.0 21.3": the stem of a
// label that counts its rows ("row", "r", "line") and its number.
std::optional<std::pair<std::string, double>> counted_label(std::string_view label) {
    std::size_t digits = label.size();
    while (digits > 0 && label[digits - 1] >= '0' && label[digits - 1] <= '9') --digits;
    if (digits == label.size() || label.size() - digits > 3) return std::nullopt;
    const std::string_view stem = trim_white_space(label.substr(0, digits));
    if (stem.empty() || !std::all_of(stem.begin(), stem.end(), [](char ch) { return std::isalpha(static_cast<unsigned char>(ch)); })) {
        return std::nullopt;
    }
    return std::pair{uni_lower(stem), *read_decimal(label.substr(digits))};
}

// Named lines from i whose labels count the rows from 0 or 1, one stem
// ("row1:", "row2:", ...), two at least: how many, or 0. Their widths may
// differ; the caller refuses such rows.
std::size_t counted_rows_at(const std::vector<ReadLine>& read, std::size_t i) {
    constexpr std::size_t kMinRows = 2;
    std::optional<std::pair<std::string, double>> first;
    std::size_t k = i;
    for (; k < read.size() && read[k].kind == LineKind::Named && !read[k].bare_label; ++k) {
        std::optional<std::pair<std::string, double>> label = counted_label(read[k].label);
        if (!label) break;
        if (!first) {
            if (label->second != 0.0 && label->second != 1.0) return 0;
            first = label;
        }
        if (label->first != first->first || label->second != first->second + static_cast<double>(k - i)) break;
    }
    return k - i >= kMinRows ? k - i : 0;
}

// Whether rows read between slashes keep to the lines they are written on:
// a row that runs on from one line into the next ("0 / 312" over "4000 /
// 318") is no row, the lines are pairs.
bool slashes_end_lines(const std::vector<TextLine>& lines, const std::vector<Token>& tokens, const PastedBlock& b) {
    for (const TextLine& line : lines) {
        const std::size_t k = line.token_begin;
        if (k <= b.token_begin || k >= b.token_end) continue;
        if (tokens[k - 1].text != "/" && tokens[k].text != "/") return false;
    }
    return true;
}

// "0 / 312": two numbers parted by a slash, nothing else on the line.
std::optional<std::vector<PastedCell>> slash_pair_line(std::string_view line) {
    const std::size_t slash = line.find('/');
    if (slash == std::string_view::npos || line.find('/', slash + 1) != std::string_view::npos) return std::nullopt;
    PastedCell a = make_cell(line.substr(0, slash)), b = make_cell(line.substr(slash + 1));
    if (!a.number || !b.number) return std::nullopt;
    return std::vector<PastedCell>{std::move(a), std::move(b)};
}

// "distance (m) / ground (m):" ending the line before pairs written with a
// slash: the two columns' headings, each a few words with their unit.
std::optional<std::vector<PastedCell>> slash_heading(std::string_view line) {
    line = trim_white_space(line);
    if (line.empty() || line.back() != ':') return std::nullopt;
    line.remove_suffix(1);
    const std::size_t slash = line.rfind('/');
    if (slash == std::string_view::npos) return std::nullopt;
    std::size_t start = line.find_last_of(",:.", slash);
    start = start == std::string_view::npos ? 0 : start + 1;
    std::vector<PastedCell> heading{make_cell(line.substr(start, slash - start)), make_cell(line.substr(slash + 1))};
    for (const PastedCell& cell : heading) {
        if (cell.text.empty() || cell.number || word_count(cell.text) > kLongestHeaderWords || cell.text.find('/') != std::string::npos) {
            return std::nullopt;
        }
    }
    return heading;
}

// Pairs "0 / 312" on lines of their own, three at least, under the line
// whose end heads both halves ("distance (m) / ground (m):"): a table of
// two columns. Without such a heading a slash may as well be a fraction's.
std::optional<PastedBlock> slash_pairs_at(const std::vector<TextLine>& lines, std::size_t i) {
    constexpr std::size_t kMinPairs = 3;
    if (i == 0) return std::nullopt;
    std::optional<std::vector<PastedCell>> heading = slash_heading(lines[i - 1].text);
    if (!heading) return std::nullopt;
    PastedBlock b;
    b.shape = PastedShape::Table;
    b.header = std::move(*heading);
    for (std::size_t k = i; k < lines.size(); ++k) {
        std::optional<std::vector<PastedCell>> pair = slash_pair_line(lines[k].text);
        if (!pair) break;
        b.rows.push_back(std::move(*pair));
    }
    if (b.rows.size() < kMinPairs) return std::nullopt;
    b.name = std::string(trim_white_space(lines[i - 1].text));
    b.token_begin = b.value_token = lines[i].token_begin;
    b.token_end = lines[i + b.rows.size() - 1].token_end;
    return b;
}

// "km density" over "1 12000", "3 8000": a line of as many bare words as
// the rows of numbers under it have cells, blanks between, heads them.
void head_with_bare_words(const std::vector<TextLine>& lines, std::vector<ReadLine>& read) {
    constexpr std::size_t kMinRows = 2;
    for (std::size_t i = 0; i + kMinRows < read.size() + 1 && i + 1 < read.size(); ++i) {
        if (read[i].kind != LineKind::Prose || read[i + 1].kind != LineKind::Numbers) continue;
        const std::size_t width = read[i + 1].rows[0].size();
        std::size_t rows = 0;
        while (i + 1 + rows < read.size() && read[i + 1 + rows].kind == LineKind::Numbers &&
               read[i + 1 + rows].rows[0].size() == width) {
            ++rows;
        }
        if (rows < kMinRows) continue;
        std::vector<PastedCell> cells;
        std::string_view rest = trim_white_space(lines[i].text);
        bool words = true;
        while (!rest.empty() && words) {
            const std::size_t end = rest.find_first_of(" \t");
            const std::string_view word = rest.substr(0, end);
            // a heading names columns: no word of running text ("whose rows are")
            words = std::all_of(word.begin(), word.end(), [](char ch) {
                return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || ch == '_';
            }) && !is_stop_word(uni_lower(word));
            cells.push_back(make_cell(word));
            rest = end == std::string_view::npos ? std::string_view() : trim_white_space(rest.substr(end));
        }
        if (!words || cells.size() != width || width < 2) continue;
        read[i].kind = LineKind::Cells;
        read[i].bare_words = true;
        read[i].rows = {std::move(cells)};
    }
}

}  // namespace

std::vector<PastedBlock> read_pasted_blocks(std::string_view text, const std::vector<Token>& tokens) {
    std::vector<PastedBlock> blocks;
    const bool rows_word = std::any_of(tokens.begin(), tokens.end(), [](const Token& t) { return t.lower == "rows"; });
    if (text.find_first_of("\n\t;/|") == std::string_view::npos && !rows_word) return blocks;
    const std::vector<TextLine> lines = text_lines(text, tokens);
    std::vector<PastedBlock> slashed;
    LanguageSet languages = settled_languages(text);
    if (languages == 0) languages = language_bit(Language::English);
    auto line_begin_of = [&](std::size_t t) {
        std::size_t begin = 0;
        for (const TextLine& l : lines) {
            if (l.token_begin <= t) begin = l.token_begin;
        }
        return begin;
    };
    for (std::size_t t = 0; t < tokens.size(); ++t) {
        if (tokens[t].kind != TokenKind::Number || (t > 0 && tokens[t - 1].kind == TokenKind::Number)) continue;
        std::optional<PastedBlock> b = slash_rows_at(tokens, t);
        if (b && !slashes_end_lines(lines, tokens, *b)) b.reset();
        if (!b) b = comma_rows_at(tokens, t);
        if (!b) b = barred_rows_at(tokens, t);
        const std::size_t line_begin = line_begin_of(t);
        if (!b) b = parted_rows_at(tokens, t, line_begin, languages);
        if (b) {
            b->line_token_begin = line_begin;
            t = b->token_end;
            slashed.push_back(std::move(*b));
        }
    }
    auto overlaps_slashed = [&](std::size_t begin, std::size_t end) {
        return std::any_of(slashed.begin(), slashed.end(),
                           [&](const PastedBlock& b) { return begin < b.token_end && b.token_begin < end; });
    };
    std::vector<ReadLine> read;
    for (const TextLine& l : lines) read.push_back(read_line(l.text, lines.size() == 1));
    head_with_bare_words(lines, read);
    for (std::size_t i = 0; i < lines.size();) {
        const ReadLine& line = read[i];
        PastedBlock b;
        b.token_begin = lines[i].token_begin;
        b.value_token = b.token_begin;
        std::size_t next = i + 1;
        if (std::optional<PastedBlock> pairs = slash_pairs_at(lines, i)) {
            // "distance (m) / ground (m):" over "0 / 312", "4000 / 318": a table of two columns
            b = std::move(*pairs);
            next = i + b.rows.size();
        } else if (std::optional<LineItems> items = bracket_named_items(lines[i].text)) {
            // "per tract (zero-car, all households): T1 420, 1850; T2 380, 1420; ...":
            // rows after their labels, the bracket before them naming the columns
            b.shape = PastedShape::Rows;
            const std::string_view text = lines[i].text;
            b.name = std::string(trim_white_space(text.substr(0, items->colon)));
            for (std::size_t r = 0; r < items->rows.size(); ++r) {
                std::vector<PastedCell> cells;
                for (double v : items->rows[r]) cells.push_back(PastedCell{number_text(v), v});
                b.rows.push_back(std::move(cells));
                b.row_labels.push_back(items->labels[r]);
            }
            b.name_token_begin = lines[i].token_begin;
            b.token_begin = b.value_token = lines[i].token_begin + tokenize_text(text.substr(0, items->begin)).size();
            b.name_token_end = b.token_begin;
            b.token_end = lines[i].token_begin + tokenize_text(text.substr(0, items->end)).size();
        } else if (std::optional<PastedBlock> records = named_value_rows_at(lines, read, i)) {
            // "B1: x 15, y 20, depth 2.8": a table whose header the names in each line give
            b = std::move(*records);
            next = i + b.rows.size();
        } else if (std::vector<LabelledRow> labelled = labelled_rows_at(lines, i); !labelled.empty()) {
            // "F1 12.4 8.1", "0: 0.0, 0.0": rows of numbers, each after the label that names it
            b.shape = PastedShape::Rows;
            b.name = block_name(lines, read, i);
            for (const LabelledRow& row : labelled) {
                std::vector<PastedCell> cells;
                for (double v : row.numbers) cells.push_back(PastedCell{number_text(v), v});
                b.rows.push_back(std::move(cells));
                b.row_labels.push_back(row.label);
            }
            next = i + labelled.size();
        } else if (const std::size_t counted = counted_rows_at(read, i); counted > 0) {
            // "row1: 23.4 22.8" over "row2: 22.9 22.0": rows after the labels that count them
            b.shape = PastedShape::Rows;
            b.name = block_name(lines, read, i);
            for (std::size_t k = i; k < i + counted; ++k) {
                b.rows.push_back(read[k].rows[0]);
                b.row_labels.push_back(read[k].label);
                b.uneven_widths.push_back(read[k].rows[0].size());
            }
            if (std::all_of(b.uneven_widths.begin(), b.uneven_widths.end(),
                            [&](std::size_t w) { return w == b.uneven_widths[0]; })) {
                b.uneven_widths.clear();
            }
            b.value_token = b.token_begin + tokenize_text(lines[i].text.substr(0, read[i].label_chars)).size();
            next = i + counted;
        } else if (const std::size_t coded = coded_value_lines_at(read, i); coded > 0) {
            // read as lines of a name and its value, with no unit after it
            b.shape = PastedShape::Pairs;
            b.name = block_name(lines, read, i);
            for (std::size_t k = i; k < i + coded; ++k) {
                std::vector<PastedCell> row = read[k].rows[0];
                row.push_back(PastedCell{});
                b.rows.push_back(std::move(row));
            }
            next = i + coded;
        } else if (line.kind == LineKind::Pair && next < lines.size() && read[next].kind == LineKind::Pair) {
            b.shape = PastedShape::Pairs;
            b.name = block_name(lines, read, i);
            b.rows.push_back(line.rows[0]);
            b.colon_items = line.colon_pair;
            while (next < lines.size() && read[next].kind == LineKind::Pair) {
                b.colon_items = b.colon_items && read[next].colon_pair;
                b.rows.push_back(read[next++].rows[0]);
            }
        } else if (line.kind == LineKind::Named) {
            b.shape = PastedShape::List;
            b.name = line.label.empty() ? block_name(lines, read, i) : line.label;
            b.bare_label = line.bare_label;
            b.rows = line.rows;
            if (line.label_chars) b.value_token += tokenize_text(lines[i].text.substr(0, line.label_chars)).size();
        } else if (line.kind == LineKind::Cells && is_header(line.rows[0])) {
            const std::size_t width = line.rows[0].size();
            std::size_t first_row = 0;
            for (; next < lines.size(); ++next) {
                if (is_rule_line(lines[next].text)) continue;  // "=====" under the header
                if ((read[next].kind != LineKind::Cells && read[next].kind != LineKind::Numbers) ||
                    read[next].rows[0].size() != width || !has_number(read[next].rows[0])) {
                    break;
                }
                if (first_row == 0) first_row = next;
                (is_summary_row(read[next].rows[0]) ? b.summary_rows : b.rows).push_back(read[next].rows[0]);
            }
            // "X;Y" over "A;1": a two-column table of one named value per row
            while (width == 2 && next < lines.size() && read[next].kind == LineKind::Pair &&
                   read[next].rows[0][2].text.empty()) {
                if (first_row == 0) first_row = next;
                std::vector<PastedCell> row{read[next].rows[0][0], read[next].rows[0][1]};
                (is_summary_row(row) ? b.summary_rows : b.rows).push_back(std::move(row));
                ++next;
            }
            // a rule after the last row belongs to what follows
            while (next > i + 1 && is_rule_line(lines[next - 1].text)) --next;
            // a summary row without rows to sum up is still no data: a table
            // of no rows holds it, so that no other reader takes its numbers
            if (b.rows.empty() && b.summary_rows.empty() && is_summary_row(line.rows[0]) && has_number(line.rows[0])) {
                b.summary_rows.push_back(line.rows[0]);
                next = i + 1;
            } else if (b.rows.empty() && b.summary_rows.empty()) {
                ++i;
                continue;
            }
            b.shape = PastedShape::Table;
            b.header = line.rows[0];
            b.bare_header = line.bare_words;
            b.name = block_name(lines, read, i);
            b.value_token = first_row == 0 ? lines[i].token_begin : lines[first_row].token_begin;
        } else if (line.kind == LineKind::Numbers) {
            const std::size_t width = line.rows[0].size();
            b.rows.push_back(line.rows[0]);
            while (next < lines.size() && read[next].kind == LineKind::Numbers && read[next].rows[0].size() == width) {
                b.rows.push_back(read[next].rows[0]);
                ++next;
            }
            b.name = block_name(lines, read, i);
            if (b.rows.size() >= 2) {
                b.shape = PastedShape::Rows;
            } else if (width >= kMinListCells && lines[i].text.find_first_of(";\t") != std::string_view::npos) {
                b.shape = PastedShape::List;
            } else {
                ++i;
                continue;
            }
        } else {
            ++i;
            continue;
        }
        b.token_end = lines[next - 1].token_end;
        if (b.shape == PastedShape::Rows || b.shape == PastedShape::Table) {
            if (const std::size_t note = next < lines.size() ? column_note_length(lines[next].text) : 0; note > 0) {
                const std::string_view bracket = lines[next].text.substr(0, note);
                b.note = std::string(trim_white_space(bracket));
                b.token_end = lines[next].token_begin + tokenize_text(bracket).size();
            }
        }
        if (b.shape == PastedShape::Pairs && next < lines.size()) {
            const std::vector<PastedCell>& after = read[next].rows.empty() ? b.header : read[next].rows[0];
            b.goes_on_otherwise = (after.size() == 2 && !after[0].number && !after[0].text.empty()) ||
                                  (after.size() == 1 && after[0].number);
        }
        if (overlaps_slashed(b.token_begin, b.token_end)) {
            i = next;
            continue;
        }
        b.line_token_begin = lines[i].token_begin;
        if (names_next_line(read, i)) {
            b.name_token_begin = lines[i - 1].token_begin;
            b.name_token_end = lines[i - 1].token_end;
        }
        blocks.push_back(std::move(b));
        i = next;
    }
    blocks.insert(blocks.end(), std::make_move_iterator(slashed.begin()), std::make_move_iterator(slashed.end()));
    std::sort(blocks.begin(), blocks.end(),
              [](const PastedBlock& a, const PastedBlock& b) { return a.token_begin < b.token_begin; });
    return blocks;
}

namespace {

bool is_number(const std::vector<Token>& tokens, std::size_t k) {
    return k < tokens.size() && tokens[k].kind == TokenKind::Number;
}

bool is_text(const std::vector<Token>& tokens, std::size_t k, std::string_view text) {
    return k < tokens.size() && tokens[k].lower == text;
}

// "0..7" (read as 0, ".", .7), "0-5" (0, -5) or "0 to 5" at k.
std::size_t label_range_end(const std::vector<Token>& tokens, std::size_t k) {
    if (!is_number(tokens, k)) return k;
    if (is_text(tokens, k + 1, ".") && is_number(tokens, k + 2) && tokens[k + 2].text[0] == '.') return k + 3;
    if (is_number(tokens, k + 1) && tokens[k + 1].text[0] == '-' && !tokens[k + 1].space_before) return k + 2;
    if (is_text(tokens, k + 1, "to") && is_number(tokens, k + 2)) return k + 3;
    return k;
}

bool is_label_noun(std::string_view w) {
    for (std::string_view n : {"rows", "row", "nodes", "node", "columns", "cols", "blocks", "beats", "wards", "cells"}) {
        if (w == n) return true;
    }
    return false;
}

}  // namespace

std::vector<std::size_t> line_number_tokens(std::string_view text, const std::vector<Token>& tokens) {
    constexpr std::size_t kShortestList = 3;
    std::vector<std::size_t> out;
    const std::vector<TextLine> lines = text_lines(text, tokens);
    // the number and its mark at the start of line i, or nothing
    auto numbered = [&](std::size_t i) -> std::optional<double> {
        const TextLine& l = lines[i];
        if (l.token_end < l.token_begin + 3) return std::nullopt;
        const Token& n = tokens[l.token_begin];
        const Token& mark = tokens[l.token_begin + 1];
        if (n.kind != TokenKind::Number || n.text.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
        if ((mark.text != "." && mark.text != ")") || mark.space_before || !tokens[l.token_begin + 2].space_before) {
            return std::nullopt;
        }
        return n.value;
    };
    for (std::size_t i = 0; i < lines.size();) {
        std::size_t k = i;
        while (k < lines.size() && numbered(k) && *numbered(k) == *numbered(i) + static_cast<double>(k - i)) ++k;
        const bool counts = k > i && (*numbered(i) == 0.0 || *numbered(i) == 1.0);
        if (counts && k - i >= kShortestList) {
            for (std::size_t j = i; j < k; ++j) out.insert(out.end(), {lines[j].token_begin, lines[j].token_begin + 1});
        }
        i = k > i ? k : i + 1;
    }
    return out;
}

std::vector<std::size_t> block_label_tokens(const std::vector<Token>& tokens, const PastedBlock& block) {
    std::vector<std::size_t> out;
    // "W rows:", "whose rows are": the word that says the numbers come as rows
    for (std::size_t back = 1; back <= kRowsWordReach && back <= block.token_begin; ++back) {
        if (tokens[block.token_begin - back].lower == "rows") out.push_back(block.token_begin - back);
    }
    for (std::size_t k = block.name_token_begin; k < block.name_token_end && k < tokens.size(); ++k) {
        // "(rows = map, cols = reference)": what the rows and the columns are
        if (tokens[k].lower == "rows" || tokens[k].lower == "cols" || tokens[k].lower == "columns") out.push_back(k);
        if (k > 0 && tokens[k - 1].kind == TokenKind::Word && is_label_noun(tokens[k - 1].lower)) {
            if (std::size_t end = label_range_end(tokens, k); end > k) {
                for (std::size_t j = k; j < end; ++j) out.push_back(j);
                k = end - 1;
                continue;
            }
        }
        if (is_number(tokens, k) && tokens[k].text == "0" && is_text(tokens, k + 1, "/") && is_number(tokens, k + 2) &&
            tokens[k + 2].text == "1") {
            out.insert(out.end(), {k, k + 1, k + 2});
            k += 2;
        }
    }
    if (block.rows.size() >= 2 && block.shape == PastedShape::Rows) {
        const double rows = static_cast<double>(block.rows.size());
        const double cols = static_cast<double>(block.rows[0].size());
        for (std::size_t k = 0; k + 2 < tokens.size(); ++k) {
            if (is_number(tokens, k) && tokens[k].value == rows && (is_text(tokens, k + 1, "x") || is_text(tokens, k + 1, "*") || is_text(tokens, k + 1, "by")) &&
                is_number(tokens, k + 2) && tokens[k + 2].value == cols) {
                out.insert(out.end(), {k, k + 1, k + 2});
            }
        }
    }
    return out;
}

namespace {

constexpr std::string_view kRowNouns[] = {"rows", "row"};
constexpr std::string_view kColumnNouns[] = {"columns", "column", "cols", "col"};
constexpr std::string_view kShapeTimes[] = {"x", "\u00d7", "*", "by"};

// "3x3", "5X4": a shape written as one word, rows first.
std::optional<std::pair<double, double>> shape_word(std::string_view w) {
    const std::size_t x = w.find_first_of("xX");
    if (x == 0 || x == std::string_view::npos || x + 1 >= w.size()) return std::nullopt;
    const std::string_view a = w.substr(0, x), b = w.substr(x + 1);
    auto digits = [](std::string_view d) { return std::all_of(d.begin(), d.end(), [](char ch) { return ch >= '0' && ch <= '9'; }); };
    if (!digits(a) || !digits(b)) return std::nullopt;
    return std::pair{*read_decimal(a), *read_decimal(b)};
}

// Which count the word after a number says: 1 rows, 2 columns, 0 neither.
int counted_noun(const std::vector<Token>& tokens, std::size_t k) {
    if (k >= tokens.size() || tokens[k].kind != TokenKind::Word) return 0;
    if (one_of(tokens[k].lower, kRowNouns)) return 1;
    if (one_of(tokens[k].lower, kColumnNouns)) return 2;
    return 0;
}

bool is_whole_count(const std::vector<Token>& tokens, std::size_t k) {
    return is_number(tokens, k) && tokens[k].value >= 1 && std::floor(tokens[k].value) == tokens[k].value &&
           tokens[k].text.find_first_not_of("0123456789") == std::string::npos;
}

// The shape stated at k, and the token after it.
std::optional<std::pair<StatedShape, std::size_t>> shape_at(const std::vector<Token>& tokens, std::size_t k) {
    if (k < tokens.size() && tokens[k].kind == TokenKind::Word) {
        if (std::optional<std::pair<double, double>> w = shape_word(tokens[k].lower)) {
            return std::pair{StatedShape{w->first, w->second, {k}}, k + 1};
        }
        return std::nullopt;
    }
    if (!is_whole_count(tokens, k)) return std::nullopt;
    StatedShape shape;
    const int first = counted_noun(tokens, k + 1);
    std::size_t j = first ? k + 2 : k + 1;
    const bool times = j < tokens.size() && one_of(tokens[j].lower, kShapeTimes) && is_whole_count(tokens, j + 1);
    if (!times) {
        if (!first) return std::nullopt;
        // "5 rows", "4 columns": one count of the two
        (first == 1 ? shape.rows : shape.columns) = tokens[k].value;
        shape.tokens = {k, k + 1};
        shape.named = true;
        return std::pair{shape, k + 2};
    }
    const int second = counted_noun(tokens, j + 2);
    if ((first != 0) != (second != 0) || (first != 0 && first == second)) return std::nullopt;
    // "4 columns × 5 rows" says which is which; "3 x 3" is rows first
    const bool columns_first = first == 2;
    shape.rows = columns_first ? tokens[j + 1].value : tokens[k].value;
    shape.columns = columns_first ? tokens[k].value : tokens[j + 1].value;
    shape.tokens = {k};
    shape.named = first != 0;
    if (first) shape.tokens.push_back(k + 1);
    shape.tokens.insert(shape.tokens.end(), {j, j + 1});
    if (second) shape.tokens.push_back(j + 2);
    return std::pair{shape, second ? j + 3 : j + 2};
}

}  // namespace

std::vector<StatedShape> stated_shapes(const std::vector<Token>& tokens, const PastedBlock& block) {
    std::vector<StatedShape> out;
    if (block.shape != PastedShape::Rows) return out;
    std::size_t from = std::min(block.line_token_begin, block.value_token);
    if (block.name_token_end > block.name_token_begin) from = std::min(from, block.name_token_begin);
    // only in the sentence that heads the rows: "a 2 x 3 block ... . Weights:" states another thing's shape
    for (std::size_t k = from; k < block.value_token && k < tokens.size(); ++k) {
        if (tokens[k].text == "." || tokens[k].text == "?" || tokens[k].text == "!") from = k + 1;
    }
    for (std::size_t k = from; k < block.value_token && k < tokens.size();) {
        if (std::optional<std::pair<StatedShape, std::size_t>> s = shape_at(tokens, k)) {
            out.push_back(std::move(s->first));
            k = s->second;
        } else {
            ++k;
        }
    }
    return out;
}

std::optional<std::vector<double>> pasted_column(const PastedBlock& block, std::size_t k) {
    std::vector<double> column;
    for (const std::vector<PastedCell>& row : block.rows) {
        if (k >= row.size() || !row[k].number) return std::nullopt;
        column.push_back(*row[k].number);
    }
    return column;
}

namespace {

// "A", "B7", "12": a cell that names one item of a row-named table.
bool is_item_label(const PastedCell& cell) {
    if (cell.number) return std::floor(*cell.number) == *cell.number;
    const std::string& t = cell.text;
    if (t.empty() || t.size() > kLongestItemLabel || t[0] < 'A' || t[0] > 'Z') return false;
    for (char ch : t) {
        const bool alnum = (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9');
        if (!alnum) return false;
    }
    return true;
}

}  // namespace

bool is_row_named_table(const PastedBlock& block) {
    if (block.shape != PastedShape::Table || block.header.size() < kMinItemLabels + 1) return false;
    if (block.rows.size() + 1 >= block.header.size()) return false;
    for (std::size_t k = 1; k < block.header.size(); ++k) {
        if (!is_item_label(block.header[k])) return false;
    }
    for (const std::vector<PastedCell>& row : block.rows) {
        if (row[0].number) return false;
        for (std::size_t k = 1; k < row.size(); ++k) {
            if (!row[k].number) return false;
        }
    }
    return true;
}

}  // namespace qv
