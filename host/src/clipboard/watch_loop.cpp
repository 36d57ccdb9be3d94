// Waiting on the clipboard's change notifications where it sends them and on the clock where it
// does not, or while a look is owed.
#include "clipboard/watch_loop.h"

namespace ferrowyn {
namespace {

// How long one wait for a notification lasts while no look is owed; it is only ever renewed.
constexpr std::chrono::milliseconds kIdleWait = std::chrono::hours(1);

}  // namespace

WatchLoop::WatchLoop(ClipboardCapture& capture, ClipboardSource& source,
                     const std::atomic<bool>& paused, Clock& clock, WakeOn wake)
    : capture_(capture),
      source_(source),
      paused_(paused),
      clock_(clock),
      changes_(wake == WakeOn::Notifications ? source.changes() : nullptr),
      schedule_(clock.steady_now(), changes_ ? WakeOn::Notifications : WakeOn::TickOnly),
      seen_(changes_ ? changes_->notifications() : 0) {}

bool WatchLoop::step(const std::stop_token& stop) {
    if (!wait_until_due(stop)) return false;
    // Notifications that arrive from here on may name a change this look misses: they schedule
    // the next one.
    if (changes_) seen_ = changes_->notifications();
    if (paused_.load()) {
        // What changed meanwhile is read once capture resumes.
        schedule_.looked(clock_.steady_now(), true);
        return true;
    }
    // A read the owner did not answer moves the generation without a notification: try again.
    const std::uint64_t generation = source_.generation();
    const bool sent = capture_.capture(source_);
    schedule_.looked(clock_.steady_now(), sent || source_.generation() != generation);
    return true;
}

bool WatchLoop::wait_until_due(const std::stop_token& stop) {
    for (;;) {
        if (stop.stop_requested()) return false;
        const auto now = clock_.steady_now();
        const auto due = schedule_.next_look();
        if (due && now >= *due) return true;
        // Nothing owed: only a notification (or the stop) ends the wait.
        const auto left =
            due ? std::chrono::ceil<std::chrono::milliseconds>(*due - now) : kIdleWait;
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
