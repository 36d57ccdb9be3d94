// Which of the MIME types a Wayland clipboard owner offers the watcher reads, and which the writer
// offers: the same preferences as the X11 source, in Wayland's names.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ferrowyn {

enum class TextEncoding { Utf8, Latin1 };

struct TextType {
    std::string mime;
    TextEncoding encoding = TextEncoding::Utf8;
};

// The type to read the text from: "text/plain" with a UTF-8 charset (any case and spacing), then
// "UTF8_STRING", then plain "text/plain" (read as UTF-8, the encoding Wayland clients send it
// in), then X11's Latin-1 "STRING". nullopt when none is offered: texts in other charsets are
// not read.
std::optional<TextType> preferred_text_type(std::span<const std::string> offered);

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

// The bytes as UTF-8 text: invalid sequences repaired, or Latin-1 converted.
std::string decode_text(std::span<const std::uint8_t> bytes, TextEncoding encoding);

// The types under which the writer offers a text, best first.
std::span<const std::string_view> text_offer_types();

}  // namespace ferrowyn
