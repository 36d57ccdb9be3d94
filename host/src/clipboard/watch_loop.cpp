// Waiting on the clipboard's change notifications where it sends them and on the clock where it
// does not; either way a look is never more than POLL_INTERVAL after the last one.
#include "clipboard/watch_loop.h"

namespace ferrowyn {

WatchLoop::WatchLoop(ClipboardCapture& capture, ClipboardSource& source,
                     const std::atomic<bool>& paused, Clock& clock, WakeOn wake)
    : capture_(capture),
      source_(source),
      paused_(paused),
      clock_(clock),
      changes_(wake == WakeOn::Notifications ? source.changes() : nullptr),
      schedule_(clock.steady_now(), wake),
      seen_(changes_ ? changes_->notifications() : 0) {}

bool WatchLoop::step(const std::stop_token& stop) {
    if (!wait_until_due(stop)) return false;
    // Notifications that arrive from here on may name a change this look misses: they schedule
    // the next one.
    if (changes_) seen_ = changes_->notifications();
    capture_unless_paused(paused_, capture_, source_);
    schedule_.looked(clock_.steady_now());
    return true;
}

bool WatchLoop::wait_until_due(const std::stop_token& stop) {
    for (;;) {
        if (stop.stop_requested()) return false;
        const auto now = clock_.steady_now();
        if (now >= schedule_.next_look()) return true;
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(schedule_.next_look() - now);
        if (!changes_) {
            if (!clock_.sleep_for(left, stop)) return false;
            continue;
        }
        if (changes_->wait_for_notification(seen_, left, stop)) {
            seen_ = changes_->notifications();
            schedule_.notified(clock_.steady_now());
        }
    }
}

}  // namespace ferrowyn
