// Size arithmetic on bitmaps that cannot overflow.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/clipboard.h"

namespace ferrowyn {

// width x height x 4, or nullopt when the product does not fit in 64 bits.
inline std::optional<std::uint64_t> pixel_bytes(std::uint32_t width, std::uint32_t height) {
    const std::uint64_t pixels = std::uint64_t{width} * height;
    if (pixels > UINT64_MAX / 4) return std::nullopt;
    return pixels * 4;
}

// True when `image` holds at least width x height x 4 bytes of pixel data.
inline bool has_complete_pixels(const Bitmap& image) {
    const auto needed = pixel_bytes(image.width, image.height);
    return needed && image.pixels.size() >= *needed;
}

}  // namespace ferrowyn
