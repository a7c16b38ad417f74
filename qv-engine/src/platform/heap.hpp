// The allocator's hold on memory between requests.
//
// By default the C library hands the top of the heap back to the system once
// more than 128 KiB of it is free, and serves every block above its mmap
// threshold with a mapping of its own that is unmapped on free. A compute
// request of a few thousand numbers allocates and frees a few megabytes, so
// each request faulted the same pages in again: a quarter to a third of its
// time. A process that answers request after request (the engine driver, the
// window's compute worker, the self-test) keeps its heap instead.
#pragma once

namespace qv {

// Raises the trim threshold and the mmap threshold so that freed memory stays
// with the process for the next request. Idempotent and thread-safe; the
// first call sets the allocator's options for the whole process.
void keep_heap_between_requests();

}  // namespace qv
