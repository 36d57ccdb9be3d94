// When the watcher looks at the clipboard: a few milliseconds after a change notification, and
// otherwise only while a look is owed, POLL_INTERVAL after the last one. A clipboard that sends
// notifications and holds nothing unread costs no wake-ups at all.
#pragma once

#include <chrono>
#include <optional>

#include "clipboard/limits.h"

namespace ferrowyn {

// Notifications: look soon after each change notification; the tick runs only while a look is
// owed. TickOnly: look on every tick and ignore notifications (a clipboard that sends none, and
// the baseline the benchmarks compare with).
enum class WakeOn { Notifications, TickOnly };

class WatchSchedule {
  public:
    using Time = std::chrono::steady_clock::time_point;

    // The first tick is owed: a bitmap alone on the clipboard at start is read by it.
    WatchSchedule(Time start, WakeOn wake) : last_look_(start), wake_(wake) {}

    // A change notification heard at `at`. Later ones before the look it schedules are absorbed
    // by it, so a burst of them is one read.
    void notified(Time at) {
        if (wake_ == WakeOn::TickOnly || pending_) return;
        pending_ = at + CHANGE_COALESCE_DELAY;
    }

    // When the next look is due; nullopt while only a notification can make one due.
    std::optional<Time> next_look() const {
        const std::optional<Time> tick = wake_ == WakeOn::TickOnly || owed_
                                             ? std::optional(last_look_ + POLL_INTERVAL)
                                             : std::nullopt;
        if (!pending_) return tick;
        return tick && *tick < *pending_ ? tick : pending_;
    }

    // A look ended at `at`: it covered every notification heard before it began. `owed` when it
    // may have left something unread: it sent an event (the other format waits its turn), it was
    // skipped while capture is paused, or the clipboard's owner did not answer.
    void looked(Time at, bool owed) {
        last_look_ = at;
        pending_.reset();
        owed_ = owed;
    }

  private:
    Time last_look_;
    std::optional<Time> pending_;
    bool owed_ = true;
    WakeOn wake_;
};

}  // namespace ferrowyn
