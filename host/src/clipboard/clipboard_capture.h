// One look at the clipboard: the text step, then the image step, each reporting a content whose
// fingerprint differs from the last-fingerprint slot.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "bridge/event_sink.h"
#include "clipboard/capture_settings.h"
#include "clipboard/clipboard_keeper.h"
#include "clipboard/clock.h"
#include "clipboard/image_prepare.h"
#include "clipboard/image_store.h"
#include "common/desktop_state.h"
#include "platform/clipboard.h"

namespace ferrowyn {

struct CaptureContext {
    FingerprintSlot& slot;
    EventSink& events;
    Clock& clock;
    std::string source_tag;
    // The apps whose copies are skipped; none without it.
    const CaptureSettings* settings = nullptr;
    // Called (on the capturing thread) when a copied text is over MAX_TEXT_BYTES: once for a run
    // of such copies, so a clipboard that stays too large is not told about on every look.
    std::function<void()> text_over_limit = {};
    // Where captured images are kept; without a store images are not reported.
    ImageStore* images = nullptr;
};

// Remember: keep what each format last read until the source's generation changes, so an
// unchanged clipboard costs a fingerprint comparison per tick. Reread: read, scale and encode
// on every call (the command on the GUI thread, and the baseline the benchmark compares with).
enum class CacheMode { Remember, Reread };

class ClipboardCapture {
  public:
    ClipboardCapture(CaptureContext context, CacheMode mode)
        : context_(std::move(context)), mode_(mode) {}

    // Stores the fingerprint of the text on the clipboard, if any, without reporting it.
    void seed(ClipboardSource& source);

    // Runs the text step, then the image step if the text step sent nothing. Answers true when
    // a "clipboard-changed" event was sent. Concealed content is neither sent nor remembered. An
    // image is put in the store before it is reported; one the store refuses is not reported,
    // and the next look tries again.
    bool capture(ClipboardSource& source);

    // What the clipboard held at the last capture, when the page knows it (reported, or its
    // fingerprint in the slot): the text when there is one, else the image; nullopt for content
    // skipped or unread. captured_owner() is the source's owner_epoch() at that capture.
    std::optional<KeptClip> known_content() const;
    std::uint64_t captured_owner() const { return captured_owner_; }

  private:
    struct TextEntry {
        bool eligible = false;
        std::string content;
        std::string fingerprint;
        bool reported = false;
        bool over_limit = false;
    };
    struct ImageEntry {
        bool eligible = false;
        std::string fingerprint;
        // What the store keeps, until it has been put there.
        std::optional<StorableImage> storable;
        std::uint32_t width = 0;
        std::uint32_t height = 0;
        bool reported = false;
    };

    bool fresh(const std::optional<std::uint64_t>& read_at, std::uint64_t generation) const {
        return mode_ == CacheMode::Remember && read_at == generation;
    }
    void refresh_text(ClipboardSource& source);
    void refresh_image(ClipboardSource& source);
    static ImageEntry image_entry(const Bitmap& bitmap);
    bool image_stored();
    bool held_back_as_pair(bool self_reported, bool other_current, bool other_reported,
                           const std::string& other_fingerprint) const;
    bool text_step(std::uint64_t generation);
    bool image_step(std::uint64_t generation);
    std::string copied_at() const;

    CaptureContext context_;
    CacheMode mode_;
    std::optional<std::uint64_t> concealed_at_, text_at_, image_at_, captured_at_;
    std::uint64_t captured_owner_ = 0;
    // Concealed by its owner, or copied in an app the settings exclude.
    bool concealed_ = false;
    TextEntry text_;
    ImageEntry image_;
};

}  // namespace ferrowyn

namespace ferrowyn {

// A watcher tick after its pause, and the command "capture_clipboard_now": nothing is read while
// capture is paused. Answers true when an event was sent.
inline bool capture_unless_paused(const std::atomic<bool>& paused, ClipboardCapture& capture,
                                  ClipboardSource& source) {
    if (paused.load()) return false;
    return capture.capture(source);
}

}  // namespace ferrowyn
