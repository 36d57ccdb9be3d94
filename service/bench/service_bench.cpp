// Loopback benchmark of the service: sync and list throughput, realtime fan-out latency.
// Prints figures only; it never fails on time.
#include "api/app.h"
#include "bench/bench_support.h"
#include "net/server.h"
#include "realtime/hub.h"
#include "store/store.h"
#include "support/http_client.h"
#include "util/clock.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <thread>

namespace {

using Json = nlohmann::json;
using fw::bench::items;
using fw::bench::percentile;
using fw::bench::secondsSince;
using fw::bench::SteadyClock;
using fw::bench::Subscriber;

// Requests per second for `count` requests on one keep-alive connection.
template <typename Send>
double rate(int count, Send&& send) {
    const auto start = SteadyClock::now();
    for (int i = 0; i < count; ++i) send(i);
    return count / secondsSince(start);
}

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
    fw::Hub hub(clock, fw::liveFamiliesIn(store));
    fw::ApiConfig config;
    config.passwordIterations = 1000;
    fw::App app(config, store, hub, clock);
    fw::Server server(app, fw::ServerLimits{});
    const unsigned short port = server.listen("127.0.0.1", 0);
    app.setPublicUrl("http://127.0.0.1:" + std::to_string(port));
    server.start();

    const auto signup = fw::test::httpRequest(
        port, "POST", "/api/extension/auth",
        Json{{"mode", "signup"}, {"email", "bench@example.com"}, {"password", "clip-sync-pass"}}
            .dump());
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
    subscribers.reserve(kSubscribers);
    for (int i = 0; i < kSubscribers; ++i) {
        subscribers.push_back(std::make_unique<Subscriber>(port, config.anonKey, token, userId,
                                                           "bench-" + std::to_string(i)));
    }
    const auto all = fw::bench::fanOutLatencies(subscribers, port, token, kInserts);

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
        kSubscribers, kInserts, percentile(all, 0.5), percentile(all, 0.95), percentile(all, 1));
    for (auto& subscriber : subscribers) subscriber->close();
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
