// The nodes of a network question as people name them in prose, placed on
// the capability's inputs by their role: an enumeration of every node
// ("four towns 0, 1, 2 and 3", "five villages numbered 0 to 4") names the
// nodes and states no value; a set of nodes ("huts at junctions 2 and 5",
// "at node 1, 2 or 3", "node 2 (1,200 m²), node 3 (2,500 m²)") is the one
// list of nodes the capability takes, with a value per node for its one list
// of the sites' values; a lone node ("the hut is junction 0") is its one
// node; "any node can host" makes every node a candidate; a count of
// facilities ("Choose 2 depot sites", "two ambulance posts") is the number
// to open; a limit in the network's unit ("within 8 min", "a 10-minute
// catchment", "8 km left") is its network distance.
#include "qv-engine/src/ask/placement/network_nodes.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "qv-engine/src/ask/notation/pasted_edges.hpp"
#include "qv-engine/src/ask/placement/link_counts.hpp"
#include "qv-engine/src/ask/placement/node_coordinates.hpp"
#include "qv-engine/src/ask/placement/node_names.hpp"
#include "qv-engine/src/ask/placement/value_context.hpp"
#include "qv-engine/src/ask/reader/reader_base.hpp"
#include "qv-engine/src/ask/reader/reader_words.hpp"

