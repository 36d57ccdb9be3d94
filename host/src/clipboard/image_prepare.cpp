// Validation, downscale and encoding, in the order the watcher applies them.
#include "clipboard/image_prepare.h"

#include <algorithm>
#include <cmath>

#include "clipboard/downscale.h"
#include "clipboard/limits.h"
#include "clipboard/png_codec.h"
#include "platform/bitmap_checks.h"

namespace ferrowyn {
namespace {

constexpr std::size_t kDataUrlPrefixLength = sizeof("data:image/png;base64,") - 1;
constexpr double kShrinkStep = 0.75;

std::optional<PreparedImage> encode_at(const Bitmap& bitmap, Size target) {
    const bool scale = target != Size{bitmap.width, bitmap.height};
    auto png = scale ? encode_png(resample_linear(bitmap, target)) : encode_png(bitmap);
    if (!png || png->empty()) return std::nullopt;
    return PreparedImage{std::move(*png), target.width, target.height};
}

}  // namespace

std::optional<PreparedImage> prepare_image(const Bitmap& bitmap, std::uint32_t box) {
    if (bitmap.pixels.empty() || !has_complete_pixels(bitmap)) return std::nullopt;
    if (bitmap.width == 0 || bitmap.height == 0) return std::nullopt;
    return encode_at(bitmap, fit_within({bitmap.width, bitmap.height}, box));
}

std::optional<StorableImage> prepare_stored_image(const Bitmap& bitmap) {
    auto image = prepare_image(bitmap, MAX_STORED_IMAGE_SIDE);
    if (!image) return std::nullopt;
    auto thumbnail = encode_at(bitmap, fit_within({bitmap.width, bitmap.height}, THUMBNAIL_SIDE));
    if (!thumbnail) return std::nullopt;
    return StorableImage{std::move(*image), std::move(thumbnail->png)};
}

std::size_t data_url_length(std::size_t png_bytes) {
    return kDataUrlPrefixLength + (png_bytes + 2) / 3 * 4;
}

std::optional<PreparedImage> shrink_to_fit(const Bitmap& bitmap, const PreparedImage& boxed) {
    const double longer = std::max(boxed.width, boxed.height);
    for (double factor = kShrinkStep;; factor *= kShrinkStep) {
        const auto side = static_cast<std::uint32_t>(std::round(longer * factor));
        if (side < MIN_SHRUNK_SIDE) return std::nullopt;
        auto image = encode_at(bitmap, fit_within({bitmap.width, bitmap.height}, side));
        if (!image) return std::nullopt;
        if (data_url_length(image->png.size()) <= MAX_DATA_URL_LENGTH) return image;
    }
}

}  // namespace ferrowyn
