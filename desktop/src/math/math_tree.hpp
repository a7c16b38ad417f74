// The catalog's typeset formulas are JSON trees in a small prefix notation:
// every node is an array whose first element is a tag naming its kind.
//
//   g [nodes]            row                 _  base sub          subscript
//   i k n o p r t  text  atoms               ^  base sup          superscript
//   s  em                horizontal space    ^_ base sub sup      both scripts
//   f  num den [0]       fraction (0: no bar) q  radicand [index] root
//   d  left right body   fences              L  symbol lower upper big operator
//   a  accent body       accent              m  rows left right [align] matrix
//
// A tree is checked once before it is laid out; the layout then indexes
// arguments without further tests.
#pragma once

#include <optional>
#include <string>

#include "qv-engine/src/text/json.hpp"

namespace desk {

// Nothing when the tree is well formed, else the first error met, walking
// depth first: "not a node: {}", "unknown node {} with {} arguments",
// "{}: text", "g: row", "m: rows", "m: row" or "s: em".
std::optional<std::string> check_math_tree(const qv::JsonValue& tree);

// A JSON string's own text, or "" for any other value.
const std::string& node_text(const qv::JsonValue& node, std::size_t argument);

}  // namespace desk
