#include "qv-engine/src/ask/placement/inline_tables.hpp"

#include <algorithm>
#include <optional>

#include "qv-engine/src/ask/notation/pasted_rows.hpp"
#include "qv-engine/src/ask/placement/pasted_placement.hpp"

namespace qv {

namespace {

constexpr std::size_t kMinRows = 2;
constexpr std::size_t kLongestHeader = 8;
constexpr std::size_t kLongestName = 3;

bool free_word(const std::vector<Token>& tokens, const TokenMarks& used, std::size_t k) {
    return k < tokens.size() && !used[k] && tokens[k].kind == TokenKind::Word;
}

bool free_number(const std::vector<Token>& tokens, const TokenMarks& used, std::size_t k) {
    return k < tokens.size() && !used[k] && tokens[k].kind == TokenKind::Number;
}

bool capitalised(const Token& t) { return !t.text.empty() && t.text[0] >= 'A' && t.text[0] <= 'Z'; }

// One row of `width` cells from k: a label word and numbers, or (`ranked`) a
// whole number, a capitalised name of up to three words and numbers. The
// row's cells and its end; nothing when the row is written otherwise.
std::optional<std::pair<std::vector<PastedCell>, std::size_t>> row_at(const std::vector<Token>& tokens,
                                                                      const TokenMarks& used, std::size_t k,
                                                                      std::size_t width, bool ranked) {
    std::vector<PastedCell> cells;
    if (ranked) {
        if (!free_number(tokens, used, k)) return std::nullopt;
        cells.push_back(PastedCell{tokens[k].text, tokens[k].value});
        ++k;
        std::string name;
        while (cells.size() == 1 && name.size() < 64 && free_word(tokens, used, k) && capitalised(tokens[k]) &&
               std::count(name.begin(), name.end(), ' ') + 1 < static_cast<long>(kLongestName + 1)) {
            name += (name.empty() ? "" : " ") + tokens[k++].text;
        }
        if (name.empty()) return std::nullopt;
        cells.push_back(PastedCell{name, std::nullopt});
    } else {
        // a row's label is a name or a code, "A", "CL1", "Ward"; a lower-case
        // word before numbers names a list ("x 0 1 3 4 y 0 2 1 3")
        const bool code = free_word(tokens, used, k) &&
                          tokens[k].text.find_first_of("0123456789") != std::string::npos;
        if (!free_word(tokens, used, k) || !(capitalised(tokens[k]) || code)) return std::nullopt;
        cells.push_back(PastedCell{tokens[k].text, std::nullopt});
        ++k;
    }
    while (cells.size() < width) {
        if (!free_number(tokens, used, k)) return std::nullopt;
        cells.push_back(PastedCell{tokens[k].text, tokens[k].value});
        ++k;
    }
    return std::make_pair(std::move(cells), k);
}

struct Rows {
    std::vector<std::vector<PastedCell>> rows;
    std::size_t end = 0;
};

// Rows of one width from k, at least two, with no number written on after the last.
std::optional<Rows> rows_at(const std::vector<Token>& tokens, const TokenMarks& used, std::size_t k,
                            std::size_t width, bool ranked) {
    Rows r;
    r.end = k;
    while (auto row = row_at(tokens, used, r.end, width, ranked)) {
        r.rows.push_back(std::move(row->first));
        r.end = row->second;
    }
    if (r.rows.size() < kMinRows || free_number(tokens, used, r.end)) return std::nullopt;
    return r;
}

void use(ValueReaderState& s, std::size_t begin, std::size_t end) {
    for (std::size_t k = begin; k < end; ++k) { s.pasted[k] = true; s.used[k] = TokenUse::Input; }
}

}  // namespace

bool read_inline_table(ValueReaderState& s, const ReaderContext& c, std::size_t t) {
    const std::vector<Token>& tokens = c.tokens;
    if (!free_word(tokens, s.used, t)) return false;
    std::size_t words = 0;
    while (words < kLongestHeader && free_word(tokens, s.used, t + words)) ++words;
    // two columns are a label and its value: the labelled values' reader reads them
    for (std::size_t width = words; width >= 3; --width) {
        for (bool ranked : {false, true}) {
            std::optional<Rows> rows = rows_at(tokens, s.used, t + width, width, ranked);
            if (!rows) continue;
            PastedBlock b;
            b.shape = PastedShape::Table;
            for (std::size_t k = t; k < t + width; ++k) b.header.push_back(PastedCell{tokens[k].text, std::nullopt});
            b.rows = std::move(rows->rows);
            b.token_begin = t;
            b.value_token = t + width;
            b.token_end = rows->end;
            if (!place_pasted_table(s, c, b)) leave_unplaced(s.candidate, {t, "the table", "table"});
            use(s, t, rows->end);
            return true;
        }
    }
    // labelled rows with no header: "CL1 10.5 22.4 37 CL2 14.2 25.8 12"
    for (std::size_t width = 3; width <= kLongestHeader; ++width) {
        std::optional<Rows> rows = rows_at(tokens, s.used, t, width, false);
        if (!rows || (t > 0 && tokens[t - 1].kind == TokenKind::Number)) continue;
        leave_unplaced(s.candidate, {t, "the rows of labelled numbers", "table"});
        use(s, t, rows->end);
        return true;
    }
    return false;
}

}  // namespace qv
