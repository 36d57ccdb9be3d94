// The watcher's loop body: wait for the next look (a change notification or the fallback tick),
// then take it. Runs on the watcher thread; tests drive it with their own clock and clipboard.
#pragma once

#include <atomic>
#include <cstdint>
#include <stop_token>

#include "clipboard/clipboard_capture.h"
#include "clipboard/clock.h"
#include "clipboard/watch_schedule.h"
#include "platform/clipboard.h"

namespace ferrowyn {

class WatchLoop {
  public:
    // All four must outlive the loop.
    WatchLoop(ClipboardCapture& capture, ClipboardSource& source, const std::atomic<bool>& paused,
              Clock& clock, WakeOn wake);

    // Waits until the next look is due and takes it (nothing is read while capture is paused).
    // Answers false, without looking, when `stop` was requested first.
    bool step(const std::stop_token& stop);

  private:
    bool wait_until_due(const std::stop_token& stop);

    ClipboardCapture& capture_;
    ClipboardSource& source_;
    const std::atomic<bool>& paused_;
    Clock& clock_;
    ClipboardChanges* changes_;
    WatchSchedule schedule_;
    std::uint64_t seen_ = 0;
};

}  // namespace ferrowyn
