/*
 * Looks for ffmpeg on a background thread and passes the result through a shared block: the
 * program is stored before the flag is released, so a reader that sees the flag also sees the
 * program.
 */
#include "desktop/src/record/ffmpeg_probe.hpp"

#include "desktop/src/record/recorder.hpp"

namespace desk {

std::shared_ptr<FfmpegProbe> FfmpegProbe::start() {
    auto probe = std::make_shared<FfmpegProbe>();
    std::shared_ptr<Answer> answer = probe->answer_;
    // The lambda holds the answer, not the probe, whose destructor joins this thread.
    auto ask = [answer] {
        answer->program = ffmpeg_available();
        answer->done.store(true, std::memory_order_release);
    };
    probe->thread_ = qv::spawn_thread(qv::ThreadOptions{0, "ffmpeg-probe"}, ask);
    if (!probe->thread_) ask();
    return probe;
}

FfmpegProbe::~FfmpegProbe() {
    if (thread_ && thread_->joinable()) thread_->join();
}

bool FfmpegProbe::done() const { return answer_->done.load(std::memory_order_acquire); }

std::optional<std::string> FfmpegProbe::wait() {
    if (thread_ && thread_->joinable()) thread_->join();
    // A thread that ended in a panic gave no answer: no ffmpeg.
    return done() ? answer_->program : std::nullopt;
}

}  // namespace desk
