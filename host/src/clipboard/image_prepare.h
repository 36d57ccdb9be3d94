// Turning a clipboard bitmap into the PNG bytes that are stored and fingerprinted, its thumbnail,
// and the smaller PNG that fits the web service's data-URL limit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "clipboard/limits.h"
#include "platform/clipboard.h"

namespace ferrowyn {

// Images are stored at full size up to this side; larger ones are scaled down to fit.
inline constexpr std::uint32_t MAX_STORED_IMAGE_SIDE = 4096;
// The longer side of a thumbnail.
inline constexpr std::uint32_t THUMBNAIL_SIDE = 96;

struct PreparedImage {
    std::vector<std::uint8_t> png;
    std::uint32_t width;
    std::uint32_t height;
};

// Checks the pixel data, scales the bitmap into a `box` x `box` square when it is larger and
// encodes it as PNG. Answers nullopt for empty or short pixel data or an encoder failure.
std::optional<PreparedImage> prepare_image(const Bitmap& bitmap,
                                           std::uint32_t box = MAX_IMAGE_SIDE);

// What the store keeps of a bitmap: the PNG in the 4096 box, whose fingerprint names it, and
// the PNG of its thumbnail.
struct StorableImage {
    PreparedImage image;
    std::vector<std::uint8_t> thumbnail;
};

// Answers nullopt as prepare_image does.
std::optional<StorableImage> prepare_stored_image(const Bitmap& bitmap);

// The length of the data URL carrying `png_bytes` bytes of PNG, prefix included.
std::size_t data_url_length(std::size_t png_bytes);

// For a bitmap whose PNG in the 1600 box (`boxed`, from prepare_image) makes a data URL over
// MAX_DATA_URL_LENGTH: scales the bitmap down further, each side by 0.75 per step with the aspect
// ratio kept, and encodes each step until its data URL fits. Answers nullopt when the longer side
// would drop below MIN_SHRUNK_SIDE first or an encoding fails.
std::optional<PreparedImage> shrink_to_fit(const Bitmap& bitmap, const PreparedImage& boxed);

}  // namespace ferrowyn
