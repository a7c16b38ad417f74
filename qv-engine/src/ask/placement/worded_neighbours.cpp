#include "qv-engine/src/ask/placement/worded_neighbours.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "qv-engine/src/ask/placement/area_names.hpp"
#include "qv-engine/src/ask/placement/grid_values.hpp"

namespace qv {

namespace {

// How far after a word of neighbours the words naming which ones may stand.
constexpr std::size_t kPhraseReach = 10;
// How far apart the two sides of "before ... after" may stand.
constexpr std::size_t kSidesReach = 8;
// How far before a run of n x n numbers the words naming it as weights may stand.
constexpr std::size_t kNamingReach = 12;
// How far from a grid's layout the words naming its cells may stand.
constexpr std::size_t kCellReach = 4;
// The longest side of a grid of areas the words may describe.
constexpr std::size_t kLargestSide = 100;

std::string lower_at(const std::vector<Token>& t, std::size_t k) { return k < t.size() ? t[k].lower : std::string(); }

bool is_whole_number(const Token& t) {
    return t.kind == TokenKind::Number && std::isfinite(t.value) && t.value >= 1.0 && t.value <= 1000.0 &&
           t.value == std::floor(t.value);
}

// The matrix input square of a list of values, and that list's input.
struct WeightsInputs {
    const ProcedureInput* matrix = nullptr;
    const ProcedureInput* values = nullptr;
};

std::optional<WeightsInputs> weights_inputs(const Procedure& p) {
    for (const ProcedureInput& m : p.inputs) {
        if (m.type != "matrix" || m.square_of.empty()) continue;
        for (const ProcedureInput& v : p.inputs) {
            if (v.symbol == m.square_of && v.type == "vector") return WeightsInputs{&m, &v};
        }
    }
    return std::nullopt;
}

const JsonValue* filled_json(const ValueReaderState& s, const std::string& symbol) {
    auto it = s.filled.find(symbol);
    if (it == s.filled.end() || it->second.kind() != InputValue::Kind::Json) return nullptr;
    const JsonValue& v = json_unpacked(it->second.as_json());
    return v.kind == JsonKind::Array ? &v : nullptr;
}

struct Span {
    std::size_t begin = 0;
    std::size_t end = 0;  // one past the last token
};

// "the one before it and the one after it", "its upstream and downstream
// neighbour", "the ones right next to it", "the two either side", "the
// next one", "consecutive wards are neighbours": a word of neighbours
// closely followed (or preceded) by words naming the areas on either side.
std::optional<Span> sequence_phrase(const std::vector<Token>& t) {
    // "in a line (rook neighbours)": rook or queen contiguity of areas in
    // one line joins each to the one before and the one after it
    for (std::size_t k = 0; k + 1 < t.size(); ++k) {
        if (!one_of(t[k].lower, {"rook", "queen"})) continue;
        const std::string& next = t[k + 1].lower;
        if (is_neighbour_word(next) || one_of(next, {"contiguity", "adjacency"})) return Span{k, k + 2};
    }
    for (std::size_t k = 0; k < t.size(); ++k) {
        if (!one_of(t[k].lower, {"consecutive", "successive"})) continue;
        for (std::size_t j = k + 1; j < t.size() && j <= k + kSidesReach; ++j) {
            if (is_neighbour_word(t[j].lower)) return Span{k, j + 1};
        }
    }
    for (std::size_t k = 0; k < t.size(); ++k) {
        if (t[k].kind != TokenKind::Word || !is_neighbour_word(t[k].lower)) continue;
        for (std::size_t j = k + 1; j < t.size() && j <= k + kPhraseReach; ++j) {
            const std::string& w = t[j].lower;
            if (one_of(w, {"before", "previous", "preceding", "upstream"})) {
                for (std::size_t e = j + 1; e < t.size() && e <= j + kSidesReach; ++e) {
                    if (one_of(t[e].lower, {"after", "next", "following", "downstream"})) {
                        const std::size_t end = one_of(lower_at(t, e + 1), {"it", "them", "neighbour", "neighbor",
                                                                                "neighbours", "neighbors", "one"})
                                                    ? e + 2
                                                    : e + 1;
                        return Span{k, end};
                    }
                }
            }
            // "either side of it", never "either side of the river"
            if (one_of(w, {"either", "each", "both"}) && one_of(lower_at(t, j + 1), {"side", "sides"})) {
                if (lower_at(t, j + 2) != "of") return Span{k, j + 2};
                if (one_of(lower_at(t, j + 3), {"it", "them", "itself"})) return Span{k, j + 4};
            }
            if (w == "next" && lower_at(t, j + 1) == "to" && one_of(lower_at(t, j + 2), {"it", "them", "its"})) {
                return Span{k, j + 3};
            }
            // "each touching the next", "each borders the next one"
            if (w == "next" && t[j - 1].lower == "the" && j <= k + 3) {
                return Span{k, lower_at(t, j + 1) == "one" ? j + 2 : j + 1};
            }
        }
    }
    return std::nullopt;
}

// Whether "only" restricts the neighbours the phrase names ("each adjacent
// only to ...", "each village only neighbours ...").
bool restricted(const std::vector<Token>& t, Span phrase) {
    const std::size_t from = phrase.begin >= 3 ? phrase.begin - 3 : 0;
    for (std::size_t k = from; k < phrase.end; ++k) {
        if (t[k].lower == "only") return true;
    }
    return false;
}

enum class RingWord { None, Ring, Closed, Unclear };

// The areas said to lie in a ring ("a ring around the lake", "in a circle"),
// or the last said to touch the first: its position. A ring road, a cycle
// path or a circular route may close the line of areas along it or not.
std::pair<RingWord, std::size_t> ring_word(const std::vector<Token>& t) {
    for (std::size_t k = 0; k < t.size(); ++k) {
        if (!one_of(t[k].lower, {"ring", "circle", "loop", "cycle", "circular"})) continue;
        if (k > 0 && t[k - 1].lower == "range") continue;  // a range ring around a point
        if (one_of(lower_at(t, k + 1), {"road", "roads", "rail", "railway", "line", "route", "main", "buffer",
                                            "buffers", "path", "paths", "lane", "lanes", "track", "trail", "way",
                                            "walk", "bus", "of"})) {
            return {RingWord::Unclear, k};
        }
        return {RingWord::Ring, k};
    }
    // "... and the last touches the first"
    for (std::size_t k = 0; k + 2 < t.size(); ++k) {
        if (t[k].lower != "last") continue;
        for (std::size_t j = k + 1; j < t.size() && j <= k + 5; ++j) {
            if (t[j].lower != "first") continue;
            for (std::size_t m = k + 1; m < j; ++m) {
                if (is_neighbour_word(t[m].lower)) return {RingWord::Closed, k};
            }
        }
    }
    return {RingWord::None, 0};
}

// "in a row", "in a line", "a chain of": the areas said to lie along a
// line; the position of its word. A row of a table or of a matrix is none.
std::optional<std::size_t> line_word(const std::vector<Token>& t) {
    for (std::size_t k = 1; k < t.size(); ++k) {
        const std::string& w = t[k].lower;
        const bool after_a = t[k - 1].lower == "a" || t[k - 1].lower == "one" || t[k - 1].lower == "single";
        if ((w == "row" || w == "line") && after_a && k >= 2 && one_of(t[k - 2].lower, {"in", "along", "form", "forming"})) {
            return k;
        }
        if (w == "chain" && after_a) return k;
    }
    return std::nullopt;
}

// "strung along the river", "along a valley road": a weaker word of a line.
bool along_word(const std::vector<Token>& t) {
    return std::any_of(t.begin(), t.end(), [](const Token& x) { return x.lower == "along" || x.lower == "strung"; });
}

// ---- grids

struct GridLayout {
    std::size_t first = 0;   // the two sides as written, "3 x 4"
    std::size_t second = 0;
    Span span;
    std::optional<std::size_t> word;  // "grid", "lattice", "layout"
    std::string written;
};

bool is_grid_word(std::string_view w) {
    // "laid out 2 x 4", "arranged 3 by 3": the verbs of a layout name it too
    return one_of(w, {"grid", "grids", "lattice", "layout", "block", "array", "arrangement", "raster", "laid", "arranged"});
}

// "a 3 x 4 grid", "3 by 3 lattice", "2x3 block", "a grid of 3 x 4": two whole
// numbers beside a word of a grid.
// "3 rows of 4", "3 rows and 4 columns", "3 rows by 4 columns", "3 rows x 4": the rows
// and columns named, and so the grid.
std::optional<WrittenGridSides> rows_of_columns_at(const std::vector<Token>& t, std::size_t k) {
    if (k + 3 >= t.size() || !is_whole_number(t[k]) || t[k + 1].lower != "rows" || !is_whole_number(t[k + 3])) {
        return std::nullopt;
    }
    const auto rows = static_cast<std::size_t>(t[k].value);
    const auto cols = static_cast<std::size_t>(t[k + 3].value);
    if (t[k + 2].lower == "of") return WrittenGridSides{rows, cols, k + 4};
    if (one_of(t[k + 2].lower, {"and", "by", "x", "\u00d7"}) && one_of(lower_at(t, k + 4), {"columns", "cols"})) {
        return WrittenGridSides{rows, cols, k + 5};
    }
    // "3 rows x 4": the rows named, then how many stand in each; a word
    // after the second number ("3 rows x 4 m") makes it some other size
    if (one_of(t[k + 2].lower, {"by", "x", "\u00d7"}) && (k + 4 >= t.size() || t[k + 4].kind == TokenKind::Symbol)) {
        return WrittenGridSides{rows, cols, k + 4};
    }
    return std::nullopt;
}

std::optional<GridLayout> grid_layout(const std::vector<Token>& t) {
    for (std::size_t k = 0; k < t.size(); ++k) {
        if (const std::optional<WrittenGridSides> named = rows_of_columns_at(t, k)) {
            if (named->first == 0 || named->second == 0 || named->first > kLargestSide || named->second > kLargestSide) {
                continue;
            }
            GridLayout g;
            g.first = named->first;
            g.second = named->second;
            g.span = {k, named->end};
            g.word = k + 1;  // "rows" names the grid
            g.written = std::to_string(g.first) + " x " + std::to_string(g.second);
            return g;
        }
        const std::optional<WrittenGridSides> sides = grid_sides_at(t, k);
        if (!sides || sides->first > kLargestSide || sides->second > kLargestSide) continue;
        GridLayout g;
        g.first = sides->first;
        g.second = sides->second;
        g.span = {k, sides->end};
        for (std::size_t j = g.span.end; j < t.size() && j < g.span.end + 2 && !g.word; ++j) {
            if (is_grid_word(t[j].lower)) g.word = j;
        }
        for (std::size_t j = k >= 3 ? k - 3 : 0; j < k && !g.word; ++j) {
            if (is_grid_word(t[j].lower)) g.word = j;
        }
        if (!g.word || g.first == 0 || g.second == 0) continue;
        g.written = std::to_string(g.first) + " x " + std::to_string(g.second);
        return g;
    }
    return std::nullopt;
}

// The label range "V1-V4" as its count of labels, 4; 0 when it is none.
std::size_t label_range_count(std::string_view w) {
    const std::size_t dash = w.find('-');
    if (dash == std::string_view::npos) return 0;
    auto split = [](std::string_view label) -> std::optional<std::pair<std::string, long>> {
        const std::size_t d = label.find_first_of("0123456789");
        if (d == 0 || d == std::string_view::npos || label.find_first_not_of("0123456789", d) != std::string_view::npos) {
            return std::nullopt;
        }
        return std::make_pair(std::string(label.substr(0, d)), std::stol(std::string(label.substr(d))));
    };
    auto a = split(w.substr(0, dash));
    auto b = split(w.substr(dash + 1));
    if (!a || !b || a->first != b->first || b->second <= a->second) return 0;
    return static_cast<std::size_t>(b->second - a->second + 1);
}

// How many rows the question says the grid has: "3 rows", "rows of 4", "4
// columns", "V1-V4 top row"; nothing when it does not say.
std::optional<std::size_t> said_rows(const std::vector<Token>& t, const GridLayout& g) {
    auto other = [&](std::size_t side) -> std::optional<std::size_t> {
        if (side == g.first) return g.second;
        if (side == g.second) return g.first;
        return std::nullopt;
    };
    for (std::size_t k = 0; k < t.size(); ++k) {
        const std::string next = lower_at(t, k + 1);
        if (is_whole_number(t[k])) {
            const auto n = static_cast<std::size_t>(t[k].value);
            if ((next == "rows" || next == "row") && other(n)) return n;
            if (one_of(next, {"columns", "column", "cols"}) && other(n)) return other(n);
        }
        if (t[k].lower == "rows" && next == "of" && k + 2 < t.size() && is_whole_number(t[k + 2])) {
            if (auto rows = other(static_cast<std::size_t>(t[k + 2].value))) return rows;
        }
        if (const std::size_t across = label_range_count(t[k].lower); across > 0) {
            for (std::size_t j = k + 1; j < t.size() && j <= k + 3; ++j) {
                if (t[j].lower != "row") continue;
                if (auto rows = other(across)) return rows;
            }
        }
    }
    return std::nullopt;
}

// ---- pairs of labelled areas

struct Label {
    std::string prefix;
    long number = 0;
};

std::optional<Label> read_label(std::string_view w) {
    const std::size_t d = w.find_first_of("0123456789");
    if (d == 0 || d == std::string_view::npos || d > 4 || w.size() - d > 3) return std::nullopt;
    if (w.find_first_not_of("0123456789", d) != std::string_view::npos) return std::nullopt;
    for (std::size_t i = 0; i < d; ++i) {
        if (w[i] < 'a' || w[i] > 'z') return std::nullopt;
    }
    return Label{std::string(w.substr(0, d)), std::stol(std::string(w.substr(d)))};
}

std::optional<std::pair<Label, Label>> label_pair(const Token& t) {
    if (t.kind != TokenKind::Word) return std::nullopt;
    const std::size_t dash = t.lower.find('-');
    if (dash == std::string::npos) return std::nullopt;
    auto a = read_label(std::string_view(t.lower).substr(0, dash));
    auto b = read_label(std::string_view(t.lower).substr(dash + 1));
    if (!a || !b || a->prefix != b->prefix || a->number == b->number) return std::nullopt;
    return std::make_pair(*a, *b);
}

// The pair written at j, as one word ("SC1-SC2") or two labels and a slash
// between them ("Z0/Z1"); its tokens.
struct WrittenLabelPair {
    std::pair<Label, Label> pair;
    std::size_t width = 1;
};

std::optional<WrittenLabelPair> label_pair_at(const std::vector<Token>& t, std::size_t j) {
    if (j >= t.size()) return std::nullopt;
    if (auto one = label_pair(t[j])) return WrittenLabelPair{*one, 1};
    if (j + 2 >= t.size() || t[j].kind != TokenKind::Word || t[j + 1].text != "/" || t[j + 1].space_before ||
        t[j + 2].kind != TokenKind::Word || t[j + 2].space_before) {
        return std::nullopt;
    }
    auto a = read_label(t[j].lower);
    auto b = read_label(t[j + 2].lower);
    if (!a || !b || a->prefix != b->prefix || a->number == b->number) return std::nullopt;
    return WrittenLabelPair{std::make_pair(*a, *b), 3};
}

// "..." or "…" at j: its tokens, 0 when none stands there.
std::size_t ellipsis_at(const std::vector<Token>& t, std::size_t j) {
    if (j < t.size() && (t[j].text == "..." || t[j].text == "\u2026")) return 1;
    if (j + 2 < t.size() && t[j].text == "." && t[j + 1].text == "." && t[j + 2].text == ".") return 3;
    return 0;
}

struct LabelPairs {
    std::vector<std::pair<Label, Label>> pairs;
    Span span;
    // "S1-S2, S2-S3, ...": pairs of each label and the next, the rest left
    // to the reader to go on with to the last area
    bool continued = false;
};

// "Neighbours: SC1-SC2, SC1-SC3, SC2-SC3": pairs of labels of one kind after
// a word of neighbours, one after another.
constexpr std::size_t kNeighbourPhraseWords = 6;
std::optional<LabelPairs> neighbour_pairs(const std::vector<Token>& t) {
    for (std::size_t k = 0; k < t.size(); ++k) {
        if (!is_neighbour_word(t[k].lower) &&
            !one_of(t[k].lower, {"adjacency", "contiguity", "pairs", "links", "joins", "adjacencies"})) {
            continue;
        }
        // the pairs follow within three words, or right after the colon
        // that ends the phrase ("neighbours by common edge: D0-D1; ...")
        std::size_t reach = k + 3;
        for (std::size_t j = k + 1; j < t.size() && j <= k + kNeighbourPhraseWords; ++j) {
            if (t[j].text == ":") {
                reach = j + 1;
                break;
            }
            if (t[j].kind != TokenKind::Word) break;
        }
        std::size_t j = k + 1;
        while (j < t.size() && j <= reach && !label_pair_at(t, j)) ++j;
        LabelPairs found;
        found.span.begin = k;
        while (j < t.size()) {
            auto written = label_pair_at(t, j);
            if (!written || (!found.pairs.empty() && written->pair.first.prefix != found.pairs[0].first.prefix)) break;
            found.pairs.push_back(written->pair);
            j += written->width;
            found.span.end = j;
            if (j < t.size() && (t[j].text == "," || t[j].text == ";" || t[j].lower == "and")) ++j;
            if (j < t.size() && t[j].lower == "and") ++j;
        }
        if (found.pairs.size() >= 2) {
            if (const std::size_t dots = ellipsis_at(t, j); dots > 0 && t[j - 1].text == ",") {
                // each pair a label and the next, each pair the one before moved on by one
                bool steps = true;
                for (std::size_t i = 0; i < found.pairs.size() && steps; ++i) {
                    const auto& [a, b] = found.pairs[i];
                    steps = b.number == a.number + 1 && (i == 0 || a.number == found.pairs[i - 1].first.number + 1);
                }
                found.continued = true;
                if (!steps) return std::nullopt;
                found.span.end = j + dots;
            }
            return found;
        }
    }
    return std::nullopt;
}

// The numbers of the labels of one prefix as the question first writes them
// outside the pairs ("SC1 31.5, SC2 29.8", "rows C1..C6"), in that order.
// "(C0-C7)" beside n values: the range of their labels, written alone in
// brackets, as many labels as values; its ends.
std::optional<std::pair<Label, Label>> bracketed_label_range(const std::vector<Token>& t, std::size_t k, std::size_t n) {
    if (k == 0 || k + 1 >= t.size() || t[k - 1].text != "(" || t[k + 1].text != ")") return std::nullopt;
    const auto range = label_pair(t[k]);
    if (!range || range->second.number - range->first.number + 1 != static_cast<long>(n)) return std::nullopt;
    return range;
}

std::vector<long> labels_in_order(const std::vector<Token>& t, const std::string& prefix, Span pairs, std::size_t n) {
    std::vector<long> seen;
    auto see = [&](long number) {
        if (std::find(seen.begin(), seen.end(), number) == seen.end()) seen.push_back(number);
    };
    for (std::size_t k = 0; k < t.size(); ++k) {
        if (k >= pairs.begin && k < pairs.end) continue;
        if (const auto range = bracketed_label_range(t, k, n); range && range->first.prefix == prefix) {
            for (long x = range->first.number; x <= range->second.number; ++x) see(x);
            continue;
        }
        auto label = read_label(t[k].lower);
        if (!label || label->prefix != prefix) continue;
        see(label->number);
        // "SC1..SC6", "SC1 to SC6": the labels between are written too
        std::size_t to = k + 1;
        if (lower_at(t, to) == "." && lower_at(t, to + 1) == ".") {
            to += 2;
        } else if (lower_at(t, to) == "to" || lower_at(t, to) == "through") {
            to += 1;
        } else {
            continue;
        }
        auto end = to < t.size() ? read_label(t[to].lower) : std::nullopt;
        if (!end || end->prefix != prefix || end->number <= label->number) continue;
        for (long x = label->number + 1; x <= end->number; ++x) see(x);
        k = to;
    }
    return seen;
}

// ---- the order of the values

bool is_name(const Token& t) {
    // "Ash", "Birch": no acronym ("BB, BW and WW") and no label ("SC1")
    return t.kind == TokenKind::Word && t.text.size() >= 2 && t.text[0] >= 'A' && t.text[0] <= 'Z' &&
           t.text[1] >= 'a' && t.text[1] <= 'z' && !read_label(t.lower);
}

// Why the values may not stand in the order of the areas the words
// arrange: the areas put in an order by name ("in the order Birch, Ash,
// Cedar"), named in a list ("Ash, Elm, Oak and Yew"), or labelled out of
// their numbers' order ("D3 4.1, D1 2.2"); nothing when none of these.
std::optional<std::string> values_out_of_order(const std::vector<Token>& t) {
    for (std::size_t k = 0; k < t.size(); ++k) {
        std::size_t names = 0;
        for (std::size_t j = k; j < t.size() && is_name(t[j]); j += 2) {
            ++names;
            if (j + 1 >= t.size() || (t[j + 1].text != "," && t[j + 1].lower != "and")) break;
        }
        if (names >= 3) return "the question names its areas, and which value is which area's is not read";
    }
    if (std::any_of(t.begin(), t.end(), [](const Token& x) {
            return x.lower == "alphabetical" || x.lower == "alphabetically";
        })) {
        return "the question lists its values in another order than its areas'";
    }
    // the labels of each prefix, first met in increasing order ("N1 next to N2 ... N8 next to N1" goes back
    // to a label met before)
    std::vector<std::pair<std::string, std::vector<long>>> met;
    for (const Token& x : t) {
        const auto label = read_label(x.lower);
        if (!label) continue;
        auto it = std::find_if(met.begin(), met.end(), [&](const auto& e) { return e.first == label->prefix; });
        if (it == met.end()) it = met.insert(met.end(), {label->prefix, {}});
        std::vector<long>& numbers = it->second;
        if (std::find(numbers.begin(), numbers.end(), label->number) != numbers.end()) continue;
        if (!numbers.empty() && label->number < numbers.back()) {
            return "the question labels its areas out of order, and which value is which area's is not read";
        }
        numbers.push_back(label->number);
    }
    return std::nullopt;
}

// ---- building the matrix

using Adjacency = std::vector<std::vector<bool>>;

JsonValue adjacency_json(const Adjacency& a) {
    JsonValue rows = json_array();
    for (const std::vector<bool>& r : a) {
        JsonValue row = json_array();
        for (bool b : r) json_push(row, json_from_f64(b ? 1.0 : 0.0));
        json_push(rows, std::move(row));
    }
    return rows;
}

void join(Adjacency& a, std::size_t i, std::size_t j) {
    a[i][j] = true;
    a[j][i] = true;
}

Adjacency grid_adjacency(std::size_t rows, std::size_t cols, bool queen) {
    Adjacency a(rows * cols, std::vector<bool>(rows * cols, false));
    for (std::size_t r = 0; r < rows; ++r) {
        for (std::size_t c = 0; c < cols; ++c) {
            const std::size_t i = r * cols + c;
            if (c + 1 < cols) join(a, i, i + 1);
            if (r + 1 < rows) join(a, i, i + cols);
            if (queen && r + 1 < rows && c + 1 < cols) join(a, i, i + cols + 1);
            if (queen && r + 1 < rows && c > 0) join(a, i, i + cols - 1);
        }
    }
    return a;
}

// The words that write out the weights are read, as a formula's are.
void mark_read(ValueReaderState& s, Span span) {
    for (std::size_t k = span.begin; k < span.end && k < s.used.size(); ++k) { s.formula[k] = true; s.used[k] = TokenUse::Convention; }
}

// "inverse-distance weights", "k nearest neighbours", "a 2 km band": weights
// other than binary contiguity, which the words of neighbours do not give.
bool weighs_otherwise(const std::vector<Token>& t) {
    for (const Token& x : t) {
        if (one_of(x.lower, {"distance", "distances", "inverse", "inverse-distance", "idw", "kernel", "knn",
                                "k-nearest", "nearest", "band", "threshold", "gaussian", "bandwidth"})) {
            return true;
        }
    }
    return false;
}

// Words that add neighbours beyond the contiguity the other words give, or
// take an area's away: second-order neighbours ("second-order", "the next
// two", "two away"), an area without any ("an island"). The words, or nothing.
std::optional<std::string> neighbours_changed(const std::vector<Token>& t) {
    for (std::size_t k = 0; k < t.size(); ++k) {
        const std::string& w = t[k].lower;
        const std::string next = lower_at(t, k + 1);
        if (one_of(w, {"second-order", "2nd-order", "higher-order", "third-order", "island", "islands", "isolate",
                       "isolated", "isolates"})) {
            return w;
        }
        if (one_of(w, {"second", "2nd", "higher", "third"}) && next == "order") return w + " order";
        if (w == "next" && (one_of(next, {"two", "three", "2", "3"}))) return w + " " + next;
        if (one_of(w, {"two", "2", "three", "3"}) && one_of(next, {"away", "apart", "steps", "removed"})) return w + " " + next;
        if (one_of(w, {"no", "without"}) && one_of(next, {"neighbours", "neighbors", "neighbour", "neighbor"})) {
            return w + " " + next;
        }
    }
    return std::nullopt;
}

void fill_weights(ValueReaderState& s, const ReaderContext& c, const WeightsInputs& in, const Adjacency& a,
                  std::string note) {
    if (weighs_otherwise(c.tokens)) {
        s.candidate.doubt.push_back("the question weighs its neighbours otherwise than by the contiguity its words give");
        return;
    }
    if (const std::optional<std::string> words = neighbours_changed(c.tokens)) {
        s.candidate.doubt.push_back("the words '" + *words + "' change which areas are neighbours in a way this reader "
                                    "does not read");
        return;
    }
    s.filled.insert_or_assign(in.matrix->symbol, InputValue::json(adjacency_json(a)));
    s.candidate.notes.push_back(std::move(note));
}

bool says_word(const std::vector<Token>& t, std::initializer_list<std::string_view> words) {
    return std::any_of(t.begin(), t.end(), [&](const Token& x) { return one_of(x.lower, words); });
}

// "column by column", "down each column", "snake" order: a numbering of
// the cells other than row after row in one direction.
bool numbered_otherwise(const std::vector<Token>& t) {
    for (std::size_t k = 0; k < t.size(); ++k) {
        const std::string& w = t[k].lower;
        if (one_of(w, {"column-by-column", "column-major", "snake", "serpentine", "boustrophedon", "zigzag"})) return true;
        if (w == "column" && lower_at(t, k + 1) == "by" && lower_at(t, k + 2) == "column") return true;
        if (w == "by" && lower_at(t, k + 1) == "columns") return true;
        if (w == "each" && lower_at(t, k + 1) == "column" && k > 0 && one_of(t[k - 1].lower, {"down", "up"})) return true;
    }
    return false;
}

// A grid the words describe, with its values read: its contiguity, or why not.
// The words that describe a grid, from its size to its first value, are
// read whole: "coded row by row" orders its areas, and any word no rule
// read ("the even rows listed east to west", "the edges wrapping around",
// "each cell also its own neighbour") changes its neighbours or its order
// in a way the grid's reading does not, so the reading is in doubt.
void check_grid_words(ValueReaderState& s, const std::vector<Token>& t, const GridLayout& g) {
    // "coded row by row", "numbered row-by-row": the word that orders the areas
    for (std::size_t k = 1; k < t.size(); ++k) {
        const bool by_rows = t[k].lower == "row-by-row" || (t[k].lower == "row" && lower_at(t, k + 1) == "by");
        if (by_rows && t[k - 1].kind == TokenKind::Word && !s.used[k - 1] && !is_stop_word(t[k - 1].lower)) {
            mark_read(s, {k - 1, k});
        }
    }
    // the grid's own words, which its reading weighs: sides, rows, edges, corners, neighbours
    constexpr std::string_view kGridWords[] = {"row", "rows", "column", "columns", "edge", "edges", "corner",
                                               "corners", "side", "sides", "neighbour", "neighbours", "neighbor",
                                               "neighbors", "sharing", "share", "shares", "touching", "touch",
                                               "contiguity", "contiguous", "adjacent", "adjacency"};
    // "a 3 x 3 grid of fields ... fields sharing an edge": the areas' noun
    std::size_t after = g.span.end;
    if (g.word && *g.word >= after) after = *g.word + 1;
    const std::string areas = lower_at(t, after) == "of" ? lower_at(t, after + 1) : std::string();
    std::vector<std::size_t> words;
    for (std::size_t k = g.span.end; k < t.size(); ++k) {
        if (!areas.empty() && t[k].lower == areas) continue;
        if (one_of(t[k].text, {";", "."})) break;
        if (t[k].kind == TokenKind::Number || t[k].kind == TokenKind::List) {
            if (s.used[k] || s.pasted[k]) {
                // the values' own noun right before them ("yields 4.1, ...", "seedling counts 12, ...")
                while (!words.empty() && words.back() + 2 >= k) words.pop_back();
                break;
            }
            continue;
        }
        if (t[k].text == "(") {
            // "(2 rows of 3)": the sides said again
            while (k < t.size() && t[k].text != ")") ++k;
            continue;
        }
        if (t[k].kind != TokenKind::Word || s.used[k] || s.formula[k] || s.negated[k] || is_stop_word(t[k].lower)) continue;
        if (std::find(std::begin(kGridWords), std::end(kGridWords), t[k].lower) != std::end(kGridWords)) continue;
        words.push_back(k);
    }
    std::string unread;
    for (std::size_t k : words) unread += (unread.empty() ? "" : " ") + t[k].text;
    if (unread.empty()) return;
    s.candidate.doubt.push_back("the words '" + unread + "' change the neighbours or the order of the " + g.written +
                                " grid in a way this reader does not read");
}

void read_grid(ValueReaderState& s, const ReaderContext& c, const WeightsInputs& in, const GridLayout& g,
               std::size_t n, std::optional<std::size_t> pasted_rows) {
    const std::vector<Token>& t = c.tokens;
    const std::string grid = "the " + g.written + " grid";
    if (g.first * g.second != n) {
        s.candidate.doubt.push_back(grid + " has " + std::to_string(g.first * g.second) + " cells, and the question gives " +
                                    std::to_string(n) + " values");
        return;
    }
    std::optional<std::size_t> rows = pasted_rows;
    if (!rows) rows = said_rows(t, g);
    if (!rows && g.first == g.second) rows = g.first;
    if (!rows) {
        s.candidate.doubt.push_back(grid + " does not say which side counts its rows");
        return;
    }
    if (!pasted_rows && (!says_row_by_row(t) || numbered_otherwise(t))) {
        s.candidate.doubt.push_back(grid + " does not say how its areas are numbered");
        return;
    }
    // cells "sharing an edge or a corner" are queen neighbours; "an edge, not a corner" are not
    bool corner = false, corner_denied = false;
    for (std::size_t k = 0; k < t.size(); ++k) {
        if (!one_of(t[k].lower, {"corner", "corners", "diagonal", "diagonals", "diagonally"})) continue;
        corner = true;
        for (std::size_t m = k >= 3 ? k - 3 : 0; m < k; ++m) {
            corner_denied = corner_denied || one_of(t[m].lower, {"not", "no", "nor", "excluding", "except", "without"});
        }
    }
    const bool queen_word = says_word(t, {"queen", "queen's", "queens"});
    const bool rook = says_word(t, {"rook", "rook's", "rooks"});
    const bool queen = queen_word || (corner && !corner_denied);
    // cells of a grid touch by an edge or by a corner too: the words must say which
    if (!queen && !rook && !corner && !says_word(t, {"edge", "edges", "side", "sides"})) {
        s.candidate.doubt.push_back("which cells of " + grid + " are neighbours (rook or queen) is not said");
        return;
    }
    if ((queen && rook) || (queen_word && corner_denied) || says_word(t, {"bishop", "bishop's"})) {
        s.candidate.doubt.push_back("which cells of " + grid + " are neighbours is not clear from the words");
        return;
    }
    if (!pasted_rows) {
        if (const std::optional<std::string> why = values_out_of_order(t)) {
            s.candidate.doubt.push_back(*why);
            return;
        }
    }
    // hexagons or triangles have neighbours that rows and columns do not give
    for (const Token& x : t) {
        if (one_of(x.lower, {"hexagonal", "hexagon", "hexagons", "hex", "hexes", "triangular", "triangle", "triangles"})) {
            s.candidate.doubt.push_back("the words '" + x.lower + "' change which cells of " + grid +
                                        " are neighbours in a way this reader does not read");
            return;
        }
    }
    const std::size_t cols = n / *rows;
    const std::size_t doubts = s.candidate.doubt.size();
    fill_weights(s, c, in, grid_adjacency(*rows, cols, queen),
                 std::string("the weights are the ") + (queen ? "queen" : "rook") + " contiguity of " + grid + " (" +
                     std::to_string(*rows) + " rows of " + std::to_string(cols) + "), its areas numbered row by row");
    mark_read(s, g.span);
    mark_read(s, {*g.word, *g.word + 1});
    // "numbered row by row" orders the areas, its values pasted as the grid's
    // rows or not; its "row" asks for no row-standardised weights
    if (s.candidate.doubt.size() == doubts) {
        for (std::size_t k = 0; k < t.size(); ++k) {
            if (t[k].lower == "row-by-row") mark_read(s, {k, k + 1});
            if (t[k].lower == "row" && lower_at(t, k + 1) == "by" && lower_at(t, k + 2) == "row") mark_read(s, {k, k + 3});
        }
    }
    // "nine cells of a 3 x 3 lattice": the cells are the grid's areas
    const std::size_t from = g.span.begin >= kCellReach ? g.span.begin - kCellReach : 0;
    for (std::size_t k = from; k < t.size() && k < g.span.end + kCellReach; ++k) {
        if (one_of(t[k].lower, {"cell", "cells", "square", "squares"})) mark_read(s, {k, k + 1});
    }
    if (!pasted_rows && s.candidate.doubt.size() == doubts) check_grid_words(s, t, g);
}

// Areas in a row or a ring, each touching the one before and the one after.
bool read_sequence(ValueReaderState& s, const ReaderContext& c, const WeightsInputs& in, std::size_t n) {
    const std::vector<Token>& t = c.tokens;
    const std::optional<Span> phrase = sequence_phrase(t);
    if (!phrase) return false;
    const auto [ring_said, ring_at] = ring_word(t);
    const bool ring = ring_said == RingWord::Ring || ring_said == RingWord::Closed;
    const std::optional<std::size_t> line = line_word(t);
    if (!restricted(t, *phrase) && !ring && !line && !along_word(t)) return false;
    // "a chain ..., and the last touches the first" closes the line it names
    if ((ring_said == RingWord::Ring && line) || (ring_said == RingWord::Unclear && !line)) {
        s.candidate.doubt.push_back("whether the areas close into a ring or lie in a line is not clear from the words");
        return true;
    }
    if (const std::optional<std::string> why = values_out_of_order(t)) {
        s.candidate.doubt.push_back(*why);
        return true;
    }
    // "..., except the third, which also borders the sixth": more neighbours than the line's
    std::size_t from = phrase->begin;
    while (from > 0 && t[from - 1].text != "." && t[from - 1].text != ";") --from;
    for (std::size_t k = from; k < t.size() && (k < phrase->end || (t[k].text != "." && t[k].text != ";")); ++k) {
        if (one_of(t[k].lower, {"except", "also", "additionally", "besides", "apart", "plus", "but"})) {
            s.candidate.doubt.push_back("the question adds to or takes from the neighbours along its line");
            return true;
        }
    }
    // "each touching the two before and the two after", "the next and the
    // one after it": neighbours further along than the next, which the
    // line's reading does not give
    for (std::size_t k = phrase->begin; k < phrase->end; ++k) {
        if (t[k].kind == TokenKind::Number || one_of(t[k].lower, {"two", "three", "four", "second", "third"})) {
            s.candidate.doubt.push_back("the question gives the areas neighbours beyond the next along its line");
            return true;
        }
    }
    // a second relation in the phrase's clause ("the next and the one after
    // it") says more than the line's reading gives
    for (std::size_t k = phrase->end; k < t.size(); ++k) {
        if (one_of(t[k].text, {".", ";", ":", "("}) || t[k].kind == TokenKind::Number || t[k].kind == TokenKind::List) break;
        if (t[k].kind != TokenKind::Word || s.used[k]) continue;
        if (one_of(t[k].lower, {"one", "ones", "after", "before", "next", "previous", "following", "preceding", "beyond"})) {
            s.candidate.doubt.push_back("the words after '" + t[phrase->begin].text + " " + t[phrase->end - 1].text +
                                        "' change the neighbours along the line in a way this reader does not read");
            return true;
        }
    }
    // "in the order Birch, Ash, Cedar" orders the areas by name
    for (std::size_t k = 0; k + 3 < t.size(); ++k) {
        if (t[k].lower != "order" && t[k].lower != "sequence") continue;
        for (std::size_t j = k + 1; j + 2 < t.size() && j <= k + 4; ++j) {
            if (t[j].kind == TokenKind::Word && t[j + 1].text == "," && t[j + 2].kind == TokenKind::Word) {
                s.candidate.doubt.push_back("the question orders its areas by name, and which value is which area's is "
                                            "not read");
                return true;
            }
        }
    }
    if (ring && n < 3) {
        s.candidate.doubt.push_back("a ring of neighbours needs three areas at least");
        return true;
    }
    Adjacency a(n, std::vector<bool>(n, false));
    for (std::size_t i = 0; i + 1 < n; ++i) join(a, i, i + 1);
    if (ring) join(a, n - 1, 0);
    const std::string count = std::to_string(n);
    fill_weights(s, c, in, a,
                 ring ? "the weights are binary contiguity around a ring: each of the " + count +
                            " areas, in the order of the values, neighbours the one before and the one after it, "
                            "the last the first"
                      : "the weights are binary contiguity along a line: each of the " + count +
                            " areas, in the order of the values, neighbours the one before and the one after it");
    mark_read(s, *phrase);
    if (line) mark_read(s, {*line, *line + 1});
    if (ring) mark_read(s, {ring_at, ring_at + 1});
    for (std::size_t k = 0; k < t.size(); ++k) {
        if (t[k].lower == "along" || t[k].lower == "strung") mark_read(s, {k, k + 1});
    }
    return true;
}

// Pairs of labelled areas, the labels numbering the values in order.
bool read_label_pairs(ValueReaderState& s, const ReaderContext& c, const WeightsInputs& in, std::size_t n) {
    const std::optional<LabelPairs> found = neighbour_pairs(c.tokens);
    if (!found) return false;
    const std::string& prefix = found->pairs[0].first.prefix;
    std::vector<long> order = labels_in_order(c.tokens, prefix, found->span, n);
    const bool counted = !order.empty() && (order[0] == 0 || order[0] == 1);
    bool in_order = counted;
    for (std::size_t i = 1; in_order && i < order.size(); ++i) in_order = order[i] == order[i - 1] + 1;
    // "C1..C6" writes its two ends: the labels between are said too
    const long first = counted ? order.front() : 0;
    const long last = counted ? std::max(order.back(), first) : -1;
    std::string upper = prefix;
    for (char& ch : upper) ch = static_cast<char>(ch - 'a' + 'A');
    if (!in_order || last - first + 1 != static_cast<long>(n)) {
        s.candidate.doubt.push_back("the pairs of neighbours name areas " + upper + "..., which the question does not "
                                    "write in order beside its " + std::to_string(n) + " values");
        return true;
    }
    for (std::size_t k = 0; k < c.tokens.size(); ++k) {
        const auto pair = (k < found->span.begin || k >= found->span.end) ? label_pair_at(c.tokens, k) : std::nullopt;
        if (pair && pair->pair.first.prefix == prefix && !bracketed_label_range(c.tokens, k, n)) {
            s.candidate.doubt.push_back("the question names pairs of neighbours in more than one place");
            return true;
        }
    }
    std::vector<std::pair<Label, Label>> pairs = found->pairs;
    for (long k = pairs.back().second.number; found->continued && k < last; ++k) {
        pairs.emplace_back(Label{prefix, k}, Label{prefix, k + 1});
    }
    Adjacency a(n, std::vector<bool>(n, false));
    for (const auto& [p, q] : pairs) {
        if (p.number < first || p.number > last || q.number < first || q.number > last) {
            s.candidate.doubt.push_back("the pairs of neighbours name an area beyond " + upper + std::to_string(last));
            return true;
        }
        join(a, static_cast<std::size_t>(p.number - first), static_cast<std::size_t>(q.number - first));
    }
    fill_weights(s, c, in, a,
                 "the weights are binary contiguity of the " + std::to_string(pairs.size()) + " pairs of neighbours " +
                     (found->continued ? "named and gone on with to the last area, " : "named, ") + upper +
                     std::to_string(first) + " to " + upper +
                     std::to_string(last) + " being the values in order");
    mark_read(s, found->span);
    return true;
}


// ---- pairs of numbered areas

struct NumberPairs {
    std::vector<std::pair<long, long>> pairs;
    Span span;
};

bool is_pair_number(const Token& t) {
    return t.kind == TokenKind::Number && std::isfinite(t.value) && t.value >= 0.0 && t.value <= 1000.0 &&
           t.value == std::floor(t.value);
}

bool is_pair_words(std::string_view w) {
    return is_neighbour_word(w) || one_of(w, {"adjacency", "contiguity", "pairs", "links", "joins", "adjacencies"});
}

// "Neighbouring wards: 1-2, 1-3, 2-3": pairs of area numbers after a word of
// neighbours, each ending at a comma, a semicolon, "and" or the sentence's
// end. A number after a pair ("1-2 2.4") makes them edges with lengths, not
// pairs of neighbours.
std::optional<NumberPairs> numbered_pairs(const std::vector<Token>& t, const TokenMarks& used) {
    for (std::size_t k = 0; k < t.size(); ++k) {
        if (!is_pair_words(t[k].lower)) continue;
        std::size_t j = k + 1;
        // past an aside in brackets of a few words: "Contiguity (binary): 0-1, ..."
        std::size_t reach = k + 3;
        if (j < t.size() && t[j].text == "(") {
            for (std::size_t e = j + 1; e < t.size() && e <= j + 4 && t[e].kind == TokenKind::Word; ++e) {
                if (e + 1 < t.size() && t[e + 1].text == ")") reach = e + 4;
            }
        }
        while (j < t.size() && j <= reach && t[j].kind != TokenKind::Number) ++j;
        NumberPairs found;
        found.span.begin = k;
        bool edges = false;
        while (j + 2 < t.size() && is_pair_number(t[j]) && t[j + 1].text == "-" && is_pair_number(t[j + 2]) &&
               !used[j] && !used[j + 2]) {
            found.pairs.emplace_back(static_cast<long>(t[j].value), static_cast<long>(t[j + 2].value));
            j += 3;
            found.span.end = j;
            if (j < t.size() && t[j].kind == TokenKind::Number) edges = true;
            if (j < t.size() && (t[j].text == "," || t[j].text == ";" || t[j].lower == "and")) ++j;
            if (j < t.size() && t[j].lower == "and") ++j;
        }
        if (edges || found.pairs.size() < 2) continue;
        const bool self = std::any_of(found.pairs.begin(), found.pairs.end(), [](const auto& p) { return p.first == p.second; });
        if (!self) return found;
    }
    return std::nullopt;
}

// "wards 1 to 5", "areas 0-4", "numbered 1..6": a range of whole numbers
// outside the pairs naming the first and the last area; its first number.
std::optional<std::pair<long, Span>> stated_numbering(const std::vector<Token>& t, const TokenMarks& used,
                                                      Span pairs, std::size_t n) {
    for (std::size_t k = 0; k + 2 < t.size(); ++k) {
        if ((k >= pairs.begin && k < pairs.end) || used[k] || !is_pair_number(t[k])) continue;
        std::size_t to = k + 1;
        if (t[to].lower == "to" || t[to].text == "-") {
            ++to;
        } else if (t[to].text == "." && lower_at(t, to + 1) == ".") {
            to += 2;
        } else {
            continue;
        }
        if (to >= t.size() || used[to] || !is_pair_number(t[to])) continue;
        const auto first = static_cast<long>(t[k].value);
        if ((first == 0 || first == 1) && t[to].value - t[k].value + 1 == static_cast<double>(n)) {
            return std::make_pair(first, Span{k, to + 1});
        }
    }
    return std::nullopt;
}

// Pairs of numbered areas, numbered from 0 or from 1 as the question says or
// as the numbers show (an area 0, or an area n).
bool read_numbered_pairs(ValueReaderState& s, const ReaderContext& c, const WeightsInputs& in, std::size_t n) {
    const std::optional<NumberPairs> found = numbered_pairs(c.tokens, s.used);
    if (!found) return false;
    long lowest = found->pairs[0].first, highest = lowest;
    for (const auto& [p, q] : found->pairs) {
        lowest = std::min({lowest, p, q});
        highest = std::max({highest, p, q});
    }
    const auto stated = stated_numbering(c.tokens, s.used, found->span, n);
    std::optional<long> first;
    if (stated) {
        first = stated->first;
    } else if (lowest == 0 && highest < static_cast<long>(n)) {
        first = 0;
    } else if (highest == static_cast<long>(n) && lowest >= 1) {
        first = 1;
    }
    if (!first || lowest < *first || highest > *first + static_cast<long>(n) - 1) {
        s.candidate.doubt.push_back("the pairs of neighbours do not say how the " + std::to_string(n) +
                                    " areas are numbered");
        return true;
    }
    if (const std::optional<std::string> why = values_out_of_order(c.tokens)) {
        s.candidate.doubt.push_back(*why);
        return true;
    }
    Adjacency a(n, std::vector<bool>(n, false));
    for (const auto& [p, q] : found->pairs) join(a, static_cast<std::size_t>(p - *first), static_cast<std::size_t>(q - *first));
    fill_weights(s, c, in, a,
                 "the weights are binary contiguity of the " + std::to_string(found->pairs.size()) +
                     " pairs of neighbours named, the areas numbered from " + std::to_string(*first) +
                     " in the order of the values");
    mark_read(s, found->span);
    if (stated) {
        mark_read(s, stated->second);
        const std::string written = std::to_string(*first) + " to " + std::to_string(*first + static_cast<long>(n) - 1);
        leave_unplaced(s.candidate, LeftoverValue{stated->second.begin, written, "area numbers", true, true});
    }
    return true;
}


// ---- lists of neighbours by name

bool is_area_name_word(const Token& t) {
    return t.kind == TokenKind::Word && !t.text.empty() && t.text[0] >= 'A' && t.text[0] <= 'Z';
}

// The capitalised words from k on ("Fort Bend"): one past the last.
// A code ("N1", "SC12") is a name of its own, never joined to the next.
std::size_t name_end(const std::vector<Token>& t, std::size_t k) {
    if (k < t.size() && is_area_name_word(t[k]) && read_label(t[k].lower)) return k + 1;
    while (k < t.size() && is_area_name_word(t[k]) && !read_label(t[k].lower)) ++k;
    return k;
}

struct NamedLists {
    std::vector<std::vector<std::string>> heads;       // each area's name, as its words
    std::vector<std::vector<std::size_t>> neighbours;  // indices into heads
    Span span;
    bool unknown = false;  // a listed neighbour that heads no list
};

std::string joined(const std::vector<Token>& t, std::size_t from, std::size_t to) {
    std::string out;
    for (std::size_t k = from; k < to; ++k) out += (out.empty() ? "" : " ") + t[k].lower;
    return out;
}

// "Neighbours: Harris: Fort Bend, Brazoria; Fort Bend: Harris, Waller; ...":
// after a word of neighbours and a colon, each area's name, a colon and the
// names of its neighbours, the areas apart by semicolons.
std::optional<NamedLists> named_lists(const std::vector<Token>& t) {
    for (std::size_t k = 0; k < t.size(); ++k) {
        if (!is_neighbour_word(t[k].lower) && !one_of(t[k].lower, {"adjacency", "contiguity"})) continue;
        std::size_t j = k + 1;
        if (j < t.size() && t[j].text == "(") {
            while (j < t.size() && j <= k + kNamingReach && t[j].text != ")") ++j;
            ++j;
        }
        // "Neighbour lists:": a word in small letters before the colon
        if (j + 1 < t.size() && t[j].kind == TokenKind::Word && !is_area_name_word(t[j]) && t[j + 1].text == ":") ++j;
        if (j >= t.size() || t[j].text != ":") continue;
        ++j;
        std::vector<std::string> heads;
        std::vector<std::vector<std::string>> listed;
        std::size_t end = j;
        while (j < t.size()) {
            const std::size_t head_end = name_end(t, j);
            if (head_end == j || head_end >= t.size() || t[head_end].text != ":") break;
            std::vector<std::string> names;
            std::size_t m = head_end + 1;
            while (true) {
                const std::size_t e = name_end(t, m);
                if (e == m) break;
                names.push_back(joined(t, m, e));
                m = e;
                if (m < t.size() && (t[m].text == "," || t[m].lower == "and")) {
                    ++m;
                    if (m < t.size() && t[m].lower == "and") ++m;
                    continue;
                }
                break;
            }
            if (names.empty()) break;
            heads.push_back(joined(t, j, head_end));
            listed.push_back(std::move(names));
            end = m;
            if (m < t.size() && (t[m].text == ";" || t[m].text == ".")) end = m + 1;
            // areas one to a line, no mark between: the next head and its colon
            const std::size_t next_head = name_end(t, m);
            if (m < t.size() && t[m].text != ";" && next_head > m && next_head < t.size() && t[next_head].text == ":") {
                j = m;
                continue;
            }
            if (m >= t.size() || t[m].text != ";") break;
            j = m + 1;
        }
        if (heads.size() < 3) continue;
        NamedLists found;
        found.span = {k, end};
        for (std::size_t i = 0; i < heads.size(); ++i) {
            std::vector<std::string> words;
            std::size_t from = 0;
            while (from <= heads[i].size()) {
                const std::size_t sp = std::min(heads[i].find(' ', from), heads[i].size());
                words.push_back(heads[i].substr(from, sp - from));
                from = sp + 1;
            }
            found.heads.push_back(std::move(words));
            std::vector<std::size_t> indices;
            for (const std::string& name : listed[i]) {
                const auto it = std::find(heads.begin(), heads.end(), name);
                if (it == heads.end()) {
                    found.unknown = true;
                    continue;
                }
                indices.push_back(static_cast<std::size_t>(it - heads.begin()));
            }
            found.neighbours.push_back(std::move(indices));
        }
        return found;
    }
    return std::nullopt;
}

// Where the name stands, outside the lists, right before the value given
// for it ("Harris 0.82"); nothing when it does not.
std::optional<std::size_t> valued_name_at(const std::vector<Token>& t, const std::vector<std::string>& name, Span lists,
                                          double value, std::size_t from) {
    for (std::size_t k = from; k + name.size() < t.size(); ++k) {
        if (k >= lists.begin && k < lists.end) continue;
        bool same = true;
        for (std::size_t w = 0; w < name.size() && same; ++w) same = t[k + w].lower == name[w];
        if (!same) continue;
        const Token& after = t[k + name.size()];
        if (after.kind == TokenKind::Number && after.value == value && (k == 0 || !is_area_name_word(t[k - 1]))) return k;
    }
    return std::nullopt;
}

// Each area's neighbours listed by its name, the names standing beside the
// values in the order of the lists.
bool read_named_lists(ValueReaderState& s, const ReaderContext& c, const WeightsInputs& in, const JsonValue& values) {
    const std::optional<NamedLists> found = named_lists(c.tokens);
    if (!found) return false;
    const std::size_t n = values.items.size();
    if (found->unknown || found->heads.size() != n) {
        s.candidate.doubt.push_back("the lists of neighbours name other areas than the " + std::to_string(n) +
                                    " the values are given for");
        return true;
    }
    std::size_t from = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const std::optional<double> value = json_number_f64(values.items[i]);
        const auto at = value ? valued_name_at(c.tokens, found->heads[i], found->span, *value, from) : std::nullopt;
        if (!at) {
            s.candidate.doubt.push_back("the lists of neighbours do not name the areas in the order of their values");
            return true;
        }
        from = *at + 1;
    }
    Adjacency a(n, std::vector<bool>(n, false));
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t j : found->neighbours[i]) {
            if (j == i) {
                s.candidate.doubt.push_back("the lists of neighbours name an area as its own neighbour");
                return true;
            }
            a[i][j] = true;
        }
    }
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t j = 0; j < n; ++j) {
            if (a[i][j] != a[j][i]) {
                s.candidate.doubt.push_back("the lists of neighbours are not mutual, and one-way neighbours are not read");
                return true;
            }
        }
    }
    fill_weights(s, c, in, a,
                 "the weights are binary contiguity of the neighbours listed for each of the " + std::to_string(n) +
                     " areas, in the order of the values");
    mark_read(s, found->span);
    return true;
}

