// Repeated or unusual framing headers that a proxy and this service could read differently.
#include "support/test_service.h"

#include <gtest/gtest.h>

namespace fw::test {
namespace {

std::string statusLine(const std::string& response) {
    return response.substr(0, response.find("\r\n"));
}

// Two requests on one connection: `first` with the given extra headers and body, then a plain
// GET that must never run when the first is refused.
std::string sendWithFollower(TestService& service, const std::string& headers,
                             const std::string& body) {
    RawConnection connection(service.port());
    connection.write(
        "POST /api/extension/refresh HTTP/1.1\r\nHost: x\r\n"
        "Content-Type: application/json\r\n" +
        headers + "\r\n" + body +
        "GET /dashboard HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
    return connection.readUntilClosed();
}

TEST(HttpHeaders, RepeatedOrUnknownFramingIsRefusedAndNothingAfterItRuns) {
    TestService service;
    const std::string chunked = "15\r\n{\"refresh_token\":\"x\"}\r\n0\r\n\r\n";
    struct Case {
        const char* name;
        std::string headers;
        std::string body;
    };
    const std::vector<Case> refused = {
        {"two transfer codings", "Transfer-Encoding: identity\r\nTransfer-Encoding: chunked\r\n",
         chunked},
        {"a coding before chunked", "Transfer-Encoding: gzip, chunked\r\n", chunked},
        {"identity with a length", "Transfer-Encoding: identity\r\nContent-Length: 21\r\n",
         "{\"refresh_token\":\"x\"}"},
        {"two authorizations",
         "Authorization: Bearer a\r\nAuthorization: Bearer b\r\n"
         "Content-Length: 21\r\n",
         "{\"refresh_token\":\"x\"}"},
        {"two content types", "Content-Type: text/plain\r\nContent-Length: 21\r\n",
         "{\"refresh_token\":\"x\"}"},
        {"two hosts", "Host: y\r\nContent-Length: 21\r\n", "{\"refresh_token\":\"x\"}"},
        {"two origins",
         "Origin: ferrowyn://app\r\nOrigin: http://evil.test\r\nContent-Length: 21\r\n",
         "{\"refresh_token\":\"x\"}"},
        {"two differing lengths", "Content-Length: 21\r\nContent-Length: 5\r\n",
         "{\"refresh_token\":\"x\"}"},
    };
    for (const auto& c : refused) {
        const std::string response = sendWithFollower(service, c.headers, c.body);
        EXPECT_EQ(statusLine(response), "HTTP/1.1 400 Bad Request") << c.name;
        // Only the one refusal comes back: the bytes after it were never read as a request.
        EXPECT_EQ(response.find("HTTP/1.1 200"), std::string::npos) << c.name;
    }

    // Sound framing is read as before: the refresh is answered (401 for the made-up token) and
    // the request after it runs too.
    for (const auto& [headers, body] : std::vector<std::pair<std::string, std::string>>{
             {"Transfer-Encoding: Chunked\r\n", chunked},
             {"Content-Length: 21\r\nContent-Length: 21\r\n", "{\"refresh_token\":\"x\"}"}}) {
        const std::string response = sendWithFollower(service, headers, body);
        EXPECT_EQ(statusLine(response), "HTTP/1.1 401 Unauthorized") << headers;
        EXPECT_NE(response.find("HTTP/1.1 200 OK"), std::string::npos) << headers;
    }
}

}  // namespace
}  // namespace fw::test
