/*
 * Keeps one atomic integer that threads may set and read without a lock.
 */
#include "desktop/src/automation/exit_status.hpp"

#include <atomic>

namespace desk {

namespace {

std::atomic<int> g_exit_status{0};

}  // namespace

int exit_status() { return g_exit_status.load(); }
void set_exit_status(int status) { g_exit_status.store(status); }

}  // namespace desk
