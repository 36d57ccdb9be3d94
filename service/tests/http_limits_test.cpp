// Hostile and broken peers: malformed requests, oversized bodies, idle sockets, too many sockets.
#include "support/test_service.h"

#include <gtest/gtest.h>

namespace fw::test {
namespace {

// When there is no line break, find gives npos and substr returns the whole text, so an empty
// reply shows up as "" in the failed comparison.
std::string statusLine(const std::string& response) {
    return response.substr(0, response.find("\r\n"));
}

TEST(HttpLimits, MalformedRequestsGet400) {
    TestService service;
    // The requests fail at different points: the request line, the protocol version, a header line
    // without a colon, and a length that is not a number.
    for (const std::string& request :
         {std::string("GARBAGE\r\n\r\n"), std::string("GET /dashboard HTTP/9.9\r\n\r\n"),
          std::string("GET /dashboard HTTP/1.1\r\nBad Header\r\n\r\n"),
          std::string("POST /api/extension/auth HTTP/1.1\r\nContent-Length: abc\r\n\r\n")}) {
        RawConnection connection(service.port());
        connection.write(request);
        EXPECT_EQ(statusLine(connection.readUntilClosed()), "HTTP/1.1 400 Bad Request") << request;
    }
}

TEST(HttpLimits, OversizedBodiesGet413BeforeTheyAreSent) {
    ServerLimits limits;
    limits.maxBodyBytes = 4096;
    TestService service(testConfig(), limits);
    {
        // Only the header is sent: the answer must not wait for the 100 MB it announces.
        RawConnection connection(service.port());
        connection.write(
            "POST /api/clips/sync HTTP/1.1\r\nHost: x\r\nContent-Length: 104857600\r\n\r\n");
        EXPECT_EQ(statusLine(connection.readUntilClosed()), "HTTP/1.1 413 Payload Too Large");
    }
    {
        RawConnection connection(service.port());
        const std::string chunk(3000, 'x');
        connection.write(
            "POST /api/clips/sync HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n");
        // bb8 is 3000 in hexadecimal. The first chunk fits within 4096 bytes and the second brings
        // the body to 6000. The closing zero chunk is never sent, so the limit has to act while
        // chunks arrive, not once the body is complete.
        connection.write("bb8\r\n" + chunk + "\r\nbb8\r\n" + chunk + "\r\n");
        EXPECT_EQ(statusLine(connection.readUntilClosed()), "HTTP/1.1 413 Payload Too Large");
    }
    const auto account = service.signUp("big@example.com");
    // The sender here is signed in and sends its whole body. The 5000 spaces are not valid JSON
    // either, but size is judged first: 413, not 400.
    EXPECT_EQ(
        service.request("POST", "/api/clips/sync", std::string(5000, ' '), account.accessToken)
            .status,
        413);
}

TEST(HttpLimits, DeeplyNestedJsonIsRefusedWithoutCrashing) {
    TestService service;
    const auto account = service.signUp("deep@example.com");
    // The brackets balance, so the text is well-formed JSON and the refusal is about its depth.
    // Handling 100000 levels by recursion could exhaust the stack, which is why a further request
    // then checks that the service still answers.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    const auto reply =
        service.request("POST", "/api/clips/sync", "{\"items\":[{\"metadata\":" + deep + "}]}",
                        account.accessToken);
    EXPECT_EQ(reply.status, 400);
    EXPECT_EQ(service.request("GET", "/api/clips", "", account.accessToken).status, 200);
}

TEST(HttpLimits, IdleAndStalledConnectionsAreClosed) {
    ServerLimits limits;
    limits.idleTimeout = std::chrono::seconds(1);
    limits.readTimeout = std::chrono::seconds(1);
    TestService service(testConfig(), limits);
    // Two time-outs are covered: this peer never sends a byte, while the next one completes its
    // header and then stalls after 1 of 50 body bytes.
    RawConnection idle(service.port());
    EXPECT_TRUE(idle.closedByServer());
    RawConnection stalled(service.port());
    stalled.write("POST /api/extension/auth HTTP/1.1\r\nHost: x\r\nContent-Length: 50\r\n\r\n{");
    EXPECT_TRUE(stalled.closedByServer());
}

TEST(HttpLimits, AHalfSentRequestHasOnlyTheHeaderTimeOutNotTheIdleOne) {
    ServerLimits limits;
    limits.idleTimeout = std::chrono::seconds(600);
    limits.headerTimeout = std::chrono::seconds(1);
    TestService service(testConfig(), limits);
    // The client reads for ten seconds at most, far less than the idle time-out.
    for (const std::string half : {"GET /dashbo", "GET /dashboard HTTP/1.1\r\nHost: x\r\n"}) {
        RawConnection trickle(service.port());
        trickle.write(half);
        EXPECT_TRUE(trickle.closedByServer()) << half;
    }
    // A kept-alive connection has the idle time-out again between requests.
    HttpConnection kept(service.port());
    EXPECT_EQ(kept.send("GET", "/dashboard").status, 200);
    EXPECT_EQ(kept.send("GET", "/dashboard").status, 200);
}

TEST(HttpLimits, KeepAliveServesSeveralRequestsAndConnectionCloseEndsIt) {
    TestService service;
    HttpConnection connection(service.port());
    EXPECT_EQ(connection.send("GET", "/dashboard").status, 200);
    // An error status does not end the connection by itself: this 404 arrives on the same
    // connection as the 200 before it.
    EXPECT_EQ(connection.send("GET", "/nowhere").status, 404);

    RawConnection closing(service.port());
    closing.write("GET /dashboard HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
    const std::string response = closing.readUntilClosed();
    EXPECT_EQ(statusLine(response), "HTTP/1.1 200 OK");
    EXPECT_NE(response.find("Connection: close"), std::string::npos);
}

}  // namespace
}  // namespace fw::test
