// The messages that worker threads send to the window, and the unbounded
// channel that carries them (many senders, one receiver that never blocks).
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "desktop/src/app/compute.hpp"
#include "desktop/src/app/search.hpp"
#include "desktop/src/app/figures.hpp"

namespace desk {

struct Computed {
    ComputeAnswer answer;
    std::vector<ShownFigure> figures;  // empty unless the answer is solved
    std::uint64_t serial = 0;
    bool dark = false;
};

struct FigureImage {
    std::optional<RasterImage> image;  // none: the raster failed
    std::uint64_t serial = 0;
    std::size_t index = 0;
    std::uint32_t width = 0;
    bool enlarged = false;
    bool dark = false;
    bool stacked = false;
};

struct QuestionRead {
    std::string question;
    QuestionResult result;
    std::uint64_t serial = 0;
};

using WorkerResult = std::variant<Computed, FigureImage, QuestionRead>;

class WorkerChannel {
public:
    void send(WorkerResult result) {
        std::lock_guard<std::mutex> lock(mutex_);
        queue_.push_back(std::move(result));
    }
    std::optional<WorkerResult> try_receive() {
        std::lock_guard<std::mutex> lock(mutex_);
        if (queue_.empty()) return std::nullopt;
        WorkerResult r = std::move(queue_.front());
        queue_.pop_front();
        return r;
    }

private:
    std::mutex mutex_;
    std::deque<WorkerResult> queue_;
};

// Senders share the channel; it lives while the window or any worker holds it.
using WorkerSender = std::shared_ptr<WorkerChannel>;

inline void send_worker_result(const WorkerSender& sender, WorkerResult result) {
    if (sender) sender->send(std::move(result));
}

}  // namespace desk
