// The clipboard formats a text clip is read from, in the order the watcher prefers them, and the
// conversion of each one's bytes to the clip's UTF-8 text. Plain functions, no X11 or Qt, so every
// platform's reader shares them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace ferrowyn {

enum class TextEncoding {
    Utf8,
    Latin1,
    // UTF-8 when the bytes are valid UTF-8, Latin-1 otherwise (TEXT and text/plain without a
    // charset, whose owners answer in either).
    Guess,
    // Markup: the clip is its plain text, never the tags.
    Html,
    // A file copy: the clip is the files' paths, one per line.
    UriList,
    GnomeCopiedFiles,
};

struct TextFormat {
    std::string_view name;
    TextEncoding encoding;
};

// File copies first (a file manager's own text may be URIs), then the text formats from the most
// precise to the vaguest, markup last.
std::span<const TextFormat> text_formats_by_preference();

// The most bytes worth fetching in `encoding` for a text that may still fit MAX_TEXT_BYTES once
// converted and trimmed; anything larger is not fetched at all.
std::size_t text_fetch_limit(TextEncoding encoding);

// The clip text of `bytes` offered in `encoding`. `reply_type` is the format the owner said it
// answered in (for TEXT: "UTF8_STRING", "STRING", "COMPOUND_TEXT"); it wins over the guess.
// Nullopt when the bytes are not what the format promises (a URI list naming no local files).
std::optional<std::string> decode_text(TextEncoding encoding, std::string_view reply_type,
                                       std::span<const std::uint8_t> bytes);

}  // namespace ferrowyn
