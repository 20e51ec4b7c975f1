#pragma once
// The worker threads of the contour plot's parallel passes: one pool of standard
// library threads, started when a pass first asks for them and kept for the life of the
// program, so that a pass of a fraction of a millisecond does not pay for starting
// threads.
//
// Why std::thread and not OpenMP or oneTBB: the passes need nothing but "run this on k
// threads and wait" (the work itself is claimed block by block from an atomic counter),
// the standard library's threads come with every compiler the library builds with, and
// a program that embeds the library gets no runtime and no package of another kind
// (OpenMP's runtime with its own idle-spinning threads, or the oneTBB library).
//
// Internal to the chart library.

#include <functional>

namespace kvt::detail {

// The threads a pass runs on for the setting `threads`: 0 every core, N N (at least 1).
int ResolveThreads(int threads);

// A team of pool threads running one piece of work beside the calling thread: the
// constructor starts work(helper) on up to `helpers` pool threads (helper = 1, 2, ...),
// Join (or the destructor) waits until all of them have returned. While another team is
// running (a pass started from a message handler during a parallel pass) the new team
// gets no helpers, and its caller does all the work alone. The work must not throw.
class WorkerTeam {
public:
    WorkerTeam(int helpers, std::function<void(int helper)> work);
    ~WorkerTeam();
    WorkerTeam(const WorkerTeam&) = delete;
    WorkerTeam& operator=(const WorkerTeam&) = delete;

    // The helpers started (0 when the pool was busy or none were asked for).
    int Helpers() const { return helpers_; }
    void Join();

private:
    std::function<void(int)> work_;
    int helpers_ = 0;
    bool joined_ = false;
};

// Runs task(k, worker) for k = 0 .. count - 1 on up to `threads` threads, the caller
// one of them; worker (0 .. threads - 1) names the thread running the task, for scratch
// space of its own. Tasks are claimed in order. An exception of a task stops the others
// from starting and is raised on the caller once every thread is back.
void ParallelFor(int count, int threads, const std::function<void(int task, int worker)>& task);

} // namespace kvt::detail
