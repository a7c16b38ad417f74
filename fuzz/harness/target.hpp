// What every fuzz target gives: its work on one input, and its seeds.
// libFuzzer's entry (harness/timed_entry.cpp) times each input and calls
// the target's work.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
// Optional: what a target makes once before its first input.
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);

namespace qv_fuzz {

// The target's work on one input: returns 0; a broken promise aborts.
int fuzz_one_input(const std::uint8_t* data, std::size_t size);

// The target's seed inputs, made at run time from the tree's own texts;
// `long_run`: every source in full (the default run takes a share).
std::vector<std::string> target_seeds(bool long_run);

}  // namespace qv_fuzz
