// The two clipboard write commands: record the fingerprint of what is about to be written, then
// write it, so the watcher does not report the host's own write.
#pragma once

#include <string>
#include <string_view>

#include "common/desktop_state.h"
#include "common/result.h"
#include "platform/clipboard.h"

namespace ferrowyn {

// Fails with "Failed to copy text: " and the clipboard's error text.
Status write_clipboard_text(FingerprintSlot& slot, ClipboardWriter& writer, const std::string& text,
                            bool concealed);

// Takes the base64 after the first comma of `data_url` (the whole text without one). Fails with
// one of "Invalid image base64: ", "Invalid image data: " and "Failed to copy image: " followed
// by the lower layer's error text. The slot is left alone only when the base64 is invalid.
Status write_clipboard_image(FingerprintSlot& slot, ClipboardWriter& writer,
                             const ImageDecoder& decode, std::string_view data_url);

}  // namespace ferrowyn
