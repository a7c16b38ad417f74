#include "qv-engine/src/ask/placement/node_coordinates.hpp"

#include <cmath>
#include <optional>
#include <utility>
#include <vector>

#include "qv-engine/src/ask/notation/text_values.hpp"

namespace qv {

namespace {

constexpr std::size_t kMaxNodes = 2000;

// The matrix input of the nodes' x and y ("x and y of nodes 0 .. n-1").
const ProcedureInput* node_coordinates_input(const Procedure& p, const FilledInputs& filled) {
    const ProcedureInput* found = nullptr;
    for (const ProcedureInput& in : p.inputs) {
        if (in.type != "matrix" || filled.count(in.symbol)) continue;
        if (in.meaning.find("of nodes 0 .. n-1") == std::string::npos) continue;
        if (found) return nullptr;
        found = &in;
    }
    return found;
}

struct NodePoints {
    std::vector<std::pair<double, double>> points;
    std::vector<std::size_t> covered;
};

// A bare pair "800, 150" at q: its two numbers and the token after them.
std::optional<std::pair<std::pair<double, double>, std::size_t>> bare_pair_at(const std::vector<Token>& tokens,
                                                                            const TokenMarks& used, std::size_t q) {
    if (q + 2 >= tokens.size() || used[q] || used[q + 1] || used[q + 2]) return std::nullopt;
    if (tokens[q].kind != TokenKind::Number || tokens[q + 1].text != "," || tokens[q + 2].kind != TokenKind::Number) {
        return std::nullopt;
    }
    return std::pair{std::pair{tokens[q].value, tokens[q + 2].value}, q + 3};
}

// "0 (0,0), 1 (3,4) and 2 (6,0)" from k: node i's pair after its number i;
// or bare pairs after a colon, parted by semicolons: "0: 0, 0; 1: 800, 150".
std::optional<NodePoints> node_points_at(const std::vector<Token>& tokens, const TokenMarks& used,
                                         std::size_t k) {
    NodePoints run;
    std::size_t p = k;
    std::optional<bool> bare;  // how the first node writes its pair, kept by every other
    for (;;) {
        const std::size_t node = run.points.size();
        if (p >= tokens.size() || used[p] || !is_node_label(tokens[p], node) || node >= kMaxNodes) break;
        std::size_t q = p + 1;
        const bool colon = q < tokens.size() && tokens[q].text == ":";
        if (q < tokens.size() && (colon || tokens[q].text == "=")) ++q;
        if (q >= tokens.size() || used[q]) break;
        std::optional<std::pair<double, double>> xy = two_number_list(tokens[q]);
        std::size_t end = q + 1;
        if (!xy && colon && bare.value_or(true)) {
            if (auto pair = bare_pair_at(tokens, used, q)) {
                xy = pair->first;
                end = pair->second;
            }
        }
        if (!xy || !std::isfinite(xy->first) || !std::isfinite(xy->second)) break;
        const bool this_bare = end != q + 1;
        if (bare && *bare != this_bare) break;
        bare = this_bare;
        run.points.push_back(*xy);
        for (std::size_t j = p; j < end; ++j) run.covered.push_back(j);
        q = end - 1;
        std::size_t next = q + 1;
        // bare pairs hold commas of their own: only a semicolon parts two nodes
        if (next < tokens.size() && (tokens[next].text == ";" || (!this_bare && tokens[next].text == ","))) ++next;
        if (next < tokens.size() && tokens[next].lower == "and") ++next;
        if (next >= tokens.size() || !is_node_label(tokens[next], node + 1)) break;
        for (std::size_t j = q + 1; j < next; ++j) run.covered.push_back(j);
        p = next;
    }
    if (run.points.size() < 2) return std::nullopt;
    // "3 (4, 5)" right after the last node would be a node out of order
    const std::size_t after = run.covered.back() + 1;
    if (after < tokens.size() && tokens[after].kind == TokenKind::Number && after + 1 < tokens.size() &&
        tokens[after + 1].kind == TokenKind::List) {
        return std::nullopt;
    }
    return run;
}

}  // namespace

bool is_node_label(const Token& t, std::size_t node) {
    return t.kind == TokenKind::Number && t.text.find_first_not_of("0123456789") == std::string::npos &&
           t.value == static_cast<double>(node);
}

void read_node_coordinates(ValueReaderState& s, const ReaderContext& c, std::size_t nodes) {
    const ProcedureInput* coords = node_coordinates_input(c.procedure, s.filled);
    if (!coords) return;
    for (std::size_t k = 0; k < c.tokens.size(); ++k) {
        std::optional<NodePoints> run = node_points_at(c.tokens, s.used, k);
        if (!run) continue;
        // the pairs of some nodes only would leave the others' unknown
        if (nodes != 0 && run->points.size() != nodes) return;
        JsonValue m = json_array();
        for (const auto& [x, y] : run->points) {
            JsonValue row = json_array();
            json_push(row, json_from_f64(x));
            json_push(row, json_from_f64(y));
            json_push(m, std::move(row));
        }
        s.filled.insert_or_assign(coords->symbol, InputValue::json(std::move(m)));
        for (std::size_t j : run->covered) s.used[j] = TokenUse::Input;
        return;
    }
}

}  // namespace qv
