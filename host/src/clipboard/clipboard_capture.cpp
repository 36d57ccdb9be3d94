// The capture steps over any ClipboardSource. The slot decides what is new; the per-format
// entries only spare re-reading and re-encoding a clipboard that has not changed.
#include "clipboard/clipboard_capture.h"

#include "clipboard/fingerprint.h"
#include "clipboard/image_prepare.h"
#include "clipboard/limits.h"
#include "clipboard/payload.h"
#include "common/base64.h"
#include "common/text_util.h"

namespace ferrowyn {
namespace {

constexpr char kEvent[] = "clipboard-changed";
constexpr char kDataUrlPrefix[] = "data:image/png;base64,";

}  // namespace

void ClipboardCapture::seed(ClipboardSource& source) {
    const auto text = source.read_text();
    if (!text || trim_white_space(*text).empty()) return;
    context_.slot.store(fingerprint_text(*text));
    // The text found at start counts as known, so it does not come back once a bitmap beside it
    // has been reported.
    text_.fingerprint = fingerprint_text(*text);
    text_.reported = true;
}

bool ClipboardCapture::capture(ClipboardSource& source) {
    const std::uint64_t generation = source.generation();
    captured_at_ = generation;
    captured_owner_ = source.owner_epoch();
    if (!fresh(concealed_at_, generation)) {
        // The owner's app first: a copy from an excluded app is not even asked for its formats.
        concealed_ = (context_.settings && context_.settings->has_exclusions() &&
                      context_.settings->excludes(source.owner_app_classes())) ||
                     source.concealed();
        concealed_at_ = generation;
    }
    if (concealed_) return false;
    if (!fresh(text_at_, generation)) {
        refresh_text(source);
        text_at_ = generation;
    }
    if (text_step(generation)) return true;
    if (!fresh(image_at_, generation)) {
        refresh_image(source);
        image_at_ = generation;
    }
    return image_step(generation);
}

void ClipboardCapture::refresh_text(ClipboardSource& source) {
    const auto text = source.read_text();
    TextEntry entry;
    entry.over_limit = source.skipped_text_bytes() > 0;
    if (text) {
        const std::string_view trimmed = trim_white_space(*text);
        entry.over_limit = trimmed.size() > MAX_TEXT_BYTES;
        entry.eligible = !trimmed.empty() && !entry.over_limit;
        if (entry.eligible) {
            entry.content = *text;
            entry.fingerprint = fingerprint_text(*text);
        }
    }
    entry.reported = entry.eligible && text_.reported && entry.fingerprint == text_.fingerprint;
    if (entry.over_limit && !text_.over_limit && context_.text_over_limit) {
        context_.text_over_limit();
    }
    text_ = std::move(entry);
}

std::optional<KeptClip> ClipboardCapture::known_content() const {
    if (!captured_at_ || concealed_) return std::nullopt;
    if (text_at_ == captured_at_ && text_.eligible) {
        if (!text_.reported && !context_.slot.covers(text_.fingerprint)) return std::nullopt;
        return KeptClip{false, text_.content, {}};
    }
    if (image_at_ == captured_at_ && image_.eligible && !image_.data_url.empty() &&
        (image_.reported || context_.slot.covers(image_.fingerprint))) {
        return KeptClip{true, {}, image_.data_url};
    }
    return std::nullopt;
}

void ClipboardCapture::refresh_image(ClipboardSource& source) {
    ImageEntry entry;
    if (const auto bitmap = source.read_bitmap()) entry = image_entry(*bitmap);
    entry.reported = entry.eligible && image_.reported && entry.fingerprint == image_.fingerprint;
    image_ = std::move(entry);
}

ClipboardCapture::ImageEntry ClipboardCapture::entry_for(const PreparedImage& image) {
    ImageEntry entry;
    entry.eligible = true;
    entry.fingerprint = fingerprint_bytes(image.png);
    if (data_url_length(image.png.size()) <= MAX_DATA_URL_LENGTH) {
        entry.data_url = kDataUrlPrefix + base64_encode(image.png);
    }
    entry.width = image.width;
    entry.height = image.height;
    return entry;
}

ClipboardCapture::ImageEntry ClipboardCapture::image_entry(const Bitmap& bitmap) const {
    const auto boxed = prepare_image(bitmap);
    if (!boxed) return {};
    ImageEntry entry = entry_for(*boxed);
    if (!entry.data_url.empty()) return entry;
    // Left to the watcher thread, without touching the slot, so the watcher still reports it.
    if (over_limit_ == OverLimit::BoxOnly) return {};
    // The same bitmap read again (its owner set it anew, or a read timed out): no new encodes.
    if (!image_.box_fingerprint.empty() && image_.box_fingerprint == entry.fingerprint) {
        return image_;
    }
    // Already reported smaller, or found too large at every size: the slot stands for it.
    if (context_.slot.covers(entry.fingerprint)) return entry;
    const auto smaller = shrink_to_fit(bitmap, *boxed);
    if (!smaller) return entry;
    ImageEntry shrunk = entry_for(*smaller);
    shrunk.box_fingerprint = entry.fingerprint;
    return shrunk;
}

// A clipboard holding a text and a different bitmap would otherwise be reported on every tick,
// each format taking the slot from the other. Once both were reported for what the clipboard
// holds now, the slot holding one of them stands for both.
bool ClipboardCapture::held_back_as_pair(bool self_reported, bool other_current,
                                         bool other_reported,
                                         const std::string& other_fingerprint) const {
    if (mode_ != CacheMode::Remember || !self_reported || !other_current || !other_reported) {
        return false;
    }
    return context_.slot.load() == other_fingerprint;
}

bool ClipboardCapture::text_step(std::uint64_t generation) {
    if (!text_.eligible) return false;
    const bool image_current = image_at_ == generation && image_.eligible;
    if (held_back_as_pair(text_.reported, image_current, image_.reported, image_.fingerprint)) {
        return false;
    }
    if (!context_.slot.record_if_changed(text_.fingerprint)) return false;
    text_.reported = true;
    context_.events.emit(
        kEvent, text_payload(text_.content, text_.fingerprint, context_.source_tag, copied_at()));
    return true;
}

bool ClipboardCapture::image_step(std::uint64_t generation) {
    if (!image_.eligible) return false;
    const bool text_current = text_at_ == generation && text_.eligible;
    if (held_back_as_pair(image_.reported, text_current, text_.reported, text_.fingerprint)) {
        return false;
    }
    // The slot also takes the fingerprint of the PNG in the 1600 box, so that PNG found again
    // (by the command, or after the memory above was lost) counts as reported.
    if (!context_.slot.record_if_changed(image_.fingerprint, image_.box_fingerprint)) return false;
    // Over the length limit at every size nothing is sent, but the slot keeps the fingerprint so
    // the same bitmap is not tried again.
    image_.reported = true;
    if (image_.data_url.empty()) return false;
    context_.events.emit(kEvent, image_payload(image_.width, image_.height, image_.fingerprint,
                                               image_.data_url, context_.source_tag, copied_at()));
    return true;
}

std::string ClipboardCapture::copied_at() const {
    return copied_at_text(context_.clock.wall_milliseconds());
}

}  // namespace ferrowyn
