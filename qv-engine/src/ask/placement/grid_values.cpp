#include "qv-engine/src/ask/placement/grid_values.hpp"

#include <algorithm>

namespace qv {

namespace {

// The rows of a rectangular grid of numbers, two by two at least; 0 otherwise.
std::size_t grid_cells(const JsonValue& list) {
    const JsonValue& rows = json_unpacked(list);
    if (rows.kind != JsonKind::Array || rows.items.size() < 2) return 0;
    const std::size_t width = rows.items[0].items.size();
    if (width < 2) return 0;
    for (const JsonValue& row : rows.items) {
        if (row.kind != JsonKind::Array || row.items.size() != width) return 0;
        for (const JsonValue& cell : row.items) {
            if (!json_number_f64(cell)) return 0;
        }
    }
    return rows.items.size() * width;
}

}  // namespace

bool says_row_by_row(const std::vector<Token>& tokens) {
    for (std::size_t k = 0; k < tokens.size(); ++k) {
        const std::string& w = tokens[k].lower;
        if (w == "row-by-row") return true;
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
        const std::size_t areas = json_unpacked(weights->second.as_json()).items.size();
        auto values = std::find_if(c.procedure.inputs.begin(), c.procedure.inputs.end(), [&](const ProcedureInput& in) {
            return in.symbol == matrix.square_of && in.type == "vector" && !s.filled.count(in.symbol);
        });
        if (values == c.procedure.inputs.end()) continue;
        for (auto it = s.found_lists.begin(); it != s.found_lists.end(); ++it) {
            if (grid_cells(it->array) != areas) continue;
            JsonValue flat = json_array();
            for (const JsonValue& row : json_unpacked(it->array).items) {
                for (const JsonValue& cell : row.items) json_push(flat, json_from_f64(*json_number_f64(cell)));
            }
            s.filled.insert_or_assign(values->symbol, InputValue::json(std::move(flat)));
            s.found_lists.erase(it);
            return;
        }
    }
}

}  // namespace qv
