// Loopback benchmark of the service: sync and list throughput, realtime fan-out latency.
// Prints figures only; it never fails on time.
#include "api/app.h"
#include "net/server.h"
#include "realtime/hub.h"
#include "store/store.h"
#include "support/http_client.h"
#include "util/clock.h"

#include <boost/asio/connect.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <thread>

namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using Json = nlohmann::json;
using SteadyClock = std::chrono::steady_clock;

double secondsSince(SteadyClock::time_point start) {
    return std::chrono::duration<double>(SteadyClock::now() - start).count();
}

Json items(int batch) {
    Json out = Json::array();
    for (int i = 0; i < 20; ++i) {
        const std::string n = std::to_string(batch) + "-" + std::to_string(i);
        out.push_back({{"content", "benchmark clip " + n},
                       {"content_hash", "bench" + n},
                       {"source_domain", "desktop:linux"},
                       {"copied_at", "2026-12-22T05:00:00.000Z"},
                       {"clip_type", "text"},
                       {"metadata", nullptr},
                       {"collection_id", nullptr},
                       {"tags", {"desktop"}}});
    }
    return out;
}

// Requests per second for `count` requests on one keep-alive connection.
template <typename Send>
double rate(int count, Send&& send) {
    const auto start = SteadyClock::now();
    for (int i = 0; i < count; ++i) send(i);
    return count / secondsSince(start);
}

struct Subscriber {
    asio::io_context io;
    websocket::stream<asio::ip::tcp::socket> socket{io};
    std::vector<double> latenciesMs;
};