namespace qv {

namespace {

constexpr double kLargestNode = 999.0;
constexpr std::size_t kMaxNodes = 2000;
constexpr std::size_t kMaxLabelWords = 3;

bool is_node_number(const Token& t) {
    return t.kind == TokenKind::Number && std::isfinite(t.value) && t.value >= 0.0 && t.value <= kLargestNode &&
           t.text.find_first_not_of("0123456789") == std::string::npos;
}

bool is_text(const std::vector<Token>& tokens, std::size_t k, std::string_view text) {
    return k < tokens.size() && tokens[k].lower == text;
}

std::string normal_at(const std::vector<Token>& tokens, std::size_t k) {
    return tokens[k].kind == TokenKind::Word ? normalize_word(without_apostrophes(tokens[k].lower)) : std::string();
}

std::optional<int> count_word_value(std::string_view w) {
    static constexpr std::array<std::string_view, 12> kWords = {"one", "two",   "three", "four", "five",   "six",
                                                                "seven", "eight", "nine", "ten", "eleven", "twelve"};
    for (std::size_t i = 0; i < kWords.size(); ++i) {
        if (w == kWords[i]) return static_cast<int>(i + 1);
    }
    return std::nullopt;
}

// A count written at k in digits or as a word ("2", "two").
std::optional<int> count_at(const std::vector<Token>& tokens, const TokenMarks& used, std::size_t k) {
    if (k >= tokens.size() || used[k]) return std::nullopt;
    const Token& t = tokens[k];
    if (t.kind == TokenKind::Word) return count_word_value(t.lower);
    if (is_node_number(t) && t.value >= 1.0) return static_cast<int>(t.value);
    return std::nullopt;
}

// The nodes of the network the question states ("0-1 2; 1-2 3"): their
// count when they are exactly 0 .. n-1, else 0.
std::size_t stated_node_count(const ValueReaderState& s, const Procedure& p) {
    for (const ProcedureInput& in : p.inputs) {
        if (in.type != "edges") continue;
        auto it = s.filled.find(in.symbol);
        if (it == s.filled.end() || it->second.kind() != InputValue::Kind::Text) return 0;
        std::vector<bool> seen;
        for (const std::string& edge : split_text(it->second.as_text(), ';')) {
            const std::vector<Token> t = tokenize_text(edge);
            if (t.size() < 3 || !is_node_number(t[0]) || t[1].text != "-" || !is_node_number(t[2])) return 0;
            for (double v : {t[0].value, t[2].value}) {
                const auto n = static_cast<std::size_t>(v);
                if (n >= seen.size()) seen.resize(n + 1, false);
                seen[n] = true;
            }
        }
        const bool all = !seen.empty() && std::all_of(seen.begin(), seen.end(), [](bool b) { return b; });
        return all ? seen.size() : 0;
    }
    return 0;
}

// Nodes named in the question: the words of any network and the plural the
// question numbers its nodes by ("villages" of "five villages numbered 0 to 4").
struct NodeWords {
    WordSet own;
    bool names(const std::string& normal) const {
        static const std::array<std::string, 6> kWords = {normalize_word("node"),     normalize_word("junction"),
                                                          normalize_word("vertex"),   normalize_word("vertices"),
                                                          normalize_word("waypoint"), normalize_word("intersection")};
        return std::find(kWords.begin(), kWords.end(), normal) != kWords.end() || own.count(normal) > 0;
    }
};

// ---- enumerations of every node

// "0, 1, 2 and 3", "0 to 4", "0-4", "0..4" at k: the nodes 0 .. n-1 in
// order, with the tokens they take; nothing for any other run.
std::optional<std::pair<std::size_t, std::vector<std::size_t>>> every_node_at(const std::vector<Token>& tokens,
                                                                            const TokenMarks& used,
                                                                            std::size_t k) {
    if (k >= tokens.size() || used[k] || !is_node_number(tokens[k]) || tokens[k].value != 0.0) return std::nullopt;
    std::vector<std::size_t> covered{k};
    // a range "0 to 4", "0-4"
    if (k + 2 < tokens.size() && (tokens[k + 1].lower == "to" || tokens[k + 1].text == "-") && !used[k + 2] &&
        is_node_number(tokens[k + 2]) && tokens[k + 2].value >= 1.0) {
        if (k + 4 < tokens.size() && tokens[k + 3].kind == TokenKind::Number) return std::nullopt;  // "0-4 9": an edge
        return std::make_pair(static_cast<std::size_t>(tokens[k + 2].value) + 1,
                              std::vector<std::size_t>{k, k + 1, k + 2});
    }
    // a list "0, 1, 2 and 3"
    std::size_t next = 1, p = k + 1;
    for (;;) {
        std::size_t q = p;
        if (is_text(tokens, q, ",")) ++q;
        if (is_text(tokens, q, "and")) ++q;
        if (q == p || q >= tokens.size() || used[q] || !is_node_number(tokens[q]) ||
            tokens[q].value != static_cast<double>(next) || next >= kMaxNodes) {
            break;
        }
        for (std::size_t j = p; j <= q; ++j) covered.push_back(j);
        ++next;
        p = q + 1;
        if (tokens[q - 1].lower == "and") break;
    }
    if (next < 2 || (p < tokens.size() && tokens[p].text == "-")) return std::nullopt;
    return std::make_pair(next, std::move(covered));
}

// Words before a list of nodes that make them candidates, not the network's nodes.
bool is_choice_word(std::string_view normal) {
    return normal == "candidate" || normal == "possible" || normal == "potential" || normal == "eligible";
}

// "four towns 0, 1, 2 and 3", "five villages numbered 0 to 4", "nodes
// numbered 0-5": a plural with its count or with "numbered" before the nodes
// 0 .. n-1 of the stated network names them; nothing of it is a value.
void read_enumerations(ValueReaderState& s, const ReaderContext& c, NodeWords& words, std::size_t nodes) {
    const std::vector<Token>& tokens = c.tokens;
    for (std::size_t k = 0; k + 1 < tokens.size(); ++k) {
        const Token& noun = tokens[k];
        if (noun.kind != TokenKind::Word || s.used[k] || noun.lower.size() < 4 || noun.lower.back() != 's') continue;
        const std::string normal = normal_at(tokens, k);
        if (normal == noun.lower) continue;  // not a plural
        std::size_t at = k + 1;
        const bool numbered = is_text(tokens, at, "numbered") || is_text(tokens, at, "labelled") ||
                              is_text(tokens, at, "labeled");
        if (numbered) ++at;
        auto run = every_node_at(tokens, s.used, at);
        if (!run || (nodes != 0 && run->first != nodes)) continue;
        std::optional<int> count = k > 0 ? count_at(tokens, s.used, k - 1) : std::nullopt;
        if (count && static_cast<std::size_t>(*count) != run->first) continue;
        if (!count && !numbered) continue;
        if (k > 0 && is_choice_word(normal_at(tokens, k - 1))) continue;
        if (count) s.used[k - 1] = TokenUse::Input;
        if (numbered) s.used[k + 1] = TokenUse::Input;
        for (std::size_t p : run->second) s.used[p] = TokenUse::Input;
        words.own.insert(normal);
    }
}

// ---- sets of nodes

struct NodeSet {
    std::vector<double> nodes;
    std::vector<double> values;         // one per node, or none
    std::vector<std::string> labels;    // the words around the values, in normal form
    std::vector<std::string> heading;   // the words of a heading before "node 1 = 3", in normal form
    std::vector<std::size_t> covered;
    std::size_t start = 0;
    bool lone() const { return nodes.size() == 1 && values.empty(); }
};

// A node's value in parentheses after it, "(1,200 m²)", "(capacity 2)": the
// value, its words, and the token after ")".
struct NodeValue {
    double value = 0.0;
    std::vector<std::string> labels;
    std::size_t end = 0;
};

std::optional<NodeValue> value_in_parentheses(const std::vector<Token>& tokens, const TokenMarks& used,
                                              std::size_t k) {
    if (!is_text(tokens, k, "(")) return std::nullopt;
    NodeValue v;
    std::size_t p = k + 1;
    while (p < tokens.size() && tokens[p].kind == TokenKind::Word && v.labels.size() < kMaxLabelWords) {
        v.labels.push_back(normal_at(tokens, p++));
    }
    if (p >= tokens.size() || used[p] || tokens[p].kind != TokenKind::Number || !std::isfinite(tokens[p].value)) {
        return std::nullopt;
    }
    v.value = tokens[p++].value;
    for (std::size_t after = 0; p < tokens.size() && tokens[p].text != ")" && after < kMaxLabelWords; ++after, ++p) {
        if (tokens[p].kind == TokenKind::Number || tokens[p].kind == TokenKind::List) return std::nullopt;
        if (tokens[p].kind == TokenKind::Word) v.labels.push_back(normal_at(tokens, p));
    }
    if (!is_text(tokens, p, ")")) return std::nullopt;
    v.end = p + 1;
    return v;
}

// A node's value after "=" or ":", "node 0 = 40", "node 3: 25": the value,
// the words of the heading before the node ("nursery places: node 0 = 40"),
// and the token after the value.
std::optional<NodeValue> value_after_sign(const std::vector<Token>& tokens, const TokenMarks& used,
                                          std::size_t k) {
    if (!is_text(tokens, k, "=") && !is_text(tokens, k, ":")) return std::nullopt;
    const std::size_t p = k + 1;
    if (p >= tokens.size() || used[k] || used[p] || tokens[p].kind != TokenKind::Number ||
        !std::isfinite(tokens[p].value)) {
        return std::nullopt;
    }
    // "node 0: 0-1 4" begins an edge; "node 0 = 40 50" is no one value; "node 3: 8 min" is a limit
    if (p + 1 < tokens.size() && (tokens[p + 1].text == "-" || tokens[p + 1].kind == TokenKind::Number ||
                                  tokens[p + 1].kind == TokenKind::List ||
                                  !network_unit_name(tokens[p + 1].lower).empty())) {
        return std::nullopt;
    }
    // a unit of another kind than a network's lengths and times is the value's own: "node 2: 42,000 m²"
    std::size_t width = 0;
    if (const std::optional<UnitReading> u = read_unit_tokens(tokens, p)) {
        static const std::optional<ParsedUnit> metre = parse_unit("m").unit;
        static const std::optional<ParsedUnit> second = parse_unit("s").unit;
        if (!metre || !second || dimension_eq(u->parsed.dim, metre->dim) || dimension_eq(u->parsed.dim, second->dim) ||
            is_dimensionless(u->parsed.dim)) {
            return std::nullopt;
        }
        width = u->token_count;
    }
    NodeValue v;
    v.value = tokens[p].value;
    v.end = p + 1 + width;
    return v;
}

// A node's value after a verb with the noun it counts, "zone 1 has 4 GPs",
// "node 3 with 25 beds": the value, its words, and the token after them.
std::optional<NodeValue> value_after_verb(const std::vector<Token>& tokens, const TokenMarks& used,
                                          std::size_t k) {
    if (!is_text(tokens, k, "has") && !is_text(tokens, k, "have") && !is_text(tokens, k, "with") &&
        !is_text(tokens, k, "holds")) {
        return std::nullopt;
    }
    const std::size_t p = k + 1;
    if (p >= tokens.size() || used[k] || used[p] || tokens[p].kind != TokenKind::Number ||
        !std::isfinite(tokens[p].value)) {
        return std::nullopt;
    }
    NodeValue v;
    v.value = tokens[p].value;
    std::size_t q = p + 1;
    while (q < tokens.size() && !used[q] && tokens[q].kind == TokenKind::Word && v.labels.size() < kMaxLabelWords &&
           tokens[q].lower != "and" && tokens[q].lower != "or") {
        v.labels.push_back(normal_at(tokens, q++));
    }
    // a value with its noun ("4 GPs"), never a bare number or a unit of the network ("5 km")
    if (v.labels.empty() || !network_unit_name(tokens[p + 1].lower).empty() || read_unit_tokens(tokens, p)) {
        return std::nullopt;
    }
    v.end = q;
    return v;
}

// The words of a heading just before k, "nursery places:" of "nursery
// places: node 0 = 40", in normal form.
std::vector<std::string> heading_words_before(const std::vector<Token>& tokens, std::size_t k) {
    std::vector<std::string> words;
    if (k == 0 || tokens[k - 1].text != ":") return words;
    for (std::size_t j = k - 1; j > 0 && words.size() < kMaxLabelWords && tokens[j - 1].kind == TokenKind::Word; --j) {
        words.push_back(normal_at(tokens, j - 1));
    }
    return words;
}

// A node named at k: a node word and its number ("node 3", "junctions 2"),
// not the start of an edge ("node 0-1") or of a range ("nodes 0 to 5").
std::optional<std::size_t> node_named_at(const std::vector<Token>& tokens, const TokenMarks& used,
                                         const NodeWords& words, std::size_t k) {
    if (k + 1 >= tokens.size() || used[k] || used[k + 1] || !words.names(normal_at(tokens, k)) ||
        !is_node_number(tokens[k + 1])) {
        return std::nullopt;
    }
    if (k + 2 < tokens.size() && (tokens[k + 2].text == "-" || tokens[k + 2].lower == "to")) return std::nullopt;
    // "node 0..5" reads 0, ".", .5
    if (k + 3 < tokens.size() && tokens[k + 2].text == "." && tokens[k + 3].kind == TokenKind::Number &&
        !tokens[k + 3].space_before) {
        return std::nullopt;
    }
    return k + 1;
}

// Numbers joined as a list from k, "3 and 2", "20, 35 and 40": their positions.
std::vector<std::size_t> joined_numbers(const std::vector<Token>& tokens, const TokenMarks& used,
                                        std::size_t k) {
    std::vector<std::size_t> run;
    if (k >= tokens.size() || used[k] || tokens[k].kind != TokenKind::Number) return run;
    run.push_back(k);
    for (std::size_t p = k + 1; run.size() < kMaxNodes;) {
        std::size_t q = p;
        if (is_text(tokens, q, ",")) ++q;
        const bool last = is_text(tokens, q, "and");
        if (last) ++q;
        if (q == p || q >= tokens.size() || used[q] || tokens[q].kind != TokenKind::Number) break;
        run.push_back(q);
        p = q + 1;
        if (last) break;
    }
    return run;
}

// A node written without its word in a list after one ("node 1, 2 or 3"):
// a whole number that nothing joins to a unit, an edge or a value.
bool bare_node_at(const std::vector<Token>& tokens, const TokenMarks& used, std::size_t q) {
    if (q >= tokens.size() || used[q] || !is_node_number(tokens[q])) return false;
    if (q + 1 >= tokens.size()) return true;
    const Token& after = tokens[q + 1];
    if (after.kind == TokenKind::Number || after.kind == TokenKind::List) return false;
    if (after.kind == TokenKind::Word) return network_unit_name(after.lower).empty() && !read_unit_tokens(tokens, q);
    return after.text == "," || after.text == "." || after.text == ")" || after.text == ";" || after.text == "?" ||
           after.text == "!";
}

// The set of nodes named from k: "junctions 2 and 5", "node 1, 2 or 3",
// "node 0 (capacity 2) and node 3 (capacity 1)", "nodes 1 and 4 with 3 and 2
// GPs".
std::optional<NodeSet> node_set_at(const std::vector<Token>& tokens, const TokenMarks& used,
                                   const NodeWords& words, std::size_t k) {
    std::optional<std::size_t> first = node_named_at(tokens, used, words, k);
    if (!first) return std::nullopt;
    NodeSet set;
    set.start = k;
    set.covered = {k};
    std::size_t p = *first;
    bool valued = false, last = false, signed_values = false;
    for (;;) {
        set.nodes.push_back(tokens[p].value);
        set.covered.push_back(p);
        ++p;
        std::optional<NodeValue> v = value_in_parentheses(tokens, used, p);
        if (!v && (v = value_after_sign(tokens, used, p))) signed_values = true;
        if (!v) v = value_after_verb(tokens, used, p);
        if (v && set.nodes.size() > 1 && !valued) return std::nullopt;  // a value for some nodes only
        if (!v && valued) return std::nullopt;
        if (v) {
            valued = true;
            set.values.push_back(v->value);
            set.labels.insert(set.labels.end(), v->labels.begin(), v->labels.end());
            for (std::size_t j = p; j < v->end; ++j) set.covered.push_back(j);
            p = v->end;
        }
        if (last || set.nodes.size() >= kMaxNodes) break;
        std::size_t q = p;
        if (is_text(tokens, q, ",") || (valued && is_text(tokens, q, ";"))) ++q;
        last = is_text(tokens, q, "and") || is_text(tokens, q, "or");
        if (last) ++q;
        if (q == p) break;
        std::size_t next = q;
        if (std::optional<std::size_t> named = node_named_at(tokens, used, words, q)) {
            next = *named;
        } else if (valued || !bare_node_at(tokens, used, q)) {
            break;
        }
        for (std::size_t j = p; j < next; ++j) set.covered.push_back(j);
        p = next;
    }
    // "capacity: node 0 = 40": the heading names the values, as the words in "(capacity 40)" do
    if (signed_values) set.heading = heading_words_before(tokens, k);
    // a number or an edge right after the last node: no set of nodes ("node 3 4.5")
    if (p < tokens.size() && (tokens[p].kind == TokenKind::Number || tokens[p].text == "-")) return std::nullopt;
    // values after the set: "with 3 and 2 GPs", "have 20 and 35 beds"
    if (!valued && set.nodes.size() >= 2 && p < tokens.size()) {
        static constexpr std::string_view kJoiners[] = {"with", "have", "has", "having", "holding"};
        const bool joined = std::find(std::begin(kJoiners), std::end(kJoiners), tokens[p].lower) != std::end(kJoiners);
        // the values' name may stand before them: "with floor areas 100 and 400"
        std::size_t from = p + 1;
        std::vector<std::string> named;
        while (joined && from < tokens.size() && tokens[from].kind == TokenKind::Word && named.size() < kMaxLabelWords) {
            named.push_back(normal_at(tokens, from++));
        }
        const std::vector<std::size_t> run = joined ? joined_numbers(tokens, used, from) : std::vector<std::size_t>{};
        const std::size_t after = run.empty() ? 0 : run.back() + 1;
        if (run.size() == set.nodes.size() && !(after < tokens.size() && tokens[after].kind == TokenKind::Number)) {
            set.labels = std::move(named);
            for (std::size_t j = p; j < after; ++j) set.covered.push_back(j);
            for (std::size_t j : run) set.values.push_back(tokens[j].value);
            for (std::size_t j = after; j < tokens.size() && j < after + 2 && tokens[j].kind == TokenKind::Word; ++j) {
                set.labels.push_back(normal_at(tokens, j));
            }
        }
    }
    return set;
}

// "Malls at stops 3, 5 and 6": a plural noun right before a list of two or
// more of the network's node numbers is the question's word for its nodes,
// and names one again ("riders from stop 0").
void learn_node_nouns(const std::vector<Token>& tokens, const TokenMarks& used, std::size_t nodes, NodeWords& words) {
    if (nodes == 0) return;
    for (std::size_t k = 0; k + 1 < tokens.size(); ++k) {
        if (tokens[k].kind != TokenKind::Word || is_stop_word(tokens[k].lower)) continue;
        const std::string& lower = tokens[k].lower;
        const std::string normal = normalize_word(lower);
        const bool plural = normal != lower || (lower.size() > 3 && lower.back() == 's');
        if (!plural || !network_unit_name(lower).empty() || words.names(normal)) continue;
        const std::vector<std::size_t> run = joined_numbers(tokens, used, k + 1);
        if (run.size() < 2 || run.front() != k + 1) continue;
        const bool all_nodes = std::all_of(run.begin(), run.end(), [&](std::size_t j) {
            return is_node_number(tokens[j]) && tokens[j].value < static_cast<double>(nodes);
        });
        // a unit or a value after the list makes it values, not nodes
        const std::size_t after = run.back() + 1;
        const bool valued = after < tokens.size() && (tokens[after].kind == TokenKind::Number || read_unit_tokens(tokens, run.back()));
        if (!all_nodes || valued) continue;
        // the singular as the question writes it ("faidu" of "faidus"), in normal form
        words.own.insert(normal);
        if (lower.back() == 's') words.own.insert(normalize_word(lower.substr(0, lower.size() - 1)));
    }
}

std::vector<NodeSet> read_node_sets(const std::vector<Token>& tokens, const TokenMarks& used,
                                    const NodeWords& words) {
    std::vector<NodeSet> sets;
    for (std::size_t k = 0; k < tokens.size(); ++k) {
        std::optional<NodeSet> set = node_set_at(tokens, used, words, k);
        if (!set) continue;
        k = *std::max_element(set->covered.begin(), set->covered.end());
        sets.push_back(std::move(*set));
    }
    return sets;
}

// ---- the capability's inputs by role

}  // namespace

bool meaning_names_nodes(const ProcedureInput& in) {
    const std::vector<std::string> words = content_words(in.meaning);
    return std::find(words.begin(), words.end(), normalize_word("node")) != words.end();
}

bool lists_every_node(const ProcedureInput& in) { return in.meaning.find("0 .. n-1") != std::string::npos; }

namespace {

struct NetworkInputs {
    const ProcedureInput* node_list = nullptr;   // nodes chosen among all (sites, stores, candidates)
    const ProcedureInput* site_values = nullptr; // a value per chosen node (capacity, floor area)
    std::vector<const ProcedureInput*> single;   // one node each (source, origin, destination)
    const ProcedureInput* count = nullptr;       // how many facilities to open
    const ProcedureInput* limit = nullptr;       // a network distance or travel time
    std::size_t node_lists = 0, site_lists = 0, counts = 0, limits = 0;
};

NetworkInputs network_inputs(const Procedure& p, const FilledInputs& filled) {
    NetworkInputs n;
    for (const ProcedureInput& in : p.inputs) {
        if (filled.count(in.symbol)) continue;
        if (in.type == "vector" && meaning_names_nodes(in) && !lists_every_node(in)) {
            n.node_list = &in;
            ++n.node_lists;
        } else if (in.type == "vector" && !meaning_names_nodes(in)) {
            n.site_values = &in;
            ++n.site_lists;
        } else if ((in.type == "number" || in.type == "integer") && meaning_names_nodes(in)) {
            n.single.push_back(&in);
        } else if (in.type == "integer") {
            n.count = &in;
            ++n.counts;
        } else if (in.type == "number" && in.meaning.find("network distance") != std::string::npos) {
            n.limit = &in;
            ++n.limits;
        }
    }
    return n;
}

JsonValue numbers_json(const std::vector<double>& values) {
    JsonValue a = json_array();
    for (double v : values) json_push(a, json_from_f64(v));
    return a;
}

// Whether a word around the values names another list of the capability
// ("population" beside nodes is no capacity).
bool labels_another_list(const Procedure& p, const ProcedureInput& own, const std::vector<std::string>& labels) {
    for (const ProcedureInput& in : p.inputs) {
        if (&in == &own || in.type != "vector") continue;
        const WordSet words = input_words(in);
        const WordSet own_words = input_words(own);
        for (const std::string& l : labels) {
            if (words.count(l) && !own_words.count(l)) return true;
        }
    }
    return false;
}

// Whether a heading over sites and their values ("population: node 0 =
// 40") names a list other than the sites ("Clinics:") and their values.
bool heads_another_list(const Procedure& p, const ProcedureInput& values, const ProcedureInput& sites,
                        const std::vector<std::string>& heading) {
    const WordSet value_words = input_words(values), site_words = input_words(sites);
    for (const ProcedureInput& in : p.inputs) {
        if (&in == &values || &in == &sites || in.type != "vector") continue;
        const WordSet words = input_words(in);
        for (const std::string& w : heading) {
            if (words.count(w) && !value_words.count(w) && !site_words.count(w)) return true;
        }
    }
    return false;
}

void place_node_sets(ValueReaderState& s, const ReaderContext& c, const std::vector<NodeSet>& sets) {
    std::vector<const NodeSet*> listed;
    for (const NodeSet& set : sets) {
        if (!set.lone()) listed.push_back(&set);
    }
    const NetworkInputs in = network_inputs(c.procedure, s.filled);
    if (listed.size() != 1 || in.node_lists != 1) return;
    const NodeSet& set = *listed[0];
    if (!set.values.empty() &&
        (in.site_lists != 1 || labels_another_list(c.procedure, *in.site_values, set.labels) ||
         heads_another_list(c.procedure, *in.site_values, *in.node_list, set.heading))) {
        return;
    }
    s.filled.insert_or_assign(in.node_list->symbol, InputValue::json(numbers_json(set.nodes)));
    if (!set.values.empty()) {
        s.filled.insert_or_assign(in.site_values->symbol, InputValue::json(numbers_json(set.values)));
    }
    for (std::size_t k : set.covered) s.used[k] = TokenUse::Input;
}

// A trip "from junction 0 to junction 4", "from node 2 to 5", "from 0 to
// 3": the number of the first node, then of the second (the first position
// of each), with every token the trip takes. Nothing when the question
// writes no such trip, or two, or when "from 0 to 5" numbers nodes
// ("numbered from 0 to 5", "stations from 0 to 5").
std::optional<std::vector<std::size_t>> from_to_trip(const std::vector<Token>& tokens, const TokenMarks& used,
                                                     const NodeWords& words) {
    std::optional<std::vector<std::size_t>> found;
    for (std::size_t k = 0; k + 4 < tokens.size(); ++k) {
        if (tokens[k].lower != "from" || used[k]) continue;
        // "from junction 0", or "from 0" where nothing makes it the start of a range ("numbered from 0 to 5")
        const bool named = words.names(normal_at(tokens, k + 1));
        if (!named && k > 0 &&
            (tokens[k - 1].text == "(" || tokens[k - 1].lower == "numbered" || tokens[k - 1].lower == "labelled" ||
             tokens[k - 1].lower == "labeled" || words.names(normal_at(tokens, k - 1)) ||
             (tokens[k - 1].kind == TokenKind::Word && tokens[k - 1].lower.back() == 's'))) {
            continue;
        }
        std::size_t p = named ? k + 2 : k + 1;
        if (used[k + 1] || used[p] || !is_node_number(tokens[p]) || !is_text(tokens, p + 1, "to") || used[p + 1]) {
            continue;
        }
        std::size_t q = p + 2;
        if (q < tokens.size() && !used[q] && words.names(normal_at(tokens, q))) ++q;
        if (q >= tokens.size() || used[q] || !is_node_number(tokens[q])) continue;
        // "from node 0 to 4 km": a limit, not a node
        if (q + 1 < tokens.size() && (tokens[q + 1].kind == TokenKind::Number || tokens[q + 1].text == "-" ||
                                      !network_unit_name(tokens[q + 1].lower).empty())) {
            continue;
        }
        if (found) return std::nullopt;  // two trips name no one
        std::vector<std::size_t> covered{p, q};
        for (std::size_t j = k; j <= q; ++j) {
            if (j != p && j != q) covered.push_back(j);
        }
        found = std::move(covered);
    }
    return found;
}

// A node named after the words of its role, from k: "(node 0)", "(0)", "at
// node 4" or a noun and its number ("customer 5"). The number's position and
// the token after the reference; nothing for any other text.
struct RoleNode {
    std::size_t number = 0;
    std::size_t end = 0;
};

std::optional<RoleNode> role_node_at(const std::vector<Token>& tokens, const TokenMarks& used, const NodeWords& words,
                                     std::size_t k) {
    auto free = [&](std::size_t j) { return j < tokens.size() && !used[j]; };
    if (is_text(tokens, k, "(") && free(k)) {
        std::size_t j = k + 1;
        if (free(j) && words.names(normal_at(tokens, j))) ++j;
        if (!free(j) || !is_node_number(tokens[j]) || !is_text(tokens, j + 1, ")") || !free(j + 1)) return std::nullopt;
        return RoleNode{j, j + 2};
    }
    if (is_text(tokens, k, "at") && free(k)) ++k;
    if (!free(k) || tokens[k].kind != TokenKind::Word || !free(k + 1) || !is_node_number(tokens[k + 1])) {
        return std::nullopt;
    }
    return RoleNode{k + 1, k + 2};
}

// A trip whose ends are named by their roles, "from the base (node 0) to the
// trapped car at node 4", "From the depot (0) to customer 5": the number of
// the first node, then of the second, with the tokens that place them. The
// words of the roles stay to be weighed. Nothing unless exactly one such
// trip is written, or when a number follows the second node ("to customer 5
// km", "to the 3 stores").
std::optional<std::vector<std::size_t>> role_trip(const std::vector<Token>& tokens, const TokenMarks& used,
                                                  const NodeWords& words) {
    constexpr std::size_t kRoleWords = 5;
    // the end of a role's words from k, and the node that closes it
    auto role_at = [&](std::size_t k) -> std::optional<std::pair<std::size_t, RoleNode>> {
        for (std::size_t j = k, seen = 0; j < tokens.size() && seen <= kRoleWords; ++j, ++seen) {
            if (std::optional<RoleNode> node = role_node_at(tokens, used, words, j)) return std::pair{j, *node};
            if (used[j] || tokens[j].kind != TokenKind::Word || tokens[j].lower == "to" || tokens[j].lower == "from") {
                return std::nullopt;
            }
        }
        return std::nullopt;
    };
    std::optional<std::vector<std::size_t>> found;
    for (std::size_t k = 0; k + 4 < tokens.size(); ++k) {
        if (tokens[k].lower != "from" || used[k]) continue;
        const auto first = role_at(k + 1);
        if (!first || !is_text(tokens, first->second.end, "to") || used[first->second.end]) continue;
        const auto second = role_at(first->second.end + 1);
        if (!second) continue;
        const std::size_t after = second->second.end;
        if (after < tokens.size() && (tokens[after].kind != TokenKind::Symbol || tokens[after].text == "-")) continue;
        if (found) return std::nullopt;  // two trips name no one
        std::vector<std::size_t> covered{first->second.number, second->second.number, k, first->second.end};
        for (const auto& role : {*first, *second}) {
            for (std::size_t j = role.first; j < role.second.end; ++j) {
                const bool word = tokens[j].kind == TokenKind::Word && !words.names(normal_at(tokens, j)) &&
                                  tokens[j].lower != "at";
                if (j != role.second.number && !word) covered.push_back(j);
            }
        }
        found = std::move(covered);
    }
    return found;
}

void place_node(ValueReaderState& s, const ProcedureInput& input, double v) {
    s.filled.insert_or_assign(input.symbol, input.type == "integer" ? InputValue::integer(static_cast<std::int64_t>(v))
                                                                    : InputValue::real(v));
}

// Of two node inputs, whether the second is the trip's end ("destination",
// "end"); none when both or neither are.
std::optional<bool> second_ends_trip(const NetworkInputs& in) {
    auto ends_trip = [](const ProcedureInput* p) {
        const WordSet w = input_words(*p);
        return w.count("destination") > 0 || w.count("end") > 0;
    };
    const bool second = ends_trip(in.single[1]);
    if (second == ends_trip(in.single[0])) return std::nullopt;
    return second;
}

// One node input left and one node named alone: that node. Two, for a trip
// "between node 0 and node 4": the first and the second in that order.
void place_lone_nodes(ValueReaderState& s, const ReaderContext& c, const NodeWords& words,
                      const std::vector<NodeSet>& sets) {
    const NetworkInputs in = network_inputs(c.procedure, s.filled);
    auto unused = [&](const NodeSet& set) {
        return std::none_of(set.covered.begin(), set.covered.end(), [&](std::size_t k) { return s.used[k]; });
    };
    auto place = [&](const ProcedureInput& input, double v) { place_node(s, input, v); };
    std::vector<const NodeSet*> lone;
    for (const NodeSet& set : sets) {
        if (set.lone() && unused(set)) lone.push_back(&set);
    }
    if (in.single.size() == 1 && lone.size() == 1) {
        place(*in.single[0], lone[0]->nodes[0]);
        for (std::size_t k : lone[0]->covered) s.used[k] = TokenUse::Input;
        return;
    }
    if (in.single.size() != 2) return;
    const std::optional<bool> ends = second_ends_trip(in);
    if (!ends) return;
    const bool second_ends = *ends;
    const NodeSet* trip = nullptr;
    for (const NodeSet& set : sets) {
        const bool between = set.start > 0 && c.tokens[set.start - 1].lower == "between";
        const bool pair = set.nodes.size() == 2 && set.values.empty() && set.covered.size() <= 5;
        if (!between || !pair || !unused(set)) continue;
        if (trip) return;  // two trips name no one
        trip = &set;
    }
    // the second node of "from junction 0 to junction 4" also reads as a lone node
    auto within = [](const NodeSet* set, const std::vector<std::size_t>& trip_tokens) {
        return std::all_of(set->covered.begin(), set->covered.end(), [&](std::size_t k) {
            return std::find(trip_tokens.begin(), trip_tokens.end(), k) != trip_tokens.end();
        });
    };
    if (!trip) {
        std::optional<std::vector<std::size_t>> from_to = from_to_trip(c.tokens, s.used, words);
        if (!from_to) from_to = role_trip(c.tokens, s.used, words);
        const bool whole = from_to && std::all_of(lone.begin(), lone.end(), [&](const NodeSet* set) {
            return within(set, *from_to);
        });
        if (whole) {
            place(*in.single[second_ends ? 0 : 1], c.tokens[(*from_to)[0]].value);
            place(*in.single[second_ends ? 1 : 0], c.tokens[(*from_to)[1]].value);
            for (std::size_t k : *from_to) s.used[k] = TokenUse::Input;
        }
        return;
    }
    if (!trip || lone.size() != 0) return;
    place(*in.single[second_ends ? 0 : 1], trip->nodes[0]);
    place(*in.single[second_ends ? 1 : 0], trip->nodes[1]);
    for (std::size_t k : trip->covered) s.used[k] = TokenUse::Input;
}

// A network written as one path ("the path runs 0-1-2-3-4") with a start
// and an end left unnamed: the trip runs along it, from its first node to its
// last. A path that meets itself, or edges in any other shape, name no trip.
void place_path_ends(ValueReaderState& s, const ReaderContext& c) {
    const NetworkInputs in = network_inputs(c.procedure, s.filled);
    const std::string edges = filled_edges_text(c.procedure, s.filled);
    if (in.single.size() != 2 || edges.empty()) return;
    const std::optional<bool> second_ends = second_ends_trip(in);
    if (!second_ends) return;
    std::vector<std::string> nodes;
    double first = 0.0, last = 0.0;  // the path's end nodes as numbers
    for (const std::vector<Token>& e : edge_tokens(edges)) {
        if (e.size() < 3 || e[1].text != "-" || !std::isfinite(e[0].value) || !std::isfinite(e[2].value)) return;
        if (nodes.empty()) {
            nodes.push_back(e[0].text);
            first = e[0].value;
        }
        if (e[0].text != nodes.back() || std::find(nodes.begin(), nodes.end(), e[2].text) != nodes.end()) return;
        nodes.push_back(e[2].text);
        last = e[2].value;
    }
    if (nodes.size() < 3) return;
    // written as a path, node after node: edges that merely chain ("0-1, 1-2,
    // 2-3") leave the trip's ends to be named
    const std::vector<Token>& t = c.tokens;
    bool written = false;
    for (std::size_t k = 0; k + 2 * (nodes.size() - 1) < t.size() && !written; ++k) {
        written = true;
        for (std::size_t i = 0; i < nodes.size() && written; ++i) {
            written = t[k + 2 * i].text == nodes[i] && (i == 0 || t[k + 2 * i - 1].text == "-");
        }
    }
    if (!written) return;
    place_node(s, *in.single[*second_ends ? 0 : 1], first);
    place_node(s, *in.single[*second_ends ? 1 : 0], last);
    s.candidate.notes.push_back("the trip runs along the path from node " + nodes.front() + " to node " + nodes.back());
}

// "Any node can host a post", "every junction is a candidate": all nodes
// are the candidates.
void fill_every_candidate(ValueReaderState& s, const ReaderContext& c, std::size_t nodes);

void read_every_node_candidate(ValueReaderState& s, const ReaderContext& c, const NodeWords& words, std::size_t nodes) {
    constexpr std::size_t kReach = 4;
    const NetworkInputs in = network_inputs(c.procedure, s.filled);
    if (nodes == 0 || in.node_lists != 1 || !input_words(*in.node_list).count("candidate")) return;
    const std::vector<Token>& tokens = c.tokens;
    for (std::size_t k = 0; k + 1 < tokens.size(); ++k) {
        const std::string& w = tokens[k].lower;
        // "open two depots anywhere": every node; "not anywhere near node 3" says nothing of the kind
        if (w == "anywhere") {
            const std::string& next = k + 1 < tokens.size() ? tokens[k + 1].lower : std::string();
            const bool near = next == "near" || next == "close" || next == "within" || next == "beside" ||
                              next == "next" || next == "around" || next == "except" || next == "but" || next == "other";
            const bool negated = k > 0 && (tokens[k - 1].lower == "not" || tokens[k - 1].lower.ends_with("n't"));
            if (near || negated) continue;
            fill_every_candidate(s, c, nodes);
            return;
        }
        if (w != "any" && w != "every" && w != "all" && w != "each") continue;
        // "all nodes", "all 4 nodes", "all the nodes", "any of the nodes"
        std::size_t noun = k + 1;
        if (is_text(tokens, noun, "of")) ++noun;
        if (is_text(tokens, noun, "the")) ++noun;
        if (noun < tokens.size() && is_node_number(tokens[noun]) && tokens[noun].value == static_cast<double>(nodes)) {
            ++noun;
        }
        if (noun >= tokens.size() || !words.names(normal_at(tokens, noun))) continue;
        bool choice = false;
        for (std::size_t j = noun + 1; j < tokens.size() && j < noun + 1 + kReach && tokens[j].kind == TokenKind::Word;
             ++j) {
            const std::string n = normal_at(tokens, j);
            choice = choice || n == "can" || n == "may" || n == "could" || n == "might" || is_choice_word(n);
        }
        // "candidates = all nodes", "can go at any node", "among all 4 nodes"
        for (std::size_t j = k; !choice && j > 0 && k - j < kReach; --j) {
            const std::string n = normal_at(tokens, j - 1);
            choice = is_choice_word(n) || n == "can" || n == "may" || n == "could" || n == "might" || n == "among";
        }
        // "all nodes except 3", "any junction but the depot": not every node
        bool except = false;
        for (std::size_t j = noun + 1; j < tokens.size() && j < noun + 1 + kReach; ++j) {
            const std::string& w = tokens[j].lower;
            except = except || w == "except" || w == "but" || w == "excluding" || w == "other" || w == "besides" ||
                     w == "apart" || w == "save" || w == "without" || w == "not";
        }
        if (!choice || except) continue;
        std::vector<double> all;
        for (std::size_t n = 0; n < nodes; ++n) all.push_back(static_cast<double>(n));
        s.filled.insert_or_assign(in.node_list->symbol, InputValue::json(numbers_json(all)));
        return;
    }
}

// ---- ranges and counts of every node

// The last node of a range from 0 at k: "0 to 6", "0 through 6", "0-6", "0–6", "0..6";
// the tokens it takes. An edge with its length ("0-6 9", "0-6: 9") and a
// trip ("from 0 to 6") are no range.
std::optional<std::pair<std::size_t, std::vector<std::size_t>>> node_range_at(const std::vector<Token>& tokens,
                                                                            const TokenMarks& used,
                                                                            std::size_t k) {
    if (k + 2 >= tokens.size() || used[k] || used[k + 1] || used[k + 2] || !is_node_number(tokens[k]) ||
        tokens[k].value != 0.0) {
        return std::nullopt;
    }
    if (k > 0 && (tokens[k - 1].lower == "from" || tokens[k - 1].lower == "between")) return std::nullopt;
    const Token& mark = tokens[k + 1];
    const Token& last = tokens[k + 2];
    std::optional<double> n;
    if ((mark.lower == "to" || mark.lower == "through" || mark.lower == "thru" || mark.text == "-") &&
        is_node_number(last)) {
        n = last.value;
    } else if (mark.text == "." && !mark.space_before && !last.space_before && last.text.size() >= 2 &&
               last.text[0] == '.' && last.text.find_first_not_of("0123456789", 1) == std::string::npos &&
               last.text.size() <= 4) {
        n = std::stod(last.text.substr(1));  // "0..6" reads 0, ".", .6
    }
    if (!n || *n < 1.0) return std::nullopt;
    const std::size_t after = k + 3;
    if (after < tokens.size() && tokens[after].kind == TokenKind::Number) return std::nullopt;
    // "0-6: 9, 1-2: 4" is an edge; "0-6: 40, 25, 60" names the nodes of a list, "0-6: 0-1 5" those of edges
    if (mark.text == "-" && is_text(tokens, after, ":") && after + 1 < tokens.size() &&
        tokens[after + 1].kind == TokenKind::Number && !is_text(tokens, after + 2, "-")) {
        const bool list = is_text(tokens, after + 2, ",") && after + 3 < tokens.size() &&
                          tokens[after + 3].kind == TokenKind::Number && !is_text(tokens, after + 4, "-");
        if (!list) return std::nullopt;
    }
    return std::make_pair(static_cast<std::size_t>(*n) + 1, std::vector<std::size_t>{k, k + 1, k + 2});
}

// The number of edges the question states, 0 when none is read.
std::size_t stated_edge_count(const ValueReaderState& s, const Procedure& p) {
    for (const ProcedureInput& in : p.inputs) {
        if (in.type != "edges") continue;
        auto it = s.filled.find(in.symbol);
        if (it == s.filled.end() || it->second.kind() != InputValue::Kind::Text) return 0;
        return split_text(it->second.as_text(), ';').size();
    }
    return 0;
}

// A word for the links of a network, in normal form.
bool is_link_word(const std::string& normal) {
    static const std::array<std::string, 9> kLinks = {normalize_word("edge"), normalize_word("link"),
                                                      normalize_word("road"), normalize_word("street"),
                                                      normalize_word("route"), normalize_word("segment"),
                                                      normalize_word("leg"), normalize_word("arc"),
                                                      normalize_word("line")};
    return std::find(kLinks.begin(), kLinks.end(), normal) != kLinks.end();
}

// A plural just before k ("zones 0-5", "towns, 0-5", "stations numbered 0
// to 6", "airports (0-4)"), in normal form; empty when there is none.
std::string plural_before(const std::vector<Token>& tokens, std::size_t k) {
    std::size_t p = k;
    while (p > 0 && (tokens[p - 1].text == "," || tokens[p - 1].text == "(" || tokens[p - 1].lower == "numbered" ||
                     tokens[p - 1].lower == "labelled" || tokens[p - 1].lower == "labeled") &&
           k - p < 2) {
        --p;
    }
    if (p == 0 || tokens[p - 1].kind != TokenKind::Word) return {};
    const std::string normal = normal_at(tokens, p - 1);
    const std::string& lower = tokens[p - 1].lower;
    if (lower.size() < 4 || lower.back() != 's' || normal == lower || is_stop_word(normal)) return {};
    // "edges 0-4, 1-2": the ends of a link, not the nodes' name
    if (is_link_word(normal)) return {};
    return normal;
}

// A list token of the nodes 0 .. nodes-1 in order, "(0, 1, 2, 3)".
bool lists_every_node(const Token& t, std::size_t nodes) {
    std::optional<JsonValue> list = parse_list_value(t.text);
    if (!list || list->kind != JsonKind::Array || list->items.size() != nodes || nodes < 2) return false;
    for (std::size_t i = 0; i < nodes; ++i) {
        std::optional<double> v = json_number_f64(list->items[i]);
        if (!v || *v != static_cast<double>(i)) return false;
    }
    return true;
}

// "at one of the nodes 0-4", "any of nodes 0 to 5", "among nodes 0-4":
// the range before k is the one the question chooses from.
bool chooses_among(const std::vector<Token>& tokens, std::size_t k) {
    constexpr std::size_t kReach = 4;
    for (std::size_t j = k; j > 0 && k - j < kReach; --j) {
        const std::string& w = tokens[j - 1].lower;
        if (w == "among" || w == "amongst") return true;
        if (w == "of" && j >= 2 && (tokens[j - 2].lower == "one" || tokens[j - 2].lower == "any")) return true;
    }
    return false;
}

// Every node the capability's one list of candidate nodes.
void fill_every_candidate(ValueReaderState& s, const ReaderContext& c, std::size_t nodes) {
    const NetworkInputs in = network_inputs(c.procedure, s.filled);
    if (nodes == 0 || in.node_lists != 1 || !input_words(*in.node_list).count("candidate")) return;
    std::vector<double> all;
    for (std::size_t n = 0; n < nodes; ++n) all.push_back(static_cast<double>(n));
    s.filled.insert_or_assign(in.node_list->symbol, InputValue::json(numbers_json(all)));
}

// "nodes 0 to 6", "Zones 0-5 have populations ...", "(0-6)", "per node
// 0..6:": a range of every node of the stated network names them and states
// no value; the plural before it names the nodes from then on ("hospitals
// in towns 2 and 5"). A range that is not every node is left to be placed.
void read_node_ranges(ValueReaderState& s, const ReaderContext& c, NodeWords& words, std::size_t nodes) {
    if (nodes == 0) return;
    const std::vector<Token>& tokens = c.tokens;
    // "4 junctions (0, 1, 2, 3)": every node listed in brackets after their plural
    for (std::size_t k = 1; k < tokens.size(); ++k) {
        if (s.used[k] || tokens[k].kind != TokenKind::List || !lists_every_node(tokens[k], nodes)) continue;
        const std::string noun = plural_before(tokens, k);
        if (noun.empty() || k < 1 || tokens[k - 1].kind != TokenKind::Word) continue;
        s.used[k] = TokenUse::Input;
        words.own.insert(noun);
    }
    const TokenMarks unused(tokens.size());
    for (std::size_t k = 0; k < tokens.size(); ++k) {
        auto range = node_range_at(tokens, unused, k);
        if (!range || range->first != nodes) continue;
        // a range after its word may have been read as the numbering of a list ("demand at nodes 0-4: ...")
        const bool fresh = std::none_of(range->second.begin(), range->second.end(), [&](std::size_t p) { return s.used[p]; });
        if (!fresh && !(k > 0 && tokens[k - 1].kind == TokenKind::Word)) continue;
        for (std::size_t p : range->second) s.used[p] = TokenUse::Input;
        if (std::string noun = plural_before(tokens, k); !noun.empty()) words.own.insert(noun);
        if (chooses_among(tokens, k)) fill_every_candidate(s, c, nodes);
    }
}

// "seven stations", "7 stops", "our 6-node network": a count of every node
// of the stated network before the plural it counts (or a "-node" compound)
// is no value; the plural names the nodes from then on. A count of anything
// else is left to be placed.
void read_node_counts(ValueReaderState& s, const ReaderContext& c, NodeWords& words, std::size_t nodes) {
    if (nodes == 0) return;
    const std::vector<Token>& tokens = c.tokens;
    const std::size_t links = stated_edge_count(s, c.procedure);
    for (std::size_t k = 0; k + 1 < tokens.size(); ++k) {
        std::optional<int> n = count_at(tokens, s.used, k);
        // "10 nodes and 12 edges": the count of the stated edges before their word
        if (n && links != 0 && static_cast<std::size_t>(*n) == links && !s.used[k + 1] &&
            is_link_word(normal_at(tokens, k + 1)) && tokens[k + 1].lower.back() == 's') {
            s.used[k] = TokenUse::Input;
            continue;
        }
        if (!n || static_cast<std::size_t>(*n) != nodes || s.used[k + 1]) continue;
        // a value of a list or a sum ("3 and 6 beds", "(6 GPs)") is no count of the nodes
        const bool after_mark = k > 0 && (is_text(tokens, k - 1, ".") || is_text(tokens, k - 1, ":") ||
                                          is_text(tokens, k - 1, ";") || is_text(tokens, k - 1, "!") ||
                                          is_text(tokens, k - 1, "?"));
        if (k > 0 && !after_mark &&
            (tokens[k - 1].kind == TokenKind::Number || tokens[k - 1].kind == TokenKind::Symbol ||
             tokens[k - 1].lower == "and" || tokens[k - 1].lower == "or")) {
            continue;
        }
        // "within 6 flurbs" bounds a reach: no count of the nodes
        if (k > 0 && tokens[k - 1].lower == "within") continue;
        if (tokens[k + 1].text == "-" && !tokens[k + 1].space_before && k + 2 < tokens.size() &&
            !tokens[k + 2].space_before && tokens[k + 2].kind == TokenKind::Word && !s.used[k + 2] &&
            network_unit_name(tokens[k + 2].lower).empty() && words.names(normal_at(tokens, k + 2))) {
            s.used[k] = TokenUse::Input;  // "6-node"
            continue;
        }
        const Token& noun = tokens[k + 1];
        const std::string normal = normal_at(tokens, k + 1);
        if (noun.kind != TokenKind::Word || !noun.space_before || noun.lower.size() < 4 || noun.lower.back() != 's' ||
            normal == noun.lower || is_stop_word(normal) || !network_unit_name(noun.lower).empty()) {
            continue;
        }
        s.used[k] = TokenUse::Input;
        words.own.insert(normal);
    }
}

// ---- how many facilities

// "Choose 2 depot sites", "Two ambulance posts", "install one siren",
// "choose 2 of the candidates": the one count before a noun that counts no
// stated list and no people; "which two" asks, it states nothing.
void read_facility_count(ValueReaderState& s, const ReaderContext& c, const std::vector<NodeSet>& sets,
                         std::size_t nodes) {
    constexpr std::size_t kListReach = 6;
    const NetworkInputs in = network_inputs(c.procedure, s.filled);
    if (in.counts != 1) return;
    const std::vector<Token>& tokens = c.tokens;
    std::optional<std::size_t> found;
    int value = 0;
    std::size_t counts = 0;
    for (std::size_t k = 0; k + 1 < tokens.size(); ++k) {
        std::optional<int> n = count_at(tokens, s.used, k);
        if (!n || tokens[k + 1].kind != TokenKind::Word || !tokens[k + 1].space_before) continue;
        const std::string noun = normal_at(tokens, k + 1);
        // "choose 2 of the candidate sites" counts what it chooses
        const bool chosen_of = noun == "of";
        // "only one to install", "just two to build": the count stands alone
        const bool only = k > 0 && (tokens[k - 1].lower == "only" || tokens[k - 1].lower == "just") && noun == "to";
        if ((is_stop_word(noun) && !chosen_of && !only) || !network_unit_name(tokens[k + 1].lower).empty()) continue;
        if (k > 0 && tokens[k - 1].kind == TokenKind::Word) {
            const std::string before = normal_at(tokens, k - 1);
            if (before == "which" || before == "what" || before == "how" || before == "the" || before == "each" ||
                before == "these" || before == "those" || before == "both" || before == "all" ||
                before == "every") {
                continue;
            }
        }
        // a count of a list named just after it ("3 candidates 0, 2 and 4")
        const bool counts_a_list = std::any_of(sets.begin(), sets.end(), [&](const NodeSet& set) {
            return set.start > k && set.start <= k + kListReach && set.nodes.size() == static_cast<std::size_t>(*n);
        });
        if (counts_a_list || (nodes != 0 && static_cast<std::size_t>(*n) >= nodes)) continue;
        // people, jobs or calls counted are the demand, not sites
        const bool demand = std::any_of(c.procedure.inputs.begin(), c.procedure.inputs.end(), [&](const ProcedureInput& p) {
            return p.type == "vector" && input_words(p).count(noun) > 0 && !meaning_names_nodes(p);
        });
        if (demand) continue;
        found = k;
        value = *n;
        ++counts;
    }
    if (counts != 1) return;
    s.filled.insert_or_assign(in.count->symbol, InputValue::integer(value));
    s.used[*found] = TokenUse::Input;
}

// "p = 2 ... best 2 sites": the count of facilities stated again before the
// noun it counts restates it.
void skip_restated_count(ValueReaderState& s, const ReaderContext& c) {
    const ProcedureInput* count = nullptr;
    for (const ProcedureInput& in : c.procedure.inputs) {
        if (in.type == "integer" && !meaning_names_nodes(in) && s.filled.count(in.symbol)) count = &in;
    }
    if (!count) return;
    const InputValue& v = s.filled.at(count->symbol);
    double stated = 0.0;
    if (v.kind() == InputValue::Kind::Integer) {
        stated = static_cast<double>(v.as_integer());
    } else if (v.kind() == InputValue::Kind::Float) {
        stated = v.as_float();
    } else {
        return;
    }
    const std::vector<Token>& tokens = c.tokens;
    for (std::size_t k = 0; k + 1 < tokens.size(); ++k) {
        std::optional<int> n = count_at(tokens, s.used, k);
        if (!n || static_cast<double>(*n) != stated || tokens[k + 1].kind != TokenKind::Word || s.used[k + 1]) continue;
        if (k > 0 && (tokens[k - 1].kind == TokenKind::Number || tokens[k - 1].kind == TokenKind::Symbol)) continue;
        const std::string noun = normal_at(tokens, k + 1);
        if (is_stop_word(noun) || !network_unit_name(tokens[k + 1].lower).empty() || read_unit_tokens(tokens, k)) continue;
        if (!input_words(*count).count(noun) && noun != "site" && noun != "facility" && noun != "location") continue;
        s.used[k] = TokenUse::Input;
    }
}

// ---- a limit in the network's unit

struct Limit {
    double value = 0.0;
    std::string unit;
    std::vector<std::size_t> covered;
};

// "8 min", "2 km", "a 10-minute catchment" at k.
std::optional<Limit> limit_at(const std::vector<Token>& tokens, const TokenMarks& used, std::size_t k) {
    if (used[k] || tokens[k].kind != TokenKind::Number || !std::isfinite(tokens[k].value) || tokens[k].value < 0.0) {
        return std::nullopt;
    }
    if (k > 0 && tokens[k - 1].text == "^") return std::nullopt;
    if (k + 1 < tokens.size() && !used[k + 1] && tokens[k + 1].kind == TokenKind::Word) {
        std::string unit = network_unit_name(tokens[k + 1].lower);
        if (!unit.empty()) return Limit{tokens[k].value, unit, {k, k + 1}};
    }
    if (k + 2 < tokens.size() && tokens[k + 1].text == "-" && !tokens[k + 1].space_before &&
        !tokens[k + 2].space_before && tokens[k + 2].kind == TokenKind::Word && !used[k + 1] && !used[k + 2]) {
        std::string unit = network_unit_name(tokens[k + 2].lower);
        if (!unit.empty()) return Limit{tokens[k].value, unit, {k, k + 1, k + 2}};
    }
    return std::nullopt;
}

// The one network distance of the capability takes the limit written with
// a unit, stated once or again ("8-minute response ... within 8 min"), in
// the unit of the network's lengths: "cutoff 4 km" over lengths in m is
// 4000, "within 1 hour" over travel times in minutes 60. A limit of another
// quantity than the lengths (a time over lengths in km) is not read.
void read_network_limit(ValueReaderState& s, const ReaderContext& c) {
    const NetworkInputs in = network_inputs(c.procedure, s.filled);
    if (in.limits != 1) return;
    std::vector<Limit> limits;
    for (std::size_t k = 0; k < c.tokens.size(); ++k) {
        if (std::optional<Limit> l = limit_at(c.tokens, s.used, k)) limits.push_back(std::move(*l));
    }
    if (limits.empty()) return;
    for (const Limit& l : limits) {
        if (l.value != limits[0].value || l.unit != limits[0].unit) return;
    }
    for (const Limit& l : limits) {
        for (std::size_t k : l.covered) s.used[k] = TokenUse::Input;
    }
    const std::string lengths = !s.edge_unit.empty() ? s.edge_unit : stated_network_unit(c.tokens);
    const std::optional<double> factor =
        limit_in_network_unit(limits[0].unit, lengths, limits[0].value, filled_edges_text(c.procedure, s.filled));
    if (!factor) {
        leave_unplaced(s.candidate, {limits[0].covered.front(), c.tokens[limits[0].covered.front()].text + " " + limits[0].unit, "limit"});
        s.candidate.doubt.push_back(limit_unit_doubt(limits[0].unit, lengths));
        return;
    }
    s.filled.insert_or_assign(in.limit->symbol, InputValue::real(limits[0].value * *factor));
}

bool has_edges_input(const Procedure& p) {
    return std::any_of(p.inputs.begin(), p.inputs.end(), [](const ProcedureInput& in) { return in.type == "edges"; });
}

}  // namespace

void note_unused_values(ValueReaderState& s, const ReaderContext& c) {
    for (const NamedInput& read : s.candidate.inputs) {
        const ProcedureInput* in = input_with_symbol(c.procedure, read.name);
        if (!in || in->type != "edges" || read.value.kind() != InputValue::Kind::Text) continue;
        for (const IgnoredValues& ignored : in->ignores) {
            if (ignored.stated != "lengths") continue;
            // "0-1 2.5; 1-2 3": a number after an edge's two nodes is its length
            const std::vector<std::string> edges = split_text(read.value.as_text(), ';');
            const bool lengths = std::any_of(edges.begin(), edges.end(), [](const std::string& e) {
                const std::vector<Token> t = tokenize_text(e);
                return t.size() >= 4 && t[3].kind == TokenKind::Number;
            });
            if (lengths) s.candidate.unused.push_back({in->symbol, read.value.as_text(), ignored.note});
        }
    }
}

std::vector<std::vector<Token>> edge_tokens(std::string_view edges) {
    std::vector<std::vector<Token>> out;
    for (std::size_t from = 0; from < edges.size();) {
        std::size_t to = edges.find(';', from);
        if (to == std::string_view::npos) to = edges.size();
        out.push_back(tokenize_text(edges.substr(from, to - from)));
        from = to + 1;
    }
    return out;
}

std::string filled_edges_text(const Procedure& p, const FilledInputs& filled) {
    for (const ProcedureInput& in : p.inputs) {
        auto it = filled.find(in.symbol);
        if (in.type == "edges" && it != filled.end() && it->second.kind() == InputValue::Kind::Text) return it->second.as_text();
    }
    return {};
}

void read_network_nodes(ValueReaderState& s, const ReaderContext& c) {
    if (!has_edges_input(c.procedure)) return;
    read_link_counts(s, c);
    const std::size_t nodes = stated_node_count(s, c.procedure);
    NodeWords words;
    if (!s.node_names.empty()) {
        // nodes named or numbered from 1: the numbers the question writes are
        // the person's, which only the reader of named nodes places
        read_node_numbering(s, c);
        read_named_nodes(s, c);
        read_node_counts(s, c, words, nodes);
        read_facility_count(s, c, {}, nodes);
        skip_restated_count(s, c);
        read_network_limit(s, c);
        return;
    }
    // before the ranges: "(0-4) is closed" names an edge, not every node
    read_closed_edges(s, c, filled_edges_text(c.procedure, s.filled));
    read_enumerations(s, c, words, nodes);
    read_node_ranges(s, c, words, nodes);
    read_node_counts(s, c, words, nodes);
    read_node_coordinates(s, c, nodes);
    read_node_legend(s, c, nodes);
    learn_node_nouns(c.tokens, s.used, nodes, words);
    const std::vector<NodeSet> sets = read_node_sets(c.tokens, s.used, words);
    place_node_sets(s, c, sets);
    place_lone_nodes(s, c, words, sets);
    place_path_ends(s, c);
    read_every_node_candidate(s, c, words, nodes);
    read_facility_count(s, c, sets, nodes);
    skip_restated_count(s, c);
    read_network_limit(s, c);
}

}  // namespace qv
