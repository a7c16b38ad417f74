// The process-wide status an automated run leaves for the program's exit.
#pragma once

namespace desk {

// 0 at start.
int exit_status();
void set_exit_status(int status);

}  // namespace desk
