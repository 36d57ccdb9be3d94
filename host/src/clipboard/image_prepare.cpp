// Validation, downscale and encoding, in the order the watcher applies them.
#include "clipboard/image_prepare.h"

#include "clipboard/downscale.h"
#include "clipboard/limits.h"
#include "clipboard/png_codec.h"
#include "platform/bitmap_checks.h"

namespace ferrowyn {

std::optional<PreparedImage> prepare_image(const Bitmap& bitmap) {
    if (bitmap.pixels.empty() || !has_complete_pixels(bitmap)) return std::nullopt;
    if (bitmap.width == 0 || bitmap.height == 0) return std::nullopt;
    const Size target = fit_within({bitmap.width, bitmap.height}, MAX_IMAGE_SIDE);
    const bool scale = target != Size{bitmap.width, bitmap.height};
    auto png = scale ? encode_png(resample_linear(bitmap, target)) : encode_png(bitmap);
    if (!png || png->empty()) return std::nullopt;
    return PreparedImage{std::move(*png), target.width, target.height};
}

}  // namespace ferrowyn
