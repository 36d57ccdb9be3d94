// The picture an image clip carries to the web service: a PNG data URL within the service's
// length limit, made from the stored full-size PNG when the clip is uploaded.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/result.h"
#include "platform/clipboard.h"

namespace ferrowyn {

struct UploadImage {
    std::string data_url;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

// "data:image/png;base64," and the base64 of `png`.
std::string png_data_url(std::span<const std::uint8_t> png);

// The bytes of the base64 after the first comma of `data_url` (the whole text without one);
// nothing before the comma is looked at. Fails with "Invalid image base64: " and why.
Result<std::vector<std::uint8_t>> data_url_bytes(std::string_view data_url);

// The stored PNG itself when it fits the 1600 box and its data URL fits MAX_DATA_URL_LENGTH;
// otherwise the image decoded, scaled into the 1600 box and, while its data URL is still too
// long, further down. Fails with "Failed to prepare image upload: " and why.
Result<UploadImage> upload_image(std::span<const std::uint8_t> stored_png,
                                 const ImageDecoder& decode);

}  // namespace ferrowyn
