// Clip times as instants: RFC 3339 text in, one canonical UTC text out, so that stored times
// compare and sort correctly as text.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace fw {

// Milliseconds since the Unix epoch for an RFC 3339 date-time ("2026-12-22T10:00:00+05:00",
// "…T05:00:00.5Z"; fractions beyond milliseconds are cut off). nullopt for any other text, for
// an impossible date or time of day ("2024-02-30", "25:00"), and for instants before year 0000.
std::optional<std::int64_t> parseInstant(std::string_view text);

// "2026-12-22T05:00:00.000Z": fixed width in UTC, so text order is time order (years 0000–9999).
std::string canonicalTime(std::int64_t millis);

// Clocks drift, so a time up to a day ahead is kept; anything later becomes `nowMillis`, or it
// would stay on top of every list for good.
std::int64_t clampToNow(std::int64_t millis, std::int64_t nowMillis);

}  // namespace fw
