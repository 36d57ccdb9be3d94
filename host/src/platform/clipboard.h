// The clipboard as the watcher and the writer see it: a reader for one thread and a writer for
// the GUI thread, each implemented once per platform (and by a fake for tests).
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <stop_token>
#include <string>
#include <vector>

#include "common/result.h"

namespace ferrowyn {

// 8-bit RGBA pixels, 4 bytes per pixel, rows top to bottom, never premultiplied. `pixels` may
// hold fewer bytes than width x height x 4 when a clipboard owner sent short data.
struct Bitmap {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint8_t> pixels;
    bool operator==(const Bitmap&) const = default;
};

// Decodes PNG, JPEG or BMP bytes (the format found from the bytes) to complete RGBA pixels, or
// answers the decoder's error.
using ImageDecoder = std::function<Result<Bitmap>(std::span<const std::uint8_t> bytes)>;

// A clipboard that announces its changes, so the watcher can read soon after each one.
class ClipboardChanges {
  public:
    virtual ~ClipboardChanges() = default;
    // How many change notifications have arrived so far.
    virtual std::uint64_t notifications() = 0;
    // Waits until notifications() differs from `seen` (answers true), or until `timeout` has
    // passed or `stop` is requested (answers false). Reads nothing from the clipboard.
    virtual bool wait_for_notification(std::uint64_t seen, std::chrono::milliseconds timeout,
                                       const std::stop_token& stop) = 0;
};

// Reads the clipboard; one object is used by one thread only.
class ClipboardSource {
  public:
    virtual ~ClipboardSource() = default;
    // A number that changes whenever the clipboard may have changed. While it stays the same the
    // reads below would answer the same, so callers may keep what they read last.
    virtual std::uint64_t generation() = 0;
    // True when the owner marked the content as secret (password managers do): such content is
    // never reported.
    virtual bool concealed() = 0;
    // The clipboard's Unicode text as valid UTF-8; nullopt when there is no text or the clipboard
    // cannot be read.
    virtual std::optional<std::string> read_text() = 0;
    // The clipboard bitmap, preferring a PNG-encoded image; nullopt when there is none or it
    // cannot be read or decoded.
    virtual std::optional<Bitmap> read_bitmap() = 0;
    // The same object's change notifications; nullptr when this clipboard sends none (the
    // watcher then looks on its fallback tick only).
    virtual ClipboardChanges* changes() { return nullptr; }

    // What a clipboard that knows its owners tells besides (X11 does; the defaults fit one that
    // does not):
    // The size in bytes of a text the last read_text found too large to fetch at all (over
    // MAX_TEXT_BYTES); 0 when it found none.
    virtual std::size_t skipped_text_bytes() { return 0; }
    // The current owner's application by its window class names (X11 WM_CLASS instance and
    // class); empty where unknown.
    virtual std::vector<std::string> owner_app_classes() { return {}; }
    // A number that changes with every new owner of the clipboard; 0 where owners cannot be
    // told apart.
    virtual std::uint64_t owner_epoch() { return 0; }
    // The owners (by owner_epoch) that went away since the last call, when the clipboard is
    // still empty now.
    virtual std::vector<std::uint64_t> take_gone_owners() { return {}; }
    // Holds the clipboard-manager role (X11 CLIPBOARD_MANAGER with SAVE_TARGETS) while `on`, so
    // that closing apps hand their clipboard over; does nothing where there is no such role.
    virtual void set_manager_role(bool on) { static_cast<void>(on); }
};

// Writes the clipboard; called on the GUI thread. Each answers the clipboard's error on failure.
class ClipboardWriter {
  public:
    virtual ~ClipboardWriter() = default;
    // Replaces the clipboard with `text`; when `concealed`, also marks it secret for other
    // clipboard managers.
    virtual Status set_text(const std::string& text, bool concealed) = 0;
    // Replaces the clipboard with the image (complete pixel data).
    virtual Status set_image(const Bitmap& image) = 0;
    // The same, offering `png` (the image's PNG encoding) as it is to programs that ask for a
    // PNG, so a large image is not encoded again for every paste. Without that, set_image.
    virtual Status set_image_with_png(const Bitmap& image, std::span<const std::uint8_t> png) {
        static_cast<void>(png);
        return set_image(image);
    }
};

}  // namespace ferrowyn
