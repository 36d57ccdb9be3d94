// When the watcher looks at the clipboard: a few milliseconds after a change notification, and
// POLL_INTERVAL after its last look whether or not one came.
#pragma once

#include <chrono>
#include <optional>

#include "clipboard/limits.h"

namespace ferrowyn {

// Notifications: look soon after each change notification, with the tick as the fallback (for
// servers without change notifications, and for a slot that changes while the clipboard does
// not). TickOnly: every notification is ignored (the baseline the benchmarks compare with).
enum class WakeOn { Notifications, TickOnly };

class WatchSchedule {
  public:
    using Time = std::chrono::steady_clock::time_point;

    WatchSchedule(Time start, WakeOn wake) : last_look_(start), wake_(wake) {}

    // A change notification heard at `at`. Later ones before the look it schedules are absorbed
    // by it, so a burst of them is one read.
    void notified(Time at) {
        if (wake_ == WakeOn::TickOnly || pending_) return;
        pending_ = at + CHANGE_COALESCE_DELAY;
    }

    // When the next look is due.
    Time next_look() const {
        const Time tick = last_look_ + POLL_INTERVAL;
        return pending_ && *pending_ < tick ? *pending_ : tick;
    }

    // A look ended at `at`: it covered every notification heard before it began.
    void looked(Time at) {
        last_look_ = at;
        pending_.reset();
    }

  private:
    Time last_look_;
    std::optional<Time> pending_;
    WakeOn wake_;
};

}  // namespace ferrowyn
