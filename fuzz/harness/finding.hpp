// A finding that is no crash (a broken promise of a reader): said on
// standard error with the input, then abort, so that libFuzzer and the
// bounded run both stop at it. A promise named in QV_FUZZ_KNOWN (a fault
// already being mended; several joined by "|") is said once and passed
// over, so that a run fuzzes on past it.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace qv_fuzz {

bool known_finding(std::string_view what);

inline void finding(std::string_view what, std::string_view detail) {
    if (known_finding(what)) return;
    std::fprintf(stderr, "fuzz finding: %.*s\n  %.*s\n", static_cast<int>(what.size()), what.data(),
                 static_cast<int>(detail.size()), detail.data());
    std::abort();
}

}  // namespace qv_fuzz
