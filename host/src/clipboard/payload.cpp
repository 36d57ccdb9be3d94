// Builds ClipboardPayload records member by member so the order is the one the page expects.
#include "clipboard/payload.h"

namespace ferrowyn {

// A time before the epoch is written as "0", so the text never carries a minus sign: -5 gives "0"
// and 1500 gives "1500".
std::string copied_at_text(std::int64_t wall_milliseconds) {
    return std::to_string(wall_milliseconds < 0 ? 0 : wall_milliseconds);
}

// ordered_json keeps members in the order they are first assigned, so moving a line here changes
// the record. The image record has the same eight keys in the same order; members that do not
// apply are null, not left out.
nlohmann::ordered_json text_payload(const std::string& content, const std::string& content_hash,
                                    const std::string& source_tag, const std::string& copied_at) {
    nlohmann::ordered_json payload;
    payload["kind"] = "text";
    payload["content"] = content;
    payload["contentHash"] = content_hash;
    payload["imageBase64"] = nullptr;
    payload["width"] = nullptr;
    payload["height"] = nullptr;
    payload["sourceDomain"] = source_tag;
    payload["copiedAt"] = copied_at;
    return payload;
}

nlohmann::ordered_json image_payload(std::uint32_t width, std::uint32_t height,
                                     const std::string& content_hash, const std::string& source_tag,
                                     const std::string& copied_at) {
    nlohmann::ordered_json payload;
    payload["kind"] = "image";
    // An image has no text of its own, so a label stands in: 800 by 600 gives "Clipboard Image
    // (800x600)".
    payload["content"] =
        "Clipboard Image (" + std::to_string(width) + "x" + std::to_string(height) + ")";
    payload["contentHash"] = content_hash;
    // Null for an image as well: the record carries its size and hash but not the picture's bytes.
    payload["imageBase64"] = nullptr;
    payload["width"] = width;
    payload["height"] = height;
    payload["sourceDomain"] = source_tag;
    payload["copiedAt"] = copied_at;
    return payload;
}

}  // namespace ferrowyn
