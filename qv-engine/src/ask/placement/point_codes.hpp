// What stands beside a point a question states: the words that label the
// height written after it ("h 640 m", "ellipsoidal height 132.418 m"), and
// the short codes that name each point of a list ("OP 35.12N 33.38E ...;
// TGT 35.19N 33.47E ..."), whose roles their written order gives.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "qv-engine/src/ask/notation/tokens.hpp"

namespace qv {

// The first token after the words that say the number at k is a height
// ("h", "height", "ellipsoidal height", "altitude =", "elevation:"); k when
// none stands there. Only such words: "mast height 12 m" is a mast's.
std::size_t after_height_label(const std::vector<Token>& tokens, std::size_t k);

// Whether every point (by its first token) is named by a code of its own
// written in capitals right before it, at the start of its clause ("OP
// 35.12N ...; TGT ...", "GCS: 36.6N ..."), and no code is a word the
// question writes anywhere else: a list of points each with a code and
// nothing else said of them is written in the order its roles take, the
// one looked from first. A code that abbreviates a role word of the other
// place ("TGT" written first) says the order is not the roles'.
bool coded_in_written_order(const std::vector<Token>& tokens, std::span<const std::size_t> firsts);

}  // namespace qv
