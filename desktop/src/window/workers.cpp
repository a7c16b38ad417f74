/*
 * Runs engine calls and figure rasterising on detached threads and posts their results to the
 * window's channel. Computations and question readings each go through their own bounded pool,
 * whose threads take up a waiting job before they end; rasters and the warm-up get a thread each
 * outside the pools. A worker sends its result first and asks for a repaint afterwards, so the
 * woken window finds the message already queued.
 */
#include "desktop/src/window/workers.hpp"

#include <mutex>
#include <optional>

#include "desktop/src/app/engine_link.hpp"
#include "desktop/src/app/search.hpp"
#include "qv-engine/src/platform/thread.hpp"

namespace desk {

// Shared by the pool and its threads through a shared_ptr, so a detached thread can still use it
// after the pool object is gone. The mutex guards the fields that change, `live` and `waiting`.
struct WorkerPool::State {
    mutable std::mutex mutex;
    std::size_t limit = 1;
    std::size_t live = 0;
    std::optional<std::function<void()>> waiting;
};

namespace {

// The body of one pool thread: its own job, then any job left waiting.
void run_pool_thread(const std::shared_ptr<WorkerPool::State>& state, std::function<void()> job) {
    // Gives the thread's place back on whichever path leaves the function. It is declared outside
    // the loop, so the loop's lock is released before this destructor takes the same non-recursive
    // mutex.
    struct Leave {
        std::shared_ptr<WorkerPool::State> state;
        ~Leave() {
            std::lock_guard<std::mutex> lock(state->mutex);
            --state->live;
        }
    } leave{state};
    for (;;) {
        // Catching here keeps the thread in its loop, so a job that throws does not stop it from
        // taking the waiting one. A job that throws before its send posts no result.
        try {
            job();
        } catch (...) {
            // A panic was recorded by the hook and ends only this request.
        }
        std::lock_guard<std::mutex> lock(state->mutex);
        if (!state->waiting) return;
        job = std::move(*state->waiting);
        state->waiting.reset();
    }
}

}  // namespace

WorkerPool::WorkerPool(std::size_t limit) : state_(std::make_shared<State>()) { state_->limit = limit; }

bool WorkerPool::start(std::function<void()> job) {
    {
        std::lock_guard<std::mutex> lock(state_->mutex);
        // With a limit of 4 and four threads live, a fifth job waits and a sixth overwrites it.
        // True therefore means the job was accepted, not that it will run.
        if (state_->live >= state_->limit) {
            state_->waiting = std::move(job);
            return true;
        }
        // The place is taken under the lock and before the thread exists, so two callers cannot
        // both claim the last one. If the spawn fails, no Leave will run, and the count is taken
        // back below.
        ++state_->live;
    }
    // The thread captures this copy rather than `this`, which keeps the state alive independently
    // of the pool.
    std::shared_ptr<State> state = state_;
    std::optional<qv::Thread> thread = qv::spawn_thread(
        {kWorkerStackBytes, ""}, [state, job = std::move(job)]() mutable { run_pool_thread(state, std::move(job)); });
    if (!thread) {
        std::lock_guard<std::mutex> lock(state_->mutex);
        --state_->live;
        return false;
    }
    thread->detach();
    return true;
}

std::size_t WorkerPool::live() const {
    std::lock_guard<std::mutex> lock(state_->mutex);
    return state_->live;
}

// `job.model` must be set, as it is dereferenced unchecked. Figures are read from the request text
// returned with the result, and only for a solved answer, before that answer is moved into the
// message.
void compute_worker(ComputeJob job) {
    ComputeResult result = compute_capability(*job.model, job.request);
    std::vector<ShownFigure> figures;
    // The figures go out as SVG with their sizes: the figures panel rasterises
    // each once, at the width it shows it, so no picture is made twice.
    if (result.answer.solved) figures = read_answer_figures(*job.model, result.request_json);
    send_worker_result(job.sender, Computed{std::move(result.answer), std::move(figures), job.serial, job.dark});
    if (job.waker) job.waker->repaint();
}

void read_worker(ReadJob job) {
    QuestionResult result = ask_question(job.question);
    send_worker_result(job.sender, QuestionRead{job.question, std::move(result), job.serial});
    if (job.waker) job.waker->repaint();
}

// The serial, index, width and flags travel back unchanged, so the receiver can tell which request
// an image, or a failed raster, belongs to.
void raster_worker(RasterJob job) {
    std::optional<RasterImage> image = rasterize_figure(job.svg, job.dark, job.scale);
    send_worker_result(job.sender, FigureImage{std::move(image), job.serial, job.index, job.width, job.enlarged, job.dark, job.stacked});
    if (job.waker) job.waker->repaint();
}

// The search result is discarded; the call is made only for its effect on the engine. It needs at
// least one entry in models().
void warm_up_engine() {
    const ModelEntry& model = models()[0];
    engine_find_capabilities(model.accessor(), "geodesic", 1);
}

namespace {

// Never destroyed: detached workers may still use them while the process ends.
WorkerPool& compute_pool() {
    static WorkerPool* pool = new WorkerPool(kLiveWorkersPerKind);
    return *pool;
}

// A separate pool, so long computations cannot use up the places for readings.
WorkerPool& read_pool() {
    static WorkerPool* pool = new WorkerPool(kLiveWorkersPerKind);
    return *pool;
}

}  // namespace

void start_compute_worker(ComputeJob job) {
    // std::function needs a copyable target, so the job structs must stay copyable even though
    // they are moved through here.
    compute_pool().start([job = std::move(job)]() mutable { compute_worker(std::move(job)); });
}

void start_read_worker(ReadJob job) {
    read_pool().start([job = std::move(job)]() mutable { read_worker(std::move(job)); });
}

// The two counts are read under separate locks, one after the other, so the sum may not match a
// single moment. Raster and warm-up threads are not included.
std::size_t live_workers() { return compute_pool().live() + read_pool().live(); }

bool start_raster_worker(RasterJob job) {
    std::optional<qv::Thread> thread =
        qv::spawn_thread({kWorkerStackBytes, ""}, [job = std::move(job)]() mutable { raster_worker(std::move(job)); });
    if (!thread) return false;
    thread->detach();
    return true;
}

void start_warm_up() {
    // A failed start is ignored, since no caller waits for the warm-up.
    if (std::optional<qv::Thread> thread = qv::spawn_thread({kWorkerStackBytes, ""}, [] { warm_up_engine(); })) {
        thread->detach();
    }
}

}  // namespace desk
