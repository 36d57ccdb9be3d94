// The text formats' table and their decoders.
#include "clipboard/text_formats.h"

#include <array>

#include "clipboard/file_list.h"
#include "clipboard/html_text.h"
#include "clipboard/limits.h"
#include "common/text_util.h"

namespace ferrowyn {
namespace {

constexpr std::array kFormats{
    TextFormat{"x-special/gnome-copied-files", TextEncoding::GnomeCopiedFiles},
    TextFormat{"text/uri-list", TextEncoding::UriList},
    TextFormat{"UTF8_STRING", TextEncoding::Utf8},
    TextFormat{"text/plain;charset=utf-8", TextEncoding::Utf8},
    TextFormat{"STRING", TextEncoding::Latin1},
    TextFormat{"TEXT", TextEncoding::Guess},
    TextFormat{"text/plain", TextEncoding::Guess},
    TextFormat{"text/html", TextEncoding::Html},
};

// Room for white space around a text that fits once trimmed.
constexpr std::size_t kTrimSlack = std::size_t{64} << 10;

std::string guess(std::string_view bytes) {
    std::string repaired = to_valid_utf8(bytes);
    return repaired == bytes ? repaired : latin1_to_utf8(bytes);
}

}  // namespace

std::span<const TextFormat> text_formats_by_preference() {
    return kFormats;
}

std::size_t text_fetch_limit(TextEncoding encoding) {
    switch (encoding) {
        case TextEncoding::Html:
            // Markup (in UTF-16 from some browsers) is several times its text.
            return 8 * MAX_TEXT_BYTES;
        case TextEncoding::UriList:
        case TextEncoding::GnomeCopiedFiles:
            // Percent-encoding makes a byte of a path up to three of its URI.
            return 3 * MAX_TEXT_BYTES + kTrimSlack;
        case TextEncoding::Utf8:
        case TextEncoding::Latin1:
        case TextEncoding::Guess:
            break;
    }
    return MAX_TEXT_BYTES + kTrimSlack;
}

std::optional<std::string> decode_text(TextEncoding encoding, std::string_view reply_type,
                                       std::span<const std::uint8_t> bytes) {
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (reply_type == "UTF8_STRING") encoding = TextEncoding::Utf8;
    if (reply_type == "STRING") encoding = TextEncoding::Latin1;
    switch (encoding) {
        case TextEncoding::Utf8:
            return to_valid_utf8(text);
        case TextEncoding::Latin1:
            return latin1_to_utf8(text);
        case TextEncoding::Guess:
            return guess(text);
        case TextEncoding::Html:
            return html_to_text(html_as_utf8(text));
        case TextEncoding::UriList:
            return paths_from_uri_list(to_valid_utf8(text));
        case TextEncoding::GnomeCopiedFiles:
            return paths_from_gnome_copied_files(to_valid_utf8(text));
    }
    return std::nullopt;
}

}  // namespace ferrowyn
