// Code points are read with ICU's UTF-8 macros, which report every ill-formed sequence.
#include "util/unicode.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <cstdint>
#include <cstdio>

namespace fw {
namespace {

// Calls `visit(codePoint, bytes)` for each character; a negative code point for an ill-formed
// byte, given alone. Stops early when `visit` returns false.
template <typename Visit>
void forEachCodePoint(std::string_view text, Visit&& visit) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    // ICU's macro below takes signed 32-bit offsets, so the size is converted to the same type as
    // `offset`.
    const auto length = static_cast<std::int32_t>(text.size());
    std::int32_t offset = 0;
    while (offset < length) {
        const std::int32_t start = offset;
        UChar32 c = 0;
        // Moves `offset` past whatever it read, so start to offset is the span handed to `visit`:
        // two bytes for "é", three for U+202E.
        U8_NEXT(bytes, offset, length, c);
        if (!visit(c, text.substr(static_cast<std::size_t>(start),
                                  static_cast<std::size_t>(offset - start)))) {
            return;
        }
    }
}

bool hasCategory(std::string_view text, std::int8_t category) {
    bool found = false;
    forEachCodePoint(text, [&](UChar32 c, std::string_view) {
        // `c >= 0` comes first because a negative value is no code point to look up. `found` is
        // overwritten each time, but the walk stops at the first hit, so the last value is the
        // answer; empty text gives false.
        found = c >= 0 && u_charType(c) == category;
        return !found;
    });
    return found;
}

std::string hexEscape(const char* prefix, std::uint32_t value) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "\\%s{%X}", prefix, value);
    return buffer;
}

}  // namespace

bool isValidUtf8(std::string_view text) {
    bool valid = true;
    forEachCodePoint(text, [&](UChar32 c, std::string_view) {
        // Stops at the first ill-formed sequence; empty text counts as valid.
        valid = c >= 0;
        return valid;
    });
    return valid;
}

bool hasControlCharacter(std::string_view text) {
    return hasCategory(text, U_CONTROL_CHAR);
}

bool hasFormatCharacter(std::string_view text) {
    return hasCategory(text, U_FORMAT_CHAR);
}

std::size_t characterCount(std::string_view text) {
    std::size_t count = 0;
    forEachCodePoint(text, [&](UChar32, std::string_view) {
        ++count;
        return true;
    });
    return count;
}

std::string printable(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    forEachCodePoint(text, [&](UChar32 c, std::string_view bytes) {
        // Must be the first branch, since the others treat `c` as a code point.
        if (c < 0) {
            for (const char byte : bytes) {
                // Without the cast, a signed char 0xFF would widen to FFFFFFFF instead of giving
                // \x{FF}.
                out += hexEscape("x", static_cast<std::uint8_t>(byte));
            }
        } else if (c == '\\') {
            out += "\\\\";
        } else if (u_charType(c) == U_CONTROL_CHAR || u_charType(c) == U_FORMAT_CHAR) {
            out += hexEscape("u", static_cast<std::uint32_t>(c));
        } else {
            out += bytes;
        }
        return true;
    });
    return out;
}

}  // namespace fw
