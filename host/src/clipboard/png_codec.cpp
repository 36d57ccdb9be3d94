// PNG through libpng's row writer with fixed settings: every row filtered by its difference to
// the row above, compressed as runs (zlib's RLE strategy). On screenshots and photos that is three
// to four times faster than choosing a filter per row at level 3, and the files come out no
// larger; the same pixels always give the same bytes.
#include "clipboard/png_codec.h"

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <csetjmp>
#include <new>

#include "platform/bitmap_checks.h"

namespace ferrowyn {
namespace {

constexpr int kCompressionLevel = 1;

void append(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
    bool grown = true;
    try {
        out->insert(out->end(), data, data + length);
    } catch (const std::bad_alloc&) {
        grown = false;
    }
    // Outside the handler: png_error leaves by longjmp, which must not cross a live catch.
    if (!grown) png_error(png, "out of memory");
}

void no_flush(png_structp) {}

// Runs the libpng calls; answers false when libpng reported an error. Kept free of objects with
// destructors, since an error returns here by longjmp.
bool write_png(png_structp png, png_infop info, const Bitmap& image,
               std::vector<std::uint8_t>* out) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_write_fn(png, out, append, no_flush);
    png_set_IHDR(png, info, image.width, image.height, 8, PNG_COLOR_TYPE_RGB_ALPHA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, kCompressionLevel);
    png_set_compression_strategy(png, Z_RLE);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_UP);
    png_write_info(png, info);
    const std::size_t stride = std::size_t{image.width} * 4;
    for (std::uint32_t y = 0; y < image.height; ++y) {
        png_write_row(png, image.pixels.data() + stride * y);
    }
    png_write_end(png, info);
    return true;
}

std::uint32_t big_endian_at(std::span<const std::uint8_t> bytes, std::size_t at) {
    return std::uint32_t{bytes[at]} << 24 | std::uint32_t{bytes[at + 1]} << 16 |
           std::uint32_t{bytes[at + 2]} << 8 | std::uint32_t{bytes[at + 3]};
}

}  // namespace

std::optional<Size> png_size(std::span<const std::uint8_t> bytes) {
    // The signature, then the IHDR chunk: length, "IHDR", width, height.
    constexpr std::array<std::uint8_t, 16> kStart{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n',
                                                  0,    0,   0,   13,  'I',  'H',  'D',  'R'};
    if (bytes.size() < 24 || !std::equal(kStart.begin(), kStart.end(), bytes.begin())) {
        return std::nullopt;
    }
    return Size{big_endian_at(bytes, 16), big_endian_at(bytes, 20)};
}

std::optional<std::vector<std::uint8_t>> encode_png(const Bitmap& image) {
    if (!has_complete_pixels(image) || image.width == 0 || image.height == 0) return std::nullopt;
    if (image.width > PNG_USER_WIDTH_MAX || image.height > PNG_USER_HEIGHT_MAX) return std::nullopt;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return std::nullopt;
    png_infop info = png_create_info_struct(png);
    std::vector<std::uint8_t> out;
    const bool written = info && write_png(png, info, image, &out);
    png_destroy_write_struct(&png, &info);
    if (!written) return std::nullopt;
    return out;
}

}  // namespace ferrowyn
