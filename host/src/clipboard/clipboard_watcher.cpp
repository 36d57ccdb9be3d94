// The watcher thread: one capture with its memory of the clipboard, driven by the wait loop.
#include "clipboard/clipboard_watcher.h"

#include "clipboard/watch_loop.h"

namespace ferrowyn {

ClipboardWatcher::ClipboardWatcher(WatcherSetup setup)
    : thread_([setup = std::move(setup)](const std::stop_token& stop) mutable {
          ClipboardCapture capture(
              {*setup.slot, setup.events, *setup.clock, setup.source_tag, setup.images.get()},
              setup.mode);
          capture.seed(*setup.source);
          WatchLoop loop(capture, *setup.source, *setup.paused, *setup.clock, setup.wake);
          while (loop.step(stop)) {
          }
      }) {}

}  // namespace ferrowyn
