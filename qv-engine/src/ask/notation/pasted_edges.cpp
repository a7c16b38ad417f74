/*
 * Reads runs of graph edges in several notations (dashes, arrows, waypoints, place names, lists,
 * objects) into one common text, "0-1 1.2; 1-2 3", with the unit of the lengths and the indexes of
 * the tokens covered. Each reader starts at a given token, leaves the `used` marks unchanged and
 * returns nothing for fewer than two edges. The unit functions beside them bring spellings to one
 * short name, look for a unit stated near the edges, and relate the unit of a limit to that of the
 * lengths. The edge text is also an input: limit_in_network_unit takes it apart again.
 */
#include "qv-engine/src/ask/notation/pasted_edges.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>
#include <utility>

#include "qv-engine/src/ask/notation/arrow_pairs.hpp"
#include "qv-engine/src/ask/notation/notation_text.hpp"
#include "qv-engine/src/ask/notation/said_units.hpp"
#include "qv-engine/src/ask/notation/text_values.hpp"

namespace qv {

namespace {

// The readers of runs stop at this size, where path_at counts nodes instead of edges;
// listed_edges_at refuses a longer list outright.
constexpr std::size_t kMaxEdges = 2000;
constexpr std::size_t kLongestNodeNumber = 3;  // digits: "2024-06-07" is a date, no path

// A node is a free token of one to three digits, 0 to 999. A sign, a point or a fourth digit makes
// the number something else.
bool is_node(const std::vector<Token>& tokens, const TokenMarks& used, std::size_t k) {
    return k < tokens.size() && !used[k] && tokens[k].kind == TokenKind::Number &&
           tokens[k].text.size() <= kLongestNodeNumber &&
           tokens[k].text.find_first_not_of("0123456789") == std::string::npos;
}

bool is_dash(const std::vector<Token>& tokens, const TokenMarks& used, std::size_t k) {
    return k < tokens.size() && !used[k] && tokens[k].kind == TokenKind::Symbol && tokens[k].text == "-";
}

// Compares the lower case, so the text asked for must be in lower case as well. It does not look
// at the `used` marks; callers that care test them separately.
bool is_text(const std::vector<Token>& tokens, std::size_t k, std::string_view text) {
    return k < tokens.size() && tokens[k].lower == text;
}

bool is_unit_word(const Token& t) { return t.kind == TokenKind::Word && !network_unit_name(t.lower).empty(); }

// The number stays as written, so no digits are lost on the way to the edge text. The unit is a
// short name from network_unit_name, or empty.
struct Length {
    std::string number;
    std::string unit;
    std::size_t end = 0;
};

// "(10 km)", "(10)" or "1.5 km" at k.
std::optional<Length> length_at(const std::vector<Token>& tokens, const TokenMarks& used, std::size_t k) {
    // Lengths are finite and not negative; the bounds are checked here, so callers may ask beyond
    // the last token.
    auto number_at = [&](std::size_t j) {
        return j < tokens.size() && !used[j] && tokens[j].kind == TokenKind::Number && std::isfinite(tokens[j].value) &&
               tokens[j].value >= 0.0;
    };
    if (is_text(tokens, k, "(") && number_at(k + 1)) {
        // For "(10 km)" at k the end moves from k + 2 past the unit to k + 3 and past the bracket
        // to k + 4. The unit may be missing, the closing bracket may not.
        Length l{tokens[k + 1].text, "", k + 2};
        if (l.end < tokens.size() && is_unit_word(tokens[l.end])) l.unit = network_unit_name(tokens[l.end++].lower);
        if (!is_text(tokens, l.end, ")")) return std::nullopt;
        ++l.end;
        return l;
    }
    // Outside brackets a number needs its unit to count as a length. Readers that also accept "A-B
    // 7" add that case themselves.
    if (number_at(k) && k + 1 < tokens.size() && is_unit_word(tokens[k + 1])) {
        return Length{tokens[k].text, network_unit_name(tokens[k + 1].lower), k + 2};
    }
    return std::nullopt;
}

// The caller has checked that t is a node. "0-1-2" collects the nodes 0, 1, 2 and writes each
// neighbouring pair, "0-1; 1-2", with no lengths and no unit.
std::optional<WrittenEdges> path_at(const std::vector<Token>& tokens, const TokenMarks& used, std::size_t t) {
    std::vector<std::string> nodes{tokens[t].text};
    WrittenEdges w;
    w.covered.push_back(t);
    std::size_t k = t + 1;
    while (is_dash(tokens, used, k) && is_node(tokens, used, k + 1) && nodes.size() < kMaxEdges) {
        nodes.push_back(tokens[k + 1].text);
        w.covered.insert(w.covered.end(), {k, k + 1});
        k += 2;
    }
    // Two nodes are a single edge, which "5-10" as a range of numbers would look like too.
    if (nodes.size() < 3) return std::nullopt;
    // a path ends at its last node: "0-1-2 3" would be a length
    if (k < tokens.size() && tokens[k].kind == TokenKind::Number) return std::nullopt;
    for (std::size_t i = 0; i + 1 < nodes.size(); ++i) w.text += (i ? "; " : "") + nodes[i] + "-" + nodes[i + 1];
    return w;
}

bool is_mark(const Token& t, std::string_view marks) {
    return t.kind == TokenKind::Symbol && t.text.size() == 1 && marks.find(t.text[0]) != std::string_view::npos;
}

// "WP12" as its prefix "WP" and node "12"; nothing for any other word.
std::optional<std::pair<std::string, std::string>> waypoint_name(const Token& t) {
    constexpr std::size_t kLongestPrefix = 4;
    if (t.kind != TokenKind::Word) return std::nullopt;
    const std::size_t digits = t.text.find_first_of("0123456789");
    // For "WP12" the first digit is at 2. A position of 0 means there is no prefix, and one above
    // 4 means the prefix is too long.
    if (digits == 0 || digits == std::string::npos || digits > kLongestPrefix) return std::nullopt;
    const std::string prefix = t.text.substr(0, digits), node = t.text.substr(digits);
    for (char ch : prefix) {
        if (!((ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z'))) return std::nullopt;
    }
    if (node.size() > kLongestNodeNumber || node.find_first_not_of("0123456789") != std::string::npos) {
        return std::nullopt;
    }
    return std::make_pair(prefix, node);
}

struct WaypointEdge {
    std::string prefix, from, to;
    std::size_t end = 0;  // the token after the edge's names
};

// "WP0-WP1" as one word, or "WP0 - WP1", at k.
std::optional<WaypointEdge> waypoint_edge_at(const std::vector<Token>& tokens, const TokenMarks& used,
                                             std::size_t k) {
    if (k >= tokens.size() || used[k] || tokens[k].kind != TokenKind::Word) return std::nullopt;
    const std::string& w = tokens[k].text;
    // Splits at the first dash. In "WP0-WP1-WP2" the second half is "WP1-WP2", which is no
    // waypoint name, so the chain is refused.
    if (const std::size_t dash = w.find('-'); dash != std::string::npos) {
        auto a = waypoint_name(Token{"", w.substr(0, dash), 0.0, true, TokenKind::Word});
        auto b = waypoint_name(Token{"", w.substr(dash + 1), 0.0, true, TokenKind::Word});
        // Both ends carry the same prefix, compared as written: "WP0-wp1" is no edge.
        if (!a || !b || a->first != b->first) return std::nullopt;
        return WaypointEdge{a->first, a->second, b->second, k + 1};
    }
    auto a = waypoint_name(tokens[k]);
    if (!a || !is_dash(tokens, used, k + 1) || k + 2 >= tokens.size() || used[k + 2]) return std::nullopt;
    auto b = waypoint_name(tokens[k + 2]);
    if (!b || a->first != b->first) return std::nullopt;
    return WaypointEdge{a->first, a->second, b->second, k + 3};
}

// "0-1 1.2" for the row [0, 1, 1.2]; nothing for a row that is no edge.
std::optional<std::string> listed_edge_text(const JsonValue& row, std::size_t width) {
    // The width comes from the first row of the list, so rows of different lengths can't be mixed.
    if (row.kind != JsonKind::Array || row.items.size() != width) return std::nullopt;
    std::string text;
    for (std::size_t i = 0; i < width; ++i) {
        std::optional<double> v = json_number_f64(row.items[i]);
        if (!v || !std::isfinite(*v) || *v < 0.0) return std::nullopt;
        if (i < 2) {
            // The same range as is_node keeps, tested on the value: whole and at most 999. The
            // cast to an integer is exact because of it.
            if (std::floor(*v) != *v || *v > 999.0) return std::nullopt;
            text += (i ? "-" : "") + std::to_string(static_cast<long long>(*v));
        } else {
            text += " " + number_text(*v);
        }
    }
    return text;
}

// The unit a label list before the edges names, "[from, to, km]".
std::string label_list_unit(const Token& t) {
    // Tokenizes what stands between the brackets and keeps the last unit found, since the length's
    // column usually follows the two ends. "[from, to, km]" gives "km"; a list without a unit
    // gives an empty text.
    if (t.kind != TokenKind::List || t.text.empty() || t.text[0] != '[') return {};
    std::string unit;
    // The size test keeps size() - 2 from wrapping around when the token is a lone "[".
    const std::string inside = t.lower.substr(1, t.lower.size() >= 2 ? t.lower.size() - 2 : 0);
    for (const Token& w : tokenize_text(inside)) {
        if (w.kind != TokenKind::Word) continue;
        if (std::string u = network_unit_name(w.lower); !u.empty()) unit = u;
    }
    return unit;
}

// Fields keep the order in which they were written; object_edges_at relies on that when it
// compares the keys of two objects.
struct EdgeObject {
    std::vector<std::pair<std::string, std::string>> fields;  // key, number as written
    std::size_t end = 0;                                      // the token after "}"
};

// A flat object of numbers at k: {"key": 1, "other": 2.5}.
std::optional<EdgeObject> edge_object_at(const std::vector<Token>& tokens, const TokenMarks& used, std::size_t k) {
    constexpr std::size_t kMaxFields = 4;
    if (!is_text(tokens, k, "{") || used[k]) return std::nullopt;
    EdgeObject o;
    std::size_t j = k + 1;
    for (;;) {
        // A field takes five tokens, from j to j + 4: quote, key, quote, colon, number. This check
        // comes first because the test below indexes all five.
        if (j + 4 >= tokens.size() || o.fields.size() >= kMaxFields) return std::nullopt;
        const bool field = tokens[j].text == "\"" && tokens[j + 1].kind == TokenKind::Word &&
                           tokens[j + 2].text == "\"" && tokens[j + 3].text == ":" &&
                           tokens[j + 4].kind == TokenKind::Number && std::isfinite(tokens[j + 4].value);
        if (!field) return std::nullopt;
        for (std::size_t m = j; m <= j + 4; ++m) {
            if (used[m]) return std::nullopt;
        }
        o.fields.emplace_back(tokens[j + 1].lower, tokens[j + 4].text);
        j += 5;
        // After a comma another field has to follow, so a comma right before "}" fails in the next
        // round.
        if (is_text(tokens, j, ",") && !used[j]) {
            ++j;
            continue;
        }
        if (!is_text(tokens, j, "}") || used[j]) return std::nullopt;
        o.end = j + 1;
        return o;
    }
}

// The edge an object writes, "0-1 4.5", and its length's unit ("" when its
// key names none); nothing for an object that is no edge.
constexpr std::pair<std::string_view, std::string_view> kEnds[] = {{"from", "to"}, {"source", "target"}, {"u", "v"}};

// Tries the pairs of end names in turn and needs an object to fit one pair completely. {"u": 0,
// "v": 1, "km": 4.5} has foreign keys for the first two pairs and fits the third: "0-1 4.5" with
// the unit "km".
std::optional<std::pair<std::string, std::string>> object_edge(const EdgeObject& o) {
    for (const auto& [a, b] : kEnds) {
        std::string from, to, length, unit;
        std::size_t lengths = 0;
        bool other = false;  // a key of neither end nor length: not these ends' object
        for (const auto& [key, number] : o.fields) {
            if (key == a) {
                from = number;
            } else if (key == b) {
                to = number;
            } else if (!network_unit_name(key).empty() || one_of(key, {"length", "weight", "cost", "time", "distance"})) {
                // A key that is itself a unit gives length and unit at once; for "weight" or
                // "cost" the unit stays empty.
                length = number;
                unit = network_unit_name(key);
                ++lengths;
            } else {
                other = true;
            }
        }
        if (other) continue;
        auto node = [](const std::string& n) {
            return !n.empty() && n.size() <= kLongestNodeNumber && n.find_first_not_of("0123456789") == std::string::npos;
        };
        // Refuses two lengths in one object, since nothing says which is the edge's. A length is
        // optional: without one the edge is just "0-1".
        if (!node(from) || !node(to) || lengths > 1 || (lengths == 1 && length.front() == '-')) continue;
        return std::pair{from + "-" + to + (length.empty() ? "" : " " + length), unit};
    }
    return std::nullopt;
}

}  // namespace

// Reads objects one after another, with or without a comma between them, and stops at the first
// that is no edge.
std::optional<WrittenEdges> object_edges_at(const std::vector<Token>& tokens, const TokenMarks& used,
                                            std::size_t t) {
    WrittenEdges w;
    std::vector<std::string> keys;
    std::size_t edges = 0;
    for (std::size_t k = t; edges < kMaxEdges;) {
        std::optional<EdgeObject> o = edge_object_at(tokens, used, k);
        if (!o) break;
        std::optional<std::pair<std::string, std::string>> edge = object_edge(*o);
        std::vector<std::string> own;
        for (const auto& field : o->fields) own.push_back(field.first);
        // The keys have to be the same and in the same order as in the object before. As the unit
        // comes from a key, this also gives all edges one unit.
        if (!edge || (edges > 0 && own != keys)) break;
        keys = std::move(own);
        w.unit = edge->second;
        w.text += (edges++ ? "; " : "") + edge->first;
        for (std::size_t j = k; j < o->end; ++j) w.covered.push_back(j);
        k = o->end;
        if (is_text(tokens, k, ",") && !used[k] && is_text(tokens, k + 1, "{")) w.covered.push_back(k++);
    }
    if (edges < 2) return std::nullopt;
    return w;
}

// Expects lower case and returns the short name by which the other functions here know a unit:
// "kilometres" gives "km", "ftus" gives "ftUS". An empty result means the word is no unit, and
// many callers use it as that test. "nm" is read as nautical miles.
std::string network_unit_name(std::string_view w) {
    static constexpr std::pair<std::string_view, std::string_view> kNames[] = {
        {"km", "km"},          {"kms", "km"},         {"kilometre", "km"}, {"kilometres", "km"}, {"kilometer", "km"},
        {"kilometers", "km"},  {"m", "m"},            {"metre", "m"},      {"metres", "m"},      {"meter", "m"},
        {"meters", "m"},       {"mi", "mi"},          {"mile", "mi"},      {"miles", "mi"},      {"nm", "nmi"},
        {"nmi", "nmi"},        {"ft", "ft"},          {"feet", "ft"},      {"foot", "ft"},       {"min", "min"},
        {"mins", "min"},       {"minute", "min"},     {"minutes", "min"},  {"h", "h"},           {"hr", "h"},
        {"hrs", "h"},          {"hour", "h"},         {"hours", "h"},      {"s", "s"},           {"sec", "s"},
        {"secs", "s"},         {"second", "s"},       {"seconds", "s"},    {"ftus", "ftUS"},     {"mius", "miUS"},
        {"nautical miles", "nmi"}, {"nautical mile", "nmi"}, {"ms", "ms"}, {"msec", "ms"}, {"millisecond", "ms"},
        {"milliseconds", "ms"}};
    for (const auto& [name, unit] : kNames) {
        if (w == name) return std::string(unit);
    }
    return {};
}

// The number to multiply a value in `from` by to have it in `to`: "km" to "m" is 1000 / 1 = 1000,
// "h" to "min" is 3600 / 60 = 60. A length and a time have no factor between them. It takes the
// short names, so "miles" must go through network_unit_name first.
std::optional<double> network_unit_factor(std::string_view from, std::string_view to) {
    // each unit in metres or in seconds, and whether it is a time
    auto measure = [](std::string_view u) -> std::optional<std::pair<double, bool>> {
        // The US survey foot is 1200/3937 m, and the survey mile 5280 of them, 6336000/3937 m.
        // They differ slightly from "ft" and "mi" and so have rows of their own.
        static constexpr std::tuple<std::string_view, double, bool> kUnits[] = {
            {"m", 1.0, false},     {"km", 1000.0, false}, {"mi", 1609.344, false}, {"nmi", 1852.0, false},
            {"ft", 0.3048, false}, {"s", 1.0, true},      {"min", 60.0, true},     {"h", 3600.0, true},
            {"ftUS", 1200.0 / 3937.0, false}, {"miUS", 6336000.0 / 3937.0, false}, {"ms", 0.001, true}};
        for (const auto& [name, factor, time] : kUnits) {
            if (u == name) return std::pair{factor, time};
        }
        return std::nullopt;
    };
    const auto a = measure(from), b = measure(to);
    if (!a || !b || a->second != b->second) return std::nullopt;
    return a->first / b->first;
}

// An unknown unit of the lengths is tested first, so two empty names don't count as equal. Equal
// units give 1 without the table.
std::optional<double> limit_in_lengths_unit(std::string_view unit, std::string_view lengths) {
    if (lengths.empty()) return std::nullopt;
    if (lengths == unit) return 1.0;
    return network_unit_factor(unit, lengths);
}

// With no unit stated for the lengths, the numbers themselves have to show that the limit is on
// their scale. For "0-1 2; 1-2 3" the shortest is 2 and the total 5: a limit of 4 is taken as it
// stands, factor 1, and one of 5000 gives nothing.
std::optional<double> limit_in_network_unit(std::string_view unit, std::string_view lengths, double limit,
                                            std::string_view edges) {
    if (!lengths.empty()) return limit_in_lengths_unit(unit, lengths);
    double shortest = 0.0, total = 0.0;
    std::size_t count = 0;
    for (std::size_t from = 0; from < edges.size();) {
        std::size_t to = edges.find(';', from);
        if (to == std::string_view::npos) to = edges.size();
        const std::vector<Token> t = tokenize_text(edges.substr(from, to - from));
        from = to + 1;
        // An edge's text has the tokens node, dash, node, length, so the length is at 3. A single
        // edge without a length leaves nothing to compare with.
        if (t.size() < 4 || t[3].kind != TokenKind::Number) return std::nullopt;
        shortest = count == 0 ? t[3].value : std::min(shortest, t[3].value);
        total += t[3].value;
        ++count;
    }
    // Below the shortest length the limit would admit no edge, and above the total it would
    // exclude none. Written as a negated test, it also refuses a limit that is not a number.
    if (count == 0 || !(limit >= shortest && limit <= total)) return std::nullopt;
    return 1.0;
}

// Words the two cases in which limit_in_lengths_unit finds no factor: the lengths have no stated
// unit, or one that can't be converted. The units appear by the names passed in.
std::string limit_unit_doubt(std::string_view unit, std::string_view lengths) {
    if (lengths.empty()) {
        return "the limit is in " + std::string(unit) + ", and the question does not say the unit of the network's lengths";
    }
    return "the limit is in " + std::string(unit) + " and the network's lengths in " + std::string(lengths);
}

// A unit said with the lengths goes before one in brackets after a list; among lists, the first
// with such a bracket decides.
std::string stated_network_unit(const std::vector<Token>& tokens) {
    // the plural nouns of the edges' values: "distance in km?" asks a result
    std::string unit = said_unit(tokens, {"lengths", "times", "weights", "costs", "impedances"},
                                 [](std::string_view w) { return network_unit_name(w); });
    if (!unit.empty()) return unit;
    // a unit said for the run of edges right after it: "(0,1,1.5), (1,2,2) (miles)"
    for (std::size_t k = 0; k < tokens.size(); ++k) {
        if (tokens[k].kind == TokenKind::List) unit = bracketed_unit_after(tokens, k);
        if (!unit.empty()) return unit;
    }
    return {};
}

// Walks back from the colon before the edges, so the unit nearest to them wins. For "Distances
// (km): 0-1 3" it passes ")" and returns "km". Brackets count towards the six tokens too.
std::string heading_unit_before(const std::vector<Token>& tokens, std::size_t t) {
    constexpr std::size_t kHeadingWords = 6;
    if (t < 2 || tokens[t - 1].text != ":") return {};
    for (std::size_t k = t - 1, seen = 0; k > 0 && seen < kHeadingWords; --k, ++seen) {
        const Token& w = tokens[k - 1];
        if (w.kind == TokenKind::Word) {
            // "within 5 km along the roads:": the unit of a quantity, not of the heading
            if (k >= 2 && tokens[k - 2].kind == TokenKind::Number) break;
            if (std::string unit = network_unit_name(w.lower); !unit.empty()) return unit;
            continue;
        }
        // Any other mark or a number ends the heading; what stands before it belongs to another
        // part of the sentence.
        if (w.text != "(" && w.text != ")") break;
    }
    return {};
}

// `last` is the final token of the edges. "(", the unit and ")" need the places last + 1 to last +
// 3, which the first check secures.
std::string bracketed_unit_after(const std::vector<Token>& tokens, std::size_t last) {
    if (last + 3 >= tokens.size() || tokens[last + 1].text != "(") return {};
    // "(nautical miles)": two words of one unit
    if (last + 4 < tokens.size() && tokens[last + 4].text == ")" && tokens[last + 2].kind == TokenKind::Word &&
        tokens[last + 3].kind == TokenKind::Word) {
        return network_unit_name(tokens[last + 2].lower + " " + tokens[last + 3].lower);
    }
    if (tokens[last + 3].text != ")") return {};
    // A single letter in brackets is not taken as a unit, though "m", "h" and "s" are in the
    // table: "(m)" gives nothing, "(km)" gives "km".
    if (tokens[last + 2].kind != TokenKind::Word || tokens[last + 2].lower.size() < 2) return {};
    return network_unit_name(tokens[last + 2].lower);
}

// Reads edges whose lengths are bare numbers or missing: "0-1 3, 1->2: 4" becomes "0-1 3; 1-2 4".
// It sets no unit; that has to come from elsewhere in the text.
std::optional<WrittenEdges> plain_edges_at(const std::vector<Token>& tokens, const TokenMarks& used,
                                           std::size_t t) {
    // the second node of an edge at k, after "-", "->" or "→"; 0 when there is none
    auto second_node = [&](std::size_t k) -> std::size_t {
        if (k + 2 >= tokens.size() || used[k] || !is_digits_number(tokens[k])) return 0;
        // Arrows are tried before the plain dash, and each gives its length in tokens, so the
        // second node is at k + arrow + 1. That is above 0, which leaves 0 free to mean no edge.
        std::size_t arrow = arrow_length(tokens, k + 1);
        if (arrow == 0) arrow = two_way_arrow_length(tokens, k + 1);
        if (arrow == 0 && is_mark(tokens[k + 1], "-")) arrow = 1;  // a plain dash
        if (arrow == 0) return 0;
        const std::size_t j = k + arrow;
        return j + 1 < tokens.size() && is_digits_number(tokens[j + 1]) ? j + 1 : 0;
    };
    auto edge_at = [&](std::size_t k) { return second_node(k) != 0; };
    WrittenEdges w;
    std::size_t edges = 0;
    for (std::size_t k = t; edge_at(k) && edges < kMaxEdges;) {
        const std::size_t b = second_node(k);
        std::string edge = tokens[k].text + "-" + tokens[b].text;
        for (std::size_t j = k; j <= b; ++j) w.covered.push_back(j);
        k = b + 1;
        // "0-1 3" or "0-1: 3"
        const bool colon = k + 1 < tokens.size() && is_mark(tokens[k], ":") && !used[k] &&
                           tokens[k + 1].kind == TokenKind::Number && !used[k + 1] && !edge_at(k + 1);
        if (colon) w.covered.push_back(k++);
        // A number that itself begins an edge is not this edge's length: in "0-1 1-2" the second 1
        // is a node.
        if (k < tokens.size() && tokens[k].kind == TokenKind::Number && !used[k] && !edge_at(k)) {
            edge += " " + tokens[k].text;
            w.covered.push_back(k);
            ++k;
        }
        w.text += (w.text.empty() ? "" : "; ") + edge;
        ++edges;
        // The separators are only looked past here. They are covered once another edge is known to
        // follow, so a comma or "and" that goes on with the sentence stays free.
        std::size_t next = k;
        if (next < tokens.size() && is_mark(tokens[next], ",;")) ++next;
        if (next < tokens.size() && tokens[next].lower == "and") ++next;
        if (!edge_at(next)) break;
        for (std::size_t m = k; m < next; ++m) w.covered.push_back(m);
        k = next;
    }
    if (edges < 2) return std::nullopt;
    return w;
}

// Keeps the numbers of the waypoints and drops the prefix: "WP0-WP1 (3 km), WP1-WP2 (4 km)"
// becomes "0-1 3; 1-2 4" with the unit "km". A different prefix ends the run, since the same
// number would then mean another point.
std::optional<WrittenEdges> waypoint_edges_at(const std::vector<Token>& tokens, const TokenMarks& used,
                                              std::size_t t) {
    WrittenEdges w;
    std::string prefix;
    std::size_t edges = 0, k = t;
    // Unset until the first edge, which is compared with itself and so passes. From then on it is
    // fixed: "WP0-WP1 3, WP1-WP2" has false against true and the whole run is refused.
    std::optional<bool> bare;
    for (;;) {
        std::optional<WaypointEdge> e = waypoint_edge_at(tokens, used, k);
        if (!e || (edges > 0 && e->prefix != prefix)) break;
        std::optional<Length> length = length_at(tokens, used, e->end);
        // length_at wants brackets or a unit; this adds the bare number, "WP0-WP1 3", with an
        // empty unit.
        if (!length && e->end < tokens.size() && !used[e->end] && tokens[e->end].kind == TokenKind::Number &&
            std::isfinite(tokens[e->end].value) && tokens[e->end].value >= 0.0) {
            length = Length{tokens[e->end].text, "", e->end + 1};
        }
        // each edge with its length, or all without one: the topology alone
        if (bare.value_or(!length) != !length) return std::nullopt;
        bare = !length;
        // An empty length that ends right after the names lets the steps below treat both kinds of
        // edge alike.
        if (!length) length = Length{"", "", e->end};
        // There is one unit for the whole result, so an edge in another unit ends the run and is
        // left uncovered.
        if (edges > 0 && length->unit != w.unit) break;
        prefix = e->prefix;
        w.unit = length->unit;
        for (std::size_t j = k; j < length->end; ++j) w.covered.push_back(j);
        w.text += (edges ? "; " : "") + e->from + "-" + e->to + (*bare ? "" : " " + length->number);
        ++edges;
        std::size_t next = length->end;
        std::vector<std::size_t> between;
        if (next < tokens.size() && is_mark(tokens[next], ",;")) between.push_back(next++);
        if (is_text(tokens, next, "and")) between.push_back(next++);
        if (!waypoint_edge_at(tokens, used, next) || edges >= kMaxEdges) break;
        w.covered.insert(w.covered.end(), between.begin(), between.end());
        k = next;
    }
    if (edges < 2) return std::nullopt;
    return w;
}

// A capital and then ASCII letters, at most 24 in all, with no digits or blanks. Words that are
// units in lower case are shut out, so "Km" is no node, and neither is the single letter "M".
bool is_node_name(std::string_view w) {
    constexpr std::size_t kLongestName = 24;
    if (w.empty() || w.size() > kLongestName || w[0] < 'A' || w[0] > 'Z') return false;
    for (char ch : w.substr(1)) {
        if (!((ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z'))) return false;
    }
    std::string lower(w);
    for (char& ch : lower) ch = static_cast<char>(ch >= 'A' && ch <= 'Z' ? ch - 'A' + 'a' : ch);
    return network_unit_name(lower).empty();
}

namespace {

struct NamedEdge {
    std::string from, to;
    std::size_t end = 0;  // the token after the two names
};

// "A-B" as one word, or "A - B", at k.
std::optional<NamedEdge> named_edge_at(const std::vector<Token>& tokens, const TokenMarks& used, std::size_t k) {
    if (k >= tokens.size() || used[k] || tokens[k].kind != TokenKind::Word) return std::nullopt;
    const std::string& w = tokens[k].text;
    // A word with a dash has to be the whole edge. In "A-B-C" the second half still contains a
    // dash and fails is_node_name.
    if (const std::size_t dash = w.find('-'); dash != std::string::npos) {
        const std::string a = w.substr(0, dash), b = w.substr(dash + 1);
        if (!is_node_name(a) || !is_node_name(b)) return std::nullopt;
        return NamedEdge{a, b, k + 1};
    }
    if (!is_node_name(w) || !is_dash(tokens, used, k + 1) || k + 2 >= tokens.size() || used[k + 2] ||
        tokens[k + 2].kind != TokenKind::Word || !is_node_name(tokens[k + 2].text)) {
        return std::nullopt;
    }
    return NamedEdge{w, tokens[k + 2].text, k + 3};
}

}  // namespace

// Names become numbers in the order they first appear: "A-B 3, B-C 4, C-A 5" gives "0-1 3; 1-2 4;
// 2-0 5" and the names A, B, C. `names` is the only way back from a number to its name, so its
// order must not change afterwards.
std::optional<WrittenEdges> named_edges_at(const std::vector<Token>& tokens, const TokenMarks& used,
                                           std::size_t t) {
    WrittenEdges w;
    std::size_t edges = 0, k = t;
    // Finds the name's place or appends it, so asking for a new name changes w.names. Names are
    // compared as written, capitals included.
    auto number_of = [&](const std::string& name) {
        auto it = std::find(w.names.begin(), w.names.end(), name);
        if (it != w.names.end()) return static_cast<std::size_t>(it - w.names.begin());
        w.names.push_back(name);
        return w.names.size() - 1;
    };
    // edges with a length each, or all without one ("A-B, B-C, C-A": the topology alone)
    std::optional<bool> bare;
    for (;;) {
        std::optional<NamedEdge> e = named_edge_at(tokens, used, k);
        // An edge from a node to itself ends the run.
        if (!e || e->from == e->to) break;
        std::optional<Length> length = length_at(tokens, used, e->end);
        if (!length && e->end < tokens.size() && !used[e->end] && tokens[e->end].kind == TokenKind::Number &&
            std::isfinite(tokens[e->end].value) && tokens[e->end].value >= 0.0) {
            length = Length{tokens[e->end].text, "", e->end + 1};
        }
        if (bare.value_or(!length) != !length) return std::nullopt;
        bare = !length;
        if (!length) length = Length{"", "", e->end};
        if (edges > 0 && length->unit != w.unit) break;
        // "Kibera-Mathare 7.5 km 3": a length is one number
        if (length->end < tokens.size() && tokens[length->end].kind == TokenKind::Number) return std::nullopt;
        w.unit = length->unit;
        for (std::size_t j = k; j < length->end; ++j) w.covered.push_back(j);
        // Numbered in a statement of their own, from before to, because the order in which the
        // operands of "+" are evaluated is not fixed. It stands after the checks, so an edge that
        // ends the run leaves no name behind.
        const std::size_t a = number_of(e->from), b = number_of(e->to);
        w.text += (edges ? "; " : "") + std::to_string(a) + "-" + std::to_string(b) +
                  (*bare ? "" : " " + length->number);
        ++edges;
        std::size_t next = length->end;
        std::vector<std::size_t> between;
        if (next < tokens.size() && is_mark(tokens[next], ",;")) between.push_back(next++);
        if (is_text(tokens, next, "and")) between.push_back(next++);
        // Another edge has to follow before the separators are covered; the loop then reads that
        // edge again in full.
        if (!named_edge_at(tokens, used, next) || edges >= kMaxEdges) break;
        w.covered.insert(w.covered.end(), between.begin(), between.end());
        k = next;
    }
    if (edges < 2) return std::nullopt;
    return w;
}

// Reads a matrix of rows, [[0, 1, 1.2], [1, 2, 3]], as "0-1 1.2; 1-2 3". A single row that is no
// edge refuses the whole list, since it is then some other table.
std::optional<WrittenEdges> listed_edges_at(const std::vector<Token>& tokens, const TokenMarks& used,
                                            std::size_t t) {
    if (t >= tokens.size() || used[t] || tokens[t].kind != TokenKind::List || tokens[t].text.rfind("[[", 0) != 0) {
        return std::nullopt;
    }
    std::optional<JsonValue> rows = parse_list_value(tokens[t].text);
    if (!rows || rows->kind != JsonKind::Array || rows->items.size() < 2 || rows->items.size() > kMaxEdges ||
        rows->items[0].kind != JsonKind::Array) {
        return std::nullopt;
    }
    const std::size_t width = rows->items[0].items.size();
    // Two columns are edges without lengths, three have the length last.
    if (width != 2 && width != 3) return std::nullopt;
    WrittenEdges w;
    for (const JsonValue& row : rows->items) {
        std::optional<std::string> edge = listed_edge_text(row, width);
        if (!edge) return std::nullopt;
        w.text += (w.text.empty() ? "" : "; ") + *edge;
    }
    w.covered.push_back(t);
    // a label list before: "[from, to, km]:" or "[from, to, km]"
    std::size_t label = t;
    if (label > 0 && tokens[label - 1].text == ":" && !used[label - 1]) --label;
    // The list before counts as labels when it can't be read as values; a list of data standing
    // there stays free. The tokens from it up to the edges are covered, a colon between them
    // included.
    if (label > 0 && !used[label - 1] && tokens[label - 1].kind == TokenKind::List &&
        !parse_list_value(tokens[label - 1].text)) {
        w.unit = label_list_unit(tokens[label - 1]);
        for (std::size_t k = label - 1; k < t; ++k) w.covered.push_back(k);
    }
    // a unit after: "(km)", "in minutes", "km"
    std::size_t k = t + 1;
    // A unit after the list replaces one from the labels, as it is assigned later.
    if (is_text(tokens, k, "(") && k + 2 < tokens.size() && is_unit_word(tokens[k + 1]) &&
        is_text(tokens, k + 2, ")")) {
        w.unit = network_unit_name(tokens[k + 1].lower);
        w.covered.insert(w.covered.end(), {k, k + 1, k + 2});
    } else if (is_text(tokens, k, "in") && k + 1 < tokens.size() && is_unit_word(tokens[k + 1])) {
        w.unit = network_unit_name(tokens[k + 1].lower);
        w.covered.insert(w.covered.end(), {k, k + 1});
    } else if (k < tokens.size() && !used[k] && is_unit_word(tokens[k])) {
        w.unit = network_unit_name(tokens[k].lower);
        w.covered.push_back(k);
    }
    return w;
}

// Reads edges with a length in brackets or with a unit, "0-1 (10 km), 1-2 (5 km)", and hands a
// chain without lengths, "0-1-2", to path_at.
std::optional<WrittenEdges> written_edges_at(const std::vector<Token>& tokens, const TokenMarks& used,
                                             std::size_t t) {
    // the mark between an edge's two nodes at k: a dash, or an arrow both ways ("0<->1")
    auto link = [&](std::size_t k) -> std::size_t {
        // Returns how many tokens the mark takes, 0 for none, so the second node is at k + 1 +
        // link(k + 1). An arrow counts when none of its tokens is used yet.
        if (is_dash(tokens, used, k)) return 1;
        const std::size_t arrow = two_way_arrow_length(tokens, k);
        for (std::size_t j = k; j < k + arrow; ++j) {
            if (used[j]) return 0;
        }
        return arrow;
    };
    if (!is_node(tokens, used, t) || link(t + 1) == 0 || !is_node(tokens, used, t + 1 + link(t + 1))) {
        return std::nullopt;
    }
    // In a chain the token after the second node, t + 3, is again a dash. This has to be settled
    // before the loop, which would look for a length there and stop.
    if (is_dash(tokens, used, t + 1) && is_dash(tokens, used, t + 3)) return path_at(tokens, used, t);
    WrittenEdges w;
    std::string unit;
    std::size_t edges = 0, k = t;
    for (;;) {
        const std::size_t mark = link(k + 1);
        if (!is_node(tokens, used, k) || mark == 0 || !is_node(tokens, used, k + 1 + mark)) break;
        const std::size_t second = k + 1 + mark;
        std::optional<Length> length = length_at(tokens, used, second + 1);
        // An edge without a length, or with another unit than the first, ends the run; the edges
        // before it are kept if there are two.
        if (!length || (edges > 0 && length->unit != unit)) break;
        unit = length->unit;
        for (std::size_t j = k; j < length->end; ++j) w.covered.push_back(j);
        w.text += (edges ? "; " : "") + tokens[k].text + "-" + tokens[second].text + " " + length->number;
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
    w.unit = unit;
    return w;
}

// Both names must come from the same pair, but their order and the other keys don't matter: "to",
// "km", "from" is accepted, "from" with "target" is not. The keys are expected in lower case.
bool names_edge_ends(const std::vector<std::string_view>& keys) {
    const auto has = [&](std::string_view name) { return std::ranges::find(keys, name) != keys.end(); };
    for (const auto& [a, b] : kEnds) {
        if (has(a) && has(b)) return true;
    }
    return false;
}

}  // namespace qv
