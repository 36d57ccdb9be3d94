// The "clipboard-changed" payload, with its members always present and in their fixed order.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

namespace ferrowyn {

// `copiedAt`: whole milliseconds since the Unix epoch in decimal; "0" for a clock before 1970.
std::string copied_at_text(std::int64_t wall_milliseconds);

nlohmann::ordered_json text_payload(const std::string& content, const std::string& content_hash,
                                    const std::string& source_tag, const std::string& copied_at);

// An image is kept by the host's store under `contentHash`, the fingerprint of its stored PNG;
// the page gets no image bytes, so `imageBase64` is null for images too.
nlohmann::ordered_json image_payload(std::uint32_t width, std::uint32_t height,
                                     const std::string& content_hash, const std::string& source_tag,
                                     const std::string& copied_at);

}  // namespace ferrowyn
