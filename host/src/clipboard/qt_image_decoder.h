// Decoding PNG, JPEG and BMP bytes with Qt's image readers; usable from any thread.
#pragma once

#include <cstdint>
#include <span>

#include "common/result.h"
#include "platform/clipboard.h"

namespace ferrowyn {

// Picks the reader from the bytes' magic number, never from a name or media type, and limits
// decoding to 512 MiB. Answers straight-alpha RGBA pixels or the reader's error.
Result<Bitmap> decode_image(std::span<const std::uint8_t> bytes);

}  // namespace ferrowyn
