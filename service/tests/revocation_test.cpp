// Revoked tokens lose their realtime channels: a refresh token's reuse ends the channels of that
// sign-in, a password change those of every sign-in, before any further change reaches them.
#include "support/test_service.h"
#include "support/ws_client.h"

#include <gtest/gtest.h>

namespace fw::test {
namespace {

using Json = nlohmann::json;

Json nextFrame(WsClient& client) {
    const auto frame = client.read();
    return frame ? Json::parse(*frame) : Json();
}

// Joins the account's clips on `topic` and waits for the answer.
void join(WsClient& client, const Account& account, const std::string& topic) {
    client.send(joinFrame(topic, account.accessToken, account.userId));
    const auto reply = nextFrame(client);
    ASSERT_EQ(reply[4]["status"], "ok") << reply.dump();
}

// The next frame must be the answer to a heartbeat sent now: nothing else came in between.
void expectOnlyHeartbeat(WsClient& client) {
    client.send(R"([null,"hb","phoenix","heartbeat",{}])");
    const auto reply = nextFrame(client);
    EXPECT_EQ(reply[1], "hb") << reply.dump();
}

void expectClosed(WsClient& client, const std::string& topic) {
    const auto frame = nextFrame(client);
    EXPECT_EQ(frame[2], "realtime:" + topic) << frame.dump();
    EXPECT_EQ(frame[3], "phx_close") << frame.dump();
}

Account signIn(TestService& service, const std::string& email, const std::string& password) {
    const auto reply =
        service.request("POST", "/api/extension/auth",
                        Json{{"mode", "signin"}, {"email", email}, {"password", password}});
    const auto body = reply.json();
    EXPECT_EQ(reply.status, 200) << reply.body;
    return Account{email, body.value("access_token", ""), body.value("refresh_token", ""),
                   body["user"].value("id", "")};
}

void syncClip(TestService& service, const Account& account, const std::string& content) {
    EXPECT_EQ(service
                  .request("POST", "/api/clips/sync",
                           Json{{"items", Json::array({uploadItem(content, content)})}},
                           account.accessToken)
                  .status,
              200);
}

TEST(Revocation, ReuseOfARefreshTokenClosesTheChannelsOfThatSignInAtOnce) {
    TestService service;
    const auto stolen = service.signUp("reuse@example.com", "clip-sync-pass");
    const auto otherDevice = signIn(service, "reuse@example.com", "clip-sync-pass");
    WsClient thief(service.port());
    join(thief, stolen, "stolen");
    WsClient device(service.port());
    join(device, otherDevice, "device");

    const auto refresh = [&] {
        return service
            .request("POST", "/api/extension/refresh", Json{{"refresh_token", stolen.refreshToken}})
            .status;
    };
    ASSERT_EQ(refresh(), 200);
    ASSERT_EQ(refresh(), 401);
    expectClosed(thief, "stolen");

    syncClip(service, otherDevice, "after the reuse");
    EXPECT_EQ(nextFrame(device)[4]["data"]["record"]["content"], "after the reuse");
    expectOnlyHeartbeat(thief);
}

TEST(Revocation, APasswordChangeEndsEverySessionAndItsChannels) {
    TestService service;
    const auto first = service.signUp("recover@example.com", "clip-sync-pass");
    const auto second = signIn(service, "recover@example.com", "clip-sync-pass");
    WsClient one(service.port());
    join(one, first, "one");
    WsClient two(service.port());
    join(two, second, "two");

    const auto changed =
        runAdmin(service, {"user", "password", "recover@example.com"}, "a-brand-new-pass\n");
    ASSERT_EQ(changed.status, 0) << changed.err;
    EXPECT_NE(changed.out.find("ended 2 sessions"), std::string::npos) << changed.out;
    for (const auto& session : {first, second}) {
        EXPECT_EQ(service.request("GET", "/api/clips", "", session.accessToken).status, 401);
        EXPECT_EQ(service
                      .request("POST", "/api/extension/refresh",
                               Json{{"refresh_token", session.refreshToken}})
                      .status,
                  401);
    }
    // The admin command runs apart from the service: PostgreSQL tells every instance at once,
    // and on SQLite the change below finds the channels' tokens gone before it is sent.
    const auto renewed = signIn(service, "recover@example.com", "a-brand-new-pass");
    syncClip(service, renewed, "written after the change");
    expectClosed(one, "one");
    expectClosed(two, "two");
    expectOnlyHeartbeat(one);
    expectOnlyHeartbeat(two);
}

}  // namespace
}  // namespace fw::test
