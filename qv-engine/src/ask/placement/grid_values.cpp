/*
 * Recognises grids both in the question's tokens and in parsed lists, and turns a grid of numbers
 * into the flat list that belongs to a matrix already filled. The placing step depends on earlier
 * reading: the matrix must be in the filled inputs and the grid still among the found lists. It
 * moves at most one grid from the second to the first.
 */
#include "qv-engine/src/ask/placement/grid_values.hpp"

#include <algorithm>
#include <cmath>
#include <string>

namespace qv {

namespace {

bool is_side_number(const Token& t) {
    // The upper bound keeps the later cast to an integer in range; zero is accepted as a side.
    return t.kind == TokenKind::Number && std::isfinite(t.value) && t.value >= 0.0 && t.value < 1e9 &&
           t.value == std::trunc(t.value);
}

// The rows of a rectangular grid of numbers, two by two at least; 0 otherwise.
std::size_t grid_cells(const JsonValue& list) {
    const auto shape = grid_shape(list);
    // A single row or column counts as no grid, so a nested 1 by 9 list gives 0 and not 9.
    if (!shape || shape->first < 2 || shape->second < 2) return 0;
    return shape->first * shape->second;
}

}  // namespace

std::optional<WrittenGridSides> grid_sides_at(const std::vector<Token>& tokens, std::size_t k) {
    if (k >= tokens.size()) return std::nullopt;
    if (k + 2 < tokens.size() && is_side_number(tokens[k]) && is_side_number(tokens[k + 2])) {
        const std::string& by = tokens[k + 1].lower;
        // Two whole numbers with another mark between them, as in "3 , 4", end the reading here.
        if (by != "by" && by != "x" && by != "*" && by != "\u00d7") return std::nullopt;
        return WrittenGridSides{static_cast<std::size_t>(tokens[k].value), static_cast<std::size_t>(tokens[k + 2].value),
                                k + 3};
    }
    if (tokens[k].kind != TokenKind::Word) return std::nullopt;
    const std::string& w = tokens[k].lower;
    const std::size_t x = w.find('x');
    // Each side has one to three characters, which keeps std::stoul within range once they are
    // known to be digits.
    if (x == std::string::npos || x == 0 || x > 3 || x + 1 >= w.size() || w.size() - x - 1 > 3) return std::nullopt;
    // The first non-digit must be the x itself, with digits alone after it: "12x4" gives 12 and 4,
    // while "4x4x4" passes the length test but fails here on its second x.
    if (w.find_first_not_of("0123456789") != x || w.find_first_not_of("0123456789", x + 1) != std::string::npos) {
        return std::nullopt;
    }
    return WrittenGridSides{std::stoul(w.substr(0, x)), std::stoul(w.substr(x + 1)), k + 1};
}

std::optional<std::pair<std::size_t, std::size_t>> grid_shape(const JsonValue& list) {
    const JsonValue& rows = json_unpacked(list);
    if (rows.kind != JsonKind::Array || rows.items.empty() || rows.items[0].kind != JsonKind::Array) return std::nullopt;
    // The first row sets the width the others must match. Empty rows pass too, with a width of 0.
    const std::size_t width = rows.items[0].items.size();
    for (const JsonValue& row : rows.items) {
        if (row.kind != JsonKind::Array || row.items.size() != width) return std::nullopt;
        for (const JsonValue& cell : row.items) {
            if (!json_number_f64(cell)) return std::nullopt;
        }
    }
    return std::make_pair(rows.items.size(), width);
}

bool says_row_by_row(const std::vector<Token>& tokens) {
    for (std::size_t k = 0; k < tokens.size(); ++k) {
        const std::string& w = tokens[k].lower;
        if (w == "row-by-row") return true;
        // Past the end these are empty strings, so the phrase tests below fail without reading
        // beyond the tokens.
        const std::string next = k + 1 < tokens.size() ? tokens[k + 1].lower : std::string();
        const std::string after = k + 2 < tokens.size() ? tokens[k + 2].lower : std::string();
        if (w == "row" && next == "by" && after == "row") return true;
        if (w == "by" && next == "rows") return true;
        if (w == "each" && next == "row" && k > 0 && tokens[k - 1].lower == "across") return true;
    }
    return false;
}

void place_grid_values(ValueReaderState& s, const ReaderContext& c) {
    if (!says_row_by_row(c.tokens)) return;
    for (const ProcedureInput& matrix : c.procedure.inputs) {
        if (matrix.type != "matrix" || matrix.square_of.empty()) continue;
        auto weights = s.filled.find(matrix.symbol);
        if (weights == s.filled.end() || weights->second.kind() != InputValue::Kind::Json) continue;
        // The matrix has one row per area, so its row count is the number of values needed.
        const std::size_t areas = json_unpacked(weights->second.as_json()).items.size();
        auto values = std::find_if(c.procedure.inputs.begin(), c.procedure.inputs.end(), [&](const ProcedureInput& in) {
            return in.symbol == matrix.square_of && in.type == "vector" && !s.filled.count(in.symbol);
        });
        if (values == c.procedure.inputs.end()) continue;
        for (auto it = s.found_lists.begin(); it != s.found_lists.end(); ++it) {
            // A 3 by 3 grid has 9 cells and fits a matrix of 9 rows; 1 1 0 / 1 0 0 / 0 0 1 becomes
            // 1 1 0 1 0 0 0 0 1.
            if (grid_cells(it->array) != areas) continue;
            JsonValue flat = json_array();
            for (const JsonValue& row : json_unpacked(it->array).items) {
                for (const JsonValue& cell : row.items) json_push(flat, json_from_f64(*json_number_f64(cell)));
            }
            s.filled.insert_or_assign(values->symbol, InputValue::json(std::move(flat)));
            // The list leaves the found lists once its numbers are placed, so it can't be taken
            // for another input. Erasing invalidates the iterator, so the loop must not go on.
            s.found_lists.erase(it);
            return;
        }
    }
}

}  // namespace qv
