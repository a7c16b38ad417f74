#include "qv-engine/src/ask/placement/node_names.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "qv-engine/src/ask/notation/pasted_edges.hpp"
#include "qv-engine/src/ask/placement/network_nodes.hpp"
#include "qv-engine/src/ask/placement/node_coordinates.hpp"
#include "qv-engine/src/text/message_text.hpp"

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

// "1-2 1.2" as its two node numbers and the rest ("1.2"); nothing for another text.
struct EdgeText {
    std::size_t a = 0, b = 0;
    std::string rest;
};

std::optional<EdgeText> edge_text(std::string_view e) {
    constexpr std::size_t kLongestNode = 3;
    auto digits = [&](std::size_t from) {
        std::size_t to = from;
        while (to < e.size() && e[to] >= '0' && e[to] <= '9') ++to;
        return to;
    };
    std::size_t p = e.find_first_not_of(' ');
    if (p == std::string_view::npos) return std::nullopt;
    const std::size_t a_end = digits(p);
    if (a_end == p || a_end - p > kLongestNode || a_end >= e.size() || e[a_end] != '-') return std::nullopt;
    const std::size_t b_end = digits(a_end + 1);
    if (b_end == a_end + 1 || b_end - a_end - 1 > kLongestNode) return std::nullopt;
    if (b_end < e.size() && e[b_end] != ' ') return std::nullopt;
    return EdgeText{std::stoul(std::string(e.substr(p, a_end - p))),
                    std::stoul(std::string(e.substr(a_end + 1, b_end - a_end - 1))), std::string(e.substr(b_end))};
}

// Edges on the nodes 1 .. n, every one of them used and no node 0, read as
// 0 .. n-1: the text and n; nothing for any other network.
std::optional<std::pair<std::string, std::size_t>> from_one(const std::string& edges) {
    std::vector<EdgeText> read;
    std::vector<bool> seen;
    for (std::size_t from = 0; from < edges.size();) {
        std::size_t to = edges.find(';', from);
        if (to == std::string::npos) to = edges.size();
        std::optional<EdgeText> e = edge_text(std::string_view(edges).substr(from, to - from));
        if (!e || e->a == 0 || e->b == 0) return std::nullopt;
        seen.resize(std::max({seen.size(), e->a + 1, e->b + 1}), false);
        seen[e->a] = seen[e->b] = true;
        read.push_back(std::move(*e));
        from = to + 1;
    }
    if (read.size() < 2 || !std::all_of(seen.begin() + 1, seen.end(), [](bool b) { return b; })) return std::nullopt;
    std::string text;
    for (const EdgeText& e : read) {
        text += (text.empty() ? "" : "; ") + std::to_string(e.a - 1) + "-" + std::to_string(e.b - 1) + e.rest;
    }
    return std::pair{text, seen.size() - 1};
}

// The node a token names, by the person's names: a name word ("Kibera",
// "A") or a number ("3" of nodes numbered from 1).
std::optional<std::size_t> named_node(const std::vector<std::string>& names, const Token& t) {
    if (t.kind != TokenKind::Word && t.kind != TokenKind::Number) return std::nullopt;
    auto it = std::find(names.begin(), names.end(), t.text);
    if (it == names.end()) return std::nullopt;
    return static_cast<std::size_t>(it - names.begin());
}

bool numbered(const std::vector<std::string>& names) { return !names.empty() && names[0] == "1"; }

// "A to E", "1 to 5", "1-5", "A-E" from k: every node, first to last.
std::optional<std::size_t> every_node_range_at(const std::vector<Token>& t, const TokenMarks& used,
                                               const std::vector<std::string>& names, std::size_t k) {
    if (k >= t.size() || used[k]) return std::nullopt;
    std::string first, last;
    std::size_t end = 0;
    if (t[k].kind == TokenKind::Word && t[k].text.size() == 3 && t[k].text[1] == '-') {
        first = t[k].text.substr(0, 1);
        last = t[k].text.substr(2);
        end = k + 1;
    } else if (k + 2 < t.size() && !used[k + 1] && !used[k + 2] && (t[k + 1].lower == "to" || t[k + 1].text == "-") &&
               t[k].kind == t[k + 2].kind) {
        first = t[k].text;
        last = t[k + 2].text;
        end = k + 3;
    } else {
        return std::nullopt;
    }
    if (numbered(names)) {
        if (first != "1" || last != names.back()) return std::nullopt;
    } else {
        // letters A .. E, each a node and every node among them
        if (first.size() != 1 || last.size() != 1 || last[0] <= first[0]) return std::nullopt;
        if (static_cast<std::size_t>(last[0] - first[0] + 1) != names.size()) return std::nullopt;
        for (char ch = first[0]; ch <= last[0]; ++ch) {
            if (std::find(names.begin(), names.end(), std::string(1, ch)) == names.end()) return std::nullopt;
        }
    }
    return end;
}

