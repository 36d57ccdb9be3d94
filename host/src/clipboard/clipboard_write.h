// The two clipboard write commands: record the fingerprint of what is about to be written, then
// write it, so the watcher does not report the host's own write.
#pragma once

#include <string>
#include <string_view>

#include "clipboard/image_store.h"
#include "common/desktop_state.h"
#include "common/result.h"
#include "platform/clipboard.h"

namespace ferrowyn {

// Fails with "Failed to copy text: " and the clipboard's error text.
Status write_clipboard_text(FingerprintSlot& slot, ClipboardWriter& writer, const std::string& text,
                            bool concealed);

// Writes as write_clipboard_text, but only while the clipboard's text still has the fingerprint
// `expected`; answers whether it wrote. With other text, an image or nothing readable on the
// clipboard it leaves the clipboard and the slot alone: clearing a copied secret this way never
// wipes a newer copy. The check and the write run back to back on the caller's (GUI) thread.
Result<bool> write_clipboard_text_if_unchanged(FingerprintSlot& slot, ClipboardSource& current,
                                               ClipboardWriter& writer, const std::string& text,
                                               bool concealed, std::string_view expected);

// Takes the base64 after the first comma of `data_url` (the whole text without one). Fails with
// one of "Invalid image base64: ", "Invalid image data: " and "Failed to copy image: " followed
// by the lower layer's error text. The slot is left alone only when the base64 is invalid.
Status write_clipboard_image(FingerprintSlot& slot, ClipboardWriter& writer,
                             const ImageDecoder& decode, std::string_view data_url);

// Writes the stored image with `fingerprint` at its stored size, recording its fingerprint
// first as write_clipboard_image does. Fails with "Failed to copy image: " when the image is not
// stored (the slot is left alone then), or as write_clipboard_image does.
Status write_stored_image(FingerprintSlot& slot, ClipboardWriter& writer,
                          const ImageDecoder& decode, const ImageStore& store,
                          std::string_view fingerprint);

}  // namespace ferrowyn