// ---- areas by name

// Whether an input other than `except` holds the number x, as a number or
// as a text that begins with it ("22 m").
bool held_elsewhere(const ValueReaderState& s, const std::string& except, double x) {
    for (const auto& [symbol, v] : s.filled) {
        if (symbol == except) continue;
        if (v.kind() == InputValue::Kind::Float && v.as_float() == x) return true;
        if (v.kind() == InputValue::Kind::Integer && static_cast<double>(v.as_integer()) == x) return true;
        if (v.kind() == InputValue::Kind::Text) {
            const char* text = v.as_text().c_str();
            char* end = nullptr;
            const double held = std::strtod(text, &end);
            if (end != text && held == x) return true;
        }
    }
    return false;
}

// Areas written by name, each given its value, and their neighbours named by
// them: the areas stand in the order their values are written, whatever the
// order of the pairs. A pair naming an area without a value, a name given
// two values or one written without any leaves the areas unclear.
bool read_named_areas(ValueReaderState& s, const ReaderContext& c, const WeightsInputs& in, const JsonValue* values) {
    const std::vector<Token>& t = c.tokens;
    const std::optional<NamedValueRun> run = named_value_run(t, TokenMarks(t.size()));
    if (!run) return false;
    const std::optional<NamedPairs> pairs = named_pairs(t, *run);
    if (!pairs || pairs->continued) return false;
    for (const std::string* why : {&run->doubt, &pairs->doubt}) {
        if (!why->empty()) {
            s.candidate.doubt.push_back(*why);
            return true;
        }
    }
    const std::size_t n = run->items.size();
    if (values) {
        bool same = values->items.size() == n;
        for (std::size_t i = 0; same && i < n; ++i) same = json_number_f64(values->items[i]) == run->items[i].value;
        if (!same) {
            s.candidate.doubt.push_back("the values written beside the areas' names are not the " +
                                        std::to_string(values->items.size()) + " values read");
            return true;
        }
    } else {
        JsonValue read = json_array();
        for (const NamedValue& v : run->items) {
            if (s.used[v.value_at] && held_elsewhere(s, in.values->symbol, v.value)) {
                s.candidate.doubt.push_back("the value of " + t[v.name_at].text + " is read as another input");
                return true;
            }
            json_push(read, json_from_f64(v.value));
        }
        for (const NamedValue& v : run->items) {
            s.used[v.value_at] = TokenUse::Input;
            // a reader before took "D: 22" for a value of its own and left it: it is the area's
            std::erase_if(s.candidate.left_over, [&](const LeftoverValue& left) {
                const bool here = left.position == v.value_at;
                if (here && !left.set_aside && s.candidate.unread > 0) --s.candidate.unread;
                return here;
            });
        }
        s.filled.insert_or_assign(in.values->symbol, InputValue::json(std::move(read)));
    }
    Adjacency a(n, std::vector<bool>(n, false));
    for (const auto& [i, j] : pairs->pairs) join(a, i, j);
    std::string names;
    for (std::size_t i = 0; i < n; ++i) names += (i ? ", " : "") + t[run->items[i].name_at].text;
    fill_weights(s, c, in, a,
                 "the weights are binary contiguity of the " + std::to_string(pairs->pairs.size()) +
                     " pairs of neighbours named, the areas in the order their values are written (" + names + ")");
    for (const NamedValue& v : run->items) mark_read(s, {v.name_at, v.value_at});
    for (const auto& [from, to] : pairs->spans) mark_read(s, {from, to});
    return true;
}

}  // namespace