// The plural just before k ("stations" of "stations A to E"), in normal form, or empty.
std::string plural_before(const std::vector<Token>& t, std::size_t k) {
    if (k == 0 || t[k - 1].kind != TokenKind::Word || t[k - 1].lower.size() < 4 || t[k - 1].lower.back() != 's') return {};
    const std::string normal = normalize_word(t[k - 1].lower);
    return normal == t[k - 1].lower ? std::string() : normal;
}

bool names_a_node(const std::string& normal, const std::vector<std::string>& own) {
    static const std::array<std::string, 4> kWords = {normalize_word("node"), normalize_word("junction"),
                                                      normalize_word("vertex"), normalize_word("station")};
    return std::find(kWords.begin(), kWords.end(), normal) != kWords.end() ||
           std::find(own.begin(), own.end(), normal) != own.end();
}

// "at A and D", "sites B, C and E", "at nodes 2 and 5": two names or more
// joined by commas, "and" or "or" after "at" or a plural, from k; the nodes
// and the tokens they take.
std::optional<std::pair<std::vector<double>, std::vector<std::size_t>>> name_run_at(
    const std::vector<Token>& t, const TokenMarks& used, const std::vector<std::string>& names,
    const std::vector<std::string>& own, std::size_t k) {
    if (k == 0 || used[k] || used[k - 1] || !named_node(names, t[k])) return std::nullopt;
    const bool after_at = t[k - 1].lower == "at" && !numbered(names);
    const bool after_noun = t[k - 1].kind == TokenKind::Word &&
                            (names_a_node(normalize_word(t[k - 1].lower), own) || !plural_before(t, k).empty());
    if (!after_at && !after_noun) return std::nullopt;
    std::vector<double> nodes{static_cast<double>(*named_node(names, t[k]))};
    std::vector<std::size_t> covered{k};
    if (after_noun) covered.push_back(k - 1);
    std::size_t p = k + 1;
    for (;;) {
        std::size_t q = p;
        if (q < t.size() && !used[q] && t[q].text == ",") ++q;
        if (q < t.size() && !used[q] && (t[q].lower == "and" || t[q].lower == "or")) ++q;
        if (q == p || q >= t.size() || used[q]) break;
        std::optional<std::size_t> node = named_node(names, t[q]);
        if (!node) break;
        for (std::size_t j = p; j <= q; ++j) covered.push_back(j);
        nodes.push_back(static_cast<double>(*node));
        p = q + 1;
        if (t[q - 1].lower == "and" || t[q - 1].lower == "or") break;
    }
    if (nodes.size() < 2) return std::nullopt;
    return std::pair{std::move(nodes), std::move(covered)};
}

// The capability's one list of nodes (facilities, candidates, stores) takes
// the one run of names; two runs are two lists, never guessed between.
void read_named_node_list(ValueReaderState& s, const ReaderContext& c, const std::vector<std::string>& own) {
    const ProcedureInput* list = nullptr;
    std::size_t lists = 0;
    for (const ProcedureInput& in : c.procedure.inputs) {
        if (in.type == "vector" && meaning_names_nodes(in) && !lists_every_node(in) && !s.filled.count(in.symbol)) {
            list = &in;
            ++lists;
        }
    }
    if (lists != 1) return;
    std::vector<std::pair<std::vector<double>, std::vector<std::size_t>>> runs;
    for (std::size_t k = 0; k < c.tokens.size(); ++k) {
        if (auto run = name_run_at(c.tokens, s.used, s.node_names, own, k)) {
            k = *std::max_element(run->second.begin(), run->second.end());
            runs.push_back(std::move(*run));
        }
    }
    if (runs.size() != 1) return;
    JsonValue nodes = json_array();
    for (double n : runs[0].first) json_push(nodes, json_from_f64(n));
    s.filled.insert_or_assign(list->symbol, InputValue::json(std::move(nodes)));
    s.named_node_inputs.insert(list->symbol);
    for (std::size_t k : runs[0].second) s.used[k] = TokenUse::Input;
}

bool letters(const std::vector<std::string>& names) {
    return std::all_of(names.begin(), names.end(), [](const std::string& n) { return n.size() == 1; });
}

