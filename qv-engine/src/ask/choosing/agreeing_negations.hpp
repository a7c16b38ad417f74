// Negations that state a value rather than doubt one: "no nugget" (a nugget
// of 0), "not Gi*" beside a choice of two, "expected value under no
// clustering" (the null hypothesis an expected value is taken under), and a
// sense of rotation the capability's own result is measured in.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "qv-engine/src/ask/placement/value_reader_state.hpp"

namespace qv {

// Whether the negation at token `at` ("no", "not"), negating the word tokens
// `scope` (normal forms `words`), is read: an input filled or a choice left,
// or words that agree with the capability. False leaves it to be doubted.
bool read_agreeing_negation(ValueReaderState& s, const ReaderContext& c, std::size_t at,
                            const std::vector<std::size_t>& scope, const std::vector<std::string>& words);

// Whether the capability states the population form of its spread ("divisor
// n"): "divide by n" is then its own method, and "not n - 1" agrees with it.
bool states_population_divisor(const Procedure& p);

// Whether the sense of rotation `word` at token `at` ("clockwise from north")
// is the one a result of the capability is measured in.
bool rotation_agrees(const ReaderContext& c, std::size_t at, std::string_view word);

}  // namespace qv
