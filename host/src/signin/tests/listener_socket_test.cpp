// The listener over real loopback sockets: every answer byte for byte, the lifetime rules,
// independent listeners, connections served side by side, strangers turned away, and stopping.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <set>
#include <thread>

#include "signin/signin_callback_listener.h"

namespace ferrowyn {
namespace {

using namespace std::chrono_literals;

// Shared with the detached listener threads, so it outlives whichever ends last.
struct Delivered {
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<nlohmann::ordered_json> sessions;
    int presented = 0;
};

struct Rig {
    std::shared_ptr<Delivered> delivered = std::make_shared<Delivered>();
    SigninCallbackListener listener;

    explicit Rig(ListenerLimits limits = {20s, 300ms, 8}, PeerCheck check = own_user_only())
        : listener({[d = delivered](nlohmann::ordered_json session) {
                        const std::lock_guard lock(d->mutex);
                        d->sessions.push_back(std::move(session));
                        d->changed.notify_all();
                    },
                    [d = delivered] {
                        const std::lock_guard lock(d->mutex);
                        ++d->presented;
                    }},
                   "https://fallback.example", limits, std::move(check)) {}

    std::uint16_t start(const std::string& state, const std::string& origin = "https://a.example") {
        const auto started = listener.start(state, origin);
        EXPECT_TRUE(started);
        return started ? started.value() : 0;
    }
    std::vector<nlohmann::ordered_json> sessions() {
        const std::lock_guard lock(delivered->mutex);
        return delivered->sessions;
    }
};

// A client socket, bound first so that its port is known before the listener sees it. A listener
// that never answers fails the test after 30 s instead of hanging it.
int client_socket(std::uint16_t* own_port = nullptr) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const timeval guard{30, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &guard, sizeof guard);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    EXPECT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    if (own_port) *own_port = ntohs(address.sin_port);
    return fd;
}

int connect_from(int fd, std::uint16_t port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

int connect_to(std::uint16_t port) {
    return connect_from(client_socket(), port);
}

void send_text(int fd, const std::string& text) {
    ::send(fd, text.data(), text.size(), MSG_NOSIGNAL);
}

std::string read_to_end(int fd) {
    std::string response;
    char chunk[4096];
    for (ssize_t n; (n = ::recv(fd, chunk, sizeof chunk, 0)) > 0;) response.append(chunk, n);
    return response;
}

// Sends `request` without closing our side, so the listener must find the end by itself.
std::string round_trip(std::uint16_t port, const std::string& request) {
    const int fd = connect_to(port);
    if (fd < 0) return "refused";
    ::send(fd, request.data(), request.size(), MSG_NOSIGNAL);
    std::string response = read_to_end(fd);
    ::close(fd);
    return response;
}

// Waits (boundedly) for the listener to close its port.
bool becomes_refused(std::uint16_t port) {
    for (int i = 0; i < 500; ++i) {
        const int fd = connect_to(port);
        if (fd < 0) return true;
        ::close(fd);
        std::this_thread::sleep_for(10ms);
    }
    return false;
}

std::string post(const std::string& body, const std::string& path = "/callback") {
    return "POST " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n" +
           "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

const std::string kState = "4f1c2a9e0b7d6c5a4f1c2a9e0b7d6c5a4f1c2a9e0b7d6c5a";
const std::string kCors =
    "Access-Control-Allow-Origin: https://a.example\r\n"
    "Access-Control-Allow-Methods: POST, OPTIONS\r\n"
    "Access-Control-Allow-Headers: Content-Type\r\n"
    "Access-Control-Allow-Private-Network: true\r\n"
    "Vary: Origin\r\n"
    "Connection: close\r\n";
const std::string k204 = "HTTP/1.1 204 No Content\r\n" + kCors + "\r\n";
const std::string k200 = "HTTP/1.1 200 OK\r\n" + kCors +
                         "Content-Type: application/json\r\nContent-Length: 16\r\n\r\n"
                         "{\"success\":true}";
const std::string k400Json = "HTTP/1.1 400 Bad Request\r\n" + kCors +
                             "Content-Type: application/json\r\nContent-Length: 26\r\n\r\n"
                             "{\"error\":\"Malformed JSON\"}";
const std::string k400Token = "HTTP/1.1 400 Bad Request\r\n" + kCors +
                              "Content-Type: application/json\r\nContent-Length: 33\r\n\r\n"
                              "{\"error\":\"Missing session token\"}";
const std::string k403 = "HTTP/1.1 403 Forbidden\r\n" + kCors +
                         "Content-Type: application/json\r\nContent-Length: 31\r\n\r\n"
                         "{\"error\":\"Invalid state nonce\"}";
const std::string k404 = "HTTP/1.1 404 Not Found\r\n" + kCors +
                         "Content-Type: application/json\r\nContent-Length: 21\r\n\r\n"
                         "{\"error\":\"Not found\"}";

TEST(SigninListener, AnswersEveryRowByteForByte) {
    Rig rig;
    const std::uint16_t port = rig.start(kState);
    const std::string good = R"({"state":")" + kState + R"(","access_token":"tok"})";
    const std::vector<std::pair<std::string, std::string>> rows = {
        {"OPTIONS /callback HTTP/1.1\r\nOrigin: https://a.example\r\n\r\n", k204},
        {"OPTIONS /anything HTTP/1.1\r\n\r\n", k204},
        {post("{\"state\":"), k400Json},
        {"POST /callback HTTP/1.1\r\n\r\n" + good, k400Json},  // no Content-Length
        {post(R"({"state":"nope","access_token":"tok"})"), k403},
        {post(R"({"state":")" + kState + R"(","access_token":""})"), k400Token},
        {"GET /callback HTTP/1.1\r\n\r\n", k404},
        {post(good, "/other"), k404},
        {"post /callback HTTP/1.1\r\nContent-Length: 2\r\n\r\n{}", k404},
        {"POST\r\n\r\n", k404},
    };
    for (const auto& [request, response] : rows)
        EXPECT_EQ(round_trip(port, request), response) << request;
    EXPECT_TRUE(rig.sessions().empty());
    EXPECT_EQ(round_trip(port, post(good, "/callback?from=page")), k200);
    EXPECT_TRUE(becomes_refused(port));
    ASSERT_EQ(rig.sessions().size(), 1u);
    EXPECT_EQ(rig.sessions()[0].dump(), good);
    EXPECT_EQ(rig.delivered->presented, 1);
}

TEST(SigninListener, WrongStateThenRightStateThenRefused) {
    Rig rig;
    const std::uint16_t port = rig.start(kState);
    EXPECT_EQ(round_trip(port, "OPTIONS /callback HTTP/1.1\r\n\r\n"), k204);
    EXPECT_EQ(round_trip(port, post(R"({"state":"0000000000000000","access_token":"t"})")), k403);
    EXPECT_EQ(round_trip(port, post(R"({"state":")" + kState + R"(","access_token":"t"})")), k200);
    EXPECT_TRUE(becomes_refused(port));
    EXPECT_EQ(round_trip(port, post(R"({"state":")" + kState + R"(","access_token":"t"})")),
              "refused");
    EXPECT_EQ(rig.sessions().size(), 1u);
}

TEST(SigninListener, PostedObjectReachesThePageUnchanged) {
    Rig rig;
    const std::uint16_t port = rig.start(kState);
    const std::string body =
        R"({"zeta":[1,2.5,null,{"deep":true}],"state":")" + kState +
        R"(","access_token":"a.b.c","refresh_token":"r","expires_at":1766000000,)"
        R"("serverUrl":"https://s.example","user":{"id":"u1","email":"e@x.example",)"
        R"("plan_tier":"pro","max_history_items":500},"unknown":"ü"})";
    EXPECT_EQ(round_trip(port, post(body)), k200);
    ASSERT_TRUE(becomes_refused(port));
    ASSERT_EQ(rig.sessions().size(), 1u);
    EXPECT_EQ(rig.sessions()[0].dump(), body);
}

TEST(SigninListener, SlowAndOversizedRequestsAreAnsweredFromWhatArrived) {
    Rig rig;
    const std::uint16_t port = rig.start(kState);
    // Nothing sent: after the read time-out the empty request is not found.
    const int silent = connect_to(port);
    EXPECT_EQ(read_to_end(silent), k404);
    ::close(silent);
    // A post that stops half-way: answered from the part that arrived.
    const int slow = connect_to(port);
    const std::string partial = "POST /callback HTTP/1.1\r\nContent-Length: 80\r\n\r\n{\"state\":";
    ::send(slow, partial.data(), partial.size(), MSG_NOSIGNAL);
    EXPECT_EQ(read_to_end(slow), k400Json);
    ::close(slow);
    // Past 65536 bytes the rest is never read; the valid object at the start is cut off.
    std::string huge = R"({"state":")" + kState + R"(","access_token":"t","pad":")" +
                       std::string(70000, 'p') + "\"}";
    EXPECT_EQ(round_trip(port, post(huge)), k400Json);
    // A declared length far beyond what arrives waits for the time-out, then uses what came.
    EXPECT_EQ(
        round_trip(port, "POST /callback HTTP/1.1\r\nContent-Length: 18446744073709551615\r\n\r\n" +
                             std::string(R"({"state":")") + kState + R"(","access_token":"t"})"),
        k200);
    EXPECT_EQ(rig.sessions().size(), 1u);
}

TEST(SigninListener, StopsAcceptingAfterItsLifetime) {
    Rig rig({300ms, 300ms, 8});
    const std::uint16_t port = rig.start(kState);
    EXPECT_EQ(round_trip(port, "GET / HTTP/1.1\r\n\r\n"), k404);
    EXPECT_TRUE(becomes_refused(port));
    EXPECT_TRUE(rig.sessions().empty());
}

TEST(SigninListener, ListenersAreIndependent) {
    Rig rig;
    const std::string other = "ffffffffffffffffffffffff";
    const std::uint16_t first = rig.start(kState);
    const std::uint16_t second = rig.start(other, "http://evil.example");
    ASSERT_NE(first, second);
    const std::string to_second = R"({"state":")" + other + R"(","access_token":"t2"})";
    const std::string second_200 = round_trip(second, post(to_second));
    EXPECT_NE(second_200.find("Access-Control-Allow-Origin: https://fallback.example\r\n"),
              std::string::npos);
    EXPECT_EQ(second_200.substr(0, 15), "HTTP/1.1 200 OK");
    EXPECT_EQ(round_trip(first, post(to_second)), k403);
    EXPECT_EQ(round_trip(first, post(R"({"state":")" + kState + R"(","access_token":"t1"})")),
              k200);
    EXPECT_TRUE(becomes_refused(first));
    EXPECT_TRUE(becomes_refused(second));
    EXPECT_EQ(rig.sessions().size(), 2u);
}

TEST(SigninListener, RefusesAShortNonceWithoutBinding) {
    Rig rig;
    for (const std::string& state : {std::string(15, 'a'), std::string("   abcdefghijklm   ")}) {
        const auto started = rig.listener.start(state, "https://a.example");
        ASSERT_FALSE(started);
        EXPECT_EQ(started.error().message, "Invalid OAuth state nonce");
    }
}

// Requests that take their time: with the whole request allowed ten minutes, a listener serving
// one connection at a time would not answer the post until the others ended.
constexpr ListenerLimits kPatient{60s, 600s, 8};

TEST(SigninListener, IdleAndTricklingConnectionsDoNotHoldUpTheCallback) {
    Rig rig(kPatient);
    const std::uint16_t port = rig.start(kState);
    std::vector<int> idle(5);
    for (int& fd : idle) fd = connect_to(port);
    const int trickling = connect_to(port);
    send_text(trickling, "POST /callback HTTP/1.1\r\nContent-Len");
    const std::string good = R"({"state":")" + kState + R"(","access_token":"t"})";
    EXPECT_EQ(round_trip(port, post(good)), k200);
    // The listener ended with the success: the others were closed without an answer.
    for (const int fd : idle) EXPECT_EQ(read_to_end(fd), "");
    EXPECT_EQ(read_to_end(trickling), "");
    for (const int fd : idle) ::close(fd);
    ::close(trickling);
    EXPECT_EQ(rig.sessions().size(), 1u);
}

TEST(SigninListener, ANewcomerPastTheCapClosesTheOldestConnection) {
    Rig rig({60s, 600s, 2});
    const std::uint16_t port = rig.start(kState);
    const int first = connect_to(port);
    const int second = connect_to(port);
    const int third = connect_to(port);
    EXPECT_EQ(read_to_end(first), "");
    const std::string good = R"({"state":")" + kState + R"(","access_token":"t"})";
    EXPECT_EQ(round_trip(port, post(good)), k200);
    EXPECT_EQ(read_to_end(second), "");
    for (const int fd : {first, second, third}) ::close(fd);
    EXPECT_EQ(rig.sessions().size(), 1u);
}

TEST(SigninListener, StrangersAreClosedUnansweredAndNeverDelivered) {
    // Peers whose client port is listed here count as another user's.
    auto strangers = std::make_shared<std::set<std::uint16_t>>();
    auto checked = std::make_shared<std::atomic<int>>(0);
    Rig rig(kPatient, [strangers, checked](int connected) {
        sockaddr_in peer{};
        socklen_t length = sizeof peer;
        ::getpeername(connected, reinterpret_cast<sockaddr*>(&peer), &length);
        ++*checked;
        return !strangers->contains(ntohs(peer.sin_port));
    });
    const std::uint16_t port = rig.start(kState);
    std::uint16_t own_port = 0;
    const int forger = client_socket(&own_port);
    strangers->insert(own_port);
    ASSERT_GE(connect_from(forger, port), 0);
    const std::string forged = R"({"state":")" + kState + R"(","access_token":"forged"})";
    send_text(forger, post(forged));
    EXPECT_EQ(read_to_end(forger), "");
    ::close(forger);

    const std::string good = R"({"state":")" + kState + R"(","access_token":"genuine"})";
    EXPECT_EQ(round_trip(port, post(good)), k200);
    ASSERT_EQ(rig.sessions().size(), 1u);
    EXPECT_EQ(rig.sessions()[0]["access_token"], "genuine");
    EXPECT_EQ(*checked, 2);
}

TEST(SigninListener, AnotherUsersForgedCallbackIsRefusedByTheOwnerCheck) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to connect as another user";
    Rig rig(kPatient);
    const std::uint16_t port = rig.start(kState);
    const std::string forged = post(R"({"state":")" + kState + R"(","access_token":"forged"})");
    const pid_t child = ::fork();
    if (child == 0) {
        constexpr uid_t kNobody = 65534;
        if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) ::_exit(2);
        const int fd = connect_to(port);
        send_text(fd, forged);
        // Closed unanswered: nothing to read.
        ::_exit(fd >= 0 && read_to_end(fd).empty() ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    const std::string good = R"({"state":")" + kState + R"(","access_token":"genuine"})";
    EXPECT_EQ(round_trip(port, post(good)), k200);
    ASSERT_EQ(rig.sessions().size(), 1u);
    EXPECT_EQ(rig.sessions()[0]["access_token"], "genuine");
}

TEST(SigninListener, StopEndsOnlyThatListenerWithoutAnswering) {
    Rig rig(kPatient);
    const std::uint16_t stopped = rig.start(kState);
    const std::uint16_t other = rig.start(kState);
    const int waiting = connect_to(stopped);
    rig.listener.stop(stopped);
    EXPECT_EQ(read_to_end(waiting), "");
    ::close(waiting);
    EXPECT_TRUE(becomes_refused(stopped));
    rig.listener.stop(stopped);  // no longer there: nothing happens
    const std::string good = R"({"state":")" + kState + R"(","access_token":"t"})";
    EXPECT_EQ(round_trip(other, post(good)), k200);
    EXPECT_EQ(rig.sessions().size(), 1u);
}

}  // namespace
}  // namespace ferrowyn