// The edges' text with node i renumbered as order[i].
std::string renumbered(const std::string& edges, const std::vector<std::size_t>& order) {
    std::string text;
    for (std::size_t from = 0; from < edges.size();) {
        std::size_t to = edges.find(';', from);
        if (to == std::string::npos) to = edges.size();
        std::optional<EdgeText> e = edge_text(std::string_view(edges).substr(from, to - from));
        if (!e || e->a >= order.size() || e->b >= order.size()) return edges;
        text += (text.empty() ? "" : "; ") + std::to_string(order[e->a]) + "-" + std::to_string(order[e->b]) + e->rest;
        from = to + 1;
    }
    return text;
}

}  // namespace

void name_network_nodes(ValueReaderState& s, WrittenEdges& w) {
    if (!w.names.empty()) {
        // letters in their own order, as lists per node ("A to E: 10; 20; ...") give them
        if (letters(w.names)) {
            std::vector<std::string> sorted = w.names;
            std::sort(sorted.begin(), sorted.end());
            std::vector<std::size_t> order;
            for (const std::string& n : w.names) {
                order.push_back(static_cast<std::size_t>(std::find(sorted.begin(), sorted.end(), n) - sorted.begin()));
            }
            w.text = renumbered(w.text, order);
            if (sorted != w.names) s.first_mentioned_letters = w.names;
            w.names = std::move(sorted);
        }
        s.node_names = w.names;
        std::string said = "nodes";
        for (std::size_t i = 0; i < w.names.size(); ++i) said += (i ? ", " : " ") + w.names[i];
        s.candidate.notes.push_back(said + " read as 0 .. " + std::to_string(w.names.size() - 1) + " in that order");
        return;
    }
    std::optional<std::pair<std::string, std::size_t>> shifted = from_one(w.text);
    if (!shifted) return;
    w.text = shifted->first;
    for (std::size_t i = 1; i <= shifted->second; ++i) s.node_names.push_back(std::to_string(i));
    s.candidate.notes.push_back("nodes 1 .. " + std::to_string(shifted->second) + " read as 0 .. " +
                                std::to_string(shifted->second - 1));
}

namespace {

// The plurals or node words ranges of every node follow, "stations" of
// "stations A to E"; the tokens they take when `mark`.
std::vector<std::string> every_node_ranges(ValueReaderState& s, const ReaderContext& c, bool mark) {
    const std::vector<Token>& t = c.tokens;
    const std::vector<std::string>& names = s.node_names;
    const TokenMarks none(t.size());
    std::vector<std::string> own;
    for (std::size_t k = 0; k < t.size(); ++k) {
        // after their plural: "from A to E" is a way, not the nodes
        std::string noun = plural_before(t, k);
        if (noun.empty() && k > 0 && t[k - 1].kind == TokenKind::Word && names_a_node(normalize_word(t[k - 1].lower), own)) {
            noun = normalize_word(t[k - 1].lower);
        }
        std::optional<std::size_t> end = every_node_range_at(t, mark ? s.used : none, names, k);
        if (!end || noun.empty() || (mark && s.used[k - 1])) continue;
        if (mark) {
            for (std::size_t j = k - 1; j < *end; ++j) s.used[j] = TokenUse::Input;
        }
        own.push_back(noun);
        k = *end - 1;
    }
    return own;
}


// The values of `list` as written, when they stand bare in the question,
// one after the other with only commas, semicolons or "and" between
// ("demand 15, 25, 10"), not each beside the name of its node ("A 15, B 25").
std::optional<std::string> written_bare(const std::vector<Token>& t, const JsonValue& list) {
    if (list.items.size() < 2) return std::nullopt;
    for (std::size_t k = 0; k < t.size(); ++k) {
        std::size_t p = k, i = 0;
        std::vector<std::string> written;
        while (i < list.items.size() && p < t.size() && t[p].kind == TokenKind::Number &&
               t[p].value == json_number_f64(list.items[i]).value_or(NAN)) {
            written.push_back(t[p].text);
            ++i;
            ++p;
            while (i < list.items.size() && p < t.size() && (t[p].text == "," || t[p].text == ";" || t[p].lower == "and")) ++p;
        }
        if (i == list.items.size()) return join_texts(written, ", ");
    }
    return std::nullopt;
}

// Whether the question writes every node's letter in the letters' order,
// as a run ("A, B, C, D and E", "A to E"), or says that order: the order of
// a list of values per node.
bool letter_order_said(const std::vector<Token>& t, const std::vector<std::string>& sorted) {
    for (std::size_t k = 0; k < t.size(); ++k) {
        if (t[k].kind == TokenKind::Word && (t[k].lower == "alphabetical" || t[k].lower == "alphabetically")) return true;
        std::size_t p = k, i = 0;
        while (i < sorted.size() && p < t.size() && t[p].text == sorted[i]) {
            ++i;
            ++p;
            while (p < t.size() && (t[p].text == "," || t[p].lower == "and")) ++p;
        }
        if (i == sorted.size()) return true;
        if (k + 2 < t.size() && t[k].text == sorted.front() && (t[k + 1].lower == "to" || t[k + 1].text == "-") &&
            t[k + 2].text == sorted.back()) {
            return true;
        }
        if (t[k].text == sorted.front() + "-" + sorted.back()) return true;
    }
    return false;
}


}  // namespace

