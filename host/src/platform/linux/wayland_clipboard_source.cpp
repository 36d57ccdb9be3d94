// Reads the selection's best type for each step through a pipe, on the caller's thread.
#include "platform/linux/wayland_clipboard_source.h"

#include <algorithm>
#include <utility>

#include "platform/concealment.h"
#include "platform/linux/offer_types.h"

namespace ferrowyn {
namespace {

// The hint is one short word.
constexpr std::size_t kMaxHintBytes = 64;

}  // namespace

WaylandClipboardSource::WaylandClipboardSource(std::shared_ptr<WaylandDataControl> control,
                                               ImageDecoder decode, WaylandReadLimits limits)
    : control_(std::move(control)), decode_(std::move(decode)), limits_(limits) {}

std::uint64_t WaylandClipboardSource::generation() {
    const std::uint64_t serial = control_->selection().serial;
    if (serial != seen_serial_) {
        seen_serial_ = serial;
        ++generation_;
    }
    return generation_;
}

Received WaylandClipboardSource::fetch(std::uint64_t serial, const std::string& mime,
                                       const ReceiveLimits& limits) {
    const std::optional<UniqueFd> pipe = control_->receive(serial, mime);
    Received received = pipe ? receive_all(*pipe, limits) : Received{};
    if (received.end == ReceiveEnd::TimedOut || received.end == ReceiveEnd::Failed) ++generation_;
    return received;
}

bool WaylandClipboardSource::concealed() {
    const auto selection = control_->selection();
    switch (concealment_of(selection.types)) {
        case Concealment::Open:
            return false;
        case Concealment::Concealed:
            return true;
        case Concealment::AskHint:
            break;
    }
    const ReceiveLimits limits{kMaxHintBytes, limits_.text.idle, limits_.text.total};
    const Received hint = fetch(selection.serial, kPasswordManagerHintFormat, limits);
    if (hint.end == ReceiveEnd::TooLarge) return false;
    return hint.end != ReceiveEnd::Complete || hint_says_secret(hint.bytes);
}

std::optional<std::string> WaylandClipboardSource::read_text() {
    skipped_text_bytes_ = 0;
    const auto selection = control_->selection();
    for (const OfferedText& type : text_types_in_order(selection.types)) {
        ReceiveLimits limits = limits_.text;
        limits.max_bytes = std::min(limits.max_bytes, text_fetch_limit(type.format.encoding));
        const Received text = fetch(selection.serial, type.mime, limits);
        if (text.end == ReceiveEnd::TooLarge) {
            // A pipe tells no size before it is read: the text is at least one byte over.
            skipped_text_bytes_ = limits.max_bytes + 1;
            return std::nullopt;
        }
        if (text.end != ReceiveEnd::Complete) return std::nullopt;
        // A format whose bytes are not what it promises (a URI list of no local files) gives way
        // to the next one offered.
        if (auto decoded = decode_text(type.format.encoding, "", text.bytes)) return decoded;
    }
    return std::nullopt;
}

std::optional<Bitmap> WaylandClipboardSource::read_bitmap() {
    const auto selection = control_->selection();
    for (const std::string& type : image_types_in_order(selection.types)) {
        const Received image = fetch(selection.serial, type, limits_.image);
        if (image.end != ReceiveEnd::Complete) continue;
        auto decoded = decode_(image.bytes);
        if (decoded) return std::move(decoded).value();
    }
    return std::nullopt;
}

}  // namespace ferrowyn
