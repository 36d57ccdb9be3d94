// The clipboard as the app uses it: the watcher thread and the three clipboard commands, over the
// clipboard parts the platform provides.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "bridge/command.h"
#include "bridge/event_sink.h"
#include "clipboard/capture_settings.h"
#include "clipboard/clipboard_keeper.h"
#include "clipboard/clipboard_watcher.h"
#include "clipboard/clock.h"
#include "clipboard/image_store.h"
#include "common/desktop_state.h"
#include "platform/clipboard.h"

namespace ferrowyn {

// The optional argument of "write_clipboard_text" that makes the write conditional.
inline constexpr char kExpectedFingerprintArg[] = "expectedFingerprint";

struct ClipboardParts {
    // The GUI thread's reader (for "capture_clipboard_now") and writer.
    std::shared_ptr<ClipboardSource> gui_source;
    std::shared_ptr<ClipboardWriter> writer;
    ImageDecoder decode;
    // Opens the watcher thread's own reader; nullptr when there is no clipboard to watch.
    std::function<std::unique_ptr<ClipboardSource>()> open_watcher_source;
    std::shared_ptr<Clock> clock;
    // Queues work for the GUI thread, callable from any thread. Without it a closed app's clip
    // is not offered again and a text over the limit is not told about.
    std::function<void(std::function<void()>)> post_to_gui = {};
    // Runs on the GUI thread when a copied text was over MAX_TEXT_BYTES and was not kept.
    std::function<void()> text_over_limit = {};
    // Where captured images are kept and written back from; without it images are not captured.
    std::shared_ptr<ImageStore> images;
};

// The commands that hand the page's capture settings to the host.
inline constexpr char kSetExcludedAppsCommand[] = "set_capture_excluded_apps";
inline constexpr char kExcludedAppsArg[] = "appClasses";
inline constexpr char kSetKeepClipboardCommand[] = "set_keep_clipboard_on_close";

class ClipboardService {
  public:
    // `state` and `events` must outlive the service. Call on the GUI thread.
    ClipboardService(DesktopState& state, EventSink& events, std::string source_tag,
                     ClipboardParts parts);
    ~ClipboardService();
    ClipboardService(const ClipboardService&) = delete;
    ClipboardService& operator=(const ClipboardService&) = delete;

    // Starts the watcher thread; later calls do nothing. Without a clipboard to watch there is
    // no watcher. A thread that cannot be created throws std::system_error.
    void start_watcher();

    // The commands "capture_clipboard_now", "write_clipboard_text" (with the optional boolean
    // `concealed`, and the optional text `expectedFingerprint`: write only while the clipboard's
    // text has that fingerprint) and "write_clipboard_image"; each runs on the GUI thread.
    CommandHandler capture_now_command();
    CommandHandler write_text_command();
    CommandHandler write_image_command();
    // "set_capture_excluded_apps" (`appClasses`: a list of window class names, whose copies are
    // skipped) and "set_keep_clipboard_on_close" (`enabled`: offer a closed app's clip again and
    // hold the clipboard-manager role); both start with the watcher's defaults (none, on).
    CommandHandler set_excluded_apps_command();
    CommandHandler set_keep_clipboard_command();

    // "write_clipboard_stored_image" {fingerprint}: the stored image at its stored size.
    CommandHandler write_stored_image_command();

    // The image store and the decoder, for the store's own commands; the store may be null.
    ImageStore* images() const { return parts_.images.get(); }
    const ImageDecoder& decoder() const { return parts_.decode; }

  private:
    void offer_again(const KeptClip& clip);

    DesktopState& state_;
    EventSink& events_;
    std::string source_tag_;
    ClipboardParts parts_;
    std::shared_ptr<CaptureSettings> settings_ = std::make_shared<CaptureSettings>();
    // Work queued for the GUI thread checks this before touching the service.
    std::shared_ptr<ClipboardService*> alive_ = std::make_shared<ClipboardService*>(this);
    std::unique_ptr<ClipboardWatcher> watcher_;
};

}  // namespace ferrowyn
