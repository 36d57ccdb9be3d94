// RFC 3339 parsing into instants and the canonical UTC text they are stored as.
#include "util/instant.h"

#include <gtest/gtest.h>

namespace fw {
namespace {

TEST(Instant, OffsetsAndFractionsBecomeOneCanonicalUtcText) {
    // The offset is subtracted to reach UTC, which can move the date: 00:30 at +01:00 on 1 March
    // 2024 is 23:30 on 29 February, and 20:00 at -05:30 is 01:30 the next day. Fractions come out
    // as three digits, and second 60 rolls over into the next minute, here into a new year.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"2024-06-01T10:00:00+05:00", "2024-06-01T05:00:00.000Z"},
        {"2024-06-01T06:00:00.500Z", "2024-06-01T06:00:00.500Z"},
        {"2024-06-01T06:00:00.123456789Z", "2024-06-01T06:00:00.123Z"},
        {"2024-06-01t06:00:00.5z", "2024-06-01T06:00:00.500Z"},
        {"2024-03-01T00:30:00+01:00", "2024-02-29T23:30:00.000Z"},
        {"2023-12-31T20:00:00-05:30", "2024-01-01T01:30:00.000Z"},
        {"2016-12-31T23:59:60Z", "2017-01-01T00:00:00.000Z"},
        {"1969-12-31T23:59:59.999Z", "1969-12-31T23:59:59.999Z"},
        {"0000-01-01T00:00:00Z", "0000-01-01T00:00:00.000Z"},
    };
    for (const auto& [text, canonical] : cases) {
        const auto instant = parseInstant(text);
        ASSERT_TRUE(instant) << text;
        EXPECT_EQ(canonicalTime(*instant), canonical) << text;
    }
    // Instants count milliseconds from 1970, so one second is 1000.
    EXPECT_EQ(parseInstant("1970-01-01T00:00:01Z"), 1000);
    // The canonical text reads back as the same instant.
    EXPECT_EQ(parseInstant(canonicalTime(1'800'000'000'123)), 1'800'000'000'123);
}

TEST(Instant, ImpossibleOrMalformedTimesAreRefused) {
    // Second 60 is accepted above, but 61 is not. The last text is valid in form, yet its offset
    // puts it a minute before year 0000, which four digits cannot express.
    for (const char* text : {"2024-13-45T99:99:99Z", "2023-02-29T00:00:00Z", "2024-04-31T00:00:00Z",
                             "2024-00-10T00:00:00Z", "2024-01-01T24:00:00Z", "2024-01-01T00:60:00Z",
                             "2024-01-01T00:00:61Z", "2024-01-01T00:00:00", "2024-01-01 00:00:00Z",
                             "2024-01-01T00:00:00+24:00", "2024-01-01T00:00:00+05",
                             "2024-01-01T00:00:00.Z", "2024-1-01T00:00:00Z", "yesterday", "",
                             "2024-01-01T00:00:00Zjunk", "0000-01-01T00:00:00+00:01"}) {
        EXPECT_FALSE(parseInstant(text)) << text;
    }
}

TEST(Instant, OnlyTimesMoreThanADayAheadAreClamped) {
    const std::int64_t now = 1'800'000'000'000;
    const std::int64_t day = 24LL * 3600 * 1000;
    // Exactly one day ahead is kept. One millisecond more falls back to now itself, not to the
    // one-day limit, and past times stay as they are.
    EXPECT_EQ(clampToNow(now + day, now), now + day);
    EXPECT_EQ(clampToNow(now + day + 1, now), now);
    EXPECT_EQ(clampToNow(now - 5 * day, now), now - 5 * day);
    EXPECT_EQ(clampToNow(*parseInstant("9999-12-31T23:59:59Z"), now), now);
}

}  // namespace
}  // namespace fw
