/*
 * Collects consecutive bracketed rows into one matrix, and tells whether a procedure's list inputs
 * leave room for such a reading. The scan parses one token at a time and steps over separators
 * until a token is no row. Callers get the matrix together with the token positions it came from.
 */
#include "qv-engine/src/ask/placement/bracket_rows.hpp"

#include "qv-engine/src/ask/notation/text_values.hpp"

namespace qv {

namespace {

// A row "[1, 2, 3]": a flat list of two numbers or more in square brackets.
std::optional<JsonValue> bracket_row(const std::vector<Token>& tokens, const TokenMarks& used, std::size_t k) {
    if (k >= tokens.size() || used[k] || tokens[k].kind != TokenKind::List || tokens[k].text.empty() ||
        tokens[k].text[0] != '[') {
        return std::nullopt;
    }
    std::optional<JsonValue> row = parse_list_value(tokens[k].text);
    if (!row || row->kind != JsonKind::Array || row->items.size() < 2) return std::nullopt;
    for (const JsonValue& v : row->items) {
        if (!json_number_f64(v)) return std::nullopt;
    }
    return row;
}

}  // namespace

std::optional<BracketRows> bracket_rows_at(const std::vector<Token>& tokens, const TokenMarks& used,
                                           std::size_t t) {
    BracketRows rows{json_array(), {}};
    std::vector<std::size_t> between;
    std::size_t k = t;
    std::size_t width = 0;
    while (std::optional<JsonValue> row = bracket_row(tokens, used, k)) {
        // A row of another length rejects the whole run, even after two that agree: "[1, 2], [3,
        // 4], [5, 6, 7]" gives nothing, not a 2 by 2 matrix.
        if (width != 0 && row->items.size() != width) return std::nullopt;
        width = row->items.size();
        json_push(rows.matrix, std::move(*row));
        // Separators count as covered only once a row follows them, so a comma or "and" after the
        // last row stays out of the result.
        rows.covered.insert(rows.covered.end(), between.begin(), between.end());
        rows.covered.push_back(k);
        between.clear();
        std::size_t next = k + 1;
        if (next < tokens.size() && !used[next] && tokens[next].text == ",") between.push_back(next++);
        if (next < tokens.size() && !used[next] && tokens[next].lower == "and") between.push_back(next++);
        k = next;
    }
    if (rows.matrix.items.size() < 2) return std::nullopt;
    return rows;
}

bool takes_matrices_only(const Procedure& p) {
    bool matrix = false;
    for (const ProcedureInput& in : p.inputs) {
        if (in.type == "vector" || in.type == "edges") return false;
        matrix = matrix || in.type == "matrix";
    }
    return matrix;
}

}  // namespace qv
