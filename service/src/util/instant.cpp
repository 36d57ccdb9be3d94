// Calendar arithmetic after Howard Hinnant's days-from-civil algorithms (proleptic Gregorian).
#include "util/instant.h"

#include <cstdio>

namespace fw {
namespace {

constexpr std::int64_t kDayMillis = 24LL * 60 * 60 * 1000;

std::int64_t daysFromCivil(std::int64_t year, int month, int day) {
    year -= month <= 2 ? 1 : 0;
    const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
    const std::int64_t yearOfEra = year - era * 400;
    const std::int64_t dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

struct Civil {
    std::int64_t year;
    int month;
    int day;
};

Civil civilFromDays(std::int64_t days) {
    days += 719468;
    const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const std::int64_t dayOfEra = days - era * 146097;
    const std::int64_t yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const std::int64_t shiftedMonth = (5 * dayOfYear + 2) / 153;
    const int day = static_cast<int>(dayOfYear - (153 * shiftedMonth + 2) / 5 + 1);
    const int month = static_cast<int>(shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9);
    return Civil{yearOfEra + era * 400 + (month <= 2 ? 1 : 0), month, day};
}

int daysInMonth(std::int64_t year, int month) {
    constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[month - 1];
}

// Reads exactly `count` digits at `at`, advancing it; -1 when they are not all digits.
int digits(std::string_view text, std::size_t& at, std::size_t count) {
    if (at + count > text.size()) return -1;
    int value = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const char c = text[at + i];
        if (c < '0' || c > '9') return -1;
        value = value * 10 + (c - '0');
    }
    at += count;
    return value;
}

bool expect(std::string_view text, std::size_t& at, std::string_view choices) {
    if (at >= text.size() || choices.find(text[at]) == std::string_view::npos) return false;
    ++at;
    return true;
}

}  // namespace

std::optional<std::int64_t> parseInstant(std::string_view text) {
    std::size_t at = 0;
    const int year = digits(text, at, 4);
    if (year < 0 || !expect(text, at, "-")) return std::nullopt;
    const int month = digits(text, at, 2);
    if (month < 1 || month > 12 || !expect(text, at, "-")) return std::nullopt;
    const int day = digits(text, at, 2);
    if (day < 1 || day > daysInMonth(year, month) || !expect(text, at, "Tt")) return std::nullopt;
    const int hour = digits(text, at, 2);
    if (hour < 0 || hour > 23 || !expect(text, at, ":")) return std::nullopt;
    const int minute = digits(text, at, 2);
    if (minute < 0 || minute > 59 || !expect(text, at, ":")) return std::nullopt;
    const int second = digits(text, at, 2);
    if (second < 0 || second > 60) return std::nullopt;  // 60: a leap second
    int millis = 0;
    if (expect(text, at, ".")) {
        const std::size_t first = at;
        int scale = 100;
        while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
            millis += (text[at] - '0') * scale;
            scale /= 10;
            ++at;
        }
        if (at == first) return std::nullopt;
    }
    std::int64_t offsetMinutes = 0;
    if (!expect(text, at, "Zz")) {
        if (at >= text.size() || (text[at] != '+' && text[at] != '-')) return std::nullopt;
        const int sign = text[at++] == '-' ? -1 : 1;
        const int offsetHours = digits(text, at, 2);
        if (offsetHours < 0 || offsetHours > 23 || !expect(text, at, ":")) return std::nullopt;
        const int offsetMinute = digits(text, at, 2);
        if (offsetMinute < 0 || offsetMinute > 59) return std::nullopt;
        offsetMinutes = sign * (offsetHours * 60LL + offsetMinute);
    }
    if (at != text.size()) return std::nullopt;
    const std::int64_t seconds = daysFromCivil(year, month, day) * 86400 + hour * 3600LL +
                                 minute * 60LL + second - offsetMinutes * 60;
    const std::int64_t instant = seconds * 1000 + millis;
    if (instant < daysFromCivil(0, 1, 1) * kDayMillis) return std::nullopt;
    return instant;
}

std::string canonicalTime(std::int64_t millis) {
    const std::int64_t days = (millis >= 0 ? millis : millis - kDayMillis + 1) / kDayMillis;
    const std::int64_t ofDay = millis - days * kDayMillis;
    const Civil date = civilFromDays(days);
    char buffer[96];  // room for any int64 the format could meet
    std::snprintf(buffer, sizeof buffer, "%04lld-%02d-%02dT%02lld:%02lld:%02lld.%03lldZ",
                  static_cast<long long>(date.year), date.month, date.day,
                  static_cast<long long>(ofDay / 3'600'000),
                  static_cast<long long>(ofDay / 60'000 % 60),
                  static_cast<long long>(ofDay / 1000 % 60), static_cast<long long>(ofDay % 1000));
    return buffer;
}

std::int64_t clampToNow(std::int64_t millis, std::int64_t nowMillis) {
    return millis > nowMillis + kDayMillis ? nowMillis : millis;
}

}  // namespace fw
