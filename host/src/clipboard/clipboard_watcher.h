// The watcher thread: seeds the slot from the text on the clipboard, then looks at the clipboard
// soon after each change notification (every 450 ms where the clipboard sends none), for as long
// as the object lives. After each look it holds the clipboard-manager role while keeping is on,
// and offers the known content of an owner that went away.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "bridge/event_sink.h"
#include "clipboard/clipboard_capture.h"
#include "clipboard/clock.h"
#include "clipboard/watch_schedule.h"
#include "common/desktop_state.h"
#include "platform/clipboard.h"

namespace ferrowyn {

struct WatcherSetup {
    std::unique_ptr<ClipboardSource> source;  // used only on the watcher thread
    std::shared_ptr<std::atomic<bool>> paused;
    std::shared_ptr<FingerprintSlot> slot;
    EventSink& events;  // must outlive the watcher
    std::shared_ptr<Clock> clock;
    std::string source_tag;
    CacheMode mode = CacheMode::Remember;
    WakeOn wake = WakeOn::Notifications;
    // Excluded apps and keeping the clipboard; the defaults of CaptureSettings without it.
    std::shared_ptr<const CaptureSettings> settings = {};
    // Both called on the watcher thread: a copied text was over the limit (see CaptureContext),
    // and the app that copied a known clip closed and left the clipboard empty (offer it again).
    std::function<void()> text_over_limit = {};
    std::function<void(KeptClip)> offer_again = {};
    // Where captured images are kept; without it images are not reported.
    std::shared_ptr<ImageStore> images = nullptr;
};

class ClipboardWatcher {
  public:
    // Starts the thread; a thread that cannot be created throws std::system_error.
    explicit ClipboardWatcher(WatcherSetup setup);
    // Stops the thread at its next wait (or after the read in progress) and waits for it.
    ~ClipboardWatcher() = default;

    ClipboardWatcher(const ClipboardWatcher&) = delete;
    ClipboardWatcher& operator=(const ClipboardWatcher&) = delete;

  private:
    std::jthread thread_;
};

}  // namespace ferrowyn
