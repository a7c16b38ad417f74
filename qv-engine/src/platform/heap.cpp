#include "qv-engine/src/platform/heap.hpp"

#include <malloc.h>

namespace qv {

namespace {

// Freed memory up to this much stays with the process (a 400 x 400 matrix
// request peaks at a few tens of megabytes).
constexpr int kTrimThreshold = 256 << 20;
// Blocks below this come from the heap and are reused; 32 MiB is the largest
// mmap threshold the C library takes on 64-bit systems.
constexpr int kMmapThreshold = 32 << 20;

bool set_heap_options() {
    // Either call may be refused (another allocator than glibc's): the
    // defaults then stay, which is slower but correct.
    mallopt(M_MMAP_THRESHOLD, kMmapThreshold);
    mallopt(M_TRIM_THRESHOLD, kTrimThreshold);
    return true;
}

}  // namespace

void keep_heap_between_requests() {
    static const bool set = set_heap_options();
    (void)set;
}

}  // namespace qv
