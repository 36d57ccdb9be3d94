// The browser opener over real processes: a failing opener is reported with its URL and reason,
// a missing one falls back, and only web addresses are opened.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <mutex>

#include "signin/browser_launch.h"

namespace ferrowyn {
namespace {

struct Reports {
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::pair<std::string, std::string>> failures;
    std::vector<std::string> fallbacks;
};

BrowserLaunchParts parts(std::vector<std::string> opener, const std::shared_ptr<Reports>& reports,
                         bool fallback_opens = true) {
    return {std::move(opener),
            [reports, fallback_opens](const std::string& url) {
                const std::lock_guard lock(reports->mutex);
                reports->fallbacks.push_back(url);
                return fallback_opens;
            },
            [reports](const std::string& url, const std::string& reason) {
                const std::lock_guard lock(reports->mutex);
                reports->failures.emplace_back(url, reason);
                reports->changed.notify_all();
            }};
}

const std::string kUrl = "http://127.0.0.1:3000/desktop/auth?port=1&state=s";

TEST(BrowserLaunch, FailuresAreToldInWords) {
    const auto exited = [](int code) { return code << 8; };
    EXPECT_EQ(opener_failure(exited(0)), std::nullopt);
    EXPECT_EQ(opener_failure(exited(3)), "no web browser was found");
    EXPECT_EQ(opener_failure(exited(4)), "the web browser did not start");
    EXPECT_EQ(opener_failure(exited(1)), "the browser opener failed (exit status 1)");
    EXPECT_EQ(opener_failure(9), "the browser opener was stopped (signal 9)");
}

TEST(BrowserLaunch, AnOpenerThatFailsIsReportedWithItsUrlAndGetsNoneOfOurDescriptors) {
    // A descriptor left open across exec on purpose: the opener must not see it.
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    const std::string leaked = "/proc/self/fd/" + std::to_string(ends[0]);
    auto reports = std::make_shared<Reports>();
    const BrowserLauncher launcher(parts(
        {"sh", "-c", "test -e " + leaked + " && exit 7; test \"$1\" = \"$0\" && exit 3", kUrl},
        reports));
    ASSERT_TRUE(launcher.open(kUrl));
    ::close(ends[0]);
    ::close(ends[1]);
    std::unique_lock lock(reports->mutex);
    // Bounded, so a lost report fails the test instead of hanging it.
    ASSERT_TRUE(reports->changed.wait_for(lock, std::chrono::seconds(30),
                                          [&] { return !reports->failures.empty(); }));
    EXPECT_EQ(reports->failures.front(),
              (std::pair<std::string, std::string>{kUrl, "no web browser was found"}));
    EXPECT_TRUE(reports->fallbacks.empty());
}

TEST(BrowserLaunch, WithoutAnOpenerTheFallbackOpensThePage) {
    auto reports = std::make_shared<Reports>();
    const BrowserLauncher falls_back(parts({"fw-no-such-opener"}, reports));
    EXPECT_TRUE(falls_back.open(kUrl));
    const BrowserLauncher cannot(parts({"fw-no-such-opener"}, reports, false));
    const auto refused = cannot.open(kUrl);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().message, "no program to open web pages was found");
    EXPECT_EQ(reports->fallbacks, (std::vector<std::string>{kUrl, kUrl}));
}

TEST(BrowserLaunch, OpensOnlyWebAddresses) {
    auto reports = std::make_shared<Reports>();
    const BrowserLauncher launcher(parts({"fw-no-such-opener"}, reports));
    for (const char* url : {"file:///etc/passwd", "--help", "javascript:alert(1)", ""}) {
        EXPECT_FALSE(launcher.open(url)) << url;
    }
    EXPECT_TRUE(reports->fallbacks.empty());
}

}  // namespace
}  // namespace ferrowyn
