// Numbers a question names by what they are rather than by a symbol: a
// network node with its role ("from node 0 to node 3", "a crew based at node
// 1"), an order written as an ordinal ("a second-order surface"), and a square
// grid of cells ("a 2 by 2 grid").
#include "qv-engine/src/ask/placement/named_numbers.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "qv-engine/src/ask/placement/coordinate_units.hpp"
#include "qv-engine/src/ask/placement/grid_values.hpp"
#include "qv-engine/src/ask/placement/stated_shapes.hpp"
#include "qv-engine/src/ask/placement/value_context.hpp"
#include "qv-engine/src/ask/placement/value_reader_state.hpp"

namespace qv {

namespace {

bool is_whole_number_token(const Token& t) {
    return t.kind == TokenKind::Number && std::isfinite(t.value) && t.value >= 0.0 && t.value < 1e9 &&
           t.value == std::trunc(t.value);
}

bool takes_whole_number(const ProcedureInput& in) { return in.type == "number" || in.type == "integer"; }

InputValue whole_value(const ProcedureInput& in, double v) {
    return in.type == "integer" ? InputValue::integer(static_cast<std::int64_t>(v)) : InputValue::real(v);
}

// ---- nodes with roles

// Role words that make a node the second of two (where a trip ends); every
// other role word (from, start, origin, based ...) makes it the first.
bool is_second_role_word(std::string_view w) {
    static constexpr std::string_view kWords[] = {"to", "toward", "towards", "end", "ending", "destination",
                                                  "target", "finish", "arrive", "arriving", "arrival"};
    return std::find(std::begin(kWords), std::end(kWords), w) != std::end(kWords);
}

enum class Role { None, First, Second };

// The role word among the three words before "node" at position k.
Role role_before(const std::vector<Token>& tokens, std::size_t k) {
    for (std::size_t back = 1; back <= 3 && back <= k; ++back) {
        const Token& t = tokens[k - back];
        if (t.kind != TokenKind::Word) break;
        const std::string w = normalize_word(t.lower);
        if (is_second_role_word(w)) return Role::Second;
        if (is_role_word(w)) return Role::First;
    }
    return Role::None;
}

struct NodeMention {
    std::size_t value = 0;  // position of the number
    Role role = Role::None;
};

// Places stated nodes on the capability's node inputs (number inputs whose
// words say "node"): a node after a word of the second role (to,
// destination ...) on the input of the trip's end, and the one other node on
// the other input. With two inputs of the first kind or two nodes that could
// be one input's, nothing is placed: the words would have to decide.
void read_stated_nodes(ValueReaderState& s, const ReaderContext& c) {
    std::vector<const ProcedureInput*> first, second;
    for (const ProcedureInput& in : c.procedure.inputs) {
        if (!takes_whole_number(in) || s.filled.count(in.symbol)) continue;
        const WordSet words = input_words(in);
        if (!words.count("node")) continue;
        (words.count("destination") || words.count("end") ? second : first).push_back(&in);
    }
    if (first.empty() && second.empty()) return;
    std::vector<NodeMention> mentions;
    const std::vector<Token>& tokens = c.tokens;
    for (std::size_t k = 0; k + 1 < tokens.size(); ++k) {
        if (tokens[k].lower != "node" || s.used[k + 1] || !is_whole_number_token(tokens[k + 1])) continue;
        // "node 0-1" begins an edge, not a node
        if (k + 2 < tokens.size() && tokens[k + 2].text == "-") continue;
        mentions.push_back(NodeMention{k + 1, role_before(tokens, k)});
    }
    auto place = [&](const std::vector<const ProcedureInput*>& inputs, const std::vector<NodeMention>& nodes) {
        if (inputs.size() != 1 || nodes.size() != 1) return;
        s.filled.insert_or_assign(inputs[0]->symbol, whole_value(*inputs[0], tokens[nodes[0].value].value));
        s.used[nodes[0].value] = TokenUse::Input;
    };
    std::vector<NodeMention> ends, others, starts;
    for (const NodeMention& m : mentions) {
        (m.role == Role::Second ? ends : others).push_back(m);
        if (m.role == Role::First) starts.push_back(m);
    }
    if (!second.empty()) place(second, ends);
    place(first, others.size() == 1 ? others : starts);
}

// ---- orders written as ordinals

std::optional<int> ordinal_value(std::string_view w) {
    static constexpr std::array<std::string_view, 5> kWords = {"first", "second", "third", "fourth", "fifth"};
    static constexpr std::array<std::string_view, 5> kShort = {"1st", "2nd", "3rd", "4th", "5th"};
    for (std::size_t i = 0; i < kWords.size(); ++i) {
        if (w == kWords[i] || w == kShort[i]) return static_cast<int>(i + 1);
    }
    return std::nullopt;
}

// "the second row from the bottom", "third column from the right": an
// ordinal counted from the south or the east.
bool counted_from_far_side(const std::vector<Token>& tokens, std::size_t from) {
    for (std::size_t k = from; k < tokens.size() && k < from + 4; ++k) {
        const std::string& w = tokens[k].lower;
        if (w == "bottom" || w == "south" || w == "up" || w == "right" || w == "east" || w == "last" || w == "end") return true;
        if (tokens[k].text == "." || tokens[k].text == ",") break;
    }
    return false;
}

// "first row is the north edge", "first row = top", "first column: west":
// where the count starts, said of the grid rather than of a cell.
bool names_the_first_side(const std::vector<Token>& tokens, std::size_t from) {
    std::size_t k = from;
    if (k < tokens.size() && (tokens[k].lower == "is" || tokens[k].text == "=" || tokens[k].text == ":")) ++k;
    if (k < tokens.size() && tokens[k].lower == "the") ++k;
    if (k >= tokens.size()) return false;
    const std::string& w = tokens[k].lower;
    return w == "north" || w == "northern" || w == "top" || w == "west" || w == "western" || w == "left";
}

// "a second-order trend surface", "first order": an ordinal joined to the
// symbol of an integer input gives that input its value.
void read_ordinal_orders(ValueReaderState& s, const ReaderContext& c) {
    const std::vector<Token>& tokens = c.tokens;
    for (const ProcedureInput& in : c.procedure.inputs) {
        if (in.type != "integer" || s.filled.count(in.symbol)) continue;
        const std::string symbol = uni_lower(in.symbol);
        // a row or column counted from 0 is one less than its ordinal ("the
        // fourth row down" is row 3), and only counted from the north or west
        const bool from_zero = in.meaning.find("(from 0") != std::string::npos;
        const WordSet words = from_zero ? input_words(in) : WordSet{};
        std::optional<int> found;
        std::size_t at = 0, mentions = 0;
        for (std::size_t k = 0; k < tokens.size(); ++k) {
            if (tokens[k].kind != TokenKind::Word || s.used[k]) continue;
            std::optional<int> v;
            const std::string& w = tokens[k].lower;
            if (const std::size_t dash = w.find('-'); dash != std::string::npos && w.substr(dash + 1) == symbol) {
                v = ordinal_value(w.substr(0, dash));
            } else if (k + 1 < tokens.size() &&
                       (tokens[k + 1].lower == symbol || (from_zero && words.count(normalize_word(tokens[k + 1].lower))))) {
                v = ordinal_value(w);
            }
            if (!v) continue;
            if (from_zero) {
                if (*v == 1 && names_the_first_side(tokens, k + 2)) continue;  // "first row is the north edge"
                if (counted_from_far_side(tokens, k + 2)) {
                    mentions = 2;  // which cell is meant is not read
                    break;
                }
                *v -= 1;
            }
            found = v;
            at = k;
            ++mentions;
        }
        if (mentions != 1) continue;  // "first or second order" names no one order
        s.filled.insert_or_assign(in.symbol, InputValue::integer(*found));
        s.used[at] = TokenUse::Input;
    }
}

// ---- square grids

// "a 2 by 2 grid", "3 x 3 quadrats", "a 4x4 grid": the same count of columns
// and rows fills the capability's two integer inputs of columns and rows. A
// grid of unequal sides is left to the words, since people write it either
// way round.
void read_square_grids(ValueReaderState& s, const ReaderContext& c) {
    const ProcedureInput* columns = nullptr;
    const ProcedureInput* rows = nullptr;
    for (const ProcedureInput& in : c.procedure.inputs) {
        if (in.type != "integer" || s.filled.count(in.symbol)) continue;
        const WordSet words = input_words(in);
        if (words.count("column")) columns = &in;
        if (words.count("row")) rows = &in;
    }
    if (!columns || !rows || columns == rows) return;
    const std::vector<Token>& tokens = c.tokens;
    for (std::size_t k = 0; k < tokens.size(); ++k) {
        if (s.used[k]) continue;
        const std::optional<WrittenGridSides> sides = grid_sides_at(tokens, k);
        if (!sides || sides->first != sides->second || sides->first < 1 || s.used[sides->end - 1]) continue;
        // "a 3 x 3 m plot" sizes a thing in metres: no count of cells
        if (const std::optional<UnitReading> unit = read_unit_tokens(tokens, sides->end - 1);
            unit && !is_dimensionless(unit->parsed.dim)) {
            continue;
        }
        const auto n = static_cast<std::int64_t>(sides->first);
        s.filled.insert_or_assign(columns->symbol, InputValue::integer(n));
        s.filled.insert_or_assign(rows->symbol, InputValue::integer(n));
        for (std::size_t p = k; p < sides->end; ++p) s.used[p] = TokenUse::Input;
        return;
    }
}

// ---- numbers that name rather than state

// Whether the word names one of the capability's lists: its symbol, or the
// stem of two numbered ones ("x" of x1 and x2).
bool names_a_list_input(const Procedure& p, const std::string& lower) {
    return std::any_of(p.inputs.begin(), p.inputs.end(), [&](const ProcedureInput& in) {
        const std::string symbol = uni_lower(in.symbol);
        return (in.type == "vector" || in.type == "matrix") && (symbol == lower || symbol == lower + "1");
    });
}

// "Line 1: x = ...", "Trace 2: x = ...": a whole number between a word and a
// colon, before the name of one of the lists, numbers what follows.
// "nodes 0-5", "nodes 0 to 5", "nodes 0..8": the range says which nodes the
// list after it belongs to.
void skip_numbering(ValueReaderState& s, const ReaderContext& c) {
    const std::vector<Token>& tokens = c.tokens;
    for (std::size_t k = 1; k + 2 < tokens.size(); ++k) {
        if (s.used[k] || !is_whole_number_token(tokens[k]) || tokens[k - 1].kind != TokenKind::Word) continue;
        // "tolerance 1.0: x = ...": a value written with its decimals numbers nothing;
        // nor does a number after a word of the grammar or an input's symbol,
        // which states a value ("with a power of 3: x = ...", "sill 6: x = ...")
        const std::string& before = tokens[k - 1].lower;
        const bool names_value = is_stop_word(before) ||
                                 std::any_of(c.procedure.inputs.begin(), c.procedure.inputs.end(),
                                             [&](const ProcedureInput& in) { return uni_lower(in.symbol) == before; });
        const bool numbering = tokens[k].text.find('.') == std::string::npos && !names_value;
        if (numbering && tokens[k + 1].text == ":" && tokens[k + 2].kind == TokenKind::Word &&
            names_a_list_input(c.procedure, tokens[k + 2].lower)) {
            s.used[k] = TokenUse::Input;
            continue;
        }
        if (!node_range_at(tokens, k) || s.used[k + 2]) continue;
        for (std::size_t p = k; p <= k + 2; ++p) s.used[p] = TokenUse::Input;
    }
}

// ---- study regions by their sides

// "in a 10 by 10 region": the sides of a rectangle give the area of a
// capability that takes the study area as a plain number. When the question
// also states that area ("(area 100)"), the sides only restate it; sides with
// a unit of their own are left to the words, since the area's unit is the
// coordinates'.
void read_region_sides(ValueReaderState& s, const ReaderContext& c) {
    const ProcedureInput* area = nullptr;
    for (const ProcedureInput& in : c.procedure.inputs) {
        if (in.symbol == "area" && in.type == "number" && !kind_dimension(c.pack, in.kind)) area = &in;
    }
    if (!area) return;
    const std::vector<Token>& tokens = c.tokens;
    for (std::size_t k = 0; k + 3 < tokens.size(); ++k) {
        const Token& a = tokens[k];
        const Token& b = tokens[k + 2];
        if (s.used[k] || s.used[k + 2] || a.kind != TokenKind::Number || b.kind != TokenKind::Number) continue;
        if (tokens[k + 1].lower != "by" && tokens[k + 1].lower != "x" && tokens[k + 1].text != "\u00d7") continue;
        if (!(a.value > 0.0) || !(b.value > 0.0) || !std::isfinite(a.value * b.value)) continue;
        if (tokens[k + 3].kind != TokenKind::Word || read_unit_tokens(tokens, k + 2)) continue;
        const double product = a.value * b.value;
        bool restated = false;
        for (std::size_t t = 0; t < tokens.size(); ++t) {
            if (t != k && t != k + 2 && !s.used[t] && tokens[t].kind == TokenKind::Number && tokens[t].value == product) {
                restated = true;
            }
        }
        if (!restated) {
            if (s.filled.count(area->symbol)) return;
            s.filled.insert_or_assign(area->symbol, InputValue::real(product));
        }
        s.used[k] = s.used[k + 1] = s.used[k + 2] = TokenUse::Input;
        return;
    }
    // "a 20 m x 20 m plot (area 400 m2)": sides in one unit that only restate the stated area,
    // where every length of the question is in that unit
    if (!lengths_in_one_unit(tokens)) return;
    for (std::size_t k = 0; k + 4 < tokens.size(); ++k) {
        const std::optional<UnitReading> first = read_unit_tokens(tokens, k);
        if (s.used[k] || tokens[k].kind != TokenKind::Number || !first || first->token_count != 1) continue;
        const std::size_t cross = k + 2, other = k + 3;
        if (tokens[cross].lower != "by" && tokens[cross].lower != "x" && tokens[cross].text != "\u00d7") continue;
        const std::optional<UnitReading> second = read_unit_tokens(tokens, other);
        if (s.used[other] || tokens[other].kind != TokenKind::Number || !second || second->token_count != 1 ||
            tokens[other + 1].text != tokens[k + 1].text) {
            continue;
        }
        const double product = tokens[k].value * tokens[other].value;
        if (!(product > 0.0) || !std::isfinite(product)) continue;
        const bool restated = std::any_of(tokens.begin(), tokens.end(), [&](const Token& t) {
            return &t != &tokens[k] && &t != &tokens[other] && t.kind == TokenKind::Number && t.value == product;
        });
        if (!restated) continue;
        for (std::size_t p = k; p <= other + 1; ++p) s.used[p] = TokenUse::Input;
        return;
    }
}

}  // namespace

void read_named_numbers(ValueReaderState& s, const ReaderContext& c) {
    skip_numbering(s, c);
    read_stated_nodes(s, c);
    read_ordinal_orders(s, c);
    read_square_grids(s, c);
    read_region_sides(s, c);
}

// "spread across 4 neighbourhoods", "the 6 points": a whole number before a
// plural that is as long as a list the question states counts that list's
// items. Read so only where the capability takes no single number, so the
// count can be no input's value.
void skip_list_counts(ValueReaderState& s, const ReaderContext& c) {
    for (const ProcedureInput& in : c.procedure.inputs) {
        if (in.type == "number" || in.type == "integer") return;
    }
    std::vector<std::size_t> lengths;
    for (const auto& entry : s.filled) {
        if (entry.second.kind() != InputValue::Kind::Json) continue;
        const JsonValue& v = entry.second.as_json();
        if (v.kind == JsonKind::Array) lengths.push_back(v.items.size());
    }
    const std::vector<Token>& tokens = c.tokens;
    for (std::size_t k = 0; k + 1 < tokens.size(); ++k) {
        if (s.used[k] || !is_whole_number_token(tokens[k]) || tokens[k + 1].kind != TokenKind::Word) continue;
        const std::string& w = tokens[k + 1].lower;
        const bool plural = w.size() > 3 && w.back() == 's' && normalize_word(w) != w;
        const auto n = static_cast<std::size_t>(tokens[k].value);
        if (plural && std::find(lengths.begin(), lengths.end(), n) != lengths.end()) s.used[k] = TokenUse::Input;
    }
}

}  // namespace qv
