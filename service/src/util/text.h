// Small text helpers shared by the service: ISO 8601 times, ids, trimming.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace fw {

// "2026-12-22T05:25:00.123Z" for a time in milliseconds since the Unix epoch.
std::string isoTime(std::int64_t millis);

// A random version-4 UUID in its usual lower-case form.
std::string newUuid();

// `text` without the Unicode White_Space characters at both ends (tab, line feed, vertical tab,
// form feed, carriage return, space, U+0085, U+00A0, U+1680, U+2000 to U+200A, U+2028, U+2029,
// U+202F, U+205F, U+3000), the trimming the desktop host's content fingerprint uses too.
std::string_view trimmed(std::string_view text);
std::string lowerAscii(std::string_view text);

// Parses a whole decimal number within [min, max]; nullopt for anything else.
std::optional<long long> parseInteger(std::string_view text, long long min, long long max);

}  // namespace fw
