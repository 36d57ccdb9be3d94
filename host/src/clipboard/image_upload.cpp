// Most screenshots go up as they are stored; photos are decoded once and scaled down.
#include "clipboard/image_upload.h"

#include "clipboard/image_prepare.h"
#include "clipboard/limits.h"
#include "clipboard/png_codec.h"
#include "common/base64.h"

namespace ferrowyn {
namespace {

constexpr char kPrefix[] = "Failed to prepare image upload: ";

UploadImage upload_of(const PreparedImage& image) {
    return {png_data_url(image.png), image.width, image.height};
}

}  // namespace

std::string png_data_url(std::span<const std::uint8_t> png) {
    return "data:image/png;base64," + base64_encode(png);
}

Result<std::vector<std::uint8_t>> data_url_bytes(std::string_view data_url) {
    const std::size_t comma = data_url.find(',');
    // "data:image/png;base64,AAAA" and plain "AAAA" decode to the same bytes.
    auto decoded =
        base64_decode(comma == std::string_view::npos ? data_url : data_url.substr(comma + 1));
    if (!decoded) return Error{"Invalid image base64: " + decoded.error().message};
    return std::move(decoded).value();
}

Result<UploadImage> upload_image(std::span<const std::uint8_t> stored_png,
                                 const ImageDecoder& decode) {
    const auto size = png_size(stored_png);
    // An unchanged size from fit_within means the image is already inside the box. The URL's
    // length is computed from the byte count, so nothing is encoded just to be measured. If the
    // size cannot be read, the decoder below gets its turn and supplies the error.
    if (size && fit_within(*size, MAX_IMAGE_SIDE) == *size &&
        data_url_length(stored_png.size()) <= MAX_DATA_URL_LENGTH) {
        return UploadImage{png_data_url(stored_png), size->width, size->height};
    }
    const auto bitmap = decode(stored_png);
    if (!bitmap) return Error{kPrefix + bitmap.error().message};
    const auto boxed = prepare_image(bitmap.value(), MAX_IMAGE_SIDE);
    // The prefix is a character array, and two of those cannot be added, hence the std::string;
    // above, the message already is one.
    if (!boxed) return Error{std::string(kPrefix) + "the image could not be encoded"};
    if (data_url_length(boxed->png.size()) <= MAX_DATA_URL_LENGTH) return upload_of(*boxed);
    // Shrinking is given the full-size bitmap along with the boxed result, so the image is decoded
    // only once.
    const auto smaller = shrink_to_fit(bitmap.value(), *boxed);
    if (!smaller) return Error{std::string(kPrefix) + "the image is too large even scaled down"};
    return upload_of(*smaller);
}

}  // namespace ferrowyn
