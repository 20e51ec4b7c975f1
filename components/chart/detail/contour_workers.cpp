// The pool behind WorkerTeam: threads that sleep on a condition variable until a team
// wants them, run its work and report back.

#include "components/chart/detail/contour_workers.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace kvt::detail {

namespace {

// Threads beyond this many would only wait for one another.
constexpr int kMaxHelpers = 255;

class Pool {
public:
    static Pool& Instance() {
        static Pool pool;
        return pool;
    }

    ~Pool() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        for (std::thread& t : threads_)
            t.join();
    }

    // Starts work on up to `helpers` threads; the number started.
    int Start(int helpers, const std::function<void(int)>* work) {
        helpers = std::clamp(helpers, 0, kMaxHelpers);
        if (helpers == 0) return 0;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (running_ > 0 || work_ != nullptr) return 0; // another team has the pool
            while (static_cast<int>(threads_.size()) < helpers) {
                const int index = static_cast<int>(threads_.size());
                threads_.emplace_back([this, index] { Loop(index); });
            }
            work_ = work;
            wanted_ = helpers;
            running_ = helpers;
            ++round_;
        }
        wake_.notify_all();
        return helpers;
    }

    void Wait() {
        std::unique_lock<std::mutex> lock(mutex_);
        done_.wait(lock, [&] { return running_ == 0; });
        work_ = nullptr;
    }

private:
    Pool() = default;

    // A thread wanted in a round runs it once; the next round starts only after every
    // wanted thread has finished this one, so none can miss a round it is wanted in.
    void Loop(int index) {
        std::uint64_t seen = 0;
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            wake_.wait(lock, [&] { return stop_ || round_ != seen; });
            if (stop_) return;
            seen = round_;
            if (index >= wanted_) continue;
            const std::function<void(int)>* work = work_;
            lock.unlock();
            (*work)(index + 1);
            lock.lock();
            if (--running_ == 0) done_.notify_all();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    std::vector<std::thread> threads_;
    const std::function<void(int)>* work_ = nullptr;
    int wanted_ = 0;
    int running_ = 0;
    std::uint64_t round_ = 0;
    bool stop_ = false;
};

} // namespace

int ResolveThreads(int threads) {
    if (threads > 0) return std::min(threads, kMaxHelpers + 1);
    const unsigned cores = std::thread::hardware_concurrency();
    return cores == 0 ? 1 : static_cast<int>(std::min<unsigned>(cores, kMaxHelpers + 1));
}

WorkerTeam::WorkerTeam(int helpers, std::function<void(int)> work) : work_(std::move(work)) {
    helpers_ = Pool::Instance().Start(helpers, &work_);
}

WorkerTeam::~WorkerTeam() {
    Join();
}

void WorkerTeam::Join() {
    if (joined_) return;
    joined_ = true;
    if (helpers_ > 0) Pool::Instance().Wait();
}

void ParallelFor(int count, int threads, const std::function<void(int, int)>& task) {
    std::atomic<int> next{0};
    std::atomic<bool> failed{false};
    std::mutex mutex;
    std::exception_ptr error;
    auto run = [&](int worker) {
        for (;;) {
            if (failed) return;
            const int k = next.fetch_add(1);
            if (k >= count) return;
            try {
                task(k, worker);
            } catch (...) {
                std::lock_guard<std::mutex> lock(mutex);
                if (!error) error = std::current_exception();
                failed = true;
            }
        }
    };
    WorkerTeam team(std::min(threads, count) - 1, run);
    run(0);
    team.Join();
    if (error) std::rethrow_exception(error);
}

} // namespace kvt::detail
