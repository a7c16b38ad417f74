// Crash reports for the crashes that never reach the panic hook: a fatal
// signal (a fault in our code or in a driver) and an exception that leaves
// its thread, on any thread.
#pragma once

#include <filesystem>

namespace desk {

// Installs, once for the process, handlers of SIGSEGV, SIGBUS, SIGILL,
// SIGFPE and SIGABRT that write a crash report into `folder` (and a line in
// its qarven.log) with async-signal-safe calls only, then end the process
// through the signal's default action; and a terminate handler that reports
// an uncaught exception the same way before aborting. Everything the
// handlers need but the time and the signal is worked out here. An empty
// folder installs nothing.
void install_fatal_handlers(const std::filesystem::path& folder);

}  // namespace desk