void read_every_named_node(ValueReaderState& s, const ReaderContext& c) {
    if (!s.node_names.empty()) every_node_ranges(s, c, true);
}

void read_named_nodes(ValueReaderState& s, const ReaderContext& c) {
    const std::vector<Token>& t = c.tokens;
    const std::vector<std::string>& names = s.node_names;
    every_node_ranges(s, c, true);
    const std::vector<std::string> own = every_node_ranges(s, c, false);
    read_named_node_list(s, c, own);
    // the one node of the capability, named once or more
    std::vector<const ProcedureInput*> single;
    for (const ProcedureInput& in : c.procedure.inputs) {
        if ((in.type == "number" || in.type == "integer") && meaning_names_nodes(in) && !s.filled.count(in.symbol)) {
            single.push_back(&in);
        }
    }
    std::vector<std::size_t> nodes, covered;
    for (std::size_t k = 0; k < t.size(); ++k) {
        if (s.used[k]) continue;
        std::optional<std::size_t> node = named_node(names, t[k]);
        if (!node) continue;
        const bool noun = k > 0 && !s.used[k - 1] && t[k - 1].kind == TokenKind::Word &&
                          names_a_node(normalize_word(t[k - 1].lower), own);
        const bool role = k > 0 && one_of(t[k - 1].lower, {"at", "from", "of", "to"});
        // a lone letter or number is a node only after its noun or "at"/"from" ("A crew" is no node)
        const bool word_name = t[k].kind == TokenKind::Word && t[k].text.size() > 1;
        if (!noun && !(role && !numbered(names)) && !word_name) continue;
        nodes.push_back(*node);
        covered.push_back(k);
        if (noun) covered.push_back(k - 1);
    }
    if (nodes.empty()) return;
    const bool one = std::all_of(nodes.begin(), nodes.end(), [&](std::size_t n) { return n == nodes[0]; });
    if (single.size() != 1 || !one) {
        std::vector<std::string> named;
        for (std::size_t n : nodes) {
            if (std::find(named.begin(), named.end(), names[n]) == named.end()) named.push_back(names[n]);
        }
        s.candidate.doubt.push_back("the question names the node" + std::string(named.size() > 1 ? "s " : " ") +
                                    join_texts(named, ", ") + ", in no role this capability's nodes are read in");
        return;
    }
    s.filled.insert_or_assign(single[0]->symbol, InputValue::real(static_cast<double>(nodes[0])));
    s.named_node_inputs.insert(single[0]->symbol);
    for (std::size_t k : covered) s.used[k] = TokenUse::Input;
}

