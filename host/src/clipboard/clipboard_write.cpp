// Fingerprint first, then the write: a failure later leaves the slot pointing at content that
// is not on the clipboard, so the next tick reports whatever is there.
#include "clipboard/clipboard_write.h"

#include <cstdint>
#include <optional>
#include <vector>

#include "clipboard/fingerprint.h"
#include "clipboard/image_upload.h"

namespace ferrowyn {
namespace {

// `png_as_is`: the bytes are the store's PNG, which may go to the clipboard as they are.
Status write_image_bytes(FingerprintSlot& slot, ClipboardWriter& writer, const ImageDecoder& decode,
                         std::span<const std::uint8_t> bytes, bool png_as_is) {
    slot.store(fingerprint_bytes(bytes));
    const auto image = decode(bytes);
    if (!image) return Error{"Invalid image data: " + image.error().message};
    const Status written = png_as_is ? writer.set_image_with_png(image.value(), bytes)
                                     : writer.set_image(image.value());
    if (!written) {
        return Error{"Failed to copy image: " + written.error().message};
    }
    return {};
}

}  // namespace

Status write_clipboard_text(FingerprintSlot& slot, ClipboardWriter& writer, const std::string& text,
                            bool concealed) {
    slot.store(fingerprint_text(text));
    if (const Status written = writer.set_text(text, concealed); !written) {
        return Error{"Failed to copy text: " + written.error().message};
    }
    return {};
}

Result<bool> write_clipboard_text_if_unchanged(FingerprintSlot& slot, ClipboardSource& current,
                                               ClipboardWriter& writer, const std::string& text,
                                               bool concealed, std::string_view expected) {
    const std::optional<std::string> now = current.read_text();
    if (!now || fingerprint_text(*now) != expected) return false;
    if (const Status written = write_clipboard_text(slot, writer, text, concealed); !written) {
        return written.error();
    }
    return true;
}

Status write_clipboard_image(FingerprintSlot& slot, ClipboardWriter& writer,
                             const ImageDecoder& decode, std::string_view data_url) {
    const auto bytes = data_url_bytes(data_url);
    if (!bytes) return bytes.error();
    return write_image_bytes(slot, writer, decode, bytes.value(), false);
}

Status write_stored_image(FingerprintSlot& slot, ClipboardWriter& writer,
                          const ImageDecoder& decode, const ImageStore& store,
                          std::string_view fingerprint) {
    const auto png = store.read(fingerprint);
    if (!png) return Error{"Failed to copy image: the image is no longer stored"};
    return write_image_bytes(slot, writer, decode, *png, true);
}

}  // namespace ferrowyn
