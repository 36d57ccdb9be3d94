// Trying the desktop portal again: which call errors may pass, and the waits between tries.
#include <gtest/gtest.h>

#include <chrono>
#include <string_view>
#include <vector>

#include "hotkey/portal_names.h"
#include "hotkey/retry_backoff.h"

namespace ferrowyn {
namespace {

TEST(PortalRetry, OnlyErrorsThatMayPassAreTriedAgain) {
    const std::vector<std::pair<std::string_view, bool>> cases = {
        {"org.freedesktop.DBus.Error.ServiceUnknown", true},
        {"org.freedesktop.DBus.Error.NoReply", true},
        {"org.freedesktop.DBus.Error.Disconnected", true},
        {"org.freedesktop.DBus.Error.Spawn.ChildExited", true},
        {"org.freedesktop.DBus.Error.UnknownMethod", false},
        {"org.freedesktop.DBus.Error.UnknownInterface", false},
        {"org.freedesktop.DBus.Error.AccessDenied", false},
        {"org.freedesktop.portal.Error.NotAllowed", false},
        {"", false},
    };
    for (const auto& [name, transient] : cases) {
        EXPECT_EQ(portal_error_is_transient(name), transient) << name;
    }
}

TEST(PortalRetry, WaitsDoubleFromASecondAndEnd) {
    using std::chrono::milliseconds;
    RetryBackoff backoff;
    std::vector<milliseconds> waits;
    while (const auto wait = backoff.next()) waits.push_back(*wait);
    ASSERT_EQ(waits.size(), 9u);
    EXPECT_EQ(waits.front(), std::chrono::seconds(1));
    for (std::size_t i = 1; i < waits.size(); ++i) EXPECT_EQ(waits[i], waits[i - 1] * 2);
    EXPECT_FALSE(backoff.next()) << "spent retries stay spent";
}

}  // namespace
}  // namespace ferrowyn
