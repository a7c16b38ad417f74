// Heaps on plain lists (priority queues of the network procedures) and the
// combinations of an iterable (candidate sets of facilities).
//
// A heap is an ordinary list kept in min-heap order by value_lt: no item is
// less than its parent (i - 1) / 2, so index 0 holds a smallest item. Ties are
// resolved by the strict comparison alone: a pushed item never rises past an
// equal parent, and sifting down takes the right child when the two are equal.
#pragma once

#include "qv-engine/src/py/value.hpp"

#include <cstddef>
#include <string_view>

namespace qv {

// heappush(heap, item) gives None; heappop(heap) gives the smallest item;
// heapify(heap) gives None. The first argument must be a List (Type "heap
// argument must be a list"); another name or argument count fails with
// Unsupported "heapq.{name}". The list is changed in place under its writer
// registration; the first comparison error ends the operation.
PyResult heapq_function(std::string_view name, const PyValue* args, std::size_t count);

// All combinations of r items of an iterable, as a new list of tuples in
// lexicographic order of their index sequences. Their number is counted
// before any tuple is made: more than kMaxCombinations fails with Unsupported
// "an integer beyond 64 bits".
inline constexpr std::uint64_t kMaxCombinations = 10000000;
PyResult itertools_combinations(const PyValue& iterable, const PyValue& r);

}  // namespace qv
