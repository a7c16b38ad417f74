// The symbolic module as the runtime sees it: the methods of Expr values and
// the module's functions called by name (Abs ... tanh, sqrt, diff, Poly,
// sign, prod, N, S). py/services.hpp declares the method calls of Sym and
// Poly values, which module.cpp and poly.cpp define.
#pragma once

#include "qv-engine/src/sym/node.hpp"

#include <cstddef>
#include <string_view>

namespace qv {

// Derivatives taken in one diff call, at most; a derivative that reaches 0
// ends the repetition early, so diff(x**2, x, 10**9) is still 0.
inline constexpr std::uint64_t kMaxDiffCount = 200;
// Nodes of a derivative that is to be differentiated again, at most.
inline constexpr std::size_t kMaxDerivativeNodes = 20000;

// e differentiated `count` times in `variable`, or the cap's error.
PyResultOf<SymRef> sym_diff_repeated(SymRef e, std::string_view variable, std::uint64_t count);

}  // namespace qv
