// A few threads for work too slow for the I/O threads (password hashing), with a bounded queue.
#pragma once

#include <boost/asio/thread_pool.hpp>

#include <atomic>
#include <cstddef>
#include <functional>
#include <optional>

namespace fw {

class WorkPool {
  public:
    WorkPool(int threads, int maxWaiting);
    ~WorkPool();
    WorkPool(const WorkPool&) = delete;
    WorkPool& operator=(const WorkPool&) = delete;

    // Queues `work` for a pool thread. False, and nothing runs, when `maxWaiting` jobs are
    // already queued or running: callers answer "busy" instead of letting a flood pile up.
    bool tryRun(std::function<void()> work);
    // Waits for the running jobs and destroys the queued ones unrun, so that nothing they hold
    // outlives the caller. For shutdown only, once nobody calls tryRun any more.
    void stop();

  private:
    std::optional<boost::asio::thread_pool> pool_;
    std::atomic<int> pending_{0};
    const int maxWaiting_;
};

}  // namespace fw
