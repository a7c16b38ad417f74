// Worker threads: a computation with its figures, the reading of a question,
// the warm-up of the engine. Each worker owns copies of its input, sends one
// result and asks for a repaint. Live workers of one kind are bounded: past
// the bound, a request waits in a one-place slot that the next finishing
// worker of that kind takes up, and a newer request replaces a waiting one
// (whose result would be stale anyway).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "desktop/src/app/compute.hpp"
#include "desktop/src/window/shell.hpp"
#include "desktop/src/window/worker_channel.hpp"

namespace desk {

inline constexpr std::size_t kWorkerStackBytes = 64u * 1024u * 1024u;
inline constexpr std::size_t kLiveWorkersPerKind = 4;

struct ComputeJob {
    WorkerSender sender;
    ComputeRequest request;
    const ModelEntry* model = nullptr;
    std::shared_ptr<Waker> waker;
    std::uint64_t serial = 0;
    bool dark = false;
};

struct ReadJob {
    WorkerSender sender;
    std::string question;
    std::shared_ptr<Waker> waker;
    std::uint64_t serial = 0;
};

// A figure drawn again at another pixel width or theme.
struct RasterJob {
    WorkerSender sender;
    std::string svg;
    std::shared_ptr<Waker> waker;
    std::uint64_t serial = 0;
    std::size_t index = 0;
    float scale = 1;
    std::uint32_t width = 0;
    bool dark = false;
    bool enlarged = false;
    bool stacked = false;
};

void compute_worker(ComputeJob job);
void read_worker(ReadJob job);
// Sends a FigureImage (the failure too, so the window stops asking for that size).
void raster_worker(RasterJob job);
void warm_up_engine();

// Runs jobs of one kind on detached 64 MiB threads, at most `limit` at once.
class WorkerPool {
public:
    explicit WorkerPool(std::size_t limit);
    // False when no thread could be started and the job was dropped.
    bool start(std::function<void()> job);
    std::size_t live() const;

    struct State;

private:
    std::shared_ptr<State> state_;
};

void start_compute_worker(ComputeJob job);
void start_read_worker(ReadJob job);
void start_warm_up();
// On a detached thread of its own: a slot waits for its answer, so a raster
// request is never queued behind others or replaced. False when no thread
// could be started.
bool start_raster_worker(RasterJob job);
// Compute and read workers still running (a waiting request counts once it starts).
std::size_t live_workers();

}  // namespace desk