// Median time of `count` GET /dashboard on one kept-alive connection, in milliseconds.
double medianGetMs(unsigned short port, int count) {
    fw::test::HttpConnection connection(port);
    std::vector<double> times;
    times.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const auto start = SteadyClock::now();
        connection.send("GET", "/dashboard");
        times.push_back(secondsSince(start) * 1000);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// GET latency of a service with real password hashing and no back-off: quiet, then while eight
// clients send wrong passwords as fast as they are answered.
std::pair<double, double> latencyUnderGuessing() {
    fw::SystemClock clock;
    fw::Store store(":memory:");
    fw::Hub hub(clock);
    fw::ApiConfig config;
    config.signInThrottle.accountFailures = 0;
    config.signInThrottle.addressFailures = 0;
    fw::App app(config, store, hub, clock);
    fw::Server server(app, fw::ServerLimits{});
    const unsigned short port = server.listen("127.0.0.1", 0);
    server.start();
    const double quiet = medianGetMs(port, 300);
    std::atomic<bool> guessing{true};
    std::atomic<int> answered{0};
    std::vector<std::thread> guessers;
    guessers.reserve(8);
    for (int i = 0; i < 8; ++i) {
        guessers.emplace_back([&] {
            fw::test::HttpConnection connection(port);
            while (guessing) {
                connection.send("POST", "/api/extension/auth",
                                R"({"mode":"signin","email":"a@b.c","password":"guess"})");
                ++answered;
            }
        });
    }
    while (answered < 8) std::this_thread::yield();
    const double underAttack = medianGetMs(port, 300);
    guessing = false;
    for (auto& guesser : guessers) guesser.join();
    server.stop();
    server.wait();
    return {quiet, underAttack};
}

int run() {
    fw::SystemClock clock;
    fw::Store store(":memory:");
    fw::Hub hub(clock);
    fw::ApiConfig config;
    config.passwordIterations = 1000;
    fw::App app(config, store, hub, clock);
    fw::Server server(app, fw::ServerLimits{});
    const unsigned short port = server.listen("127.0.0.1", 0);
    app.setPublicUrl("http://127.0.0.1:" + std::to_string(port));
    server.start();

    const auto signup = fw::test::httpRequest(
        port, "POST", "/api/extension/auth",
        Json{{"mode", "signup"}, {"email", "bench@example.com"}, {"password", "password1"}}.dump());
    const auto session = signup.json();
    const std::string token = session["access_token"];
    const std::string userId = session["user"]["id"];

    fw::test::HttpConnection connection(port);
    const double baseline = rate(2000, [&](int) { connection.send("GET", "/dashboard"); });
    const double syncNew = rate(200, [&](int i) {
        connection.send("POST", "/api/clips/sync", Json{{"items", items(i)}}.dump(), token);
    });
    const double syncRepeat = rate(200, [&](int) {
        connection.send("POST", "/api/clips/sync", Json{{"items", items(0)}}.dump(), token);
    });
    const double list =
        rate(500, [&](int) { connection.send("GET", "/api/clips?limit=150", "", token); });

    // Fan-out: ten channels of the same user, one insert at a time.
    constexpr int kSubscribers = 10;
    constexpr int kInserts = 100;
    std::vector<std::unique_ptr<Subscriber>> subscribers;
    for (int i = 0; i < kSubscribers; ++i) {
        auto subscriber = std::make_unique<Subscriber>();
        subscriber->socket.next_layer().connect(
            asio::ip::tcp::endpoint(asio::ip::make_address("127.0.0.1"), port));
        subscriber->socket.handshake(
            "127.0.0.1", "/realtime/v1/websocket?apikey=" + config.anonKey + "&vsn=2.0.0");
        const Json join = {"1",
                           "1",
                           "realtime:bench-" + std::to_string(i),
                           "phx_join",
                           {{"config",
                             {{"postgres_changes",
                               {{{"event", "*"},
                                 {"schema", "public"},
                                 {"table", "clips"},
                                 {"filter", "user_id=eq." + userId}}}}}},
                            {"access_token", token}}};
        subscriber->socket.write(asio::buffer(join.dump()));
        beast::flat_buffer reply;
        subscriber->socket.read(reply);
        subscribers.push_back(std::move(subscriber));
    }
    std::vector<SteadyClock::time_point> sentAt(kInserts);
    std::vector<std::thread> readers;
    readers.reserve(subscribers.size());
    for (auto& subscriber : subscribers) {
        readers.emplace_back([&sentAt, &subscriber = *subscriber] {
            for (int received = 0; received < kInserts; ++received) {
                beast::flat_buffer buffer;
                subscriber.socket.read(buffer);
                const auto frame = Json::parse(beast::buffers_to_string(buffer.data()));
                const std::string content = frame[4]["data"]["record"]["content"];
                const int index = std::stoi(content.substr(content.rfind(' ') + 1));
                subscriber.latenciesMs.push_back(
                    std::chrono::duration<double, std::milli>(SteadyClock::now() - sentAt[index])
                        .count());
            }
        });
    }
    fw::test::HttpConnection writer(port);
    for (int i = 0; i < kInserts; ++i) {
        sentAt[i] = SteadyClock::now();
        writer.send("POST", "/api/clips", Json{{"content", "fan-out " + std::to_string(i)}}.dump(),
                    token);
    }
    for (auto& reader : readers) reader.join();
    std::vector<double> all;
    for (const auto& subscriber : subscribers) {
        all.insert(all.end(), subscriber->latenciesMs.begin(), subscriber->latenciesMs.end());
    }
    std::sort(all.begin(), all.end());
    const auto percentile = [&](double p) {
        const auto rank = static_cast<std::size_t>(p * static_cast<double>(all.size()));
        return all[std::min(all.size() - 1, rank)];
    };

    std::printf("baseline GET /dashboard:           %8.0f req/s\n", baseline);
    std::printf(
        "POST /api/clips/sync, 20 new items: %8.0f req/s (%.2f of baseline, %.0f clips/s)\n",
        syncNew, syncNew / baseline, syncNew * 20);
    std::printf("POST /api/clips/sync, 20 repeats:   %8.0f req/s (%.2f of baseline)\n", syncRepeat,
                syncRepeat / baseline);
    std::printf("GET /api/clips?limit=150:           %8.0f req/s (%.2f of baseline)\n", list,
                list / baseline);
    std::printf(
        "realtime fan-out to %d subscribers, %d inserts: median %.2f ms, p95 %.2f ms, max %.2f "
        "ms\n",
        kSubscribers, kInserts, percentile(0.5), percentile(0.95), all.back());
    for (auto& subscriber : subscribers) {
        beast::error_code ignored;
        subscriber->socket.close(websocket::close_code::normal, ignored);
    }
    server.stop();
    server.wait();

    const auto [quiet, underAttack] = latencyUnderGuessing();
    std::printf("GET /dashboard, quiet:              median %.2f ms\n", quiet);
    std::printf("GET /dashboard, 8 password guessers: median %.2f ms (%.1fx quiet)\n", underAttack,
                underAttack / quiet);
    return 0;
}

}  // namespace

int main() {
    try {
        return run();
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "ferrowyn-service-bench: %s\n", failure.what());
        return 1;
    }
}
