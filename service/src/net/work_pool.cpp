// Thin wrapper over Asio's thread pool that counts what it holds.
#include "net/work_pool.h"

#include <boost/asio/post.hpp>

namespace fw {

WorkPool::WorkPool(int threads, int maxWaiting)
    : pool_(std::in_place, static_cast<std::size_t>(threads)), maxWaiting_(maxWaiting) {}

WorkPool::~WorkPool() {
    stop();
}

bool WorkPool::tryRun(std::function<void()> work) {
    if (!pool_) return false;
    // fetch_add returns the count before this job: with a `maxWaiting_` of 32, the 32nd job sees
    // 31 and is queued, the 33rd sees 32 and is refused.
    if (pending_.fetch_add(1) >= maxWaiting_) {
        --pending_;
        return false;
    }
    boost::asio::post(*pool_, [this, work = std::move(work)] {
        work();
        --pending_;
    });
    return true;
}

void WorkPool::stop() {
    if (!pool_) return;
    pool_->stop();
    pool_->join();
    // The empty optional makes a second stop() do nothing.
    pool_.reset();
}

}  // namespace fw
