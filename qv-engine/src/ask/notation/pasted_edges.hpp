// Edges of a network written in running text with their lengths in
// parentheses or with a unit ("0-1 (10 km), 1-2 (15 km) and 2-3 (12 km)",
// "0–1 1.5 km, 1–2 0.8 km"), and paths through whole-numbered nodes
// ("0–1–2–3–4"). Lengths keep the question's unit, which every edge must
// share.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "qv-engine/src/ask/notation/tokens.hpp"

namespace qv {

struct WrittenEdges {
    std::string text;                  // "0-1 10; 1-2 15", as the edges input reads it
    std::vector<std::size_t> covered;  // the tokens read
};

// The edges written from t, none of whose tokens is used: two edges at
// least, each length in parentheses or followed by a unit, or a path of
// three nodes or more. Nothing for the plain "0-1 2, 1-2 3", which the
// reader of stated lists reads.
std::optional<WrittenEdges> written_edges_at(const std::vector<Token>& tokens, const std::vector<bool>& used,
                                             std::size_t t);

}  // namespace qv
