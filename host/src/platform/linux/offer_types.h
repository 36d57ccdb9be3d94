// Which of the MIME types a Wayland clipboard owner offers the watcher reads, and which the writer
// offers: the same preferences as the X11 source, in Wayland's names.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "clipboard/text_formats.h"

namespace ferrowyn {

struct OfferedText {
    // The type as the owner offers it.
    std::string mime;
    TextFormat format;
};

// The offered types to read a text from, in the watcher's order of text formats. A type's name
// matches exactly; "text/plain;charset=utf-8" also with its charset in any case and spacing.
// Texts in other charsets are not read.
std::vector<OfferedText> text_types_in_order(std::span<const std::string> offered);

// The offered image types the watcher decodes, best first: PNG, then BMP, then JPEG.
std::vector<std::string> image_types_in_order(std::span<const std::string> offered);

enum class Concealment {
    Open,
    // The owner offers the concealed type: the content is secret.
    Concealed,
    // The owner offers the password-manager hint: the content is secret when its value says so.
    AskHint,
};

Concealment concealment_of(std::span<const std::string> offered);

// True when the hint's bytes mark the content secret.
bool hint_says_secret(std::span<const std::uint8_t> hint);

// The types under which the writer offers a text, best first.
std::span<const std::string_view> text_offer_types();

}  // namespace ferrowyn
