// QImageReader with an explicit format; converting to RGBA8888 (not the premultiplied form) keeps
// every pixel of a transparent image.
#include "clipboard/qt_image_decoder.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>
#include <cstring>

#include "clipboard/image_format.h"

namespace ferrowyn {
namespace {

constexpr int kAllocationLimitMiB = 512;

const char* reader_format(ImageFormat format) {
    switch (format) {
        case ImageFormat::Png:
            return "png";
        case ImageFormat::Jpeg:
            return "jpeg";
        case ImageFormat::Bmp:
            return "bmp";
    }
    return "";
}

}  // namespace

Result<Bitmap> decode_image(std::span<const std::uint8_t> bytes) {
    const auto format = detect_image_format(bytes);
    if (!format) return Error{"The image format could not be determined"};
    QByteArray data = QByteArray::fromRawData(reinterpret_cast<const char*>(bytes.data()),
                                              static_cast<qsizetype>(bytes.size()));
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, reader_format(*format));
    reader.setAllocationLimit(kAllocationLimitMiB);
    reader.setAutoTransform(false);
    const QImage image = reader.read();
    if (image.isNull()) return Error{reader.errorString().toStdString()};
    const QImage rgba = image.convertToFormat(QImage::Format_RGBA8888);
    if (rgba.isNull()) return Error{"The image could not be converted to RGBA"};
    Bitmap bitmap{
        static_cast<std::uint32_t>(rgba.width()), static_cast<std::uint32_t>(rgba.height()), {}};
    const std::size_t row = std::size_t{bitmap.width} * 4;
    bitmap.pixels.resize(row * bitmap.height);
    for (int y = 0; y < rgba.height(); ++y) {
        std::memcpy(bitmap.pixels.data() + row * y, rgba.constScanLine(y), row);
    }
    return bitmap;
}

}  // namespace ferrowyn
