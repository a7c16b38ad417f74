// Entry point of the desktop program.
#include "desktop/src/main_options.hpp"

#include <signal.h>

int main(int argc, char** argv) {
    // A write to a closed pipe is an error to handle, not a death.
    ::signal(SIGPIPE, SIG_IGN);
    desk::Args args(argv + (argc > 0 ? 1 : 0), argv + argc);
    return desk::run_main(args);
}
