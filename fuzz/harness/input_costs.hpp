// What each input cost, for choosing a corpus that loads quickly: with
// QV_FUZZ_COSTS naming a file, every input timed by the shared entry adds a
// line "<hash> <CPU microseconds>" to it (a merge of the seeds runs each
// seed once, so its costs come with it).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace qv_fuzz {

// FNV-1a over the input's bytes: names an input in the costs file.
std::uint64_t input_hash(std::string_view bytes);

// Adds the input's line to the costs file, when one is named.
void record_input_cost(std::string_view bytes, double cpu_ms);

}  // namespace qv_fuzz
