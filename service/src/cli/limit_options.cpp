// One table: each limit flag with its range and the setting it fills.
#include "cli/limit_options.h"

#include "util/text.h"

#include <functional>
#include <vector>

namespace fw {
namespace {

struct LimitFlag {
    const char* name;
    long long min;
    long long max;
    std::function<void(long long, ServerLimits&, ThrottleSettings&)> apply;
};

template <typename Member>
auto seconds(Member member) {
    return [member](long long n, ServerLimits& limits, ThrottleSettings&) {
        limits.*member = std::chrono::seconds(n);
    };
}

template <typename Member>
auto count(Member member) {
    return [member](long long n, ServerLimits& limits, ThrottleSettings&) {
        using Value = std::remove_reference_t<decltype(limits.*member)>;
        limits.*member = static_cast<Value>(n);
    };
}

const std::vector<LimitFlag>& limitFlags() {
    constexpr long long kGiB = 1LL << 30;
    static const std::vector<LimitFlag> flags = {
        {"--header-timeout", 1, 3600, seconds(&ServerLimits::headerTimeout)},
        {"--join-timeout", 1, 3600, seconds(&ServerLimits::joinTimeout)},
        {"--close-timeout", 1, 3600, seconds(&ServerLimits::closeTimeout)},
        {"--max-frame-bytes", 1024, 16LL << 20, count(&ServerLimits::maxFrameBytes)},
        {"--max-socket-queue-bytes", 1LL << 16, 4 * kGiB,
         count(&ServerLimits::maxSocketQueueBytes)},
        {"--max-queued-bytes", 1LL << 16, 64 * kGiB, count(&ServerLimits::maxQueuedBytes)},
        {"--hash-threads", 1, 256, count(&ServerLimits::hashThreads)},
        {"--max-queued-hashes", 1, 100000, count(&ServerLimits::maxQueuedHashes)},
        {"--signin-failures-per-account", 0, 100000,
         [](long long n, ServerLimits&, ThrottleSettings& t) {
             t.accountFailures = static_cast<int>(n);
         }},
        {"--signin-failures-per-address", 0, 100000,
         [](long long n, ServerLimits&, ThrottleSettings& t) {
             t.addressFailures = static_cast<int>(n);
         }},
        {"--signin-max-backoff", 1, 7LL * 24 * 3600,
         [](long long n, ServerLimits&, ThrottleSettings& t) { t.maxBackoffSeconds = n; }},
    };
    return flags;
}

}  // namespace

std::optional<std::string> applyLimitFlag(const std::string& flag, const std::string& value,
                                          ServerLimits& limits, ThrottleSettings& throttle) {
    for (const auto& known : limitFlags()) {
        if (flag != known.name) continue;
        const auto n = parseInteger(value, known.min, known.max);
        if (!n) {
            return flag + " expects a number from " + std::to_string(known.min) + " to " +
                   std::to_string(known.max);
        }
        known.apply(*n, limits, throttle);
        return std::string();
    }
    return std::nullopt;
}

}  // namespace fw
