// An in-memory clipboard: the test double of ClipboardSource and ClipboardWriter, and the fallback
// where no system clipboard can be reached.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/clipboard.h"

namespace ferrowyn {

class FakeClipboard final : public ClipboardSource, public ClipboardWriter {
  public:
    // What another program puts on the clipboard; each call is one copy.
    void copy_text(std::string text) { copy(std::move(text), std::nullopt, false); }
    void copy_bitmap(Bitmap bitmap) { copy(std::nullopt, std::move(bitmap), false); }
    void copy_both(std::string text, Bitmap bitmap) {
        copy(std::move(text), std::move(bitmap), false);
    }
    void copy_concealed_text(std::string text) { copy(std::move(text), std::nullopt, true); }
    void clear() { copy(std::nullopt, std::nullopt, false); }
    // A text too large to fetch: no text, only its size.
    void skip_text(std::size_t bytes) {
        copy(std::nullopt, std::nullopt, false);
        skipped_ = bytes;
    }

    // The window classes of the app that copied, as the next copies report them.
    std::vector<std::string> owner_classes;

    // Makes the next writes fail with this text (nullopt: writes succeed).
    std::optional<std::string> write_failure;

    int text_reads = 0;
    int bitmap_reads = 0;
    bool last_write_concealed = false;

    std::uint64_t generation() override { return generation_; }
    bool concealed() override { return concealed_; }
    std::size_t skipped_text_bytes() override { return skipped_; }
    std::vector<std::string> owner_app_classes() override { return owner_classes; }
    std::optional<std::string> read_text() override {
        ++text_reads;
        return text_;
    }
    std::optional<Bitmap> read_bitmap() override {
        ++bitmap_reads;
        return bitmap_;
    }

    Status set_text(const std::string& text, bool concealed) override {
        if (write_failure) return Error{*write_failure};
        last_write_concealed = concealed;
        copy(text, std::nullopt, concealed);
        return {};
    }
    Status set_image(const Bitmap& image) override {
        if (write_failure) return Error{*write_failure};
        copy(std::nullopt, image, false);
        return {};
    }

  private:
    void copy(std::optional<std::string> text, std::optional<Bitmap> bitmap, bool concealed) {
        text_ = std::move(text);
        bitmap_ = std::move(bitmap);
        concealed_ = concealed;
        skipped_ = 0;
        ++generation_;
    }

    std::optional<std::string> text_;
    std::optional<Bitmap> bitmap_;
    bool concealed_ = false;
    std::size_t skipped_ = 0;
    std::uint64_t generation_ = 1;
};

}  // namespace ferrowyn
