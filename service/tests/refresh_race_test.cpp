// Refresh tokens raced by concurrent clients: one spend wins, every other counts as reuse.
#include "support/test_service.h"

#include <gtest/gtest.h>

#include <latch>
#include <thread>

namespace fw::test {
namespace {

using Json = nlohmann::json;

// Sends the same refresh token from `racers` threads released together.
std::vector<HttpReply> raceRefresh(TestService& service, const std::string& token, int racers) {
    std::latch start(racers);
    std::vector<HttpReply> replies(static_cast<std::size_t>(racers));
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < replies.size(); ++i) {
        threads.emplace_back([&, i] {
            start.arrive_and_wait();
            replies[i] =
                service.request("POST", "/api/extension/refresh", Json{{"refresh_token", token}});
        });
    }
    for (auto& thread : threads) thread.join();
    return replies;
}

TEST(Auth, RacingRefreshesOfOneTokenSpendItExactlyOnce) {
    TestService service;
    for (const int racers : {2, 16}) {
        for (int round = 0; round < 3; ++round) {
            const auto account = service.signUp("race" + std::to_string(racers) + "-" +
                                                std::to_string(round) + "@example.com");
            const auto replies = raceRefresh(service, account.refreshToken, racers);
            std::vector<Json> winners;
            for (const auto& reply : replies) {
                if (reply.status == 200) {
                    winners.push_back(reply.json());
                } else {
                    EXPECT_EQ(reply.status, 401) << reply.body;
                }
            }
            ASSERT_EQ(winners.size(), 1u) << racers << " racers, round " << round;
            // The losers presented a spent token: the whole sign-in is revoked, the winner's
            // new pair included.
            EXPECT_EQ(service.request("GET", "/api/clips", "", winners[0]["access_token"]).status,
                      401);
            EXPECT_EQ(service.request("GET", "/api/clips", "", account.accessToken).status, 401);
            EXPECT_EQ(service
                          .request("POST", "/api/extension/refresh",
                                   Json{{"refresh_token", winners[0]["refresh_token"]}})
                          .status,
                      401);
        }
    }
}

}  // namespace
}  // namespace fw::test
