// The tables are bounded: stale entries are swept when one fills up, and a full table of live
// entries stops tracking new keys rather than growing without limit.
#include "api/signin_throttle.h"

#include <algorithm>

namespace fw {
namespace {

constexpr std::size_t kMaxEntries = 100'000;

}  // namespace

bool SignInThrottle::stale(const Entry& entry, std::int64_t nowMillis) const {
    return nowMillis >= entry.lockedUntil &&
           nowMillis - entry.lastFailure >= settings_.maxBackoffSeconds * 1000;
}

std::int64_t SignInThrottle::remaining(Table& table, std::string_view key, std::int64_t nowMillis) {
    const auto found = table.find(std::string(key));
    if (found == table.end()) return 0;
    if (stale(found->second, nowMillis)) {
        table.erase(found);
        return 0;
    }
    const std::int64_t wait = found->second.lockedUntil - nowMillis;
    return wait > 0 ? (wait + 999) / 1000 : 0;
}

void SignInThrottle::fail(Table& table, std::string_view key, int allowed, std::int64_t nowMillis) {
    if (allowed <= 0) return;
    auto found = table.find(std::string(key));
    if (found == table.end()) {
        if (table.size() >= kMaxEntries) {
            std::erase_if(table, [&](const auto& item) { return stale(item.second, nowMillis); });
            if (table.size() >= kMaxEntries) return;
        }
        found = table.emplace(std::string(key), Entry{}).first;
    }
    Entry& entry = found->second;
    if (stale(entry, nowMillis)) entry = Entry{};
    ++entry.failures;
    entry.lastFailure = nowMillis;
    if (entry.failures < allowed) return;
    const int doublings = std::min(entry.failures - allowed, 30);
    const std::int64_t seconds =
        std::min<std::int64_t>(std::int64_t{1} << doublings, settings_.maxBackoffSeconds);
    entry.lockedUntil = nowMillis + seconds * 1000;
}

std::int64_t SignInThrottle::retryAfter(std::string_view account, std::string_view address,
                                        std::int64_t nowMillis) {
    const std::lock_guard lock(mutex_);
    return std::max(remaining(accounts_, account, nowMillis),
                    remaining(addresses_, address, nowMillis));
}

void SignInThrottle::recordFailure(std::string_view account, std::string_view address,
                                   std::int64_t nowMillis) {
    const std::lock_guard lock(mutex_);
    fail(accounts_, account, settings_.accountFailures, nowMillis);
    fail(addresses_, address, settings_.addressFailures, nowMillis);
}

void SignInThrottle::recordSuccess(std::string_view account) {
    const std::lock_guard lock(mutex_);
    accounts_.erase(std::string(account));
}

}  // namespace fw
