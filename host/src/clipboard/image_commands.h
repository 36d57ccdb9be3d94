// The page's commands on the image store: keep an image the page received as a data URL, make
// a stored image's upload picture, and keep only the images the clip list still references.
#pragma once

#include <cstdint>
#include <span>

#include "bridge/command.h"
#include "clipboard/image_prepare.h"
#include "clipboard/image_store.h"
#include "common/result.h"
#include "platform/clipboard.h"

namespace ferrowyn {

// Decodes image bytes (PNG, JPEG or BMP) into what the store keeps: the PNG our own encoder makes
// of the pixels, so writing it back and reading it again gives the same fingerprint. Fails with
// "Invalid image data: " and the decoder's error.
Result<StorableImage> storable_image(std::span<const std::uint8_t> bytes,
                                     const ImageDecoder& decode);

// "store_image" {dataUrl} -> {fingerprint, width, height}. Fails with "Invalid image base64: ",
// "Invalid image data: " or "Failed to store image: " and why.
CommandHandler store_image_command(ImageStore& store, ImageDecoder decode);

// "get_image_upload" {fingerprint} -> {imageBase64, thumbnailBase64, width, height}: the data URL
// the web service gets (within its length limit), its size, and the thumbnail's data URL. Fails
// with "Failed to prepare image upload: " and why.
CommandHandler image_upload_command(const ImageStore& store, ImageDecoder decode);

// "retain_images" {fingerprints, pinned}: arrays of fingerprints, the first in list order (newest
// first) -> {count, bytes, evicted}. A member that is not an array of fingerprints rejects the
// call before anything is removed.
CommandHandler retain_images_command(ImageStore& store);

}  // namespace ferrowyn
