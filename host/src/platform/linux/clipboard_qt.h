// The clipboard through Qt, for the GUI thread only: the writer, and the reader behind the
// command "capture_clipboard_now".
#pragma once

#include "platform/clipboard.h"

namespace ferrowyn {

// Reads through QClipboard. When this process owns the clipboard, Qt answers from the data we
// wrote without asking the X server, so the GUI thread never waits for itself.
class QtClipboardSource final : public ClipboardSource {
  public:
    std::uint64_t generation() override { return ++reads_; }
    bool concealed() override;
    std::optional<std::string> read_text() override;
    std::optional<Bitmap> read_bitmap() override;

  private:
    std::uint64_t reads_ = 0;
};

// Writes through QClipboard and QMimeData; the image is offered in every format Qt knows
// (image/png first). A text that is exactly a list of existing files' absolute paths is also
// offered as text/uri-list and x-special/gnome-copied-files.
class QtClipboardWriter final : public ClipboardWriter {
  public:
    Status set_text(const std::string& text, bool concealed) override;
    Status set_image(const Bitmap& image) override;
    Status set_image_with_png(const Bitmap& image, std::span<const std::uint8_t> png) override;
};

// Puts a copy of the clipboard's content in the primary selection, which X terminals paste with
// Shift+Insert. Nothing happens where there is no primary selection; fails when the clipboard
// cannot be read.
Status offer_clipboard_as_selection();

}  // namespace ferrowyn
