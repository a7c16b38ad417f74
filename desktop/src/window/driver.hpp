// What drives the window during an automated run. The window owns this
// seam; the automation above it plugs its runner in when the window opens.
#pragma once

namespace desk {

struct DesktopApp;

class WindowDriver {
public:
    virtual ~WindowDriver() = default;
    // Before the frame is laid out: at most one transition of the run.
    virtual void step(DesktopApp& app) = 0;
    // After the frame's layout and actions: work they started may restart a wait.
    virtual void after_frame(DesktopApp& app) = 0;
};

}  // namespace desk
