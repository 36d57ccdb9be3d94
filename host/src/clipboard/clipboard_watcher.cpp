// The watcher thread: one capture with its memory of the clipboard, driven by the wait loop, and
// the keeper that offers a closed app's clip again.
#include "clipboard/clipboard_watcher.h"

#include "clipboard/clipboard_keeper.h"
#include "clipboard/watch_loop.h"

namespace ferrowyn {
namespace {

void keep_after_look(ClipboardSource& source, const ClipboardCapture& capture,
                     const CaptureSettings& settings, ClipboardKeeper& keeper,
                     const std::function<void(KeptClip)>& offer_again) {
    const bool keep = settings.keep_on_close();
    source.set_manager_role(keep);
    keeper.looked(capture.captured_owner(), capture.known_content());
    for (const std::uint64_t gone : source.take_gone_owners()) {
        if (!keep || !offer_again) continue;
        if (auto clip = keeper.owner_gone(gone)) offer_again(std::move(*clip));
    }
}

}  // namespace

ClipboardWatcher::ClipboardWatcher(WatcherSetup setup)
    : thread_([setup = std::move(setup)](const std::stop_token& stop) mutable {
          const auto settings =
              setup.settings ? setup.settings : std::make_shared<const CaptureSettings>();
          ClipboardCapture capture({*setup.slot, setup.events, *setup.clock, setup.source_tag,
                                    settings.get(), setup.text_over_limit, setup.images.get()},
                                   setup.mode);
          capture.seed(*setup.source);
          // At once, not at the first look: an app may close before anything is copied.
          setup.source->set_manager_role(settings->keep_on_close());
          ClipboardKeeper keeper;
          WatchLoop loop(capture, *setup.source, *setup.paused, *setup.clock, setup.wake);
          while (loop.step(stop)) {
              keep_after_look(*setup.source, capture, *settings, keeper, setup.offer_again);
          }
      }) {}

}  // namespace ferrowyn
