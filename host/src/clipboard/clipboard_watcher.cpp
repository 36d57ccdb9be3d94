// The tick loop. The pause flag is read once per tick without a lock; a pause that arrives while a
// tick is past its check takes effect at the next one.
#include "clipboard/clipboard_watcher.h"

#include "clipboard/limits.h"

namespace ferrowyn {

ClipboardWatcher::ClipboardWatcher(WatcherSetup setup)
    : thread_([setup = std::move(setup)](const std::stop_token& stop) mutable {
          ClipboardCapture capture({*setup.slot, setup.events, *setup.clock, setup.source_tag},
                                   setup.mode);
          capture.seed(*setup.source);
          while (setup.clock->sleep_for(POLL_INTERVAL, stop)) {
              capture_unless_paused(*setup.paused, capture, *setup.source);
          }
      }) {}

}  // namespace ferrowyn
