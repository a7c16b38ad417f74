#include "qv-engine/src/ask/notation/pasted_edges.hpp"

#include <cmath>

namespace qv {

namespace {

constexpr std::size_t kMaxEdges = 2000;
constexpr std::size_t kLongestNodeNumber = 3;  // digits: "2024-06-07" is a date, no path

bool is_node(const std::vector<Token>& tokens, const std::vector<bool>& used, std::size_t k) {
    return k < tokens.size() && !used[k] && tokens[k].kind == TokenKind::Number &&
           tokens[k].text.size() <= kLongestNodeNumber &&
           tokens[k].text.find_first_not_of("0123456789") == std::string::npos;
}

bool is_dash(const std::vector<Token>& tokens, const std::vector<bool>& used, std::size_t k) {
    return k < tokens.size() && !used[k] && tokens[k].kind == TokenKind::Symbol && tokens[k].text == "-";
}

bool is_text(const std::vector<Token>& tokens, std::size_t k, std::string_view text) {
    return k < tokens.size() && tokens[k].lower == text;
}

bool is_unit_word(const Token& t) {
    if (t.kind != TokenKind::Word) return false;
    for (std::string_view u : {"m", "km", "mi", "nm", "nmi", "ft", "min", "mins", "minutes", "h", "s", "miles", "metres",
                               "meters", "kilometres", "kilometers"}) {
        if (t.lower == u) return true;
    }
    return false;
}

struct Length {
    std::string number;
    std::string unit;
    std::size_t end = 0;
};

// "(10 km)", "(10)" or "1.5 km" at k.
std::optional<Length> length_at(const std::vector<Token>& tokens, const std::vector<bool>& used, std::size_t k) {
    auto number_at = [&](std::size_t j) {
        return j < tokens.size() && !used[j] && tokens[j].kind == TokenKind::Number && std::isfinite(tokens[j].value) &&
               tokens[j].value >= 0.0;
    };
    if (is_text(tokens, k, "(") && number_at(k + 1)) {
        Length l{tokens[k + 1].text, "", k + 2};
        if (l.end < tokens.size() && is_unit_word(tokens[l.end])) l.unit = tokens[l.end++].lower;
        if (!is_text(tokens, l.end, ")")) return std::nullopt;
        ++l.end;
        return l;
    }
    if (number_at(k) && k + 1 < tokens.size() && is_unit_word(tokens[k + 1])) {
        return Length{tokens[k].text, tokens[k + 1].lower, k + 2};
    }
    return std::nullopt;
}

std::optional<WrittenEdges> path_at(const std::vector<Token>& tokens, const std::vector<bool>& used, std::size_t t) {
    std::vector<std::string> nodes{tokens[t].text};
    WrittenEdges w;
    w.covered.push_back(t);
    std::size_t k = t + 1;
    while (is_dash(tokens, used, k) && is_node(tokens, used, k + 1) && nodes.size() < kMaxEdges) {
        nodes.push_back(tokens[k + 1].text);
        w.covered.insert(w.covered.end(), {k, k + 1});
        k += 2;
    }
    if (nodes.size() < 3) return std::nullopt;
    // a path ends at its last node: "0-1-2 3" would be a length
    if (k < tokens.size() && tokens[k].kind == TokenKind::Number) return std::nullopt;
    for (std::size_t i = 0; i + 1 < nodes.size(); ++i) w.text += (i ? "; " : "") + nodes[i] + "-" + nodes[i + 1];
    return w;
}

}  // namespace

std::optional<WrittenEdges> written_edges_at(const std::vector<Token>& tokens, const std::vector<bool>& used,
                                             std::size_t t) {
    if (!is_node(tokens, used, t) || !is_dash(tokens, used, t + 1) || !is_node(tokens, used, t + 2)) {
        return std::nullopt;
    }
    if (is_dash(tokens, used, t + 3)) return path_at(tokens, used, t);
    WrittenEdges w;
    std::string unit;
    std::size_t edges = 0, k = t;
    for (;;) {
        if (!is_node(tokens, used, k) || !is_dash(tokens, used, k + 1) || !is_node(tokens, used, k + 2)) break;
        std::optional<Length> length = length_at(tokens, used, k + 3);
        if (!length || (edges > 0 && length->unit != unit)) break;
        unit = length->unit;
        for (std::size_t j = k; j < length->end; ++j) w.covered.push_back(j);
        w.text += (edges ? "; " : "") + tokens[k].text + "-" + tokens[k + 2].text + " " + length->number;
        ++edges;
        std::size_t next = length->end;
        std::vector<std::size_t> between;
        if (next < tokens.size() && (tokens[next].text == "," || tokens[next].text == ";")) between.push_back(next++);
        if (is_text(tokens, next, "and")) between.push_back(next++);
        if (!is_node(tokens, used, next) || edges >= kMaxEdges) break;
        w.covered.insert(w.covered.end(), between.begin(), between.end());
        k = next;
    }
    if (edges < 2) return std::nullopt;
    return w;
}

}  // namespace qv
