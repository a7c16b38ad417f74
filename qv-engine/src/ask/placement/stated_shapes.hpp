// Lists written in a shape of their own: intervals of distance classes and
// points with a value after each.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "qv-engine/src/ask/notation/tokens.hpp"
#include "qv-engine/src/text/json.hpp"

namespace qv {

struct ShapedList {
    JsonValue array;
    std::vector<std::size_t> covered;  // token positions the list was read from
    std::vector<std::size_t> units;    // the length units written with it ("0-1.5 m, 1.5-3 m"), among `covered`
};

// Intervals joined end to end from t, "[0, 1.5), [1.5, 3) and [3, 4.5]" (two
// at least, each wider than nothing), as their edges [0, 1.5, 3, 4.5]; with
// `dashes` also "0–150, 150–300, 300–450", and "0-1.5 m, 1.5-3 m" with one
// length unit after every class or after the last alone.
std::optional<ShapedList> interval_edges_at(const std::vector<Token>& tokens, const TokenMarks& used,
                                            std::size_t t, bool dashes = false);

struct ValuedPoints {
    JsonValue x = json_array(), y = json_array(), values = json_array();
    std::vector<std::size_t> covered;
};

// Points from t each followed by its value, "(0, 0) = 12, (10, 0) = 18 and
// (0, 10) = 9" or "(0,0) 1.0, (1,0) 1.5, (2,0) 2.5" (three at least).
std::optional<ValuedPoints> valued_points_at(const std::vector<Token>& tokens, const TokenMarks& used,
                                             std::size_t t);

// Values from t each before its point, "120 cases at (2.1, 4.4), 48 cases at
// (5.8, 3.9) and 75 cases at (3.3, 7.0)" (three at least, one word naming
// the values at every point or at none).
std::optional<ValuedPoints> values_at_points_at(const std::vector<Token>& tokens, const TokenMarks& used,
                                                std::size_t t);

// "nodes 0-5", "nodes 0 to 5", "nodes 0..8" (which reads 0, ".", .8), "node
// 0-4:": a range of nodes whose first number is at k, naming which nodes a
// list belongs to.
// Not "nodes 0-1 2, 1-2 3", which begins a list of edges.
bool node_range_at(const std::vector<Token>& tokens, std::size_t k);

}  // namespace qv
