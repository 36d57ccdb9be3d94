// PNG encoding of 8-bit RGBA bitmaps: the same pixels always give the same bytes, because the
// image fingerprint is taken over them.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "clipboard/downscale.h"
#include "platform/clipboard.h"

namespace ferrowyn {

// Encodes the first width x height x 4 bytes of `image` as an 8-bit RGBA PNG, straight (never
// premultiplied) alpha, fixed compression settings. Answers nullopt when the pixel data is short
// or the encoder fails.
std::optional<std::vector<std::uint8_t>> encode_png(const Bitmap& image);

// The width and height a PNG's header states; nullopt when `bytes` does not begin like a PNG.
std::optional<Size> png_size(std::span<const std::uint8_t> bytes);

}  // namespace ferrowyn
