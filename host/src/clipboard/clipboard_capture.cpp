// The capture steps over any ClipboardSource. The slot decides what is new; the per-format
// entries only spare re-reading and re-encoding a clipboard that has not changed.
#include "clipboard/clipboard_capture.h"

#include "clipboard/fingerprint.h"
#include "clipboard/limits.h"
#include "clipboard/payload.h"
#include "common/text_util.h"

namespace ferrowyn {
namespace {

constexpr char kEvent[] = "clipboard-changed";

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
    // The writer takes an image back from the store: a reported one is there; one the page knows
    // by the slot alone (the host's own write) only when the store still holds it.
    const auto stored = [this] {
        return context_.images != nullptr && context_.images->contains(image_.fingerprint);
    };
    if (image_at_ == captured_at_ && image_.eligible &&
        (image_.reported || (context_.slot.covers(image_.fingerprint) && stored()))) {
        return KeptClip{true, {}, image_.fingerprint};
    }
    return std::nullopt;
}

void ClipboardCapture::refresh_image(ClipboardSource& source) {
    ImageEntry entry;
    if (const auto bitmap = source.read_bitmap()) entry = image_entry(*bitmap);
    entry.reported = entry.eligible && image_.reported && entry.fingerprint == image_.fingerprint;
    image_ = std::move(entry);
}

ClipboardCapture::ImageEntry ClipboardCapture::image_entry(const Bitmap& bitmap) {
    auto storable = prepare_stored_image(bitmap);
    if (!storable) return {};
    ImageEntry entry;
    entry.eligible = true;
    entry.fingerprint = fingerprint_bytes(storable->image.png);
    entry.width = storable->image.width;
    entry.height = storable->image.height;
    entry.storable = std::move(storable);
    return entry;
}

// Puts the current image in the store once; its bytes are dropped then, since only the
// fingerprint travels from here. An image removed from the store since is read again next time.
bool ClipboardCapture::image_stored() {
    if (!context_.images) return false;
    if (!image_.storable) {
        if (context_.images->contains(image_.fingerprint)) return true;
        image_at_.reset();
        return false;
    }
    const Status put = context_.images->put(image_.fingerprint, image_.storable->image.png,
                                            image_.storable->thumbnail);
    if (!put) return false;
    image_.storable.reset();
    return true;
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
    // The page gets the fingerprint alone, so the image must be in the store before the slot
    // takes it; the store is asked only for an image that is new to the slot.
    if (context_.slot.covers(image_.fingerprint) || !image_stored()) return false;
    if (!context_.slot.record_if_changed(image_.fingerprint)) return false;
    image_.reported = true;
    context_.events.emit(kEvent, image_payload(image_.width, image_.height, image_.fingerprint,
                                               context_.source_tag, copied_at()));
    return true;
}

std::string ClipboardCapture::copied_at() const {
    return copied_at_text(context_.clock.wall_milliseconds());
}

}  // namespace ferrowyn
