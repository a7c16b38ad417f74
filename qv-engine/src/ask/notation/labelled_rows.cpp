/*
 * Splits a line of text into a short row label and the numbers after it, and judges whether a set
 * of such rows is really a labelled list. The parse runs left to right over a shrinking view and
 * gives an empty result at the first thing that does not fit. The judging needs the rows together,
 * since a label like "1:" proves little until its neighbours count on from it.
 */
#include "qv-engine/src/ask/notation/labelled_rows.hpp"

#include <algorithm>
#include <cmath>

#include "qv-engine/src/text/decimal_text.hpp"
#include "qv-engine/src/text/unicode.hpp"

namespace qv {

namespace {

constexpr std::size_t kLongestLabel = 4;

bool is_digit(char ch) { return ch >= '0' && ch <= '9'; }
bool is_alnum(char ch) { return is_digit(ch) || (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z'); }

}  // namespace

std::optional<LabelledRow> labelled_row(std::string_view line) {
    line = uni_trim_white_space(line);
    std::size_t end = 0;
    while (end < line.size() && is_alnum(line[end])) ++end;
    // A label that fills the whole line is refused here, so rest holds at least one character and
    // rest[0] can be read below.
    if (end == 0 || end > kLongestLabel || end >= line.size()) return std::nullopt;
    LabelledRow row;
    row.label = std::string(line.substr(0, end));
    row.numbered = std::all_of(row.label.begin(), row.label.end(), is_digit);
    std::string_view rest = line.substr(end);
    if (row.numbered) {
        // "0: 0.0, 0.0": a number labels its row only with its mark
        if (rest[0] != ':' && rest[0] != ')') return std::nullopt;
        rest.remove_prefix(1);
    } else {
        if (line[0] < 'A' || line[0] > 'Z') return std::nullopt;
        // "GP 1: 52.39, 13.05", "TP 12) ...": capitals, a blank and the item's
        // number name the row when a mark closes them; without the mark the
        // number is the row's first value ("B 10.5 4.0")
        if (rest[0] == ' ' && std::all_of(row.label.begin(), row.label.end(), [](char ch) { return ch >= 'A' && ch <= 'Z'; })) {
            // For "GP 1: 52.39, 13.05" rest is " 1: 52.39, 13.05" and d stops at 2, on the colon.
            // The label grows to "GP 1", and the blank, the digit and the colon leave rest.
            std::size_t d = 1;
            while (d < rest.size() && is_digit(rest[d])) ++d;
            if (d > 1 && d - 1 <= kLongestLabel && d < rest.size() && (rest[d] == ':' || rest[d] == ')')) {
                row.label += std::string(rest.substr(0, d));
                rest.remove_prefix(d + 1);
            }
        }
        if (!rest.empty() && rest[0] == ':') rest.remove_prefix(1);
    }
    // The blank keeps a number from being split: "B10.5 4.0" gives the label "B10" and the rest
    // ".5 4.0", which is refused here.
    if (rest.empty() || (rest[0] != ' ' && rest[0] != '\t')) return std::nullopt;
    // the numbers, one comma at most between two
    std::size_t k = 0;
    // False at the start and after each comma, so a comma before the first number, or two in a
    // row, falls through to the number scan, which finds nothing and refuses the line.
    bool comma_allowed = false;
    while (k < rest.size()) {
        const char ch = rest[k];
        if (ch == ' ' || ch == '\t' || ch == '\r') {
            ++k;
            continue;
        }
        if (ch == ',' && comma_allowed) {
            comma_allowed = false;
            ++k;
            continue;
        }
        std::size_t e = k;
        while (e < rest.size() && (is_digit(rest[e]) || rest[e] == '.' || rest[e] == '-')) ++e;
        if (e == k) return std::nullopt;
        std::optional<double> v = read_decimal(rest.substr(k, e - k));
        if (!v || !std::isfinite(*v)) return std::nullopt;
        row.numbers.push_back(*v);
        comma_allowed = true;
        k = e;
    }
    if (row.numbers.size() < 2) return std::nullopt;
    return row;
}

bool labels_name_rows(const std::vector<LabelledRow>& rows) {
    if (rows.empty()) return false;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].numbered != rows[0].numbered) return false;
        for (std::size_t j = 0; j < i; ++j) {
            if (rows[j].label == rows[i].label) return false;
        }
    }
    if (!rows[0].numbered) return true;
    // The labels that labelled_row marks as numbered are at most four digits, so std::stoi can
    // neither fail nor overflow on them.
    const int first = std::stoi(rows[0].label);
    if (first != 0 && first != 1) return false;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].label.size() > 4 || std::stoi(rows[i].label) != first + static_cast<int>(i)) return false;
    }
    // "0: 1, 2 / 1: 0, 2": numbers that are all labels of the run list each
    // row's neighbours, not its values
    const double last = first + static_cast<double>(rows.size()) - 1.0;
    // Three rows counted from 0 make the range 0 to 2, so a single 2.5 or 3 anywhere is enough to
    // keep the rows as values.
    const bool lists_labels = std::all_of(rows.begin(), rows.end(), [&](const LabelledRow& r) {
        return std::all_of(r.numbers.begin(), r.numbers.end(),
                           [&](double v) { return v == std::trunc(v) && v >= first && v <= last; });
    });
    return !lists_labels;
}

}  // namespace qv
