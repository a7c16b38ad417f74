// libFuzzer's entry, shared by every target: each input is timed against the
// per-input limit around the target's own work.
#include <cstdio>

#include "fuzz/harness/input_clock.hpp"
#include "fuzz/harness/input_costs.hpp"
#include "fuzz/harness/target.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::uint32_t limit = [] {
        const std::uint32_t ms = qv_fuzz::input_limit_ms();
        std::fprintf(stderr, "fuzz: each input may take %u ms of CPU\n", static_cast<unsigned>(ms));
        return ms;
    }();
    const qv_fuzz::InputClock clock(limit);
    const int result = qv_fuzz::fuzz_one_input(data, size);
    qv_fuzz::record_input_cost({reinterpret_cast<const char*>(data), size}, clock.elapsed_ms());
    return result;
}
