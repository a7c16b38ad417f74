#include "fuzz/harness/input_costs.hpp"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>

namespace qv_fuzz {

std::uint64_t input_hash(std::string_view bytes) {
    std::uint64_t h = 14695981039346656037ull;
    for (const char c : bytes) {
        h ^= static_cast<unsigned char>(c);
        h *= 1099511628211ull;
    }
    return h;
}

void record_input_cost(std::string_view bytes, double cpu_ms) {
    // opened once; a merge's child process may be ended at any input, so each
    // line is flushed as it is written
    static std::FILE* const out = [] {
        const char* path = std::getenv("QV_FUZZ_COSTS");
        return path && *path ? std::fopen(path, "a") : nullptr;
    }();
    if (!out) return;
    const double us = cpu_ms < 0 ? 0 : cpu_ms * 1000.0;
    std::fprintf(out, "%016" PRIx64 " %.0f\n", input_hash(bytes), us);
    std::fflush(out);
}

}  // namespace qv_fuzz