void shape_flat_weights(ValueReaderState& s, const ReaderContext& c) {
    const std::optional<WeightsInputs> in = weights_inputs(c.procedure);
    if (!in || s.filled.count(in->matrix->symbol)) return;
    // the lengths of the lists of values, read or found, written before or after the run
    std::vector<std::size_t> lengths;
    if (const JsonValue* values = filled_json(s, in->values->symbol)) lengths.push_back(values->items.size());
    for (const FoundList& list : s.found_lists) {
        const JsonValue& v = json_unpacked(list.array);
        if (v.kind == JsonKind::Array && !v.items.empty() && v.items[0].kind != JsonKind::Array) {
            lengths.push_back(v.items.size());
        }
    }
    for (FoundList& list : s.found_lists) {
        const JsonValue& v = json_unpacked(list.array);
        if (v.kind != JsonKind::Array) continue;
        const auto n = static_cast<std::size_t>(std::lround(std::sqrt(static_cast<double>(v.items.size()))));
        if (n < 3 || n * n != v.items.size() || std::find(lengths.begin(), lengths.end(), n) == lengths.end()) continue;
        // the words right before the run ("Binary weights (rows C1..C6):") name
        // weights, a matrix or contiguity
        bool named = false;
        for (std::size_t k = list.start >= kNamingReach ? list.start - kNamingReach : 0; k < list.start; ++k) {
            const std::string w = normalize_word(c.tokens[k].lower);
            named = named || c.tokens[k].text == "W" ||
                    one_of(w, {"weight", "matrix", "contiguity", "adjacency", "neighbour", "neighbor"});
        }
        if (!named) continue;
        JsonValue rows = json_array();
        for (std::size_t i = 0; i < n; ++i) {
            JsonValue row = json_array();
            for (std::size_t j = 0; j < n; ++j) {
                const std::optional<double> x = json_number_f64(v.items[i * n + j]);
                if (!x) return;
                json_push(row, json_from_f64(*x));
            }
            json_push(rows, std::move(row));
        }
        list.array = std::move(rows);
        return;
    }
}

