// Fingerprint first, then the write: a failure later leaves the slot pointing at content that
// is not on the clipboard, so the next tick reports whatever is there.
#include "clipboard/clipboard_write.h"

#include <cstdint>
#include <optional>
#include <vector>

#include "clipboard/fingerprint.h"
#include "common/base64.h"

namespace ferrowyn {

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
    const std::size_t comma = data_url.find(',');
    const std::string_view encoded =
        comma == std::string_view::npos ? data_url : data_url.substr(comma + 1);
    const auto decoded = base64_decode(encoded);
    if (!decoded) return Error{"Invalid image base64: " + decoded.error().message};
    const std::vector<std::uint8_t>& bytes = decoded.value();
    slot.store(fingerprint_bytes(bytes));
    const auto image = decode(bytes);
    if (!image) return Error{"Invalid image data: " + image.error().message};
    if (const Status written = writer.set_image(image.value()); !written) {
        return Error{"Failed to copy image: " + written.error().message};
    }
    return {};
}

}  // namespace ferrowyn
