// Exponential back-off of failed password sign-ins, per account and per client address.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

namespace fw {

struct ThrottleSettings {
    int accountFailures = 5;   // failed sign-ins of one account before its back-off starts
    int addressFailures = 20;  // the same for one client address; 0 turns either off
    std::int64_t maxBackoffSeconds = 900;
};

// After the allowed failures, every further failure locks the account (or address) for twice
// as long as the one before: 1 s, 2 s, 4 s … up to the maximum. A success clears the account's
// count; an address's count is forgotten after the maximum back-off without a failure, so that
// signing in to one's own account between guesses at others does not reset it. Thread-safe.
class SignInThrottle {
  public:
    explicit SignInThrottle(ThrottleSettings settings) : settings_(settings) {}

    // Whole seconds until the account and the address may both try again; 0 when they may now.
    std::int64_t retryAfter(std::string_view account, std::string_view address,
                            std::int64_t nowMillis);
    void recordFailure(std::string_view account, std::string_view address, std::int64_t nowMillis);
    void recordSuccess(std::string_view account);

  private:
    struct Entry {
        int failures = 0;
        std::int64_t lockedUntil = 0;  // milliseconds
        std::int64_t lastFailure = 0;
    };
    using Table = std::unordered_map<std::string, Entry>;

    std::int64_t remaining(Table& table, std::string_view key, std::int64_t nowMillis);
    void fail(Table& table, std::string_view key, int allowed, std::int64_t nowMillis);
    bool stale(const Entry& entry, std::int64_t nowMillis) const;

    const ThrottleSettings settings_;
    std::mutex mutex_;
    Table accounts_;
    Table addresses_;
};

}  // namespace fw
