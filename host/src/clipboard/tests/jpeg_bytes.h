// JPEG bytes of a bitmap, made with Qt's writer, for the tests of images that are not our PNG.
#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <cstdint>
#include <vector>

#include "platform/clipboard.h"

namespace ferrowyn::testing {

inline std::vector<std::uint8_t> jpeg_of(const Bitmap& b) {
    const QImage image(b.pixels.data(), static_cast<int>(b.width), static_cast<int>(b.height),
                       QImage::Format_RGBA8888);
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.convertToFormat(QImage::Format_RGB888).save(&buffer, "JPEG", 90);
    return {data.begin(), data.end()};
}

}  // namespace ferrowyn::testing