// "the top row", "D1-D4 north row", "3 rows", "rows of 4", "rows north to
// south": a row of the areas' layout, which never asks for row-standardised
// weights; read as where the areas lie.
void read_layout_rows(ValueReaderState& s, const std::vector<Token>& t) {
    for (std::size_t k = 0; k < t.size(); ++k) {
        if (s.used[k] || (t[k].lower != "row" && t[k].lower != "rows")) continue;
        const std::string before = k > 0 ? t[k - 1].lower : std::string();
        const std::string after = lower_at(t, k + 1);
        const bool placed =
            one_of(before, {"top", "bottom", "upper", "lower", "middle", "front", "back", "rear", "first", "second",
                            "third", "last", "north", "south", "east", "west", "northern", "southern", "eastern",
                            "western"}) ||
            (k > 0 && is_whole_number(t[k - 1])) ||
            (after == "of" && k + 2 < t.size() && is_whole_number(t[k + 2])) ||
            (one_of(after, {"north", "south", "east", "west", "top", "left", "right"}) &&
             one_of(lower_at(t, k + 2), {"to", "-"}));
        if (placed) s.used[k] = TokenUse::Convention;
    }
}

void read_worded_neighbours(ValueReaderState& s, const ReaderContext& c) {
    const std::optional<WeightsInputs> in = weights_inputs(c.procedure);
    if (!in) return;
    const std::vector<Token>& t = c.tokens;
    read_layout_rows(s, t);
    const std::optional<GridLayout> grid = grid_layout(t);
    const JsonValue* matrix = filled_json(s, in->matrix->symbol);
    const JsonValue* values = filled_json(s, in->values->symbol);
    // "in a row" says where the areas lie, never how the weights are scaled
    if (const std::optional<std::size_t> line = line_word(t)) s.used[*line] = TokenUse::Input;
    if (matrix && values) {
        // "(2 x 4 layout, T1/T2 top-left pair ...)" beside a stated matrix: said, not read
        const auto shape = grid_shape(*matrix);
        if (grid && shape && shape->first == shape->second && grid->first * grid->second == values->items.size() &&
            !s.used[grid->span.begin]) {
            mark_read(s, grid->span);
            leave_unplaced(s.candidate, LeftoverValue{grid->span.begin, grid->written, "layout", true, true});
        }
        return;
    }
    if (!matrix && !grid && read_named_areas(s, c, *in, values)) return;
    std::optional<std::size_t> pasted_rows;
    if (matrix && !values && grid) {
        // values pasted as the grid itself ("1 1 0 0 / 1 1 0 0 / 0 1 0 0") were
        // taken for the matrix: they are the values, row after row
        const auto shape = grid_shape(*matrix);
        const bool sides = shape && ((shape->first == grid->first && shape->second == grid->second) ||
                                     (shape->first == grid->second && shape->second == grid->first));
        if (!sides || shape->first * shape->second < 4) return;
        if (shape->first == shape->second) {
            // a square of 0/1 with an empty diagonal, mirrored, may be weights
            bool weights_like = true;
            for (std::size_t i = 0; i < shape->first && weights_like; ++i) {
                for (std::size_t j = 0; j < shape->first && weights_like; ++j) {
                    const double x = *json_number_f64(matrix->items[i].items[j]);
                    const double mirrored = *json_number_f64(matrix->items[j].items[i]);
                    weights_like = (x == 0.0 || x == 1.0) && x == mirrored && (i != j || x == 0.0);
                }
            }
            if (weights_like) return;
        }
        JsonValue flat = json_array();
        for (const JsonValue& row : matrix->items) {
            for (const JsonValue& cell : row.items) json_push(flat, json_from_f64(*json_number_f64(cell)));
        }
        pasted_rows = shape->first;
        s.filled.insert_or_assign(in->values->symbol, InputValue::json(std::move(flat)));
        s.filled.erase(in->matrix->symbol);
        values = filled_json(s, in->values->symbol);
    } else if (matrix || !values) {
        return;
    }
    const std::size_t n = values->items.size();
    if (grid) {
        read_grid(s, c, *in, *grid, n, pasted_rows);
        return;
    }
    if (read_named_lists(s, c, *in, *values)) return;
    if (read_sequence(s, c, *in, n)) return;
    if (read_label_pairs(s, c, *in, n)) return;
    read_numbered_pairs(s, c, *in, n);
}

}  // namespace qv
