// Whether ffmpeg is there, asked on a thread of its own: the window goes on
// drawing while a program on the PATH takes its time to answer.
#pragma once

#include <atomic>
#include <memory>
#include <optional>
#include <string>

#include "qv-engine/src/platform/thread.hpp"

namespace desk {

class FfmpegProbe {
public:
    // Starts `ffmpeg_available` on a new thread (on this one when no thread
    // can be started: then it is done on return).
    static std::shared_ptr<FfmpegProbe> start();
    FfmpegProbe() = default;
    FfmpegProbe(const FfmpegProbe&) = delete;
    FfmpegProbe& operator=(const FfmpegProbe&) = delete;
    // Waits for the thread: the probe's own time limit bounds it.
    ~FfmpegProbe();

    bool done() const;
    // The program to run, or none; waits for the answer when it is not in.
    std::optional<std::string> wait();

private:
    struct Answer {
        std::atomic<bool> done{false};
        std::optional<std::string> program;  // written before `done`
    };
    std::shared_ptr<Answer> answer_ = std::make_shared<Answer>();
    std::optional<qv::Thread> thread_;
};

}  // namespace desk
