// What a write offers, built once: every text type shares one copy of the bytes.
#include "platform/linux/wayland_clipboard_writer.h"

#include <QBuffer>
#include <QImage>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/bitmap_checks.h"
#include "platform/concealment.h"
#include "platform/linux/offer_types.h"

namespace ferrowyn {
namespace {

std::shared_ptr<const std::vector<std::uint8_t>> bytes_of(std::string_view text) {
    return std::make_shared<const std::vector<std::uint8_t>>(text.begin(), text.end());
}

}  // namespace

Status WaylandClipboardWriter::set_text(const std::string& text, bool concealed) {
    std::vector<WaylandDataControl::Offered> offer;
    const auto bytes = bytes_of(text);
    for (const std::string_view type : text_offer_types())
        offer.push_back({std::string(type), bytes});
    if (concealed)
        offer.push_back({kPasswordManagerHintFormat, bytes_of(kPasswordManagerHintSecret)});
    return control_->set_selection(std::move(offer));
}

Status WaylandClipboardWriter::set_image(const Bitmap& image) {
    if (!has_complete_pixels(image) || image.width == 0 || image.height == 0) {
        return Error{"the image has no pixels"};
    }
    const QImage view(image.pixels.data(), static_cast<int>(image.width),
                      static_cast<int>(image.height), static_cast<qsizetype>(image.width) * 4,
                      QImage::Format_RGBA8888);
    QByteArray png;
    QBuffer buffer(&png);
    if (!buffer.open(QIODevice::WriteOnly) || !view.save(&buffer, "PNG")) {
        return Error{"the image could not be encoded as PNG"};
    }
    const auto* data = reinterpret_cast<const std::uint8_t*>(png.constData());
    auto bytes = std::make_shared<const std::vector<std::uint8_t>>(data, data + png.size());
    return control_->set_selection({{"image/png", std::move(bytes)}});
}

}  // namespace ferrowyn