void check_named_node_inputs(ValueReaderState& s, const ReaderContext& c) {
    if (s.node_names.empty()) return;
    // a result that names nodes ("nodes within the cutoff", "chosen facility
    // nodes") would name them 0 .. n-1, not in the question's numbering from 1
    if (numbered(s.node_names)) {
        for (const ProcedureOutput& out : c.procedure.outputs) {
            if (out.meaning.rfind("node", 0) == 0 || out.meaning.find("facilit") != std::string::npos) {
                s.candidate.doubt.push_back("the result " + out.symbol +
                                            " names nodes, and the question numbers its nodes from 1");
                break;
            }
        }
    }
    for (const ProcedureInput& in : c.procedure.inputs) {
        if (in.type == "edges" || !meaning_names_nodes(in)) continue;
        // read after the inputs are collected: a filled input is among the candidate's
        const bool filled = s.filled.count(in.symbol) > 0 ||
                            std::any_of(s.candidate.inputs.begin(), s.candidate.inputs.end(),
                                        [&](const NamedInput& n) { return n.name == in.symbol; });
        if (!filled || s.named_node_inputs.count(in.symbol)) continue;
        if (lists_every_node(in)) {
            // a value per place: the order of the places is not said
            if (!letters(s.node_names) && !numbered(s.node_names)) {
                s.candidate.doubt.push_back("the " + in.symbol + " is a value per place, in an order the question does not say");
                continue;
            }
            // letters first written out of their own order: a bare list of
            // values follows neither order by anything the question says
            const JsonValue* list = nullptr;
            if (auto it = s.filled.find(in.symbol); it != s.filled.end() && it->second.kind() == InputValue::Kind::Json) {
                list = &it->second.as_json();
            }
            for (const NamedInput& n : s.candidate.inputs) {
                if (!list && n.name == in.symbol && n.value.kind() == InputValue::Kind::Json) list = &n.value.as_json();
            }
            const std::optional<std::string> bare =
                s.first_mentioned_letters.empty() || !list ? std::nullopt : written_bare(c.tokens, *list);
            if (bare && !letter_order_said(c.tokens, s.node_names)) {
                s.candidate.doubt.push_back("which node each of " + *bare + " (the " + in.symbol +
                                            ") belongs to is not said: the nodes are first written " +
                                            join_texts(s.first_mentioned_letters, ", ") + ", and by their letters " +
                                            join_texts(s.node_names, ", "));
            }
            continue;
        }
        s.candidate.doubt.push_back("the " + in.symbol + " is a node by the question's own numbering, which is not read here");
    }
}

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

namespace {

// The numbers written at k: a list token ("0,1,2,3", "[0, 1, 2]") or numbers
// apart by commas; their values and one past their last token.
std::pair<std::vector<double>, std::size_t> numbers_at(const std::vector<Token>& t, std::size_t k) {
    std::vector<double> out;
    if (k < t.size() && t[k].kind == TokenKind::List) {
        std::string digits;
        for (char ch : t[k].text + ",") {
            if ((ch >= '0' && ch <= '9') || ch == '.' || ch == '-') {
                digits += ch;
            } else if (!digits.empty()) {
                out.push_back(std::stod(digits));
                digits.clear();
            }
        }
        return {out, k + 1};
    }
    std::size_t j = k;
    while (j < t.size() && t[j].kind == TokenKind::Number) {
        out.push_back(t[j].value);
        ++j;
        if (j + 1 < t.size() && t[j].text == "," && t[j + 1].kind == TokenKind::Number) ++j;
    }
    return {out, j};
}

}  // namespace

void read_node_numbering(ValueReaderState& s, const ReaderContext& c) {
    const std::vector<Token>& t = c.tokens;
    const std::vector<std::string>& names = s.node_names;
    if (names.empty() || numbered(names)) return;
    for (std::size_t k = 0; k < t.size(); ++k) {
        // "A, B, C, D = 0, 1, 2, 3": the names, one each, apart by commas or "and"
        std::vector<std::size_t> named;
        std::size_t j = k;
        while (j < t.size() && !s.used[j]) {
            const std::optional<std::size_t> node = named_node(names, t[j]);
            if (!node || t[j].kind != TokenKind::Word) break;
            named.push_back(*node);
            ++j;
            if (j < t.size() && (t[j].text == "," || t[j].lower == "and")) {
                ++j;
                continue;
            }
            break;
        }
        if (named.size() < 2 || j >= t.size() || (t[j].text != "=" && t[j].text != ":")) continue;
        const auto [numbers, end] = numbers_at(t, j + 1);
        if (numbers.size() != named.size()) continue;
        const double base = *std::min_element(numbers.begin(), numbers.end());
        bool same = base == 0.0 || base == 1.0;
        for (std::size_t i = 0; same && i < named.size(); ++i) same = numbers[i] - base == static_cast<double>(named[i]);
        if (!same) {
            s.candidate.doubt.push_back("the question numbers its nodes otherwise than the order of their names, "
                                        "which this reader does not read");
            return;
        }
        for (std::size_t m = k; m < end; ++m) s.used[m] = TokenUse::Convention;
        std::erase_if(s.found_lists, [&](const FoundList& f) { return f.start > j && f.start < end; });
        std::string said = "nodes numbered as the question says:";
        for (std::size_t i = 0; i < named.size(); ++i) {
            said += (i ? ", " : " ") + names[named[i]] + " " + std::to_string(static_cast<long>(numbers[i]));
        }
        s.candidate.notes.push_back(std::move(said));
        return;
    }
}

}  // namespace qv
