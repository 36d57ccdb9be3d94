// Turning a clipboard bitmap into the PNG bytes that are fingerprinted and reported.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/clipboard.h"

namespace ferrowyn {

struct PreparedImage {
    std::vector<std::uint8_t> png;
    std::uint32_t width;
    std::uint32_t height;
};

// Checks the pixel data, scales the bitmap into the 1600 x 1600 box when it is larger and
// encodes it as PNG. Answers nullopt for empty or short pixel data or an encoder failure.
std::optional<PreparedImage> prepare_image(const Bitmap& bitmap);

// The length of the data URL carrying `png_bytes` bytes of PNG, prefix included.
std::size_t data_url_length(std::size_t png_bytes);

// For a bitmap whose PNG in the 1600 box (`boxed`, from prepare_image) makes a data URL over
// MAX_DATA_URL_LENGTH: scales the bitmap down further, each side by 0.75 per step with the aspect
// ratio kept, and encodes each step until its data URL fits. Answers nullopt when the longer side
// would drop below MIN_SHRUNK_SIDE first or an encoding fails.
std::optional<PreparedImage> shrink_to_fit(const Bitmap& bitmap, const PreparedImage& boxed);

}  // namespace ferrowyn
