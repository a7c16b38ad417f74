// A 3 x 3 window written by compass labels, as people read heights around
// a spot off a map: "NW 812, N 815, NE 820 / W 809, centre 813, E 818 /
// SW 805, S 807, SE 811". Each of the nine places is named once, in any
// order; the window's rows run from the north.
#include "qv-engine/src/ask/placement/compass_window.hpp"

#include <array>
#include <optional>

#include "qv-engine/src/ask/placement/pasted_placement.hpp"

namespace qv {

namespace {

// The cell of a compass label: row * 3 + column, row 0 to the north.
std::optional<std::size_t> compass_cell(const std::string& label) {
    static constexpr std::pair<std::string_view, std::size_t> kCells[] = {
        {"nw", 0}, {"n", 1},      {"ne", 2},     {"w", 3},      {"centre", 4}, {"center", 4},
        {"c", 4},  {"middle", 4}, {"e", 5},      {"sw", 6},     {"s", 7},      {"se", 8}};
    for (const auto& [name, cell] : kCells) {
        if (label == name) return cell;
    }
    return std::nullopt;
}

bool separates(const Token& t) { return t.text == "," || t.text == "/" || t.text == ";" || t.text == "|"; }

}  // namespace

void read_compass_window(ValueReaderState& s, const ReaderContext& c) {
    const ProcedureInput* window = nullptr;
    for (const ProcedureInput& in : c.procedure.inputs) {
        if (in.symbol == "window" && in.type == "matrix" && !s.filled.count(in.symbol)) window = &in;
    }
    if (!window) return;
    const std::vector<Token>& tokens = c.tokens;
    for (std::size_t t = 0; t + 1 < tokens.size(); ++t) {
        if (tokens[t].kind != TokenKind::Word || !compass_cell(tokens[t].lower)) continue;
        std::array<std::optional<double>, 9> cells;
        std::size_t k = t, read = 0;
        while (read < 9 && k + 1 < tokens.size()) {
            const std::optional<std::size_t> cell = compass_cell(tokens[k].lower);
            if (tokens[k].kind != TokenKind::Word || !cell || cells[*cell] || s.used[k + 1]) break;
            std::size_t v = k + 1;
            if (tokens[v].text == ":" || tokens[v].text == "=") ++v;
            if (v >= tokens.size() || tokens[v].kind != TokenKind::Number || s.used[v]) break;
            cells[*cell] = tokens[v].value;
            ++read;
            k = v + 1;
            if (read < 9 && k < tokens.size() && separates(tokens[k])) ++k;
        }
        if (read != 9) continue;
        JsonValue rows = json_array();
        for (std::size_t r = 0; r < 3; ++r) {
            std::vector<double> row;
            for (std::size_t col = 0; col < 3; ++col) row.push_back(*cells[r * 3 + col]);
            json_push(rows, numbers_json(row));
        }
        s.filled.insert_or_assign(window->symbol, InputValue::json(std::move(rows)));
        for (std::size_t j = t; j < k; ++j) s.used[j] = TokenUse::Input;
        return;
    }
}

}  // namespace qv
