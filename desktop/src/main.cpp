// Entry point of the desktop program.
#include "desktop/src/cli/options.hpp"

#include <signal.h>

// LeakSanitizer builds ask this for suppressions: fontconfig (reached through
// librsvg and cairo when figures are drawn) keeps its caches for the life of
// the process. An ordinary build never calls it.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }

int main(int argc, char** argv) {
    // A write to a closed pipe is an error to handle, not a death.
    ::signal(SIGPIPE, SIG_IGN);
    desk::Args args(argv + (argc > 0 ? 1 : 0), argv + argc);
    return desk::run_main(args);
}
