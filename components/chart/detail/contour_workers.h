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

} // namespace kvt::detail
