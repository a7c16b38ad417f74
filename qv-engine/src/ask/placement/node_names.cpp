#include "qv-engine/src/ask/placement/node_names.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "qv-engine/src/ask/placement/network_nodes.hpp"
#include "qv-engine/src/ask/placement/node_coordinates.hpp"

namespace qv {

namespace {

constexpr std::size_t kMaxNameWords = 3;
constexpr std::size_t kClosingWindow = 4;  // tokens between an edge and the word that closes it

bool is_capitalised(const Token& t) {
    return t.kind == TokenKind::Word && !t.text.empty() && t.text[0] >= 'A' && t.text[0] <= 'Z';
}

bool closes(const Token& t) {
    static constexpr std::array<std::string_view, 5> kWords = {"closed", "blocked", "impassable", "shut", "flooded"};
    return t.kind == TokenKind::Word && std::find(kWords.begin(), kWords.end(), t.lower) != kWords.end();
}

struct Legend {
    std::vector<std::string> names;
    std::vector<std::size_t> covered;
};

// "0 Leeds, 1 Doncaster and 2 Lincoln", "0: Leeds; 1: Doncaster" from k:
// node i's name of capitalised words after its number i.
Legend legend_at(const std::vector<Token>& tokens, const TokenMarks& used, std::size_t k) {
    Legend run;
    for (std::size_t p = k; p < tokens.size() && !used[p] && is_node_label(tokens[p], run.names.size());) {
        std::size_t q = p + 1;
        if (q < tokens.size() && !used[q] && (tokens[q].text == ":" || tokens[q].text == "=")) ++q;
        std::string name;
        std::size_t words = 0;
        while (q < tokens.size() && !used[q] && is_capitalised(tokens[q]) && words < kMaxNameWords) {
            name += (words++ ? " " : "") + tokens[q++].text;
        }
        if (words == 0) break;
        run.names.push_back(std::move(name));
        for (std::size_t j = p; j < q; ++j) run.covered.push_back(j);
        if (q < tokens.size() && (tokens[q].text == "," || tokens[q].text == ";")) ++q;
        if (q < tokens.size() && tokens[q].lower == "and") ++q;
        p = q;
    }
    return run;
}

}  // namespace

void read_node_legend(ValueReaderState& s, const ReaderContext& c, std::size_t nodes) {
    if (nodes < 2) return;
    for (std::size_t k = 0; k < c.tokens.size(); ++k) {
        Legend legend = legend_at(c.tokens, s.used, k);
        if (legend.names.empty()) continue;
        // a legend of some nodes only, or of more, names another thing
        if (legend.names.size() != nodes) return;
        std::string said = "nodes as named:";
        for (std::size_t i = 0; i < nodes; ++i) said += (i ? ", " : " ") + std::to_string(i) + " " + legend.names[i];
        s.candidate.notes.push_back(std::move(said));
        for (std::size_t j : legend.covered) s.used[j] = TokenUse::Input;
        return;
    }
}

void read_closed_edges(ValueReaderState& s, const ReaderContext& c, const std::string& edges) {
    const std::vector<Token>& t = c.tokens;
    // the stated edges as "a-b", each way round
    std::vector<std::pair<std::string, std::string>> stated;
    for (const std::vector<Token>& e : edge_tokens(edges)) {
        if (e.size() >= 3) stated.emplace_back(e[0].text, e[2].text);
    }
    for (std::size_t k = 0; k + 4 < t.size(); ++k) {
        const bool edge = t[k].text == "(" && t[k + 1].kind == TokenKind::Number && t[k + 2].text == "-" &&
                          t[k + 3].kind == TokenKind::Number && t[k + 4].text == ")";
        bool free = edge;
        for (std::size_t j = k; j < k + 5 && free; ++j) free = !s.used[j];
        if (!free) continue;
        std::optional<std::size_t> closing;
        for (std::size_t j = k + 5; j < t.size() && j <= k + 4 + kClosingWindow && !closing; ++j) {
            if (closes(t[j]) && !s.used[j]) closing = j;
        }
        for (std::size_t back = 1; back <= kClosingWindow && back <= k && !closing; ++back) {
            if (closes(t[k - back]) && !s.used[k - back]) closing = k - back;
        }
        if (!closing) continue;
        const std::string& a = t[k + 1].text;
        const std::string& b = t[k + 3].text;
        const bool held = std::any_of(stated.begin(), stated.end(), [&](const auto& e) {
            return (e.first == a && e.second == b) || (e.first == b && e.second == a);
        });
        if (held) {
            s.candidate.doubt.push_back("the question closes the edge " + a + "-" + b + ", which its network holds");
        } else {
            s.candidate.notes.push_back("edge " + a + "-" + b + " closed: the network is read without it");
        }
        for (std::size_t j = k; j < k + 5; ++j) s.used[j] = held ? TokenUse::Exclusion : TokenUse::SetAside;
        s.used[*closing] = TokenUse::Exclusion;
    }
}

}  // namespace qv
