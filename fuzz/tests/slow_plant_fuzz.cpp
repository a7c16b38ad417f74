// A target with one slow input planted among quick ones, for the test that
// the bounded run stops on an input over its time limit and writes it out.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/harness/input_clock.hpp"
#include "fuzz/harness/target.hpp"

namespace {

constexpr double kPlantedMs = 300.0;
volatile std::uint64_t g_spin = 0;

}  // namespace

int qv_fuzz::fuzz_one_input(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    if (!input.starts_with("slow")) return 0;
    const double start = process_cpu_ms();
    while (process_cpu_ms() - start < kPlantedMs) g_spin = g_spin + 1;
    return 0;
}

std::vector<std::string> qv_fuzz::target_seeds(bool) {
    return {"quick: the first", "slow: 300 ms of CPU", "quick: the last"};
}
