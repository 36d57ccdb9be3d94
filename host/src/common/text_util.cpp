// UTF-8 decoding at both ends of a text, for trimming, and over the whole text, for repair.
#include "common/text_util.h"

#include <cstdint>
#include <optional>

namespace ferrowyn {
namespace {

// Decodes UTF-8 one sequence at a time and builds trimming, word splitting and repair on that one
// decoder. Trimming and splitting return views into the caller's text, which must outlive them,
// while the repairing and converting functions return new strings. Bytes that do not decode are
// never white space: they stop a trim and count as part of a word.
struct Decoded {
    char32_t code_point;
    std::size_t length;
};

// Decodes the well-formed sequence starting at `at`, or nullopt (overlongs, surrogates and values
// past U+10FFFF are not well formed).
std::optional<Decoded> decode_at(std::string_view s, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(s[i]); };
    const std::uint8_t lead = byte(at);
    if (lead < 0x80) return Decoded{lead, 1};
    std::size_t length = 0;
    char32_t cp = 0;
    char32_t min = 0;
    // C0 and C1 could only start overlong forms, 80 to BF are continuation bytes, and leads from
    // F5 up would pass U+10FFFF.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, cp = lead & 0x1F, min = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, cp = lead & 0x0F, min = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, cp = lead & 0x07, min = 0x10000;
    } else {
        return std::nullopt;
    }
    if (at + length > s.size()) return std::nullopt;
    for (std::size_t i = 1; i < length; ++i) {
        const std::uint8_t next = byte(at + i);
        if ((next & 0xC0) != 0x80) return std::nullopt;
        // Each continuation byte adds six bits: for E2 82 AC the value goes 0x2, 0x82, 0x20AC.
        cp = (cp << 6) | (next & 0x3F);
    }
    // The minimum catches overlongs the lead byte lets through: E0 80 80 decodes to 0, below
    // 0x800.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return std::nullopt;
    return Decoded{cp, length};
}

bool is_white_space(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
           c == 0x205F || c == 0x3000;
}

// The start of the UTF-8 sequence that ends just before `end`, or nullopt when none does.
std::optional<Decoded> decode_before(std::string_view s, std::size_t end) {
    for (std::size_t length = 1; length <= 4 && length <= end; ++length) {
        const auto decoded = decode_at(s, end - length);
        // The sequence must end exactly at `end`. In "a" followed by a stray 80, the try at length
        // 2 decodes "a" with length 1, which is no match.
        if (decoded && decoded->length == length) return decoded;
    }
    return std::nullopt;
}

}  // namespace

std::string_view trim_white_space(std::string_view text) {
    std::size_t begin = 0;
    while (begin < text.size()) {
        const auto decoded = decode_at(text, begin);
        if (!decoded || !is_white_space(decoded->code_point)) break;
        begin += decoded->length;
    }
    std::size_t end = text.size();
    // Stopping at `begin` makes a text of nothing but white space come out as an empty view.
    while (end > begin) {
        const auto decoded = decode_before(text, end);
        if (!decoded || !is_white_space(decoded->code_point)) break;
        end -= decoded->length;
    }
    return text.substr(begin, end - begin);
}

std::vector<std::string_view> split_white_space(std::string_view text) {
    std::vector<std::string_view> words;
    std::size_t word_start = 0;
    std::size_t at = 0;
    while (at < text.size()) {
        const auto decoded = decode_at(text, at);
        const std::size_t length = decoded ? decoded->length : 1;
        if (decoded && is_white_space(decoded->code_point)) {
            // Adjacent white space yields no empty words: in "a  b" the second space finds `at`
            // equal to `word_start`.
            if (at > word_start) words.push_back(text.substr(word_start, at - word_start));
            word_start = at + length;
        }
        at += length;
    }
    if (text.size() > word_start) words.push_back(text.substr(word_start));
    return words;
}

std::string fold_crlf(std::string_view text) {
    std::string folded;
    folded.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Only the CR is skipped; the LF is copied on the next round, so CR CR LF becomes CR LF.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        folded.push_back(text[i]);
    }
    return folded;
}

std::string to_valid_utf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    std::size_t at = 0;
    while (at < bytes.size()) {
        if (const auto decoded = decode_at(bytes, at)) {
            out.append(bytes.substr(at, decoded->length));
            at += decoded->length;
        } else {
            out.append("\xEF\xBF\xBD");
            // Moves on by a single byte, so a cut-off E2 82 gives two replacement characters.
            ++at;
        }
    }
    return out;
}

std::string latin1_to_utf8(std::string_view bytes) {
    std::string out;
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x80) {
            out.push_back(c);
        } else {
            // Latin-1 bytes equal their code points, so two bytes are enough: E9 becomes C3 A9.
            out.push_back(static_cast<char>(0xC0 | (b >> 6)));
            out.push_back(static_cast<char>(0x80 | (b & 0x3F)));
        }
    }
    return out;
}

}  // namespace ferrowyn
