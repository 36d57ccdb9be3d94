// What a write offers, built once: every text type shares one copy of the bytes.
#include "platform/linux/wayland_clipboard_writer.h"

#include <cstdint>
#include <string>
#include <vector>

#include "clipboard/png_codec.h"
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
    for (const std::string_view type : text_offer_types()) {
        offer.push_back({std::string(type), bytes});
    }
    if (concealed) {
        offer.push_back({kPasswordManagerHintFormat, bytes_of(kPasswordManagerHintSecret)});
    }
    return control_->set_selection(std::move(offer));
}

Status WaylandClipboardWriter::set_image(const Bitmap& image) {
    if (image.width == 0 || image.height == 0) return Error{"the image has no pixels"};
    auto png = encode_png(image);
    if (!png) return Error{"the image could not be encoded as PNG"};
    return control_->set_selection(
        {{"image/png", std::make_shared<const std::vector<std::uint8_t>>(std::move(*png))}});
}

}  // namespace ferrowyn
