// QClipboard on the GUI thread. Qt reports no write errors, so a write counts as failed when the
// process does not own the clipboard afterwards.
#include "platform/linux/clipboard_qt.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>

#include "clipboard/file_list.h"
#include "common/text_util.h"
#include "platform/bitmap_checks.h"
#include "platform/concealment.h"

namespace ferrowyn {
namespace {

const QMimeData* current() {
    QClipboard* clipboard = QGuiApplication::clipboard();
    return clipboard ? clipboard->mimeData(QClipboard::Clipboard) : nullptr;
}

Status publish(std::unique_ptr<QMimeData> data) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard) return Error{"no clipboard is available"};
    clipboard->setMimeData(data.release(), QClipboard::Clipboard);
    if (clipboard->supportsSelection() && !clipboard->ownsClipboard()) {
        return Error{"the clipboard could not be taken over"};
    }
    return {};
}

// Qt keeps an image as a variant, not as bytes of its format name.
constexpr const char* kQtImageFormat = "application/x-qt-image";
constexpr const char* kUriListFormat = "text/uri-list";
constexpr const char* kGnomeCopiedFilesFormat = "x-special/gnome-copied-files";

bool path_exists(const std::string& path) {
    std::error_code failure;
    return std::filesystem::exists(path, failure);
}

}  // namespace

bool QtClipboardSource::concealed() {
    const QMimeData* data = current();
    if (!data) return false;
    return data->hasFormat(kConcealedTypeFormat) ||
           (data->hasFormat(kPasswordManagerHintFormat) &&
            data->data(kPasswordManagerHintFormat) == kPasswordManagerHintSecret);
}

std::optional<std::string> QtClipboardSource::read_text() {
    const QMimeData* data = current();
    if (!data || !data->hasText()) return std::nullopt;
    const QByteArray utf8 = data->text().toUtf8();
    return to_valid_utf8(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
}

std::optional<Bitmap> QtClipboardSource::read_bitmap() {
    const QMimeData* data = current();
    if (!data || !data->hasImage()) return std::nullopt;
    const QImage image = qvariant_cast<QImage>(data->imageData());
    if (image.isNull()) return std::nullopt;
    const QImage rgba = image.convertToFormat(QImage::Format_RGBA8888);
    Bitmap bitmap{
        static_cast<std::uint32_t>(rgba.width()), static_cast<std::uint32_t>(rgba.height()), {}};
    const std::size_t row = std::size_t{bitmap.width} * 4;
    bitmap.pixels.resize(row * bitmap.height);
    for (int y = 0; y < rgba.height(); ++y) {
        std::memcpy(bitmap.pixels.data() + row * static_cast<std::size_t>(y), rgba.constScanLine(y),
                    row);
    }
    return bitmap;
}

Status QtClipboardWriter::set_text(const std::string& text, bool concealed) {
    auto data = std::make_unique<QMimeData>();
    data->setText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    if (concealed) {
        data->setData(kPasswordManagerHintFormat, kPasswordManagerHintSecret);
    } else if (const auto paths = file_paths_of(text, path_exists)) {
        // A clip of existing files' paths (a file copy captured earlier) pastes as those files in
        // a file manager, and as their paths everywhere else.
        const std::string uris = uri_list_of(*paths);
        const std::string gnome = gnome_copied_files_of(*paths);
        data->setData(kUriListFormat, QByteArray(uris.data(), static_cast<qsizetype>(uris.size())));
        data->setData(kGnomeCopiedFilesFormat,
                      QByteArray(gnome.data(), static_cast<qsizetype>(gnome.size())));
    }
    return publish(std::move(data));
}

Status QtClipboardWriter::set_image(const Bitmap& image) {
    return set_image_with_png(image, {});
}

// Qt hands out bytes set for a format as they are and encodes the image only for the others.
Status QtClipboardWriter::set_image_with_png(const Bitmap& image,
                                             std::span<const std::uint8_t> png) {
    if (!has_complete_pixels(image) || image.width == 0 || image.height == 0) {
        return Error{"the image has no pixels"};
    }
    const QImage view(image.pixels.data(), static_cast<int>(image.width),
                      static_cast<int>(image.height), static_cast<qsizetype>(image.width) * 4,
                      QImage::Format_RGBA8888);
    auto data = std::make_unique<QMimeData>();
    data->setImageData(view.copy());
    if (!png.empty()) {
        data->setData("image/png", QByteArray(reinterpret_cast<const char*>(png.data()),
                                              static_cast<qsizetype>(png.size())));
    }
    return publish(std::move(data));
}

Status offer_clipboard_as_selection() {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard || !clipboard->supportsSelection()) return {};
    const QMimeData* source = current();
    if (!source) return Error{"the clipboard cannot be read"};
    auto copy = std::make_unique<QMimeData>();
    if (source->hasImage()) copy->setImageData(source->imageData());
    for (const QString& format : source->formats()) {
        if (format != kQtImageFormat) copy->setData(format, source->data(format));
    }
    clipboard->setMimeData(copy.release(), QClipboard::Selection);
    return {};
}

}  // namespace ferrowyn
