// Connection admission and realtime sockets under pressure: who gives way when the server is
// full, the join deadline, and a subscriber that stops reading.
#include "net/ws_session.h"
#include "support/test_service.h"
#include "support/ws_client.h"

#include <gtest/gtest.h>

namespace fw::test {
namespace {

using Json = nlohmann::json;

ServerLimits withPlaces(int places) {
    ServerLimits limits;
    limits.maxConnections = places;
    return limits;
}

// Joins and waits for the answer, so the socket is known to hold a channel.
void join(WsClient& client, const Account& account, const std::string& topic) {
    client.send(joinFrame(topic, account.accessToken, account.userId));
    const auto reply = client.read();
    ASSERT_TRUE(reply);
    ASSERT_EQ(Json::parse(*reply)[4]["status"], "ok") << *reply;
}

std::string heartbeat() {
    return Json::array({nullptr, "9", "phoenix", "heartbeat", Json::object()}).dump();
}

TEST(Admission, AFullServerEvictsTheLongestIdleConnectionForANewcomer) {
    auto limits = withPlaces(3);
    limits.headerTimeout = std::chrono::seconds(600);
    TestService service(testConfig(), limits);
    RawConnection trickle(service.port());
    trickle.write("GET /dash");  // unfinished: gives way only when no connection is idle
    RawConnection silent(service.port());
    HttpConnection kept(service.port());
    EXPECT_EQ(kept.send("GET", "/dashboard").status, 200);

    HttpConnection first(service.port());
    EXPECT_EQ(first.send("GET", "/dashboard").status, 200);
    EXPECT_TRUE(silent.closedByServer());
    HttpConnection second(service.port());
    EXPECT_EQ(second.send("GET", "/dashboard").status, 200);
    EXPECT_THROW(kept.send("GET", "/dashboard"), std::exception);

    trickle.write("board HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
    EXPECT_EQ(trickle.readUntilClosed().substr(0, 15), "HTTP/1.1 200 OK");
}

TEST(Admission, RealtimeSocketsHoldTheirPlaceOnlyOnceJoined) {
    TestService service(testConfig(), withPlaces(2));
    const auto account = service.signUp("joined@example.com");
    WsClient unjoined(service.port());
    unjoined.send(heartbeat());
    ASSERT_TRUE(unjoined.read());
    WsClient joined(service.port());
    join(joined, account, "a");

    EXPECT_EQ(service.request("GET", "/dashboard").status, 200);
    EXPECT_FALSE(unjoined.read());
    EXPECT_EQ(unjoined.closeCode(), kCloseAtCapacity);

    WsClient second(service.port());
    join(second, account, "b");
    // Every place is held by a joined socket: a newcomer is turned away, not let in.
    const auto refused = service.request("GET", "/dashboard");
    EXPECT_EQ(refused.status, 503);
    EXPECT_EQ(refused.header("retry-after"), "1");
    joined.send(heartbeat());
    EXPECT_TRUE(joined.read());
}

std::string statusFrom(unsigned short port, const std::string& from) {
    RawConnection connection(port, from);
    connection.write("GET /dashboard HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
    const std::string response = connection.readUntilClosed();
    return response.substr(0, response.find("\r\n"));
}

TEST(Admission, OneHostCannotKeepOthersOutWithJoinedSockets) {
    TestService service(testConfig(), withPlaces(3));
    const auto account = service.signUp("hog@example.com");
    std::vector<std::unique_ptr<WsClient>> hog;
    for (const char* topic : {"a", "b", "c"}) {
        hog.push_back(std::make_unique<WsClient>(service.port()));
        join(*hog.back(), account, topic);
    }
    // Another host gets in: the host with the most places gives up its longest-joined one.
    WsClient other(service.port(), "127.0.0.2");
    join(other, account, "other");
    EXPECT_FALSE(hog[0]->read());
    EXPECT_EQ(hog[0]->closeCode(), kCloseAtCapacity);
    // Two places against one: the crowded host may not take the other's, a third host may.
    EXPECT_EQ(statusFrom(service.port(), "127.0.0.1"), "HTTP/1.1 503 Service Unavailable");
    EXPECT_EQ(statusFrom(service.port(), "127.0.0.3"), "HTTP/1.1 200 OK");
    EXPECT_FALSE(hog[1]->read());
    other.send(heartbeat());
    EXPECT_TRUE(other.read());
}

TEST(Admission, ASocketThatDoesNotJoinInTimeIsClosed) {
    ServerLimits limits;
    limits.joinTimeout = std::chrono::seconds(2);
    TestService service(testConfig(), limits);
    const auto account = service.signUp("late@example.com");
    WsClient joined(service.port());
    join(joined, account, "on-time");
    WsClient silent(service.port());
    EXPECT_FALSE(silent.read());
    EXPECT_EQ(silent.closeCode(), kCloseJoinTimeout);
    EXPECT_EQ(silent.closeReason(), "no channel joined in time");
    joined.send(heartbeat());
    EXPECT_TRUE(joined.read());

    // Leaving the last channel starts the deadline again.
    joined.send(Json::array({"1", "2", "realtime:on-time", "phx_leave", Json::object()}).dump());
    while (joined.read()) {
    }
    EXPECT_EQ(joined.closeCode(), kCloseJoinTimeout);
}

TEST(Admission, ASubscriberThatStopsReadingIsClosedAsASlowConsumer) {
    ServerLimits limits;
    limits.maxSocketQueueBytes = std::size_t{4} << 20;
    limits.closeTimeout = std::chrono::seconds(120);  // the test reads the close only at the end
    TestService service(testConfig(), limits);
    const auto account = service.signUp("slow@example.com");
    const auto created = service.request("POST", "/api/clips",
                                         Json{{"content", std::string(std::size_t{1} << 20, 'x')}},
                                         account.accessToken);
    ASSERT_EQ(created.status, 201);
    const std::string path = "/api/clips/" + created.json()["clip"]["id"].get<std::string>();
    WsClient slow(service.port());
    join(slow, account, "slow");

    // 64 MiB of changes, far beyond what the socket buffers of both ends can take in.
    for (int i = 0; i < 64; ++i) {
        const auto pinned =
            service.request("PATCH", path, Json{{"is_pinned", i % 2 == 0}}, account.accessToken);
        ASSERT_EQ(pinned.status, 200);
    }
    int delivered = 0;
    while (slow.read()) ++delivered;
    EXPECT_EQ(slow.closeCode(), kCloseSlowConsumer);
    EXPECT_EQ(slow.closeReason(), "slow consumer");
    EXPECT_LT(delivered, 64);
    // The service itself goes on, for this user too.
    WsClient fresh(service.port());
    join(fresh, account, "fresh");
}

}  // namespace
}  // namespace fw::test
